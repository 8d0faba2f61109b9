// What the text browser needs of the layers above the engine.
#pragma once

#include <string_view>

#include "engine/data/setup_tables.h"

struct MESSAGE_TEXT;
class VariableCache;

// The boot manager's operations of these names.
struct BootManagerServices {
  const bool& ForcedSetup;

  EFI_STATUS (*LaunchBootListEntry)(size_t entry);
  EFI_STATUS (*LaunchFvFile)(const EFI_GUID& file);
  EFI_STATUS (*LaunchFileOnAnyFileSystem)(std::u16string_view path);

  bool (*IsPasswordControlSet)(const CONTROL_INFO& control);
  EFI_STATUS (*CheckHddPasswordControl)(const CONTROL_INFO& control, std::u16string_view text, bool commit);
  EFI_STATUS (*SetHddPasswordControl)(const CONTROL_INFO& control, std::u16string_view text);
  void (*GetHddSecurityStatus)(MutableByteSpan status, uint16_t drive);
  void (*RefreshHddSecurityStatus)();

  EFI_STATUS (*RefreshDriverHealthControllers)(size_t driver);
  void (*RunDriverHealthAction)(CONTROL_INFO& control, size_t node);

  void (*LoadDefaultsHook)(const VariableCache& defaults, const MESSAGE_TEXT* confirmation);
};

// POST defines it.
extern const BootManagerServices gBootManagerServices;

// Runs the board action of that id, if there is one. The graphical setup implements it.
void RunBoardAction(uint16_t action);
