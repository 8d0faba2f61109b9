#include "gui/setup/forms/form_pages.h"

#include <map>

#include "engine/forms/dynamic_formsets.h"
#include "engine/front_end.h"
#include "engine/library/hii_strings.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/control_rows.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/forms/periodic_refresh.h"
#include "gui/setup/forms/repeated_rows.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/menu_tabs.h"
#include "gui/toolkit/containers/page_container.h"
#include "gui/toolkit/core/desktop.h"
#include "post/flow/boot_flow.h"

namespace {

enum : NodeId { Rows = 1 };

constexpr LAYOUT_ROW kPageRow = {.Widget = WIDGET_PAGE, .Look = {kGroup, Bounds(0, 0, 837, 466)}};
constexpr LAYOUT_ROW kContentRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 0, 837, 466), ATTR_BACKGROUND(palette::kGround)}},
    {.Id = Rows, .Widget = WIDGET_VERTICAL_LIST, .Look = {Bounds(8, 5, 829, 456)}},
};

constexpr EFI_GUID kBootFlowFormsetGuid = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;
constexpr EFI_FORM_ID kBootFlowForm = 1;

// Names a row from one build of its page to the next.
struct RowKey {
  uint16_t PageId;
  uint16_t Key;
  uint16_t SecondKey;
  uint16_t Repetition;
  EFI_QUESTION_ID QuestionId;

  bool operator==(const RowKey&) const = default;
  // Wherever it now stands.
  bool IsSameQuestion(const RowKey& other) const {
    return QuestionId != 0 && QuestionId == other.QuestionId && PageId == other.PageId &&
           SecondKey == other.SecondKey && Repetition == other.Repetition;
  }
};

struct FormPage {
  Weak<LAYOUT_NODE> Node;
  bool Outdated = false;
  std::optional<RowKey> FocusedRow;
};

Weak<LAYOUT_NODE> gPageArea;
Weak<LAYOUT_NODE> gHelpLine;
std::map<size_t, FormPage> gFormPages;
Weak<LAYOUT_NODE> gCurrentFormPageNode;
Weak<LAYOUT_NODE> gPreviousFormPageNode;

// Under the favourites tab, the way back ends at the favourites and not at a page's own parent. The depth
// counts the pages opened since.
bool gOpenedFromFavorites = false;
size_t gPageHistoryDepth = 0;

RowKey KeyOf(const CONTROL_INFO& control) {
  return {control.PageId, control.Key, control.SecondKey, control.Row ? control.Row->Value : uint16_t{0},
          control.QuestionId};
}

void ShowHelp(const std::shared_ptr<CONTROL_INFO>& control) {
  if (!gHelpLine) return;
  gHelpLine->Item.Value = [control] {
    return ItemValue::FromText(control ? GetText(control->HiiHandle, control->HelpId) : u"");
  };
  gHelpLine->Raise(REFRESH_VALUE);
  if (gHelpLine->View) RefreshNodeTree(*gHelpLine.Get());
}

void OnFormRowFocus(LAYOUT_NODE& row, CONTROL_EVENT& event) {
  const PanelFocus* focus = event.Get<PanelFocus>();
  if (focus == nullptr) return;
  const bool entered = *focus == PanelFocus::Entered;
  ShowHelp(entered ? row.Item.Control : nullptr);
  if (entered) gFormPages[gCurrentPageId].FocusedRow = KeyOf(*row.Item.Control);
}

void AddBackRow(LAYOUT_NODE& list, const PAGE_INFO& page) {
  NODE_ITEM& button = AppendLinkRow(list, IMG_ROW_BACK).Item;
  button.Value = [&page] { return ItemValue::FromText(GetPageTitlePath(page)); };
  button.OnActivate = OpenParentFormPage;
}

// True when the rows depend on a list that may change.
bool AddControlRows(LAYOUT_NODE& list, const PAGE_INFO& page) {
  const bool favorites = IsSetupForm(page, kFormFavorites);
  bool changeable = favorites;
  for (CONTROL_INFO* control : favorites ? FindFavoriteControls() : page.Controls) {
    const auto special = FindSpecialControl(*control);
    if (!special || !special->IsTemplate()) {
      BuildControlRowNodes(list, *control).Item.OnEvent = OnFormRowFocus;
      continue;
    }
    changeable = true;
    for (CONTROL_INFO& row : ExpandSpecialControl(*control, *special)) {
      BuildControlRowNodes(list, std::make_shared<CONTROL_INFO>(std::move(row))).Item.OnEvent =
          OnFormRowFocus;
    }
  }
  return changeable;
}

void BuildFormPageNodes(FormPage& form, const PAGE_INFO& page) {
  if (form.Node) RemoveChildNode(*form.Node.Get());
  LAYOUT_NODE& node = AppendChildNode(*gPageArea.Get(), kPageRow);
  form.Node = &node;
  AppendRows(node, kContentRows);
  LAYOUT_NODE& list = *FindNodeById(node, Rows);
  if (FindParentPage(page) != nullptr) AddBackRow(list, page);
  form.Outdated = AddControlRows(list, page);
  DeferRowsFrom(list);
}

bool IsOpenable(const PAGE_INFO* page) {
  if (page == nullptr || !page->IsLive()) return false;
  if (IsSetupForm(*page, kFormRoot) || IsSetupForm(*page, kFormHidden)) return false;
  return gSetupStartPageIndex != 0 || page->FormId != kBootFlowForm ||
         GetFormsetGuid(*page) != kBootFlowFormsetGuid;
}

bool CanOpen(const PAGE_INFO* page) {
  return gPageArea && IsOpenable(page);
}

// The tab's own page stands in for one below it that cannot be opened.
const PAGE_INFO* ChoosePageUnderTab(const PAGE_INFO& tab, size_t page_id) {
  const PAGE_INFO* page = GetPageInfo(page_id);
  if (!IsOpenable(page)) page = &tab;
  return IsOpenable(page) ? page : nullptr;
}

void HideFormPages() {
  for (const auto& node : gPageArea->Children) {
    if (std::exchange(node->Dormant, true) && node.Get() != gPreviousFormPageNode.Get()) continue;
    if (auto* container = node->WidgetAs<CPageContainer>()) {
      container->FinishSlide();
      container->GetView().SetVisible(false);
    }
  }
}

// A driver may lay its form out anew after a change, and then the place of an opcode names another question:
// a question that has moved is followed.
LAYOUT_NODE* FindRow(LAYOUT_NODE& page, const RowKey& wanted) {
  LAYOUT_NODE* moved = nullptr;
  for (const auto& row : FindNodeById(page, Rows)->Children) {
    if (!row->Item.Control) continue;
    const RowKey key = KeyOf(*row->Item.Control);
    if (key == wanted) return row.Get();
    if (moved == nullptr && wanted.IsSameQuestion(key)) moved = row.Get();
  }
  return moved;
}

void FocusRow(LAYOUT_NODE& page, const std::optional<RowKey>& wanted) {
  LAYOUT_NODE* row = wanted ? FindRow(page, *wanted) : nullptr;
  if (row != nullptr) RealizeRow(*row);
  LAYOUT_NODE* focus = row != nullptr ? FindFocusableNode(*row) : nullptr;
  if (focus == nullptr) focus = FindFocusableNode(page);
  if (focus != nullptr) FocusNode(*focus);
}

void ShowFormPage(const PAGE_INFO& page, bool restore_focus) {
  FormPage& form = gFormPages[page.PageId];
  const auto focused_row = restore_focus ? form.FocusedRow : std::nullopt;
  HideFormPages();
  ShowHelp(nullptr);
  gPreviousFormPageNode = gCurrentFormPageNode;
  gCurrentPageId = page.PageId;
  if (!form.Node || form.Outdated) BuildFormPageNodes(form, page);

  const Ref node(form.Node.Get());
  gCurrentFormPageNode = node.Get();
  node->Dormant = false;
  const bool is_new = !node->View;
  if (LAYOUT_NODE* rows = FindNodeById(*node, Rows)) ReadSensorRowsNow(*rows);
  UpdateAndRefresh(*node);
  if (!node->View) return;
  node->View->SetVisible(true);
  node->View->BringToFront();
  if (!is_new && IsPageShown(node->Root())) RebuildFocusChain();

  const PAGE_INFO* tab =
      gOpenedFromFavorites ? FindSetupPageByFormId(kFormFavorites) : GetPagePath(page).front();
  if (tab != nullptr) SelectMenuTab(*tab, page.PageId);
  FocusRow(*node, focused_row);
}

// A focus that is not on one of the old rows, but on a bar or in a dialog, stays there.
void RebuildOpenFormPage() {
  CDesktop& desktop = CDesktop::GetInstance();
  const Weak focus(desktop.GetFocusChain().FindItem(FocusDirection::Current));
  OpenFormPage(gCurrentPageId);
  if (focus) desktop.SetFocus(focus.Get());
}

void SlideFormPages() {
  if (auto* leaving = gPreviousFormPageNode ? gPreviousFormPageNode->WidgetAs<CPageContainer>() : nullptr) {
    leaving->SetFadeOut();
    leaving->StartSlideIn();
  }
  if (auto* coming = gCurrentFormPageNode->WidgetAs<CPageContainer>()) coming->StartSlideIn();
}

}  // namespace

void AttachFormPages(LAYOUT_NODE& area, LAYOUT_NODE& help_line) {
  DetachFormPages();
  gPageArea = &area;
  gHelpLine = &help_line;
}

void DetachFormPages() {
  gPageArea = nullptr;
  gHelpLine = nullptr;
  gFormPages.clear();
  gCurrentFormPageNode = nullptr;
  gPreviousFormPageNode = nullptr;
  gOpenedFromFavorites = false;
  gPageHistoryDepth = 0;
  gPeriodicRefreshEnabled = true;
}

void OpenFormPage(size_t page_id) {
  const PAGE_INFO* page = GetPageInfo(page_id);
  if (!CanOpen(page)) return;
  const bool staying = page_id == gCurrentPageId;
  if (gOpenedFromFavorites && !staying) ++gPageHistoryDepth;
  ShowFormPage(*page, staying);
}

void OpenFormPageFromTab(const PAGE_INFO& tab, size_t page_id, bool slide) {
  const PAGE_INFO* page = ChoosePageUnderTab(tab, page_id);
  if (page == nullptr || !gPageArea) return;
  gOpenedFromFavorites = IsSetupForm(tab, kFormFavorites);
  if (gOpenedFromFavorites && page == &tab) gPageHistoryDepth = 0;
  const bool changes = page->PageId != gCurrentPageId;
  ShowFormPage(*page, !changes);
  if (slide && changes) SlideFormPages();
}

void ChooseFormPageFromTab(const PAGE_INFO& tab, size_t page_id) {
  if (const PAGE_INFO* page = ChoosePageUnderTab(tab, page_id)) gCurrentPageId = page->PageId;
}

void OpenFormPageAt(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  if (!CanOpen(page)) return;
  gOpenedFromFavorites = false;
  gFormPages[page->PageId].FocusedRow = KeyOf(control);
  ShowFormPage(*page, true);
}

bool OpenParentFormPage() {
  const PAGE_INFO* page = GetPageInfo(gCurrentPageId);
  const PAGE_INFO* parent = page != nullptr ? FindParentPage(*page) : nullptr;
  if (gOpenedFromFavorites && gPageHistoryDepth > 0 && --gPageHistoryDepth == 0) {
    parent = FindSetupPageByFormId(kFormFavorites);
  }
  if (!CanOpen(parent)) return false;
  ShowFormPage(*parent, true);
  return true;
}

void RebindFormPageNodes() {
  CDesktop::GetInstance().DeferPageRefresh([] {
    // Forms that are only replaced are back by now.
    CommitTableChanges();
    BuildMenuTabs();
    if (gFormPages[gCurrentPageId].Outdated) RebuildOpenFormPage();
  });
}

void OutdateFormPage(size_t page_id) {
  gFormPages[page_id].Outdated = true;
  RebindFormPageNodes();
}

void OnFormPageTick() {
  if (gCurrentFormPageNode) RefreshIntervalTick(*FindNodeById(*gCurrentFormPageNode.Get(), Rows));
}

std::u16string GetPageTitlePath(const PAGE_INFO& page) {
  std::vector<const PAGE_INFO*> path = GetPagePath(page);
  if (const PAGE_INFO* favorites = gOpenedFromFavorites ? FindSetupPageByFormId(kFormFavorites) : nullptr) {
    path.erase(path.begin(), path.end() - static_cast<ptrdiff_t>(std::min(gPageHistoryDepth, path.size())));
    path.insert(path.begin(), favorites);
  }
  std::u16string titles;
  for (const PAGE_INFO* step : path) {
    if (step != path.front()) titles += u'\\';
    titles += GetText(step->HiiHandle, step->TitleId);
  }
  return titles;
}
