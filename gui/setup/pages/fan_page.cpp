#include "gui/setup/pages/fan_page.h"

#include "engine/text/hot_key_handlers.h"
#include "generated/board_variables.h"
#include "gui/setup/fan/fan_chart.h"
#include "gui/setup/fan/fan_profiles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/advanced_frame.h"
#include "gui/setup/pages/fan_page_layout.h"
#include "gui/setup/pages/quick_mode.h"
#include "gui/toolkit/widgets/fan_curve_editor.h"
#include "gui/toolkit/widgets/image_box.h"
#include "platform/support/working_settings.h"

// This page sets its widgets' states itself. A refresh would rebuild the focus chain, and a profile button
// that gets the focus again applies its profile again, dropping the points that have been dragged.

namespace {

using Node = FanPageNode;

constexpr FanProfile kProfiles[] = {FanProfile::Standard, FanProfile::Silent, FanProfile::Turbo,
                                    FanProfile::FullSpeed, FanProfile::Manual};

Weak<LAYOUT_NODE> gFanPage;
uint32_t gSelectedFanId;

// What a fan had when the page opened or at the last Apply: Undo goes back to it, and the two buttons are
// enabled while the fan differs from it, whatever changed it.
struct AppliedFan {
  NIMBO_FAN_BLOCK Settings;
  FAN_CURVE_PROFILE Record;
  bool FanOff;
};
std::array<AppliedFan, kFanCount> gAppliedFans;
// Cleared while the page opens: its first focus shows the profile in force and must not record it again,
// which would turn an "Auto" fan setting into an explicit output type.
bool gProfileFocusApplies = true;

LAYOUT_NODE& PageNode(NodeId id) {
  return *FindNodeById(*gFanPage.Get(), id);
}

CFanCurveEditor& EditorOf(uint32_t fan_id) {
  return *PageNode(Node::FirstEditor + fan_id - kCpuFanId).WidgetAs<CFanCurveEditor>();
}

CFanCurveEditor& SelectedEditor() {
  return EditorOf(gSelectedFanId);
}

FAN_CURVE FromPixels(const FAN_CURVE& pixels) {
  return ChartPixelsToFanCurve(pixels, FanChartWidth(), FanChartHeight());
}

void SetEnabled(NodeId id, bool enabled) {
  PageNode(id).Widget()->SetState(enabled ? ControlState::Normal : ControlState::Disabled);
}

void SetFanApplyEnabled(bool enabled) {
  SetEnabled(Node::Undo, enabled);
  SetEnabled(Node::Apply, enabled);
}

size_t FanIndex(uint32_t fan_id) {
  return fan_id - kCpuFanId;
}

NIMBO_FAN_BLOCK* WorkingFanSettings(uint32_t fan_id) {
  auto* nimbo = WorkingSettings<NIMBO_VARIABLE>();
  return nimbo != nullptr ? &nimbo->Fans[FanIndex(fan_id)] : nullptr;
}

void RememberAppliedFan(uint32_t fan_id, bool fan_off) {
  AppliedFan& applied = gAppliedFans[FanIndex(fan_id)];
  if (const NIMBO_FAN_BLOCK* settings = WorkingFanSettings(fan_id)) applied.Settings = *settings;
  applied.Record = LiveFanProfile(fan_id);
  applied.FanOff = fan_off;
}

// Gives the editor the fan's live curves. The manual one becomes its points, and what Undo returns to.
void ShowLiveCurves(uint32_t fan_id) {
  FAN_CURVE_PROFILE record = LiveFanProfile(fan_id);
  FAN_CURVE& manual = record.Curve(FanProfile::Manual);
  for (int32_t& degrees : manual.Temperature) degrees = std::max<int32_t>(degrees, record.LowestTemperature);
  for (int32_t& duty : manual.Duty) duty = std::max<int32_t>(duty, record.MinimumDuty);
  manual.Duty.back() = kFanFullDuty;

  CFanCurveEditor& editor = EditorOf(fan_id);
  // The editor's flag is the one in force; a template has the one that the page was opened with.
  record.FanOff = editor.GetFanOff();
  editor.SetProfile(FanProfileToChartPixels(record, FanChartWidth(), FanChartHeight()));
  editor.SetPoints(editor.GetProfile().Curve(FanProfile::Manual));
  editor.SaveSnapshot();
}

// A move of less than a degree or a percent is no change.
bool HasUnappliedEdits(const CFanCurveEditor& editor) {
  const FAN_CURVE applied = FromPixels(editor.GetProfile().Curve(FanProfile::Manual));
  const FAN_CURVE dragged = FromPixels(editor.GetPoints());
  return applied.Temperature != dragged.Temperature || applied.Duty != dragged.Duty ||
         editor.GetFanOff() != (editor.GetProfile().FanOff != 0);
}

bool DiffersFromApplied(uint32_t fan_id) {
  const AppliedFan& applied = gAppliedFans[FanIndex(fan_id)];
  const NIMBO_FAN_BLOCK* settings = WorkingFanSettings(fan_id);
  return (settings != nullptr && !SameBytes(BytesOf(*settings), BytesOf(applied.Settings))) ||
         HasUnappliedEdits(EditorOf(fan_id)) || EditorOf(fan_id).GetFanOff() != applied.FanOff;
}

void UpdateFanApplyButtons() {
  SetFanApplyEnabled(DiffersFromApplied(gSelectedFanId));
}

void LoadEditors() {
  for (const FAN_CURVE_PROFILE& record : gFanProfiles) {
    CFanCurveEditor& editor = EditorOf(record.FanId);
    editor.SetMode(record.Profile);
    editor.SetFanOff(record.FanOff != 0);
    editor.SetPwmMode(record.PwmMode);
    ShowLiveCurves(record.FanId);
    RememberAppliedFan(record.FanId, editor.GetFanOff());
  }
}

void ShowFanOffControls() {
  const CFanCurveEditor& editor = SelectedEditor();
  ControlState state = editor.GetMode() == FanProfile::Manual ? ControlState::Normal : ControlState::Disabled;
  if (editor.GetProfile().FanOffSupported == 0) state = ControlState::Hidden;
  for (const NodeId id : {Node::FanOffToggle, Node::FanOffLabel}) PageNode(id).Widget()->SetState(state);
  PageNode(Node::FanOffToggle).WidgetAs<CImageButton>()->SetChecked(editor.GetFanOff());
}

// The switch's left half, its "on" side, is PWM.
void ShowOutputSwitch() {
  const FanOutput output = SelectedEditor().GetPwmMode();
  for (const NodeId id : {Node::SwitchBox, Node::OutputSwitch})
    PageNode(id).View->SetVisible(output != FanOutput::Fixed);
  PageNode(Node::OutputSwitch).Widget()->SetValue(ItemValue::FromNumber(output == FanOutput::Pwm));
}

// The button applies its profile when it gets the focus, even if it had it already.
void FocusFanProfileButton() {
  FocusNode(PageNode(ProfileButtonId(SelectedEditor().GetMode())));
}

void SelectFan(uint32_t fan_id) {
  gSelectedFanId = fan_id;
  for (const FAN_CURVE_PROFILE& record : gFanProfiles)
    EditorOf(record.FanId).GetView().SetVisible(record.FanId == fan_id);
  ShowOutputSwitch();
  // Selecting a fan programs it again with what it has, which changes nothing that Undo would take back.
  const bool changed = DiffersFromApplied(fan_id);
  FocusFanProfileButton();
  if (!changed) RememberAppliedFan(fan_id, SelectedEditor().GetFanOff());
  UpdateFanApplyButtons();
}

void ApplyEditedFanCurve() {
  const CFanCurveEditor& editor = SelectedEditor();
  ApplyFanProfile(gSelectedFanId, editor.GetMode(), FromPixels(editor.GetPoints()), editor.GetPwmMode(),
                  editor.GetFanOff());
  RefreshQkFanPreview();
}

void Dim(CControl& widget, bool dimmed) {
  widget.SetDimmed(dimmed);
  widget.GetView().SetPointerTarget(!dimmed);
}

// While the fan list has the focus, the controls belong to no fan.
void UpdateFanPageButtons(bool list_focused) {
  PageNode(Node::ChartFrame).View->SetVisible(!list_focused);
  PageNode(Node::DimmedChartFrame).View->SetVisible(list_focused);
  for (const NodeId id : {Node::OutputSwitch, Node::FanOffToggle, Node::FanOffLabel, Node::Undo, Node::Apply})
    Dim(*PageNode(id).Widget(), list_focused);
  for (const FanProfile profile : kProfiles) Dim(*PageNode(ProfileButtonId(profile)).Widget(), list_focused);
  for (const auto& editor : PageNode(Node::EditorArea).Children) {
    for (const auto& point : editor->Children) Dim(*point->Widget(), list_focused);
  }
}

void OnFanButtonFocus(LAYOUT_NODE&, CONTROL_EVENT& event) {
  if (event.Code == CONTROL_EVENT_FOCUS_GAINED || event.Code == CONTROL_EVENT_FOCUS_LOST)
    UpdateFanPageButtons(event.Code == CONTROL_EVENT_FOCUS_GAINED);
}

void MoveKnobTo(const CView& button) {
  CView& knob = *PageNode(Node::Knob).View.Get();
  knob.SetX(button.GetX() + button.GetWidth() / 2 - knob.GetWidth() / 2);
}

void OnFanProfileButton(FanProfile profile) {
  CFanCurveEditor& editor = SelectedEditor();
  editor.SetMode(profile);
  MoveKnobTo(*PageNode(ProfileButtonId(profile)).View.Get());
  if (profile == FanProfile::Manual) {
    SelectFanCurveTemplate(gSelectedFanId, editor.GetPwmMode());
    ShowLiveCurves(gSelectedFanId);
  }
  ShowFanOffControls();
  if (gProfileFocusApplies) ApplyEditedFanCurve();
  UpdateFanApplyButtons();
}

// Focusing the profile button shows the fan again without applying anything more.
void FocusProfileInForce() {
  gProfileFocusApplies = false;
  FocusFanProfileButton();
  gProfileFocusApplies = true;
  UpdateFanApplyButtons();
}

void OnFanApply() {
  CFanCurveEditor& editor = SelectedEditor();
  if (editor.GetMode() == FanProfile::Manual) {
    ApplyEditedFanCurve();
    ShowLiveCurves(gSelectedFanId);
  }
  RememberAppliedFan(gSelectedFanId, editor.GetFanOff());
  FocusProfileInForce();
}

// Back to what the fan had at the last Apply, in the chip and in the settings.
void OnFanUndo() {
  const AppliedFan applied = gAppliedFans[FanIndex(gSelectedFanId)];
  const FAN_CURVE_PROFILE& record = applied.Record;
  CFanCurveEditor& editor = SelectedEditor();
  if (record.PwmMode != FanOutput::Fixed) SelectFanCurveTemplate(gSelectedFanId, record.PwmMode);
  ApplyFanProfile(gSelectedFanId, record.Profile, record.Curve(FanProfile::Manual), record.PwmMode,
                  applied.FanOff);
  LiveFanProfile(gSelectedFanId) = record;
  if (NIMBO_FAN_BLOCK* settings = WorkingFanSettings(gSelectedFanId)) *settings = applied.Settings;
  RefreshQkFanPreview();
  editor.SetMode(record.Profile);
  editor.SetPwmMode(record.PwmMode);
  editor.SetFanOff(applied.FanOff);
  ShowLiveCurves(gSelectedFanId);
  ShowOutputSwitch();
  FocusProfileInForce();
}

void OnFanModeSwitch(const ItemValue& value) {
  CFanCurveEditor& editor = SelectedEditor();
  editor.SetPwmMode(value.Number() != 0 ? FanOutput::Pwm : FanOutput::Dc);
  if (editor.GetPwmMode() == FanOutput::Dc) editor.SetFanOff(false);
  SelectFanCurveTemplate(gSelectedFanId, editor.GetPwmMode());
  ShowLiveCurves(gSelectedFanId);
  ShowOutputSwitch();
  FocusFanProfileButton();
}

void OnFanOffToggle() {
  CFanCurveEditor& editor = SelectedEditor();
  editor.SetFanOff(!editor.GetFanOff());
  ShowFanOffControls();
  UpdateFanApplyButtons();
}

void OnFanCurveEdited() {
  UpdateFanApplyButtons();
}

void OnFanOptimizeAll() {
  RequestFanOptimization();
  LoadFanProfiles();
  LoadEditors();
  SelectFan(gSelectedFanId);
}

void ConnectHandlers(LAYOUT_NODE& page) {
  page.Item.OnClose = PageNode(Node::Exit).Item.OnActivate = ShowCurrentPage;
  PageNode(Node::OptimizeAll).Item.OnActivate = OnFanOptimizeAll;
  PageNode(Node::OutputSwitch).Item.OnValue = OnFanModeSwitch;
  PageNode(Node::FanOffToggle).Item.OnActivate = OnFanOffToggle;
  PageNode(Node::Undo).Item.OnActivate = OnFanUndo;
  PageNode(Node::Apply).Item.OnActivate = OnFanApply;
  for (const FanProfile profile : kProfiles)
    PageNode(ProfileButtonId(profile)).Item.OnActivate = [profile] { OnFanProfileButton(profile); };
  for (uint32_t fan = 0; fan < kFanCount; ++fan) {
    NODE_ITEM& button = PageNode(Node::FirstFanButton + fan).Item;
    button.OnActivate = [fan] { SelectFan(kCpuFanId + fan); };
    button.OnEvent = OnFanButtonFocus;
    PageNode(Node::FirstEditor + fan).Item.OnActivate = OnFanCurveEdited;
  }
}

}  // namespace

void ShowFanControlPage() {
  LoadFanProfiles();
  const Ref page = BuildFanPageLayout();
  gFanPage = page.Get();
  ConnectHandlers(*page);
  ShowOverlay(*page, &PageNode(Node::FirstFanButton));
  LoadEditors();
  gProfileFocusApplies = false;
  SelectFan(kCpuFanId);
  gProfileFocusApplies = true;
}

void FanControlHotKey() {
  if (IsPageShown(gAdvancedFrameTree) || IsPageShown(gQkModePageTree)) ShowFanControlPage();
}
