// The card on which the user chooses how the system is tuned.
#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/board_info/platform_type.h"
#include "gui/setup/board_info/tuning_mode.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/pages/quick/cards.h"
#include "gui/toolkit/widgets/image_transition.h"

namespace {

enum : NodeId { Card = FirstTuningId, Icon, Profile, ModeButton };

struct TuningLook {
  EFI_STRING_ID Name;
  gfx::Color Color;
  uint16_t Icon;
  uint16_t Profile;
};

// By TuningModeOption.
constexpr TuningLook kLooks[kOcModeCount] = {
    {STR_TUNING_POWER_SAVING, palette::kGreen, IMG_TUNING_POWER_SAVING, IMG_PROFILE_POWER_SAVING},
    {STR_TUNING_NORMAL, palette::kText, IMG_TUNING_NORMAL, IMG_PROFILE_NORMAL},
    {STR_TUNING_OPTIMAL, palette::kWarning, IMG_TUNING_OPTIMAL, IMG_PROFILE_OPTIMAL},
    {STR_TUNING_CUSTOMIZED, palette::kAccent, IMG_TUNING_CUSTOMIZED, IMG_PROFILE_CUSTOMIZED},
};

uint8_t gTuningMode = TuningModeOption::Normal;

void ShowTuningMode(bool with_transition) {
  const TuningLook& look = kLooks[gTuningMode];
  for (const auto& [id, picture] : {std::pair(Icon, look.Icon), std::pair(Profile, look.Profile)}) {
    auto* image = FindQkNode(id)->WidgetAs<CImageTransition>();
    image->SetImageId(picture);
    if (with_transition) image->StartTransition();
  }
  LAYOUT_NODE& button = *FindQkNode(ModeButton);
  for (const Look state : {Look::Normal, Look::Focus, Look::Hover, Look::HoverFocus}) {
    button.Widget()->SetTextColor(state, look.Color);
  }
  UpdateAndRefresh(button);
}

// "Customized" is only ever left.
void StepTuningMode(bool forward) {
  const uint8_t first = SupportsPowerSavingMode() ? TuningModeOption::PowerSaving : TuningModeOption::Normal;
  constexpr uint8_t kLast = TuningModeOption::Optimal;
  if (forward) {
    gTuningMode = gTuningMode < kLast ? gTuningMode + 1 : first;
  } else {
    gTuningMode = gTuningMode > first ? gTuningMode - 1 : kLast;
  }
  ShowTuningMode(true);
}

void OnTuningNext() {
  StepTuningMode(true);
}

void OnTuningPrevious() {
  StepTuningMode(false);
}

constexpr Style kCorner = {kNoteText, kCentered, ATTR_FONT_SIZE(12)};
constexpr Style kArrow = {Sized(30, 30), ATTR_FOCUSABLE(false), ATTR_ACTIVATE_UNFOCUSABLE(true)};

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Card, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(727, 84, 288, 262)}},
    {.Parent = Card, .Widget = WIDGET_LABEL, .Text = STR_SYSTEM_TUNING, .Look = {kCardHeading}},
    {.Parent = Card,
     .Widget = WIDGET_LABEL,
     .Text = STR_SYSTEM_TUNING_HINT,
     .Look = {kNoteText, ATTR_FONT_SIZE(12), Bounds(14, 35, 262, 66)}},
    {.Parent = Card,
     .Id = Icon,
     .Widget = WIDGET_IMAGE_TRANSITION,
     .Look = {Bounds(22, 122, 50, 50)},
     .OnActivate = OnTuningNext},
    {.Parent = Card,
     .Id = Profile,
     .Widget = WIDGET_IMAGE_TRANSITION,
     .Look = {Bounds(112, 116, 90, 80)},
     .OnActivate = OnTuningNext},
    {.Parent = Card,
     .Widget = WIDGET_LABEL,
     .Text = STR_TUNING_PERFORMANCE,
     .Look = {kCorner, Bounds(77, 99, 160, 18)}},
    {.Parent = Card,
     .Widget = WIDGET_LABEL,
     .Text = STR_TUNING_QUIET,
     .Look = {kCorner, Bounds(60, 195, 92, 18)}},
    {.Parent = Card,
     .Widget = WIDGET_LABEL,
     .Text = STR_TUNING_ENERGY_SAVING,
     .Look = {kCorner, Bounds(144, 195, 138, 18)}},
    {.Parent = Card,
     .Widget = WIDGET_BUTTON,
     .Look = {kArrow, At(26, 220), ATTR_PICTURE(IMG_TUNING_PREVIOUS),
              ATTR_HOVER_PICTURE(IMG_TUNING_PREVIOUS_HOVER)},
     .OnActivate = OnTuningPrevious},
    {.Parent = Card,
     .Id = ModeButton,
     .Widget = WIDGET_BUTTON,
     .Look = {kButtonStyle, ATTR_FILL(palette::kField), ATTR_FOCUS_FILL(palette::kField),
              ATTR_HOVER_FILL(palette::kField), ATTR_HOVER_FOCUS_FILL(palette::kField),
              Bounds(56, 218, 176, 34)},
     .Value = [] { return ItemValue::FromText(GetText(kLooks[gTuningMode].Name)); },
     .OnActivate = OnTuningNext},
    {.Parent = Card,
     .Widget = WIDGET_BUTTON,
     .Look = {kArrow, At(232, 220), ATTR_PICTURE(IMG_TUNING_NEXT), ATTR_HOVER_PICTURE(IMG_TUNING_NEXT_HOVER)},
     .OnActivate = OnTuningNext},
};

}  // namespace

LAYOUT_NODE& AppendTuningCard(LAYOUT_NODE& page) {
  AppendRows(page, kRows);
  return *FindNodeById(page, Card);
}

void ReadTuningMode() {
  SyncOcModeFromOcmrSettings();
  gTuningMode = std::min<uint8_t>(GetOcModeValue().value_or(TuningModeOption::Normal), kOcModeCount - 1);
  ShowTuningMode(false);
}

void StoreTuningMode() {
  // A stored mode beyond the list is shown as the last one, which is no choice of the user's.
  if (gTuningMode != TuningModeOption::Customized) SetOcModeValue(gTuningMode);
}
