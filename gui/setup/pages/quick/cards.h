// Quick mode is a page of cards. Each Append function adds some of them; the functions beside it act on what
// it added, and need the page's widgets.
#pragma once

#include "gui/setup/frame/layout_node.h"
#include "gui/setup/frame/page_styles.h"

// Clear of the page's own ids.
enum : NodeId { FirstReadingId = 0x100, FirstMemoryId = 0x200, FirstTuningId = 0x300, FirstBootId = 0x400 };

inline constexpr Style kCard = {ATTR_DRAW_FILL(true), ATTR_CORNER_RADIUS(6), ATTR_FILL(palette::kPanel)};
inline constexpr Style kCardHeading = {kHeadingText, kMiddle, ATTR_FONT_SIZE(15), Bounds(14, 8, 260, 26)};
inline constexpr Style kCardLine = {kBodyText, kMiddle, ATTR_FONT_SIZE(12)};

// The board's name, and the temperatures, voltage and fans that the ticker keeps up to date.
void AppendInformationCards(LAYOUT_NODE& page);
void AppendFanCards(LAYOUT_NODE& page);
void ReadAllQkReadings();
// Every 200 ms: reads one value, and once a second adds to the temperature graph.
void OnQkModeTick();
void AnimateQkFans(bool run);

// The memory modules with their overclocking profile, and the drives.
void AppendMemoryCards(LAYOUT_NODE& page);

// The choice stays on the page until StoreTuningMode.
LAYOUT_NODE& AppendTuningCard(LAYOUT_NODE& page);
void ReadTuningMode();
void StoreTuningMode();

// "Switch all" gives this card the tuning card's room too.
void AppendBootCards(LAYOUT_NODE& page, LAYOUT_NODE& tuning_card);
// Forgets an order that has not been saved.
void BuildQkBootList();

// Null before the page has been built.
LAYOUT_NODE* FindQkNode(NodeId id);
