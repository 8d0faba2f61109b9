// POST as a service. The platform's boot manager calls the first member to run the power-on flow; the others
// give messages, progress bars and popups to any driver. No member takes a `This` argument.
#pragma once

#include "platform/uefi/status.h"

// Where the power-on flow stands. The values are ordered.
enum POST_STATE : uint64_t {
  POST_STATE_STARTED = 0,
  POST_STATE_TEXT_SCREEN = 1,
  POST_STATE_LOGO_SCREEN = 2,
  POST_STATE_WAITING_FOR_KEYS = 3,
  POST_STATE_ENTERING_SETUP = 4,
  POST_STATE_SETUP_RUNNING = 5,
  POST_STATE_ENTERING_BOOT_MENU = 6,
  POST_STATE_BOOTING = 7,
};

// One kind of buttons, ORed with the alignment of the message (centred unless said).
using MESSAGE_BOX_TYPE = uint8_t;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_NO_BUTTONS = 0;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_OK = 1;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_OK_CANCEL = 2;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_YES_NO = 3;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_CUSTOM_BUTTONS = 4;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_PROGRESS = 5;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_BUTTON_MASK = 0x0F;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_ALIGN_LEFT = 0x10;
inline constexpr MESSAGE_BOX_TYPE MESSAGE_BOX_ALIGN_RIGHT = 0x20;

// The answer of a message box. Only the first is consent; Esc gives the second.
inline constexpr uint8_t kButtonOkOrYes = 0;
inline constexpr uint8_t kButtonCancelOrNo = 1;
inline constexpr uint8_t kButtonNone = 255;

// The flags of ShowMessageBoxWithKeys: one colour style, ORed with the request to clear the screen first.
inline constexpr uint32_t kBoxStyleNormal = 0;
inline constexpr uint32_t kBoxStyleNote = 1;
inline constexpr uint32_t kBoxStyleSuccess = 3;
inline constexpr uint32_t kBoxStyleWarning = 4;
inline constexpr uint32_t kBoxStyleError = 5;
inline constexpr uint32_t kBoxStyleFaint = 6;
inline constexpr uint32_t kBoxStyleFaintest = 7;
inline constexpr uint32_t kBoxFlagClearScreen = 0x1000;

// Where a picture goes on the screen. Its x and y are margins from the edges named.
enum IMAGE_PLACEMENT : uint32_t {
  PLACEMENT_TOP_LEFT = 0,
  PLACEMENT_TOP_CENTRE = 1,
  PLACEMENT_TOP_RIGHT = 2,
  PLACEMENT_MIDDLE_RIGHT = 3,
  PLACEMENT_BOTTOM_RIGHT = 4,
  PLACEMENT_BOTTOM_CENTRE = 5,
  PLACEMENT_BOTTOM_LEFT = 6,
  PLACEMENT_MIDDLE_LEFT = 7,
  PLACEMENT_CENTRE = 8,
  PLACEMENT_AT_POSITION = 9,
};

// The one mode of ShowPostMessageEx: go on at the message cursor.
inline constexpr size_t kPostMessageContinue = 1;

enum PROGRESS_BOX_OPERATION : uint8_t {
  PROGRESS_BOX_CREATE = 1,
  PROGRESS_BOX_UPDATE = 2,
  PROGRESS_BOX_CLOSE = 3,
};

struct POST_HOT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
  uint32_t ShiftState;

  friend bool operator==(const POST_HOT_KEY&, const POST_HOT_KEY&) = default;
};
static_assert(sizeof(POST_HOT_KEY) == 8);

enum POST_MENU_STATE : uint8_t {
  MENU_ITEM_NORMAL = 0,
  MENU_ITEM_NOT_SELECTABLE = 1,
  // These two are not shown and answer only to their hot keys.
  MENU_ITEM_HIDDEN = 2,
  MENU_ITEM_ABORT_KEY = 3,
};

inline constexpr EFI_STRING_ID kMenuSeparatorToken = 0;
inline constexpr EFI_STRING_ID kMenuHiddenToken = 1;

struct POST_MENU_ITEM {
  EFI_STRING_ID Token;
  POST_HOT_KEY HotKey;
  // With a callback, choosing the item leaves the menu open. It may change the caller's array.
  void (*Callback)(uint64_t Context, void* Menu, uint16_t* Index, void* Reserved);
  uint64_t Context;
  POST_MENU_STATE State;

  friend bool operator==(const POST_MENU_ITEM&, const POST_MENU_ITEM&) = default;
};
static_assert(sizeof(POST_MENU_ITEM) == 40 && offsetof(POST_MENU_ITEM, Callback) == 16);

enum TEXT_ENTRY_KIND : uint8_t {
  TEXT_ENTRY_ANY = 0,
  TEXT_ENTRY_DIGITS = 1,
  TEXT_ENTRY_LETTERS = 2,
  TEXT_ENTRY_LETTERS_AND_DIGITS = 3,
  TEXT_ENTRY_VALIDATED = 4,
};

struct TEXT_ENTRY_FIELD {
  EFI_STRING_ID Prompt;
  uint8_t MaxLength;
  TEXT_ENTRY_KIND Kind;
  BOOLEAN Masked;
  // Holds the initial text and receives the result: room for MaxLength characters and the terminator.
  char16_t* Text;
};
static_assert(sizeof(TEXT_ENTRY_FIELD) == 16);

// Says whether a field of kind TEXT_ENTRY_VALIDATED takes the character.
using TEXT_ENTRY_VALIDATOR = BOOLEAN (*)(uint16_t Field, char16_t Character, const char16_t* Text);

struct POST_MANAGER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;

  EFI_STATUS (*RunPostAndBoot)();
  EFI_STATUS (*ShowPostMessage)(const char16_t* Text);
  EFI_STATUS (*ShowPostMessageEx)(const char16_t* Text, size_t Mode);
  // The colours are 0x00RRGGBB.
  EFI_STATUS (*DrawGraphicText)(const char16_t* Text, size_t X, size_t Y, size_t Placement,
                                uint32_t Foreground, uint32_t Background);
  EFI_STATUS (*ShowPostMessageBox)(const char16_t* Title, const char16_t* Message, MESSAGE_BOX_TYPE Type,
                                   uint8_t* Result);
  EFI_STATUS (*SwitchToPostTextScreen)();
  EFI_STATUS (*SetPostCursorPosition)(size_t Column, size_t Row);
  EFI_STATUS (*GetPostCursorPosition)(size_t* Column, size_t* Row);
  EFI_STATUS (*StartProgressBar)(size_t X, size_t Y, size_t Width, size_t Height, size_t Steps);
  EFI_STATUS (*StepProgressBar)();
  // A POST_STATE.
  uint32_t (*GetPostState)();
  // Does not wait. With a time-out, `Timer` receives the event that closes the box; signalling it closes the
  // box early.
  EFI_STATUS (*ShowInfoBox)(const char16_t* Title, const char16_t* Message, size_t TimeoutSeconds,
                            EFI_EVENT* Timer);
  EFI_STATUS (*SetPostMessageAttribute)(uint8_t Attribute);
  EFI_STATUS (*ShowPostMenu)(EFI_HII_HANDLE Strings, EFI_STRING_ID Title, EFI_STRING_ID Legend,
                             POST_MENU_ITEM* Items, uint16_t Count, uint16_t* Selection);
  // Ends with a button, into `Choice`, or with one of `Keys`, into `Key`. `Buttons` are the engine's own
  // strings.
  EFI_STATUS (*ShowMessageBoxWithKeys)(const char16_t* Title, const char16_t* Message, const char16_t* Legend,
                                       uint32_t Flags, MESSAGE_BOX_TYPE Type, const EFI_STRING_ID* Buttons,
                                       uint16_t ButtonCount, const POST_HOT_KEY* Keys, uint16_t KeyCount,
                                       uint8_t* Choice, POST_HOT_KEY* Key);
  EFI_STATUS (*ShowProgressMessageBox)(PROGRESS_BOX_OPERATION Operation, const char16_t* Title,
                                       const char16_t* Message, const char16_t* Text, size_t Percent,
                                       void** Box, POST_HOT_KEY* Key);
  EFI_STATUS (*GetPostMessageAttribute)(uint8_t* Attribute);
  EFI_STATUS (*ShowTextEntryBox)(EFI_HII_HANDLE Strings, EFI_STRING_ID Title, TEXT_ENTRY_FIELD* Fields,
                                 uint16_t Count, TEXT_ENTRY_VALIDATOR Validate);
};
static_assert(sizeof(POST_MANAGER_PROTOCOL) == 18 * sizeof(void*));

// For a driver that draws over the logo. On the post manager's handle.
struct BOOT_LOGO_INVALIDATE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

  EFI_STATUS (*InvalidateBootLogo)();
};
