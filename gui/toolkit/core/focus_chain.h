// The views that can take the keyboard focus, in the order in which they were added.
#pragma once

#include <span>
#include <unordered_map>

#include "gui/toolkit/core/view.h"

// Previous and Next are the nearest enabled items; First and Last may be disabled.
enum class FocusDirection { Previous, Next, First, Last, LastEnabled, FirstEnabled, Current };

class CFocusChain {
 public:
  // A view that is there already only changes whether it is enabled.
  void AddItem(CView& view, bool enabled);
  void Clear();

  // Ignored for a view that is not in the chain or is disabled. A focused view is blurred and focused again.
  void SetFocus(CView* view);
  void ReleaseFocus(const CView& view);
  void FocusFirstItem();
  // Makes sure that an enabled item has the focus, if there is one, and returns it.
  CView* GetFocusedNode();

  CView* FindItem(FocusDirection direction) const;

  // The views take the places that they hold between them, in this order.
  void ReorderItems(std::span<CView* const> views);
  void InsertItemsAfter(CView& view, std::span<CView* const> views);
  void RemoveItemsAfter(CView& view, std::span<CView* const> views);

  // To the focused view and then its ancestors, until one uses it; without a focus, to the page.
  void OnKey(ENGINE_ACTION action);

 private:
  struct FOCUS_NODE {
    Weak<CView> View;
    bool Enabled;
  };

  std::optional<size_t> IndexOf(const CView* view) const;
  CView* Search(ptrdiff_t from, ptrdiff_t step, bool enabled_only) const;
  void DropDeadNodes();
  // After the nodes have moved.
  void Reindex() { places_valid_ = false; }

  std::vector<FOCUS_NODE> nodes_;
  Weak<CView> current_;
  // Where each view's node lies, so that a page of thousands of rows is not searched for every one of them.
  // A view that has gone may leave its address behind for a new one: a place counts only when its node
  // still holds that view.
  mutable std::unordered_map<const CView*, size_t> places_;
  mutable bool places_valid_ = true;
};
