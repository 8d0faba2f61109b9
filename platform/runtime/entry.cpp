#include "platform/runtime/entry.h"

#include "platform/support/services.h"

using Constructor = void (*)();

// The linker's list: a placeholder, the constructors, then null. They run last to first.
extern "C" Constructor __CTOR_LIST__[];

extern "C" EFI_STATUS ImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  KeepServiceTables(image, system_table);
  size_t last = 0;
  while (__CTOR_LIST__[last + 1] != nullptr) ++last;
  for (; last != 0; --last) __CTOR_LIST__[last]();
  return ImageMain(image, system_table);
}

// Global objects live as long as the image, and are never destroyed.
extern "C" int atexit(void (*)()) {
  return 0;
}
