// Our Form Browser 2: other drivers show their forms in setup and reach the working copy of their storage.
#pragma once

#include "platform/uefi/form_browser2.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2;

struct BrowserInstance {
  EFI_HANDLE Handle = nullptr;
  EFI_FORM_BROWSER2_PROTOCOL* Protocol = nullptr;
};

// Uninstalls the instance in use and says which it was, so that it can be put back; empty when none went.
BrowserInstance RemoveFormBrowser2Instance();
