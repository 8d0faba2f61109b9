// Logs what the driver has installed, as another program finds it.
#include "generated/strings.h"
#include "platform/protocols/post_manager.h"
#include "platform/runtime/entry.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/form_browser2.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"

namespace {

// As resources/CMakeLists.txt gives it.
constexpr EFI_GUID kDriverStringsGuid = "3F0B6C59-71D4-4E8A-9C26-5AD1E7B04C93"_guid;

void Say(std::u16string_view line) {
  ReportDebugText(UnicodeToAsciiString(line));
}

EFI_HII_HANDLE FindDriverStrings() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE handles[100] = {};
  size_t size = sizeof(handles);
  database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, &size, handles);
  for (const EFI_HII_HANDLE handle : std::span(handles, size / sizeof(EFI_HII_HANDLE))) {
    ByteVector list(size_t{1} << 20);
    size_t length = list.size();
    database->ExportPackageLists(database, handle, &length,
                                 reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data()));
    if (ByteReader(list).Read<EFI_GUID>() == kDriverStringsGuid) return handle;
  }
  return nullptr;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto browsers = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
  Say(FormatText(u"browsers %d, the post manager's %d", browsers.size(),
                 browsers == LocateHandles<POST_MANAGER_PROTOCOL>()));
  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  for (const char* language : {"en-US", "de-DE"}) {
    char16_t text[40] = {};
    size_t size = sizeof(text);
    strings->GetString(strings, language, FindDriverStrings(), STR_LANGUAGE_NAME, text, &size, nullptr);
    Say(FormatText(u"%a is %s", language, text));
  }
  Say(FormatText(u"languages %a, chosen %a",
                 AsciiFromBytes(*ReadVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE)),
                 AsciiFromBytes(*ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE))));
  WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOf("ko-KR"));
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}
