// What the widgets need of the front end, and the state they share with it.
#pragma once

#include <cstdint>

enum class KeyboardLayout : uint32_t { Digits = 1, Full = 3 };

// The front end installs these while the graphical setup runs.
class WidgetFrontEnd {
 public:
  // A text field was clicked. Connects the on-screen keyboard if there is one, sets its layout, and shows it
  // in front: on the field's behalf, unless the user has pinned it.
  virtual void ShowKeyboardForField(KeyboardLayout layout) = 0;
  // Hides the keyboard if it was shown on a field's behalf.
  virtual void HideKeyboardForField() = 0;
  virtual bool IsKeyboardWindowPressed() = 0;

  // Runs the "Invalid Input Range" message box, then shows the page again with the focus on the item.
  virtual void ShowInvalidRange(void* context) = 0;

 protected:
  ~WidgetFrontEnd() = default;
};

inline WidgetFrontEnd* gWidgetFrontEnd = nullptr;

// While a pop-up runs its modal loop, activating a row of any list box records the row here and ends that
// loop, instead of calling the list's callback.
inline bool gModalDialogOpen = false;
inline bool gListPopupChosen = false;
inline uint16_t gListPopupSelection = 0;

// False while a page slides or a drop-down is open; the periodic refresh of the forms waits for it.
inline bool gGuiSettled = true;

// Non-zero only during a commit that '+' or '-' caused in a string box. Drivers ask for it in their
// callbacks.
inline constexpr uint32_t kEditKeyPlus = 1;
inline constexpr uint32_t kEditKeyMinus = 2;
inline uint32_t gEditKeyFlags = 0;
