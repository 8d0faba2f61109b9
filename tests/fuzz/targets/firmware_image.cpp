// The volumes, files and sections of an image that is offered as an update.
#include "platform/protocols/flash_update.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/volume/volume_builder.h"
#include "update/image/image_search.h"

namespace {

// Wraps one section in one file in one volume. Calls can be nested, as the result can serve as the
// content of another section.
ByteVector VolumeWith(const ByteVector& section, const EFI_GUID& name = gFlashUpdaterFileGuid,
                      EFI_FV_FILETYPE type = EFI_FV_FILETYPE_DRIVER) {
  const ByteVector file = tools::FirmwareFile(name, type, {&section, 1});
  return tools::FirmwareVolume({&file, 1});
}

Inputs PrepareFirmwareImage() {
  const ByteVector code = tools::Section(EFI_SECTION_PE32, BytesOf("stands for the updater"));
  const ByteVector inner = tools::Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, VolumeWith(code));
  // The updater's code plain, compressed, in an inner volume, and in an inner volume that is
  // compressed, so the seeds reach each way down that the search can take.
  return {VolumeWith(code), VolumeWith(tools::LzmaSection({&code, 1})),
          VolumeWith(inner, {}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE),
          VolumeWith(tools::LzmaSection({&inner, 1}), {}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE)};
}

void RunFirmwareImage(ByteSpan image) {
  ImageSearch search;
  const auto file = search.FindFfsFile(image, gFlashUpdaterFileGuid);
  // A file without the section gives an empty span, which Touch accepts. The search object lives
  // until the bytes have been read.
  if (file) Touch(search.FindSection(*file, EFI_SECTION_PE32).value_or(ByteSpan()));
}

const FuzzTargetRegistration kFirmwareImage("firmware_image", PrepareFirmwareImage, RunFirmwareImage);

}  // namespace
