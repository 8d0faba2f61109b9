// The board's sign-on on the POST text screen: its firmware, processor and memory, and the keys of POST.
#pragma once

// Handler of HOOK_POST_SCREEN_READY. The lines go into the POST message area ahead of the messages of later
// drivers, and show when the text screen does: at once, or when the user leaves the logo.
void WritePostSignOnHook();
