#include "tools/capsule/capsule_builder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/update/capsule_format.h"
#include "tools/common/files.h"
#include "tools/volume/volume_builder.h"

namespace tools {
namespace {

constexpr uint16_t kHeaderSize = 4096;
constexpr EFI_GUID kCarrierFile = "E2A7409C-58D1-4B36-9F0A-C4715B8D23E9"_guid;

class TemporaryFile {
 public:
  TemporaryFile() { close(mkstemp(path_.data())); }
  ~TemporaryFile() { unlink(path_.c_str()); }

  const std::string& Path() const { return path_; }

 private:
  std::string path_ = P_tmpdir "/capsule.XXXXXX";
};

bool Run(std::vector<std::string> command) {
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t child = 0;
  int status = 0;
  return posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
         waitpid(child, &status, 0) == child && status == 0;
}

// The updater's own volume, compressed, as a file of an outer one.
ByteVector CarrierVolume(const CapsuleContents& contents) {
  const ByteVector updater_sections[] = {Section(EFI_SECTION_PE32, contents.Updater),
                                         Section(EFI_SECTION_RAW, contents.UpdaterSignature)};
  const ByteVector updater = FirmwareFile(gFlashUpdaterFileGuid, EFI_FV_FILETYPE_DRIVER, updater_sections);
  const ByteVector inner = Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, FirmwareVolume({&updater, 1}));
  const ByteVector packed = LzmaSection({&inner, 1});
  const ByteVector carrier = FirmwareFile(kCarrierFile, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, {&packed, 1});
  return FirmwareVolume({&carrier, 1});
}

void SetField(std::span<char> field, const std::string& text) {
  if (text.size() >= field.size()) Fail("capsule", "\"" + text + "\" is too long");
  text.copy(field.data(), text.size());
}

}  // namespace

ByteVector Sign(ByteSpan data, const std::string& key_path) {
  const TemporaryFile input;
  const TemporaryFile signature;
  WriteFile(input.Path(), data);
  if (!Run({"openssl", "dgst", "-sha256", "-sign", key_path, "-out", signature.Path(), input.Path()}))
    Fail(key_path, "signing failed");
  return ReadFile(signature.Path());
}

ByteVector BuildCapsule(const CapsuleContents& contents, const std::string& key_path) {
  const ByteVector carrier = CarrierVolume(contents);
  board::CAPSULE_DESCRIPTION description{
      .Header = {.Capsule = {.CapsuleGuid = gFwCapsuleGuid, .HeaderSize = kHeaderSize},
                 .VolumeOffset = kHeaderSize},
      .FirmwareOffset = static_cast<uint32_t>(kHeaderSize + carrier.size()),
      .FirmwareSize = static_cast<uint32_t>(contents.Firmware.size())};
  // All signatures of one key are of one size.
  description.Header.Capsule.CapsuleImageSize =
      description.FirmwareOffset + description.FirmwareSize + contents.UpdaterSignature.size();
  SetField(description.Model, contents.Model);
  SetField(description.Version, contents.Version);
  SetField(description.Date, contents.Date);

  ByteWriter capsule;
  capsule.Write(description).Align(kHeaderSize).Bytes(carrier).Bytes(contents.Firmware);
  return capsule.Bytes(Sign(capsule.View(), key_path)).Take();
}

}  // namespace tools
