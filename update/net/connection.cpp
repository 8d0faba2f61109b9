#include "update/net/connection.h"

#include "generated/build_settings.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "update/net/dns/dns_client.h"
#include "update/net/download/download.h"
#include "update/net/pppoe/pppoe_service.h"

namespace {

// A silent fallback server is asked until this many queries in all have gone unanswered.
constexpr size_t kLeastDnsQueries = 3;
constexpr EFI_IPv4_ADDRESS kHostMask = {{255, 255, 255, 255}};

struct DownloadServer {
  const char* Host;
  const char* IndexFolder;
};

DownloadServer ChooseServer() {
  const bool ftm_active = ReadVariableAs<uint8_t>(u"FTMActiveFlag", gVemoVariableGuid).value_or(1) == 1;
  return ftm_active ? DownloadServer{settings::kFtmDownloadHost, "/AM4/private/"}
                    : DownloadServer{settings::kDownloadHost, "/Z2/"};
}

EFI_IPv4_ADDRESS FallbackDnsServer() {
  EFI_IPv4_ADDRESS address{};
  gHttpProtocol->StrToIp(settings::kFallbackDnsServer, &address);
  return address;
}

// The link's servers in order, then the fallback.
std::vector<EFI_IPv4_ADDRESS> NameServersToAsk(std::span<const EFI_IPv4_ADDRESS> named) {
  std::vector<EFI_IPv4_ADDRESS> servers;
  for (const EFI_IPv4_ADDRESS& server : named) {
    if (server != kNoAddress && std::ranges::find(servers, server) == servers.end())
      servers.push_back(server);
  }
  const EFI_IPv4_ADDRESS fallback = FallbackDnsServer();
  do servers.push_back(fallback);
  while (servers.size() < kLeastDnsQueries);
  return servers;
}

// The handles that one of the protocols can work on. Every list has the interfaces in the same order.
class Interfaces {
 public:
  template <typename Protocol>
  Interfaces(Protocol* protocol, EFI_STATUS (*list)(Protocol*, size_t*, EFI_HANDLE**)) {
    if (EFI_ERROR(list(protocol, &count_, handles_.Out()))) count_ = 0;
  }

  size_t Count() const { return count_; }
  // Null, which every member refuses, beyond the list.
  EFI_HANDLE operator[](size_t index) const { return index < count_ ? handles_.Get()[index] : nullptr; }

 private:
  size_t count_ = 0;
  PoolPtr<EFI_HANDLE> handles_;
};

template <typename Attempt>
EFI_STATUS TryInterfaces(size_t count, const Attempt& attempt) {
  if (count == 0) return EFI_NOT_FOUND;
  const EFI_STATUS status = attempt(0);
  return EFI_ERROR(status) && count == 2 ? attempt(1) : status;
}

// Receives a record from a protocol member's out-parameter.
template <typename Record, typename Make>
EFI_STATUS Adopt(std::unique_ptr<Record>& owner, const Make& make) {
  owner.reset();
  Record* record = nullptr;
  const EFI_STATUS status = make(&record);
  owner.reset(record);
  return status;
}

class Connection {
 public:
  explicit Connection(ConnectionType type) : type_(type) {}
  ~Connection();

  EFI_STATUS Open(const ConnectionSettings& settings);
  const DownloadServer& Server() const { return server_; }
  const FailureCause& Cause() const { return cause_; }
  // Until the concentrator ends a PPPoE session. Another link cannot tell.
  bool IsUp() const { return !pppoe_ || pppoe_->IsUp(); }

 private:
  EFI_STATUS StartCable();
  EFI_STATUS StartPppoe(std::u16string_view account, std::u16string_view password);
  EFI_STATUS Dial(EFI_HANDLE nic, const PPPOE_CONFIG_DATA& config);
  EFI_STATUS OpenWithFixedAddresses(const FixedAddresses& fixed);
  EFI_STATUS ReachServer();
  EFI_STATUS Resolve(std::string_view host, std::vector<EFI_IPv4_ADDRESS>& addresses);
  EFI_STATUS AskNameServer(std::string_view host);
  EFI_STATUS ConnectHttp();
  const EFI_IP4_IPCONFIG_DATA* Routes() const {
    return type_ == ConnectionType::Pppoe ? nullptr : &ip_config_;
  }

  ConnectionType type_;
  DownloadServer server_ = ChooseServer();
  FailureCause cause_;
  size_t nic_index_ = 0;
  EFI_IP4_IPCONFIG_DATA ip_config_{};
  // The link's own, in order. The fallback server is asked when it names none or all are silent.
  std::vector<EFI_IPv4_ADDRESS> name_servers_;
  std::unique_ptr<PPPOE_SERVICE> pppoe_;
  std::unique_ptr<HTTP_CLIENT_DATA> http_;
};

Connection* gConnection;

Connection::~Connection() {
  // Over a link that has gone, a goodbye would only wait for an answer that cannot come.
  if (!IsUp() && http_) http_->Tcp.Disconnect(/*abort=*/true);
  if (gHttpProtocol->HttpData != nullptr) gHttpProtocol->HTTPDisconnect(gHttpProtocol, http_.get());
  gHttpProtocol->HttpData = gDownloadProtocol->HttpData = nullptr;
  http_.reset();
  if (pppoe_) gPppoeProtocol->Stop(gPppoeProtocol, pppoe_.get());
  if (type_ == ConnectionType::Cable) gCableProtocol->Stop(gCableProtocol);
  FreePoolAndNull(ip_config_.RouteTable);
}

EFI_STATUS Connection::Open(const ConnectionSettings& settings) {
  if (type_ == ConnectionType::FixedIp) return OpenWithFixedAddresses(settings.Fixed);
  const EFI_STATUS status =
      type_ == ConnectionType::Cable ? StartCable() : StartPppoe(settings.Account, settings.Password);
  return EFI_ERROR(status) ? status : ReachServer();
}

EFI_STATUS Connection::StartCable() {
  const Interfaces nics(gCableProtocol, gCableProtocol->DeviceHandle);
  const EFI_STATUS status = TryInterfaces(nics.Count(), [&](size_t index) {
    nic_index_ = index;
    return gCableProtocol->Start(gCableProtocol, nics[index], &ip_config_);
  });
  name_servers_ = gNetLeaseNameServers;
  return status;
}

EFI_STATUS Connection::StartPppoe(std::u16string_view account, std::u16string_view password) {
  if (std::max(account.size(), password.size()) > PppAccount::kLongestText) return EFI_BAD_BUFFER_SIZE;
  PPPOE_CONFIG_DATA config;
  const auto low_byte = [](char16_t character) { return static_cast<char>(character); };
  std::ranges::transform(account, config.Account.Login_Name, low_byte);
  std::ranges::transform(password, config.Account.Login_Password, low_byte);

  ip_config_.SubnetMask = kHostMask;
  const Interfaces nics(gPppoeProtocol, gPppoeProtocol->DeviceHandle);
  return TryInterfaces(nics.Count(), [&](size_t index) {
    nic_index_ = index;
    return Dial(nics[index], config);
  });
}

EFI_STATUS Connection::Dial(EFI_HANDLE nic, const PPPOE_CONFIG_DATA& config) {
  VEMO_PPPOE_PROTOCOL* pppoe = gPppoeProtocol;
  EFI_STATUS status =
      Adopt(pppoe_, [&](auto service) { return pppoe->PPPOEInit(pppoe, nic, service, &config); });
  if (!EFI_ERROR(status)) status = pppoe->Discovery(pppoe, pppoe_.get());
  EFI_IPv4_ADDRESS name_server = kNoAddress;
  if (!EFI_ERROR(status))
    status = pppoe->Session(pppoe, pppoe_.get(), &ip_config_.StationAddress, &name_server);
  // The session's way of saying that the concentrator did not accept the login.
  if (status == EFI_INVALID_PARAMETER) cause_.Kind = FailureKind::AccountRefused;
  // The session gives the primary; the secondary is asked when it is silent.
  if (!EFI_ERROR(status)) name_servers_ = {name_server, pppoe_->Addresses().SecondaryDns};
  return status;
}

// Nothing tells which interface the addresses are for but trying them.
EFI_STATUS Connection::OpenWithFixedAddresses(const FixedAddresses& fixed) {
  size_t count = 0;
  PoolPtr<EFI_HANDLE> handles;
  EFI_STATUS status = Traced(
      gBS->LocateHandleBuffer(ByProtocol, &EFI_IP4_CONFIG_PROTOCOL::kGuid, nullptr, &count, handles.Out()),
      "Locate Handle Buffer support Ip4 Config = %r\n");
  if (!EFI_ERROR(status)) status = MakeIpConfig(fixed.Station, fixed.SubnetMask, fixed.Gateway, ip_config_);
  if (EFI_ERROR(status)) return status;
  name_servers_ = {fixed.DnsServer};
  return TryInterfaces(count, [&](size_t index) {
    nic_index_ = index;
    return ReachServer();
  });
}

EFI_STATUS Connection::ReachServer() {
  gNetStationAddress = ip_config_.StationAddress;
  EFI_STATUS status = Resolve(server_.Host, gNetServerAddresses);
  if (!EFI_ERROR(status)) gNetServerAddress = gNetServerAddresses.front();
  return EFI_ERROR(status) ? status : ConnectHttp();
}

// The link's name servers in turn, each only while those before it are silent or fail; then the fallback.
// A server that says that the name does not exist has the last word.
EFI_STATUS Connection::Resolve(std::string_view host, std::vector<EFI_IPv4_ADDRESS>& addresses) {
  cause_ = {};
  EFI_STATUS status = EFI_TIMEOUT;
  for (const EFI_IPv4_ADDRESS& server : NameServersToAsk(name_servers_)) {
    gNetDnsServerAddress = server;
    status = AskNameServer(host);
    if (status != EFI_TIMEOUT && status != EFI_PROTOCOL_ERROR) break;
  }
  if (status == EFI_NOT_FOUND || status == EFI_PROTOCOL_ERROR) cause_.Kind = FailureKind::NameNotFound;
  if (!EFI_ERROR(status)) addresses = gNetServerAddresses;
  return status;
}

EFI_STATUS Connection::AskNameServer(std::string_view host) {
  VEMO_DNS_PROTOCOL* dns = gDnsProtocol;
  const EFI_HANDLE nic = Interfaces(dns, dns->DNSDeviceHandle)[nic_index_];
  std::unique_ptr<DNS_CLIENT_DATA> client;
  EFI_STATUS status =
      Adopt(client, [&](auto made) { return dns->DNSInit(dns, made, &ip_config_.SubnetMask); });
  if (!EFI_ERROR(status)) status = dns->DNSConnect(dns, nic, Routes(), client.get());
  const std::string name(host);
  return EFI_ERROR(status) ? status : dns->GetIPbyName(dns, client.get(), name.c_str());
}

// The server may have several addresses, of which some may be down.
EFI_STATUS Connection::ConnectHttp() {
  VEMO_HTTP_PROTOCOL* http = gHttpProtocol;
  const EFI_HANDLE nic = Interfaces(http, http->DeviceHandle)[nic_index_];
  EFI_STATUS status = EFI_NOT_FOUND;
  for (const EFI_IPv4_ADDRESS& address : std::vector(gNetServerAddresses)) {
    gNetServerAddress = address;
    status = Adopt(http_, [&](auto made) {
      return http->HTTPInit(http, made, &ip_config_.StationAddress, &ip_config_.SubnetMask);
    });
    if (!EFI_ERROR(status)) status = http->HTTPConnect(http, nic, Routes(), http_.get());
    if (!EFI_ERROR(status)) break;
  }
  if (EFI_ERROR(status)) return status;
  http->HttpData = gDownloadProtocol->HttpData = http_.get();
  // A redirect's host is looked up as the download host was; the server's addresses stay as found.
  http_->ResolveName = [this](std::string_view host, std::vector<EFI_IPv4_ADDRESS>& addresses) {
    const std::vector<EFI_IPv4_ADDRESS> found = gNetServerAddresses;
    const EFI_IPv4_ADDRESS first = gNetServerAddress;
    const EFI_STATUS resolved = Resolve(host, addresses);
    gNetServerAddresses = found;
    gNetServerAddress = first;
    return resolved;
  };
  return status;
}

}  // namespace

EFI_STATUS ConnectNetwork(const ConnectionSettings& settings, FailureCause& cause) {
  DisconnectNetwork();
  cause = {};
  EFI_STATUS status = InstallNetProtocols();
  if (EFI_ERROR(status)) return status;
  auto connection = std::make_unique<Connection>(settings.Type);
  status = connection->Open(settings);
  cause = connection->Cause();
  if (!EFI_ERROR(status)) gConnection = connection.release();
  return status;
}

void DisconnectNetwork() {
  delete std::exchange(gConnection, nullptr);
}

bool IsNetworkConnected() {
  return gConnection != nullptr && gConnection->IsUp();
}

EFI_STATUS FetchNewestRelease(DOWNLOAD_IDX_ENTRY& release, FailureCause& cause) {
  cause = {};
  if (!IsNetworkConnected()) return EFI_NOT_STARTED;
  const DownloadServer& server = gConnection->Server();
  std::string path = UnicodeToAsciiString(
      FormatText(u"/pub/VEMO/mb/idx%a%s.idx", server.IndexFolder, settings::kBoardModel));
  std::ranges::replace(path, ' ', '-');
  const EFI_STATUS status =
      gHttpProtocol->GET_Idx(gHttpProtocol, gHttpProtocol->HttpData, server.Host, path.c_str());
  cause = gHttpProtocol->HttpData->Failure;
  if (EFI_ERROR(status)) return status;
  // An index without a usable entry offers nothing: version 0 is older than any firmware.
  const auto& index = gHttpProtocol->HttpData->Index;
  release = index.empty() ? DOWNLOAD_IDX_ENTRY{} : index.front();
  return EFI_SUCCESS;
}

EFI_STATUS DownloadRelease(const DOWNLOAD_IDX_ENTRY& release, MutableByteSpan& image, FailureCause& cause) {
  cause = {};
  if (!IsNetworkConnected()) return EFI_NOT_STARTED;
  std::string path = UnicodeToAsciiString(release.ROMPath + u'/' + release.Name);
  std::ranges::replace(path, '\\', '/');
  void* rom = nullptr;
  uint64_t size = 0;
  const EFI_STATUS status =
      gDownloadProtocol->Download_File(gDownloadProtocol, gConnection->Server().Host, path.c_str(),
                                       /*Unzip=*/true, /*CopyToUsb=*/true, &rom, &size);
  image = {static_cast<uint8_t*>(rom), size};
  cause = gDownloadProtocol->HttpData->Failure;
  // The link went in the middle of the body.
  if (EFI_ERROR(status) && !IsNetworkConnected()) cause = {.Kind = FailureKind::BrokeOff};
  return status;
}
