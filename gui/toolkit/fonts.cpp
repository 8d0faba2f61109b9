#include "gui/toolkit/fonts.h"

#include "gui/toolkit/files/file_stream.h"
#include "platform/support/firmware_volume.h"

namespace {

struct FONT_ENTRY {
  EFI_GUID File;
  Buffer Data;
  std::unique_ptr<gfx::Typeface> Face;  // reads Data, and goes before it
};

std::vector<FONT_ENTRY> gFontTable;
std::unique_ptr<gfx::Typeface> gBuiltinTypeface;

const gfx::Typeface& BuiltinTypeface() {
  if (!gBuiltinTypeface)
    gBuiltinTypeface = gfx::Typeface::Create(FileStreamOpenForRead(kBuiltinFontName)->Data);
  if (!gBuiltinTypeface) StopWithMessage(u"out of memory");
  return *gBuiltinTypeface;
}

}  // namespace

EFI_STATUS LoadSetupFonts() {
  ReleaseSetupFonts();
  for (const EFI_GUID& file : {kRegularFont, kHeadingFont, kCondensedFont}) {
    std::optional<Buffer> data = ReadFvRawSection(file);
    std::unique_ptr<gfx::Typeface> face = data ? gfx::Typeface::Create(*data) : nullptr;
    if (face) gFontTable.push_back({file, std::move(*data), std::move(face)});
  }
  return EFI_SUCCESS;
}

void ReleaseSetupFonts() {
  gFontTable.clear();
  gBuiltinTypeface.reset();
}

const gfx::Typeface& FindTypeface(const EFI_GUID& file) {
  if (gFontTable.empty()) return BuiltinTypeface();
  const auto entry = std::ranges::find(gFontTable, file, &FONT_ENTRY::File);
  return *(entry != gFontTable.end() ? *entry : gFontTable.front()).Face;
}
