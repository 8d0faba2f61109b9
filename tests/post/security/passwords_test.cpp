/*
 * Tests the passwords that guard booting and setup. The fixture writes a user and an administrator
 * password straight into the stored setup record, starts the firmware and types at the prompt.
 * Results are read from the access level, the SystemAccess variable and the boot options started.
 * Further fixtures cover records that still hold plain text, which are encoded and hidden from the
 * operating system, and a prompt supplied by another driver.
 */
#include <gmock/gmock.h>

#include "engine/front_end.h"
#include "engine/variables/user_defaults.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "platform/protocols/keycode_input.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/flow/boot_flow.h"
#include "post/security/password_storage.h"
#include "post/security/passwords.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/post_ui_provider.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr size_t kSlotSize = sizeof(ENGINE_SETUP_DATA::UserPassword);

class PasswordsTest : public Test {
 protected:
  // The two slots are written as one run from the start of the record, user first. Each is brought
  // to the full slot size so that the administrator's begins exactly at kSlotSize. An empty span
  // stands for no password.
  static void Install(ByteSpan user, ByteSpan administrator) {
    StartBoard();
    StoreBootTimeout(3);
    AddBootTarget(1);
    PatchVariable(
        ENGINE_SETUP_DATA::kName, ENGINE_SETUP_DATA::kGuid,
        ByteWriter().Bytes(FitBytes(user, kSlotSize)).Bytes(FitBytes(administrator, kSlotSize)).View());
  }

  static void InstallBoth() {
    Install(EncodePasswordCopy(u"User1", kSlotSize), EncodePasswordCopy(u"admin", kSlotSize));
  }

  // Returns once the prompt is visible. Passwords and any other stored state must be in place
  // before the call.
  static void StartToPrompt() {
    StartPost();
    ASSERT_TRUE(host::RunUntil([] { return host::ConsoleShows(u"Enter Password"); }));
  }

  // Empty while no access has been decided; otherwise 1 for a user and 0 for an administrator.
  static std::optional<uint8_t> SystemAccess() {
    return ReadVariableAs<uint8_t>(u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid);
  }
};

TEST_F(PasswordsTest, AUserBootsButNeverReachesSetup) {
  InstallBoth();
  StartToPrompt();
  // Escape discards what was typed without using a try. Four rounds are more than the three tries
  // allowed, so the prompt would be closed by now if they counted.
  for (size_t i = 0; i < 4; ++i) host::Press({u'x', SCAN_ESC});
  host::Type(u"user12");
  EXPECT_TRUE(host::ConsoleShows(u"******"));
  // Backspace turns "user12" into "user1", which matches the stored "User1" because case is
  // ignored. The F2 that follows must not open setup.
  host::Press({CHAR_BACKSPACE, host::kEnter, SCAN_F2});
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
  EXPECT_THAT(StartedOptions(), ElementsAre(1));
  EXPECT_EQ(SystemAccess(), 1);
}

TEST_F(PasswordsTest, ThePromptReadsThePlainConsoleWithoutKeyCodeInput) {
  InstallBoth();
  // Removed before the start, so that the prompt has to read its keys from the plain console.
  UninstallProtocol(gST->ConsoleInHandle, *HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle));
  StartToPrompt();
  host::Type(u"user1\r");
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
  EXPECT_THAT(StartedOptions(), ElementsAre(1));
}

TEST_F(PasswordsTest, AForcedSetupDoesNotKeepAUserFromBooting) {
  InstallBoth();
  WriteStoredBootFlow(BOOT_FLOW_ERROR_PAGE);
  StartToPrompt();
  host::Type(u"user1\r");
  host::Press(SCAN_F2);
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
}

TEST_F(PasswordsTest, ALoneUserPasswordInPlainFormGrantsEverything) {
  // The slot holds bare characters instead of the encoded form, and no administrator password
  // exists. The user password then gives administrator rights.
  Install(BytesOfElements(std::u16string_view(u"OLD")), {});
  StartToPrompt();
  // The empty text equals the empty administrator slot.
  host::Type(u"\r\rold\r");
  EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_ADMINISTRATOR);
  EXPECT_EQ(SystemAccess(), 0);
}

class OldPasswordsTest : public PasswordsTest {
 protected:
  // The attributes of an existing variable can't be changed by writing it again, so the value is
  // read, the variable deleted and then created anew with runtime access.
  template <typename Record>
  static void OpenToRuntime() {
    const ByteVector value = host::VariableBytes(Record::kName, Record::kGuid);
    DeleteVariable(Record::kName, Record::kGuid);
    WriteVariable(Record::kName, Record::kGuid, kVariableStoredRuntime, value);
  }

  // The variable must have lost its runtime access and must contain both encoded slots side by
  // side, wherever they lie in the record.
  template <typename Record>
  static void ExpectProtected(ByteSpan slots) {
    uint32_t attributes = 0;
    const auto value = ReadVariable(Record::kName, Record::kGuid, &attributes);
    ASSERT_TRUE(value);
    EXPECT_EQ(attributes, kVariableStoredBootTime);
    EXPECT_FALSE(std::ranges::search(*value, slots).empty());
  }

  static ByteSpan Plain() { return BytesOfElements(std::u16string_view(u"OLD")); }
};

TEST_F(OldPasswordsTest, AreEncodedAndHiddenFromTheOperatingSystem) {
  const ByteVector administrator = EncodePasswordCopy(u"admin", kSlotSize);
  // The plain "OLD" must come out the same as an encoded "old", while the administrator's slot,
  // already encoded, must stay as it is.
  const ByteVector slots =
      ByteWriter().Bytes(EncodePasswordCopy(u"old", kSlotSize)).Bytes(administrator).Take();
  Install(Plain(), administrator);
  OpenToRuntime<ENGINE_SETUP_DATA>();
  StartToPrompt();
  ExpectProtected<ENGINE_SETUP_DATA>(slots);

  // Their copy among the user's defaults.
  CopyBytes(gVariableCache[kVariableEngineData], FitBytes(Plain(), kSlotSize));
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  // The plain password was put into the cache only to get it into the saved defaults, so the entry
  // is refreshed once they are saved.
  RefreshVariableCacheEntry(kVariableEngineData);
  OpenToRuntime<USER_DEFAULTS_VARIABLE>();
  ProtectStoredPasswords();
  ExpectProtected<USER_DEFAULTS_VARIABLE>(slots);

  // The record must still be writable through its index after its attributes have changed.
  EXPECT_EQ(SetVariableByIndex(kVariableEngineData, ReadEngineSetupData()), EFI_SUCCESS);
  host::Type(u"old\r");
  // The same password gives only user rights here, because an administrator password is set as
  // well.
  EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_USER);
}

TEST_F(OldPasswordsTest, StayInForceWhenTheStoreRefusesThem) {
  Install(Plain(), {});
  OpenToRuntime<ENGINE_SETUP_DATA>();
  // The failure is switched on after OpenToRuntime, which has to write this very variable. The
  // plain password can't be replaced then and must still be accepted.
  host::FailVariableWrites([](std::u16string_view name) { return name == ENGINE_SETUP_DATA::kName; });
  StartToPrompt();
  host::Type(u"old\r");
  EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_ADMINISTRATOR);
}

TEST_F(PasswordsTest, ThreeWrongPasswordsStopTheMachine) {
  InstallBoth();
  StartToPrompt();
  // The right password comes after the third wrong one and must no longer help. The ten seconds
  // that follow outlast the stored boot timeout of 3, so a boot would have shown up.
  host::Type(u"a\r\rb\r\rc\r\radmin\r");
  host::RunFor(10s);
  EXPECT_TRUE(host::ConsoleShows(u"Invalid Password"));
  EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_UNDECIDED);
  EXPECT_THAT(StartedOptions(), IsEmpty());
}

TEST_F(PasswordsTest, ALoneAdministratorPasswordGuardsOnlySetup) {
  Install({}, EncodePasswordCopy(u"a", kSlotSize));
  StartDriver();
  // An administrator password alone asks for nothing at power-on.
  EXPECT_FALSE(CheckPostPassword());
  // The check waits for keys, so it is started alongside the test, which can then do the typing.
  host::Start(CheckSetupEntryPassword);
  ASSERT_TRUE(host::RunUntil([] { return host::ConsoleShows(u"Enter Password"); }));
  host::Type(u"A\r");
  EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_ADMINISTRATOR);

  uint32_t attributes = 0;
  ReadVariable(ENGINE_SETUP_DATA::kName, ENGINE_SETUP_DATA::kGuid, &attributes);
  EXPECT_EQ(attributes, kVariableStoredBootTime);
}

// Another driver asks for the password, and the engine takes the level it answers.
class ProviderPasswordsTest : public PasswordsTest {
 protected:
  // The provider reads the answer only when asked, so one static object serves all levels.
  // Clearing the list drops the questions of earlier tests.
  static void InstallProvider(uint32_t level) {
    answer_ = level;
    asked_.clear();
    static POST_UI_PROVIDER_PROTOCOL provider{.PasswordPrompt = [](uint32_t gate, size_t* tries) {
      // Notes which gate is asking and how many tries it offers: 0 at power-on, 1 for setup.
      asked_.emplace_back(gate, *tries);
      return answer_;
    }};
    InstallPostUiProvider(provider);
  }

  static inline uint32_t answer_ = 0;
  static inline std::vector<std::pair<uint32_t, size_t>> asked_;
};

// The level that the provider answers and the SystemAccess value expected from it. No value means
// that the machine must stay closed.
struct ProviderAnswer {
  uint32_t Level;
  std::optional<uint8_t> SystemAccess;
};

class ProviderLevelTest : public ProviderPasswordsTest, public WithParamInterface<ProviderAnswer> {};

TEST_P(ProviderLevelTest, OnlyALevelTheEngineKnowsOpensTheMachine) {
  InstallBoth();
  InstallProvider(GetParam().Level);
  StartPost();
  host::RunFor(10s);
  EXPECT_THAT(asked_, ElementsAre(Pair(0, 3)));
  EXPECT_FALSE(host::ConsoleShows(u"Enter Password"));
  EXPECT_EQ(SystemAccess(), GetParam().SystemAccess);
  // This asks whether a value is expected, not what it is: the administrator's 0 takes this branch
  // too.
  if (GetParam().SystemAccess) {
    EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Halted);
    EXPECT_THAT(StartedOptions(), ElementsAre(1));
  } else {
    EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_UNDECIDED);
    EXPECT_THAT(StartedOptions(), IsEmpty());
  }
}

// Besides the two levels that grant access, the provider answers "undecided", the number 3 and the
// largest value. None of these three may open the machine.
INSTANTIATE_TEST_SUITE_P(Levels, ProviderLevelTest,
                         Values(ProviderAnswer{ACCESS_LEVEL_USER, 1},
                                ProviderAnswer{ACCESS_LEVEL_ADMINISTRATOR, 0},
                                ProviderAnswer{ACCESS_LEVEL_UNDECIDED, std::nullopt},
                                ProviderAnswer{3, std::nullopt}, ProviderAnswer{UINT32_MAX, std::nullopt}));

TEST_F(ProviderPasswordsTest, TheSetupGateAsksTheProviderForTheSetupPassword) {
  Install({}, EncodePasswordCopy(u"a", kSlotSize));
  StartDriver();
  InstallProvider(ACCESS_LEVEL_USER);
  CheckSetupEntryPassword();
  EXPECT_THAT(asked_, ElementsAre(Pair(1, 3)));
  // The answer is taken as it comes: the level is the user's, although only an administrator
  // password is stored.
  EXPECT_EQ(gSystemAccessLevel, ACCESS_LEVEL_USER);
}

}  // namespace
