/*
 * Plays a driver that publishes forms and answers for their values. The constructor puts the
 * config access protocol on a new device, and Publish hands a formset with a buffer store to the
 * HII database under that device. Reads and writes of the store then arrive at Extract and Route,
 * which work on Storage unless the test has set a status or function of its own. Page and Control
 * look up what the engine made of the forms.
 */
#include "tests/support/forms_driver.h"

#include "engine/library/hii.h"
#include "engine/variables/config_strings.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/hii_database.h"
#include "tests/host/handles.h"
#include "tests/host/machine.h"
#include "tools/common/hii_packages.h"

namespace {

constexpr uint8_t kFirstSlot = 0x40;
// Each driver takes a number for both its GUID and its PCI path, so that they differ between
// drivers: the first GUID ends in 40, the second in 41.
uint8_t gNextSlot = kFirstSlot;
[[maybe_unused]] const bool gForgottenAtPowerOff = host::AtPowerOff([] { gNextSlot = kFirstSlot; });

// Finds the '&' that ends the PATH element; the + 1 steps over the one before it. In
// GUID=1&NAME=2&PATH=3&OFFSET=0 the result is 20. Without a PATH, npos + 1 wraps to 0 and the
// first '&' counts.
size_t HeaderLength(std::u16string_view configuration) {
  return std::min(configuration.find(u'&', configuration.find(u"&PATH=") + 1), configuration.size());
}

// The node of an Ethernet adapter.
DevicePath AdapterPath(const DevicePath& controller, ByteSpan address) {
  MAC_ADDR_DEVICE_PATH node{.IfType = 1};
  std::ranges::copy(address.first(std::min(address.size(), sizeof(node.MacAddress))), node.MacAddress);
  const ByteSpan data = BytesOf(node).subspan(sizeof(node.Header));
  return AppendDevicePathNode(controller.Bytes(), MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP, data);
}

}  // namespace

// A string's id is its place in strings_, counted from 1, so the order matters: "English" must be
// 1, which the strings package gives as its language name, and the first added string is 5.
FormsDriver::FormsDriver(ByteVector storage, std::u16string title, ByteSpan adapter_address)
    : Storage(std::move(storage)),
      strings_{u"English", std::move(title), u"Fixture prompt", u"Fixture help"} {
  LocateHiiProtocols();
  guid_.Data4[7] = gNextSlot;
  const DevicePath controller = host::PciPath(gNextSlot++);
  device_ =
      host::NewDeviceHandle(adapter_address.empty() ? controller : AdapterPath(controller, adapter_address));
  access_.Driver = this;
  access_.ExtractConfig = [](auto* access, auto... arguments) { return Of(access).Extract(arguments...); };
  access_.RouteConfig = [](auto* access, auto... arguments) { return Of(access).Route(arguments...); };
  // Records the action even when no function is set. The remaining arguments fill Call by
  // position, so its fields must keep the protocol's order.
  access_.Callback = [](auto* access, EFI_BROWSER_ACTION action, auto... arguments) {
    FormsDriver& driver = Of(access);
    driver.Actions.push_back(action);
    return driver.OnCallback ? driver.OnCallback({action, arguments...}) : EFI_UNSUPPORTED;
  };
  InstallProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(device_, access_);
}

EFI_STRING_ID FormsDriver::AddString(std::u16string text) {
  strings_.push_back(std::move(text));
  return static_cast<EFI_STRING_ID>(strings_.size());
}

void FormsDriver::Publish(const ifr::List& contents) {
  const auto store = ifr::VarStore(ifr::kStore, guid_, UnicodeToAsciiString(kStoreName), Storage.size());
  PublishRaw(ifr::Formset(guid_, {store, ifr::Join(contents)}));
}

// The first publication carries the strings and gets a handle. Later ones send forms alone, and
// the update keeps the strings already there. Withdraw clears the handle, so the next publication
// is a first one again.
void FormsDriver::PublishRaw(const ifr::Ops& opcodes) {
  const ByteVector forms = tools::HiiPackage(EFI_HII_PACKAGE_FORMS, opcodes);
  const ByteVector list =
      tools::HiiPackageList(guid_, hii_handle_ != nullptr ? forms : ifr::Join({forms, StringsPackage()}));
  const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
  const EFI_STATUS status = hii_handle_ != nullptr
                                ? gHiiDatabase->UpdatePackageList(gHiiDatabase, hii_handle_, header)
                                : gHiiDatabase->NewPackageList(gHiiDatabase, header, device_, &hii_handle_);
  if (EFI_ERROR(status)) host::Violation("the fixture's package list was refused");
}

void FormsDriver::Withdraw() {
  gHiiDatabase->RemovePackageList(gHiiDatabase, std::exchange(hii_handle_, nullptr));
}

PAGE_INFO& FormsDriver::Page(EFI_FORM_ID form) const {
  PAGE_INFO* page = FindPageByHandleAndForm(hii_handle_, form);
  if (page == nullptr) host::Violation("the fixture's form has no page");
  return *page;
}

CONTROL_INFO& FormsDriver::Control(EFI_QUESTION_ID question) const {
  const PAGE_INFO* page = FindFirstPageOfFormset(guid_);
  CONTROL_INFO* control = page != nullptr ? FindQuestion(question, page->PageId) : nullptr;
  if (control == nullptr) host::Violation("the fixture's question has no control");
  return *control;
}

EFI_STATUS FormsDriver::Extract(const char16_t* request, const char16_t** progress, char16_t** results) {
  *progress = request;
  if (EFI_ERROR(ExtractStatus)) return ExtractStatus;
  const std::u16string everything = Header() + u"&" + FormatBlockName(0, Storage.size());
  if (request == nullptr) request = everything.c_str();
  // A scripted answer is given whatever header is asked for; Storage answers to its own header
  // only.
  if (!OnExtract && !std::u16string_view(request).starts_with(Header())) return EFI_NOT_FOUND;
  if (!OnExtract) {
    return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request, Storage.data(), Storage.size(),
                                            results, progress);
  }
  const std::u16string text = request;
  const size_t header = HeaderLength(text);
  *results = DuplicateString(text.substr(0, header) + OnExtract(text.substr(header)));
  return *results != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FormsDriver::Route(const char16_t* configuration, const char16_t** progress) {
  *progress = configuration;
  // Recorded before anything can refuse it, so that Routed shows failed writes too.
  Routed.emplace_back(configuration + HeaderLength(configuration));
  if (OnRoute) OnRoute();
  // RouteStatus is read after OnRoute, which may still change it. Text that does not start with an
  // OFFSET is only recorded and leaves Storage alone.
  if (EFI_ERROR(RouteStatus) || !Routed.back().starts_with(u"&OFFSET=")) return RouteStatus;
  if (!std::u16string_view(configuration).starts_with(Header())) return EFI_NOT_FOUND;
  size_t size = Storage.size();
  return gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration, Storage.data(), &size, progress);
}

// Uses AnswersTo, while Publish declares kStoreName: once a test changes AnswersTo, Storage no
// longer answers under the declared name.
std::u16string FormsDriver::Header() const {
  return *GetConfigHeader({.Guid = guid_, .Name = AnswersTo, .HiiHandle = hii_handle_});
}

ByteVector FormsDriver::StringsPackage() const {
  constexpr char kLanguage[] = "en-US";
  constexpr uint32_t kHeaderSize = sizeof(EFI_HII_STRING_PACKAGE_HDR) + sizeof(kLanguage);
  const EFI_HII_STRING_PACKAGE_HDR header{
      .HdrSize = kHeaderSize, .StringInfoOffset = kHeaderSize, .LanguageName = 1};
  // The package header is left off because HiiPackage supplies it. String blocks carry no ids;
  // they count from 1 by position, which AddString relies on.
  ByteWriter body;
  body.Bytes(BytesOf(header).subspan(sizeof(EFI_HII_PACKAGE_HEADER))).AsciiString(kLanguage);
  for (const std::u16string& text : strings_) body.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(text);
  return tools::HiiPackage(EFI_HII_PACKAGE_STRINGS, body.Write(EFI_HII_SIBT_END).View());
}
