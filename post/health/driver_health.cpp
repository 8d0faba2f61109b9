#include "post/health/driver_health.h"

#include "engine/data/setup_tables.h"
#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/protocols/post_manager.h"
#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"
#include "post/health/device_path_text.h"

std::vector<DRIVER_HEALTH_NODE> gDriverHealthList;

namespace {

// The driver whose controllers are listed. Its protocol is looked up at each use: a reconnect may replace it.
EFI_HANDLE gDriverHealthHandle = nullptr;

constexpr EFI_STRING_ID kStateNames[] = {
    STR_HEALTH_HEALTHY, STR_HEALTH_REPAIR_REQUIRED,    STR_HEALTH_CONFIGURATION_REQUIRED,
    STR_HEALTH_FAILED,  STR_HEALTH_RECONNECT_REQUIRED, STR_HEALTH_REBOOT_REQUIRED,
};

EFI_HANDLE FindDriver(size_t index) {
  const std::vector<EFI_HANDLE> drivers = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>();
  return index < drivers.size() ? drivers[index] : nullptr;
}

std::optional<EFI_DRIVER_HEALTH_STATUS> ReadState(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                                                  EFI_DRIVER_HEALTH_HII_MESSAGE** messages = nullptr,
                                                  EFI_HII_HANDLE* form = nullptr) {
  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
  auto state = EfiDriverHealthStatusFailed;
  if (health == nullptr ||
      EFI_ERROR(health->GetHealthStatus(health, controller, child, &state, messages, form)))
    return std::nullopt;
  return state;
}

std::u16string WithState(const std::u16string& name, uint32_t state) {
  return state < std::size(kStateNames) ? FormatText(u"%s     %s", name, GetText(kStateNames[state])) : name;
}

uintptr_t NumberOf(EFI_HANDLE handle) {
  return reinterpret_cast<uintptr_t>(handle);
}

std::string FirstLanguage(const EFI_COMPONENT_NAME2_PROTOCOL& names) {
  const std::string languages = names.SupportedLanguages != nullptr ? names.SupportedLanguages : "";
  return languages.substr(0, languages.find(';'));
}

std::u16string NameDriver(EFI_HANDLE driver) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  const char16_t* name = nullptr;
  if (names != nullptr && !EFI_ERROR(names->GetDriverName(names, FirstLanguage(*names).c_str(), &name)) &&
      name != nullptr)
    return name;
  const ByteSpan path = DevicePathOfHandle(driver);
  return !path.empty() ? DevicePathToText(path)
                       : FormatText(GetText(STR_HEALTH_UNNAMED_DRIVER), NumberOf(driver));
}

std::u16string NameController(const DRIVER_HEALTH_NODE& node) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(gDriverHealthHandle);
  const char16_t* name = nullptr;
  if (names != nullptr &&
      !EFI_ERROR(names->GetControllerName(names, node.Controller, node.Child, FirstLanguage(*names).c_str(),
                                          &name)) &&
      name != nullptr)
    return name;
  return FormatText(GetText(STR_HEALTH_UNNAMED_CONTROLLER), NumberOf(node.Controller), NumberOf(node.Child));
}

void EnumerateDriverHealthControllers(size_t driver) {
  gDriverHealthHandle = FindDriver(driver);
  if (gDriverHealthHandle == nullptr) return;
  const auto append_if_managed = [](EFI_HANDLE controller, EFI_HANDLE child) {
    if (const auto state = ReadState(gDriverHealthHandle, controller, child))
      gDriverHealthList.push_back({controller, child, *state});
  };
  const std::vector<EFI_HANDLE> handles = LocateAllHandles();
  for (const EFI_HANDLE controller : handles) {
    append_if_managed(controller, nullptr);
    for (const EFI_HANDLE child : handles) append_if_managed(controller, child);
  }
}

// True when the user chose Ok.
bool ShowBox(const std::u16string& message, MESSAGE_BOX_TYPE type) {
  uint8_t button = kButtonNone;
  LocateProtocol<POST_MANAGER_PROTOCOL>()->ShowPostMessageBox(GetText(STR_DRIVER_HEALTH).c_str(),
                                                              message.c_str(), type, &button);
  return button == kButtonOkOrYes;
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  constexpr size_t kMostMessages = 15;
  std::u16string text;
  for (size_t i = 0; messages != nullptr && i < kMostMessages && messages[i].HiiHandle != nullptr; ++i) {
    if (messages[i].StringId == kFailedStringId) continue;
    if (const auto line = GetHiiString(messages[i].HiiHandle, messages[i].StringId)) text += *line + u'\n';
  }
  if (!text.empty()) ShowBox(text, MESSAGE_BOX_OK);
}

// Reads the state anew and shows what the driver has to say. Returns the handle of its form, if it has one.
EFI_HII_HANDLE ReportState(DRIVER_HEALTH_NODE& node) {
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
  const auto state = ReadState(gDriverHealthHandle, node.Controller, node.Child, messages.Out(), &form);
  if (!state) return nullptr;
  node.State = *state;
  ShowDriverHealthMessages(messages.Get());
  return form;
}

bool Repair(const DRIVER_HEALTH_NODE& node) {
  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(gDriverHealthHandle);
  return health != nullptr && !EFI_ERROR(health->Repair(health, node.Controller, node.Child, nullptr));
}

void LinkConfigurationForm(CONTROL_INFO& control, EFI_HII_HANDLE form) {
  const auto page = std::ranges::find(gPageTable, form, &PAGE_INFO::HiiHandle);
  if (page == gPageTable.end()) return;
  control.TargetPageId = page->PageId;
  page->Flags &= ~PAGE_FLAG_UNLISTED;
  page->ParentPageId = control.PageId;
}

void Reconnect(EFI_HANDLE controller) {
  gBS->DisconnectController(controller, nullptr, nullptr);
  gBS->ConnectController(controller, nullptr, nullptr, true);
}

void RepairAllAndReboot() {
  for (const DRIVER_HEALTH_NODE& node : std::exchange(gDriverHealthList, {})) {
    if (node.State == EfiDriverHealthStatusRepairRequired) Repair(node);
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

std::optional<std::u16string> GetDriverHealthItemText(size_t driver) {
  const EFI_HANDLE handle = FindDriver(driver);
  if (handle == nullptr) return std::nullopt;
  const auto state = ReadState(handle, nullptr, nullptr);
  return state ? WithState(NameDriver(handle), *state) : NameDriver(handle);
}

EFI_STATUS RefreshDriverHealthControllers(size_t driver) {
  using Count = HEALTH_CONTROLLER_COUNT_VARIABLE;
  gDriverHealthList.clear();
  EnumerateDriverHealthControllers(driver);
  return WriteVariable(Count::kName, Count::kGuid, kVariableBootTime,
                       BytesOf(uint64_t{gDriverHealthList.size()}));
}

std::optional<std::u16string> GetDriverHealthControllerText(size_t index) {
  if (index >= gDriverHealthList.size()) return std::nullopt;
  DRIVER_HEALTH_NODE& node = gDriverHealthList[index];
  const auto state = ReadState(gDriverHealthHandle, node.Controller, node.Child);
  if (!state) return std::nullopt;
  node.State = *state;
  return WithState(NameController(node), *state);
}

void RunDriverHealthAction(CONTROL_INFO& control, size_t index) {
  if (index >= gDriverHealthList.size() || LocateProtocol<POST_MANAGER_PROTOCOL>() == nullptr) return;
  // A box lets the setup refresh its pages, and with them the list.
  DRIVER_HEALTH_NODE node = gDriverHealthList[index];
  switch (node.State) {
    case EfiDriverHealthStatusRepairRequired:
      if (!Repair(node)) break;
      [[fallthrough]];
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusConfigurationRequired:
    case EfiDriverHealthStatusFailed: {
      const EFI_HII_HANDLE form = ReportState(node);
      if (node.State == EfiDriverHealthStatusConfigurationRequired && form != nullptr)
        LinkConfigurationForm(control, form);
      if (index < gDriverHealthList.size()) gDriverHealthList[index].State = node.State;
      break;
    }
    case EfiDriverHealthStatusReconnectRequired:
      if (ShowBox(GetText(STR_HEALTH_CONFIRM_RECONNECT), MESSAGE_BOX_OK_CANCEL)) Reconnect(node.Controller);
      break;
    case EfiDriverHealthStatusRebootRequired:
      if (ShowBox(GetText(STR_HEALTH_CONFIRM_REBOOT), MESSAGE_BOX_OK_CANCEL)) RepairAllAndReboot();
      break;
    default:
      break;
  }
}
