// Runs a PPPoE link on a network interface. Frames and ticks reach the link at TPL_CALLBACK, so everything
// else touches it at that level too.
#pragma once

#include <memory>

#include "platform/uefi/managed_network.h"
#include "update/net/completion.h"
#include "update/net/pppoe/pppoe_link.h"
#include "update/net/service_child.h"

class PPPOE_SERVICE final : PppoeLink::Port {
 public:
  explicit PPPOE_SERVICE(EFI_HANDLE image) : image_(image) {}
  ~PPPOE_SERVICE() { Stop(); }

  EFI_STATUS Init(EFI_HANDLE nic, const PPPOE_CONFIG_DATA& config);

  // EFI_UNSUPPORTED when no concentrator gives us a session.
  EFI_STATUS Discovery();

  // Negotiates PPP and publishes VemoPppoeData. EFI_INVALID_PARAMETER when the account is not accepted,
  // EFI_UNSUPPORTED when the negotiation fails.
  EFI_STATUS Session(EFI_IPv4_ADDRESS& local_address, EFI_IPv4_ADDRESS& dns_server);

  // Ends LCP, then the session. The service can make no new one.
  EFI_STATUS Stop();

  // From the end of `Session` until the concentrator ends the session, or we do.
  bool IsUp() const;
  // Our address and the name servers, as the concentrator named them; `Session` gives only the primary.
  IpcpAddresses Addresses() const;

 private:
  struct Transmission {
    ByteVector Frame;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA Data{};
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token{};
    Completion Sent;
  };

  void SayGoodbye();
  void Transmit(ByteVector frame) override;
  void OnSessionStarted() override;

  EFI_STATUS PPPOE_Environment_Init(EFI_HANDLE nic, const PPPOE_CONFIG_DATA& config);
  // Without a type, every frame comes in.
  EFI_STATUS PPPOE_Configure_Mnp(std::optional<EtherType> only);
  EFI_STATUS StartReceiving();
  void PPPOE_Receive_Notify();
  EFI_STATUS Await(const std::function<bool()>& has_succeeded);

  EFI_HANDLE image_;
  uint32_t media_header_size_ = 0;
  std::optional<PppoeLink> link_;
  std::vector<std::unique_ptr<Transmission>> transmissions_;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receive_token_{};
  Event receive_event_;
  Event timer_;
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
  // Never used, but proves that the interface has the IP stack which the session is for.
  ServiceChild<EFI_IP4_PROTOCOL> ip4_;
};
