#include "update/net/ppp/packet.h"

std::optional<PppPacket> ParsePppPacket(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto code = reader.Read<uint8_t>();
  const auto identifier = reader.Read<uint8_t>();
  const size_t length = reader.BigEndian<uint16_t>();
  if (length < PppPacket::kHeaderSize) return std::nullopt;
  const ByteSpan data = reader.Bytes(length - PppPacket::kHeaderSize);
  if (!reader.Ok()) return std::nullopt;
  return PppPacket{code, identifier, data, bytes.first(length)};
}

std::optional<PppOptions> ParsePppOptions(ByteSpan bytes) {
  PppOptions options;
  for (ByteReader reader(bytes); !reader.AtEnd();) {
    const auto type = reader.Read<uint8_t>();
    const size_t length = reader.Read<uint8_t>();
    if (length < PppOption::kHeaderSize) return std::nullopt;
    options.push_back({type, reader.Bytes(length - PppOption::kHeaderSize)});
    if (!reader.Ok()) return std::nullopt;
  }
  return options;
}

void WritePppOption(ByteWriter& writer, const PppOption& option) {
  writer.Write(option.Type)
      .Write(static_cast<uint8_t>(PppOption::kHeaderSize + option.Value.size()))
      .Bytes(option.Value);
}

void PppSender::Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
  data = data.first(std::min(data.size(), kPppoeMtu - PppPacket::kHeaderSize));
  ByteWriter payload;
  payload.BigEndian(protocol).Write(code).Write(identifier);
  payload.BigEndian(static_cast<uint16_t>(PppPacket::kHeaderSize + data.size())).Bytes(data);
  transmit_(payload.View());
}
