// The Link Control Protocol: opens the link, and learns how the peer wants us to authenticate.
#pragma once

#include "update/net/ppp/automaton.h"

enum class PppAuthKind { None, Chap, Pap };

class Lcp final : public PppAutomaton {
 public:
  explicit Lcp(PppSender& sender);

  PppAuthKind AuthKind() const { return auth_kind_; }

  // Asks the peer to show that it is still there; the answer clears the count of those unanswered.
  void SendEchoRequest();
  size_t UnansweredEchoes() const { return unanswered_echoes_; }

 private:
  ByteVector RequestOptions() override;
  void CheckRequest(const PppOptions& options, ByteWriter& naks, ByteWriter& rejects) override;
  bool TakeNak(const PppPacket& packet, const PppOptions& options) override;
  void OnConfigureReject(const PppOptions& options) override;
  void OnOtherCode(const PppPacket& packet) override;

  void CheckAuthentication(const PppOption& option, ByteWriter& naks);
  void CheckMagic(const PppOption& option, ByteWriter& naks) const;
  void SendEchoReply(const PppPacket& request);

  // What our requests carry, and so what the one acknowledged carried: it changes only with a Nak.
  uint32_t magic_;
  bool request_mru_ = true;
  bool request_magic_;
  PppAuthKind auth_kind_ = PppAuthKind::None;
  // Of the peer's methods that we cannot do; each Nak proposes the next method of ours.
  size_t refused_methods_ = 0;
  size_t unanswered_echoes_ = 0;
};
