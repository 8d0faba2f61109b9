#include "update/image/image_search.h"

#include <gtest/gtest.h>

#include "platform/support/protocols.h"
#include "platform/uefi/guided_section_extraction.h"
#include "tools/volume/volume_builder.h"

namespace {

constexpr EFI_GUID kWanted = "11111111-2222-3333-4444-555555555555"_guid;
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

ByteVector Nested(const ByteVector& volume) {
  return VolumeWith(Compressed(tools::Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume)), {},
                    EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE);
}

ByteVector Guided(const EFI_GUID& guid, const ByteVector& section) {
  const EFI_GUID_DEFINED_SECTION_FIELDS fields{guid, sizeof(EFI_COMMON_SECTION_HEADER) + sizeof(fields)};
  return tools::Section(EFI_SECTION_GUID_DEFINED, ByteWriter().Write(fields).Bytes(section).View());
}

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
  EXPECT_TRUE(FindsTheCode(ByteWriter()
                               .Fill(4096)
                               .Bytes(VolumeWith(Code(), {}))
                               .Bytes(Nested(Nested(VolumeWith(Code()))))
                               .Take()));

  const ByteVector long_section =
      ByteWriter()
          .Write(EFI_COMMON_SECTION_HEADER{EFI_SECTION_SIZE_EXTENDED, EFI_SECTION_PE32})
          .Write<uint32_t>(8 + kCode.size())
          .Bytes(kCode)
          .Take();
  const ByteVector large_file =
      ByteWriter()
          .Write(EFI_FFS_FILE_HEADER{
              .Name = kWanted, .Type = EFI_FV_FILETYPE_DRIVER, .Attributes = FFS_ATTRIB_LARGE_FILE})
          .Write<uint64_t>(32 + long_section.size())
          .Bytes(long_section)
          .Take();
  EXPECT_TRUE(FindsTheCode(tools::FirmwareVolume({&large_file, 1})));
}

TEST(ImageSearch, OpensOnlySectionsOfKnownKinds) {
  static int calls;
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor{
      [](auto*, const void*, void** output, size_t* size, uint32_t*) {
        const ByteVector inner = Compressed(Code());
        *output = CopyToPool(inner);
        *size = inner.size();
        ++calls;
        return EFI_SUCCESS;
      }};
  InstallProtocolOnNewHandle(extractor, kWanted);
  InstallProtocolOnNewHandle(extractor, CRC32_SECTION_GUID);
  EXPECT_FALSE(FindsTheCode(VolumeWith(Guided(kWanted, Code()))));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(FindsTheCode(VolumeWith(Guided(CRC32_SECTION_GUID, Code()))));
}

TEST(ImageSearch, ImpossibleLengthsAndEndlessNestingEndTheSearch) {
  const ByteVector good = VolumeWith(Code());
  constexpr size_t kVolumeLength = offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength);
  constexpr size_t kFileSize = kFirstFile + 20;
  constexpr size_t kSection = kFirstFile + sizeof(EFI_FFS_FILE_HEADER);
  constexpr size_t kLzmaLength = kSection + 14;
  ByteVector deep = Code();
  for (int i = 0; i < 40; ++i) deep = Compressed(deep);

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
  for (const ByteVector& image : images) EXPECT_FALSE(FindsTheCode(image)) << &image - images;
}

}  // namespace
