#include "update/net/pppoe/pppoe_service.h"

#include "platform/protocols/pppoe_data.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"

namespace {

// The link bounds each of its steps; this is for a platform whose timer has stopped serving it.
constexpr uint32_t kLongestWaitSeconds = 90;
constexpr size_t kPauseMicroseconds = 1000;
// For the peer's Terminate-Ack. A peer that has gone away gets the PADT after this.
constexpr uint32_t kGoodbyeSeconds = 2;
// MNP's filter that lets every frame through.
constexpr uint16_t kEveryEtherType = 0;

constexpr OpenFailureLines kMnpFailures{.NoBinding = "Locate Mnp Service Binding Fail = %r\n",
                                        .NoChild = "Create Mnp Child Fail= %r\n",
                                        .NoProtocol = "Open Mnp Protocol Fail= %r\n"};
constexpr OpenFailureLines kIp4Failures{.NoBinding = "Locate Ip Service Binding Protocol Fail= %r\n",
                                        .NoChild = "Create Ip Child Handle Fail = %r\n",
                                        .NoProtocol = "Open Ip Protocol Fail= %r\n"};

// Installed by the first session, and rewritten by later ones.
VemoPppoeData gPppoeData;

EFI_STATUS Init_MnpConfig(EFI_HANDLE image, const PPPOE_ADDRESS& address) {
  auto* record = LocateProtocol<VemoPppoeData>();
  if (record == nullptr) {
    record = &gPppoeData;
    const EFI_STATUS status = InstallProtocol(image, *record);
    NET_Debug_Print("VemoPppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) return status;
  }
  const TplGuard guard(TPL_CALLBACK);
  *record = {.Valid = 1,
             .ClientAddress = address.ClientMac,
             .ServerAddress = address.ServerMac,
             .Type = EtherType::PppoeSession,
             .VersionAndType = kPppoeVersionAndType,
             .Code = PppoeCode::SessionData,
             .Protocol = PppProtocol::Ip};
  CopyBytes(record->SessionId, ByteWriter().BigEndian(address.SessionId).View());
  NET_Debug_Print("IpConfigPtr->ClientAddress =%s\n", FormatBytes(address.ClientMac, u" %X"));
  NET_Debug_Print("IpConfigPtr->ServerAddress =%s\n", FormatBytes(address.ServerMac, u" %X"));
  return EFI_SUCCESS;
}

bool IsPppoe(EtherType type) {
  return type == EtherType::PppoeDiscovery || type == EtherType::PppoeSession;
}

MacAddress MacAt(const uint8_t* bytes) {
  return ByteReader({bytes, sizeof(MacAddress)}).Read<MacAddress>();
}

ByteVector TakeFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data) {
  ByteWriter frame = StartEthernetFrame(
      {MacAt(data.DestinationAddress), MacAt(data.SourceAddress), EtherType{data.ProtocolType}});
  frame.Bytes({data.PacketData, data.DataLength});
  gBS->SignalEvent(data.RecycleEvent);
  return frame.Take();
}

}  // namespace

EFI_STATUS PPPOE_SERVICE::Init(EFI_HANDLE nic, const PPPOE_CONFIG_DATA& config) {
  EFI_STATUS status = Traced(PPPOE_Environment_Init(nic, config), "PPPOE Environment Init Fail = %r\n");
  if (EFI_ERROR(status)) return status;

  NET_Debug_Print("Init Event Start\n");
  const auto tick = [](EFI_EVENT, void* link) { static_cast<PppoeLink*>(link)->Tick(); };
  status =
      CreateTimerEvent(timer_, tick, &*link_, TimerPeriodic, TimerMilliseconds(PppLink::kTickMilliseconds));
  if (!EFI_ERROR(status)) NET_Debug_Print("PPPOE Environment Success\n");
  return Traced(status, "Init create Callback event = %r\n");
}

EFI_STATUS PPPOE_SERVICE::Discovery() {
  NET_Debug_Print("PPPOE Discovery Phase\n");
  if (!timer_) return EFI_NOT_READY;
  {
    const TplGuard guard(TPL_CALLBACK);
    const EFI_STATUS status = StartReceiving();
    if (EFI_ERROR(status)) return status;
    link_->StartDiscovery();
  }
  return Traced(Await([&] { return link_->State() == PPPOE_STATE::SESSION; }), "Discovery fail\n");
}

EFI_STATUS PPPOE_SERVICE::Session(EFI_IPv4_ADDRESS& local_address, EFI_IPv4_ADDRESS& dns_server) {
  NET_Debug_Print("PPPOE Session Phase start\n");
  {
    const TplGuard guard(TPL_CALLBACK);
    if (!link_ || link_->State() != PPPOE_STATE::SESSION) return EFI_NOT_READY;
    link_->Ppp().Start();
  }
  const EFI_STATUS status = Await([&] {
    local_address = link_->Ppp().Addresses().Local;
    dns_server = link_->Ppp().Addresses().PrimaryDns;
    return link_->Ppp().IsUp();
  });
  if (EFI_ERROR(status)) return status;
  NET_Debug_Print("!!PPP Connect IpConfig!!\n");
  return Traced(Init_MnpConfig(image_, link_->Address()), "Init_MnpConfig = %r\n");
}

EFI_STATUS PPPOE_SERVICE::Stop() {
  if (!link_) return EFI_SUCCESS;
  NET_Debug_Print("PPPOE_Stop start\n");
  SayGoodbye();
  const TplGuard guard(TPL_CALLBACK);
  if (auto* record = LocateProtocol<VemoPppoeData>()) record->Valid = 0;
  const EFI_STATUS status =
      Traced(PPPOE_Configure_Mnp(EtherType::PppoeDiscovery), "Change Discovery Mode = %r\n");
  NET_Debug_Print("PPPOE Stop\n");
  link_->PPPOETerminate();
  if (receive_event_) mnp_->Cancel(mnp_.Get(), &receive_token_);
  receive_event_.Close();
  timer_.Close();
  link_.reset();
  return status;
}

bool PPPOE_SERVICE::IsUp() const {
  const TplGuard guard(TPL_CALLBACK);
  return link_ && link_->IsUp();
}

IpcpAddresses PPPOE_SERVICE::Addresses() const {
  const TplGuard guard(TPL_CALLBACK);
  return link_ ? link_->Ppp().Addresses() : IpcpAddresses{};
}

// LCP ends before the session does, while the session's frames still come in. A peer that has ended the
// link, or stopped answering, would not answer.
void PPPOE_SERVICE::SayGoodbye() {
  {
    const TplGuard guard(TPL_CALLBACK);
    if (link_->State() != PPPOE_STATE::SESSION || !link_->Ppp().IsPeerListening()) return;
    link_->Ppp().Terminate();
  }
  WaitUntil(kGoodbyeSeconds, [&] {
    gBS->Stall(kPauseMicroseconds);
    const TplGuard guard(TPL_CALLBACK);
    return !link_->Ppp().IsTerminating();
  });
}

void PPPOE_SERVICE::Transmit(ByteVector frame) {
  std::erase_if(transmissions_, [](const auto& earlier) { return earlier->Sent.IsDone(); });
  auto sending = std::make_unique<Transmission>();
  if (EFI_ERROR(Traced(sending->Sent.Create(), "Create Event Fail\n"))) return;
  sending->Frame = std::move(frame);
  const auto length = static_cast<uint32_t>(sending->Frame.size());
  sending->Data = {.DataLength = length - media_header_size_,
                   .HeaderLength = static_cast<uint16_t>(media_header_size_),
                   .FragmentCount = 1,
                   .FragmentTable = {{length, sending->Frame.data()}}};
  sending->Token = {sending->Sent.Arm(), EFI_NOT_READY, {.TxData = &sending->Data}};
  if (!EFI_ERROR(Traced(mnp_->Transmit(mnp_.Get(), &sending->Token), "Mnp Transmit Fail\n")))
    transmissions_.push_back(std::move(sending));
}

// The session's frames, and the discovery's too: the concentrator may end the session with a PADT alone.
void PPPOE_SERVICE::OnSessionStarted() {
  Traced(PPPOE_Configure_Mnp(std::nullopt), "Mnp Configuration Data Fail = %r\n");
}

EFI_STATUS PPPOE_SERVICE::PPPOE_Environment_Init(EFI_HANDLE nic, const PPPOE_CONFIG_DATA& config) {
  NET_Debug_Print("PPPOE Environment Init\n");
  EFI_SIMPLE_NETWORK_MODE mode{};
  EFI_STATUS status = mnp_.Open(nic, image_, kMnpFailures);
  if (!EFI_ERROR(status)) status = ip4_.Open(nic, image_, kIp4Failures);
  if (!EFI_ERROR(status))
    status =
        Traced(PPPOE_Configure_Mnp(EtherType::PppoeDiscovery), "Include Mnp Configuration Table Fail = %r\n");
  if (!EFI_ERROR(status))
    status =
        Traced(mnp_->GetModeData(mnp_.Get(), nullptr, &mode), "Get Underlayer Mode(SnpMode) Fail = %r\n");
  if (EFI_ERROR(status)) return status;

  NET_Debug_Print("ConfigPtr->Login_Name = %a\n", AsciiFromBytes(BytesOf(config.Account.Login_Name)));
  media_header_size_ = mode.MediaHeaderSize;
  link_.emplace(static_cast<Port&>(*this), MacAt(mode.CurrentAddress.Addr), config);
  NET_Debug_Print("End init environment\n");
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_SERVICE::PPPOE_Configure_Mnp(std::optional<EtherType> only) {
  const EFI_MANAGED_NETWORK_CONFIG_DATA config{
      .ProtocolTypeFilter = only ? static_cast<uint16_t>(*only) : kEveryEtherType,
      .EnableUnicastReceive = true,
      .EnableBroadcastReceive = true,
      .FlushQueuesOnReset = true};
  return mnp_->Configure(mnp_.Get(), &config);
}

EFI_STATUS PPPOE_SERVICE::StartReceiving() {
  NET_Debug_Print("PPPOE Pre Receive\n");
  if (receive_event_) return Traced(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
  const auto notify = [](EFI_EVENT, void* self) {
    static_cast<PPPOE_SERVICE*>(self)->PPPOE_Receive_Notify();
  };
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, this, receive_event_.Out());
  receive_token_ = {receive_event_.Get(), EFI_NOT_READY};
  if (!EFI_ERROR(status)) status = mnp_->Receive(mnp_.Get(), &receive_token_);
  if (EFI_ERROR(status)) receive_event_.Close();
  return status;
}

void PPPOE_SERVICE::PPPOE_Receive_Notify() {
  const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receive_token_.Packet.RxData;
  if (EFI_ERROR(receive_token_.Status) || data == nullptr) {
    NET_Debug_Print("~~PPPOE Frame Received~~\n");
    NET_Debug_Print("Mnp error, Status=%r.\n", receive_token_.Status);
    return;
  }
  if (IsPppoe(EtherType{data->ProtocolType})) {
    NET_Debug_Print("~~PPPOE Frame Received~~\n");
    link_->Receive_PPPOE_Frame(TakeFrame(*data));
  } else {
    gBS->SignalEvent(data->RecycleEvent);
  }
  mnp_->Receive(mnp_.Get(), &receive_token_);
}

EFI_STATUS PPPOE_SERVICE::Await(const std::function<bool()>& has_succeeded) {
  PPPOE_RESULT result = PPPOE_RESULT::None;
  const EFI_STATUS status = WaitUntil(kLongestWaitSeconds, [&] {
    gBS->Stall(kPauseMicroseconds);
    const TplGuard guard(TPL_CALLBACK);
    result = link_->Result();
    return result != PPPOE_RESULT::None || has_succeeded();
  });
  if (result == PPPOE_RESULT::None) return status;
  return result == PPPOE_RESULT::PapRefused || result == PPPOE_RESULT::ChapRefused ? EFI_INVALID_PARAMETER
                                                                                   : EFI_UNSUPPORTED;
}
