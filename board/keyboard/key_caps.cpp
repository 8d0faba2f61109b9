#include "board/keyboard/key_caps.h"

#include "platform/gfx/canvas.h"

namespace board {
namespace {

constexpr gfx::Color kGround = 0xFF131A23;
constexpr gfx::Color kCharacterKey = 0xFF39495C;
constexpr gfx::Color kFunctionKey = 0xFF222D3A;
constexpr gfx::Color kLitKey = 0xFF1C7F8E;
constexpr gfx::Color kLabel = 0xFFFFFFFF;
constexpr int32_t kGap = 2;
constexpr int32_t kCornerRadius = 4;

using Row = std::vector<KeyCap>;

Row MakeRow(Row row, std::u16string_view characters, const Row& end) {
  for (const char16_t character : characters) row.push_back({{character}, {SCAN_NULL, character}});
  row.insert(row.end(), end.begin(), end.end());
  return row;
}

std::vector<Row> RowsOf(KeySet set) {
  const KeyCap backspace{u"Back", {SCAN_NULL, CHAR_BACKSPACE}, 4};
  const KeyCap enter{u"Enter", {SCAN_NULL, CHAR_CARRIAGE_RETURN}, 4};
  const KeyCap tab{u"Tab", {SCAN_NULL, CHAR_TAB}, 3};
  const KeyCap escape{u"Esc", {SCAN_ESC, CHAR_NULL}, 3};
  const KeyCap remove{u"Del", {SCAN_DELETE, CHAR_NULL}, 3};
  const KeyCap shift{u"Shift", {}, 5};
  const KeyCap space{u"", {SCAN_NULL, u' '}, 16};
  const KeyCap left{u"←", {SCAN_LEFT, CHAR_NULL}};
  const KeyCap up{u"↑", {SCAN_UP, CHAR_NULL}};
  const KeyCap down{u"↓", {SCAN_DOWN, CHAR_NULL}};
  const KeyCap right{u"→", {SCAN_RIGHT, CHAR_NULL}};
  if (set == KeySet::Digits)
    return {MakeRow({}, u"12345", {backspace}), MakeRow({}, u"67890", {enter}),
            MakeRow({escape}, u"-.", {left, right, remove})};
  const bool shifted = set == KeySet::ShiftedLetters;
  return {MakeRow({}, shifted ? u"~!@#$%^&*()_+" : u"`1234567890-=", {backspace}),
          MakeRow({tab}, shifted ? u"QWERTYUIOP{}|" : u"qwertyuiop[]\\", {}),
          MakeRow({remove}, shifted ? u"ASDFGHJKL:\"" : u"asdfghjkl;'", {enter}),
          MakeRow({shift}, shifted ? u"ZXCVBNM<>?" : u"zxcvbnm,./", {shift}),
          {escape, space, left, up, down, right}};
}

}  // namespace

std::vector<KeyCap> LayOutKeys(KeySet set) {
  const std::vector<Row> rows = RowsOf(set);
  const auto row_edge = [&](size_t row) {
    return static_cast<int32_t>(kKeyboardArea.Height * row / rows.size());
  };
  std::vector<KeyCap> caps;
  for (size_t row = 0; row < rows.size(); ++row) {
    int32_t shares = 0;
    for (const KeyCap& cap : rows[row]) shares += cap.Share;
    int32_t taken = 0;
    for (KeyCap cap : rows[row]) {
      const int32_t left = kKeyboardArea.Width * taken / shares;
      taken += cap.Share;
      cap.Area =
          gfx::Rect::FromEdges(left, row_edge(row), kKeyboardArea.Width * taken / shares, row_edge(row + 1));
      caps.push_back(std::move(cap));
    }
  }
  return caps;
}

void DrawKeyCap(gfx::Bitmap& picture, const KeyCap& cap, const gfx::Typeface& face, bool lit) {
  const bool types = cap.Key.UnicodeChar >= u' ';
  const int32_t size = types ? 16 : 14;
  const gfx::Rect& area = cap.Area;
  gfx::Canvas canvas(picture);
  canvas.FillRect(area, kGround);
  canvas.FillRoundRect(area.Inset(kGap), kCornerRadius, lit ? kLitKey : types ? kCharacterKey : kFunctionKey);
  const gfx::Point baseline{area.X + (area.Width - face.MeasureText(cap.Label, size)) / 2,
                            area.Y + area.Height / 2 + size / 3};
  canvas.DrawText(cap.Label, baseline, face, size, kLabel);
}

}  // namespace board
