#include "engine/text/title_strings.h"

#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/text/post_services.h"
#include "generated/strings.h"
#include "platform/support/print.h"

namespace {

// Shown when the firmware does not tell its version. Binary-coded decimal, for the formats' %x.
constexpr uint32_t kFixedMajor = 0x2;
constexpr uint32_t kFixedMinor = 0x17;
constexpr uint32_t kFixedBuild = 0x1246;
constexpr uint32_t kFixedYear = 0x2019;

std::u16string FormatVersionLine(const std::u16string& format) {
  if (auto line = FormatFirmwareVersionString(format)) return std::move(*line);
  return FormatText(format, kFixedMajor, kFixedMinor, kFixedBuild, kFixedYear);
}

std::u16string FormatTitleLine(const std::u16string& format) {
  return FormatText(format, kFixedYear);
}

void FillInAllLanguages(EFI_STRING_ID id, std::u16string (*fill_in)(const std::u16string&)) {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    const auto format = GetHiiString(gHiiHandle, id, language.Code);
    if (!format) return;
    // Storing a string is slow, and a line that was filled in before stays as it is.
    if (const std::u16string line = fill_in(*format); line != *format) {
      SetStringForLanguage(gHiiHandle, id, language.Code, line);
    }
  }
}

}  // namespace

void UpdateTitleStrings() {
  UpdateVersionStringsAllLanguages();
  FillInAllLanguages(STR_SETUP_TITLE, FormatTitleLine);
}

void UpdateVersionStringsAllLanguages() {
  FillInAllLanguages(STR_VERSION_LINE, FormatVersionLine);
}

std::u16string GetVersionLine() {
  return FormatVersionLine(GetText(STR_VERSION_LINE));
}
