#include "tools/volume/manifest.h"

#include "tools/common/files.h"
#include "tools/common/source_lines.h"
#include "tools/volume/volume_builder.h"

namespace tools {
namespace {

using Lines = std::span<const SourceLine>;

// A line and the more deeply indented ones below it.
struct Block {
  const SourceLine& Line;
  Lines Children;

  bool Is(std::string_view keyword, size_t arguments) const {
    return Line.Words[0] == keyword && Line.Words.size() == 1 + arguments;
  }
  const std::string& Word(size_t index) const { return Line.Words[index]; }
  EFI_GUID Guid() const { return ParseGuid(Line.Where, Word(1)); }
};

std::vector<Block> Blocks(Lines lines) {
  std::vector<Block> blocks;
  while (!lines.empty()) {
    size_t count = 1;
    while (count < lines.size() && lines[count].Indent > lines[0].Indent) ++count;
    blocks.push_back({lines[0], lines.subspan(1, count - 1)});
    lines = lines.subspan(count);
  }
  return blocks;
}

class Packer {
 public:
  explicit Packer(const ManifestOptions& options) : options_(options) {}

  void AddManifest(const std::string& path) { AddFiles(SplitSourceLines(path, ReadTextFile(path))); }

  ByteVector Finish() {
    files_.push_back(VolumeTopFile(files_));
    return FirmwareVolume(files_);
  }

 private:
  void AddFiles(Lines lines) {
    for (const Block& block : Blocks(lines)) {
      if (block.Is("driver", 1)) {
        AddFile(block, EFI_FV_FILETYPE_DRIVER);
      } else if (block.Is("data", 1)) {
        AddFile(block, EFI_FV_FILETYPE_FREEFORM);
      } else if (block.Is("include", 1)) {
        AddManifest(block.Word(1));
      } else {
        Fail(block.Line.Where, "expected a file");
      }
    }
  }

  void AddFile(const Block& block, EFI_FV_FILETYPE type) {
    if (std::ranges::count(names_, block.Guid()) != 0)
      Fail(block.Line.Where, "a second file " + block.Word(1));
    names_.push_back(block.Guid());
    files_.push_back(FirmwareFile(block.Guid(), type, Sections(block.Children)));
  }

  std::vector<ByteVector> Sections(Lines lines) const {
    std::vector<ByteVector> sections;
    std::vector<EFI_GUID> needs;
    for (const Block& block : Blocks(lines)) {
      if (block.Is("needs", 1)) {
        needs.push_back(block.Guid());
      } else if (!(block.Is("image", 1) && options_.WithoutImages)) {
        sections.push_back(SectionOf(block));
      }
    }
    if (!needs.empty()) sections.insert(sections.begin(), DependencySection(needs));
    return sections;
  }

  ByteVector SectionOf(const Block& block) const {
    if (block.Is("image", 1)) return Section(EFI_SECTION_PE32, ReadFile(block.Word(1)));
    if (block.Is("raw", 1)) return Section(EFI_SECTION_RAW, ReadFile(block.Word(1)));
    if (block.Is("freeform", 2)) return FreeformSection(block.Guid(), ReadFile(block.Word(2)));
    if (!block.Is("name", 1)) Fail(block.Line.Where, "expected a section");
    return Section(EFI_SECTION_USER_INTERFACE,
                   ByteWriter().Utf16String(Utf8ToUtf16(block.Line.Where, block.Word(1))).View());
  }

  const ManifestOptions& options_;
  std::vector<EFI_GUID> names_;
  std::vector<ByteVector> files_;
};

}  // namespace

ByteVector PackVolume(const std::string& manifest_path, const ManifestOptions& options) {
  Packer packer(options);
  packer.AddManifest(manifest_path);
  return packer.Finish();
}

}  // namespace tools
