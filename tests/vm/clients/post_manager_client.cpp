// Calls every member of the post manager as another driver would, and logs what comes back.
#include "generated/strings.h"
#include "platform/protocols/post_manager.h"
#include "platform/runtime/entry.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/simple_text_input.h"

namespace {

enum : EFI_STRING_ID { kTitle = 2, kFirst, kSecond };
constexpr const char16_t* kStrings[] = {u"English", u"Client", u"First", u"Second"};

POST_MANAGER_PROTOCOL* gPost;

template <typename... Arguments>
void Say(std::u16string_view format, const Arguments&... arguments) {
  ReportDebugText(UnicodeToAsciiString(FormatText(format, arguments...)));
}

// Leaves the screen as it is until the test has looked at it.
void Pause(const char16_t* what) {
  Say(u"see %s", what);
  size_t signalled = 0;
  EFI_INPUT_KEY key{};
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &signalled);
  gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
}

EFI_HII_HANDLE PublishEnglishStrings() {
  ByteWriter blocks;
  blocks.AsciiString("en-US");
  const auto header_size = static_cast<uint32_t>(sizeof(EFI_HII_STRING_PACKAGE_HDR) + blocks.Size());
  for (const char16_t* text : kStrings) blocks.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(text);
  blocks.Write(EFI_HII_SIBT_END);

  EFI_HII_STRING_PACKAGE_HDR package{{0, EFI_HII_PACKAGE_STRINGS}, header_size, header_size, {}, 1};
  package.Header.Length = sizeof(package) + blocks.Size();
  const EFI_HII_PACKAGE_HEADER end{sizeof(end), EFI_HII_PACKAGE_END};
  EFI_HII_PACKAGE_LIST_HEADER header{"5A0C71E8-3D94-4B62-8F17-E6B2D40A93C5"_guid, 0};
  header.PackageLength = sizeof(header) + package.Header.Length + sizeof(end);
  const ByteVector list = ByteWriter().Write(header).Write(package).Bytes(blocks.View()).Write(end).Take();

  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE handle = nullptr;
  database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                           nullptr, &handle);
  return handle;
}

void UseLogoScreen() {
  const EFI_STATUS text =
      gPost->DrawGraphicText(u"Counting memory", 0, 150, PLACEMENT_BOTTOM_CENTRE, 0xFFFFFF, 0);
  const EFI_STATUS started = gPost->StartProgressBar(100, 20, 200, 12, 2);
  const EFI_STATUS stepped = gPost->StepProgressBar();
  Say(u"logo screen: %r %r %r", text, started, stepped);
  Pause(u"the logo");
}

void UseTextScreen() {
  uint8_t attribute = 0;
  size_t column = 0;
  size_t row = 0;
  gPost->SetPostMessageAttribute(0x0E);
  gPost->GetPostMessageAttribute(&attribute);
  gPost->ShowPostMessage(u"Early message: Язык ↑↓");
  const EFI_STATUS switched = gPost->SwitchToPostTextScreen();
  gPost->SetPostCursorPosition(4, 6);
  gPost->ShowPostMessageEx(u"\x1B[1;37;44mPlaced", kPostMessageContinue);
  gPost->GetPostCursorPosition(&column, &row);
  Say(u"text screen: %r state %d attribute %x cursor %d,%d", switched, gPost->GetPostState(), attribute,
      column, row);
}

void UseBoxes() {
  uint8_t button = kButtonNone;
  Say(u"see the question");
  gPost->ShowPostMessageBox(u"Client", u"Proceed with the test?", MESSAGE_BOX_YES_NO, &button);
  Say(u"button %d", button);

  const EFI_STRING_ID ok = STR_OK;
  const POST_HOT_KEY listed{SCAN_F10, CHAR_NULL, 0};
  POST_HOT_KEY key{};
  button = kButtonNone;
  Say(u"see the warning");
  gPost->ShowMessageBoxWithKeys(u"Client", u"Press F10", nullptr, kBoxStyleError, MESSAGE_BOX_CUSTOM_BUTTONS,
                                &ok, 1, &listed, 1, &button, &key);
  Say(u"button %d key %x", button, key.ScanCode);

  void* box = nullptr;
  gPost->ShowProgressMessageBox(PROGRESS_BOX_CREATE, u"Client", u"Working on something that takes its time",
                                u"Wait", 0, &box, nullptr);
  gPost->ShowProgressMessageBox(PROGRESS_BOX_UPDATE, nullptr, nullptr, nullptr, 37, &box, nullptr);
  Pause(u"the progress");
  const EFI_STATUS closed =
      gPost->ShowProgressMessageBox(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr);
  Say(u"progress %r, information %r", closed, gPost->ShowInfoBox(u"Client", u"Noted", 0, nullptr));
}

void UseEntryAndMenu() {
  const EFI_HII_HANDLE strings = PublishEnglishStrings();
  char16_t digits[5] = {};
  TEXT_ENTRY_FIELD field{kFirst, 4, TEXT_ENTRY_DIGITS, false, digits};
  for (const char16_t* attempt : {u"one", u"another"}) {
    Say(u"see %s entry", attempt);
    const EFI_STATUS status = gPost->ShowTextEntryBox(strings, kTitle, &field, 1, nullptr);
    Say(u"entry %r '%s'", status, digits);
  }

  POST_MENU_ITEM items[] = {{kFirst, {}, nullptr, 0, MENU_ITEM_NORMAL},
                            {kSecond, {}, nullptr, 0, MENU_ITEM_NORMAL}};
  uint16_t selection = 0;
  Say(u"see the menu");
  const EFI_STATUS status = gPost->ShowPostMenu(strings, kTitle, 0, items, 2, &selection);
  Say(u"menu %r %d", status, selection);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  gPost = LocateProtocol<POST_MANAGER_PROTOCOL>();
  UseLogoScreen();
  UseTextScreen();
  UseBoxes();
  UseEntryAndMenu();
  // From within the flow, this runs setup.
  return gPost->RunPostAndBoot();
}
