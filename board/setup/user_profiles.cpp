#include "board/setup/user_profiles.h"

#include "board/processor/platform_registers.h"
#include "generated/board_stores.h"
#include "generated/board_variables.h"
#include "generated/build_settings.h"
#include "platform/support/pool.h"
#include "platform/support/working_settings.h"

namespace board {
namespace {

// The values of kSavedStores follow one another, and then comes the CRC-32 of all that precedes it.
struct [[gnu::packed]] PROFILE_HEADER {
  uint32_t Signature;
  uint32_t ModelCrc;
  uint32_t ProcessorFamily;
  // Of the stores' names and sizes.
  uint32_t LayoutCrc;
};

// "VCMO"
constexpr uint32_t kProfileSignature = 0x4F4D4356;
constexpr uint32_t kProcessorFamilyBits = 0x0FF00F00;

uint32_t Crc32(ByteSpan bytes) {
  uint32_t crc = 0;
  gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

// The part of a store's value that belongs in a profile.
template <typename Span>
Span ProfilePart(const Store& store, Span value) {
  const size_t start = store.Guid == ENGINE_SETUP_DATA::kGuid ? offsetof(ENGINE_SETUP_DATA, PostLogoMode) : 0;
  return value.first(store.Defaults.size()).subspan(start);
}

// Nothing unless setup holds every store whole.
std::optional<std::vector<MutableByteSpan>> WorkingParts() {
  std::vector<MutableByteSpan> parts;
  for (const Store& store : kSavedStores) {
    const MutableByteSpan value = WorkingVariable(store.Name, store.Guid);
    if (value.size() < store.Defaults.size()) return std::nullopt;
    parts.push_back(ProfilePart(store, value));
  }
  return parts;
}

PROFILE_HEADER OwnHeader() {
  ByteWriter layout;
  for (const Store& store : kSavedStores)
    layout.Utf16String(store.Name).Write<uint32_t>(store.Defaults.size());
  return {kProfileSignature, Crc32(BytesOf(settings::kBoardModel)),
          ProcessorSignature() & kProcessorFamilyBits, Crc32(layout.View())};
}

ByteVector Export(std::span<const MutableByteSpan> parts) {
  ByteWriter file;
  file.Write(OwnHeader());
  for (const MutableByteSpan part : parts) file.Bytes(part);
  return file.Write(Crc32(file.View())).Take();
}

// Changes nothing unless the whole file is good.
EFI_STATUS Import(ByteSpan file, std::span<const MutableByteSpan> parts) {
  if (file.size() < sizeof(PROFILE_HEADER) + sizeof(uint32_t)) return kUserProfileDamaged;
  const ByteSpan content = file.first(file.size() - sizeof(uint32_t));
  ByteReader reader(content);
  const auto header = reader.Read<PROFILE_HEADER>();
  const PROFILE_HEADER own = OwnHeader();
  if (header.Signature != own.Signature ||
      ByteReader(file.subspan(content.size())).Read<uint32_t>() != Crc32(content))
    return kUserProfileDamaged;
  if (header.ModelCrc != own.ModelCrc) return kUserProfileOtherPlatform;
  if (header.ProcessorFamily != own.ProcessorFamily) return kUserProfileOtherProcessor;
  if (header.LayoutCrc != own.LayoutCrc) return kUserProfileOtherVersion;
  if (file.size() != Export(parts).size()) return kUserProfileDamaged;
  for (const MutableByteSpan part : parts) CopyBytes(part, reader.Bytes(part.size()));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS TransferUserProfile(USER_PROFILE_MODE mode, size_t* size, void** data) {
  if (size == nullptr || data == nullptr) return EFI_INVALID_PARAMETER;
  const auto parts = WorkingParts();
  if (!parts) return EFI_NOT_READY;
  if (mode == USER_PROFILE_IMPORT) return Import({static_cast<const uint8_t*>(*data), *size}, *parts);
  const ByteVector file = Export(*parts);
  *data = CopyToPool(file);
  *size = file.size();
  return *data != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS OpenUserProfiles() {
  auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
  return services != nullptr ? services->RunUserProfileAddOn(TransferUserProfile) : EFI_NOT_READY;
}

}  // namespace board
