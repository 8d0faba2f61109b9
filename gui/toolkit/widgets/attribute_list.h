// Typed widget attributes, and the constant tables ("styles") in which pages write them down:
//
//   constexpr Style kOkButton = {kButtonStyle, At(520, 534), ATTR_FONT_SIZE(16)};
//
// A style lists attributes and other styles; the last mention of an attribute wins. Positions and sizes are
// those of a 1024 x 768 screen, and are scaled when the style becomes an AttributeList. A Style may be a
// member of the rows of a constant table; one that is a local variable ends with its scope.
#pragma once

#include <initializer_list>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "gui/toolkit/fan_curve_profile.h"
#include "gui/toolkit/widgets/picture.h"

using WIDGET_ATTRIBUTE_ID = uint16_t;

// The display factor by which an attribute's number is multiplied.
enum class ScaleBy : uint8_t { None, X, Y };

struct ChartOptions {
  bool ShowsCurve;     // a fan curve rather than a history of samples
  uint16_t FullScale;  // the sample that reaches the top of the chart

  constexpr bool operator==(const ChartOptions&) const = default;
};

struct WIDGET_ATTRIBUTE {
  WIDGET_ATTRIBUTE_ID Id;
  ScaleBy Scale;
  // Colours, flags and enumerators are kept as numbers. What is pointed to must outlive the attribute.
  std::variant<int32_t, Picture, EFI_GUID, ChartOptions, const FAN_CURVE_PROFILE*> Value;

  constexpr bool operator==(const WIDGET_ATTRIBUTE&) const = default;
};

// The name of an attribute: calling it gives the attribute a value of the one type that it takes.
template <typename Type>
struct AttributeKey {
  using Stored = std::conditional_t<std::is_integral_v<Type> || std::is_enum_v<Type>, int32_t, Type>;

  WIDGET_ATTRIBUTE_ID Id;
  ScaleBy Scale = ScaleBy::None;

  constexpr WIDGET_ATTRIBUTE operator()(Type value) const { return {Id, Scale, static_cast<Stored>(value)}; }
};

// A position, a size or both, as one entry of a style.
struct Placement {
  struct Pair {
    int32_t Horizontal;
    int32_t Vertical;
  };
  std::optional<Pair> Position;
  std::optional<Pair> Extent;
};

constexpr Placement At(int32_t x, int32_t y) {
  return {Placement::Pair{x, y}, std::nullopt};
}

constexpr Placement Sized(int32_t width, int32_t height) {
  return {std::nullopt, Placement::Pair{width, height}};
}

constexpr Placement Bounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {Placement::Pair{x, y}, Placement::Pair{width, height}};
}

struct StyleEntry;
using Style = std::initializer_list<StyleEntry>;

struct StyleEntry {
  constexpr StyleEntry(const WIDGET_ATTRIBUTE& attribute) : Content(attribute) {}
  constexpr StyleEntry(const Placement& placement) : Content(placement) {}
  constexpr StyleEntry(const Style& included) : Content(&included) {}

  std::variant<WIDGET_ATTRIBUTE, Placement, const Style*> Content;
};

// The attributes of one widget, in screen pixels.
class AttributeList {
 public:
  AttributeList() = default;
  AttributeList(Style style) { Append(style); }

  // Scales the style's attributes and lets them override those already here.
  void Append(Style style);
  // Sets an attribute as it is, without scaling.
  void Set(const WIDGET_ATTRIBUTE& attribute);

  bool IsEmpty() const { return attributes_.empty(); }
  bool operator==(const AttributeList&) const = default;

  template <typename Type>
  std::optional<Type> Find(AttributeKey<Type> key) const {
    const WIDGET_ATTRIBUTE* attribute = FindById(key.Id);
    if (attribute == nullptr) return std::nullopt;
    return static_cast<Type>(*std::get_if<typename AttributeKey<Type>::Stored>(&attribute->Value));
  }

  // Leaves `field` alone when the list does not mention the attribute.
  template <typename Type>
  void Read(AttributeKey<Type> key, Type& field) const {
    if (const std::optional<Type> value = Find(key)) field = *value;
  }

 private:
  const WIDGET_ATTRIBUTE* FindById(WIDGET_ATTRIBUTE_ID id) const;

  std::vector<WIDGET_ATTRIBUTE> attributes_;
};
