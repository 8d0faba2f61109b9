// Setup on a machine that lets it down: writes fail, protocols are missing, stored variables are damaged.
#include <sys/wait.h>
#include <unistd.h>

#include "engine/front_end.h"
#include "engine/text/post_services.h"
#include "gui/setup/frame/display.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/display_scale.h"
#include "platform/protocols/mouse_device.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/simple_text_input_ex.h"
#include "platform/uefi/unicode_collation.h"
#include "tests/host/graphics.h"
#include "tests/host/handles.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

// What a boot run by RunAlone ends with, when it does not give its own result.
constexpr int kBroken = 1;

// Runs a boot in a process of its own and keeps nothing of it. Gives what the boot returned, or kBroken when
// it crashed or an expectation failed.
int RunAlone(const std::function<int()>& boot) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int failures = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    const int result = boot();
    std::fflush(nullptr);
    _exit(testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures
              ? kBroken
              : result);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : kBroken;
}

bool Survives(const std::function<void()>& boot) {
  return RunAlone([&] {
           boot();
           return 0;
         }) == 0;
}

class Faults : public SetupFixture {
 protected:
  void SetUp() override {
    for (const uint16_t number : kOptions) AddBootTarget(number);
    StoreBootOrder({kOptions.begin(), kOptions.end()});
  }

  // Edits the board's settings, the boot options, the engine's own settings and the time-out.
  static void EditAndReview() {
    EnterSetup();
    Enter("Asset Tag", u"Desk");
    GoToTab("Boot");
    Choose("Boot Configuration");
    WaitForAnimations();
    Enter("POST Delay Time", u"7");
    Pick("Boot Logo Display", u"Full Screen");
    host::Press(SCAN_ESC);
    WaitForAnimations();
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

  // Every option stays, and each variable has its old value or its saved one.
  static void ExpectNothingLostOrMixed(const std::vector<host::StoredVariable>& before,
                                       const std::vector<host::StoredVariable>& saved) {
    ExpectEveryOptionKept();
    for (const host::StoredVariable& variable : before) {
      const ByteVector now = host::VariableBytes(variable.Name.c_str(), variable.Guid);
      EXPECT_TRUE(now == variable.Value || now == ValueIn(saved, variable))
          << UnicodeToAsciiString(variable.Name);
    }
  }

  static ByteVector ValueIn(const std::vector<host::StoredVariable>& nvram,
                            const host::StoredVariable& wanted) {
    const auto found = std::ranges::find_if(nvram, [&](const host::StoredVariable& variable) {
      return variable.Name == wanted.Name && variable.Guid == wanted.Guid;
    });
    return found != nvram.end() ? found->Value : ByteVector();
  }

  // Refuses the write of that number, counted from the confirmation of the save. False when the save makes
  // fewer writes. `saved` is what a save that is let through leaves.
  static bool SaveWhileFailing(size_t refused, const std::vector<host::StoredVariable>& saved) {
    EditAndReview();
    const auto before = host::Nvram();
    size_t writes = 0;
    std::u16string refused_name;
    host::FailVariableWrites([&](std::u16string_view name) {
      if (writes++ != refused) return false;
      refused_name = name;
      return true;
    });
    host::Press(host::kEnter);
    WaitForAnimations();
    if (writes <= refused) return false;
    SCOPED_TRACE("with " + UnicodeToAsciiString(refused_name) + " refused");
    host::FailVariableWrites(nullptr);
    // A save goes on without a journal: the machine resets. The count of saves is the save's own, as its log
    // is.
    if (refused_name != kJournal) {
      EXPECT_EQ(host::State(), host::FirmwareState::Running);
      EXPECT_TRUE(Shows(u"Some settings could not be saved"));
      ExpectNothingLostOrMixed(before, saved);
      // The edits are still there, for a second try.
      host::Press({host::kEnter, SCAN_F10, host::kEnter});
    }
    EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
    ExpectNothingLostOrMixed(before, saved);
    for (const host::StoredVariable& variable : saved) {
      // These also count and log the refused attempt.
      if (variable.Name == kSaveCounter || variable.Name == u"BiosEventLog" || variable.Name == kJournal)
        continue;
      EXPECT_EQ(host::VariableBytes(variable.Name.c_str(), variable.Guid), variable.Value)
          << UnicodeToAsciiString(variable.Name);
    }
    return true;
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
  static constexpr std::u16string_view kSaveCounter = u"SetUpdateCountVar";
  static constexpr std::u16string_view kJournal = u"SaveJournal";
};

TEST_F(Faults, EachWriteOfASaveMayFail) {
  const std::vector<host::StoredVariable> saved = host::NvramLeftBy([] {
    EditAndReview();
    host::Press(host::kEnter);
    ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  });
  ASSERT_FALSE(saved.empty());
  constexpr int kAllWritten = 0;
  constexpr int kOneRefused = 2;
  constexpr size_t kMostWrites = 64;
  size_t refused = 0;
  for (int result = kOneRefused; result != kAllWritten && refused < kMostWrites; ++refused) {
    result = RunAlone([&] { return SaveWhileFailing(refused, saved) ? kOneRefused : kAllWritten; });
    EXPECT_NE(result, kBroken) << "write " << refused;
  }
  // Each variable that was edited, and the save's own records.
  EXPECT_GE(refused, 8u);
}

// The roads that store a setting at once, outside the save: each goes up to where its writes begin, then
// makes them.
TEST_F(Faults, EachWriteOfTheRoadsThatStoreASettingAtOnceMayFail) {
  const struct {
    const char* Name;
    void (*Prepare)();
    void (*Write)();
  } roads[] = {
      {"a language chosen",
       [] {
         EnterSetup(StartModeOption::Quick);
         ClickText(u"English");
       },
       [] { host::Press({SCAN_END, host::kEnter}); }},
      {"the Start page's boot order",
       [] {
         EnterSetup();
         host::Press(SCAN_ESC);
         Choose("Ok");
         ClickText(u"Boot Order");
         Drag(MiddleOf(Find(u"Target 1")->View->GetBounds()), MiddleOf(Find(u"Target 3")->View->GetBounds()));
       },
       [] {
         host::Press(SCAN_ESC);
         Choose("Ok");
       }},
      {"every favourite deleted",
       [] {
         EnterSetup();
         host::Press(SCAN_F3);
       },
       [] { ClickText(u"Delete All"); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.Name);
    const std::vector<host::StoredVariable> written = host::NvramLeftBy([&] {
      road.Prepare();
      road.Write();
      WaitForAnimations();
    });
    constexpr int kAllWritten = 0;
    constexpr int kOneRefused = 2;
    size_t refused = 0;
    // A broken run ends the road: the next would break the same way, one write later.
    for (int result = kOneRefused; result == kOneRefused; ++refused) {
      result = RunAlone([&] {
        road.Prepare();
        const auto before = host::Nvram();
        size_t writes = 0;
        host::FailVariableWrites([&](std::u16string_view) { return writes++ == refused; });
        road.Write();
        WaitForAnimations();
        host::FailVariableWrites(nullptr);
        if (writes <= refused) return kAllWritten;
        EXPECT_EQ(host::State(), host::FirmwareState::Running);
        EXPECT_TRUE(Shows(u"Some settings could not be saved"));
        ExpectNothingLostOrMixed(before, written);
        return kOneRefused;
      });
      EXPECT_NE(result, kBroken) << "write " << refused;
    }
    EXPECT_GE(refused, 2u) << "no write";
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
  // Of the machine's own, setup cannot do without its screen, console, files, image and HII, though it can
  // without other drivers' stores. The graphical setup needs the board's mouse protocol, which stands even
  // when no mouse is plugged in.
  std::vector<EFI_GUID> essential = installed();
  for (const EFI_GUID& optional :
       {EFI_UNICODE_COLLATION_PROTOCOL::kGuid, EFI_HII_CONFIG_ROUTING_PROTOCOL::kGuid,
        EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid, EFI_BLOCK_IO_PROTOCOL::kGuid,
        EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid})
    std::erase(essential, optional);
  essential.push_back(MOUSE_DEVICE_PROTOCOL::kGuid);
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

namespace {

// A program launched from setup may leave behind a mode list without setup's resolution.
TEST_F(Faults, SetupTakesTheModeThatItGetsBackAfterALaunch) {
  EnterSetup();
  ASSERT_EQ(host::ScreenSize().Width, 1024u);
  RunOutsideSetup([] { host::SetDisplayModes({{800, 600}, {640, 480}}); });
  host::Blts().clear();
  CCompositor::GetInstance().InvalidateScreen();
  host::RunFor(200ms);
  EXPECT_EQ(host::ScreenSize().Width, 800u);
  EXPECT_EQ(gScreenWidth, 800);
  EXPECT_EQ(gScreenHeight, 600);
  // Every Blt landed: the host refuses one that reaches past the screen, and records only those it takes.
  ASSERT_FALSE(host::Blts().empty());
  for (const host::BltRectangle& blt : host::Blts()) {
    EXPECT_LE(blt.X + blt.Width, 800u);
    EXPECT_LE(blt.Y + blt.Height, 600u);
  }
  host::Blts().clear();
  host::Press(SCAN_DOWN);
  EXPECT_TRUE(host::RunUntil([] { return !host::Blts().empty(); }));
}

}  // namespace
