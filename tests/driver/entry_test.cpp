#include "driver/entry.h"

#include <gtest/gtest.h>

#include "engine/data/setup_data.h"
#include "engine/hooks.h"
#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/protocols/post_manager.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/uefi/form_browser2.h"
#include "platform/uefi/hii_package_list.h"
#include "platform/uefi/hii_string.h"
#include "platform/uefi/simple_text_output.h"
#include "tests/host/events.h"
#include "tests/host/images.h"
#include "tests/host/text_console.h"
#include "tests/support/built_files.h"
#include "tests/support/reference_board.h"
#include "tools/volume/volume_builder.h"

namespace {

class DriverEntry : public testing::Test {
 protected:
  DriverEntry() {
    StartBoard();
    InstallProtocolOnNewHandle(platform_browser_);
  }

  // The driver's own file, in a volume of its own, with these sections.
  static void ReplaceOwnFile(std::span<const ByteVector> sections) {
    auto* strings =
        HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID);
    constexpr EFI_GUID kFile = "5A0C3E52-8D61-4F27-9B1E-3C7D2A4F6B80"_guid;
    const ByteVector file = tools::FirmwareFile(kFile, EFI_FV_FILETYPE_DRIVER, sections);
    gImageHandle = host::NewImageHandle(host::AddFirmwareVolume(tools::FirmwareVolume({&file, 1})), kFile);
    InstallProtocol(gImageHandle, *strings, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID);
  }

  void ExpectFailureLeavesNothing(EFI_STATUS expected) {
    const size_t handles = LocateAllHandles().size();
    const size_t events = host::OpenEvents();
    EXPECT_EQ(StartDriver(), expected);
    EXPECT_EQ(LocateAllHandles().size(), handles);
    EXPECT_EQ(host::OpenEvents(), events);
    EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), &platform_browser_);
    EXPECT_EQ(gHiiHandle, nullptr);
  }

  EFI_FORM_BROWSER2_PROTOCOL platform_browser_{};
};

TEST_F(DriverEntry, TakesThePlatformBrowsersPlace) {
  ASSERT_EQ(StartDriver(), EFI_SUCCESS);
  EXPECT_EQ(LocateHandles<POST_MANAGER_PROTOCOL>().size(), 1U);
  EXPECT_EQ(LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>(), LocateHandles<POST_MANAGER_PROTOCOL>());
}

TEST_F(DriverEntry, FailsWithoutSetupData) {
  const ByteVector other_data = tools::FreeformSection("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_guid, {});
  ReplaceOwnFile({&other_data, 1});
  gST->ConOut->OutputString(gST->ConOut, u"left over");
  ExpectFailureLeavesNothing(EFI_NOT_FOUND);
  EXPECT_FALSE(host::ConsoleShows(u"left over"));
}

TEST_F(DriverEntry, FindsItsSetupDataBehindOtherFreeformData) {
  const ByteVector sections[] = {
      tools::FreeformSection("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_guid, ByteVector(64, 0xA5)),
      tools::FreeformSection(SETUP_DATA_SECTION_GUID, ReadBuiltFile("generated/setup_data.bin"))};
  ReplaceOwnFile(sections);
  ASSERT_EQ(StartDriver(), EFI_SUCCESS);
  EXPECT_FALSE(gSetupData.Pages.empty());
}

TEST_F(DriverEntry, FailsWhenThePostManagerCannotBeInstalled) {
  static const auto install = gBS->InstallProtocolInterface;
  gBS->InstallProtocolInterface = [](EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE type,
                                     void* protocol) {
    return *guid == POST_MANAGER_PROTOCOL::kGuid ? EFI_OUT_OF_RESOURCES
                                                 : install(handle, guid, type, protocol);
  };
  ExpectFailureLeavesNothing(EFI_OUT_OF_RESOURCES);
}

TEST_F(DriverEntry, GivesTheBrowserBackWhenTheLastStepFails) {
  gBS->RegisterProtocolNotify = [](const EFI_GUID*, EFI_EVENT, void**) { return EFI_OUT_OF_RESOURCES; };
  ExpectFailureLeavesNothing(EFI_OUT_OF_RESOURCES);
}

// The platform walks a whole string package for each string; POST reads the driver's own from its image.
TEST_F(DriverEntry, ReadsItsOwnStringsWithoutThePlatform) {
  ASSERT_EQ(StartDriver(), EFI_SUCCESS);
  EFI_HII_STRING_PROTOCOL* const platform = gHiiString;
  EFI_HII_STRING_PROTOCOL refusing = *platform;
  refusing.GetString = [](EFI_HII_STRING_PROTOCOL*, const char*, EFI_HII_HANDLE, EFI_STRING_ID, char16_t*,
                          size_t*, void**) { return EFI_NOT_FOUND; };
  refusing.GetLanguages = [](EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE, char*, size_t*) {
    return EFI_NOT_FOUND;
  };
  gHiiString = &refusing;
  const ScopeExit restore([&] { gHiiString = platform; });

  EXPECT_EQ(GetHiiString(gHiiHandle, STR_LANGUAGE_NAME, "fr-FR"), u"Français");
  const EFI_STRING_ID added = SetStringForLanguage(gHiiHandle, 0, "de-DE", u"neu");
  EXPECT_EQ(GetHiiString(gHiiHandle, added, "de-DE"), u"neu");
}

TEST(Hooks, DefaultRunsOnlyForAHookThatTheTableLeavesOut) {
  static int defaults_run;
  CallHook(HOOK_RESERVED_27, [] { ++defaults_run; });
  EXPECT_EQ(defaults_run, 0);
  CallHook({HOOK_RESERVED_27.Number + 1}, [] { ++defaults_run; });
  EXPECT_EQ(defaults_run, 1);
}

}  // namespace
