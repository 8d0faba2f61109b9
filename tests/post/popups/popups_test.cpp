#include <gmock/gmock.h>

#include <map>

#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/text/drawing.h"
#include "generated/strings.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "post/boot/language_list.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/text_console.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"

namespace {

using host::ConsoleShows;
using host::kEnter;

constexpr uint8_t kWhiteOnBlue = 0x1F;
constexpr uint8_t kHighlight = 0x0F;

class PopupTest : public testing::Test {
 protected:
  PopupTest() {
    StartDriver();
    gLanguages = {{"en-US"}};
    SetTextModeForScreenSize();
    gPostState = POST_STATE_WAITING_FOR_KEYS;
  }

  // Runs until the popup waits for a key.
  void Open(std::function<EFI_STATUS()> member) {
    ClearScreen();
    host::Start([this, member] { status = member(); });
    host::RunFor(std::chrono::milliseconds(200));
  }

  EFI_STATUS Close(std::initializer_list<host::Key> keys) {
    host::Press(keys);
    EXPECT_EQ(host::State(), host::FirmwareState::Returned) << host::ConsoleDump();
    return status;
  }

  void OpenBox(const std::u16string& message, MESSAGE_BOX_TYPE type) {
    Open([=, this] { return gPostManager.ShowPostMessageBox(u"T", message.c_str(), type, &button); });
  }

  void OpenMenu(uint16_t first) {
    selection = first;
    Open([this] {
      return gPostManager.ShowPostMenu(nullptr, STR_WARNING, STR_BOOT_MENU_LEGEND, items.data(), items.size(),
                                       &selection);
    });
  }

  void MakeItems(int count) {
    for (int i = 0; i < count; ++i)
      items.push_back({NewStringAllLanguages(gHiiHandle, FormatText(u"item %02d", i))});
  }

  static uint8_t AttributeOf(std::u16string_view text) {
    return host::ConsoleAttribute(host::FindOnConsole(text).value());
  }
  static size_t FrameWidth() {
    return host::FindOnConsole(u"┐")->Column - host::FindOnConsole(u"┌")->Column + 1;
  }

  static size_t CountOnConsole(char16_t character) {
    size_t count = 0;
    for (size_t row = 0; row < gScreenRows; ++row)
      count += std::ranges::count(host::ConsoleRow(row), character);
    return count;
  }

  EFI_STATUS status = EFI_NOT_STARTED;
  uint8_t button = kButtonNone;
  std::vector<POST_MENU_ITEM> items;
  uint16_t selection = 0;
};

TEST_F(PopupTest, AYesNoBoxGivesItsButton) {
  OpenBox(u"?", MESSAGE_BOX_YES_NO);
  EXPECT_TRUE(ConsoleShows(u"Yes No")) << host::ConsoleDump();
  EXPECT_EQ(AttributeOf(u"Yes"), kHighlight);
  EXPECT_EQ(AttributeOf(u"No"), kWhiteOnBlue);
  Close({kEnter});
  EXPECT_EQ(button, 0);

  const auto answer = [this](MESSAGE_BOX_TYPE type, std::initializer_list<host::Key> keys) {
    OpenBox(u"?", type);
    Close(keys);
    return button;
  };
  EXPECT_EQ(answer(MESSAGE_BOX_YES_NO, {SCAN_RIGHT, kEnter}), 1);
  EXPECT_EQ(answer(MESSAGE_BOX_YES_NO, {SCAN_RIGHT, SCAN_LEFT, kEnter}), 0);
  EXPECT_EQ(answer(MESSAGE_BOX_YES_NO, {SCAN_ESC}), 1);
  EXPECT_EQ(answer(MESSAGE_BOX_OK, {SCAN_ESC}), 1);
  EXPECT_EQ(answer(MESSAGE_BOX_CUSTOM_BUTTONS, {SCAN_RIGHT, kEnter}), 0);
}

TEST_F(PopupTest, ButtonsAreInThePlatformsLanguageAndOtherDriversTextsInTheirOwn) {
  FormsDriver other;
  const EFI_STRING_ID english = other.AddString(u"English only");
  other.Publish({});
  WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOf("fr-FR"));
  gCurrentLanguageCode.clear();
  OpenBox(GetText(other.HiiHandle(), english), MESSAGE_BOX_YES_NO);
  EXPECT_TRUE(ConsoleShows(u"Oui") && ConsoleShows(u"English only")) << host::ConsoleDump();
  Close({kEnter});

  DeleteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE);
  gCurrentLanguageCode.clear();
  OpenBox(u"?", MESSAGE_BOX_YES_NO);
  EXPECT_TRUE(ConsoleShows(u"Yes"));
}

TEST_F(PopupTest, LongMessagesAreWrappedAndClipped) {
  OpenBox(std::u16string(60, u'w'), MESSAGE_BOX_OK);
  EXPECT_EQ(FrameWidth(), 45);
  EXPECT_EQ(CountOnConsole(u'w'), 60);
  Close({kEnter});

  std::u16string lines;
  for (int i = 0; i < 2000; ++i) lines += u"line\r\n";
  OpenBox(lines, MESSAGE_BOX_OK);
  EXPECT_TRUE(ConsoleShows(u"Ok") && ConsoleShows(u"┌") && ConsoleShows(u"┘")) << host::ConsoleDump();
  Close({kEnter});
}

TEST_F(PopupTest, ABoxInANotificationGetsItsKeyAndLeavesNoTraceOnThePostScreen) {
  gPostState = POST_STATE_TEXT_SCREEN;
  Open([this] {
    const TplGuard in_notification(TPL_CALLBACK);
    return gPostManager.ShowPostMessageBox(u"T", u"Sure?", MESSAGE_BOX_YES_NO, &button);
  });
  EXPECT_TRUE(ConsoleShows(u"Sure?"));
  Close({SCAN_RIGHT, kEnter});
  EXPECT_EQ(button, 1);
  EXPECT_FALSE(ConsoleShows(u"Sure?"));
}

TEST_F(PopupTest, AListedKeyEndsABoxWithoutAChoice) {
  const EFI_STRING_ID buttons[] = {STR_OK, STR_CANCEL, STR_YES, STR_NO, STR_ERROR};
  const POST_HOT_KEY listed{SCAN_F10};
  POST_HOT_KEY key{};
  const auto show = [&](uint16_t count) {
    return gPostManager.ShowMessageBoxWithKeys(u"T", u"Text", nullptr, kBoxStyleError,
                                               MESSAGE_BOX_CUSTOM_BUTTONS, buttons, count, &listed, 1,
                                               &button, &key);
  };
  EXPECT_EQ(show(5), EFI_UNSUPPORTED);

  Open([&] { return show(4); });
  EXPECT_EQ(AttributeOf(u"Cancel"), 0x4F);
  Close({SCAN_F9, SCAN_F10});
  EXPECT_EQ(key.ScanCode, SCAN_F10);
  EXPECT_EQ(button, kButtonNone);

  Open([&] { return show(4); });
  Close({SCAN_RIGHT, SCAN_RIGHT, kEnter});
  EXPECT_EQ(button, 2);

  // A button whose text is missing is left out, and the others keep their numbers.
  const EFI_STRING_ID with_missing[] = {STR_YES, 0x7FFF, STR_NO};
  Open([&] {
    return gPostManager.ShowMessageBoxWithKeys(u"T", u"Text", nullptr, kBoxStyleError,
                                               MESSAGE_BOX_CUSTOM_BUTTONS, with_missing, 3, nullptr, 0,
                                               &button, nullptr);
  });
  EXPECT_TRUE(ConsoleShows(u"Yes") && ConsoleShows(u"No")) << host::ConsoleDump();
  host::Press({SCAN_RIGHT});
  EXPECT_EQ(AttributeOf(u"No"), kHighlight) << host::ConsoleDump();
  Close({kEnter});
  EXPECT_EQ(button, 2);
}

TEST_F(PopupTest, AProgressBoxFillsAndChecksItsHandle) {
  void* box = nullptr;
  POST_HOT_KEY key{};
  const auto run = [&](PROGRESS_BOX_OPERATION operation, size_t percent) {
    return gPostManager.ShowProgressMessageBox(operation, u"T", std::u16string(41, u'm').c_str(), u"Wait",
                                               percent, &box, &key);
  };
  EXPECT_EQ(run(PROGRESS_BOX_UPDATE, 1), EFI_UNSUPPORTED);
  run(PROGRESS_BOX_CREATE, 0);
  run(PROGRESS_BOX_UPDATE, 37);
  EXPECT_TRUE(ConsoleShows(u"37%") && ConsoleShows(u"Wait"));
  EXPECT_EQ(CountOnConsole(BLOCKELEMENT_FULL_BLOCK), 13);
  host::QueueKey(SCAN_ESC);
  run(PROGRESS_BOX_UPDATE, 100);
  EXPECT_EQ(CountOnConsole(BLOCKELEMENT_FULL_BLOCK), 43);
  EXPECT_EQ(key.ScanCode, SCAN_ESC);
  EXPECT_EQ(run(PROGRESS_BOX_CLOSE, 0), EFI_SUCCESS);
  EXPECT_EQ(run(PROGRESS_BOX_CLOSE, 0), EFI_UNSUPPORTED);
}

TEST_F(PopupTest, AnInformationBoxIsClosedByItsOwnTimerOnly) {
  gPostState = POST_STATE_SETUP_RUNNING;
  gPostManager.ShowInfoBox(u"T", u"first", 1, nullptr);
  gPostManager.ShowInfoBox(u"T", u"second", 20, nullptr);
  host::Advance(std::chrono::seconds(19));
  EXPECT_TRUE(ConsoleShows(u"second"));
  host::Advance(std::chrono::seconds(2));
  EXPECT_FALSE(ConsoleShows(u"second") || ConsoleShows(u"first"));
}

TEST_F(PopupTest, ALongMenuScrollsWrapsAndSkips) {
  MakeItems(30);
  items[1].State = MENU_ITEM_NOT_SELECTABLE;
  OpenMenu(0);
  EXPECT_TRUE(ConsoleShows(u"item 18") && !ConsoleShows(u"item 19") && ConsoleShows(u"▲") &&
              ConsoleShows(u"▼") && ConsoleShows(u"ESC to boot"))
      << host::ConsoleDump();
  host::Press(SCAN_UP);
  EXPECT_EQ(AttributeOf(u"item 29"), kHighlight);
  EXPECT_EQ(Close({kEnter}), EFI_SUCCESS);
  EXPECT_EQ(selection, 29);

  OpenMenu(500);
  Close({SCAN_DOWN, kEnter});
  EXPECT_EQ(selection, 2);
  OpenMenu(1);
  EXPECT_EQ(AttributeOf(u"item 00"), kHighlight);
  EXPECT_EQ(Close({SCAN_ESC}), EFI_ABORTED);
}

TEST_F(PopupTest, MenuHotKeysAndCallbacks) {
  MakeItems(4);
  items[0].Context = reinterpret_cast<uintptr_t>(&items[0]);
  items[0].Callback = [](uint64_t item, void*, uint16_t*, void*) {
    reinterpret_cast<POST_MENU_ITEM*>(item)->State = MENU_ITEM_NOT_SELECTABLE;
  };
  items[1] = {items[1].Token, {SCAN_F5}, nullptr, 0, MENU_ITEM_HIDDEN};
  items[2] = {items[2].Token, {SCAN_F6}, nullptr, 0, MENU_ITEM_ABORT_KEY};
  OpenMenu(0);
  EXPECT_FALSE(ConsoleShows(u"item 01") || ConsoleShows(u"item 02"));
  Close({kEnter, SCAN_ESC, kEnter});
  EXPECT_EQ(selection, 3);
  OpenMenu(0);
  Close({SCAN_F5});
  EXPECT_EQ(selection, 1);

  items[3].State = MENU_ITEM_NOT_SELECTABLE;
  OpenMenu(0);
  EXPECT_EQ(Close({SCAN_UP, SCAN_DOWN, kEnter, SCAN_F6}), EFI_ABORTED);
  items[0].Token = items[3].Token = kMenuHiddenToken;
  OpenMenu(0);
  EXPECT_EQ(Close({}), EFI_UNSUPPORTED);
}

TEST_F(PopupTest, EntryFieldsTakeWhatSuitsThem) {
  char16_t texts[4][5] = {u"", u"", u"1", u""};
  TEXT_ENTRY_FIELD fields[] = {{STR_OK, 4, TEXT_ENTRY_ANY, true, texts[0]},
                               {STR_YES, 4, TEXT_ENTRY_ANY, false, texts[1]},
                               {STR_NO, 4, TEXT_ENTRY_DIGITS, false, texts[2]},
                               {STR_CANCEL, 4, TEXT_ENTRY_VALIDATED, false, texts[3]}};
  const auto show = [&] {
    return gPostManager.ShowTextEntryBox(
        gHiiHandle, STR_WARNING, fields, 4,
        [](uint16_t, char16_t character, const char16_t*) -> BOOLEAN { return character == u'z'; });
  };
  Open(show);
  host::Type(u"xy\r");
  EXPECT_EQ(Close({SCAN_ESC}), EFI_ABORTED);
  EXPECT_EQ(texts[0][0], u'\0');

  Open(show);
  host::Type(u"Aéb\rAéb\ra!7\ryzzzzz\b");
  EXPECT_TRUE(ConsoleShows(u"Ok  [**  ]")) << host::ConsoleDump();
  EXPECT_EQ(Close({kEnter}), EFI_SUCCESS);
  EXPECT_THAT((std::vector<std::u16string>{texts[0], texts[1], texts[2], texts[3]}),
              testing::ElementsAre(u"Ab", u"Aéb", u"17", u"zzz"));
}

TEST_F(PopupTest, AProviderServesPopupsWithTheEnginesState) {
  static POST_STATE* shared_state;
  static POST_UI_PROVIDER_PROTOCOL provider{
      .ShowPostMessageBox = [](auto, auto, auto,
                               uint8_t* result) { return *result = *shared_state, EFI_SUCCESS; },
      .Initialize = [](auto, auto) { return EFI_SUCCESS; },
      .SetSharedValue =
          [](POST_SHARED_VALUE index, auto, auto, void* variable) {
            if (index == SHARED_POST_STATE) shared_state = static_cast<POST_STATE*>(variable);
            return EFI_SUCCESS;
          }};
  InstallProtocolOnNewHandle(provider);
  gPostManager.ShowPostMessageBox(u"T", u"Text", MESSAGE_BOX_OK, &button);
  EXPECT_EQ(button, POST_STATE_WAITING_FOR_KEYS);
  EXPECT_FALSE(ConsoleShows(u"Text"));
}

TEST_F(PopupTest, AProviderReadsEveryLanguageRecordWhole) {
  static const SHARED_LANGUAGE* languages;
  static const size_t* count;
  static POST_UI_PROVIDER_PROTOCOL provider{
      .ShowPostMessageBox = [](auto, auto, auto, uint8_t*) { return EFI_SUCCESS; },
      .Initialize = [](auto, auto) { return EFI_SUCCESS; },
      .SetSharedValue =
          [](POST_SHARED_VALUE index, auto, void* value, void* variable) {
            if (index != SHARED_LANGUAGES) return EFI_SUCCESS;
            languages = static_cast<const SHARED_LANGUAGE*>(value);
            count = static_cast<const size_t*>(variable);
            return EFI_SUCCESS;
          }};
  LoadLanguageList();
  InstallProtocolOnNewHandle(provider);
  gPostManager.ShowPostMessageBox(u"T", u"Text", MESSAGE_BOX_OK, &button);

  // The board offers all nine; a provider that walks the records finds each one whole.
  ASSERT_NE(languages, nullptr);
  ASSERT_EQ(*count, 9u);
  const std::map<std::string, std::u16string> names = {
      {"en-US", u"English"}, {"de-DE", u"Deutsch"}, {"ru-RU", u"Русский"}, {"ja-JP", u"日本語"}};
  size_t named = 0;
  for (size_t i = 0; i < *count; ++i) {
    const std::string code = languages[i].Code;
    EXPECT_EQ(languages[i].UnicodeCode, AsciiToUnicodeString(code));
    EXPECT_EQ(GetHiiString(gHiiHandle, languages[i].Token, "en-US"), std::u16string(languages[i].Name));
    if (!names.contains(code)) continue;
    EXPECT_EQ(languages[i].Name, names.at(code));
    ++named;
  }
  EXPECT_EQ(named, names.size());
}

}  // namespace
