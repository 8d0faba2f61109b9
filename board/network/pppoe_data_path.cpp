#include "board/network/pppoe_data_path.h"

#include <map>

#include "board/network/pppoe_frames.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/uefi/simple_network.h"

namespace board {
namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

const VemoPppoeData* gSession;

// The optional out-parameters of Receive.
struct HeaderFields {
  size_t* Size;
  EFI_MAC_ADDRESS* Source;
  EFI_MAC_ADDRESS* Destination;
  uint16_t* Protocol;
};

EFI_STATUS Deliver(ByteSpan frame, MutableByteSpan buffer, size_t& size, const HeaderFields& fields) {
  size = frame.size();
  if (CopyBytes(buffer, frame) < frame.size()) return EFI_BUFFER_TOO_SMALL;
  ByteReader reader(frame);
  const EthernetHeader header = ReadEthernetHeader(reader);
  if (fields.Size != nullptr) *fields.Size = EthernetHeader::kSize;
  if (fields.Source != nullptr) CopyBytes(fields.Source->Addr, header.Source);
  if (fields.Destination != nullptr) CopyBytes(fields.Destination->Addr, header.Destination);
  if (fields.Protocol != nullptr) *fields.Protocol = static_cast<uint16_t>(header.Type);
  return EFI_SUCCESS;
}

// The layer's share of one adapter. Its members run at TPL_CALLBACK.
class Adapter {
 public:
  explicit Adapter(Snp& snp) : snp_(&snp), driver_(snp) {}

  EFI_STATUS Transmit(size_t header_size, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                      EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    if (CarriesSession() && buffer != nullptr) {
      const ByteSpan frame(static_cast<uint8_t*>(buffer), size);
      ByteReader reader(frame);
      // With a header size, the header is still to be filled in.
      const EtherType type =
          header_size != 0 && protocol != nullptr ? EtherType{*protocol} : ReadEthernetHeader(reader).Type;
      if (type == EtherType::Ip4) return TransmitWrapped(frame, buffer);
      if (type == EtherType::Arp) {
        if (auto answer = AnswerArpRequest(*gSession, frame)) arp_answers_.push_back(std::move(*answer));
        finished_buffers_.push_back(buffer);
        return EFI_SUCCESS;
      }
    }
    return driver_.Transmit(snp_, header_size, size, buffer, source, destination, protocol);
  }

  EFI_STATUS Receive(size_t* size, void* buffer, const HeaderFields& fields) {
    if (size == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
    const MutableByteSpan room(static_cast<uint8_t*>(buffer), *size);
    if (!arp_answers_.empty()) {
      const EFI_STATUS status = Deliver(arp_answers_.back(), room, *size, fields);
      if (!EFI_ERROR(status)) arp_answers_.pop_back();
      return status;
    }
    const EFI_STATUS status =
        driver_.Receive(snp_, fields.Size, size, buffer, fields.Source, fields.Destination, fields.Protocol);
    if (EFI_ERROR(status) || !CarriesSession()) return status;
    const auto plain = UnwrapIp4Frame(*gSession, room.first(*size));
    return plain ? Deliver(*plain, room, *size, fields) : status;
  }

  // The stack gets back its own buffers, never our wrapped copies.
  EFI_STATUS GetStatus(uint32_t* interrupts, void** sent) {
    const EFI_STATUS status = driver_.GetStatus(snp_, interrupts, sent);
    if (EFI_ERROR(status) || sent == nullptr) return status;
    if (const auto copy = in_flight_.extract(*sent)) {
      *sent = copy.mapped().Original;
    } else if (*sent == nullptr && !finished_buffers_.empty()) {
      *sent = finished_buffers_.back();
      finished_buffers_.pop_back();
    }
    return status;
  }

 private:
  struct WrappedCopy {
    ByteVector Frame;
    void* Original;
  };

  bool CarriesSession() const {
    return gSession != nullptr && gSession->Valid == 1 &&
           SameBytes(gSession->ClientAddress,
                     ByteSpan(snp_->Mode->CurrentAddress.Addr).first(sizeof(MacAddress)));
  }

  EFI_STATUS TransmitWrapped(ByteSpan frame, void* original) {
    auto wrapped = WrapIp4Frame(*gSession, frame);
    if (!wrapped) return EFI_INVALID_PARAMETER;
    void* data = wrapped->data();
    const EFI_STATUS status = driver_.Transmit(snp_, 0, wrapped->size(), data, nullptr, nullptr, nullptr);
    if (!EFI_ERROR(status)) in_flight_.emplace(data, WrappedCopy{std::move(*wrapped), original});
    return status;
  }

  Snp* snp_;
  // The members as the adapter's driver made them.
  Snp driver_;
  std::map<void*, WrappedCopy> in_flight_;
  std::vector<void*> finished_buffers_;
  std::vector<ByteVector> arp_answers_;
};

std::map<Snp*, Adapter> gAdapters;

Adapter& AdapterOf(Snp* snp) {
  return gAdapters.find(snp)->second;
}

EFI_STATUS Transmit(Snp* snp, size_t header_size, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                    EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  const TplGuard guard(TPL_CALLBACK);
  return AdapterOf(snp).Transmit(header_size, size, buffer, source, destination, protocol);
}

EFI_STATUS Receive(Snp* snp, size_t* header_size, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                   EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  const TplGuard guard(TPL_CALLBACK);
  return AdapterOf(snp).Receive(size, buffer, {header_size, source, destination, protocol});
}

EFI_STATUS GetStatus(Snp* snp, uint32_t* interrupts, void** sent) {
  const TplGuard guard(TPL_CALLBACK);
  return AdapterOf(snp).GetStatus(interrupts, sent);
}

// The stack keeps pointers to the adapters' tables, so the members are replaced in place. Until the first
// session no adapter is touched.
void OnSessionPublished(EFI_EVENT, void*) {
  gSession = LocateProtocol<VemoPppoeData>();
  if (gSession == nullptr) return;
  for (const EFI_HANDLE nic : LocateHandles<Snp>()) {
    Snp* snp = HandleProtocol<Snp>(nic);
    if (snp->Transmit == Transmit) continue;
    gAdapters.insert_or_assign(snp, Adapter(*snp));
    snp->Transmit = Transmit;
    snp->Receive = Receive;
    snp->GetStatus = GetStatus;
  }
}

}  // namespace

void InstallPppoeDataPath() {
  Event published;
  CreateProtocolNotifyEvent(published, VemoPppoeData::kGuid, OnSessionPublished);
  published.Release();
}

}  // namespace board
