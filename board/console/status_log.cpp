#include "board/console/status_log.h"

#include "platform/hardware/hardware.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/status_code.h"

namespace board {
namespace {

constexpr uint16_t kDebugPort = 0xE9;

// The platform's own service, which still gets every report.
EFI_STATUS_CODE_PROTOCOL* gPlatformService;

void LogReport(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  if ((type & EFI_STATUS_CODE_TYPE_MASK) != EFI_DEBUG_CODE)
    return Log(FormatText(u"status %08X %08X", type, value));
  if (data == nullptr || data->Type != EFI_STATUS_CODE_DATA_TYPE_STRING_GUID) return;
  const auto& text = *reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
  if (text.StringType == EfiStringAscii && text.Ascii != nullptr) Log(AsciiToUnicodeString(text.Ascii));
}

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller,
                            const EFI_STATUS_CODE_DATA* data) {
  if (caller == nullptr) LogReport(type, value, data);
  return gPlatformService != nullptr ? gPlatformService->ReportStatusCode(type, value, instance, caller, data)
                                     : EFI_SUCCESS;
}

EFI_STATUS_CODE_PROTOCOL gListener{ReportStatusCode};

}  // namespace

void InstallStatusLog() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<EFI_STATUS_CODE_PROTOCOL>();
  if (handles.empty()) {
    InstallProtocolOnNewHandle(gListener);
    return;
  }
  gPlatformService = HandleProtocol<EFI_STATUS_CODE_PROTOCOL>(handles.front());
  gBS->ReinstallProtocolInterface(handles.front(), &EFI_STATUS_CODE_PROTOCOL::kGuid, gPlatformService,
                                  &gListener);
}

void Log(std::u16string_view line) {
  for (const char16_t character : line) hardware::WritePort8(kDebugPort, static_cast<uint8_t>(character));
  if (!line.ends_with(u'\n')) hardware::WritePort8(kDebugPort, '\n');
}

}  // namespace board
