#include "engine/variables/config_strings.h"

#include "engine/library/hii.h"
#include "engine/variables/driver_call.h"
#include "platform/support/config_hex.h"
#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/uefi/hii_config_routing.h"

namespace {

// A network driver's store that must never be written back.
constexpr char16_t kUndiStoreName[] = u"UndiNVData";
constexpr EFI_GUID kUndiStoreGuid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;

// A store's size and a question's offset have 16 bits each.
constexpr uint64_t kLargestBlockEnd = 0x20000;

// Moves `text` behind the next `key`; false when there is none.
bool SkipPast(std::u16string_view& text, std::u16string_view key) {
  const size_t found = text.find(key);
  if (found == text.npos) return false;
  text.remove_prefix(found + key.size());
  return true;
}

// The number behind the next `key`; nothing when it is missing or too large for any store.
std::optional<size_t> ReadBlockNumber(std::u16string_view& text, std::u16string_view key) {
  if (!SkipPast(text, key) || LeadingHexDigits(text).empty()) return std::nullopt;
  ByteVector digits = HexStringToBuffer(text);
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  const uint64_t number = NumberFromBytes(digits);
  if (digits.size() > sizeof(number) || number > kLargestBlockEnd) return std::nullopt;
  return number;
}

std::optional<ByteVector> ParseResponse(const VARIABLE_INFO& variable, std::u16string_view response,
                                        size_t width) {
  if (!response.starts_with(u"GUID=") || !SkipPast(response, u"&NAME=") || !SkipPast(response, u"&PATH=")) {
    return std::nullopt;
  }
  if (variable.Has(VARIABLE_FLAG_NAME_VALUE)) {
    if (!SkipPast(response, u"&" + variable.Name + u"=")) return std::nullopt;
    if (width > sizeof(uint64_t)) return ConfigHexToUnicodeBuffer(response);
  } else if (!SkipPast(response, u"&OFFSET=") || !SkipPast(response, u"&WIDTH=") ||
             !SkipPast(response, u"&VALUE=")) {
    return std::nullopt;
  }
  return HexStringToBuffer(response);
}

// Without a request, the driver tells all that it keeps.
std::optional<std::u16string> RequestConfig(VariableIndex index, const char16_t* request) {
  const VARIABLE_INFO& variable = gVariableTable[index];
  const DriverCall call(variable.HiiHandle, index);
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (request != nullptr && !variable.Has(VARIABLE_FLAG_NAME_VALUE)) {
    if (auto* routing = LocateConfigRouting())
      status = routing->ExtractConfig(routing, request, &progress, &results);
  } else if (auto* access = GetConfigAccess(variable.HiiHandle)) {
    status = access->ExtractConfig(access, request, &progress, &results);
  }
  // A store that cannot be read for want of memory must not pass for one that is absent, or its defaults
  // would be saved over its settings.
  if (status == EFI_OUT_OF_RESOURCES) gVariableTable[index].Unreadable = true;
  // A failed call may leave a pointer to something that it has freed.
  if (EFI_ERROR(status) || results == nullptr) return std::nullopt;
  return PoolPtr<char16_t>(results).Get();
}

std::optional<std::u16string> RequestValue(VariableIndex index, size_t offset, size_t width) {
  const VARIABLE_INFO& variable = gVariableTable[index];
  const auto header = GetConfigHeader(variable);
  if (!header) return std::nullopt;
  const std::u16string part =
      variable.Has(VARIABLE_FLAG_NAME_VALUE) ? variable.Name : FormatBlockName(offset, width);
  return RequestConfig(index, (*header + u"&" + part).c_str());
}

// Some drivers answer to another name than the one that their forms declare. Theirs is taken when it is of a
// store with the same GUID and size that the forms do not know.
bool LearnConfigName(VariableIndex index) {
  VARIABLE_INFO& variable = gVariableTable[index];
  if (variable.Has(VARIABLE_FLAG_NAME_VALUE) || !variable.ConfigName.empty()) return false;
  const std::u16string everything = RequestConfig(index, nullptr).value_or(u"");
  std::u16string_view rest = everything;
  if (!SkipPast(rest, u"GUID=" + BytesToConfigHex(BytesOf(variable.Guid)) + u"&NAME=")) return false;
  const std::u16string name = TextFromBytes(ConfigHexToUnicodeBuffer(rest).value_or(ByteVector()));
  if (name.empty() || FindVariable(variable.Guid, name) || ReadBlockNumber(rest, u"&WIDTH=") != variable.Size)
    return false;
  variable.ConfigName = name;
  return true;
}

}  // namespace

std::optional<std::u16string> GetConfigHeader(const VARIABLE_INFO& variable) {
  const EFI_HANDLE driver = GetDriverOfPackageList(variable.HiiHandle);
  const ByteSpan path = driver != nullptr ? DevicePathOfHandle(driver) : ByteSpan();
  if (path.empty()) return std::nullopt;
  return u"GUID=" + BytesToConfigHex(BytesOf(variable.Guid)) + u"&NAME=" +
         UnicodeToConfigHex(variable.ConfigName.empty() ? variable.Name : variable.ConfigName) + u"&PATH=" +
         BytesToConfigHex(path);
}

std::u16string FormatBlockName(size_t offset, size_t width) {
  return FormatText(u"OFFSET=%x&WIDTH=%x", offset, width);
}

std::optional<ByteVector> ExtractVariableConfig(VariableIndex index, size_t offset, size_t width) {
  if (width == 0) return std::nullopt;
  auto response = RequestValue(index, offset, width);
  if (!response && LearnConfigName(index)) response = RequestValue(index, offset, width);
  const auto value = response ? ParseResponse(gVariableTable[index], *response, width) : std::nullopt;
  if (!value) return std::nullopt;
  return FitBytes(*value, width);
}

EFI_STATUS RouteVariableConfig(VariableIndex index, ByteSpan value) {
  const VARIABLE_INFO& variable = gVariableTable[index];
  if (variable.Guid == kUndiStoreGuid && variable.Name == kUndiStoreName) return EFI_SUCCESS;
  auto configuration = GetConfigHeader(variable);
  if (!configuration) return EFI_NOT_FOUND;
  if (variable.Has(VARIABLE_FLAG_NAME_VALUE)) {
    *configuration += u"&" + variable.Name + u"=" + ValueToConfigHex(value) + u"&";
  } else {
    *configuration += u"&" + FormatBlockName(0, value.size()) + u"&VALUE=" + BufferToHexString(value);
  }
  auto* routing = LocateConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;
  const DriverCall call(variable.HiiHandle, index);
  const char16_t* progress = nullptr;
  return routing->RouteConfig(routing, configuration->c_str(), &progress);
}

EFI_STATUS ApplyConfigToBuffer(ByteVector& buffer, std::u16string_view configuration) {
  do {
    const auto offset = ReadBlockNumber(configuration, u"OFFSET=");
    const auto width = ReadBlockNumber(configuration, u"&WIDTH=");
    if (!offset || !width || !SkipPast(configuration, u"&VALUE=")) return EFI_INVALID_PARAMETER;
    buffer.resize(std::max(buffer.size(), *offset + *width));
    CopyBytes(MutableByteSpan(buffer).subspan(*offset), FitBytes(HexStringToBuffer(configuration), *width));
  } while (configuration.find(u"&OFFSET=") != configuration.npos);
  return EFI_SUCCESS;
}
