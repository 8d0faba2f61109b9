// The owner of one instance of a network protocol on one interface.
#pragma once

#include <bit>
#include <utility>

#include "platform/support/services.h"
#include "platform/uefi/ip4.h"
#include "update/net/addresses.h"
#include "update/net/trace.h"

// What to trace when a step of opening an instance fails.
struct OpenFailureLines {
  std::string_view NoBinding;
  std::string_view NoChild;
  std::string_view NoProtocol;
};

// Closing aborts the pending requests and signals their tokens, so declare the child after them.
template <typename Protocol>
class ServiceChild {
 public:
  ServiceChild() = default;
  ServiceChild(const ServiceChild&) = delete;
  ServiceChild& operator=(const ServiceChild&) = delete;
  ~ServiceChild() { Close(); }

  Protocol* Get() const { return protocol_; }
  Protocol* operator->() const { return protocol_; }
  explicit operator bool() const { return protocol_ != nullptr; }

  EFI_STATUS Open(EFI_HANDLE nic, EFI_HANDLE agent, const OpenFailureLines& lines) {
    Close();
    agent_ = agent;
    EFI_STATUS status = Traced(FindBinding(nic), lines.NoBinding);
    if (!EFI_ERROR(status)) status = Traced(CreateChild(), lines.NoChild);
    if (!EFI_ERROR(status)) status = Traced(OpenProtocol(), lines.NoProtocol);
    return status;
  }

  EFI_STATUS Close() {
    if (protocol_ != nullptr) {
      protocol_->Configure(protocol_, nullptr);
      gBS->CloseProtocol(child_, &Protocol::kGuid, agent_, child_);
      protocol_ = nullptr;
    }
    return child_ != nullptr ? binding_->DestroyChild(binding_, std::exchange(child_, nullptr)) : EFI_SUCCESS;
  }

  // For UDP and TCP. Routes without a gateway are left out.
  EFI_STATUS AddRoutes(const EFI_IP4_IPCONFIG_DATA& config) const {
    NET_Debug_Print("RouteTableSize=%x\n", config.RouteTableSize);
    for (uint32_t i = 0; i < config.RouteTableSize; ++i) {
      const auto& [subnet, mask, gateway] = config.RouteTable[i];
      if (gateway == kNoAddress) continue;
      const EFI_STATUS status = protocol_->Routes(protocol_, false, &subnet, &mask, &gateway);
      NET_Debug_Print("SubnetAddress[%x]=%x\n", i, std::bit_cast<uint32_t>(subnet));
      NET_Debug_Print("SubnetMask[%x]=%x\n", i, std::bit_cast<uint32_t>(mask));
      NET_Debug_Print("GatewayAddress[%x]=%x\n", i, std::bit_cast<uint32_t>(gateway));
      if (EFI_ERROR(status)) return status;
    }
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS FindBinding(EFI_HANDLE nic) {
    return gBS->HandleProtocol(nic, &Protocol::kServiceBindingGuid, reinterpret_cast<void**>(&binding_));
  }

  EFI_STATUS CreateChild() {
    const EFI_STATUS status = binding_->CreateChild(binding_, &child_);
    return !EFI_ERROR(status) && child_ == nullptr ? EFI_LOAD_ERROR : status;
  }

  EFI_STATUS OpenProtocol() {
    void* opened = nullptr;
    const EFI_STATUS status =
        gBS->OpenProtocol(child_, &Protocol::kGuid, &opened, agent_, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (EFI_ERROR(status)) return status;
    protocol_ = static_cast<Protocol*>(opened);
    return protocol_ != nullptr ? EFI_SUCCESS : EFI_LOAD_ERROR;
  }

  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  Protocol* protocol_ = nullptr;
};
