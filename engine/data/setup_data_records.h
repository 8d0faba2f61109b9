// The setup data as the build stores it: the pages, controls and variables known when the firmware was made.
// The forms compiler writes these records and the engine reads them into its tables (setup_tables.h).
#pragma once

#include "platform/uefi/base.h"

// The subtype of the freeform section, in the driver's own file, that holds the data.
inline constexpr EFI_GUID SETUP_DATA_SECTION_GUID = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// Offsets count from the start of this header. A table is an OFFSET_TABLE.
struct [[gnu::packed]] SETUP_DATA_HEADER {
  uint8_t Unused1[20];
  EFI_GUID OwnFormsetGuid;
  uint32_t Unused2;
  uint32_t TitleInfo;
  // Its offsets count from the header too. Page 0 is the root page.
  uint32_t PageTable;
  uint32_t ControlArea;
  uint32_t VariableTable;
  // A FORMS_PACKAGE_LENGTH for each formset but the first; they end where the next table begins.
  uint32_t PackageLengths;
  uint32_t SpecialControlTable;
  uint32_t FormsetGuidTable;
};
static_assert(sizeof(SETUP_DATA_HEADER) == 68);

// `Count` 32-bit offsets follow, counted from the table unless said otherwise.
struct [[gnu::packed]] OFFSET_TABLE {
  uint32_t Count;
};

struct [[gnu::packed]] SETUP_TITLE_INFO {
  uint8_t Unused1[8];
  EFI_STRING_ID TitleId;
  EFI_STRING_ID SubtitleId;
  uint16_t Unused2;
};
static_assert(sizeof(SETUP_TITLE_INFO) == 14);

// Package header included. A formset whose package has another length is parsed instead of trusted.
struct [[gnu::packed]] FORMS_PACKAGE_LENGTH {
  uint32_t Length;
  uint32_t Unused;
};

// Formsets are told apart by all three fields.
struct [[gnu::packed]] FORMSET_GUID_ENTRY {
  EFI_GUID Guid;
  uint16_t Class;
  uint16_t Subclass;

  friend bool operator==(const FORMSET_GUID_ENTRY&, const FORMSET_GUID_ENTRY&) = default;
};
static_assert(sizeof(FORMSET_GUID_ENTRY) == 20);

// The top form of a formset that the build did not know; the front end does not count it.
inline constexpr uint32_t PAGE_FLAG_UNLISTED = 0x01;
inline constexpr uint32_t PAGE_FLAG_MODAL = 0x10;
// The top form of another driver's formset, listed on the driver page.
inline constexpr uint32_t PAGE_FLAG_DRIVER_FORM = 0x20;
// A form map with the standard method: its questions' read and write expressions count.
inline constexpr uint32_t PAGE_FLAG_STANDARD_MAP = 0x40;

inline constexpr uint16_t kNoPage = 0xFFFF;

// `ControlCount` 32-bit offsets into the control area follow.
struct [[gnu::packed]] STORED_PAGE_INFO {
  uint64_t HiiHandle;
  uint16_t FormsetIndex;
  uint16_t FormId;
  EFI_STRING_ID TitleLineId;
  EFI_STRING_ID TitleId;
  uint16_t PageId;
  uint16_t ParentPageId;
  uint32_t Flags;
  uint32_t Reserved;
  uint32_t ControlCount;
};
static_assert(sizeof(STORED_PAGE_INFO) == 32);

enum CONTROL_TYPE : uint16_t {
  CONTROL_TYPE_NONE = 0x00,
  CONTROL_TYPE_REF = 0x01,
  CONTROL_TYPE_LABEL = 0x02,
  CONTROL_TYPE_TEXT = 0x03,
  CONTROL_TYPE_DATE = 0x04,
  CONTROL_TYPE_TIME = 0x05,
  CONTROL_TYPE_ONE_OF = 0x06,
  CONTROL_TYPE_SUBTITLE = 0x08,
  CONTROL_TYPE_INCONSISTENT_IF = 0x09,
  CONTROL_TYPE_CHECKBOX = 0x0A,
  CONTROL_TYPE_NUMERIC = 0x0B,
  CONTROL_TYPE_PASSWORD = 0x0D,
  CONTROL_TYPE_PAGE_TABS = 0x0E,
  CONTROL_TYPE_ORDERED_LIST = 0x0F,
  CONTROL_TYPE_STRING = 0x13,
  CONTROL_TYPE_NO_SUBMIT_IF = 0x16,
  CONTROL_TYPE_ACTION = 0x1B,
  CONTROL_TYPE_RESET_BUTTON = 0x1C,
  CONTROL_TYPE_RULE = 0x1D,
  CONTROL_TYPE_SWITCH = 0x1F,
};

// In a checkbox's scope, a GUID opcode with this makes it a CONTROL_TYPE_SWITCH.
inline constexpr EFI_GUID CHECKBOX_SWITCH_GUID = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

inline constexpr uint32_t CONTROL_FLAG_VALID = 0x01;
// What a user-level login may do. Any value but zero overrides the control's conditions.
inline constexpr uint32_t CONTROL_ACCESS_MASK = 0x06;
inline constexpr uint32_t CONTROL_ACCESS_GRAYED_FOR_USER = 0x04;
inline constexpr uint32_t CONTROL_ACCESS_HIDDEN_FROM_USER = 0x06;
inline constexpr uint32_t CONTROL_FLAG_RESET_REQUIRED = 0x08;
inline constexpr uint32_t CONTROL_FLAG_READ_ONLY = 0x10;
// The owning driver's callback is called.
inline constexpr uint32_t CONTROL_FLAG_INTERACTIVE = 0x20;
inline constexpr uint32_t CONTROL_FLAG_DEFAULT_EXPRESSION = 0x40;
// Eight bits: the refresh interval in fifths of a second.
inline constexpr int kControlRefreshShift = 8;
inline constexpr uint32_t CONTROL_FLAG_REFRESH_ID = 0x10000;
inline constexpr uint32_t CONTROL_FLAG_STORE_EXPRESSIONS = 0x20000;

// Starts at a multiple of 8. There follow the manufacturing default and the standard default, each of
// `DefaultWidth` bytes, and `DefaultCount` pairs of a 16-bit default id and such a value.
struct [[gnu::packed]] STORED_CONTROL_INFO {
  uint64_t HiiHandle;
  uint32_t VariableIndex;
  uint16_t QuestionId;
  EFI_STRING_ID DevicePathId;
  uint8_t DefaultCount;
  uint8_t Reserved1;
  uint16_t TargetQuestionId;
  CONTROL_TYPE Type;
  uint16_t PageId;
  uint16_t TargetPageId;
  uint16_t Reserved2;
  uint32_t Flags;
  EFI_STRING_ID HelpId;
  uint16_t Reserved3;
  // The opcode's running number within its form, whose own opcode is number 0.
  uint16_t Key;
  uint16_t SecondKey;
  // From the start of the forms package's header; 0 for a control without an opcode.
  uint64_t OpcodeOffset;
  // Of the outermost enclosing condition, from the opcode (so negative) or, without one, from the package;
  // 0 for none.
  int64_t ConditionOffset;
  uint16_t QuestionWidth;
  uint16_t DefaultWidth;
  EFI_STRING_ID PromptId;
  uint16_t Reserved4;
};
static_assert(sizeof(STORED_CONTROL_INFO) == 64 && offsetof(STORED_CONTROL_INFO, Key) == 36);

inline constexpr uint32_t VARIABLE_FLAG_NEVER_WRITTEN = 0x02;
inline constexpr uint32_t VARIABLE_FLAG_CACHE_ONLY = 0x04;
inline constexpr uint32_t VARIABLE_FLAG_EFI = 0x1000;
inline constexpr uint32_t VARIABLE_FLAG_NAME_VALUE = 0x2000;

struct [[gnu::packed]] STORED_VARIABLE_INFO {
  EFI_GUID Guid;
  char16_t Name[40];
  // 0 stands for non-volatile with boot-time and run-time access.
  uint32_t Attributes;
  uint32_t VarStoreId;
  uint32_t Flags;
  EFI_STRING_ID NameId;
  uint16_t Reserved1;
  uint64_t HiiHandle;
  uint16_t Size;
  uint8_t Reserved2[6];
};
static_assert(sizeof(STORED_VARIABLE_INFO) == 128);

inline constexpr uint8_t SPECIAL_FLAG_RUN_KIND = 0x01;
inline constexpr uint8_t SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE = 0x02;
inline constexpr uint8_t SPECIAL_FLAG_LAUNCH_PATHS = 0x04;
// The owning driver is told before a repeated row is expanded.
inline constexpr uint8_t SPECIAL_FLAG_NOTIFY_BEFORE_EXPANSION = 0x08;

enum SPECIAL_CONTROL_KIND : uint32_t {
  SPECIAL_KIND_NONE = 0,
  SPECIAL_KIND_BOOT_OPTION = 1,
  SPECIAL_KIND_BOARD_ACTION = 2,
  SPECIAL_KIND_DRIVER_TABLE = 3,
  SPECIAL_KIND_LANGUAGE = 5,
  SPECIAL_KIND_LEGACY_GROUP = 7,
  SPECIAL_KIND_DRIVE_SECURITY = 8,
  SPECIAL_KIND_DRIVER_FORMS = 14,
  SPECIAL_KIND_HEALTH_DRIVER = 16,
  SPECIAL_KIND_HEALTH_CONTROLLER = 17,
  SPECIAL_KIND_DRIVER_OPTION = 18,
};

// A control is special when its condition compares a question of a variable with this GUID. The value
// compared with is its argument.
struct [[gnu::packed]] SPECIAL_CONTROL_ENTRY {
  // Also the name of the firmware file to launch.
  EFI_GUID Guid;
  // Separated by '|'.
  char16_t Paths[40];
  uint8_t Flags;
  uint8_t Unused[3];
  SPECIAL_CONTROL_KIND Kind;
};
static_assert(sizeof(SPECIAL_CONTROL_ENTRY) == 104);

// The argument of a control that stands for a run of repeated rows.
inline constexpr uint16_t kRepeatedRowTemplate = 0xFFFF;

// The store through which forms learn that leaving setup will reset the machine.
inline constexpr uint16_t kResetNoticeVarStoreId = 0xF017;
