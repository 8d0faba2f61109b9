#include "board/setup/formset.h"

#include <map>

#include "board/setup/config_access.h"
#include "generated/form_ids.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"

namespace board {
namespace {

// In board/volume.txt.
constexpr EFI_GUID kFormsFile = "9D25C8B4-F731-4E06-8C5A-36E9A0D7B142"_guid;

// Configuration strings name their driver by a device path.
struct [[gnu::packed]] FormsetPath {
  VENDOR_DEVICE_PATH Vendor{{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, sizeof(VENDOR_DEVICE_PATH)},
                            kSetupFormsetGuid};
  EFI_DEVICE_PATH_PROTOCOL End{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE,
                               sizeof(EFI_DEVICE_PATH_PROTOCOL)};
};
FormsetPath gPath;

// Setting a string makes the database copy its whole package, so a text that stays the same is not set again.
std::map<EFI_STRING_ID, std::u16string> gTextsSet;

std::string FormsetLanguages(EFI_HII_STRING_PROTOCOL& strings) {
  size_t size = 0;
  std::string languages;
  strings.GetLanguages(&strings, gFormsetHandle, languages.data(), &size);
  languages.resize(size);
  return EFI_ERROR(strings.GetLanguages(&strings, gFormsetHandle, languages.data(), &size))
             ? ""
             : languages.c_str();
}

}  // namespace

EFI_HII_HANDLE gFormsetHandle;

void InstallFormset() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const std::optional<Buffer> packages = ReadFvRawSection(kFormsFile);
  if (database == nullptr || !packages) return;
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, gPath, EFI_DEVICE_PATH_PROTOCOL::kGuid);
  InstallConfigAccess(driver, BytesOf(gPath));
  database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packages->data()),
                           driver, &gFormsetHandle);
}

void SetFormsetString(EFI_STRING_ID id, std::u16string_view text) {
  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  std::u16string& current = gTextsSet[id];
  if (strings == nullptr || current == text) return;
  current = text;
  const std::string languages = FormsetLanguages(*strings);
  for (size_t start = 0, end = 0; start < languages.size(); start = end + 1) {
    end = std::min(languages.find(';', start), languages.size());
    strings->SetString(strings, gFormsetHandle, id, languages.substr(start, end - start).c_str(),
                       current.c_str(), nullptr);
  }
}

}  // namespace board
