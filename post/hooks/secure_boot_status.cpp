#include "post/hooks/secure_boot_status.h"

#include <array>

#include "engine/variables/driver_call.h"
#include "generated/board_variables.h"
#include "generated/build_settings.h"
#include "platform/protocols/digest_service.h"
#include "platform/support/browser_data.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/support/variables.h"
#include "platform/uefi/signature_list.h"

namespace {

using StatusVariable = SECURE_VAR_PRESENT_VARIABLE;

struct KeyStore {
  const char16_t* Name;
  EFI_GUID Guid;
};

// In the order of the status bytes.
constexpr KeyStore kKeyStores[] = {
    {u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"db", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"KEK", EFI_GLOBAL_VARIABLE},
    {u"PK", EFI_GLOBAL_VARIABLE},
};
using KeyStoreStatuses = std::array<uint8_t, std::size(kKeyStores)>;

constexpr EFI_GUID kAcceptedTypes[] = {
    EFI_CERT_X509_SHA256_GUID,    EFI_CERT_X509_SHA384_GUID,  EFI_CERT_X509_SHA512_GUID,
    EFI_CERT_SHA256_GUID,         EFI_CERT_X509_GUID,         EFI_CERT_RSA2048_GUID,
    EFI_CERT_RSA2048_SHA256_GUID, EFI_CERT_RSA2048_SHA1_GUID, EFI_CERT_EXTERNAL_MANAGEMENT_GUID,
};

constexpr size_t kLargestStore = 0x20000;
constexpr size_t kSmallestList = sizeof(EFI_SIGNATURE_LIST) + sizeof(EFI_GUID) + 1;
constexpr size_t kSmallestCertificateList = sizeof(EFI_SIGNATURE_LIST) + sizeof(EFI_GUID) + kSha256DigestSize;
static_assert(sizeof(settings::CertificateDigest) == kSha256DigestSize);

struct SignatureList {
  size_t Offset;
  EFI_SIGNATURE_LIST Header;
  ByteSpan Signatures;
};

bool IsAcceptable(const EFI_SIGNATURE_LIST& header) {
  return std::ranges::count(kAcceptedTypes, header.SignatureType) != 0 &&
         header.SignatureListSize >= kSmallestList && header.SignatureHeaderSize == 0 &&
         header.SignatureSize != 0;
}

// Empty when any list is unacceptable. A last list that is cut short is left out.
std::vector<SignatureList> SplitSignatureLists(ByteSpan store) {
  if (store.size() > kLargestStore) return {};
  std::vector<SignatureList> lists;
  for (ByteReader reader(store); reader.Remaining() >= sizeof(EFI_SIGNATURE_LIST);) {
    const size_t offset = reader.Position();
    const auto header = reader.Peek<EFI_SIGNATURE_LIST>();
    if (header.SignatureListSize > reader.Remaining()) break;
    if (!IsAcceptable(header)) return {};
    lists.push_back({offset, header, reader.Bytes(header.SignatureListSize).subspan(sizeof(header))});
  }
  return lists;
}

bool IsTestCertificate(ByteSpan certificate) {
  auto* service = LocateProtocol<DIGEST_SERVICE_PROTOCOL>();
  const uint8_t* data = certificate.data();
  const size_t size = certificate.size();
  settings::CertificateDigest digest{};
  if (service == nullptr ||
      EFI_ERROR(service->Hash(service, &EFI_HASH_ALGORITHM_SHA256_GUID, 1, &data, &size, digest.data())))
    return false;
  return std::ranges::find(settings::kTestCertificateDigests, digest) !=
         settings::kTestCertificateDigests.end();
}

bool HoldsTestCertificate(const std::vector<SignatureList>& lists) {
  if (settings::kTestCertificateDigests.empty()) return false;
  for (const auto& [offset, header, signatures] : lists) {
    if (header.SignatureListSize < kSmallestCertificateList) break;
    if (header.SignatureType != EFI_CERT_RSA2048_GUID && header.SignatureType != EFI_CERT_X509_GUID) continue;
    ByteReader first(ByteReader(signatures).Bytes(header.SignatureSize));
    first.Skip(sizeof(EFI_GUID));
    if (first.Ok() && IsTestCertificate(first.Rest())) return true;
  }
  return false;
}

// A KeyStoreOption; nothing for a malformed store.
std::optional<uint8_t> JudgeKeyStore(const KeyStore& store) {
  const auto value = ReadVariable(store.Name, store.Guid);
  if (!value) return KeyStoreOption::Absent;
  if (!CountSignatureListEntries(*value)) return std::nullopt;
  const std::vector<SignatureList> lists = SplitSignatureLists(*value);
  if (HoldsTestCertificate(lists)) return KeyStoreOption::TestKey;

  const auto defaults = ReadVariable(FormatText(u"%sDefault", store.Name).c_str(), EFI_GLOBAL_VARIABLE);
  const auto starts_defaults = [&](const SignatureList& list) {
    return SameBytes(ByteReader(ByteSpan(*value).subspan(list.Offset)).Bytes(defaults->size()), *defaults);
  };
  if (!defaults || std::ranges::none_of(lists, starts_defaults)) return KeyStoreOption::Present;
  return defaults->size() == value->size() ? KeyStoreOption::Default : KeyStoreOption::Extended;
}

template <typename Value>
void PublishVariable(const char16_t* name, const EFI_GUID& guid) {
  if (const auto value = ReadVariableAs<Value>(name, guid))
    SetBrowserVariableData(BytesOf(*value), guid, name);
}

}  // namespace

void ComputeSecureVarPresent() {
  KeyStoreStatuses statuses{};
  for (size_t i = 0; i < statuses.size(); ++i) {
    const auto status = JudgeKeyStore(kKeyStores[i]);
    if (!status) return;
    statuses[i] = *status;
  }
  WriteVariable(StatusVariable::kName, StatusVariable::kGuid, kVariableBootTime, BytesOf(statuses));
  PublishSecureBootStatus();
}

void PublishSecureBootStatus() {
  // The browser takes data only while it believes itself to be in a driver's callback.
  const ScopedValue busy(gBrowserBusy, true);
  PublishVariable<KeyStoreStatuses>(StatusVariable::kName, StatusVariable::kGuid);
  for (const char16_t* name : {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"})
    PublishVariable<uint8_t>(name, EFI_GLOBAL_VARIABLE);
}

std::optional<size_t> CountSignatureListEntries(ByteSpan store) {
  const std::vector<SignatureList> lists = SplitSignatureLists(store);
  if (lists.empty()) return std::nullopt;
  size_t count = 0;
  for (const SignatureList& list : lists)
    count += (list.Signatures.size() + list.Header.SignatureSize - 1) / list.Header.SignatureSize;
  return count;
}
