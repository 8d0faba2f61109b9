#include "engine/text/color_scheme.h"

#include "engine/hooks.h"

COLOR_SCHEME GetColorScheme() {
  COLOR_SCHEME scheme{};
  CallHookWithArg(HOOK_GET_COLOR_SCHEME, GetColorSchemeDefault, scheme);
  return scheme;
}
