// How the text browser divides the screen, for either of its two sizes.
#pragma once

#include <cstdint>
#include <span>

// In the order in which a page offers them an action.
enum class FRAME_KIND : uint32_t { Main, Title, Help, NavigationHelp, Tabs, Status };

struct FRAME_LAYOUT {
  FRAME_KIND Kind;
  uint8_t Left;
  uint8_t Top;
  uint8_t Width;
  uint8_t Height;
  uint8_t Foreground;
  uint8_t Background;
};

// In the order of drawing. SetScreenLayout chooses it.
extern std::span<const FRAME_LAYOUT> gFrameLayout;

// From a frame's left edge to its controls, and from their values to its right edge.
inline constexpr size_t gControlIndent = 2;
inline constexpr size_t gValueColumnGap = 2;
