// Glyphs for the text console: boxes, arrows and the characters of all our languages.
#pragma once

namespace board {

void InstallConsoleFont();

}  // namespace board
