#include "platform/support/status_codes.h"

#include "platform/support/protocols.h"

namespace {

constexpr uint32_t kSoftwareUnspecified = 0x03000000;

EFI_STATUS Report(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  auto* service = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  return service != nullptr ? service->ReportStatusCode(type, value, 0, nullptr, data) : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value) {
  return Report(type, value, nullptr);
}

EFI_STATUS ReportDebugText(std::string_view text) {
  const std::string terminated(text);
  const EFI_STATUS_CODE_STRING_DATA data{
      .DataHeader = {sizeof(EFI_STATUS_CODE_DATA), sizeof(data) - sizeof(EFI_STATUS_CODE_DATA),
                     EFI_STATUS_CODE_DATA_TYPE_STRING_GUID},
      .StringType = EfiStringAscii,
      .Ascii = terminated.c_str()};
  return Report(EFI_DEBUG_CODE, kSoftwareUnspecified, &data.DataHeader);
}
