// The stock firmware's own images, as Debian ships them: every file that UEFIExtract's walk of the format
// lists, the search finds too, and nothing in the variable store's volume passes for a file. Most of the
// files lie in the second of the two volumes that one compressed file of the image carries.
#include <gtest/gtest.h>
#include <lzma.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>

#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/guided_section_extraction.h"
#include "tools/common/files.h"
#include "tools/common/source_lines.h"
#include "update/image/image_search.h"

namespace {

namespace fs = std::filesystem;

// The platform opens these sections with a protocol of its own; here it is liblzma. Every search opens the
// same section again, so the last one is kept.
ByteVector Decode(const void* input) {
  ByteReader section({static_cast<const uint8_t*>(input), 24});
  const uint32_t size = section.Read<uint32_t>() & 0xFFFFFF;
  const auto fields = section.Read<EFI_GUID_DEFINED_SECTION_FIELDS>();
  ByteReader data({static_cast<const uint8_t*>(input) + fields.DataOffset, size - fields.DataOffset});
  const ByteSpan packed = data.Rest();
  ByteVector plain(ByteReader(packed.subspan(5)).Read<uint64_t>());
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return {};
  stream.next_in = packed.data();
  stream.avail_in = packed.size();
  stream.next_out = plain.data();
  stream.avail_out = plain.size();
  const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
  lzma_end(&stream);
  return result == LZMA_STREAM_END || result == LZMA_OK ? plain : ByteVector();
}

struct LzmaExtractor : EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  const void* LastInput = nullptr;
  ByteVector Plain;
};

EFI_STATUS ExtractLzmaSection(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self, const void* input, void** output,
                              size_t* output_size, uint32_t* authentication) {
  auto& extractor = *static_cast<LzmaExtractor*>(self);
  if (input != std::exchange(extractor.LastInput, input)) extractor.Plain = Decode(input);
  const ByteVector& plain = extractor.Plain;
  if (plain.empty()) return EFI_VOLUME_CORRUPTED;
  *output = CopyToPool(plain);
  *output_size = plain.size();
  *authentication = 0;
  return EFI_SUCCESS;
}

// The names of the files in UEFIExtract's report, pad files aside, which have none.
std::vector<std::string> ListedFiles(const fs::path& image) {
  // A folder of this process's own: two runs of the tests may list the same image at once.
  const fs::path folder =
      fs::path(testing::TempDir()) / ("stock-" + std::to_string(getpid()) + "-" + image.filename().string());
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path copy = folder / image.filename();
  fs::copy_file(image, copy);
  EXPECT_EQ(std::system(("UEFIExtract '" + copy.string() + "' report >/dev/null 2>&1").c_str()), 0);
  std::ifstream report(copy.string() + ".report.txt");
  const std::regex file_row(
      R"(^ File +\|.*\| -+ ([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}))");
  std::vector<std::string> names;
  for (std::string line; std::getline(report, line);) {
    std::smatch match;
    if (std::regex_search(line, match, file_row)) names.push_back(match[1].str());
  }
  fs::remove_all(folder);
  return names;
}

TEST(StockFirmware, EveryFileOfItsImagesIsFound) {
  LzmaExtractor lzma{{ExtractLzmaSection}};
  InstallProtocolOnNewHandle<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(lzma, LZMA_SECTION_GUID);
  // The code alone, and the code behind its variable store.
  for (const char* path : {"/usr/share/OVMF/OVMF_CODE_4M.fd", "/usr/share/OVMF/OVMF_CODE_4M.secboot.fd",
                           "/usr/share/ovmf/OVMF.fd"}) {
    // The images may take each other's place in memory.
    lzma.LastInput = nullptr;
    SCOPED_TRACE(path);
    const ByteVector image = tools::ReadFile(path);
    const std::vector<std::string> names = ListedFiles(path);
    EXPECT_GT(names.size(), 100u);
    for (const std::string& file : names)
      EXPECT_TRUE(ImageSearch().FindFfsFile(image, tools::ParseGuid("report", file))) << file;
  }
}

TEST(StockFirmware, TheVariableStoreHoldsNoFiles) {
  // The store's header, where a file's name would stand.
  constexpr EFI_GUID kVariableStore = "AAF32C78-947B-439A-A180-2E144EC37792"_guid;
  for (const char* path :
       {"/usr/share/ovmf/OVMF.fd", "/usr/share/OVMF/OVMF_VARS_4M.fd", "/usr/share/OVMF/OVMF_VARS.fd"}) {
    const ByteVector image = tools::ReadFile(path);
    EXPECT_FALSE(ImageSearch().FindFfsFile(image, kVariableStore)) << path;
  }
}

}  // namespace
