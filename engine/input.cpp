#include "engine/input.h"

#include "engine/hooks.h"

ENGINE_ACTION MapKeyToAction(const KEY_DATA_RECORD& key) {
  return CallHookWithArg(HOOK_MAP_KEY_ACTION, MapKeyToActionDefault, key);
}

ENGINE_ACTION MapMouseToAction(const MOUSE_REPORT& report) {
  return CallHookWithArg(HOOK_MAP_MOUSE_ACTION, MapMouseToActionDefault, report);
}
