/*
 * Checks ImageSearch against small firmware images assembled in memory. The helpers wrap one
 * another, from a section through a file to a volume, and FindsTheCode looks up the file kWanted,
 * then its PE32 section, and compares that with kCode. The tests cover layouts that must be
 * searched through, GUID-defined sections that may be opened only under certain conditions, and
 * damaged or too deeply nested images in which nothing may be found.
 */
#include "update/image/image_search.h"

#include <gtest/gtest.h>

#include "platform/support/protocols.h"
#include "platform/uefi/guided_section_extraction.h"
#include "platform/uefi/hob.h"
#include "tools/volume/volume_builder.h"

namespace {

constexpr EFI_GUID kWanted = "11111111-2222-3333-4444-555555555555"_guid;
constexpr EFI_GUID kOther = "66666666-7777-8888-9999-AAAAAAAAAAAA"_guid;
// The volume header takes 56 bytes and its block map two entries of 8, so the first file starts at
// 56 + 16 = 72.
constexpr size_t kFirstFile = 72;
const ByteVector kCode = {1, 2, 3, 4, 5};

ByteVector VolumeWith(const ByteVector& section, const EFI_GUID& name = kWanted,
                      EFI_FV_FILETYPE type = EFI_FV_FILETYPE_DRIVER) {
  const ByteVector file = tools::FirmwareFile(name, type, {&section, 1});
  return tools::FirmwareVolume({&file, 1});
}

ByteVector Code() {
  return tools::Section(EFI_SECTION_PE32, kCode);
}

ByteVector Compressed(const ByteVector& section) {
  return tools::LzmaSection({&section, 1});
}

// The wrapping file does not go by kWanted, so a search for that name has to go through the
// compressed section into the inner volume.
ByteVector Nested(const ByteVector& volume) {
  return VolumeWith(Compressed(tools::Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume)), {},
                    EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE);
}

ByteVector Guided(const EFI_GUID& guid, const ByteVector& section) {
  // The payload follows the 4-byte common header and these 20 bytes of fields, so the data offset
  // is 24.
  const EFI_GUID_DEFINED_SECTION_FIELDS fields{guid, sizeof(EFI_COMMON_SECTION_HEADER) + sizeof(fields)};
  return tools::Section(EFI_SECTION_GUID_DEFINED, ByteWriter().Write(fields).Bytes(section).View());
}

// Works on a copy, and the type of the value sets how many bytes are overwritten: a uint16_t
// replaces two.
template <typename T>
ByteVector Patched(ByteVector bytes, size_t offset, T value) {
  CopyBytes(MutableByteSpan(bytes).subspan(offset), BytesOf(value));
  return bytes;
}

bool FindsTheCode(const ByteVector& image) {
  ImageSearch search;
  const auto file = search.FindFfsFile(image, kWanted);
  const auto code = file ? search.FindSection(*file, EFI_SECTION_PE32) : std::nullopt;
  return code && SameBytes(*code, kCode);
}

TEST(ImageSearch, LooksThroughPaddingNestingAndLongHeaders) {
  // The first volume holds the same code under another name, so the search must go on past it.
  EXPECT_TRUE(FindsTheCode(ByteWriter()
                               .Fill(4096)
                               .Bytes(VolumeWith(Code(), {}))
                               .Bytes(Nested(Nested(VolumeWith(Code()))))
                               .Take()));

  // A size field of all ones says that the real size follows in 32 bits: 4 + 4 bytes of header and
  // 5 of code make 13.
  const ByteVector long_section =
      ByteWriter()
          .Write(EFI_COMMON_SECTION_HEADER{EFI_SECTION_SIZE_EXTENDED, EFI_SECTION_PE32})
          .Write<uint32_t>(8 + kCode.size())
          .Bytes(kCode)
          .Take();
  // A large file keeps its size in 64 bits after the 24-byte header, so the total is 32 + 13 = 45.
  const ByteVector large_file =
      ByteWriter()
          .Write(EFI_FFS_FILE_HEADER{
              .Name = kWanted, .Type = EFI_FV_FILETYPE_DRIVER, .Attributes = FFS_ATTRIB_LARGE_FILE})
          .Write<uint64_t>(32 + long_section.size())
          .Bytes(long_section)
          .Take();
  EXPECT_TRUE(FindsTheCode(tools::FirmwareVolume({&large_file, 1})));

  // One file may carry several volumes, as the platform's own images do; the code is in the last.
  ByteWriter volumes;
  // Sections start at aligned offsets: with an alignment of 4, the raw section of 4 + 5 = 9 bytes
  // is followed by 3 zeros.
  for (const ByteVector& section : {tools::Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, VolumeWith(Code(), {})),
                                    tools::Section(EFI_SECTION_RAW, kCode),
                                    tools::Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, VolumeWith(Code()))})
    volumes.Bytes(section).Fill(AlignUp(section.size(), EFI_SECTION_ALIGNMENT) - section.size(), 0);
  EXPECT_TRUE(
      FindsTheCode(VolumeWith(Compressed(volumes.Take()), {}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE)));
}

TEST(ImageSearch, OpensSectionsOfTheKindsThatThePlatformsOwnVolumesUse) {
  // Static, because the extractor is a plain function pointer and its lambda can capture nothing.
  static int calls;
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor{
      [](auto*, const void*, void** output, size_t* size, uint32_t*) {
        // Hands back another compressed section, not the code itself, so the search must also look
        // into what an extractor returns.
        const ByteVector inner = Compressed(Code());
        *output = CopyToPool(inner);
        *size = inner.size();
        ++calls;
        return EFI_SUCCESS;
      }};
  InstallProtocolOnNewHandle(extractor, kWanted);
  InstallProtocolOnNewHandle(extractor, CRC32_SECTION_GUID);
  // Any protocol may be installed under the GUID that an image names.
  EXPECT_FALSE(FindsTheCode(VolumeWith(Guided(kWanted, Code()))));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(FindsTheCode(VolumeWith(Guided(CRC32_SECTION_GUID, Code()))));

  // Once a volume of the platform's own holds such a section, the platform opens that kind itself.
  const ByteVector platform_volume =
      VolumeWith(Guided(kWanted, tools::Section(EFI_SECTION_RAW, kCode)), kOther);
  // The list refers to platform_volume by address, so both vectors must live until the table is
  // removed below.
  ByteVector hobs =
      ByteWriter()
          .Write(EFI_HOB_HANDOFF_INFO_TABLE{
              .Header = {EFI_HOB_TYPE_HANDOFF, sizeof(EFI_HOB_HANDOFF_INFO_TABLE)}})
          .Write(EFI_HOB_FIRMWARE_VOLUME{{EFI_HOB_TYPE_FV, sizeof(EFI_HOB_FIRMWARE_VOLUME)},
                                         reinterpret_cast<uintptr_t>(platform_volume.data()),
                                         platform_volume.size()})
          .Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)})
          .Take();
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, hobs.data());
  calls = 0;
  EXPECT_TRUE(FindsTheCode(VolumeWith(Guided(kWanted, Code()))));
  // The count is exact: running the extractor on the platform's own section as well would fail
  // here.
  EXPECT_EQ(calls, 1);
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, nullptr);
}

TEST(ImageSearch, ImpossibleLengthsAndEndlessNestingEndTheSearch) {
  const ByteVector good = VolumeWith(Code());
  constexpr size_t kVolumeLength = offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength);
  // The size follows 20 bytes of name, checksums, type and attributes. It has three bytes, of
  // which the patches below replace the lower two.
  constexpr size_t kFileSize = kFirstFile + 20;
  constexpr size_t kSection = kFirstFile + sizeof(EFI_FFS_FILE_HEADER);
  constexpr size_t kLzmaLength = kSection + 14;
  ByteVector deep = Code();
  // Every layer is valid by itself; it is the depth of 40 that must stop the search.
  for (int i = 0; i < 40; ++i) deep = Compressed(deep);

  // A length of zero would keep a naive walk in place, and a huge one would lead it past the end.
  // The 50-byte image ends inside the volume header, and a raw file has no sections to look for.
  const ByteVector images[] = {
      Patched(good, kVolumeLength, uint64_t{0}),
      Patched(good, kVolumeLength, UINT64_MAX),
      Patched(good, kFileSize, uint16_t{0}),
      Patched(good, kFileSize, UINT16_MAX),
      Patched(good, kSection, uint16_t{0}),
      Patched(good, kSection, UINT16_MAX),
      Patched(VolumeWith(Compressed(Code())), kLzmaLength, UINT32_MAX),
      ByteVector(good.begin(), good.begin() + 50),
      VolumeWith(deep),
      VolumeWith(Code(), kWanted, EFI_FV_FILETYPE_RAW),
  };
  // The index tells which image failed: 7 is the one cut to 50 bytes.
  for (const ByteVector& image : images) EXPECT_FALSE(FindsTheCode(image)) << &image - images;
}

}  // namespace
