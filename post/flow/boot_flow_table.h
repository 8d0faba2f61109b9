// What each boot flow does before the wait, and when nothing could be booted.
#pragma once

#include <span>

#include "platform/protocols/boot_flow.h"
#include "platform/uefi/status.h"

// A form as it is known across boots and table rebuilds, which a page index is not.
struct BootFlowPage {
  // 0 for no page.
  uint16_t Class = 0;
  uint16_t Subclass = 0;
  uint16_t FormId = 0;
};

struct BOOT_FLOW_ENTRY {
  BOOT_FLOW FlowId;
  BootFlowPage Page = {};
  // A box shown during the wait, for MessageTimeout seconds unless that is 0.
  EFI_STRING_ID MessageToken = 0;
  uint16_t MessageTimeout = 0;
  bool OpenPage = false;
  // Without it the flow forces setup.
  bool ReturnCallbackStatus = true;
  // When nothing boots: keep trying instead of entering setup.
  bool Stay = false;
  // When nothing boots: try the removable-media boot file and the built-in shell.
  bool FallbackBoot = false;
  bool NoWait = false;
  EFI_STATUS (*Callback)(const BOOT_FLOW_ENTRY& entry) = nullptr;
};

extern const std::span<const BOOT_FLOW_ENTRY> gBootFlowTable;

// The form behind gSetupStartPageIndex.
extern BootFlowPage gSetupStartPage;

// EFI_NOT_STARTED: boot without waiting. EFI_UNSUPPORTED: force setup.
EFI_STATUS DispatchBootFlow();

// EFI_NOT_STARTED: stay and try again.
EFI_STATUS DispatchBootFlowFallback();

// Requests setup on the entry's page, if there is such a page.
void SelectBootFlowPage(const BOOT_FLOW_ENTRY& entry);

// Finds gSetupStartPage again once the setup tables have been rebuilt, which renumbers the pages.
void RefreshSetupStartPageIndex();

EFI_STATUS BootMenuFlowCallback(const BOOT_FLOW_ENTRY& entry);
