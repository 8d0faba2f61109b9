// The glyph renderer. Renders the glyphs that a list names with the driver's own glyph cache and writes
// them as one atlas, which the driver then takes instead of rendering them when the display opens.
//
// Each line of the list is a font of the folder, a size in pixels and the characters to render at that size:
// `regular 15 "Boot Order"`.
#include <map>
#include <set>

#include "platform/gfx/raster/glyph_atlas.h"
#include "platform/gfx/raster/glyph_cache.h"
#include "tools/common/files.h"
#include "tools/common/source_lines.h"

namespace {

constexpr const char* kTool = "glyphs_tool";

using GlyphKeys = std::set<std::pair<char32_t, int32_t>>;

// The glyphs of each font, by code point and then size, as the atlas orders them.
std::map<std::string, GlyphKeys> ReadList(const std::string& path) {
  std::map<std::string, GlyphKeys> wanted;
  for (const tools::SourceLine& line : tools::SplitSourceLines(path, tools::ReadTextFile(path))) {
    if (line.Words.size() != 3) tools::Fail(line.Where, "expected: FONT SIZE \"CHARACTERS\"");
    const auto size = static_cast<int32_t>(tools::ParseNumber(line.Where, line.Words[1]));
    if (size <= 0 || size > gfx::GlyphCache::kLargestSize) tools::Fail(line.Where, "no such size");
    const std::u16string characters = tools::Utf8ToUtf16(line.Where, line.Words[2]);
    for (std::u16string_view text = characters; !text.empty();)
      wanted[line.Words[0]].insert({gfx::TakeCodePoint(text), size});
  }
  return wanted;
}

void WriteGlyph(ByteWriter& writer, char32_t code_point, int32_t size,
                const gfx::GlyphCache::Rendered& glyph) {
  gfx::Mask coverage = glyph.Coverage;
  const gfx::Rect& area = coverage.Area();
  writer.Write(gfx::GLYPH_ATLAS_GLYPH{.CodePoint = code_point,
                                      .Size = static_cast<uint16_t>(size),
                                      .Blank = glyph.Spacing.Blank,
                                      .Advance = static_cast<int32_t>(glyph.Spacing.Advance),
                                      .LeftShift = static_cast<int16_t>(glyph.Spacing.LeftShift),
                                      .RightShift = static_cast<int16_t>(glyph.Spacing.RightShift),
                                      .X = static_cast<int16_t>(area.X),
                                      .Y = static_cast<int16_t>(area.Y),
                                      .Width = static_cast<uint16_t>(area.Width),
                                      .Height = static_cast<uint16_t>(area.Height)});
  writer.Bytes(coverage.Coverage());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() != 3) tools::Fail("usage", "glyphs_tool LIST FONT_FOLDER OUTPUT");
  const auto wanted = ReadList(arguments[0]);

  ByteWriter writer;
  writer.Write(gfx::GLYPH_ATLAS_HEADER{.Signature = gfx::kGlyphAtlasSignature,
                                       .Version = gfx::kGlyphAtlasVersion,
                                       .FaceCount = static_cast<uint16_t>(wanted.size())});
  for (const auto& [font, glyphs] : wanted) {
    const ByteVector data = tools::ReadFile(arguments[1] + "/" + font + ".ttf");
    const std::unique_ptr<gfx::Typeface> face = gfx::Typeface::Create(data);
    if (!face) tools::Fail(kTool, font + " is no font");
    writer.Write(gfx::GLYPH_ATLAS_FACE{.FontChecksum = face->Glyphs().FontChecksum(),
                                       .GlyphCount = static_cast<uint32_t>(glyphs.size())});
    for (const auto& [code_point, size] : glyphs)
      WriteGlyph(writer, code_point, size, face->Glyphs().At(code_point, size));
  }
  tools::WriteFile(arguments[2], writer.View());
}
