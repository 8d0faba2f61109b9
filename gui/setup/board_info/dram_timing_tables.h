// Where the memory controllers keep each timing, for dram_timings.cpp.
#pragma once

#include "generated/board_strings.h"
#include "platform/protocols/voltage_readout.h"

struct DRAM_TIMING_ROW {
  EFI_STRING_ID Prompt;
  uint32_t Register;
  uint32_t Mask;
  uint32_t Shift;
};

// Platform types 2 to 5.
inline constexpr DRAM_TIMING_ROW kChannelTimings[] = {
    {board::STR_TCL, 0x204, 0x3F, 0},          {board::STR_TRP, 0x208, 0x3F, 16},
    {board::STR_TRAS, 0x204, 0x7F, 8},         {board::STR_TRCDRD, 0x204, 0x3F, 16},
    {board::STR_TRCDWR, 0x204, 0x3F, 24},      {board::STR_TYPE1_TRRD_L, 0x20C, 0x1F, 8},
    {board::STR_TYPE1_TRRD_S, 0x20C, 0x1F, 0}, {board::STR_TRC, 0x208, 0xFF, 0},
    {board::STR_TRRD_S, 0x20C, 0x1F, 0},       {board::STR_TRRD_L, 0x20C, 0x1F, 8},
    {board::STR_TFAW, 0x210, 0x7F, 0},         {board::STR_TWTR_S, 0x214, 0x1F, 8},
    {board::STR_TWTR_L, 0x214, 0x7F, 16},      {board::STR_TWR, 0x218, 0x7F, 0},
    {board::STR_TRC_PAGE, 0x21C, 0xFFF, 20},   {board::STR_TRDRD_SCL, 0x220, 0xF, 24},
    {board::STR_TWRWR_SCL, 0x224, 0xF, 24},    {board::STR_TRFC, 0x260, 0x7FF, 0},
    {board::STR_TRFC2, 0x260, 0x7FF, 11},      {board::STR_TRFC4, 0x260, 0x3FF, 22},
    {board::STR_TCWL, 0x214, 0x3F, 0},         {board::STR_TRTP, 0x20C, 0x1F, 24},
    {board::STR_TRDWR, 0x228, 0x1F, 8},        {board::STR_TWRRD, 0x228, 0xF, 0},
    {board::STR_TWRWR_SC, 0x224, 0xF, 16},     {board::STR_TWRWR_SD, 0x224, 0xF, 8},
    {board::STR_TWRWR_DD, 0x224, 0xF, 0},      {board::STR_TRDRD_SC, 0x220, 0xF, 16},
    {board::STR_TRDRD_SD, 0x220, 0xF, 8},      {board::STR_TRDRD_DD, 0x220, 0xF, 0},
    {board::STR_TCKE, 0x254, 0x1F, 24},
};

inline constexpr DRAM_TIMING_ROW kType1Timings[] = {
    {board::STR_TCL, 0xC2200, 0x1F, 0},
    {board::STR_TYPE1_TRCD, 0xC2200, 0x1F, 8},
    {board::STR_TRP, 0xC2200, 0x1F, 16},
    {board::STR_TRAS, 0xC2200, 0x3F, 24},
    {board::STR_TYPE1_COMMAND_RATE, 0xC2094, 0x1, 20},
    {board::STR_TYPE1_TRC, 0xC2204, 0x7F, 0},
    {board::STR_TYPE1_TRTP, 0xC2204, 0xF, 24},
    {board::STR_TYPE1_TRRD_S, 0xC2204, 0xF, 8},
    {board::STR_TYPE1_TRRD_L, 0xC2204, 0xF, 12},
    {board::STR_TYPE1_TWTR_S, 0xC220C, 0xF, 8},
    {board::STR_TYPE1_TWTR_L, 0xC220C, 0xF, 12},
    {board::STR_TYPE1_TCWL, 0xC220C, 0x1F, 0},
    {board::STR_TYPE1_TWR, 0xC222C, 0x1F, 0},
    {board::STR_TYPE1_TFAW, 0xC2204, 0x3F, 16},
    {board::STR_TYPE1_TRFC, 0xC22A0, 0x7FF, 16},
    {board::STR_TYPE1_TRDRD_BAN, 0xC2218, 0x3, 30},
    {board::STR_TYPE1_TRDRD_SC, 0xC2218, 0xF, 24},
    {board::STR_TYPE1_TRDRD_SD, 0xC2218, 0xF, 16},
    {board::STR_TYPE1_TRDRD_SCL, 0xC2218, 0xF, 8},
    {board::STR_TYPE1_TRDRD_DD, 0xC2218, 0xF, 0},
    {board::STR_TYPE1_TWRWR_BAN, 0xC221C, 0xF, 28},
    {board::STR_TYPE1_TWRWR_SCL, 0xC221C, 0xF, 24},
    {board::STR_TYPE1_TWRWR_SC, 0xC221C, 0x1F, 16},
    {board::STR_TYPE1_TWRWR_SD, 0xC221C, 0x1F, 8},
    {board::STR_TYPE1_TWRWR_DD, 0xC2214, 0xF, 16},
    {board::STR_TYPE1_TWRRD, 0xC2214, 0xF, 8},
    {board::STR_TYPE1_TRDWR, 0xC2214, 0xF, 0},
    {board::STR_TYPE1_TRC_PAGE, 0xC220C, 0x7FF, 20},
    {board::STR_TYPE1_BANK_SWAP, 0xC2094, 0x1, 15},
    {board::STR_TYPE1_TSTAG, 0xC2208, 0x3FF, 20},
    {board::STR_TYPE1_TREFI, 0xC2208, 0xFFFF, 0},
    {board::STR_TYPE1_TMOD, 0xC2220, 0x3F, 8},
    {board::STR_TYPE1_TMRD, 0xC2220, 0xF, 0},
    {board::STR_TYPE1_TZQCS, 0xC2224, 0xFF, 24},
    {board::STR_TYPE1_TZQOPER, 0xC2224, 0xF, 8},
    {board::STR_TYPE1_TXP, 0xC2224, 0x1F, 0},
    {board::STR_TYPE1_TDLLK, 0xC2228, 0xFF, 8},
    {board::STR_TYPE1_TCKE, 0xC222C, 0xFF, 24},
};

// These hold codes for resistances, of the command bus and of the data bus.
inline constexpr DRAM_TIMING_ROW kType1CommandDrives[] = {
    {board::STR_TYPE1_CKE_DRIVE, 0x3041, 0x3F, 0},
    {board::STR_TYPE1_CS_DRIVE, 0x209041, 0x3F, 0},
    {board::STR_TYPE1_ADDRESS_DRIVE, 0x4041, 0x3F, 0},
    {board::STR_TYPE1_CLOCK_DRIVE, 0x102041, 0x3F, 0},
};

inline constexpr DRAM_TIMING_ROW kType1DataDrives[] = {
    {board::STR_TYPE1_DATA_DRIVE, 0x10041, 0x7F, 0},
    {board::STR_TYPE1_STROBE_DRIVE, 0x18041, 0x7F, 0},
    {board::STR_TYPE1_PROCESSOR_ODT, 0x1B04D, 0xF, 0},
};

struct ResistanceCode {
  uint32_t Code;
  const char16_t* Ohms;
};

inline constexpr ResistanceCode kCommandResistances[] = {{1, u"120"}, {3, u"60"},  {7, u"40"},
                                                         {15, u"30"}, {31, u"24"}, {63, u"20"}};

inline constexpr ResistanceCode kDataResistances[] = {
    {1, u"480"},    {4, u"240"},    {5, u"160"},   {12, u"120"}, {13, u"96"},    {15, u"80"},
    {21, u"68"},    {48, u"60"},    {49, u"53.3"}, {52, u"48"},  {53, u"43.6"},  {112, u"40"},
    {113, u"36.9"}, {116, u"34.3"}, {117, u"32"},  {124, u"30"}, {125, u"28.2"}, {127, u"26.7"}};

struct VOLTAGE_READOUT_ROW {
  EFI_STRING_ID Prompt;
  EFI_GUID Protocol;
};

inline constexpr VOLTAGE_READOUT_ROW kVoltageReadouts[] = {
    {board::STR_CPU_CORE_VOLTAGE, CORE_VOLTAGE_PROTOCOL_GUID},
    {board::STR_SOC_VOLTAGE, SOC_VOLTAGE_PROTOCOL_GUID},
    {board::STR_DRAM_VOLTAGE, DRAM_VOLTAGE_PROTOCOL_GUID},
    {board::STR_VTT_DDR, TERMINATION_VOLTAGE_PROTOCOL_GUID},
    {board::STR_VPP_MEM, WORD_LINE_VOLTAGE_PROTOCOL_GUID},
    {board::STR_VDDP, PHY_VOLTAGE_PROTOCOL_GUID},
    {board::STR_PLL_VOLTAGE, PLL_VOLTAGE_PROTOCOL_GUID},
    {board::STR_CHIPSET_VOLTAGE, CHIPSET_VOLTAGE_PROTOCOL_GUID},
    {board::STR_STANDBY_VOLTAGE, STANDBY_VOLTAGE_PROTOCOL_GUID},
};
