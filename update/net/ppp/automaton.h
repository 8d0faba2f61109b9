// The option negotiation that LCP and IPCP share: the states of RFC 1661, moved only by received packets.
#pragma once

#include "update/net/ppp/packet.h"

enum class PPP_STATE : uint8_t {
  INITIAL,
  STARTING,
  CLOSED,
  STOPPED,
  CLOSING,
  STOPPING,
  REQ_SENT,
  ACK_RCVD,
  ACK_SENT,
  OPENED
};

class PppAutomaton {
 public:
  using enum PPP_STATE;

  PPP_STATE State() const { return state_; }
  bool IsNegotiating() const { return state_ == REQ_SENT || state_ == ACK_RCVD || state_ == ACK_SENT; }
  bool HasFailed() const { return state_ == STARTING || state_ == CLOSED || state_ == STOPPED; }
  // Opened once, or on the way there, and no longer: one side has said goodbye, or given up.
  bool HasEnded() const { return state_ != INITIAL && state_ != OPENED && !IsNegotiating(); }

  // From now on the peer's packets are answered. Our own request is sent separately.
  void Listen() { state_ = REQ_SENT; }
  void SendConfigureRequest();
  // Says goodbye to the peer, whose Terminate-Ack closes the automaton (CLOSED).
  void Close();

  // A packet with malformed options is dropped.
  void Receive(const PppPacket& packet);

 protected:
  PppAutomaton(PppSender& sender, PppProtocol protocol) : sender_(sender), protocol_(protocol) {}
  ~PppAutomaton() = default;

  virtual ByteVector RequestOptions() = 0;
  // Collects the options of the peer's request that cannot be acknowledged.
  virtual void CheckRequest(const PppOptions& options, ByteWriter& naks, ByteWriter& rejects) = 0;
  // Whether a new request is due.
  virtual bool TakeNak(const PppPacket& packet, const PppOptions& options) = 0;
  virtual void OnConfigureReject(const PppOptions& options) = 0;
  // The codes beyond Terminate-Ack.
  virtual void OnOtherCode(const PppPacket& packet) = 0;

  void Answer(PppCode code, const PppPacket& asked, ByteSpan data) {
    sender_.Answer(protocol_, code, asked, data);
  }
  void RejectCode(const PppPacket& packet) { Answer(PppCode::CodeReject, packet, packet.Bytes); }
  void Request(PppCode code, ByteSpan data) { sender_.Request(protocol_, code, data); }
  // Sends a new request, which the peer has yet to acknowledge.
  void Renegotiate();
  // An open link says goodbye first.
  void GiveUp();

 private:
  void OnConfigurePacket(const PppPacket& packet);
  void OnConfigureRequest(const PppPacket& packet, const PppOptions& options);
  bool AnswerRequest(const PppPacket& packet, const PppOptions& options);
  void OnConfigureAck();
  void OnTerminateRequest(const PppPacket& packet);
  void OnTerminateAck();

  PppSender& sender_;
  PppProtocol protocol_;
  PPP_STATE state_ = INITIAL;
};
