#include "gui/toolkit/core/focus_chain.h"

#include "gui/toolkit/core/compositor.h"

std::optional<size_t> CFocusChain::IndexOf(const CView* view) const {
  if (view == nullptr) return std::nullopt;
  if (!places_valid_) {
    places_.clear();
    for (size_t index = 0; index < nodes_.size(); ++index) {
      if (nodes_[index].View) places_[nodes_[index].View.Get()] = index;
    }
    places_valid_ = true;
  }
  const auto place = places_.find(view);
  if (place == places_.end() || nodes_[place->second].View.Get() != view) return std::nullopt;
  return place->second;
}

CView* CFocusChain::Search(ptrdiff_t from, ptrdiff_t step, bool enabled_only) const {
  for (ptrdiff_t index = from; index >= 0 && index < std::ssize(nodes_); index += step) {
    if (nodes_[index].View && (nodes_[index].Enabled || !enabled_only)) return nodes_[index].View.Get();
  }
  return nullptr;
}

void CFocusChain::DropDeadNodes() {
  std::erase_if(nodes_, [](const FOCUS_NODE& node) { return !node.View; });
  Reindex();
}

void CFocusChain::AddItem(CView& view, bool enabled) {
  if (const auto index = IndexOf(&view)) {
    nodes_[*index].Enabled = enabled;
    return;
  }
  if (nodes_.size() == nodes_.capacity()) DropDeadNodes();
  nodes_.push_back({&view, enabled});
  if (places_valid_) places_[&view] = nodes_.size() - 1;
}

void CFocusChain::Clear() {
  if (current_) ReleaseFocus(*current_.Get());
  nodes_.clear();
  places_.clear();
  places_valid_ = true;
  current_ = nullptr;
}

void CFocusChain::SetFocus(CView* view) {
  const auto index = IndexOf(view);
  if (!index || !nodes_[*index].Enabled) return;
  // Losing the focus can commit an edit, and that can rebuild the page.
  const Weak<CView> wanted = view;
  if (current_) ReleaseFocus(*current_.Get());
  if (!IndexOf(wanted.Get())) return;
  if (current_) ReleaseFocus(*current_.Get());
  current_ = wanted;
  if (wanted) wanted->Focus();
}

void CFocusChain::ReleaseFocus(const CView& view) {
  if (current_.Get() == &view) std::exchange(current_, nullptr)->Blur();
}

void CFocusChain::FocusFirstItem() {
  SetFocus(FindItem(FocusDirection::FirstEnabled));
}

CView* CFocusChain::GetFocusedNode() {
  const auto index = IndexOf(current_.Get());
  if (!index || !nodes_[*index].Enabled) FocusFirstItem();
  return current_.Get();
}

CView* CFocusChain::FindItem(FocusDirection direction) const {
  switch (direction) {
    case FocusDirection::Previous:
    case FocusDirection::Next: {
      const auto current = IndexOf(current_.Get());
      const ptrdiff_t step = direction == FocusDirection::Next ? 1 : -1;
      return current ? Search(static_cast<ptrdiff_t>(*current) + step, step, true) : nullptr;
    }
    case FocusDirection::First:
    case FocusDirection::FirstEnabled:
      return Search(0, 1, direction == FocusDirection::FirstEnabled);
    case FocusDirection::Last:
    case FocusDirection::LastEnabled:
      return Search(std::ssize(nodes_) - 1, -1, direction == FocusDirection::LastEnabled);
    case FocusDirection::Current:
      break;
  }
  return current_.Get();
}

void CFocusChain::ReorderItems(std::span<CView* const> views) {
  std::vector<size_t> places;
  std::vector<FOCUS_NODE> moved;
  for (const CView* view : views) {
    const auto index = IndexOf(view);
    if (!index) continue;
    places.push_back(*index);
    moved.push_back(nodes_[*index]);
  }
  std::ranges::sort(places);
  for (size_t i = 0; i < places.size(); ++i) nodes_[places[i]] = moved[i];
  Reindex();
}

void CFocusChain::InsertItemsAfter(CView& view, std::span<CView* const> views) {
  if (!IndexOf(&view)) return;
  std::erase_if(nodes_, [&](const FOCUS_NODE& node) {
    return node.View.Get() != &view && std::ranges::count(views, node.View.Get()) != 0;
  });
  std::vector<FOCUS_NODE> added;
  for (CView* item : views) added.push_back({item, true});
  Reindex();
  nodes_.insert(nodes_.begin() + static_cast<ptrdiff_t>(*IndexOf(&view)) + 1, added.begin(), added.end());
  Reindex();
}

void CFocusChain::RemoveItemsAfter(CView& view, std::span<CView* const> views) {
  if (!IndexOf(&view)) return;
  std::erase_if(nodes_,
                [&](const FOCUS_NODE& node) { return std::ranges::count(views, node.View.Get()) != 0; });
  Reindex();
  if (current_ && !IndexOf(current_.Get())) ReleaseFocus(*current_.Get());
}

void CFocusChain::OnKey(ENGINE_ACTION action) {
  const Ref<CView> focused = current_.Get();
  if (!focused) {
    if (CView* page = CCompositor::GetInstance().GetPageView()) page->HandleKey(action);
    return;
  }
  const auto index = IndexOf(focused.Get());
  CView* next =
      index && focused->GetForwardKeys() ? Search(static_cast<ptrdiff_t>(*index) + 1, 1, false) : nullptr;
  if ((next != nullptr ? next : focused.Get())->HandleKey(action)) return;
  for (Ref<CView> ancestor = focused->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor->HandleKey(action)) return;
  }
}
