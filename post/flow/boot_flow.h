// The power-on flow: wait for hot keys, enter setup when asked, then boot one option after the other.
#pragma once

#include <optional>

#include "engine/text/post_services.h"
#include "platform/protocols/boot_flow.h"
#include "platform/uefi/status.h"

// Hot keys set this and gEnterSetupRequested from a timer; the flow acts on them.
extern BOOT_FLOW gBootFlowValue;

inline bool IsRequestPending() {
  return gEnterSetupRequested || gBootFlowValue != BOOT_FLOW_NORMAL;
}

// The flow allows no boot: setup launches nothing, and is entered again whenever it is left.
extern bool gForcedSetup;

extern size_t gPostNestingCount;

// The page on which a boot flow wants setup to open; 0 when none chose one.
extern uint32_t gSetupStartPageIndex;

// The option that a Key#### hot key chose.
extern std::optional<uint16_t> gHotKeyBootOption;

// What a new start of the driver begins with: no request, no chosen page or option, nothing nested.
void StartBootFlowAnew();

// Returns only from a nested call, which just runs setup, and from the short boot path.
EFI_STATUS RunPostAndBoot();

// Leaves the flow: clears the request, in memory and in its variable, and one level of nesting.
void ResetBootFlow();

// The "BootFlow" variable; normal when it is absent.
BOOT_FLOW ReadStoredBootFlow();
void WriteStoredBootFlow(BOOT_FLOW flow);
