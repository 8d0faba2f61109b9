// Proving the account to the peer, by PAP (RFC 1334) or by CHAP with MD5 (RFC 1994).
#pragma once

#include "update/net/ppp/packet.h"

// Both texts end at a terminator, or with their field.
struct PppAccount {
  static constexpr size_t kLongestText = 40;

  ~PppAccount() { WipeBytes(MutableBytesOf(Login_Password)); }

  char Login_Name[kLongestText + 1] = {};
  char Login_Password[kLongestText + 1] = {};
};

class PppAuthentication {
 public:
  enum class Outcome { Pending, Accepted, Refused };

  PppAuthentication(PppSender& sender, const PppAccount& account) : sender_(sender), account_(account) {}

  // The peer's first verdict stands.
  Outcome Verdict() const { return verdict_; }

  void PAP_Send_Authentication();
  void PPP_PAP_Interpret(const PppPacket& packet);
  void PPP_CHAP_Interpret(const PppPacket& packet);

 private:
  void CHAP_Send_Response(const PppPacket& challenge);
  void Latch(Outcome verdict);

  PppSender& sender_;
  PppAccount account_;
  Outcome verdict_ = Outcome::Pending;
};
