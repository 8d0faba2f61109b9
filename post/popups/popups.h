// The text-mode popups behind the post manager's members, with those members' arguments.
#pragma once

#include "platform/protocols/post_manager.h"

EFI_STATUS RunMessageBox(const char16_t* title, const char16_t* message, MESSAGE_BOX_TYPE type,
                         uint8_t* result);

EFI_STATUS RunMessageBoxWithKeys(const char16_t* title, const char16_t* message, const char16_t* legend,
                                 uint32_t flags, MESSAGE_BOX_TYPE type, const EFI_STRING_ID* buttons,
                                 uint16_t button_count, const POST_HOT_KEY* keys, uint16_t key_count,
                                 uint8_t* choice, POST_HOT_KEY* key);

EFI_STATUS RunProgressMessageBox(PROGRESS_BOX_OPERATION operation, const char16_t* title,
                                 const char16_t* message, const char16_t* text, size_t percent, void** handle,
                                 POST_HOT_KEY* key);

EFI_STATUS RunInfoBox(const char16_t* title, const char16_t* message, size_t timeout_seconds,
                      EFI_EVENT* timer);

EFI_STATUS RunPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                       POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);

EFI_STATUS RunTextEntryBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields,
                           uint16_t count, TEXT_ENTRY_VALIDATOR validate);

// The boot pop-up as a POST menu; the handler of HOOK_BBS_POPUP.
void ShowBootPopupViaPostMenu();
