#include "gui/toolkit/widgets/attribute_list.h"

#include <algorithm>

#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/attributes.h"

namespace {

WIDGET_ATTRIBUTE Scaled(WIDGET_ATTRIBUTE attribute) {
  if (int32_t* number = std::get_if<int32_t>(&attribute.Value)) {
    if (attribute.Scale == ScaleBy::X) *number = ScaleX(*number);
    if (attribute.Scale == ScaleBy::Y) *number = ScaleY(*number);
  }
  return attribute;
}

}  // namespace

void AttributeList::Append(Style style) {
  for (const StyleEntry& entry : style) {
    if (const auto* attribute = std::get_if<WIDGET_ATTRIBUTE>(&entry.Content)) {
      Set(Scaled(*attribute));
    } else if (const auto* included = std::get_if<const Style*>(&entry.Content)) {
      Append(**included);
    } else if (const auto* placement = std::get_if<Placement>(&entry.Content)) {
      if (const auto& at = placement->Position) Append({ATTR_X(at->Horizontal), ATTR_Y(at->Vertical)});
      if (const auto& size = placement->Extent)
        Append({ATTR_WIDTH(size->Horizontal), ATTR_HEIGHT(size->Vertical)});
    }
  }
}

void AttributeList::Set(const WIDGET_ATTRIBUTE& attribute) {
  const auto known = std::ranges::find(attributes_, attribute.Id, &WIDGET_ATTRIBUTE::Id);
  if (known != attributes_.end()) {
    *known = attribute;
  } else {
    attributes_.push_back(attribute);
  }
}

const WIDGET_ATTRIBUTE* AttributeList::FindById(WIDGET_ATTRIBUTE_ID id) const {
  const auto found = std::ranges::find(attributes_, id, &WIDGET_ATTRIBUTE::Id);
  return found != attributes_.end() ? &*found : nullptr;
}
