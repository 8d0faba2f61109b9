// The internal forms representation: opcodes and the fixed part of their records.
#pragma once

#include "platform/uefi/hii.h"

using EFI_QUESTION_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;
using EFI_DEFAULT_ID = uint16_t;

inline constexpr uint8_t EFI_IFR_FORM_OP = 0x01;
inline constexpr uint8_t EFI_IFR_SUBTITLE_OP = 0x02;
inline constexpr uint8_t EFI_IFR_TEXT_OP = 0x03;
inline constexpr uint8_t EFI_IFR_IMAGE_OP = 0x04;
inline constexpr uint8_t EFI_IFR_ONE_OF_OP = 0x05;
inline constexpr uint8_t EFI_IFR_CHECKBOX_OP = 0x06;
inline constexpr uint8_t EFI_IFR_NUMERIC_OP = 0x07;
inline constexpr uint8_t EFI_IFR_PASSWORD_OP = 0x08;
inline constexpr uint8_t EFI_IFR_ONE_OF_OPTION_OP = 0x09;
inline constexpr uint8_t EFI_IFR_SUPPRESS_IF_OP = 0x0A;
inline constexpr uint8_t EFI_IFR_LOCKED_OP = 0x0B;
inline constexpr uint8_t EFI_IFR_ACTION_OP = 0x0C;
inline constexpr uint8_t EFI_IFR_RESET_BUTTON_OP = 0x0D;
inline constexpr uint8_t EFI_IFR_FORM_SET_OP = 0x0E;
inline constexpr uint8_t EFI_IFR_REF_OP = 0x0F;
inline constexpr uint8_t EFI_IFR_NO_SUBMIT_IF_OP = 0x10;
inline constexpr uint8_t EFI_IFR_INCONSISTENT_IF_OP = 0x11;
inline constexpr uint8_t EFI_IFR_EQ_ID_VAL_OP = 0x12;
inline constexpr uint8_t EFI_IFR_EQ_ID_ID_OP = 0x13;
inline constexpr uint8_t EFI_IFR_EQ_ID_VAL_LIST_OP = 0x14;
inline constexpr uint8_t EFI_IFR_AND_OP = 0x15;
inline constexpr uint8_t EFI_IFR_OR_OP = 0x16;
inline constexpr uint8_t EFI_IFR_NOT_OP = 0x17;
inline constexpr uint8_t EFI_IFR_RULE_OP = 0x18;
inline constexpr uint8_t EFI_IFR_GRAY_OUT_IF_OP = 0x19;
inline constexpr uint8_t EFI_IFR_DATE_OP = 0x1A;
inline constexpr uint8_t EFI_IFR_TIME_OP = 0x1B;
inline constexpr uint8_t EFI_IFR_STRING_OP = 0x1C;
inline constexpr uint8_t EFI_IFR_REFRESH_OP = 0x1D;
inline constexpr uint8_t EFI_IFR_DISABLE_IF_OP = 0x1E;
inline constexpr uint8_t EFI_IFR_ANIMATION_OP = 0x1F;
inline constexpr uint8_t EFI_IFR_TO_LOWER_OP = 0x20;
inline constexpr uint8_t EFI_IFR_TO_UPPER_OP = 0x21;
inline constexpr uint8_t EFI_IFR_MAP_OP = 0x22;
inline constexpr uint8_t EFI_IFR_ORDERED_LIST_OP = 0x23;
inline constexpr uint8_t EFI_IFR_VARSTORE_OP = 0x24;
inline constexpr uint8_t EFI_IFR_VARSTORE_NAME_VALUE_OP = 0x25;
inline constexpr uint8_t EFI_IFR_VARSTORE_EFI_OP = 0x26;
inline constexpr uint8_t EFI_IFR_VARSTORE_DEVICE_OP = 0x27;
inline constexpr uint8_t EFI_IFR_VERSION_OP = 0x28;
inline constexpr uint8_t EFI_IFR_END_OP = 0x29;
inline constexpr uint8_t EFI_IFR_MATCH_OP = 0x2A;
inline constexpr uint8_t EFI_IFR_GET_OP = 0x2B;
inline constexpr uint8_t EFI_IFR_SET_OP = 0x2C;
inline constexpr uint8_t EFI_IFR_READ_OP = 0x2D;
inline constexpr uint8_t EFI_IFR_WRITE_OP = 0x2E;
inline constexpr uint8_t EFI_IFR_EQUAL_OP = 0x2F;
inline constexpr uint8_t EFI_IFR_NOT_EQUAL_OP = 0x30;
inline constexpr uint8_t EFI_IFR_GREATER_THAN_OP = 0x31;
inline constexpr uint8_t EFI_IFR_GREATER_EQUAL_OP = 0x32;
inline constexpr uint8_t EFI_IFR_LESS_THAN_OP = 0x33;
inline constexpr uint8_t EFI_IFR_LESS_EQUAL_OP = 0x34;
inline constexpr uint8_t EFI_IFR_BITWISE_AND_OP = 0x35;
inline constexpr uint8_t EFI_IFR_BITWISE_OR_OP = 0x36;
inline constexpr uint8_t EFI_IFR_BITWISE_NOT_OP = 0x37;
inline constexpr uint8_t EFI_IFR_SHIFT_LEFT_OP = 0x38;
inline constexpr uint8_t EFI_IFR_SHIFT_RIGHT_OP = 0x39;
inline constexpr uint8_t EFI_IFR_ADD_OP = 0x3A;
inline constexpr uint8_t EFI_IFR_SUBTRACT_OP = 0x3B;
inline constexpr uint8_t EFI_IFR_MULTIPLY_OP = 0x3C;
inline constexpr uint8_t EFI_IFR_DIVIDE_OP = 0x3D;
inline constexpr uint8_t EFI_IFR_MODULO_OP = 0x3E;
inline constexpr uint8_t EFI_IFR_RULE_REF_OP = 0x3F;
inline constexpr uint8_t EFI_IFR_QUESTION_REF1_OP = 0x40;
inline constexpr uint8_t EFI_IFR_QUESTION_REF2_OP = 0x41;
inline constexpr uint8_t EFI_IFR_UINT8_OP = 0x42;
inline constexpr uint8_t EFI_IFR_UINT16_OP = 0x43;
inline constexpr uint8_t EFI_IFR_UINT32_OP = 0x44;
inline constexpr uint8_t EFI_IFR_UINT64_OP = 0x45;
inline constexpr uint8_t EFI_IFR_TRUE_OP = 0x46;
inline constexpr uint8_t EFI_IFR_FALSE_OP = 0x47;
inline constexpr uint8_t EFI_IFR_TO_UINT_OP = 0x48;
inline constexpr uint8_t EFI_IFR_TO_STRING_OP = 0x49;
inline constexpr uint8_t EFI_IFR_TO_BOOLEAN_OP = 0x4A;
inline constexpr uint8_t EFI_IFR_MID_OP = 0x4B;
inline constexpr uint8_t EFI_IFR_FIND_OP = 0x4C;
inline constexpr uint8_t EFI_IFR_TOKEN_OP = 0x4D;
inline constexpr uint8_t EFI_IFR_STRING_REF1_OP = 0x4E;
inline constexpr uint8_t EFI_IFR_STRING_REF2_OP = 0x4F;
inline constexpr uint8_t EFI_IFR_CONDITIONAL_OP = 0x50;
inline constexpr uint8_t EFI_IFR_QUESTION_REF3_OP = 0x51;
inline constexpr uint8_t EFI_IFR_ZERO_OP = 0x52;
inline constexpr uint8_t EFI_IFR_ONE_OP = 0x53;
inline constexpr uint8_t EFI_IFR_ONES_OP = 0x54;
inline constexpr uint8_t EFI_IFR_UNDEFINED_OP = 0x55;
inline constexpr uint8_t EFI_IFR_LENGTH_OP = 0x56;
inline constexpr uint8_t EFI_IFR_DUP_OP = 0x57;
inline constexpr uint8_t EFI_IFR_THIS_OP = 0x58;
inline constexpr uint8_t EFI_IFR_SPAN_OP = 0x59;
inline constexpr uint8_t EFI_IFR_VALUE_OP = 0x5A;
inline constexpr uint8_t EFI_IFR_DEFAULT_OP = 0x5B;
inline constexpr uint8_t EFI_IFR_DEFAULTSTORE_OP = 0x5C;
inline constexpr uint8_t EFI_IFR_FORM_MAP_OP = 0x5D;
inline constexpr uint8_t EFI_IFR_CATENATE_OP = 0x5E;
inline constexpr uint8_t EFI_IFR_GUID_OP = 0x5F;
inline constexpr uint8_t EFI_IFR_SECURITY_OP = 0x60;
inline constexpr uint8_t EFI_IFR_MODAL_TAG_OP = 0x61;
inline constexpr uint8_t EFI_IFR_REFRESH_ID_OP = 0x62;
inline constexpr uint8_t EFI_IFR_WARNING_IF_OP = 0x63;
inline constexpr uint8_t EFI_IFR_MATCH2_OP = 0x64;

inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_8 = 0x00;
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_16 = 0x01;
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_32 = 0x02;
inline constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_64 = 0x03;
inline constexpr uint8_t EFI_IFR_TYPE_BOOLEAN = 0x04;
inline constexpr uint8_t EFI_IFR_TYPE_TIME = 0x05;
inline constexpr uint8_t EFI_IFR_TYPE_DATE = 0x06;
inline constexpr uint8_t EFI_IFR_TYPE_STRING = 0x07;
inline constexpr uint8_t EFI_IFR_TYPE_OTHER = 0x08;
inline constexpr uint8_t EFI_IFR_TYPE_UNDEFINED = 0x09;
inline constexpr uint8_t EFI_IFR_TYPE_ACTION = 0x0A;
inline constexpr uint8_t EFI_IFR_TYPE_BUFFER = 0x0B;
inline constexpr uint8_t EFI_IFR_TYPE_REF = 0x0C;

inline constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
inline constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
inline constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;
inline constexpr uint8_t EFI_IFR_FLAG_OPTIONS_ONLY = 0x80;

inline constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
inline constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
inline constexpr uint8_t EFI_IFR_DISPLAY_INT_DEC = 0x00;
inline constexpr uint8_t EFI_IFR_DISPLAY_UINT_DEC = 0x10;
inline constexpr uint8_t EFI_IFR_DISPLAY_UINT_HEX = 0x20;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

// Where a date or time question keeps its value.
inline constexpr uint8_t EFI_QF_STORAGE = 0x30;
inline constexpr uint8_t EFI_QF_STORAGE_NORMAL = 0x00;
inline constexpr uint8_t EFI_QF_STORAGE_TIME = 0x10;
inline constexpr uint8_t EFI_QF_STORAGE_WAKEUP = 0x20;

inline constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_STANDARD = 0;
inline constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_MANUFACTURING = 1;
inline constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_SAFE = 2;

struct [[gnu::packed]] EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};
static_assert(sizeof(EFI_HII_TIME) == 3);

struct [[gnu::packed]] EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};
static_assert(sizeof(EFI_HII_DATE) == 4);

struct [[gnu::packed]] EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_HII_REF) == 22);

union [[gnu::packed]] EFI_IFR_TYPE_VALUE {
  EFI_HII_REF Ref;
  uint8_t U8;
  uint16_t U16;
  uint32_t U32;
  uint64_t U64;
  BOOLEAN Boolean;
  EFI_HII_TIME Time;
  EFI_HII_DATE Date;
  EFI_STRING_ID String;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

struct [[gnu::packed]] EFI_IFR_OP_HEADER {
  uint8_t OpCode;
  uint8_t Length : 7;
  uint8_t Scope : 1;
};
static_assert(sizeof(EFI_IFR_OP_HEADER) == 2);

struct [[gnu::packed]] EFI_IFR_STATEMENT_HEADER {
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
static_assert(sizeof(EFI_IFR_STATEMENT_HEADER) == 4);

// VarStoreInfo is the offset in a buffer store, or the name's string id in a name/value store.
struct [[gnu::packed]] EFI_IFR_QUESTION_HEADER {
  EFI_IFR_STATEMENT_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t VarStoreInfo;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_QUESTION_HEADER) == 11);

// Flags & 3 class GUIDs follow.
struct [[gnu::packed]] EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_STRING_ID FormSetTitle;
  EFI_STRING_ID Help;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_FORM_SET) == 23);

struct [[gnu::packed]] EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
  EFI_STRING_ID FormTitle;
};
static_assert(sizeof(EFI_IFR_FORM) == 6);

struct [[gnu::packed]] EFI_IFR_DEFAULTSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DefaultName;
  EFI_DEFAULT_ID DefaultId;
};
static_assert(sizeof(EFI_IFR_DEFAULTSTORE) == 6);

// The 8-bit name follows these two.
struct [[gnu::packed]] EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE) == 22);

struct [[gnu::packed]] EFI_IFR_VARSTORE_EFI {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
  uint32_t Attributes;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);

struct [[gnu::packed]] EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
};
static_assert(sizeof(EFI_IFR_VARSTORE_NAME_VALUE) == 20);

struct [[gnu::packed]] EFI_IFR_SUBTITLE {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_SUBTITLE) == 7);

struct [[gnu::packed]] EFI_IFR_TEXT {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_STRING_ID TextTwo;
};
static_assert(sizeof(EFI_IFR_TEXT) == 8);

struct [[gnu::packed]] EFI_IFR_RESET_BUTTON {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_DEFAULT_ID DefaultId;
};
static_assert(sizeof(EFI_IFR_RESET_BUTTON) == 8);

// A one-of too. The minimum, maximum and step follow, each of the question's width.
struct [[gnu::packed]] EFI_IFR_NUMERIC {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_NUMERIC) == 14);

struct [[gnu::packed]] EFI_IFR_CHECKBOX {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_CHECKBOX) == 14);

// A time question too.
struct [[gnu::packed]] EFI_IFR_DATE {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_DATE) == 14);

struct [[gnu::packed]] EFI_IFR_STRING {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_STRING) == 16);

struct [[gnu::packed]] EFI_IFR_PASSWORD {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint16_t MinSize;
  uint16_t MaxSize;
};
static_assert(sizeof(EFI_IFR_PASSWORD) == 17);

struct [[gnu::packed]] EFI_IFR_ORDERED_LIST {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MaxContainers;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_ORDERED_LIST) == 15);

// The opcode may end before QuestionConfig.
struct [[gnu::packed]] EFI_IFR_ACTION {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_STRING_ID QuestionConfig;
};
static_assert(sizeof(EFI_IFR_ACTION) == 15);

// The opcode may end before any of the four target fields.
struct [[gnu::packed]] EFI_IFR_REF {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_FORM_ID FormId;
  EFI_QUESTION_ID QuestionId;
  EFI_GUID FormSetId;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_REF) == 35);

// The value follows these two.
struct [[gnu::packed]] EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Option;
  uint8_t Flags;
  uint8_t Type;
};
static_assert(sizeof(EFI_IFR_ONE_OF_OPTION) == 6);

struct [[gnu::packed]] EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  EFI_DEFAULT_ID DefaultId;
  uint8_t Type;
};
static_assert(sizeof(EFI_IFR_DEFAULT) == 5);

struct [[gnu::packed]] EFI_IFR_EQ_ID_VAL {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  uint16_t Value;
};
static_assert(sizeof(EFI_IFR_EQ_ID_VAL) == 6);

struct [[gnu::packed]] EFI_IFR_GUID {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
};
static_assert(sizeof(EFI_IFR_GUID) == 18);
