#include "platform/support/load_option.h"

#include "platform/support/device_path.h"
#include "platform/support/print.h"

std::optional<LoadOption> ParseLoadOption(ByteSpan value) {
  ByteReader reader(value);
  LoadOption option;
  option.Attributes = reader.Read<uint32_t>();
  const auto path_length = reader.Read<uint16_t>();
  option.Description = reader.Utf16String();
  option.FilePathList = ToVector(reader.Bytes(path_length));
  option.OptionalData = ToVector(reader.Rest());
  if (!reader.Ok() || !IsValidDevicePath(option.FilePathList)) return std::nullopt;
  return option;
}

ByteVector SerialiseLoadOption(const LoadOption& option) {
  return ByteWriter()
      .Write(option.Attributes)
      .Write(static_cast<uint16_t>(option.FilePathList.size()))
      .Utf16String(option.Description)
      .Bytes(option.FilePathList)
      .Bytes(option.OptionalData)
      .Take();
}

std::u16string BootOptionVariableName(uint16_t number) {
  return FormatText(u"Boot%04X", number);
}
