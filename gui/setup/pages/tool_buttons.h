// The buttons that the top bars of both modes have.
#pragma once

#include "engine/text/hot_key_handlers.h"
#include "generated/strings.h"
#include "gui/setup/frame/layout_node.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/pages/tool_popups.h"

inline constexpr LAYOUT_ROW kLanguageTool = {.Widget = WIDGET_BUTTON,
                                             .Text = STR_LANGUAGE_BUTTON,
                                             .Look = {kToolButton, ATTR_ICON(IMG_TOOL_LANGUAGE)},
                                             .ToolTip = STR_LANGUAGE_TIP,
                                             .OnEvent = OnLanguageButton};
inline constexpr LAYOUT_ROW kSearchTool = {.Widget = WIDGET_BUTTON,
                                           .Text = STR_SEARCH_BUTTON,
                                           .Look = {kToolButton, ATTR_ICON(IMG_TOOL_SEARCH)},
                                           .ToolTip = STR_SEARCH,
                                           .OnActivate = SearchHotKey};
inline constexpr LAYOUT_ROW kLightingTool = {.Widget = WIDGET_BUTTON,
                                             .Text = STR_LIGHTING_BUTTON,
                                             .Look = {kToolButton, ATTR_ICON(IMG_TOOL_LIGHTING)},
                                             .ToolTip = STR_LIGHTING_TIP,
                                             .OnActivate = OnLightingHotKey};

// A shared row, at its place in one page's table.
constexpr LAYOUT_ROW Placed(LAYOUT_ROW row, NodeId parent, NodeId id = 0) {
  row.Parent = parent;
  row.Id = id;
  return row;
}
