// One PPP link from its first packet to an IP address: LCP, authentication, IPCP. It knows nothing of the
// platform: packets and clock ticks go in, packets come out. Each packet takes the link as far as it can go,
// so no state can pass unseen.
#pragma once

#include "update/net/ppp/authentication.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"

enum class PPPOE_RESULT : uint16_t { None, DiscoveryFailed, LcpFailed, PapRefused, ChapRefused, IpcpFailed };

class PppLink {
 public:
  static constexpr uint32_t kTickMilliseconds = 500;

  PppLink(PppSender::Transmit transmit, const PppAccount& account, const IpcpAddresses& wanted);
  PppLink(const PppLink&) = delete;
  PppLink& operator=(const PppLink&) = delete;

  // Sends our first request. The peer's own may have come, and been answered, already.
  void Start();

  // `payload` is the protocol number and the packet.
  void PPP_Interpret(ByteSpan payload);

  // A step that takes too many ticks fails, and so does an open link whose peer stops answering echoes.
  void Tick();

  // Says goodbye to the peer: LCP's Terminate-Request. Nothing is sent over a link that has ended.
  void Terminate();
  // Until it ends LCP, or stops answering echoes.
  bool IsPeerListening() const { return !lcp_.HasEnded() && !peer_gone_; }
  // Until the peer acknowledges the goodbye.
  bool IsTerminating() const { return lcp_.State() == PPP_STATE::CLOSING; }

  // Until the peer ends the link, or we do.
  bool IsUp() const { return step_ == Step::Up && !lcp_.HasEnded() && !ipcp_.HasEnded(); }
  PPPOE_RESULT Result() const { return result_; }
  const IpcpAddresses& Addresses() const { return ipcp_.Addresses(); }

 private:
  enum class Step {
    NotStarted,
    OpeningLink,
    Authenticating,
    AwaitingPeerIpcp,
    OpeningIp,
    Up,
    Failed,
    Closing
  };

  void Dispatch(PppProtocol protocol, const PppPacket& packet);
  void RejectProtocol(ByteSpan payload);
  void Advance();
  void WatchPeer();
  void BeginAuthentication();
  void RequestAddress();
  void Enter(Step step);
  void FailStep();
  void Fail(PPPOE_RESULT result, std::string_view line);

  PppSender sender_;
  Lcp lcp_{sender_};
  PppAuthentication authentication_;
  Ipcp ipcp_;
  Step step_ = Step::NotStarted;
  uint32_t ticks_in_step_ = 0;
  bool peer_gone_ = false;
  PPPOE_RESULT result_ = PPPOE_RESULT::None;
};
