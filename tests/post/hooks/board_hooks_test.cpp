#include <gmock/gmock.h>

#include "engine/browser/setup_services.h"
#include "engine/hooks.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/loader_redirect.h"
#include "platform/protocols/reset_request.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/acpi_table.h"
#include "platform/uefi/signature_list.h"
#include "post/boot/boot_options.h"
#include "post/hooks/csm_state.h"
#include "post/hooks/legacy_region.h"
#include "post/hooks/loader_redirect.h"
#include "post/hooks/secure_boot_status.h"
#include "post/hooks/tpm_status.h"
#include "tests/host/graphics.h"
#include "tests/host/handles.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;
using namespace std::chrono_literals;

TEST(KeyMappingTest, ModifiersAndSpecialLettersComeBeforeTheGeneralRules) {
  const std::pair<host::Key, ENGINE_ACTION> cases[] = {
      {CHAR_TAB, ACTION_NEXT_ITEM},
      {{CHAR_TAB, EFI_RIGHT_SHIFT_PRESSED}, ACTION_PREVIOUS_ITEM},
      {u'k', ACTION_HELP_SCROLL_UP},
      {u'K', ACTION_LETTER},
      {u'7', ACTION_DIGIT},
      {SCAN_ESC, ACTION_ESCAPE},
      {{SCAN_UP, EFI_LEFT_CONTROL_PRESSED}, ACTION_NONE},
      {u'[', ACTION_NONE}};
  for (const auto& [key, action] : cases) {
    EXPECT_EQ(
        MapKeyToAction({key.Data.Key.ScanCode, key.Data.Key.UnicodeChar, key.Data.KeyState.KeyShiftState}),
        action);
  }
}

ByteVector Certificate(std::string_view content, uint32_t header_size = 0, uint32_t signature_size = 0) {
  const auto size = static_cast<uint32_t>(sizeof(EFI_GUID) + content.size());
  const EFI_SIGNATURE_LIST list{EFI_CERT_X509_GUID, uint32_t{sizeof(list)} + size, header_size,
                                signature_size != 0 ? signature_size : size};
  return ByteWriter().Write(list).Write(EFI_GUID{}).Bytes(BytesOfElements(content)).Take();
}

TEST(SecureBootStatusTest, JudgesAStoreAgainstItsDefault) {
  StartDriver();
  const std::string text(40, 'a');
  const ByteVector stock = Certificate(text);
  const ByteVector other = Certificate(std::string(33, 'b'));
  const auto joined = [](ByteSpan first, ByteSpan second) {
    return ByteWriter().Bytes(first).Bytes(second).Take();
  };
  constexpr uint8_t kUnchanged = 0xEE;
  const std::pair<ByteVector, uint8_t> cases[] = {
      {{}, KeyStoreOption::Absent},
      {stock, KeyStoreOption::Default},
      {joined(other, stock), KeyStoreOption::Extended},
      // The default would run past the end from the second list.
      {joined(other, other), KeyStoreOption::Present},
      // The host build names this certificate as a test key.
      {joined(stock, Certificate("Vemo test platform key, do not trust or ship")), KeyStoreOption::TestKey},
      {Certificate(text, 0, 3), KeyStoreOption::Present},
      {Certificate(text, 0, 5000), KeyStoreOption::Present},
      {Certificate(text, 1), kUnchanged},
  };
  WriteVariable(u"dbDefault", EFI_GLOBAL_VARIABLE, kVariableRuntime, stock);
  for (const auto& [store, status] : cases) {
    UpdateRecordVariable(SECURE_VAR_PRESENT_VARIABLE{.Authorized = kUnchanged});
    WriteVariable(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, kVariableStoredRuntime, store);
    ComputeSecureVarPresent();
    EXPECT_EQ(ReadRecordVariable<SECURE_VAR_PRESENT_VARIABLE>()->Authorized, status);
  }
}

TEST(CsmStateTest, AutoFollowsSecureBootUnlessADriverForcesTheModule) {
  StartDriver();
  WriteQuestionValue(SECURE_BOOT_SETUP_VARIABLE::kIndex, 0, BytesOf(OsTypeOption::Uefi));
  const auto state_after_save = [] {
    InitCsmStateHook();
    EXPECT_EQ(SaveSetupVariables(), EFI_SUCCESS);
    return ReadRecordVariable<SETUP_VARIABLE>()->CsmState;
  };
  EXPECT_EQ(state_after_save(), CsmStateOption::Disabled);

  WriteVariable(u"ForceCsmEnable", SETUP_VARIABLE::kGuid, kVariableBootTime, BytesOf(true));
  host::VariableWrites().clear();
  WriteVariable(u"DefaultBootOrder", "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid, kVariableBootTime,
                BytesOf(uint16_t{1}));
  EXPECT_EQ(state_after_save(), CsmStateOption::Enabled);
  EXPECT_THAT(host::VariableWrites(), Contains(u"DefaultBootOrder").Times(2));
}

TEST(TpmStatusTest, ReachesTheCachedSettings) {
  StartDriver();
  PublishTpmStatus();
  const auto setup = ReadQuestionValueAs<SETUP_VARIABLE>(kVariableSetup);
  EXPECT_THAT(setup.SupportedPcrBanks, ElementsAre(1, 2, 0, 0, 0));
  EXPECT_THAT(setup.ActivePcrBanks, ElementsAre(0, 2, 0, 0, 0));
  EXPECT_EQ(setup.TpmDeviceType, 2);
}

TEST(LegacyRegionTest, AShortRootPointerIsCopiedAndClearedAgainWithTheRegistersRestored) {
  constexpr uint64_t kRegion = 0xF0000;
  constexpr uint32_t kFixedRange = 0x26E;
  StartDriver();
  static ByteVector rsdp = FitBytes(BytesOfElements(std::string_view("RSD PTR ")), 20);
  gBS->InstallConfigurationTable(&ACPI_10_TABLE_GUID, rsdp.data());
  hardware::WriteMsr(kFixedRange, 5);
  HandOverAcpiSmbiosHook();
  EXPECT_EQ(hardware::ReadMemory8(kRegion), 'R');
  EXPECT_EQ(hardware::ReadMemory8(kRegion + 32), 'I');
  ClearReservedRegionBeforeBoot();
  EXPECT_EQ(hardware::ReadMemory8(kRegion), 0);
  EXPECT_EQ(hardware::ReadMsr(kFixedRange), 5u);
}

TEST(LoaderRedirectTest, StartsTheRequestedManagerFromAFixedDiskOnce) {
  StartDriver();
  // As long as the record allows, so without a terminator.
  const std::u16string directory(99, u'R');
  for (host::Drive* drive : {&host::AttachUsbDrive(), &host::Drive::Attach(host::SataPath(0))}) {
    PutLoader(*drive, u"\\EFI\\" + directory + u"\\Boot\\bootmgfw.efi", {.ExitStatus = EFI_SUCCESS});
  }
  WriteVariable(u"LoaderRedirect", LOADER_REDIRECT_PROTOCOL::kGuid, kVariableBootTime,
                BytesOfElements(directory + directory));
  LaunchWindowsBootManagerHook();
  LaunchWindowsBootManagerHook();
  EXPECT_THAT(StartedLoaders(), SizeIs(1));
}

TEST(PostHooksTest, ARequestedResetIsPerformed) {
  StartBoard();
  LocateProtocol<RESET_REQUEST_PROTOCOL>()->Requested = 1;
  StartPost();
  EXPECT_EQ(host::RunToEnd(1s), host::FirmwareState::Reset);
}

TEST(PostHooksTest, TheHintIsErasedWhenTheBoardSaysSo) {
  const auto hint_is_shown = [] {
    StartPost();
    host::RunFor(1s);
    const host::DisplaySize screen = host::ScreenSize();
    return host::ScreenPixel(screen.Width / 2, screen.Height - 70) == 0xFF989898;
  };
  host::RunEarlierBoot([&] { EXPECT_TRUE(hint_is_shown()); });
  StartBoard();
  auto items = *ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  items.PostHintShown = 0;
  UpdateRecordVariable(items);
  EXPECT_FALSE(hint_is_shown());
}

}  // namespace
