/*
 * Clicks and drags the on-screen keyboard as a user would and checks the text typed, when the
 * keyboard is visible and where a driver may draw. The helpers turn key labels into screen points
 * from the board's layout and the position that the protocol reports, so the clicks still hit
 * after a drag. A field has to be clicked first to bring the keyboard up.
 */
#include "gui/setup/dialogs/on_screen_keyboard.h"

#include "board/keyboard/key_caps.h"
#include "gui/toolkit/palette.h"
#include "platform/protocols/on_screen_keyboard.h"
#include "platform/support/protocols.h"
#include "platform/uefi/graphics_output.h"
#include "tests/support/setup_fixture.h"

namespace {

class OnScreenKeyboardTest : public SetupFixture {
 protected:
  static ON_SCREEN_KEYBOARD_PROTOCOL& Keyboard() { return *LocateProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>(); }

  static gfx::Rect Bounds() {
    uint32_t top = 0, left = 0;
    // The protocol hands back top before left, while Moved takes the horizontal distance first.
    Keyboard().GetPosition(&Keyboard(), 0, &top, &left);
    return board::kKeyboardArea.Moved(static_cast<int32_t>(left), static_cast<int32_t>(top));
  }

  static void ClickKeys(std::initializer_list<std::u16string_view> labels) {
    // Looks labels up in the letters layout, whatever Shift has done since. A label that is not in
    // it would dereference the end of the list.
    const auto caps = board::LayOutKeys(board::KeySet::Letters);
    for (const auto label : labels)
      Click(MiddleOf(
          std::ranges::find(caps, label, &board::KeyCap::Label)->Area.Moved(Bounds().X, Bounds().Y)));
  }

  static void ClickField() { Click(MiddleOf(ValueNode(u"Asset Tag").View->GetBounds())); }
};

TEST_F(OnScreenKeyboardTest, TypesIntoTheClickedFieldWhereverItIsDragged) {
  EnterSetup();
  const std::string before = ValueOf(u"Asset Tag");
  ClickField();
  ASSERT_TRUE(Keyboard().Visible);
  // Takes hold of the strip above the keys and pulls far to the right. The keyboard stops at the
  // screen's edge, so its orange frame reaches column 1023, the last of 1024.
  Drag({Bounds().X + 50, Bounds().Y - 10}, {1000, 500});
  EXPECT_EQ(host::ScreenPixel(1023, Bounds().Y), palette::kOrange);
  // Shift holds for one key, giving "P" and then "c"; Back removes the 2 before the 1 is typed.
  ClickKeys({u"Shift", u"p", u"c", u"2", u"Back", u"1"});
  host::SaveScreenshot("on_screen_keyboard");
  ClickKeys({u"Enter"});
  EXPECT_FALSE(Keyboard().Visible);
  EXPECT_EQ(ValueOf(u"Asset Tag"), before + "Pc1");
  EXPECT_EQ(FocusedText(), "Asset Tag");
}

TEST_F(OnScreenKeyboardTest, TurnedOnItOutlastsAFieldAndMakesWayForDialogs) {
  EnterSetup();
  // Turned on this way, it stays after Enter, unlike one opened by clicking a field.
  ClickText(u"Keyboard");
  ClickField();
  ClickKeys({u"a", u"Enter"});
  EXPECT_TRUE(Keyboard().Visible);
  // The dialog hides the keyboard only while it is open; Escape brings it back.
  host::Press(SCAN_F5);
  EXPECT_FALSE(Keyboard().Visible);
  host::Press(SCAN_ESC);
  EXPECT_TRUE(Keyboard().Visible);
  host::Press(SCAN_F9);
  EXPECT_TRUE(Keyboard().Visible);
}

TEST_F(OnScreenKeyboardTest, ADriverDrawsOnlyInsideItsPicture) {
  // Static, like real_register below, because the replacement function is a lambda without
  // captures.
  static EFI_GRAPHICS_OUTPUT_PROTOCOL* window;
  EnterSetup();
  static const auto real_register = Keyboard().RegisterDrawInterface;
  // Notes the drawing interface on its way to the real function. It must be in place before the
  // field is clicked, as that is when the keyboard appears and window gets its value.
  Keyboard().RegisterDrawInterface = [](auto* self, auto* screen, BOOLEAN on) {
    return real_register(self, window = screen, on);
  };
  ClickField();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixels[2] = {{.Red = 255}, {.Red = 255}};
  const auto draw = [&](int32_t x, int32_t y) {
    return window->Blt(window, pixels, EfiBltBufferToVideo, 0, 0, x, y, 2, 1, 0);
  };
  // Read before drawing: two pixels from column 10 cover 10 and 11, so column 12 must keep its
  // colour.
  const uint32_t neighbour = host::ScreenPixel(Bounds().X + 12, Bounds().Y + 10);
  EXPECT_EQ(draw(Bounds().X + 10, Bounds().Y + 10), EFI_SUCCESS);
  EXPECT_EQ(draw(Bounds().X - 1, Bounds().Y), EFI_INVALID_PARAMETER);
  // Right() is one past the last column, so the first pixel would fit and the second not. The
  // whole drawing is refused.
  EXPECT_EQ(draw(Bounds().Right() - 1, Bounds().Bottom() - 1), EFI_INVALID_PARAMETER);
  Settle();
  EXPECT_EQ(host::ScreenPixel(Bounds().X + 11, Bounds().Y + 10), 0xFFFF0000);
  EXPECT_EQ(host::ScreenPixel(Bounds().X + 12, Bounds().Y + 10), neighbour);
}

}  // namespace
