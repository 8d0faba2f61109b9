// Which other driver the engine is calling, for when that driver calls back into the browser.
#pragma once

#include <optional>

#include "engine/data/variable_indexes.h"
#include "platform/uefi/hii_config_access.h"

// Lives for the length of one call of a Config Access or Config Routing member. Calls nest.
class DriverCall {
 public:
  explicit DriverCall(EFI_HII_HANDLE handle, std::optional<VariableIndex> variable = std::nullopt);
  DriverCall(const DriverCall&) = delete;
  DriverCall& operator=(const DriverCall&) = delete;
  ~DriverCall();

  // The innermost call, or null.
  static const DriverCall* Current();
  // A new start of the driver is in no call, whatever call an earlier start never came back from.
  static void ForgetCalls();

  EFI_HII_HANDLE Handle() const { return handle_; }
  // The variable that the call is about.
  std::optional<VariableIndex> Variable() const { return variable_; }

 private:
  const DriverCall* outer_;
  EFI_HII_HANDLE handle_;
  std::optional<VariableIndex> variable_;
};

// Drivers may reach the working cache outside a call too, while defaults are loaded or an action is
// broadcast.
extern bool gBrowserBusy;

// The driver that published the package list, and its Config Access; null when there is none.
EFI_HANDLE GetDriverOfPackageList(EFI_HII_HANDLE handle);
EFI_HII_CONFIG_ACCESS_PROTOCOL* GetConfigAccess(EFI_HII_HANDLE handle);
