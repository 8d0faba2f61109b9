#include "platform/support/ethernet.h"

EthernetHeader ReadEthernetHeader(ByteReader& reader) {
  return {reader.Read<MacAddress>(), reader.Read<MacAddress>(), reader.BigEndian<EtherType>()};
}

ByteWriter StartEthernetFrame(const EthernetHeader& header) {
  ByteWriter writer;
  writer.Write(header.Destination).Write(header.Source).BigEndian(header.Type);
  return writer;
}

std::optional<PppoeFrame> ParsePppoeFrame(ByteSpan bytes) {
  ByteReader reader(bytes);
  const EthernetHeader ethernet = ReadEthernetHeader(reader);
  const auto version = reader.Read<uint8_t>();
  const auto code = reader.Read<PppoeCode>();
  const auto session_id = reader.BigEndian<uint16_t>();
  const ByteSpan payload = reader.Bytes(reader.BigEndian<uint16_t>());
  if (!reader.Ok() || version != kPppoeVersionAndType) return std::nullopt;
  return PppoeFrame{ethernet, code, session_id, payload};
}

ByteVector BuildPppoeFrame(const PppoeFrame& frame) {
  ByteWriter writer = StartEthernetFrame(frame.Ethernet);
  writer.Write(kPppoeVersionAndType).Write(frame.Code).BigEndian(frame.SessionId);
  return writer.BigEndian(static_cast<uint16_t>(frame.Payload.size())).Bytes(frame.Payload).Take();
}
