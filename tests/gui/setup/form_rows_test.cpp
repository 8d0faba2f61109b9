/*
 * Drives setup with simulated keys and clicks and checks what its rows show, what they store and
 * where the focus ends up. The first tests use setup's own forms. ForeignForms publishes the forms
 * of a simulated driver, opens them through the Advanced tab and answers their callbacks;
 * SentForms adds a second driver whose forms are sent to the browser from inside such a callback.
 * Storage and callbacks are normally prepared before the forms are opened, and positions are read
 * only once the page is on screen.
 */
#include "engine/browser/form_browser.h"
#include "engine/forms/question_values.h"
#include "engine/front_end.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/variables/cache_save.h"
#include "generated/strings.h"
#include "platform/support/protocols.h"
#include "platform/support/services.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/signature_list.h"
#include "platform/uefi/simple_text_output.h"
#include "post/post_manager.h"
#include "tests/host/graphics.h"
#include "tests/support/boot_targets.h"
#include "tests/support/forms_driver.h"
#include "tests/support/pointer.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

using FormRows = SetupFixture;

TEST_F(FormRows, EditsOfEveryKindAreSaved) {
  EnterSetup();
  Enter("Asset Tag", u"Desk 7");
  GoToTab("Boot");
  Pick("Fast Boot", u"Enabled");
  GoToTab("Advanced");
  Choose("Power Management");
  Choose("ErP Ready");
  host::Press(SCAN_ESC);
  Choose("Onboard Devices");
  Choose("Serial Port");
  // The row reads its text as hexadecimal, so 1f is stored as 31.
  Enter("Interrupt", u"1f");
  // An edit alone already asks for the reset; nothing has been saved at this point.
  EXPECT_TRUE(gResetOnExit);

  host::Press(SCAN_F10);
  host::SaveScreenshot("review");
  host::Press(host::kEnter);
  ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  const auto setup = ReadRecordVariable<SETUP_VARIABLE>().value();
  EXPECT_EQ(TextFromBytes(BytesOf(setup).subspan(offsetof(SETUP_VARIABLE, AssetTag))), u"Desk 7");
  EXPECT_EQ(setup.FastBoot, 1);
  EXPECT_EQ(setup.ErpReady, 1);
  EXPECT_EQ(setup.SerialPortInterrupt, 0x1F);
}

TEST_F(FormRows, ALinkOpensFromItsArrowAsFromItsText) {
  // A point 14 pixels left of the text and halfway down it, which is where the arrow is drawn.
  // Bounds are read at the moment of the call, so the link must be on the current page.
  const auto arrow_of = [](std::u16string_view link) {
    const gfx::Rect text = Find(link)->View->GetBounds();
    return gfx::Point{text.X - 14, text.Y + text.Height / 2};
  };
  EnterSetup();
  Click(arrow_of(u"Security"));
  WaitForAnimations();
  EXPECT_EQ(CurrentFormTitle(), "Security");
  // The page opens with the focus on its link back, and going back puts the focus on the link that
  // was followed.
  EXPECT_EQ(FocusedText(), "Main\\Security");
  Click(arrow_of(u"Main\\Security"));
  WaitForAnimations();
  EXPECT_EQ(CurrentFormTitle(), "Main");
  EXPECT_EQ(FocusedText(), "Security");
}

TEST_F(FormRows, ACheckboxGreysOneRowAndHidesAnotherAtOnce) {
  EnterSetup();
  GoToTab("Advanced");
  Choose("Onboard Devices");
  Choose("Serial Port");
  host::SaveScreenshot("serial on");
  host::Press({SCAN_DOWN, host::kEnter});
  host::SaveScreenshot("serial off");
  // With the port off, the address row stays but is disabled, whereas the interrupt row is gone
  // altogether.
  EXPECT_EQ(ValueNode(u"I/O Address").Widget()->GetState(), ControlState::Disabled);
  EXPECT_FALSE(Shows(u"Interrupt"));
  // Switched on again, both rows take the focus: one step down is the address, the second the
  // interrupt.
  host::Press({host::kEnter, SCAN_DOWN, SCAN_DOWN});
  EXPECT_EQ(FocusedText(), "Interrupt (hex)");
  // '+' and '-' ask the switch for its other state, as Enter does.
  GoTo("Serial Port");
  host::Press(u'-');
  EXPECT_FALSE(Shows(u"Interrupt"));
  host::Press(u'+');
  EXPECT_TRUE(Shows(u"Interrupt"));
}

TEST_F(FormRows, AStoredTimeIsPickedWithoutTouchingTheClock) {
  EnterSetup();
  GoToTab("Advanced");
  Choose("Power Management");
  Choose("Wake by Alarm");
  Choose("Alarm Time");
  host::Press(SCAN_UP);
  host::SaveScreenshot("time picker");
  host::Press(host::kEnter);
  EXPECT_EQ(ValueOf(u"Alarm Time"), "08:00:00");
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  // The picked hour belongs to the stored setting only. The check relies on the host's clock
  // standing at some other hour than 8.
  EXPECT_NE(now.Hour, 8);
}

// The clock of the Main tab, set in its own row: by keys alone, then by the pointer alone.
TEST_F(FormRows, TheSystemClockIsSetInItsRowByKeysOrByPointer) {
  // Asks the firmware anew at each call, so that the checks see the clock itself and not what the
  // row displays.
  const auto now = [] {
    EFI_TIME time{};
    gRT->GetTime(&time, nullptr);
    return time;
  };
  EnterSetup();
  const EFI_TIME before = now();
  GoTo("System Date");
  // The year up, then Tab past the year to Set.
  host::Press({host::kEnter, SCAN_LEFT, SCAN_UP, u'\t'});
  host::SaveScreenshot("date picker on its Set button");
  host::Press(host::kEnter);
  WaitForAnimations();
  EXPECT_EQ(now().Year, before.Year + 1);
  EXPECT_EQ(now().Month, before.Month);

  // Cancel is the last stop; choosing it keeps the clock.
  host::Press({host::kEnter, SCAN_UP, host::Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED), host::kEnter});
  // The day had been raised in the picker, so an unchanged clock shows that Cancel dropped it.
  // Shift+Tab reached Cancel by going backwards from the fields.
  EXPECT_EQ(now().Day, before.Day);

  // A picker that the user leaves keeps what was picked.
  host::Press({host::kEnter, SCAN_LEFT, SCAN_UP});
  // A click on another row is what leaves the picker. The year is now two ahead: one from Set
  // above and one from this visit.
  Click(MiddleOf(Find(u"Asset Tag")->View->GetBounds()));
  EXPECT_EQ(now().Year, before.Year + 2);

  // Hour, minute and second on top, Set and Cancel below them.
  LAYOUT_NODE& time = ValueNode(u"System Time");
  // The first click only opens the picker, and the row grows to hold it. The bounds are therefore
  // read again afterwards, as the next two clicks are measured from the open picker's corners.
  Click(MiddleOf(time.View->GetBounds()));
  const gfx::Rect field = time.View->GetBounds();
  host::SaveScreenshot("time picker of the clock");
  ASSERT_GT(field.Height, 100) << "the picker is open";
  // Near the top left, this raises the hour by one; the click near the bottom left then presses
  // Set.
  Click({field.X + 30, field.Y + 15});
  Click({field.X + 50, field.Y + field.Height - 15});
  WaitForAnimations();
  // The remainder covers a clock at 23, where one hour up gives 0.
  EXPECT_EQ(now().Hour, (before.Hour + 1) % 24);
}

TEST_F(FormRows, AShellThatIsNowhereIsSaidToBeMissing) {
  EnterSetup();
  GoToTab("Exit");
  Choose("Launch EFI Shell");
  host::SaveScreenshot("no shell");
  EXPECT_TRUE(Shows(u"No EFI shell was found"));
  EXPECT_FALSE(Shows(u"Cancel")) << "a notice offers no choice";
}

// What the platform enrolled before setup was entered, not only after F5.
TEST_F(FormRows, TheKeyStoresShowWhatIsEnrolled) {
  StartBoard();
  const std::string_view key = "platform key";
  // The size of one signature is its owner's GUID and its data: 16 + 12 = 28 bytes. The list's own
  // size adds its header to that.
  const auto size = static_cast<uint32_t>(sizeof(EFI_GUID) + key.size());
  const EFI_SIGNATURE_LIST list{EFI_CERT_X509_GUID, uint32_t{sizeof(list)} + size, 0, size};
  // The bytes follow the layout of a signature list: the header, the owner's GUID (zero here),
  // then the data. This has to be written before setup is entered, since the test is about what
  // setup finds on arrival.
  WriteVariable(u"PK", EFI_GLOBAL_VARIABLE, kVariableStoredRuntime,
                ByteWriter().Write(list).Write(EFI_GUID{}).Bytes(BytesOfElements(key)).Take());
  EnterSetup();
  GoToTab("Boot");
  Choose("Secure Boot");
  Choose("Key Management");
  EXPECT_EQ(ValueOf(u"Platform Key (PK)"), "Custom");
  // No such variable was written, so this row shows how an empty store looks beside the enrolled
  // one.
  EXPECT_EQ(ValueOf(u"Key Exchange Keys (KEK)"), "Not installed");
}

TEST_F(FormRows, BootOptionsAreDeletedAndStartedFromTheirRows) {
  // The targets return success when started, which brings the user back to setup, so the test can
  // go on after Target 1 has run.
  for (const uint16_t number : {1, 2, 3}) AddBootTarget(number, {.ExitStatus = EFI_SUCCESS});
  StoreBootOrder({3, 1, 2});
  EnterSetup();
  GoToTab("Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), "Target 3");
  Choose("Target 1");
  // Choosing a target's row starts it at once, by its own number 1, though it stands second in the
  // boot order.
  EXPECT_EQ(StartedOptions(), std::vector<uint16_t>{1});
  host::SaveScreenshot("boot tab");

  Choose("Delete Boot Option");
  host::Press(SCAN_DOWN);
  Pick("Delete Boot Option", u"Target 2");
  host::Press({host::kEnter, SCAN_ESC});
  EXPECT_EQ(CurrentFormTitle(), "Boot");
  // Two options are left, so the third numbered row goes along with the deleted target.
  EXPECT_FALSE(Shows(u"Boot Option #3") || Shows(u"Target 2"));

  // The deletion is still an unsaved edit: F2 and its confirmation bring back both the option and
  // its row. The rows are rebuilt a little later, hence the wait.
  host::Press(SCAN_F2);
  host::Press(host::kEnter);
  EXPECT_TRUE(host::RunUntil([] { return Shows(u"Boot Option #3") && Shows(u"Target 2"); }, 2s));
}

TEST_F(FormRows, RepeatedRowsFollowTheLanguageButton) {
  AddBootTarget(1);
  StoreBootOrder({1});
  EnterSetup();
  GoToTab("Boot");
  ASSERT_TRUE(Shows(u"Boot Option #1"));
  // Two Tabs lead from the page to the language button; Enter opens its list, and Down and Enter
  // take the second language.
  host::Press({u'\t', u'\t', host::kEnter, SCAN_DOWN, host::kEnter});
  ASSERT_EQ(gCurrentLanguageCode, gLanguages.at(1).Code);
  // The row is generated for each boot option rather than fixed in the form, so its label has to
  // be made again in the new language.
  EXPECT_TRUE(host::RunUntil([] { return !Shows(u"Boot Option #1"); }, 2s));
  // The button's own text has changed too, so it is looked up in the language now in use.
  EXPECT_EQ(FocusedText(), UnicodeToAsciiString(GetText(STR_LANGUAGE_BUTTON)));
}

TEST_F(FormRows, TheLanguageChangesAtOnce) {
  EnterSetup();
  Choose("System Language");
  host::SaveScreenshot("drop-down");
  host::Press({SCAN_DOWN, host::kEnter});
  EXPECT_EQ(gCurrentLanguageCode, gLanguages.at(1).Code);
}

// A network driver's forms, once for each adapter.
TEST_F(FormRows, FormsOfEachNetworkAdapterNameItsAddress) {
  constexpr uint8_t kFirst[] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x01};
  constexpr uint8_t kSecond[] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x0A};
  FormsDriver first(ByteVector(16), u"VLAN Configuration", kFirst);
  FormsDriver second(ByteVector(16), u"VLAN Configuration", kSecond);
  // Titles that give the address already, with colons or without.
  FormsDriver own(ByteVector(16), u"Boot Agent (52:54:00:12:34:0a)", kSecond);
  FormsDriver bare(ByteVector(16), u"Port 525400123401", kFirst);
  FormsDriver plain;
  // Everything is published before setup is entered. Two drivers share one title, two have titles
  // that already contain their address, and the last has no address at all.
  for (FormsDriver* driver : {&first, &second, &own, &bare, &plain}) driver->Publish({ifr::Form(1, {})});
  EnterSetup();
  GoToTab("Advanced");
  for (const std::u16string_view title :
       {u"VLAN Configuration (MAC:52:54:00:12:34:01)", u"VLAN Configuration (MAC:52:54:00:12:34:0A)",
        u"Boot Agent (52:54:00:12:34:0a)", u"Port 525400123401", u"Fixture Forms"}) {
    GoTo(UnicodeToAsciiString(std::u16string(title)));
    EXPECT_EQ(FocusedText(), UnicodeToAsciiString(std::u16string(title)));
  }
  host::SaveScreenshot("adapters");
  Choose("VLAN Configuration (MAC:52:54:00:12:34:0A)");
  // The two VLAN entries differ only in the address, so this proves that each one leads to its own
  // driver's page and not to the first of that title.
  EXPECT_EQ(gCurrentPageId, second.Page(1).PageId);
}

// Setup, open at the first form of another driver.
class ForeignForms : public SetupFixture {
 protected:
  // Prepare storage and the callback before calling this, because the page takes its values on
  // opening. A failed assertion here ends only this helper, not the test that called it.
  void Open(const ifr::List& contents) {
    driver_.Publish(contents);
    EnterSetup();
    GoToTab("Advanced");
    Choose("Fixture Forms");
    ASSERT_EQ(gCurrentPageId, driver_.Page(1).PageId);
  }

  // Presses a button whose callback does `work`.
  void RunInCallback(std::function<void()> work) {
    // The callback keeps its own copy of the work and stays in place after this returns, so
    // pressing the button again runs it again. Whatever the work refers to must live as long as
    // the test does.
    driver_.OnCallback = [work](const FormsDriver::Call& call) {
      // A button press may bring several actions; doing the work for this one alone keeps it to
      // one run a press.
      if (call.Action == EFI_BROWSER_ACTION_CHANGING) work();
      return EFI_SUCCESS;
    };
    Open({ifr::Form(
        1, {ifr::Action({.Id = 1, .Flags = ifr::kInteractive, .Store = ifr::kNoStore, .Prompt = first_})})});
    Choose("First");
  }

  // The screen where the pointer's picture is drawn when it stands at `at`.
  static std::vector<uint32_t> UnderPointer(gfx::Point at) {
    // Takes a square of 32 by 32 pixels, row by row, with its top left corner at the given point.
    // Two samples of the same place differ if the pointer was drawn in one of them, so the page
    // beneath must not change in between.
    constexpr int32_t kCursorSize = 32;
    std::vector<uint32_t> pixels;
    for (int32_t y = at.Y; y < at.Y + kCursorSize; ++y) {
      for (int32_t x = at.X; x < at.X + kCursorSize; ++x) pixels.push_back(host::ScreenPixel(x, y));
    }
    return pixels;
  }

  // Must stay above the string identifiers, whose initialisers add their texts to it; members are
  // built in the order of their declaration.
  FormsDriver driver_;
  const EFI_STRING_ID first_ = driver_.AddString(u"First");
  const EFI_STRING_ID second_ = driver_.AddString(u"Second");
};

// The arrow of a page only on a reference to another form; a reference to none runs its callback.
TEST_F(ForeignForms, OnlyARowThatOpensAPageHasAnArrow) {
  const EFI_STRING_ID commit = driver_.AddString(u"Commit Changes");
  Open({ifr::Form(
            1,
            {ifr::Ref(2, {.Id = 1, .Store = ifr::kNoStore, .Prompt = first_}),
             ifr::Ref(0, {.Id = 2, .Flags = ifr::kInteractive, .Store = ifr::kNoStore, .Prompt = commit}),
             ifr::Action({.Id = 3, .Flags = ifr::kInteractive, .Store = ifr::kNoStore, .Prompt = second_})}),
        ifr::Form(2, {ifr::Subtitle()}, 0)});
  host::SaveScreenshot("links and actions");
  // The parent of the text holds the whole row: two children are the text and its arrow, one is
  // the text alone.
  EXPECT_EQ(Find(u"First")->Parent->Children.size(), 2u);
  EXPECT_EQ(Find(u"Commit Changes")->Parent->Children.size(), 1u);
  EXPECT_EQ(Find(u"Second")->Parent->Children.size(), 1u);
  // A reference to no form is laid out like a plain action, starting at the same place, with no
  // gap left for an arrow.
  EXPECT_EQ(Find(u"Second")->View->GetBounds().X, Find(u"Commit Changes")->View->GetBounds().X);
}

TEST_F(ForeignForms, ARefusedValueSnapsBack) {
  driver_.Storage[0] = 7;
  driver_.OnCallback = [](const FormsDriver::Call& call) {
    // Refusing the change while it is still being made is what keeps the old value; the other
    // actions are simply not handled.
    return call.Action == EFI_BROWSER_ACTION_CHANGING ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
  };
  Open({ifr::Form(1, {ifr::Numeric({.Id = 1, .Flags = ifr::kInteractive, .Prompt = first_})})});
  Enter("First", u"9");
  // The typed 9 is gone from the control, which shows the stored 7 again.
  EXPECT_EQ(ValueNode(u"First").Widget()->GetValue().Number(), 7u);
}

TEST_F(ForeignForms, AWideOneOfWithoutAValidValueIsMendedWhole) {
  // Filled with EE, the four bytes match neither option, so the question has no valid value when
  // the form opens.
  driver_.Storage.assign(16, 0xEE);
  constexpr uint8_t kWide = EFI_IFR_TYPE_NUM_SIZE_32;
  // Both values have zero in their low 16 bits, so code that compared or wrote only the low bytes
  // could not tell them apart or clear the old ones.
  Open({ifr::Form(
      1, {ifr::OneOf({.Id = 1, .Prompt = first_},
                     {ifr::Option(0x30000, 0, kWide, first_), ifr::Option(0x20000, 0, kWide, second_)},
                     kWide)})});
  EXPECT_EQ(ValueOf(u"First"), "Second");
  // All four bytes are replaced: any EE left over would show here. The value taken is the lower
  // one, though it is listed second.
  EXPECT_EQ(ReadControlNumber(driver_.Control(1)), 0x20000u);
}

TEST_F(ForeignForms, AReplacedFormKeepsTheUserOnItsRowAndAWithdrawnOneSendsThemBack) {
  const auto question = ifr::Checkbox({.Id = 1, .Prompt = first_});
  Open({ifr::Form(1, {question})});
  GoTo("First");
  // The new form keeps question 1 and adds a second one. The page is rebuilt from scratch, and the
  // focus has to find the question again.
  driver_.Publish({ifr::Form(1, {question, ifr::Numeric({.Id = 2, .Offset = 1, .Prompt = second_})})});
  ASSERT_TRUE(host::RunUntil([] { return Shows(u"Second"); }, 1s));
  EXPECT_EQ(FocusedText(), "First");

  // With its forms gone the open page has nothing behind it, so the user lands on the Advanced
  // tab, where the link to it has vanished as well.
  driver_.Withdraw();
  ASSERT_TRUE(host::RunUntil([] { return CurrentFormTitle() == "Advanced"; }, 2s));
  EXPECT_FALSE(Shows(u"Fixture Forms"));
}

// As a driver's own file chooser does: a cleared screen, text, and a cleared screen on leaving.
void DrawTextScreen() {
  auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const host::DisplaySize size = host::ScreenSize();
  // Fills the whole screen with black directly, behind setup's back, so setup can't know from its
  // own drawing that its page has been lost.
  gop->Blt(gop, &black, EfiBltVideoFill, 0, 0, 0, 0, size.Width, size.Height, 0);
  gST->ConOut->ClearScreen(gST->ConOut);
  gST->ConOut->OutputString(gST->ConOut, const_cast<char16_t*>(u"File Explorer"));
  gST->ConOut->ClearScreen(gST->ConOut);
}

TEST_F(ForeignForms, ADriverThatDrawsOnTheTextConsoleIsPaintedOver) {
  RunInCallback(DrawTextScreen);
  WaitForAnimations();
  host::SaveScreenshot("after a driver's text screen");
  // The value is opaque black, as the driver left the screen. Anything else in this corner means
  // that the page was painted again.
  EXPECT_NE(host::ScreenPixel(4, 4), 0xFF000000u);
  EXPECT_EQ(FocusedText(), "First");
}

// A driver's box of its own, such as "please reset the platform", drawn from the callback of a changed value,
// takes the keys and clicks that the user gives it; none of them reaches setup's page afterwards.
TEST_F(ForeignForms, TheBoxOfAValueChangesCallbackIsPaintedOverAndItsInputIsNotReplayed) {
  // Filled in after the page is open, as the tab has no position earlier. The callback holds a
  // reference and so sees the later value.
  gfx::Point boot_tab{};
  driver_.OnCallback = [&boot_tab](const FormsDriver::Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
    DrawTextScreen();
    // The key and the click stand for input meant for the box. Replayed on the page, Esc would
    // leave it and the click would open the Boot tab; the checks of title and focus below rule out
    // both.
    host::QueueKey(SCAN_ESC);
    QueueClick(boot_tab);
    return EFI_SUCCESS;
  };
  Open({ifr::Form(1, {ifr::Checkbox({.Id = 1, .Flags = ifr::kInteractive, .Prompt = first_})})});
  boot_tab = MiddleOf(Find(u"Boot")->View->GetBounds());
  GoTo("First");
  host::Press(host::kEnter);
  WaitForAnimations();
  host::SaveScreenshot("after a driver's box");
  EXPECT_NE(host::ScreenPixel(4, 4), 0xFF000000u);
  // The callback accepted the change, so the new value is stored even though the screen was drawn
  // over in between.
  EXPECT_EQ(ReadControlNumber(driver_.Control(1)), 1u);
  EXPECT_EQ(CurrentFormTitle(), "Fixture Forms");
  EXPECT_EQ(FocusedText(), "First");
}

// The pointer cannot act on a driver's box, so it is not drawn over one; once the box has gone it is drawn
// where the mouse went meanwhile, not where it was.
TEST_F(ForeignForms, ThePointerIsHiddenWhileADriversBoxIsUp) {
  // The three points lie far enough apart that the 32-pixel squares sampled at them never overlap.
  constexpr gfx::Point kBefore{300, 560};
  constexpr gfx::Point kAfter{500, 600};
  constexpr gfx::Point kAway{100, 640};
  std::vector<uint32_t> during_box;
  driver_.OnCallback = [&](const FormsDriver::Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
    during_box = UnderPointer(kBefore);
    QueueClick(kAfter);
    return EFI_SUCCESS;
  };
  Open({ifr::Form(1, {ifr::Checkbox({.Id = 1, .Flags = ifr::kInteractive, .Prompt = first_})})});
  GoTo("First");
  MovePointer(kBefore);
  const std::vector<uint32_t> before_box = UnderPointer(kBefore);
  host::Press(host::kEnter);
  WaitForAnimations();
  host::SaveScreenshot("pointer after a driver's box");
  const std::vector<uint32_t> after_box = UnderPointer(kAfter);
  const std::vector<uint32_t> left_behind = UnderPointer(kBefore);
  // Moving the pointer away uncovers both places, and the samples taken now are the bare page to
  // compare with. The pointer was drawn before the box, absent during it, not put back at its old
  // place, and drawn at the new one.
  MovePointer(kAway);
  EXPECT_NE(before_box, UnderPointer(kBefore));
  EXPECT_EQ(during_box, UnderPointer(kBefore));
  EXPECT_EQ(left_behind, UnderPointer(kBefore));
  EXPECT_NE(after_box, UnderPointer(kAfter));
}

// A driver's file chooser: from a callback, it publishes forms of its own and sends them to the browser.
class SentForms : public ForeignForms {
 protected:
  // The work does not return from SendForm until the sent form ends, so the callback of the first
  // button is still running while the test goes on pressing keys.
  void SendChooser() {
    RunInCallback([this] {
      chooser_.Publish({ifr::Form(
          1,
          {ifr::Action({.Id = 1, .Flags = ifr::kInteractive, .Store = ifr::kNoStore, .Prompt = entry_})})});
      EFI_HII_HANDLE handle = chooser_.HiiHandle();
      // Starts as an exit request, so that the answer of none expected later can only have been
      // written by SendForm.
      EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_EXIT;
      sent_ = gFormBrowser2.SendForm(&gFormBrowser2, &handle, 1, nullptr, 0, nullptr, &request);
      request_ = request;
      // Withdrawn only after SendForm has returned, since the form is on screen until then.
      chooser_.Withdraw();
    });
    ASSERT_TRUE(host::RunUntil([] { return Shows(u"Entry One"); }, 1s));
    host::SaveScreenshot("sent form");
    // The status still has its initial value, which shows that the call has not yet come back.
    EXPECT_EQ(sent_, EFI_NOT_STARTED);
  }

  // Common end of both ways out. The chooser's exit closes its own form only: SendForm succeeds,
  // passes no request on, and the user is again on the button that started it.
  void ExpectBackWhereTheUserWas() {
    ASSERT_TRUE(host::RunUntil([this] { return sent_ != EFI_NOT_STARTED; }, 1s));
    WaitForAnimations();
    EXPECT_EQ(sent_, EFI_SUCCESS);
    EXPECT_EQ(request_, EFI_BROWSER_ACTION_REQUEST_NONE);
    EXPECT_EQ(CurrentFormTitle(), "Fixture Forms");
    EXPECT_EQ(FocusedText(), "First");
  }

  FormsDriver chooser_{ByteVector(16), u"Chooser"};
  const EFI_STRING_ID entry_ = chooser_.AddString(u"Entry One");
  EFI_STATUS sent_ = EFI_NOT_STARTED;
  EFI_BROWSER_ACTION_REQUEST request_ = EFI_BROWSER_ACTION_REQUEST_EXIT;
};

TEST_F(SentForms, AreShownAmongThePagesAndEndWhenTheirDriverAsksToExit) {
  SendChooser();
  chooser_.OnCallback = [](const FormsDriver::Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
    *call.Request = EFI_BROWSER_ACTION_REQUEST_EXIT;
    return EFI_SUCCESS;
  };
  // Inside the driver's call, but on a page of setup's own: the pointer is drawn.
  constexpr gfx::Point kEmpty{300, 560};
  MovePointer(kEmpty);
  // Sampled with the pointer resting there. The click on the entry then takes the pointer away,
  // and the difference shows that it had been drawn.
  const std::vector<uint32_t> pointer = UnderPointer(kEmpty);
  ClickText(u"Entry One");
  EXPECT_NE(pointer, UnderPointer(kEmpty));
  ExpectBackWhereTheUserWas();
  EXPECT_THAT(chooser_.Actions, testing::Contains(EFI_BROWSER_ACTION_CHANGING));
}

TEST_F(SentForms, EndWhenTheUserGoesBackFromThem) {
  SendChooser();
  // Esc needs no callback from the chooser, yet the waiting driver gets the same answer as after
  // an exit.
  host::Press(SCAN_ESC);
  ExpectBackWhereTheUserWas();
}

TEST_F(ForeignForms, ProgressStopsAt99AndShowsDots) {
  std::vector<std::string> lines;
  RunInCallback([&] {
    void* box = nullptr;
    gPostManager.ShowProgressMessageBox(PROGRESS_BOX_CREATE, u"Work", u"Please wait", nullptr, 0, &box,
                                        nullptr);
    // 42 is shown as it is, while 100 is held at 99. Each further call that brings no progress
    // adds a dot, so the last three give none, one and two.
    for (const size_t percent : {42, 100, 100, 100}) {
      gPostManager.ShowProgressMessageBox(PROGRESS_BOX_UPDATE, nullptr, nullptr, nullptr, percent, &box,
                                          nullptr);
      // Read inside the callback, while the box is up; it is closed before the button's work ends.
      lines.push_back(UnicodeToAsciiString(Find(u"Progress")->Item.ShownValue.Text()));
      if (percent == 42) host::SaveScreenshot("progress");
      EXPECT_TRUE(Shows(u"Please wait"));
    }
    gPostManager.ShowProgressMessageBox(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr);
  });
  WaitForAnimations();
  EXPECT_EQ(lines, (std::vector<std::string>{"Progress: 42%", "Progress: 99%", "Progress: 99%.",
                                             "Progress: 99%.."}));
  EXPECT_EQ(FocusedText(), "First");
}

TEST_F(ForeignForms, TheOptionListAnswersWithTheCallersIndexAndForgetsIt) {
  POST_MENU_ITEM items[3] = {};
  items[0].Token = first_;
  // The hidden item takes a place in the array but no row, which makes row numbers and array
  // indexes differ.
  items[1].Token = kMenuHiddenToken;
  items[2].Token = second_;
  // A value that belongs to no item, so that a selection left untouched can be told from one that
  // was made.
  uint16_t selection = 9;
  EFI_STATUS status = EFI_NOT_READY;
  RunInCallback([&] {
    status = gPostManager.ShowPostMenu(driver_.HiiHandle(), ifr::kTitle, ifr::kHelp, items, 3, &selection);
  });
  host::SaveScreenshot("option list");
  host::Press({SCAN_DOWN, host::kEnter});
  EXPECT_EQ(status, EFI_SUCCESS);
  // One step down is the second visible row, which is item 2 of the caller's array and not 1.
  EXPECT_EQ(selection, 2);

  // Esc ends it without a row, as Ok and Cancel do.
  selection = 9;
  // Enter presses the button again and opens a fresh list. Had the earlier choice been remembered,
  // it would come back here in place of the untouched 9.
  host::Press({host::kEnter, SCAN_ESC});
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(selection, 9);
}

TEST_F(ForeignForms, AFormsetThatArrivesUnderAMessageBoxWaitsForIt) {
  FormsDriver late(ByteVector(16), u"Late Forms");
  // Setup keeps the number of pages made for other drivers' forms in a variable; a new formset has
  // been taken in once this number rises.
  const auto count = [] {
    return ReadVariableAs<uint64_t>(kDynamicPageCountName, kDynamicPageCountGuid).value();
  };
  uint8_t answer = kButtonNone;
  RunInCallback([&] { gPostManager.ShowPostMessageBox(u"Title", u"Go on?", MESSAGE_BOX_YES_NO, &answer); });
  // Taken while the box is open and before the late forms arrive, so any growth is due to them.
  const uint64_t before = count();
  late.Publish({ifr::Form(1, {ifr::Checkbox({.Id = 1})})});
  // The key presses also give setup a chance to notice the new forms. It must leave them alone, as
  // the count shows, and keep the focus within the box.
  host::Press({SCAN_RIGHT, SCAN_RIGHT});
  EXPECT_EQ(FocusedText(), "Yes");
  EXPECT_EQ(count(), before);

  host::Press(host::kEnter);
  EXPECT_EQ(answer, kButtonOkOrYes);
  // Once the box is answered, the waiting forms are taken in.
  EXPECT_EQ(count(), before + 1);
}

TEST_F(ForeignForms, TheEditBoxKeepsToTheCallersBuffer) {
  // Room for four characters and the terminator. Two are there already, so of the four typed only
  // c and d fit.
  char16_t text[5] = u"ab";
  RunInCallback([&] { gFrontEnd->ShowEditBox(nullptr, 0, 0, text); });
  host::Type(u"cdef");
  host::SaveScreenshot("edit box");
  ClickText(u"Ok");
  EXPECT_EQ(std::u16string(text), u"abcd");
  EXPECT_EQ(FocusedText(), "First");
}

TEST_F(ForeignForms, SignedAndHexadecimalNumbersAreShownAndSteppedAsTheirDriverMeansThem) {
  // As a signed byte FB is -5. The second number takes two bytes from offset 2, low byte first,
  // and so starts as 1F.
  driver_.Storage[0] = 0xFB;
  driver_.Storage[2] = 0x1F;
  // From -10 to 10 in one byte, and from 0 to 0x300 in two, shown in hexadecimal.
  constexpr size_t kFlags = sizeof(EFI_IFR_OP_HEADER) + sizeof(EFI_IFR_QUESTION_HEADER);
  ifr::Ops small = ifr::Numeric({.Id = 1, .Prompt = first_}, {}, EFI_IFR_TYPE_NUM_SIZE_8, 10);
  // The flags byte is changed by hand to make the number signed; the byte after it is the minimum,
  // which as -10 is stored as F6.
  small[kFlags] = EFI_IFR_TYPE_NUM_SIZE_8 | EFI_IFR_DISPLAY_INT_DEC;
  small[kFlags + 1] = static_cast<uint8_t>(-10);
  ifr::Ops hex = ifr::Numeric({.Id = 2, .Offset = 2, .Prompt = second_}, {}, EFI_IFR_TYPE_NUM_SIZE_16, 0x300);
  hex[kFlags] = EFI_IFR_TYPE_NUM_SIZE_16 | EFI_IFR_DISPLAY_UINT_HEX;
  Open({ifr::Form(1, {small, hex})});
  EXPECT_EQ(ValueOf(u"First"), "-5");
  EXPECT_EQ(ValueOf(u"Second"), "1F");

  Enter("Second", u"2aB");
  // Digits are accepted in either case, and the number is written across both of its bytes.
  EXPECT_EQ(ReadControlNumber(driver_.Control(2)), 0x2ABu);
  GoTo("First");
  // Nine steps down from -5 would pass the minimum. The value stops at -10, neither going below it
  // nor wrapping round to 10.
  for (int step = 0; step < 9; ++step) host::Press(u'-');
  host::Press(host::kEnter);
  EXPECT_EQ(ValueOf(u"First"), "-10");
  EXPECT_EQ(ReadControlNumber(driver_.Control(1)), 0xF6u);
}

TEST_F(ForeignForms, AChangeAfterWhichTheDriverLaysItsFormOutAnewKeepsTheFocusOnItsQuestion) {
  const auto choice = ifr::OneOf({.Id = 1, .Flags = ifr::kInteractive, .Prompt = first_},
                                 {ifr::Option(0, 0, EFI_IFR_TYPE_NUM_SIZE_8, first_),
                                  ifr::Option(1, 0, EFI_IFR_TYPE_NUM_SIZE_8, second_)});
  const auto number = ifr::Numeric({.Id = 2, .Offset = 1, .Prompt = second_});
  const EFI_STRING_ID added = driver_.AddString(u"Added");
  // Publishing from inside the callback replaces the very form whose question is being changed. It
  // waits for the changed action, when the new value has been accepted.
  driver_.OnCallback = [&](const FormsDriver::Call& call) {
    // As a driver does that shows more settings for the option chosen: its form gains a row above.
    if (call.Action == EFI_BROWSER_ACTION_CHANGED && call.Value->U8 == 1)
      driver_.Publish(
          {ifr::Form(1, {ifr::Checkbox({.Id = 3, .Offset = 3, .Prompt = added}), choice, number})});
    return EFI_SUCCESS;
  };
  Open({ifr::Form(1, {choice, number})});
  Pick("First", u"Second");
  ASSERT_TRUE(host::RunUntil([] { return Shows(u"Added"); }, 1s));
  // The question has moved one row down. Its identifier is the same, and the focus follows that
  // rather than the position.
  EXPECT_EQ(FocusedText(), "First");
}

TEST_F(ForeignForms, AWakeUpDateAndTimeShowAndSetTheAlarm) {
  constexpr uint8_t kWakeUp = EFI_QF_STORAGE_WAKEUP;
  Open({ifr::Form(
      1, {ifr::Date({.Id = 1, .Flags = ifr::kInteractive, .Store = ifr::kNoStore, .Prompt = first_}, kWakeUp),
          ifr::Time({.Id = 2, .Store = ifr::kNoStore, .Prompt = second_}, kWakeUp)})});
  // The alarm that the host holds at the start; the date and the time are two views of the same
  // one.
  EXPECT_EQ(ValueOf(u"First"), "03/10/2024");
  EXPECT_EQ(ValueOf(u"Second"), "06:00:00");

  GoTo("First");
  host::Press({host::kEnter, SCAN_UP, host::kEnter});
  WaitForAnimations();
  BOOLEAN enabled = false;
  BOOLEAN pending = false;
  EFI_TIME alarm{};
  ASSERT_EQ(gRT->GetWakeupTime(&enabled, &pending, &alarm), EFI_SUCCESS);
  EXPECT_TRUE(enabled);
  char shown[16];
  // Which part of the date Up moves is left open: the expected text is made from the alarm itself,
  // and the next check makes sure that it did move.
  std::snprintf(shown, sizeof(shown), "%02u/%02u/%u", alarm.Month, alarm.Day, alarm.Year);
  EXPECT_EQ(ValueOf(u"First"), shown);
  EXPECT_NE(ValueOf(u"First"), "03/10/2024");
  // The alarm is set as a whole, so a new date must carry the old time along.
  EXPECT_EQ(ValueOf(u"Second"), "06:00:00");
  // The alarm is the question's storage: its driver is not told of the change, nor its store written.
  EXPECT_EQ(driver_.Storage, ByteVector(16));
  // The date is marked interactive, so this is no mere lack of a callback: the change went to the
  // alarm without asking the driver.
  EXPECT_THAT(driver_.Actions, testing::Not(testing::Contains(EFI_BROWSER_ACTION_CHANGING)));
}

}  // namespace
