// Configures the first adapter through IPv4 Config, as a program written for that protocol does, and logs
// what each call answers.
#include "platform/runtime/entry.h"
#include "platform/support/event.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"
#include "platform/uefi/ip4.h"

namespace {

constexpr int kPatienceSteps = 300;
constexpr size_t kStepMicroseconds = 100'000;

void Say(std::u16string_view line) {
  ReportDebugText(UnicodeToAsciiString(line));
}

std::u16string AddressText(const EFI_IPv4_ADDRESS& address) {
  const uint8_t* a = address.Addr;
  return FormatText(u"%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
}

bool WaitFor(const Event& event) {
  for (int step = 0; step < kPatienceSteps; ++step) {
    if (event.IsSignalled()) return true;
    gBS->Stall(kStepMicroseconds);
  }
  return false;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto adapters = LocateHandles<EFI_IP4_CONFIG_PROTOCOL>();
  Say(FormatText(u"ip4 config: %d adapters", adapters.size()));
  if (adapters.empty()) return EFI_NOT_FOUND;
  auto* config = HandleProtocol<EFI_IP4_CONFIG_PROTOCOL>(adapters.front());

  Event done;
  Event reconfigure;
  gBS->CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, done.Out());
  gBS->CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, reconfigure.Out());
  size_t size = 0;
  Say(FormatText(u"ip4 config: before start %r", config->GetData(config, &size, nullptr)));
  Say(FormatText(u"ip4 config: start %r", config->Start(config, done.Get(), reconfigure.Get())));
  Say(FormatText(u"ip4 config: again %r", config->Start(config, done.Get(), reconfigure.Get())));
  Say(FormatText(u"ip4 config: done %d", WaitFor(done)));

  size = 0;
  Say(FormatText(u"ip4 config: size %r", config->GetData(config, &size, nullptr)));
  ByteVector data(size);
  auto* record = reinterpret_cast<EFI_IP4_IPCONFIG_DATA*>(data.data());
  const EFI_STATUS status = config->GetData(config, &size, record);
  Say(FormatText(u"ip4 config: %r %s/%s, %d routes", status, AddressText(record->StationAddress),
                 AddressText(record->SubnetMask), record->RouteTableSize));
  for (const auto& route : std::span(record->RouteTable, record->RouteTableSize))
    Say(FormatText(u"ip4 config: route %s/%s via %s", AddressText(route.SubnetAddress),
                   AddressText(route.SubnetMask), AddressText(route.GatewayAddress)));
  const EFI_STATUS stopped = config->Stop(config);
  Say(FormatText(u"ip4 config: stop %r, again %r", stopped, config->Stop(config)));
  return EFI_SUCCESS;
}
