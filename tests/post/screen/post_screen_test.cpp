/*
 * Brings up the power-on screen on a simulated board and checks the pixels drawn, the text on the
 * console and the boot graphics table handed to ACPI. Each test stores a logo mode before the
 * driver starts, and in most of them installing the console control afterwards brings the screen
 * up. The logo stays until something needs text: a switch, a popup or a shell. Leaving it blanks
 * the picture and publishes the table again with its displayed status cleared. Other tests call
 * the picture, progress bar and version functions directly.
 */
#include "post/screen/post_screen.h"

#include <gmock/gmock.h>

#include <numeric>

#include "board/console/console_control.h"
#include "board/processor/processor_info.h"
#include "engine/library/hii_strings.h"
#include "engine/text/screen_buffer.h"
#include "engine/text/title_strings.h"
#include "generated/board_variables.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "platform/gfx/bmp_file.h"
#include "platform/protocols/firmware_version.h"
#include "platform/protocols/oem_badging.h"
#include "platform/protocols/post_pictures.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/firmware_volume2.h"
#include "post/boot/boot_options.h"
#include "post/boot/launch.h"
#include "post/graphics/boot_graphics_table.h"
#include "post/post_manager.h"
#include "tests/host/graphics.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/host/keyboard.h"
#include "tests/host/text_console.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/sample_pictures.h"

namespace {

// Also serves as a mask: OR-ing a pixel with it sets the top byte and leaves the colours alone.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBarGrey = 0xFFC0C0C0;
constexpr uint32_t kHintGrey = 0xFF989898;

// A copy of the table as it was last installed, so a changed status shows up here only if the
// table is installed again. It is empty while no table is installed.
std::optional<BGRT_TABLE> gPublished;

EFI_ACPI_TABLE_PROTOCOL gAcpi{
    [](auto, const void* table, size_t, size_t*) {
      // The comma expression stores the copy and then yields the status. The table key is not
      // written.
      return gPublished = *static_cast<const BGRT_TABLE*>(table), EFI_SUCCESS;
    },
    [](auto, size_t) { return gPublished.reset(), EFI_SUCCESS; },
};

class PostScreenTest : public testing::Test {
 protected:
  // The published copy is a global that outlives a test, so it is emptied first. The mode has to
  // be stored between the two starts: the board must exist to hold the variable, and the driver
  // must find it there.
  static void StartInMode(PostLogoMode mode) {
    gPublished.reset();
    InstallProtocolOnNewHandle(gAcpi);
    StartBoard();
    WriteRecordVariable(ENGINE_SETUP_DATA{.PostLogoMode = std::bit_cast<uint8_t>(mode)});
    StartDriver();
  }

  // Installing the console control is the step that shows the screen, so whatever a test wants to
  // change beforehand has to come between StartInMode and that call.
  static void ShowInMode(PostLogoMode mode) {
    StartInMode(mode);
    board::InstallConsoleControl();
  }

  // Where the last picture went: x, y, width and height.
  static std::array<size_t, 4> LastBlt() {
    // At least one picture must have been drawn since the list was last cleared, as back() needs
    // an element.
    const host::BltRectangle blt = host::Blts().back();
    return {blt.X, blt.Y, blt.Width, blt.Height};
  }

  // The logo sits above the middle, at 38.2% of the height. On an 800x600 screen this gives 400
  // and 600 * 382 / 1000 = 229.
  static std::pair<size_t, size_t> LogoCentre() {
    const auto [width, height] = host::ScreenSize();
    return {width / 2, height * 382 / 1000};
  }

  // Narrowing the total to eight bits gives the ACPI checksum, which is 0 for a valid table.
  static uint8_t Sum(ByteSpan bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0); }
};

TEST_F(PostScreenTest, TheScaledLogoIsHandedOnUntilTheTextScreenTakesItsPlace) {
  ShowInMode(PostLogoMode::FitToScreen);
  const auto [width, height] = host::ScreenSize();
  EXPECT_EQ(gPostManager.GetPostState(), POST_STATE_LOGO_SCREEN);
  EXPECT_EQ(host::ScreenPixel(width / 2, height - 61), kHintGrey);
  ASSERT_TRUE(gPublished);
  EXPECT_EQ(Sum(BytesOf(*gPublished)), 0);
  EXPECT_EQ(gPublished->Status, kBgrtStatusDisplayed);

  // The table carries only the address of the bitmap, so its length has to come from the file's
  // own header.
  const auto* file = reinterpret_cast<const uint8_t*>(gPublished->ImageAddress);
  BltImage bitmap;
  ASSERT_EQ(ConvertBmpToBltBuffer({file, reinterpret_cast<const BMP_HEADER*>(file)->FileSize}, bitmap),
            EFI_SUCCESS);
  // The logo is scaled to four tenths of the screen's width: 409 of 1024 columns.
  EXPECT_EQ(bitmap.Width, width * 4 / 10);
  EXPECT_EQ(gPublished->ImageOffsetY + bitmap.Height / 2, height * 382 / 1000);
  // Comparing the middle row column by column shows that the published bitmap and its offsets
  // match what is on the display. The OR fills in the top byte, which the comparison should not
  // depend on.
  for (size_t x = 0, y = bitmap.Height / 2; x < bitmap.Width; ++x) {
    ASSERT_EQ(std::bit_cast<uint32_t>(bitmap.Row(y)[x]) | kBlack,
              host::ScreenPixel(gPublished->ImageOffsetX + x, gPublished->ImageOffsetY + y));
  }

  // The escape sequence asks for bold white on blue. The message is held back while the logo is up
  // and appears after the switch with attribute 0x1F: background 1, foreground F.
  gPostManager.ShowPostMessage(u"\x1B[1;37;44mearly");
  EXPECT_FALSE(host::ConsoleShows(u"early"));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(gPostManager.SwitchToPostTextScreen(), EFI_SUCCESS);
  // The display is back in the mode that the console laid its text out for, and the board signs on below the
  // heading picture, ahead of the messages.
  EXPECT_EQ(host::ScreenSize().Width, 800);
  const std::string processor = board::ProcessorName();
  const std::u16string sign_on[] = {
      GetVersionLine(),
      FormatText(GetText(STR_BOARD_AND_VERSION), settings::kBoardModel, settings::kVersion),
      u"Processor: " + std::u16string(processor.begin(), processor.end()),
      u"Memory: 16384 MB",
      u"",
      GetText(STR_POST_KEYS)};
  // The six entries take rows 3 to 8, so the held message lands on row 9. The empty entry keeps
  // the place of row 7.
  for (size_t row = 0; row < std::size(sign_on); ++row) {
    EXPECT_TRUE(host::ConsoleRow(3 + row).starts_with(sign_on[row])) << host::ConsoleDump();
  }
  const auto message = host::FindOnConsole(u"early").value();
  EXPECT_EQ(message.Row, 3 + std::size(sign_on));
  EXPECT_EQ(host::ConsoleAttribute(message), 0x1F);
  EXPECT_EQ(gPublished->Status, 0);
  EXPECT_EQ(Sum(BytesOf(*gPublished)), 0);
  // The logo screen has already been left, so there is nothing to switch from.
  EXPECT_EQ(gPostManager.SwitchToPostTextScreen(), EFI_UNSUPPORTED);
}

TEST_F(PostScreenTest, APopupLeavesTheLogoScreen) {
  ShowInMode(PostLogoMode::FitToScreen);
  // A state other than the logo screen's is set to show that the popup leaves the picture without
  // changing the recorded progress.
  gPostState = POST_STATE_WAITING_FOR_KEYS;
  gPostManager.ShowInfoBox(u"T", u"Look", 0, nullptr);
  EXPECT_TRUE(host::ConsoleShows(u"Look"));
  EXPECT_EQ(gPublished->Status, 0);
  EXPECT_EQ(gPostState, POST_STATE_WAITING_FOR_KEYS);
}

TEST_F(PostScreenTest, WithoutConsoleControlTheScreenIsSetUpOnDemandAndOnce) {
  StartInMode(PostLogoMode::TextScreen);
  EXPECT_EQ(gPostState, POST_STATE_STARTED);
  EnsurePostScreenIsSetUp();
  EXPECT_EQ(gPostState, POST_STATE_TEXT_SCREEN);
  // Positions count from 0, so on an 80x25 console 79, 24 is the last cell and column 80 is
  // outside.
  EXPECT_EQ(gPostManager.SetPostCursorPosition(79, 24), EFI_SUCCESS);
  EXPECT_EQ(gPostManager.SetPostCursorPosition(80, 24), EFI_UNSUPPORTED);

  gPostManager.SetPostCursorPosition(5, 9);
  gPostManager.ShowPostMessageEx(u"Memory", kPostMessageContinue);
  gPostManager.ShowPostMessageEx(u" ok", kPostMessageContinue);
  // The screen is already set up, so neither the late console control nor the second request may
  // clear it. The text written from column 5 of row 9 has to survive both.
  board::InstallConsoleControl();
  EnsurePostScreenIsSetUp();
  EXPECT_TRUE(host::ConsoleRow(9).starts_with(u"     Memory ok")) << host::ConsoleDump();
}

// A combined console may leave the input handle empty; key protocols are then looked up on the output's.
TEST_F(PostScreenTest, AnEmptyConsoleInputHandleIsFilledInAndTheSystemTableStaysValid) {
  StartBoard();
  // The handle is emptied after the board has set up the table and before the driver starts,
  // because the driver's start is what fills it in.
  gST->ConsoleInHandle = nullptr;
  StartDriver();
  EXPECT_EQ(gST->ConsoleInHandle, gST->ConsoleOutHandle);
  // The checksum is defined over the table with its own CRC field set to 0. A copy is used so that
  // the live table keeps its value.
  EFI_SYSTEM_TABLE unsigned_table = *gST;
  unsigned_table.Hdr.CRC32 = 0;
  uint32_t crc = 0;
  ASSERT_EQ(gBS->CalculateCrc32(&unsigned_table, sizeof(unsigned_table), &crc), EFI_SUCCESS);
  EXPECT_EQ(gST->Hdr.CRC32, crc);
}

TEST_F(PostScreenTest, PicturesArePlacedAndCut) {
  host::SetDisplayModes({{800, 600}});
  ShowInMode(PostLogoMode::Unscaled);
  EXPECT_FALSE(gPublished);
  const ByteVector file = SamplePicture("restarts.jpg");
  // The picture is 37x21. Offsets count inward from the named edges and are ignored on a centred
  // axis: top right gives x = 800 - 37 - 5 = 758, bottom centre y = 600 - 21 - 7 = 572, middle
  // left y = (600 - 21) / 2 = 289. The centre placement uses the logo's height instead: 229 - 21 /
  // 2 = 219.
  const std::pair<IMAGE_PLACEMENT, std::array<size_t, 4>> cases[] = {
      {PLACEMENT_TOP_RIGHT, {758, 7, 37, 21}},
      {PLACEMENT_BOTTOM_CENTRE, {381, 572, 37, 21}},
      {PLACEMENT_MIDDLE_LEFT, {5, 289, 37, 21}},
      {PLACEMENT_CENTRE, {381, 219, 37, 21}},
  };
  for (const auto& [placement, rectangle] : cases) {
    EXPECT_EQ(DrawImageFile(file, placement, 5, 7, false), EFI_SUCCESS);
    EXPECT_EQ(LastBlt(), rectangle);
  }
  // The left edge would be 800 - 37 - 790 = -27, so 27 columns are cut off and 10 remain at x = 0.
  DrawImageFile(file, PLACEMENT_BOTTOM_RIGHT, 790, 0, false);
  EXPECT_THAT(LastBlt(), testing::ElementsAre(0, 579, 10, 21));
  // The custom rectangle clips a picture placed at 0, 0. What lies inside it starts at 30, 1 and
  // measures 37 - 30 = 7 by 21 - 1 = 20.
  gPostScreenSettings = {
      .CustomPlacement = true, .CustomX = 30, .CustomY = 1, .CustomWidth = 500, .CustomHeight = 500};
  DrawImageFile(file, PLACEMENT_TOP_LEFT, 0, 0, false);
  EXPECT_THAT(LastBlt(), testing::ElementsAre(30, 1, 7, 20));

  // With the list emptied first, any entry left at the end would mean that a refused file was
  // partly drawn.
  host::Blts().clear();
  EXPECT_EQ(DrawImageFile(SamplePicture("progressive.jpg"), PLACEMENT_CENTRE, 0, 0, true), EFI_UNSUPPORTED);
  EXPECT_EQ(DrawImageFile(ByteSpan(file).first(file.size() - 60), PLACEMENT_CENTRE, 0, 0, true),
            EFI_UNSUPPORTED);
  EXPECT_TRUE(host::Blts().empty());
}

// A board may have badges and no logo: they are then drawn as they come, and not published as the logo.
TEST_F(PostScreenTest, WithoutALogoTheBadgesAreNeitherScaledNorPublished) {
  // Static, because a lambda without captures can reach it; the protocol holds plain function
  // pointers.
  static decltype(EFI_FIRMWARE_VOLUME2_PROTOCOL::ReadSection) read_section = nullptr;
  static EFI_OEM_BADGING_PROTOCOL badging{[](auto, uint32_t* instance, EFI_BADGING_FORMAT* format,
                                             uint8_t** image, size_t* size, IMAGE_PLACEMENT* placement,
                                             size_t* x, size_t* y) {
    // The caller's counter moves on with each call, so the first call yields the badge and the
    // next one ends the enumeration.
    if ((*instance)++ != 0) return EFI_NOT_FOUND;
    // The file is copied to the pool because this vector is gone once the function returns.
    const ByteVector file = SamplePicture("color24.bmp");
    *format = EfiBadgingFormatBMP;
    *image = static_cast<uint8_t*>(CopyToPool(file));
    *size = file.size();
    *placement = PLACEMENT_TOP_LEFT;
    *x = 5;
    *y = 7;
    return EFI_SUCCESS;
  }};
  StartInMode(PostLogoMode::Unscaled);
  for (const EFI_HANDLE handle : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    // The original function must be saved before it is replaced, or the wrapper would call itself.
    // All of this precedes the console control, which draws the screen.
    read_section = volume->ReadSection;
    volume->ReadSection = [](EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, EFI_SECTION_TYPE type,
                             size_t instance, void** buffer, size_t* size, uint32_t* authentication) {
      return *name == kPostLogoFile ? EFI_NOT_FOUND
                                    : read_section(self, name, type, instance, buffer, size, authentication);
    };
  }
  InstallProtocolOnNewHandle(badging);
  board::InstallConsoleControl();
  // The badge keeps its own 37x21 size at offsets 5 and 7. Other pictures may be drawn too, so one
  // match is enough.
  const auto is_badge = [](const host::BltRectangle& blt) {
    return std::array{blt.X, blt.Y, blt.Width, blt.Height} == std::array<size_t, 4>{5, 7, 37, 21};
  };
  EXPECT_TRUE(std::ranges::any_of(host::Blts(), is_badge));
  EXPECT_FALSE(gPublished);
}

TEST_F(PostScreenTest, A4kScreenGetsTheHintAsAPicture) {
  host::SetDisplayModes({{3840, 2160}});
  ShowInMode(PostLogoMode::Unscaled);
  // The hint is centred and touches the bottom edge: (3840 - 1200) / 2 = 1320 and 2160 - 140 =
  // 2020.
  EXPECT_THAT(LastBlt(), testing::ElementsAre(1320, 2020, 1200, 140));
}

TEST_F(PostScreenTest, AProgressBarStartedAfterTheLogoIsDrawn) {
  ShowInMode(PostLogoMode::Unscaled);
  EXPECT_EQ(gPostManager.StepProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(gPostManager.StartProgressBar(10, 10, 100, 12, 0), EFI_INVALID_PARAMETER);
  // Three steps of 100 / 3 = 33 columns make the bar 99 wide, from column 10 to 108. After one
  // step the fill ends at column 42, while column 108 already shows the right edge.
  gPostManager.StartProgressBar(10, 10, 100, 12, 3);
  gPostManager.StepProgressBar();
  for (const size_t x : {42, 108}) EXPECT_EQ(host::ScreenPixel(x, 15), kBarGrey);
  for (const size_t x : {43, 109}) EXPECT_EQ(host::ScreenPixel(x, 15), kBlack);
  gPostManager.StepProgressBar();
  gPostManager.StepProgressBar();
  host::Blts().clear();
  // The bar was full after its third step, so a fourth draws nothing.
  gPostManager.StepProgressBar();
  EXPECT_TRUE(host::Blts().empty());
}

TEST_F(PostScreenTest, TheVersionLineComesFromTheFirmwaresRecord) {
  ShowInMode(PostLogoMode::TextScreen);
  UpdateTitleStrings();
  EXPECT_NE(GetText(STR_VERSION_LINE).find(settings::kVersion), std::u16string::npos);

  // The record is four characters long, its size leaving out the terminating zero. The literal has
  // static storage, so the pointer stays good after the return.
  LocateProtocol<FIRMWARE_VERSION_PROTOCOL>()->GetRecord = [](uint32_t, const void** data, size_t* size) {
    *data = "2.17";
    *size = 4;
    return EFI_SUCCESS;
  };
  EXPECT_EQ(FormatFirmwareVersionString(u"%x"), std::nullopt);
}

// A shell takes over from the logo: it finds a blank text console with a cursor, and the table no longer
// claims the logo. Only the first of its two protocols counts, and only while it is being started.
TEST_F(PostScreenTest, AShellStartsOnABlankTextConsole) {
  static constexpr EFI_GUID kShellInterface = "47C7B223-C42A-11D2-8E57-00A0C969723B"_guid;
  static constexpr EFI_GUID kShell = "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid;
  // A null handle makes the boot services create a new one, so each call announces the protocol
  // afresh.
  static const auto install = [](const EFI_GUID& guid) {
    static uint8_t interface = 0;
    EFI_HANDLE handle = nullptr;
    gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, &interface);
  };
  // The flags are set while the shell image runs and checked after it returns, since the state at
  // the moment of installation is what counts.
  static bool logo_left = false;
  static bool cursor_shown = false;
  static const auto write = [](const char16_t* text) { gST->ConOut->OutputString(gST->ConOut, text); };

  ShowInMode(PostLogoMode::FitToScreen);
  // Makes sure that the logo covers this pixel, so that finding it black later proves the picture
  // is gone.
  ASSERT_NE(host::ScreenPixel(LogoCentre().first, LogoCentre().second), kBlack);
  AddBootTarget(1, {.ExitStatus = EFI_ABORTED});
  host::Drive& drive = host::Drive::Attach(host::PciPath(8));
  const ByteVector shell = ByteWriter().AsciiString("shell").Take();
  drive.AddFile(u"\\shell.efi", shell);
  host::RegisterImage(shell, {[](EFI_HANDLE, EFI_LOADED_IMAGE_PROTOCOL&) {
                        // This text must vanish when the first protocol is installed, which shows
                        // that the console was cleared.
                        write(u"not yet a shell");
                        install(kShellInterface);
                        logo_left = !host::ConsoleShows(u"not yet a shell") && gPublished->Status == 0 &&
                                    host::ScreenPixel(LogoCentre().first, LogoCentre().second) == kBlack;
                        cursor_shown = gST->ConOut->Mode->CursorVisible;
                        write(u"Shell> ");
                        // The prompt is already on the screen here, and the second protocol must
                        // not wipe it.
                        install(kShell);
                        return EFI_SUCCESS;
                      }});
  StoreBootOption(2, {LOAD_OPTION_ACTIVE,
                      u"Shell",
                      ToVector(CreateFileDevicePath(drive.Handle, u"\\shell.efi").Bytes()),
                      {}});
  LoadBootOptions();

  EXPECT_EQ(BootOptionByNumber(2), EFI_SUCCESS);
  EXPECT_TRUE(logo_left);
  EXPECT_TRUE(cursor_shown);
  EXPECT_TRUE(host::ConsoleShows(u"Shell> "));

  // Option 1 has returned by the time the protocol is installed, so no start is under way and the
  // text must stay.
  BootOptionByNumber(1);
  write(u"after a loader");
  install(kShellInterface);
  EXPECT_TRUE(host::ConsoleShows(u"after a loader"));
}

}  // namespace
