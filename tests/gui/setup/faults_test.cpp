// Setup on a machine that lets it down: writes fail, protocols are missing, stored variables are damaged.
#include <sys/wait.h>
#include <unistd.h>

#include "engine/front_end.h"
#include "engine/text/post_services.h"
#include "platform/protocols/mouse_device.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/unicode_collation.h"
#include "tests/host/handles.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

// Runs a boot in a process of its own and keeps nothing of it. False when it crashed or an expectation
// failed.
bool Survives(const std::function<void()>& boot) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int failures = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    boot();
    std::fflush(nullptr);
    _exit(testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status == 0;
}

class Faults : public SetupFixture {
 protected:
  void SetUp() override {
    for (const uint16_t number : kOptions) AddBootTarget(number);
    StoreBootOrder({kOptions.begin(), kOptions.end()});
  }

  static void EditAndReview() {
    EnterSetup();
    Enter("Asset Tag", u"Desk");
    GoToTab("Boot");
    Pick("Boot Option #1", u"Target 3");
    Pick("Boot Option #2", u"Disabled");
    host::Press(SCAN_F10);
  }

  static void ExpectEveryOptionKept() {
    std::vector<uint16_t> order = ReadBootOrder();
    std::ranges::sort(order);
    EXPECT_TRUE(std::ranges::equal(order, kOptions));
    for (const char16_t* name : {u"Boot0001", u"Boot0002", u"Boot0003"})
      EXPECT_FALSE(host::VariableBytes(name).empty());
  }

  static void SaveWhileFailing(const std::u16string& refused) {
    EditAndReview();
    const auto before = host::Nvram();
    host::FailVariableWrites([&](std::u16string_view name) { return name == refused; });
    host::Press(host::kEnter);
    WaitForAnimations();
    ASSERT_EQ(host::State(), host::FirmwareState::Running);
    EXPECT_TRUE(Shows(u"Some settings could not be saved"));
    ExpectEveryOptionKept();
    for (const auto& variable : before)
      EXPECT_FALSE(host::VariableBytes(variable.Name.c_str(), variable.Guid).empty());

    // The edits are still there, for a second try.
    host::FailVariableWrites(nullptr);
    host::Press({host::kEnter, SCAN_F10, host::kEnter});
    ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
    ExpectEveryOptionKept();
    EXPECT_EQ(ReadBootOrder().at(0), 3);
    EXPECT_EQ(ReadRecordVariable<SETUP_VARIABLE>()->AssetTag[0], u'D');
  }

  static void VisitBothModes() {
    StartPost();
    gEnterSetupRequested = true;
    ASSERT_TRUE(host::RunUntil([] { return gGraphicalSetupActive; }));
    WaitForAnimations();
    if (!Shows(u"Asset Tag")) host::Press(SCAN_F7);
    ASSERT_TRUE(Shows(u"Asset Tag"));
    GoToTab("Tuning");
    host::Press({SCAN_F6, SCAN_ESC});
  }

  static constexpr std::array<uint16_t, 3> kOptions = {1, 2, 3};
};

TEST_F(Faults, EachWriteOfASaveMayFail) {
  for (const char16_t* name :
       {u"Setup", u"BootOrder", u"Boot0002", u"MyFav", u"FPLayoutOrder", u"BiosEventLog"}) {
    EXPECT_TRUE(Survives([&] { SaveWhileFailing(name); })) << UnicodeToAsciiString(name);
  }
}

TEST_F(Faults, SetupOpensWithoutAnyOneOptionalProtocol) {
  const auto installed = [] {
    std::vector<EFI_GUID> protocols;
    for (const EFI_HANDLE handle : LocateAllHandles()) {
      for (const EFI_GUID& guid : ProtocolsOnHandle(handle)) {
        if (std::ranges::count(protocols, guid) == 0) protocols.push_back(guid);
      }
    }
    return protocols;
  };
  MountFirmwareVolume();
  std::vector<EFI_GUID> essential = installed();
  essential.push_back(MOUSE_DEVICE_PROTOCOL::kGuid);
  std::erase(essential, EFI_UNICODE_COLLATION_PROTOCOL::kGuid);
  StartBoard();
  for (const EFI_GUID& protocol : installed()) {
    if (std::ranges::count(essential, protocol) != 0) continue;
    EXPECT_TRUE(Survives([&] {
      host::RemoveProtocol(protocol);
      VisitBothModes();
    })) << "without "
        << std::hex << +protocol.Data1;
  }
}

enum class Damage { Removed, Shortened, Overwritten, Lengthened };

ByteVector Damaged(ByteVector value, Damage damage) {
  if (damage == Damage::Removed) value.clear();
  if (damage == Damage::Shortened) value.resize(1);
  if (damage == Damage::Overwritten) std::ranges::fill(value, 0xA5);
  if (damage == Damage::Lengthened) value.insert(value.end(), 33, 0xA5);
  return value;
}

class DamagedVariables : public Faults, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedVariables, TheMachineStillBoots) {
  host::RunEarlierBoot([] {
    EditAndReview();
    host::Press(host::kEnter);
    ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  });
  for (const host::StoredVariable& variable : host::Nvram()) {
    // These would then hold a password, a time-out of hours and a request for setup, which are obeyed.
    const bool meaningful = variable.Name == ENGINE_SETUP_DATA::kName ||
                            variable.Name == TIMEOUT_VARIABLE::kName || variable.Name == u"OsIndications";
    if (meaningful && GetParam() == Damage::Overwritten) continue;
    EXPECT_TRUE(Survives([&] {
      WriteVariable(variable.Name.c_str(), variable.Guid, variable.Attributes,
                    Damaged(variable.Value, GetParam()));
      StartPost();
      host::RunToEnd();
      EXPECT_EQ(StartedOptions().size(), 1u);
    })) << UnicodeToAsciiString(variable.Name);
  }
}

INSTANTIATE_TEST_SUITE_P(, DamagedVariables,
                         testing::Values(Damage::Removed, Damage::Shortened, Damage::Overwritten,
                                         Damage::Lengthened));

}  // namespace
