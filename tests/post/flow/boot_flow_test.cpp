#include <gmock/gmock.h>

#include "engine/data/setup_tables.h"
#include "engine/front_end.h"
#include "engine/login.h"
#include "engine/text/post_services.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "generated/form_ids.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/protocols/hot_key_picture.h"
#include "platform/protocols/keycode_input.h"
#include "platform/protocols/platform_post_check.h"
#include "platform/protocols/post_pictures.h"
#include "platform/protocols/short_path_launcher.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/flow/boot_flow.h"
#include "post/flow/boot_flow_table.h"
#include "post/flow/hot_keys.h"
#include "post/post_state.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;
using namespace std::chrono_literals;
using host::FirmwareState;

constexpr BootTarget kFails{.ExitStatus = EFI_LOAD_ERROR};

class BootFlowTest : public Test {
 protected:
  BootFlowTest() {
    StartBoard();
    StoreBootTimeout(0);
  }

  static void StartWaiting(uint16_t seconds) {
    StoreBootTimeout(seconds);
    StartPost();
    ASSERT_TRUE(host::RunUntil([] { return gPostState == POST_STATE_WAITING_FOR_KEYS; }));
  }

  static std::vector<uint16_t> Boot() {
    StartPost();
    EXPECT_EQ(host::RunToEnd(), FirmwareState::Halted);
    return StartedOptions();
  }

  static bool EntersSetup() {
    return host::RunUntil([] { return gGraphicalSetupActive; }, 10s);
  }

  static void StoreGlobal(const char16_t* name, ByteSpan value) {
    WriteVariable(name, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, value);
  }

  static void StoreHotKey(uint16_t option, uint32_t key_count, uint32_t crc_error,
                          std::u16string_view keys = u"1") {
    constexpr uint32_t kControlAndAlt = 0x600;
    const ByteVector target = host::VariableBytes(BootOptionVariableName(option).c_str());
    uint32_t crc = 0;
    gBS->CalculateCrc32(target.data(), target.size(), &crc);
    ByteWriter value;
    value.Write(key_count << 30 | kControlAndAlt).Write(crc + crc_error).Write(option);
    for (const char16_t key : keys) value.Write(EFI_INPUT_KEY{0, key});
    StoreGlobal(u"Key0000", value.View());
  }
};

TEST_F(BootFlowTest, BootsWhenTheTimeIsUpAndIgnoresShiftedKeys) {
  AddBootTarget(1);
  StartWaiting(3);
  const host::Duration start = host::Now();
  host::Press(host::Key(SCAN_F2, EFI_LEFT_SHIFT_PRESSED));
  EXPECT_EQ(host::RunToEnd(), FirmwareState::Halted);
  EXPECT_THAT(StartedOptions(), ElementsAre(1));
  EXPECT_THAT(host::Now() - start, AllOf(Gt(2900ms), Lt(3200ms)));
}

class SetupKeyTest : public BootFlowTest, public WithParamInterface<host::Key> {};

TEST_P(SetupKeyTest, EndsAnEndlessWait) {
  AddBootTarget(1);
  StartWaiting(0xFFFF);
  host::RunFor(30s);
  host::QueueKey(GetParam());
  EXPECT_TRUE(EntersSetup());
  EXPECT_THAT(StartedOptions(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SetupKeyTest, Values(SCAN_DELETE, SCAN_F2, u'.'));

TEST_F(BootFlowTest, TheWaitRestsUntilAKeyArrives) {
  AddBootTarget(1);
  StartWaiting(0xFFFF);
  // A wait that polls looks at the keyboard every few milliseconds; this one wakes for its ticks alone.
  const size_t reads = host::KeyReads();
  host::RunFor(10s);
  EXPECT_LE(host::KeyReads() - reads, 110u);
  // The key ends the rest at once, not at the next tick.
  const host::Duration pressed = host::Now();
  host::QueueKey(SCAN_F2);
  EXPECT_TRUE(EntersSetup());
  EXPECT_LT(host::Now() - pressed, 50ms);
}

TEST_F(BootFlowTest, OnlyTheFirstQueuedKeyCounts) {
  AddBootTarget(1);
  host::QueueKey(u'x');
  host::QueueKey(SCAN_F2);
  EXPECT_THAT(Boot(), ElementsAre(1));
}

TEST_F(BootFlowTest, TabLeavesTheLogo) {
  StartWaiting(3);
  EXPECT_TRUE(gQuietBootActive);
  host::Press(CHAR_TAB);
  EXPECT_FALSE(gQuietBootActive);
}

TEST_F(BootFlowTest, MendsTheOrderAndGoesOnAfterAFailure) {
  const ByteVector load_options = {'q', 0, 0, 0};
  AddBootTarget(1, kFails);
  AddBootTarget(2, {.LoadOptions = load_options});
  AddBootTarget(3, {.Attributes = 0});
  AddBootTarget(4);
  StoreGlobal(u"Boot0005",
              ByteWriter().Write(LOAD_OPTION_ACTIVE).Write(uint16_t{200}).Utf16String(u"Cut").View());
  StoreBootOrder({3, 1});
  EXPECT_THAT(Boot(), ElementsAre(1, 2));
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 2, 4, 3));
  EXPECT_EQ(StartedLoaders().back().LoadOptions, load_options);
}

TEST_F(BootFlowTest, BootNextGoesFirstAndOnlyOnce) {
  AddBootTarget(1);
  AddBootTarget(2, kFails);
  StoreGlobal(u"BootNext", BytesOf(uint16_t{2}));
  EXPECT_THAT(Boot(), ElementsAre(2, 1));
  EXPECT_THAT(host::VariableBytes(u"BootNext"), IsEmpty());
}

TEST_F(BootFlowTest, OpensSetupWhenEverythingFailed) {
  AddBootTarget(1, kFails);
  StartPost();
  EXPECT_TRUE(EntersSetup());
  EXPECT_THAT(StartedOptions(), ElementsAre(1));
  EXPECT_THAT(host::VariableBytes(u"BootCurrent"), IsEmpty());
}

TEST_F(BootFlowTest, TheOperatingSystemsRequestOpensTheMainPageEvenIfSupportCannotBeAnnounced) {
  AddBootTarget(1);
  StoreGlobal(u"OsIndications", BytesOf(uint64_t{5}));
  host::FailVariableWrites([](std::u16string_view name) { return name == u"OsIndicationsSupported"; });
  StartPost();
  ASSERT_TRUE(EntersSetup());
  EXPECT_EQ(gPageTable[gSetupStartPageIndex].FormId, kFormMain);
  EXPECT_EQ(ReadVariableAs<uint64_t>(u"OsIndications", EFI_GLOBAL_VARIABLE), 4u);
}

TEST_F(BootFlowTest, AddsToThePlatformsIndications) {
  WriteVariable(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE, kVariableRuntime, BytesOf(uint64_t{0x40}));
  StartDriver();
  EXPECT_EQ(ReadVariableAs<uint64_t>(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE), 0x41u);
}

TEST_F(BootFlowTest, TheFlowWithoutWaitSaysThatThereIsNothingToBoot) {
  WriteStoredBootFlow(BOOT_FLOW_NO_WAIT);
  StoreBootTimeout(0xFFFF);
  StartPost();
  ASSERT_TRUE(host::RunUntil([] { return host::ConsoleShows(u"No option to boot to."); }))
      << host::ConsoleDump();
  host::Press(u'x');
  EXPECT_FALSE(gGraphicalSetupActive);
  host::QueueKey(SCAN_F2);
  EXPECT_TRUE(EntersSetup());
}

TEST_F(BootFlowTest, TheFlowWithoutWaitKeepsTrying) {
  WriteStoredBootFlow(BOOT_FLOW_NO_WAIT);
  AddBootTarget(1, kFails);
  StartPost();
  EXPECT_TRUE(host::RunUntil([] { return StartedOptions().size() == 3; }));
  EXPECT_FALSE(gGraphicalSetupActive);
}

TEST_F(BootFlowTest, TheShortPathMakesOneAttemptAndWritesNoOrder) {
  static SHORT_PATH_LAUNCHER_PROTOCOL launcher{[] { return EFI_NO_MEDIA; }};
  InstallProtocolOnNewHandle(launcher);
  AddBootTarget(1);
  AddBootTarget(2);
  StoreBootOrder({2});
  WriteStoredBootFlow(BOOT_FLOW_SHORT_PATH);
  StartDriver();
  EXPECT_EQ(RunPostAndBoot(), EFI_NO_MEDIA);
  EXPECT_THAT(ReadBootOrder(), ElementsAre(2));
  EXPECT_EQ(ReadStoredBootFlow(), BOOT_FLOW_NORMAL);

  // BootNext is left for a full boot.
  StoreGlobal(u"BootNext", BytesOf(uint16_t{1}));
  WriteStoredBootFlow(BOOT_FLOW_SHORT_PATH);
  EXPECT_EQ(RunPostAndBoot(), EFI_UNSUPPORTED);
  EXPECT_THAT(host::VariableBytes(u"BootNext"), ElementsAre(1, 0));
  EXPECT_EQ(gPostNestingCount, 0u);
}

TEST_F(BootFlowTest, ThePlatformsCheckCanLeadIntoSetup) {
  static PLATFORM_POST_CHECK_PROTOCOL check{.RunChecks = [] { check.Error = 1; },
                                            .Prompt = [](uint8_t*) { return kPostCheckEnterSetup; }};
  static PLATFORM_POST_CHECK_GATE_PROTOCOL gate{[](PLATFORM_POST_CHECK_PROTOCOL*) { return EFI_SUCCESS; }};
  InstallProtocolOnNewHandle(check);
  InstallProtocolOnNewHandle(gate);
  AddBootTarget(1);
  StartPost();
  EXPECT_TRUE(EntersSetup());
}

TEST_F(BootFlowTest, TheBootMenuCountsInBootOrder) {
  const auto choose = [](std::initializer_list<host::Key> keys) {
    StartWaiting(3);
    host::Press(SCAN_F8);
    EXPECT_TRUE(host::RunUntil([] { return gModalDialogOpen; }));
    host::Press(keys);
    host::RunToEnd();
    return StartedOptions();
  };
  for (const uint16_t number : {1, 2, 3}) AddBootTarget(number);
  StoreBootOrder({2, 3, 1});
  host::RunEarlierBoot([&] { EXPECT_THAT(choose({SCAN_ESC}), ElementsAre(2)); });
  EXPECT_THAT(choose({SCAN_DOWN, host::kEnter}), ElementsAre(3));
}

TEST_F(BootFlowTest, TheBootMenuFlowLeavesOutOnlyAUser) {
  const struct {
    bool User, Administrator;
    SYSTEM_ACCESS_LEVEL Level;
    bool EntersBootMenu;
  } cases[] = {
      {false, false, ACCESS_LEVEL_UNDECIDED, true}, {true, false, ACCESS_LEVEL_ADMINISTRATOR, false},
      {true, true, ACCESS_LEVEL_USER, false},       {true, true, ACCESS_LEVEL_ADMINISTRATOR, true},
      {false, true, ACCESS_LEVEL_UNDECIDED, true},
  };
  ASSERT_EQ(StartDriver(), EFI_SUCCESS);
  const auto* flow = &*std::ranges::find(gBootFlowTable, BOOT_FLOW_BOOT_MENU, &BOOT_FLOW_ENTRY::FlowId);
  for (const auto& [user, administrator, level, enters] : cases) {
    constexpr size_t kSlot = sizeof(ENGINE_SETUP_DATA::UserPassword);
    const auto slot = [](bool installed) { return EncodePasswordCopy(installed ? u"pass" : u"", kSlot); };
    PatchVariable(ENGINE_SETUP_DATA::kName, ENGINE_SETUP_DATA::kGuid,
                  ByteWriter().Bytes(slot(user)).Bytes(slot(administrator)).View());
    RefreshVariableCacheEntry(kVariableEngineData);
    gSystemAccessLevel = level;
    gPostState = POST_STATE_WAITING_FOR_KEYS;
    gEnterSetupRequested = false;
    EXPECT_EQ(BootMenuFlowCallback(*flow), EFI_SUCCESS);
    EXPECT_EQ(gEnterSetupRequested, enters);
    EXPECT_EQ(gPostState, enters ? POST_STATE_ENTERING_BOOT_MENU : POST_STATE_WAITING_FOR_KEYS);
  }
}

struct HotKeyCase {
  uint32_t KeyCount;
  uint32_t CrcError;
  uint16_t Booted;
  // Stored after the header; the option's keys are ORed into one.
  std::u16string_view Keys = u"1";
  size_t Registered = 1;
};

class HotKeyTest : public BootFlowTest, public WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyTest, BootsItsOptionOnlyWhenItIsSound) {
  AddBootTarget(1);
  AddBootTarget(3);
  StoreHotKey(3, GetParam().KeyCount, GetParam().CrcError, GetParam().Keys);
  StartWaiting(3);
  EXPECT_EQ(gHotKeyOptions.size(), GetParam().Registered);
  host::QueueKey({u'1', EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_ALT_PRESSED});
  host::RunToEnd();
  EXPECT_THAT(StartedOptions(), ElementsAre(GetParam().Booted));
}

// '1' | '0' is '1'. An option with no key is kept, and no key but the bare shift state matches it.
INSTANTIATE_TEST_SUITE_P(Options, HotKeyTest,
                         Values(HotKeyCase{1, 0, 3}, HotKeyCase{1, 1, 1, u"1", 0},
                                HotKeyCase{3, 0, 1, u"1", 0}, HotKeyCase{2, 0, 3, u"10"},
                                HotKeyCase{3, 0, 3, u"101"}, HotKeyCase{0, 0, 1, u""},
                                HotKeyCase{2, 0, 1, u"12"}));

// A platform whose consoles share one handle may put the key-code input there and keep a keyboard of its own
// on the console-input handle, which later programs still need.
TEST_F(BootFlowTest, HotKeysReadTheKeyCodeInputOnTheConsoleOutputHandle) {
  auto* keyboard = HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_EQ(UninstallProtocol(gST->ConsoleInHandle, *keyboard), EFI_SUCCESS);
  ASSERT_EQ(InstallProtocol(gST->ConsoleOutHandle, *keyboard), EFI_SUCCESS);
  const EFI_HANDLE input_handle = gST->ConsoleInHandle;
  AddBootTarget(1);
  AddBootTarget(3);
  StoreHotKey(3, 1, 0);
  StartWaiting(3);
  host::QueueKey({u'1', EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_ALT_PRESSED});
  host::RunToEnd();
  EXPECT_THAT(StartedOptions(), ElementsAre(3));
  EXPECT_EQ(gST->ConsoleInHandle, input_handle);
}

TEST_F(BootFlowTest, ADeniedImageIsReportedAndUnloadedAndTheNextOptionRuns) {
  AddBootTarget(1, {.LoadStatus = EFI_SECURITY_VIOLATION});
  AddBootTarget(2);
  StartPost();
  ASSERT_TRUE(host::RunUntil([] { return host::ConsoleShows(u"Secure Boot Violation"); }));
  EXPECT_EQ(host::ImagesLeftLoaded(), 0u);
  host::QueueKey(host::kEnter);
  host::RunToEnd();
  EXPECT_THAT(StartedOptions(), ElementsAre(2));
}

TEST_F(BootFlowTest, TheTpmDriversFlowOverridesTheStoredOne) {
  static bool ran = false;
  static HOT_KEY_PICTURE_PROTOCOL picture{
      [](HOT_KEY_PICTURE_PROTOCOL*) {
        ran = true;
        return EFI_SUCCESS;
      },
      [](HOT_KEY_PICTURE_PROTOCOL*, size_t*, size_t*, const uint8_t** image) {
        static const auto file = ReadFvRawSection(kPostImageFile);
        *image = file->data();
        return EFI_SUCCESS;
      }};
  host::RemoveProtocol(HOT_KEY_PICTURE_PROTOCOL::kGuid);
  InstallProtocolOnNewHandle(picture);
  AddBootTarget(1);
  WriteStoredBootFlow(BOOT_FLOW_FIRMWARE_UI);
  WriteVariable(kTpmBootFlowName, kTpmBootFlowGuid, kVariableBootTime, BytesOf(BOOT_FLOW_HOT_KEY_PICTURE));
  EXPECT_THAT(Boot(), ElementsAre(1));
  EXPECT_TRUE(ran);
}

}  // namespace
