// The board's current settings as a text for people to read.
#pragma once

#include <string>

// The content of a UTF-16 file: the time, then "prompt [value]" for each question. Empty without questions.
std::u16string BuildSettingsReportText();
