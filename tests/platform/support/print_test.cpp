#include "platform/support/print.h"

#include <gtest/gtest.h>

#include "platform/uefi/system_table.h"

TEST(Print, FormatsEveryDirective) {
  const std::pair<std::u16string, std::u16string_view> cases[] = {
      {FormatText(u"%5d|%05X|%*d|%04d", 42, 42, 3, 7, -5), u"   42|0002A|  7|-005"},
      {FormatText(u"%x %lx %ld", -1, -1, INT64_MIN), u"ffffffff ffffffffffffffff -9223372036854775808"},
      {FormatText(u"%u%d 100%%%", 1), u"u1 100%"},
      {FormatText(u"%s%a%c[%s]", std::u16string(u"wide "), "narrow", u'!',
                  static_cast<const char16_t*>(nullptr)),
       u"wide narrow![]"},
      {FormatText(u"%G", EFI_GLOBAL_VARIABLE), u"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {FormatText(u"%r, %r, %r", EFI_NOT_FOUND, kStatusErrorBit | 104, kStatusErrorBit | 35),
       u"EFI_NOT_FOUND, EFI_CONNECTION_FIN, Status Code(23)"},
      {FormatText(u"%s and %d are missing", 5), u" and 0 are missing"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Print, CutsToTheBufferAndTerminates) {
  char16_t buffer[3];
  EXPECT_EQ(SPrint(buffer, u"abc"), 2U);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  EXPECT_EQ(SPrint(std::span(buffer, 1), u"abc"), 0U);
  EXPECT_EQ(buffer[0], u'\0');
}
