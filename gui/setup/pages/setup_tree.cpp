#include "gui/setup/pages/setup_tree.h"

#include "engine/forms/special_controls.h"
#include "engine/library/hii_strings.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/control_values.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/frame/page_styles.h"

namespace {

// Forms about a drive, a group or a driver that is chosen on the way there; a favourite could not say which.
// The ids without a name are such forms of other boards of the family.
constexpr EFI_FORM_ID kClosedForms[] = {0,
                                        kFormHidden,
                                        kFormDriveSecurity,
                                        kFormLegacyPriorities,
                                        kFormDeleteBootOption,
                                        kFormDriverOptions,
                                        kFormDriverHealth,
                                        kFormControllerHealth,
                                        10038,
                                        10081,
                                        10259};

bool IsQuestion(const CONTROL_INFO& control) {
  const bool statement = control.Type == CONTROL_TYPE_SUBTITLE || control.Type == CONTROL_TYPE_LABEL ||
                         control.Type == CONTROL_TYPE_TEXT;
  return !statement && control.Opcode && control.PromptId != 0 &&
         GetConditionCompareValue(control) != kRepeatedRowTemplate;
}

class TreeBuilder {
 public:
  explicit TreeBuilder(void (*choose)(CONTROL_INFO&)) : choose_(choose) {}

  void AddPage(LAYOUT_NODE& parent, const PAGE_INFO& page) {
    path_.push_back(&page);
    for (CONTROL_INFO* control : page.Controls) {
      if (IsQuestion(*control) && GetItemState(*control) != ControlState::Hidden)
        AddQuestion(parent, *control);
    }
    path_.pop_back();
  }

 private:
  // Forms may lead to each other, so one that is already on the way down stays shut.
  const PAGE_INFO* FindBranch(const CONTROL_INFO& control) const {
    const PAGE_INFO* target = control.Type == CONTROL_TYPE_REF ? GetPageInfo(control.TargetPageId) : nullptr;
    if (target == nullptr || !IsSetupPage(*target)) return nullptr;
    return std::ranges::count(path_, target) == 0 && std::ranges::count(kClosedForms, target->FormId) == 0
               ? target
               : nullptr;
  }

  void AddQuestion(LAYOUT_NODE& parent, CONTROL_INFO& control) {
    LAYOUT_NODE& node =
        AppendChildNode(parent, {.Widget = WIDGET_TREE_NODE, .Look = {kTreeLeafStyle, kMiddle}});
    node.SetText(GetText(control.HiiHandle, control.PromptId));
    node.Item.OnActivate = [choose = choose_, &control] { choose(control); };
    if (const PAGE_INFO* branch = FindBranch(control)) AddPage(node, *branch);
    if (!node.Children.empty()) node.Attributes.Append(Style{ATTR_EXPANDABLE(true)});
  }

  void (*choose_)(CONTROL_INFO&);
  std::vector<const PAGE_INFO*> path_;
};

}  // namespace

void AddPageControlsToFavTree(LAYOUT_NODE& list, const PAGE_INFO& page,
                              void (*choose)(CONTROL_INFO& control)) {
  TreeBuilder(choose).AddPage(list, page);
}
