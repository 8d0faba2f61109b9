// The message boxes of POST: modal ones, the information box and progress boxes.
#include <algorithm>

#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_table.h"
#include "engine/text/popups/message_box.h"
#include "post/popups/popups.h"

namespace {

constexpr size_t kMostButtons = 4;

std::unique_ptr<MESSAGE_BOX> gInfoBox;
// Counts the information boxes, so that the timer of one that was replaced closes no other.
uintptr_t gInfoBoxNumber = 0;

// Their addresses are the callers' handles.
std::vector<std::unique_ptr<MESSAGE_BOX>> gProgressBoxes;

std::u16string TextOrEmpty(const char16_t* text) {
  return text != nullptr ? text : u"";
}

void ReportKey(const KEY_DATA_RECORD& pressed, POST_HOT_KEY* key) {
  if (key != nullptr) *key = {pressed.ScanCode, pressed.UnicodeChar, pressed.KeyShiftState};
}

void RunUntilButtonOrKey(MESSAGE_BOX& box, std::span<const POST_HOT_KEY> keys, POST_HOT_KEY* key) {
  InputSource input;
  while (!box.Choice()) {
    box.Draw();
    INPUT_ACTION action = input.WaitForAction();
    if (!action.IsKey()) continue;
    if (std::ranges::any_of(keys,
                            [&](const POST_HOT_KEY& listed) { return MatchesHotKey(action.Key, listed); }))
      return ReportKey(action.Key, key);
    box.HandleAction(action);
    if (!box.HasButtons()) return;
  }
}

void CloseInfoBoxOnTimer(EFI_EVENT timer, void* number) {
  if (reinterpret_cast<uintptr_t>(number) == gInfoBoxNumber) gInfoBox.reset();
  gBS->CloseEvent(timer);
}

EFI_STATUS CreateProgressBox(const char16_t* title, const char16_t* message, const char16_t* text,
                             void** handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  gProgressBoxes.push_back(std::make_unique<MESSAGE_BOX>(MESSAGE_BOX::Contents{
      TextOrEmpty(title), TextOrEmpty(message), MESSAGE_BOX_PROGRESS, TextOrEmpty(text)}));
  *handle = gProgressBoxes.back().get();
  return gProgressBoxes.back()->Draw();
}

void UpdateProgressBox(MESSAGE_BOX& box, const char16_t* message, size_t percent, POST_HOT_KEY* key) {
  box.SetPercentage(percent);
  if (message != nullptr) box.SetMessage(message);
  box.Draw();
  // Lets the caller offer to cancel.
  if (const auto pressed = ReadKeyWithTimeout()) ReportKey(*pressed, key);
}

}  // namespace

EFI_STATUS RunMessageBox(const char16_t* title, const char16_t* message, MESSAGE_BOX_TYPE type,
                         uint8_t* result) {
  MESSAGE_BOX box({TextOrEmpty(title), TextOrEmpty(message), type});
  const uint8_t button = RunMessageBoxLoop(box);
  if (result != nullptr) *result = button;
  return EFI_SUCCESS;
}

EFI_STATUS RunMessageBoxWithKeys(const char16_t* title, const char16_t* message, const char16_t* legend,
                                 uint32_t flags, MESSAGE_BOX_TYPE type, const EFI_STRING_ID* buttons,
                                 uint16_t button_count, const POST_HOT_KEY* keys, uint16_t key_count,
                                 uint8_t* choice, POST_HOT_KEY* key) {
  const bool custom = (type & MESSAGE_BOX_BUTTON_MASK) == MESSAGE_BOX_CUSTOM_BUTTONS;
  if (title == nullptr || message == nullptr) return EFI_INVALID_PARAMETER;
  if (buttons == nullptr && (custom || button_count != 0)) return EFI_INVALID_PARAMETER;
  if (keys == nullptr && key_count != 0) return EFI_INVALID_PARAMETER;
  if (custom && button_count > kMostButtons) return EFI_UNSUPPORTED;

  MESSAGE_BOX::Contents contents{title, message, type, TextOrEmpty(legend), flags & ~kBoxFlagClearScreen};
  for (uint8_t i = 0; i < button_count; ++i) {
    auto text = GetHiiString(gHiiHandle, buttons[i]);
    if (!text) continue;
    contents.Buttons.push_back(std::move(*text));
    contents.ButtonNumbers.push_back(i);
  }
  MESSAGE_BOX box(std::move(contents));
  if ((flags & kBoxFlagClearScreen) != 0) ClearScreen();

  RunUntilButtonOrKey(box, {keys, key_count}, key);
  if (box.Choice() && choice != nullptr) *choice = *box.Choice();
  return EFI_SUCCESS;
}

EFI_STATUS RunProgressMessageBox(PROGRESS_BOX_OPERATION operation, const char16_t* title,
                                 const char16_t* message, const char16_t* text, size_t percent, void** handle,
                                 POST_HOT_KEY* key) {
  if (operation == PROGRESS_BOX_CREATE) return CreateProgressBox(title, message, text, handle);
  if (operation != PROGRESS_BOX_UPDATE && operation != PROGRESS_BOX_CLOSE) return EFI_SUCCESS;

  const auto box = std::ranges::find_if(
      gProgressBoxes, [&](const auto& open) { return handle != nullptr && *handle == open.get(); });
  if (box == gProgressBoxes.end()) return EFI_UNSUPPORTED;
  if (operation == PROGRESS_BOX_UPDATE) {
    UpdateProgressBox(**box, message, percent, key);
  } else {
    gProgressBoxes.erase(box);
  }
  return EFI_SUCCESS;
}

EFI_STATUS RunInfoBox(const char16_t* title, const char16_t* message, size_t timeout_seconds,
                      EFI_EVENT* timer) {
  // In this order: the old timer is disarmed, and the old box is gone before the new one saves the screen.
  ++gInfoBoxNumber;
  gInfoBox.reset();
  gInfoBox = std::make_unique<MESSAGE_BOX>(MESSAGE_BOX::Contents{TextOrEmpty(title), TextOrEmpty(message)});
  gInfoBox->Draw();
  if (timeout_seconds == 0) return EFI_SUCCESS;

  Event event;
  const EFI_STATUS status =
      CreateTimerEvent(event, CloseInfoBoxOnTimer, reinterpret_cast<void*>(gInfoBoxNumber), TimerRelative,
                       timeout_seconds * TimerMilliseconds(1000));
  if (timer != nullptr) *timer = event.Get();
  // It closes itself.
  event.Release();
  return status;
}
