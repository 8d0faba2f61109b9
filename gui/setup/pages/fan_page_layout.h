// The nodes of the fan page, without their handlers.
#pragma once

#include "gui/setup/frame/layout_node.h"
#include "platform/protocols/hwm_register.h"

struct FanPageNode {
  enum : NodeId {
    ChartFrame = 1,
    DimmedChartFrame,
    SideColumn,
    OptimizeAll,
    FanList,
    SwitchBox,
    OutputSwitch,
    EditorArea,
    Controls,
    ProfileRow,
    Knob,
    FanOffToggle,
    FanOffLabel,
    ButtonRow,
    Undo,
    Apply,
    Exit,
    // One for each fan.
    FirstFanButton,
    FirstEditor = FirstFanButton + kFanCount,
    // One for each FanProfile.
    FirstProfileButton = FirstEditor + kFanCount,
  };
};

constexpr NodeId ProfileButtonId(FanProfile profile) {
  return FanPageNode::FirstProfileButton + static_cast<NodeId>(profile);
}

Ref<LAYOUT_NODE> BuildFanPageLayout();
