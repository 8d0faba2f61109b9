#include "engine/clean_up.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/table_build.h"
#include "engine/library/glyphs.h"
#include "engine/text/screen_buffer.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/services.h"

void CleanUpSetupEngine(bool nested) {
  CleanUpTextBrowser(nested);
  BroadcastBrowserAction(REASON_FORM_CLOSE);
  gVariableCache.Free();
  FreeDefaultsCaches();
  FreeSetupTables();
  FreeGlyphWidthCache();

  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
    InvalidateFlushedScreen();
  }
}
