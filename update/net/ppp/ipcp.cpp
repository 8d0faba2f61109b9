#include "update/net/ppp/ipcp.h"

#include "update/net/addresses.h"
#include "update/net/trace.h"

namespace {

enum IpcpOption : uint8_t {
  NCP_IP_ADDRESS = 3,
  NCP_PRIMARY_DNS_ADDRESS = 0x81,
  NCP_SECONDARY_DNS_ADDRESS = 0x83
};

EFI_IPv4_ADDRESS ValueOf(const PppOption& option) {
  return ByteReader(option.Value).Read<EFI_IPv4_ADDRESS>();
}

std::string_view NameOf(const PppOption& option) {
  if (option.Type == NCP_IP_ADDRESS) return "NCP_IP_ADDRESS";
  return option.Type == NCP_PRIMARY_DNS_ADDRESS ? "NCP_PRIMARY_DNS_ADDRESS" : "NCP_SECONDARY_DNS_ADDRESS";
}

}  // namespace

EFI_IPv4_ADDRESS* Ipcp::AddressOf(const PppOption& option) {
  if (option.Value.size() != sizeof(EFI_IPv4_ADDRESS)) return nullptr;
  switch (option.Type) {
    case NCP_IP_ADDRESS:
      return &addresses_.Local;
    case NCP_PRIMARY_DNS_ADDRESS:
      return &addresses_.PrimaryDns;
    case NCP_SECONDARY_DNS_ADDRESS:
      return &addresses_.SecondaryDns;
    default:
      return nullptr;
  }
}

ByteVector Ipcp::RequestOptions() {
  NET_Debug_Print("NCP_IP_Send_Config_Req\n");
  ByteWriter options;
  WritePppOption(options, {NCP_IP_ADDRESS, BytesOf(addresses_.Local)});
  if (request_primary_dns_)
    WritePppOption(options, {NCP_PRIMARY_DNS_ADDRESS, BytesOf(addresses_.PrimaryDns)});
  if (request_secondary_dns_)
    WritePppOption(options, {NCP_SECONDARY_DNS_ADDRESS, BytesOf(addresses_.SecondaryDns)});
  return options.Take();
}

void Ipcp::CheckRequest(const PppOptions& options, ByteWriter&, ByteWriter& rejects) {
  NET_Debug_Print("NCP_Configure_Req_Check\n");
  for (const PppOption& option : options) {
    EFI_IPv4_ADDRESS* address = AddressOf(option);
    const EFI_IPv4_ADDRESS value = ValueOf(option);
    if (address != nullptr) NET_Debug_Print("PPPoE %a IP = %s\n", NameOf(option), DottedAddress(value));
    if (address == &addresses_.Local) {
      // Only a first guess, which the peer's Nak corrects.
      if (value != kNoAddress && !local_address_assigned_) *address = value;
    } else if (address != nullptr && value != kNoAddress) {
      *address = value;
    } else {
      WritePppOption(rejects, option);
    }
  }
}

bool Ipcp::TakeNak(const PppPacket& packet, const PppOptions& options) {
  ByteWriter rejects;
  for (const PppOption& option : options) {
    EFI_IPv4_ADDRESS* address = AddressOf(option);
    if (address == nullptr) {
      WritePppOption(rejects, option);
      continue;
    }
    *address = ValueOf(option);
    if (address == &addresses_.Local) local_address_assigned_ = true;
  }
  if (rejects.Size() == 0) return true;
  Answer(PppCode::ConfigureReject, packet, rejects.View());
  return State() == OPENED;
}

void Ipcp::OnConfigureReject(const PppOptions& options) {
  NET_Debug_Print("NCP_IP_Configure_Reject_Check\n");
  for (const PppOption& option : options) {
    if (AddressOf(option) != nullptr) NET_Debug_Print("[NCP_IP_Configure_Reject_Check] %a\n", NameOf(option));
    if (option.Type == NCP_IP_ADDRESS) return GiveUp();
    if (option.Type == NCP_PRIMARY_DNS_ADDRESS) request_primary_dns_ = false;
    if (option.Type == NCP_SECONDARY_DNS_ADDRESS) request_secondary_dns_ = false;
  }
  if (IsNegotiating()) Renegotiate();
}

void Ipcp::OnOtherCode(const PppPacket& packet) {
  if (State() != STOPPING || PppCode{packet.Code} != PppCode::EchoReply) RejectCode(packet);
}
