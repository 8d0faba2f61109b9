// The DNS client against a name server simulated behind the adapter's UDP: what it takes for the answer,
// and what it drops as a forgery.
#include "update/net/dns/dns_client.h"

#include <gtest/gtest.h>

#include "platform/support/protocols.h"
#include "tests/host/machine.h"

namespace {

using namespace std::chrono_literals;

constexpr EFI_IPv4_ADDRESS kStation = {{10, 0, 0, 2}};
constexpr EFI_IPv4_ADDRESS kMask = {{255, 255, 255, 0}};
constexpr EFI_IPv4_ADDRESS kServer = {{10, 0, 0, 53}};
constexpr EFI_IPv4_ADDRESS kStranger = {{10, 0, 0, 66}};
constexpr EFI_IPv4_ADDRESS kFound = {{192, 0, 2, 80}};
constexpr EFI_IPv4_ADDRESS kForged = {{198, 51, 100, 6}};
constexpr uint16_t kDnsPort = 53;

enum : uint8_t { kNoError = 0, kServerFailure = 2, kNameError = 3, kRefused = 5 };

// A datagram that reaches the client's port some time after the query it answers.
struct Datagram {
  host::Duration Delay;
  ByteVector Bytes;
  EFI_IPv4_ADDRESS From = kServer;
  uint16_t FromPort = kDnsPort;
};

// What the network sends back for each query: the query and how many came before it.
using Replies = std::function<std::vector<Datagram>(ByteSpan query, size_t earlier)>;

Replies gReplies;
std::vector<std::pair<host::Duration, Datagram>> gInFlight;
std::vector<ByteVector> gQueries;
EFI_UDP4_CONFIG_DATA gConfig;
EFI_UDP4_COMPLETION_TOKEN* gPendingReceive;
EFI_UDP4_RECEIVE_DATA gReceived;
EFI_EVENT gRecycle;
ByteVector gDelivered;
EFI_HANDLE gAdapter;

EFI_STATUS Complete(EFI_UDP4_COMPLETION_TOKEN& token, EFI_STATUS status) {
  token.Status = status;
  gBS->SignalEvent(token.Event);
  return EFI_SUCCESS;
}

EFI_STATUS Transmit(EFI_UDP4_PROTOCOL*, EFI_UDP4_COMPLETION_TOKEN* token) {
  const auto& fragment = token->Packet.TxData->FragmentTable[0];
  gQueries.push_back(
      ToVector({static_cast<const uint8_t*>(fragment.FragmentBuffer), fragment.FragmentLength}));
  // In the order of arrival, which keeps the order of the script for those that arrive together.
  for (Datagram& datagram : gReplies(gQueries.back(), gQueries.size() - 1)) {
    const host::Duration due = host::Now() + datagram.Delay;
    const auto later =
        std::ranges::find_if(gInFlight, [&](const auto& flight) { return flight.first > due; });
    gInFlight.emplace(later, due, std::move(datagram));
  }
  return Complete(*token, EFI_SUCCESS);
}

EFI_STATUS Poll(EFI_UDP4_PROTOCOL*) {
  if (gPendingReceive == nullptr || gInFlight.empty() || gInFlight.front().first > host::Now())
    return EFI_SUCCESS;
  const Datagram datagram = std::move(gInFlight.front().second);
  gInFlight.erase(gInFlight.begin());
  gDelivered = datagram.Bytes;
  gReceived = {.UdpSession = {datagram.From, datagram.FromPort, kStation, gConfig.StationPort},
               .DataLength = static_cast<uint32_t>(gDelivered.size()),
               .FragmentCount = 1,
               .FragmentTable = {{static_cast<uint32_t>(gDelivered.size()), gDelivered.data()}}};
  if (gRecycle == nullptr) gBS->CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &gRecycle);
  gReceived.RecycleSignal = gRecycle;
  gPendingReceive->Packet.RxData = &gReceived;
  return Complete(*std::exchange(gPendingReceive, nullptr), EFI_SUCCESS);
}

EFI_UDP4_PROTOCOL gUdp{
    .GetModeData =
        [](auto, auto config, auto, auto, auto) {
          *config = gConfig;
          return EFI_SUCCESS;
        },
    .Configure =
        [](auto, auto config) {
          if (config != nullptr) gConfig = *config;
          return EFI_SUCCESS;
        },
    .Routes = [](auto, auto, auto, auto, auto) { return EFI_SUCCESS; },
    .Transmit = Transmit,
    .Receive =
        [](auto, auto token) {
          gPendingReceive = token;
          return EFI_SUCCESS;
        },
    .Cancel =
        [](auto, auto token) {
          if (token == gPendingReceive) gPendingReceive = nullptr;
          return EFI_SUCCESS;
        },
    .Poll = Poll,
};

EFI_SERVICE_BINDING_PROTOCOL gUdpBinding{
    .CreateChild = [](auto, EFI_HANDLE* child) { return InstallProtocol(*child, gUdp); },
    .DestroyChild = [](auto, EFI_HANDLE child) { return UninstallProtocol(child, gUdp); },
};

// Spaces are for the reader.
ByteVector Name(std::string_view dotted) {
  ByteWriter name;
  for (size_t start = 0; start < dotted.size();) {
    const std::string_view label = dotted.substr(start, dotted.find('.', start) - start);
    name.Write(static_cast<uint8_t>(label.size())).Bytes(BytesOfElements(label));
    start += label.size() + 1;
  }
  return name.Write<uint8_t>(0).Take();
}

constexpr size_t kFlagsOffset = 2;
constexpr size_t kAnswerCountOffset = 6;
constexpr uint16_t kQuestionName = 0xC00C;

// The query, turned into a recursive server's answer with these records for the name asked.
class Answer {
 public:
  explicit Answer(ByteSpan query, uint8_t rcode = kNoError) : bytes_(ToVector(query)) {
    bytes_[kFlagsOffset] = 0x81;
    bytes_[kFlagsOffset + 1] = 0x80 | rcode;
  }

  Answer&& Address(const EFI_IPv4_ADDRESS& address) && {
    return Record(1, ByteWriter().Write(address).View());
  }
  Answer&& Alias(std::string_view target) && { return Record(5, Name(target)); }
  operator ByteVector() && { return std::move(bytes_); }

 private:
  Answer&& Record(uint16_t type, ByteSpan data) {
    ByteWriter record;
    record.BigEndian(kQuestionName).BigEndian(type).BigEndian<uint16_t>(1).BigEndian<uint32_t>(60);
    record.BigEndian(static_cast<uint16_t>(data.size())).Bytes(data);
    bytes_.insert(bytes_.end(), record.View().begin(), record.View().end());
    ++bytes_[kAnswerCountOffset + 1];
    return std::move(*this);
  }

  ByteVector bytes_;
};

ByteVector WithOtherId(ByteSpan query) {
  ByteVector other = ToVector(query);
  other[1] ^= 0x5A;
  return other;
}

class DnsClient : public testing::Test {
 protected:
  void SetUp() override {
    gInFlight.clear();
    gQueries.clear();
    gPendingReceive = nullptr;
    gRecycle = nullptr;
    gAdapter = nullptr;
    ASSERT_EQ(InstallProtocol(gAdapter, gUdpBinding, EFI_UDP4_PROTOCOL::kServiceBindingGuid), EFI_SUCCESS);
  }

  EFI_STATUS Resolve(const Replies& replies, std::string_view host = "ftm.vemo.test") {
    gReplies = replies;
    addresses_.clear();
    DNS_CLIENT_DATA client(nullptr, kStation, kMask, kServer);
    EXPECT_EQ(client.Connect(gAdapter, nullptr), EFI_SUCCESS);
    return client.Resolve(host, "%X\n", addresses_);
  }

  std::vector<EFI_IPv4_ADDRESS> addresses_;
};

// A forger on the path sees the query, and sends its answer before the server's. Only the datagram that
// comes from the server's port and repeats the query's identifier and question is taken.
TEST_F(DnsClient, DropsWhatDoesNotAnswerTheQueryAndWaitsForTheServer) {
  const std::function<Datagram(ByteSpan)> forgeries[] = {
      [](ByteSpan query) { return Datagram{0ms, Answer(WithOtherId(query)).Address(kForged)}; },
      [](ByteSpan query) {
        ByteVector other_name = ToVector(query);
        ++other_name[query.size() - 6];
        return Datagram{0ms, Answer(other_name).Address(kForged)};
      },
      [](ByteSpan query) { return Datagram{0ms, Answer(query).Address(kForged), kServer, 5353}; },
      [](ByteSpan query) { return Datagram{0ms, Answer(query).Address(kForged), kStranger}; },
      [](ByteSpan query) { return Datagram{0ms, Answer(WithOtherId(query), kNameError)}; },
  };
  for (const auto& forge : forgeries) {
    const auto replies = [&](ByteSpan query, size_t) {
      return std::vector{forge(query), forge(query), Datagram{300ms, Answer(query).Address(kFound)}};
    };
    EXPECT_EQ(Resolve(replies), EFI_SUCCESS);
    EXPECT_EQ(addresses_, std::vector{kFound});
  }

  // Forgeries alone are silence, however many: the wait is not made longer by them.
  const host::Duration start = host::Now();
  EXPECT_EQ(Resolve([](ByteSpan query, size_t) {
              std::vector<Datagram> flood;
              for (int i = 0; i < 50; ++i)
                flood.push_back({i * 100ms, Answer(WithOtherId(query)).Address(kForged)});
              return flood;
            }),
            EFI_TIMEOUT);
  EXPECT_LT(host::Now() - start, 11s);
}

// Only a server that says that the name does not exist has the last word; one that fails or refuses leaves
// the question to the next server.
TEST_F(DnsClient, TellsAnErrorAnswerFromANameThatDoesNotExist) {
  const std::pair<uint8_t, EFI_STATUS> cases[] = {
      {kServerFailure, EFI_PROTOCOL_ERROR},
      {kRefused, EFI_PROTOCOL_ERROR},
      {kNameError, EFI_NOT_FOUND},
      {kNoError, EFI_NOT_FOUND},
  };
  for (const auto& [rcode, status] : cases) {
    EXPECT_EQ(
        Resolve([rcode](ByteSpan query, size_t) { return std::vector{Datagram{0ms, Answer(query, rcode)}}; }),
        status)
        << int{rcode};
  }
  // Without recursion the server cannot resolve for us.
  EXPECT_EQ(Resolve([](ByteSpan query, size_t) {
              ByteVector answer = Answer(query).Address(kFound);
              answer[kFlagsOffset + 1] = 0;
              return std::vector{Datagram{0ms, answer}};
            }),
            EFI_PROTOCOL_ERROR);
}

// Each answer gives one alias, whose name the next query asks for: eight are followed, the ninth is a loop.
TEST_F(DnsClient, FollowsEightAliasesOverSeparateAnswers) {
  const auto chain = [](size_t aliases) {
    return [aliases](ByteSpan query, size_t earlier) {
      Answer answer(query);
      const std::string next = "step" + std::to_string(earlier + 1) + ".cdn.test";
      return std::vector{Datagram{
          0ms, earlier < aliases ? std::move(answer).Alias(next) : std::move(answer).Address(kFound)}};
    };
  };
  EXPECT_EQ(Resolve(chain(8)), EFI_SUCCESS);
  EXPECT_EQ(addresses_, std::vector{kFound});
  EXPECT_EQ(gQueries.size(), 9u);
  const ByteVector last = Name("step8.cdn.test");
  EXPECT_EQ(AsText(ByteSpan(gQueries.back()).subspan(12, last.size())), AsText(last));

  gQueries.clear();
  EXPECT_EQ(Resolve(chain(9)), EFI_NOT_FOUND);
  EXPECT_EQ(gQueries.size(), 9u);
}

}  // namespace
