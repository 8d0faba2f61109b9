// Asks one name server over UDP, one query at a time.
#pragma once

#include "platform/uefi/udp4.h"
#include "update/net/completion.h"
#include "update/net/dns/dns_message.h"
#include "update/net/service_child.h"

class DNS_CLIENT_DATA {
 public:
  DNS_CLIENT_DATA(EFI_HANDLE image, const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask,
                  const EFI_IPv4_ADDRESS& server);

  // `routes` may be null.
  EFI_STATUS Connect(EFI_HANDLE nic, const EFI_IP4_IPCONFIG_DATA* routes);

  // The addresses, in the server's order, behind the aliases of the name. A truncated answer without one is
  // asked again over TCP. EFI_TIMEOUT when the server is silent, EFI_PROTOCOL_ERROR when it answers with an
  // error or will not resolve, EFI_NOT_FOUND when it says that the name does not exist or its answers hold no
  // address. `addresses` changes only on success. `first_line` traces each transaction's id.
  EFI_STATUS Resolve(std::string_view host, std::string_view first_line,
                     std::vector<EFI_IPv4_ADDRESS>& addresses);

 private:
  EFI_STATUS Ask(std::string_view name, std::string_view first_line, DnsAnswer& answer);
  EFI_STATUS AskOverTcp(ByteSpan query, ByteVector& answer);
  EFI_STATUS CreateEvents();
  EFI_STATUS Transmit(ByteVector& query);
  EFI_STATUS Receive(ByteSpan query, ByteVector& answer);
  EFI_STATUS Await(EFI_UDP4_COMPLETION_TOKEN& token, const Completion& completion, Deadline& deadline);

  EFI_HANDLE image_;
  EFI_HANDLE nic_ = nullptr;
  const EFI_IP4_IPCONFIG_DATA* routes_ = nullptr;
  EFI_UDP4_CONFIG_DATA config_;
  Completion transmitted_;
  Completion received_;
  ServiceChild<EFI_UDP4_PROTOCOL> udp_;
};
