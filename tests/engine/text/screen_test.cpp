/*
 * Checks the text screen as a buffer of cells with a console behind it: drawing changes the
 * buffer, and a flush writes the cells that differ from what the console shows. The fixture sets
 * up that pair for each test, and the tests read back the host console's writes and rows. Word
 * wrap, colour escapes, the message area and the shift states of hot keys are covered too.
 */
#include <gmock/gmock.h>

#include "engine/text/drawing.h"
#include "engine/text/escape_sequences.h"
#include "engine/text/hot_key_table.h"
#include "engine/text/post_message_area.h"
#include "platform/support/print.h"
#include "tests/host/text_console.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

class TextScreenTest : public Test {
 protected:
  TextScreenTest() {
    RegisterDriverStrings();
    AllocateScreenBuffers();
    SetTextModeForScreenSize();
    ClearScreen();
  }

  // The texts that a flush of the whole screen writes.
  static std::vector<std::u16string> Flush() {
    // The log of writes runs on between flushes, so it is emptied first. With the rows marked
    // dirty, an empty result means that the cells compared equal.
    host::ConsoleWrites().clear();
    MarkAllRowsDirty();
    FlushScreen();
    std::vector<std::u16string> texts;
    for (const auto& write : host::ConsoleWrites()) texts.push_back(write.Text);
    return texts;
  }

  static bool RowStartsWith(size_t row, std::u16string_view text) {
    return host::ConsoleRow(row).starts_with(text);
  }
};

TEST_F(TextScreenTest, OnlyChangesAreWritten) {
  DrawText(0, 4, std::u16string(80, u'a'), EFI_YELLOW);
  EXPECT_THAT(Flush(), SizeIs(1));
  EXPECT_THAT(Flush(), IsEmpty());
  DrawText(40, 4, u"b", EFI_YELLOW);
  EXPECT_THAT(Flush(), ElementsAre(u"b"));
  EXPECT_EQ(host::FindOnConsole(u"b")->Column, 40);
}

TEST_F(TextScreenTest, TheBottomRightCellIsNeverWrittenAndNothingBeyondItIsStored) {
  DrawText(0, 0, std::u16string(SCREEN_BUFFER::kCells + 50, u'x'), EFI_WHITE);
  PutCharAtCell(u'y', SCREEN_BUFFER::kCells);
  FillScreenArea(gScreenColumns + 1, 0, 5, 5, EFI_WHITE);
  Flush();
  EXPECT_EQ(host::ConsoleRow(0), std::u16string(100, u'x'));
  // A character in the last cell would make the console scroll, so row 30 shows 99 of its 100.
  EXPECT_EQ(std::ranges::count(host::ConsoleRow(30), u'x'), 99);
}

TEST_F(TextScreenTest, TheSameTextShowsAgainAfterTheConsoleWasWiped) {
  for (void (*wipe)() : {ClearScreen, +[] { SetTextModeForScreenSize(); }}) {
    DrawText(3, 3, u"again", EFI_WHITE);
    Flush();
    wipe();
    DrawText(3, 3, u"again", EFI_WHITE);
    Flush();
    EXPECT_TRUE(host::ConsoleShows(u"again"));
  }
}

TEST_F(TextScreenTest, ANarrowGlyphOverAWideOneUncoversItsNeighbour) {
  const std::u16string line(60, u'.');
  DrawText(0, 2, line, EFI_WHITE);
  DrawText(30, 2, u"語", EFI_WHITE);
  Flush();
  EXPECT_TRUE(host::ConsoleShows(u".語."));
  DrawText(0, 2, line, EFI_WHITE);
  // The wide glyph covered columns 30 and 31, so both dots have to be written again.
  EXPECT_THAT(Flush(), ElementsAre(u".."));
}

TEST_F(TextScreenTest, EscapesChangeTheColours) {
  // The high digit is the background and the low one the text. From 0x72, 44 alone gives 0x12, and
  // ;31; gives 0x74; the colour 99 counts as 0, which leaves only the bright bit, 0x08.
  const std::pair<const char16_t*, uint8_t> cases[] = {{u"\x1B[1;37;44mx", 0x1F},
                                                       {u"\x1B[44mx", 0x12},
                                                       {u"\x1B[;31;mx", 0x74},
                                                       {u"\x1B[1;99;99mx", 0x08},
                                                       {u"\x1B[mx", 0x72}};
  for (const auto& [text, attribute] : cases) {
    DrawText(0, 0, u" ", 0x72);
    DrawText(0, 0, text, 0x72);
    EXPECT_EQ(gScreenBuffer->Character[0], u'x');
    EXPECT_EQ(gScreenBuffer->Attribute[0], attribute);
  }
  EXPECT_EQ(StripAnsiColorSequences(u"a\x1B[1;33m\\x1b[0mb\x1B[m"), u"ab");
}

TEST_F(TextScreenTest, Wrapping) {
  EXPECT_THAT(WrapText(u"one two three", 8), ElementsAre(u"one two", u"three"));
  EXPECT_THAT(WrapText(u"abcdefg", 3), ElementsAre(u"abc", u"def", u"g"));
  EXPECT_THAT(WrapText(u"a\r\n\nb\rc", 9), ElementsAre(u"a", u"", u"b", u"c"));
  // Escapes take no width, and a colour still in force is repeated on the next line.
  EXPECT_THAT(WrapText(u"\x1B[44mab cd", 3), ElementsAre(u"\x1B[44mab", u"\x1B[44mcd"));
  // Each line takes at least one character, even when none fits; otherwise the wrap would not end.
  EXPECT_THAT(WrapText(u"ab", 0), ElementsAre(u"a", u"b"));
  EXPECT_THAT(WrapText(u"語語", 1), ElementsAre(u"語", u"語"));
}

TEST_F(TextScreenTest, MessagesWaitForTheirAreaAndThenScroll) {
  for (int line = 0; line < 3; ++line) WritePostMessage(FormatText(u"line %02d", line), true);
  EXPECT_FALSE(host::ConsoleShows(u"line"));
  MovePostMessageArea(1);
  EXPECT_TRUE(RowStartsWith(1, u"line 00") && RowStartsWith(3, u"line 02")) << host::ConsoleDump();

  for (int line = 3; line < 40; ++line) WritePostMessage(FormatText(u"line %02d", line), true);
  WritePostMessage(u"first\rsecond", true);
  EXPECT_TRUE(RowStartsWith(1, u"line 11") && RowStartsWith(29, u"line 39") && RowStartsWith(30, u"second"))
      << host::ConsoleDump();
}

TEST_F(TextScreenTest, MessagesSurviveANarrowerScreenAndAMoveUp) {
  gPostMessageArea.Top = gPostMessageArea.CursorRow = 2;
  WritePostMessage(u"one\ntwo\nthree", true);
  UseSmallScreen();
  MovePostMessageArea(1);
  // The third line stood on row 4 before the move, so that row has to be blank afterwards.
  EXPECT_TRUE(RowStartsWith(1, u"one ") && RowStartsWith(2, u"two ") && RowStartsWith(3, u"three") &&
              RowStartsWith(4, u" "))
      << host::ConsoleDump();
}

TEST_F(TextScreenTest, AnUnfinishedMessageMovesWithTheArea) {
  WritePostMessage(u"one", true);
  WritePostMessage(u"testing... ", false);
  MovePostMessageArea(4);
  WritePostMessage(u"done", true);
  EXPECT_TRUE(RowStartsWith(4, u"one ") && RowStartsWith(5, u"testing... done")) << host::ConsoleDump();
}

TEST(HotKeyTest, ShiftStates) {
  EXPECT_TRUE(MatchKeyShiftState(0x80000000, 0));
  EXPECT_TRUE(MatchKeyShiftState(0x01, 0x03));
  // UEFI gives the right and the left key of a modifier a bit each. 0x33 wants one of each pair
  // and 0x22 has it; 0x05 below has a bit that 0x03 doesn't ask for.
  EXPECT_TRUE(MatchKeyShiftState(0x80000022, 0x33));
  EXPECT_FALSE(MatchKeyShiftState(0x00, 0x03));
  EXPECT_FALSE(MatchKeyShiftState(0x05, 0x03));
  EXPECT_FALSE(MatchKeyShiftState(0x03, 0x02));
}

}  // namespace
