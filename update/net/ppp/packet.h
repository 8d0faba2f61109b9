// The packets of PPP's control protocols (RFC 1661), and their options.
#pragma once

#include <functional>

#include "platform/support/ethernet.h"

enum class PppCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck,
  ConfigureNak,
  ConfigureReject,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  ProtocolReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
};

struct PppPacket {
  static constexpr size_t kHeaderSize = 4;

  // PAP and CHAP have codes of their own.
  uint8_t Code;
  uint8_t Identifier;
  ByteSpan Data;
  // Header and data, without padding.
  ByteSpan Bytes;
};

struct PppOption {
  static constexpr size_t kHeaderSize = 2;

  uint8_t Type;
  ByteSpan Value;
};

using PppOptions = std::vector<PppOption>;

// Both give nothing when a length does not fit the bytes, and point into them otherwise.
std::optional<PppPacket> ParsePppPacket(ByteSpan bytes);
std::optional<PppOptions> ParsePppOptions(ByteSpan bytes);

void WritePppOption(ByteWriter& writer, const PppOption& option);

// The way out for all the protocols of one link, which share their request identifiers.
class PppSender {
 public:
  // Takes the protocol number and the packet, as a session frame carries them.
  using Transmit = std::function<void(ByteSpan payload)>;

  explicit PppSender(Transmit transmit) : transmit_(std::move(transmit)) {}

  template <typename Code>
  void Request(PppProtocol protocol, Code code, ByteSpan data) {
    Send(protocol, static_cast<uint8_t>(code), ++identifier_, data);
  }

  template <typename Code>
  void Answer(PppProtocol protocol, Code code, const PppPacket& asked, ByteSpan data) {
    Send(protocol, static_cast<uint8_t>(code), asked.Identifier, data);
  }

  // Data that a frame cannot hold are cut.
  void Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data);

 private:
  Transmit transmit_;
  uint8_t identifier_ = 0;
};
