// The input and the event loops of the graphical setup. Each pass draws, reads at most one key and one
// pointer report, and runs what is due; then the loop rests until a key comes or the next work falls due.
#pragma once

#include "gui/toolkit/core/focus_chain.h"
#include "gui/toolkit/core/pointer_device.h"
#include "gui/toolkit/core/pointer_dispatcher.h"
#include "platform/gfx/geometry.h"
#include "platform/support/event.h"

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

// Hears of every move of the pointer, wherever it is.
class CPointerListener {
 public:
  virtual void OnPointerMove(gfx::Point position) = 0;

 protected:
  ~CPointerListener() = default;
};

class CDesktop {
 public:
  static CDesktop& GetInstance();

  void RunEventLoop();
  void Quit() { quit_ = true; }
  bool IsQuitting() const { return quit_; }

  // For a dialog. Pages are not refreshed and other drivers' forms do not change while it runs.
  void RunModalLoop();
  // One pass of that loop, to show progress in the middle of long work. A quit asked for in it ends the loop
  // around it.
  void RunModalPass();
  // Ends the innermost modal loop after its current pass.
  void QuitModalLoop();

  // Runs once, in the event loop's next pass, outside every handler. It replaces an earlier request.
  void DeferPageRefresh(std::function<void()> refresh) { page_refresh_ = std::move(refresh); }
  // For a loop of its own that shows pages, such as one for another driver's forms.
  void RunDeferredPageRefresh();

  // The key being handled; a step of the wheel counts as Up or Down.
  const KEY_DATA_RECORD& GetLastKey() const { return last_key_; }
  // Handles a key as if it had been typed.
  void DispatchKey(const KEY_DATA_RECORD& key);
  // Drops the keys, moves and clicks that are waiting: they were meant for whatever had the screen while the
  // loop did not run, such as another driver's box. The pointer is drawn where they left it.
  void DiscardPendingInput();

  // Around a call into another driver, which may draw a box of its own on the screen: the pointer, which
  // cannot act there, is taken off the screen at once. Setup's own loops, for a box or a form that the driver
  // asks setup for, draw it while they run. Calls nest.
  void LendScreen();
  void ReclaimScreen();
  // A loop of setup's own that ends inside such a call hands the screen back to the driver.
  void ReturnScreenToDriver();

  // When the screen opens: the keys come from the console input that is there now, and nothing of an earlier
  // run (a quit, a key, a listener or a pending refresh) is left.
  void OpenInput();

  void SetPointerDevice(std::unique_ptr<CPointerDevice> device);
  // Closes the timer that the loops rest on, when the screen closes; the next rest makes one again.
  void ReleaseRestTimer() { rest_timer_.Close(); }
  gfx::Point GetPointerPosition() const { return pointer_.Position; }
  bool IsLeftButtonHeld() const { return pointer_.Button == MOUSE_BUTTON_LEFT; }
  CPointerDispatcher& GetPointerDispatcher() { return dispatcher_; }
  void AddPointerListener(CPointerListener& listener);
  void RemovePointerListener(CPointerListener& listener);
  void ResetPointerHover() { dispatcher_.ResetHover(); }
  // Ends any press or drag without a click, as before a change of page.
  void CancelPointerCapture();

  CFocusChain& GetFocusChain() { return focus_chain_; }
  void SetFocus(CView* view) { focus_chain_.SetFocus(view); }
  void AddFocusItem(CView& view, bool enabled) { focus_chain_.AddItem(view, enabled); }
  void FocusFirstItem() { focus_chain_.FocusFirstItem(); }
  void ClearFocusChain() { focus_chain_.Clear(); }

  // A key that no loop dispatches, for work that keeps the loops waiting.
  std::optional<KEY_DATA_RECORD> ReadKey() const;

 private:
  CDesktop();

  void DrawAndPoll();
  // Waits for the next key, the next tick or animation frame, or the next look at the pointer.
  void Rest(bool main_loop);
  EFI_EVENT KeyEvent() const;
  void PollKeyboard();
  void PollPointer();
  void MovePointer();
  void RunTimers();

  KEYCODE_INPUT_PROTOCOL* key_code_input_;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ex_;
  KEY_DATA_RECORD last_key_{};
  CFocusChain focus_chain_;

  std::unique_ptr<CPointerDevice> pointer_device_;
  POINTER_STATE pointer_;
  CPointerDispatcher dispatcher_{focus_chain_};
  std::vector<CPointerListener*> pointer_listeners_;

  uint64_t last_tick_ms_;
  // For the rest between passes.
  Event rest_timer_;
  std::function<void()> page_refresh_;
  bool quit_ = false;
  // Calls into other drivers that are under way.
  int lent_screen_ = 0;
  // Each modal loop has a flag of its own; this is the innermost one's.
  bool* modal_quit_ = nullptr;
};
