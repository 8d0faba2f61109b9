// Another driver with forms of its own: a package list, a buffer store and a callback that the test scripts.
#pragma once

#include <functional>

#include "engine/data/setup_tables.h"
#include "tests/support/ifr_builder.h"

class FormsDriver {
 public:
  static constexpr char16_t kStoreName[] = u"Fixture";

  struct Call {
    EFI_BROWSER_ACTION Action;
    EFI_QUESTION_ID Question;
    uint8_t Type;
    // The driver's to change; valid during the call.
    EFI_IFR_TYPE_VALUE* Value;
    EFI_BROWSER_ACTION_REQUEST* Request;
  };

  // Each driver has a GUID and a device of its own, a network adapter where it has an address. It must
  // outlive the firmware's use of it.
  explicit FormsDriver(ByteVector storage = ByteVector(16), std::u16string title = u"Fixture Forms",
                       ByteSpan adapter_address = {});
  FormsDriver(const FormsDriver&) = delete;

  // Before the first publication.
  EFI_STRING_ID AddString(std::u16string text);

  // A formset with the store and these contents; the second call replaces it.
  void Publish(const ifr::List& contents);
  void PublishRaw(const ifr::Ops& opcodes);
  void Withdraw();

  const EFI_GUID& Guid() const { return guid_; }
  EFI_HII_HANDLE HiiHandle() const { return hii_handle_; }

  // In the engine's tables; these stop the test when there is none.
  PAGE_INFO& Page(EFI_FORM_ID form) const;
  CONTROL_INFO& Control(EFI_QUESTION_ID question) const;

  ByteVector Storage;
  // The name of the store in configuration strings.
  std::u16string AnswersTo = kStoreName;
  // Of reads and writes of the store.
  EFI_STATUS ExtractStatus = EFI_SUCCESS;
  EFI_STATUS RouteStatus = EFI_SUCCESS;
  // Answers requests in place of `Storage`: gives what follows the header.
  std::function<std::u16string(std::u16string_view request)> OnExtract;
  // Runs as the store is written, as a driver that writes variables of its own then.
  std::function<void()> OnRoute;
  // Without it, every callback is EFI_UNSUPPORTED.
  std::function<EFI_STATUS(const Call&)> OnCallback;

  // What has been routed here, from behind the header, and the action of each callback.
  std::vector<std::u16string> Routed;
  std::vector<EFI_BROWSER_ACTION> Actions;

 private:
  struct Access : EFI_HII_CONFIG_ACCESS_PROTOCOL {
    FormsDriver* Driver;
  };

  static FormsDriver& Of(EFI_HII_CONFIG_ACCESS_PROTOCOL* access) {
    return *static_cast<Access*>(access)->Driver;
  }
  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress);
  std::u16string Header() const;
  ByteVector StringsPackage() const;

  Access access_;
  EFI_GUID guid_ = "D1F0C2A0-5B7E-4E36-9C41-7A35E8B0F600"_guid;
  EFI_HANDLE device_;
  EFI_HII_HANDLE hii_handle_ = nullptr;
  std::vector<std::u16string> strings_;
};
