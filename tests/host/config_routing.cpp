// Config routing: a configuration string goes to the driver whose device path it names.
#include "platform/support/config_hex.h"
#include "platform/support/device_path.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/hii_config_access.h"
#include "platform/uefi/hii_config_routing.h"
#include "tests/host/parts.h"

namespace host {
namespace {

using Routing = EFI_HII_CONFIG_ROUTING_PROTOCOL;

// Takes "KEY" and its digits from the front of the text.
std::optional<std::u16string_view> TakeField(std::u16string_view& text, std::u16string_view key) {
  // Without the key the text stays as it was. With it, the result may be empty digits, which still
  // counts as found, so "&NAME=" alone is accepted. The digits end at the first other character,
  // such as the next '&'.
  if (!text.starts_with(key)) return std::nullopt;
  const std::u16string_view digits = LeadingHexDigits(text.substr(key.size()));
  text.remove_prefix(key.size() + digits.size());
  return digits;
}

// Returns the digits of the path.
std::optional<std::u16string_view> TakeHeader(std::u16string_view& text) {
  // The three fields must come in this order. GUID and NAME are only checked for presence; PATH
  // alone is used to find the driver.
  return TakeField(text, u"GUID=") && TakeField(text, u"&NAME=") ? TakeField(text, u"&PATH=") : std::nullopt;
}

struct Range {
  size_t Offset;
  size_t Width;
};

std::optional<Range> TakeRange(std::u16string_view& text) {
  const auto offset = TakeField(text, u"&OFFSET=");
  const auto width = TakeField(text, u"&WIDTH=");
  if (!offset || !width) return std::nullopt;
  // Both numbers are hexadecimal: "&OFFSET=10&WIDTH=2" means two bytes from offset 16.
  return Range{StringToNumber(*offset, NumberBase::Hexadecimal),
               StringToNumber(*width, NumberBase::Hexadecimal)};
}

// Finds the driver by its device path, written as hexadecimal digits and compared without regard
// to case, and hands the call to it. Progress points to the start of the text if the header is bad
// or no driver matches.
template <typename Call>
EFI_STATUS Route(std::u16string_view text, const char16_t** progress, Call call) {
  *progress = text.data();
  const auto path = TakeHeader(text);
  if (!path) return EFI_INVALID_PARAMETER;
  for (const EFI_HANDLE handle : LocateHandles<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
    const ByteSpan own = DevicePathOfHandle(handle);
    // Handles without a device path are passed over; otherwise an empty PATH would match them.
    if (!own.empty() && ToUpper(BytesToConfigHex(own)) == ToUpper(*path))
      return call(HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle));
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS ExtractConfig(Routing*, const char16_t* request, const char16_t** progress, char16_t** results) {
  // The driver gets the complete string, header included, and the same progress pointer to report
  // through.
  return Route(request, progress,
               [&](auto* driver) { return driver->ExtractConfig(driver, request, progress, results); });
}

EFI_STATUS RouteConfig(Routing*, const char16_t* configuration, const char16_t** progress) {
  return Route(configuration, progress,
               [&](auto* driver) { return driver->RouteConfig(driver, configuration, progress); });
}

EFI_STATUS BlockToConfig(Routing*, const char16_t* request, const uint8_t* block, size_t size,
                         char16_t** results, const char16_t** progress) {
  std::u16string_view rest = request;
  *progress = request;
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;
  // The rest still points into the request, so this copies the header exactly as it was written.
  std::u16string response(request, rest.data());
  while (!rest.empty()) {
    *progress = rest.data();
    const auto range = TakeRange(rest);
    if (!range) return EFI_INVALID_PARAMETER;
    // Progress stays at the element that reaches past the block, which tells the caller where it
    // failed.
    if (range->Offset + range->Width > size) return EFI_DEVICE_ERROR;
    const ByteSpan value(block + range->Offset, range->Width);
    // The element is repeated as written and its value added. The bytes are reversed, since the
    // value is written as a number with the highest byte first: 34 12 in the block becomes 1234.
    response.append(*progress, rest.data())
        .append(u"&VALUE=")
        .append(BytesToConfigHex(ByteVector(value.rbegin(), value.rend())));
  }
  *progress = rest.data();
  *results = DuplicateString(response);
  return *results != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigToBlock(Routing*, const char16_t* response, uint8_t* block, size_t* size,
                         const char16_t** progress) {
  std::u16string_view rest = response;
  *progress = response;
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;
  size_t end = 0;
  // Reading ends at the first text that is not another offset, and progress is left there.
  while (rest.starts_with(u"&OFFSET=")) {
    const auto range = TakeRange(rest);
    const auto digits = TakeField(rest, u"&VALUE=");
    if (!range || !digits) return EFI_INVALID_PARAMETER;
    // Grows even for elements that are not written, so that the caller learns the full size
    // needed.
    end = std::max(end, range->Offset + range->Width);
    // A null block only measures. With a block that is too small, the elements that fit are still
    // written.
    if (block == nullptr || range->Offset + range->Width > *size) continue;
    ByteVector value = HexStringToBuffer(*digits);
    // Makes the value exactly as wide as the range checked above: longer digits are cut and
    // shorter ones filled with zeros.
    value.resize(range->Width);
    std::ranges::copy(value, block + range->Offset);
  }
  *progress = rest.data();
  // On success the size becomes the offset of the last byte, otherwise the length needed. With the
  // furthest element at offset 16 and width 2, that is 17 or 18.
  const bool fits = block != nullptr && end <= *size;
  *size = fits ? end - 1 : end;
  return fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

Routing gRouting{.ExtractConfig = ExtractConfig,
                 .RouteConfig = RouteConfig,
                 .BlockToConfig = BlockToConfig,
                 .ConfigToBlock = ConfigToBlock};

}  // namespace

void InstallConfigRouting() {
  InstallProtocolOnNewHandle(gRouting);
}

}  // namespace host
