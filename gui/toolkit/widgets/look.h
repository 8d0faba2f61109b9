// The five looks of a widget, and values that differ from look to look.
#pragma once

#include <array>

#include "gui/toolkit/widgets/attributes.h"

enum class Look { Normal, Focus, Disabled, Hover, HoverFocus };

template <typename Value>
struct PerLook {
  static constexpr size_t kCount = 5;

  constexpr Value& operator[](Look look) { return Values[static_cast<size_t>(look)]; }
  constexpr const Value& operator[](Look look) const { return Values[static_cast<size_t>(look)]; }

  // Takes over the values that the list gives for `keys`.
  void Read(const AttributeList& attributes, const PerLook<AttributeKey<Value>>& keys) {
    for (size_t look = 0; look < kCount; ++look) attributes.Read(keys.Values[look], Values[look]);
  }

  std::array<Value, kCount> Values = {};
};
