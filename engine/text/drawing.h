// Text, boxes and fills in the shadow screen. Nothing here flushes or marks rows dirty, and whatever lies off
// the screen is clipped.
#pragma once

#include "engine/text/screen_buffer.h"
#include "engine/text/text_layout.h"

// As an attribute: leave the cells' colours as they are.
inline constexpr uint8_t kKeepAttribute = 0;

inline constexpr char16_t BOXDRAW_HORIZONTAL = 0x2500;
inline constexpr char16_t BOXDRAW_VERTICAL = 0x2502;
inline constexpr char16_t BOXDRAW_DOWN_RIGHT = 0x250C;
inline constexpr char16_t BOXDRAW_DOWN_LEFT = 0x2510;
inline constexpr char16_t BOXDRAW_UP_RIGHT = 0x2514;
inline constexpr char16_t BOXDRAW_UP_LEFT = 0x2518;
inline constexpr char16_t BOXDRAW_VERTICAL_RIGHT = 0x251C;
inline constexpr char16_t BOXDRAW_VERTICAL_LEFT = 0x2524;
inline constexpr char16_t BLOCKELEMENT_FULL_BLOCK = 0x2588;
inline constexpr char16_t BLOCKELEMENT_LIGHT_SHADE = 0x2591;
inline constexpr char16_t GEOMETRICSHAPE_UP_TRIANGLE = 0x25B2;
inline constexpr char16_t GEOMETRICSHAPE_RIGHT_TRIANGLE = 0x25BA;
inline constexpr char16_t GEOMETRICSHAPE_DOWN_TRIANGLE = 0x25BC;
inline constexpr char16_t GEOMETRICSHAPE_LEFT_TRIANGLE = 0x25C4;

enum class TextAlignment : uint8_t { Centre = 0, Left = 1, Right = 2 };

// Colour escapes in the text take effect. Text that passes the end of the row goes on in the next one.
void DrawText(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
void DrawCharacter(size_t column, size_t row, char16_t character, uint8_t attribute);

// Between `left` and the column before `right`.
void DrawTextAligned(size_t left, size_t right, size_t row, TextAlignment alignment, std::u16string_view text,
                     uint8_t attribute);

// Empty lines are left out.
void DrawWrappedText(size_t column, size_t row, size_t width, size_t most_lines, std::u16string_view text,
                     uint8_t attribute);

// White on black.
void PutCharAtCell(char16_t character, size_t cell);

// The screen's last row and last column are never filled.
void FillScreenArea(size_t left, size_t top, size_t width, size_t height, uint8_t attribute);

void DrawBoxFrame(size_t left, size_t top, size_t width, size_t height);

// A line across a box, joined to its frame.
void DrawBoxSeparator(size_t left, size_t row, size_t width);

void DrawWindow(size_t left, size_t top, size_t width, size_t height, uint8_t attribute, bool with_frame,
                bool with_shadow);
