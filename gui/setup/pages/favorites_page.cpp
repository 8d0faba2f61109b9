// The page on which the user collects favourites: the setup as a tree on the left, the list on the right.
#include "engine/data/setup_tables.h"
#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_handlers.h"
#include "generated/form_ids.h"
#include "generated/strings.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/advanced_frame.h"
#include "gui/setup/pages/setup_tree.h"
#include "gui/toolkit/containers/vertical_list_container.h"
#include "gui/toolkit/core/desktop.h"

namespace {

enum : NodeId { Tabs = 1, Tree, ExpandAll, Favorites };

constexpr Style kPanel = {ATTR_BACKGROUND(palette::kPanel)};
constexpr Style kTab = {kFlatButton, Sized(160, 36), ATTR_FONT_SIZE(15), ATTR_TEXT_X(12),
                        ATTR_SELECTED_TEXT_COLOR(palette::kAccent)};
constexpr Style kTreeButton = {kButtonStyle,       Sized(44, 32),      ATTR_ICON_LAYOUT(IconLayout::Left),
                               ATTR_ICON_SIZE(20), ATTR_CONTENT_X(12), ATTR_CONTENT_Y(6)};

Weak<LAYOUT_NODE> gFavoritesPage;
bool gTreeExpanded = false;

LAYOUT_NODE& Node(NodeId id) {
  return *FindNodeById(*gFavoritesPage.Get(), id);
}

void FocusFirstOf(LAYOUT_NODE& list) {
  for (const auto& row : list.Children) {
    if (LAYOUT_NODE* focusable = FindFocusableNode(*row)) return FocusNode(*focusable);
  }
}

void ReturnToPreviousPage() {
  // The favourites tab shows the same list.
  ShowCurrentPage();
  if (const PAGE_INFO* tab = FindSetupPageByFormId(kFormFavorites)) OutdateFormPage(tab->PageId);
}

void RemoveSelectedFavorite(LAYOUT_NODE& row, const CONTROL_INFO& control) {
  if (!RemoveFavorite(control)) return;
  LAYOUT_NODE& list = *row.Parent;
  const auto place = static_cast<size_t>(std::ranges::find(list.Children, &row, &Ref<LAYOUT_NODE>::Get) -
                                         list.Children.begin());
  RemoveChildNode(row);
  RebuildFocusChain();
  if (list.Children.empty()) return FocusFirstOf(Node(Tree));
  FocusNode(*list.Children[std::min(place, list.Children.size() - 1)]);
}

void OnFavoriteItemAction(LAYOUT_NODE& row, CONTROL_EVENT& event, const CONTROL_INFO& control) {
  const RowAction* action = event.Get<RowAction>();
  if (action == nullptr) return;
  event.Handled = true;
  if (*action == RowAction::Indicator) return RemoveSelectedFavorite(row, control);
  ReturnToPreviousPage();
  OpenFormPageAt(control);
}

void AppendFavoriteRow(const CONTROL_INFO& control) {
  LAYOUT_NODE& row = AppendChildNode(
      Node(Favorites), {.Widget = WIDGET_SETTING_ITEM,
                        .Look = {kSettingItemStyle, ATTR_WIDTH(318), ATTR_OPEN_ON_CLICK(true)}});
  row.SetText(GetText(control.HiiHandle, control.PromptId));
  row.Item.OnEvent = [&control](LAYOUT_NODE& node, CONTROL_EVENT& event) {
    OnFavoriteItemAction(node, event, control);
  };
}

void RebuildFavoriteList() {
  LAYOUT_NODE& list = Node(Favorites);
  RemoveChildNodes(list);
  for (const CONTROL_INFO* control : FindFavoriteControls()) AppendFavoriteRow(*control);
  RefreshNodeTree(list);
  if (!list.Children.empty())
    list.WidgetAs<CVerticalListContainer>()->ShowTopOf(*list.Children.front()->View.Get(), 0);
}

void OnTreeItemAction(CONTROL_INFO& control) {
  if (!AddFavorite(control)) return;
  AppendFavoriteRow(control);
  RefreshNodeTree(Node(Favorites));
  const Weak focus(CDesktop::GetInstance().GetFocusChain().FindItem(FocusDirection::Current));
  Node(Favorites).WidgetAs<CVerticalListContainer>()->ScrollToEnd();
  // The user goes on in the tree.
  CDesktop::GetInstance().SetFocus(focus.Get());
}

void OnRecoverDefault() {
  RestoreDefaultFavorites();
  RebuildFavoriteList();
}

void OnDeleteAll() {
  RemoveAllFavorites();
  RebuildFavoriteList();
}

void SelectTreeNodeByPage(EFI_FORM_ID form_id) {
  LAYOUT_NODE& tree = Node(Tree);
  gTreeExpanded = false;
  RemoveChildNodes(tree);
  if (const PAGE_INFO* page = FindSetupPageByFormId(form_id))
    AddPageControlsToFavTree(tree, *page, OnTreeItemAction);
  UpdateAndRefresh(*gFavoritesPage.Get());
  FocusFirstOf(tree);
}

// To the node that had the focus last.
void SendTreeKey(ENGINE_ACTION action) {
  LAYOUT_NODE& tree = Node(Tree);
  if (tree.View->GetFocusEntry() == nullptr) FocusFirstOf(tree);
  Ref<CView> node = tree.View.Get();
  while (node->GetFocusEntry() != nullptr) node = node->GetFocusEntry();
  node->HandleKey(action);
}

void ScrollFavTreeUp() {
  SendTreeKey(ACTION_PAGE_UP);
}

void ScrollFavTreeDown() {
  SendTreeKey(ACTION_PAGE_DOWN);
}

void ToggleExpandAll() {
  gTreeExpanded = !gTreeExpanded;
  Node(Tree).View->BroadcastEvent(gTreeExpanded ? GUI_EVENT_TREE_EXPAND : GUI_EVENT_TREE_COLLAPSE);
  UpdateAndRefresh(Node(ExpandAll));
}

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_PAGE,
     .Look = {kBackdrop, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab)},
     .OnClose = ReturnToPreviousPage},
    {.Widget = WIDGET_LABEL,
     .Text = STR_SETUP_TREE_MAP,
     .Look = {kTitleText, kMiddle, Bounds(24, 18, 620, 36)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_FAVORITES_HEADING,
     .Look = {kTitleText, kMiddle, Bounds(660, 18, 340, 36)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kPanel, Bounds(24, 60, 620, 530)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kPanel, Bounds(660, 60, 340, 530)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(196, 68, 1, 514)}},
    {.Id = Tabs,
     .Widget = WIDGET_VERTICAL_LIST,
     .Look = {Bounds(30, 68, 164, 514), ATTR_TRACK_SELECTION(true)}},
    {.Id = Tree, .Widget = WIDGET_VERTICAL_LIST, .Look = {Bounds(204, 68, 434, 474)}},
    {.Id = Favorites, .Widget = WIDGET_VERTICAL_LIST, .Look = {Bounds(666, 68, 330, 514)}},
    {.Widget = WIDGET_BUTTON,
     .Look = {kTreeButton, At(204, 550), ATTR_ICON(IMG_TREE_PAGE_UP)},
     .OnActivate = ScrollFavTreeUp},
    {.Widget = WIDGET_BUTTON,
     .Look = {kTreeButton, At(250, 550), ATTR_ICON(IMG_TREE_PAGE_DOWN)},
     .OnActivate = ScrollFavTreeDown},
    {.Id = ExpandAll,
     .Widget = WIDGET_BUTTON,
     .Look = {kButtonStyle, Bounds(458, 550, 180, 32)},
     .Value = [] { return ItemValue::FromText(GetText(gTreeExpanded ? STR_COLLAPSE_ALL : STR_EXPAND_ALL)); },
     .OnActivate = ToggleExpandAll},
    {.Widget = WIDGET_LABEL,
     .Text = STR_FAVORITES_HELP,
     .Look = {kNoteText, ATTR_FONT_SIZE(14), Bounds(24, 602, 976, 100)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_RECOVER_DEFAULT,
     .Look = {kButtonStyle, Bounds(384, 714, 230, 35)},
     .OnActivate = OnRecoverDefault},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_DELETE_ALL,
     .Look = {kButtonStyle, Bounds(624, 714, 184, 35)},
     .OnActivate = OnDeleteAll},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_EXIT_ESC,
     .Look = {kButtonStyle, Bounds(818, 714, 184, 35)},
     .OnActivate = ReturnToPreviousPage},
};

void AppendTab(const PAGE_INFO& page) {
  const EFI_FORM_ID form_id = page.FormId;
  LAYOUT_NODE& tab = AppendChildNode(Node(Tabs), {.Widget = WIDGET_BUTTON, .Look = {kTab}});
  tab.SetText(GetText(page.HiiHandle, page.TitleId));
  tab.Item.OnActivate = [form_id] { SelectTreeNodeByPage(form_id); };
}

}  // namespace

void MyFavoriteHotKey() {
  if (!IsPageShown(gAdvancedFrameTree)) return;
  // Built at each visit, so that it follows the language and the settings that hide others.
  const Ref page = BuildPage(kRows);
  gFavoritesPage = page.Get();
  for (const PAGE_INFO* top : FindTopLevelPages()) {
    if (IsSetupPage(*top) && top->FormId != kFormFavorites) AppendTab(*top);
  }
  for (const CONTROL_INFO* control : FindFavoriteControls()) AppendFavoriteRow(*control);
  ShowPage(*page);
  // Having had the focus marks the tab as the chosen one.
  FocusFirstOf(Node(Tabs));
  SelectTreeNodeByPage(kFormMain);
}
