// The IP Control Protocol (RFC 1332, 1877): obtains our address and the name servers.
#pragma once

#include "platform/uefi/network.h"
#include "update/net/ppp/automaton.h"

struct IpcpAddresses {
  EFI_IPv4_ADDRESS Local;
  EFI_IPv4_ADDRESS PrimaryDns;
  EFI_IPv4_ADDRESS SecondaryDns;
};

class Ipcp final : public PppAutomaton {
 public:
  Ipcp(PppSender& sender, const IpcpAddresses& wanted)
      : PppAutomaton(sender, PppProtocol::Ipcp), addresses_(wanted) {}

  const IpcpAddresses& Addresses() const { return addresses_; }

 private:
  ByteVector RequestOptions() override;
  void CheckRequest(const PppOptions& options, ByteWriter& naks, ByteWriter& rejects) override;
  bool TakeNak(const PppPacket& packet, const PppOptions& options) override;
  void OnConfigureReject(const PppOptions& options) override;
  void OnOtherCode(const PppPacket& packet) override;

  // Null for an option that is not one of the three addresses.
  EFI_IPv4_ADDRESS* AddressOf(const PppOption& option);

  IpcpAddresses addresses_;
  bool local_address_assigned_ = false;
  bool request_primary_dns_ = true;
  bool request_secondary_dns_ = true;
};
