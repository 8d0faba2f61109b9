#include "platform/protocols/firmware_version.h"

#include "engine/text/post_services.h"
#include "platform/support/bytes.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"

namespace {

// "17" becomes 0x17, which %x prints as it was.
uint32_t PackDigits(std::span<const char> digits) {
  uint32_t packed = 0;
  for (const char digit : digits) packed = packed << 4 | ((digit - '0') & 0xF);
  return packed;
}

}  // namespace

std::optional<std::u16string> FormatFirmwareVersionString(std::u16string_view format) {
  const auto* provider = LocateProtocol<FIRMWARE_VERSION_PROTOCOL>();
  const void* data = nullptr;
  size_t size = 0;
  if (provider == nullptr || EFI_ERROR(provider->GetRecord(FIRMWARE_VERSION_RECORD::kId, &data, &size)) ||
      data == nullptr)
    return std::nullopt;

  ByteReader reader({static_cast<const uint8_t*>(data), size});
  const auto record = reader.Read<FIRMWARE_VERSION_RECORD>();
  if (!reader.Ok()) return std::nullopt;
  return FormatText(format, PackDigits(record.Major), PackDigits(record.Minor), PackDigits(record.Build),
                    PackDigits(record.Year));
}
