// PPP over Ethernet (RFC 2516): finds an access concentrator, and frames the PPP link of the session with
// it. It knows nothing of the platform: frames and clock ticks go in, frames come out.
#pragma once

#include "update/net/ppp/ppp_link.h"
#include "update/net/pppoe/discovery_tags.h"

struct PPPOE_CONFIG_DATA {
  PppAccount Account;
  // Left at zero, the concentrator chooses.
  IpcpAddresses Wanted{};
};

enum class PPPOE_STATE : uint16_t { IDLE, PADI_SENT, PADR_SENT, SESSION, PADT_RECEIVED };

struct PPPOE_ADDRESS {
  MacAddress ServerMac;
  MacAddress ClientMac;
  uint16_t SessionId;
};

class PppoeLink {
 public:
  class Port {
   public:
    virtual void Transmit(ByteVector frame) = 0;
    // From now on the frames wanted are the session's, not those of the discovery.
    virtual void OnSessionStarted() = 0;

   protected:
    ~Port() = default;
  };

  PppoeLink(Port& port, const MacAddress& own_address, const PPPOE_CONFIG_DATA& config);

  void StartDiscovery();
  void Receive_PPPOE_Frame(ByteSpan bytes);
  // Every PppLink::kTickMilliseconds.
  void Tick();
  void PPPOETerminate();

  PPPOE_STATE State() const { return state_; }
  PPPOE_RESULT Result() const { return failed_ ? PPPOE_RESULT::DiscoveryFailed : ppp_.Result(); }
  const PPPOE_ADDRESS& Address() const { return address_; }
  PppLink& Ppp() { return ppp_; }
  const PppLink& Ppp() const { return ppp_; }
  bool IsUp() const { return state_ == PPPOE_STATE::SESSION && ppp_.IsUp(); }

 private:
  void PPPOE_Send_PADI();
  void PPPOE_Send_PADR();
  void PPPOE_Send_PADT(uint16_t session_id);
  void PPPOE_Send_Frame(const MacAddress& destination, PppoeCode code, uint16_t session_id, ByteSpan payload);
  ByteWriter StartRequestTags();

  void PPPOE_Receive_Discovery(const PppoeFrame& frame);
  void PPPOE_Receive_PADO(const PppoeFrame& frame, const DiscoveryTags& tags);
  void PPPOE_Receive_PADS(const PppoeFrame& frame, const DiscoveryTags& tags);
  void PPPOE_Receive_PADT(const PppoeFrame& frame);
  void PPPOE_Receive_Session(const PppoeFrame& frame);
  bool IsExpected(const PppoeFrame& frame, PPPOE_STATE state) const;
  bool AnswersLastRequest(const DiscoveryTags& tags) const;

  void Enter(PPPOE_STATE state);
  void FailDiscovery();

  Port& port_;
  PPPOE_ADDRESS address_;
  PppLink ppp_;
  PPPOE_STATE state_ = PPPOE_STATE::IDLE;
  bool failed_ = false;
  uint32_t host_uniq_ = 0;
  uint32_t resend_count_ = 0;
  // Empty until an offer names one.
  ByteVector service_name_;
  std::optional<ByteVector> ac_cookie_;
};
