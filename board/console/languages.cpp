#include "board/console/languages.h"

#include "platform/support/event.h"
#include "platform/support/services.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"

namespace board {
namespace {

constexpr char kLanguageCodes[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kFirstLanguage[] = "en-US";
constexpr char16_t kCodesName[] = u"PlatformLangCodes";
constexpr char16_t kChoiceName[] = u"PlatformLang";

// A platform with a list of its own write-protects it, and at every start resets a choice that is not on it.
// So the board answers for the list itself until the operating system takes over, and keeps a copy of the
// choice.
constexpr char16_t kKeptChoiceName[] = u"BoardLanguage";
constexpr EFI_GUID kKeptChoiceGuid = "B81F5C36-07E4-4D2A-9B63-E5A48D10C97F"_guid;

EFI_RUNTIME_SERVICES gPlatformServices;
Event gExitEvent;

bool IsOffered(const std::string& code) {
  return (std::string(";") + kLanguageCodes + ';').find(';' + code + ';') != std::string::npos;
}

bool IsGlobal(std::u16string_view wanted, const char16_t* name, const EFI_GUID* guid) {
  return name != nullptr && guid != nullptr && *guid == EFI_GLOBAL_VARIABLE && name == wanted;
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size,
                       void* data) {
  if (!IsGlobal(kCodesName, name, guid) || size == nullptr)
    return gPlatformServices.GetVariable(name, guid, attributes, size, data);
  if (attributes != nullptr) *attributes = kVariableRuntime;
  if (std::exchange(*size, sizeof(kLanguageCodes)) < sizeof(kLanguageCodes)) return EFI_BUFFER_TOO_SMALL;
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  std::memcpy(data, kLanguageCodes, sizeof(kLanguageCodes));
  return EFI_SUCCESS;
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                       const void* data) {
  const EFI_STATUS status = gPlatformServices.SetVariable(name, guid, attributes, size, data);
  if (EFI_ERROR(status) || !IsGlobal(kChoiceName, name, guid)) return status;
  return gPlatformServices.SetVariable(kKeptChoiceName, &kKeptChoiceGuid, kVariableStoredBootTime, size,
                                       data);
}

void UseVariableServices(decltype(gRT->GetVariable) get, decltype(gRT->SetVariable) set) {
  gRT->GetVariable = get;
  gRT->SetVariable = set;
  UpdateTableChecksum(gRT->Hdr);
}

void AnswerForThePlatform() {
  gPlatformServices = *gRT;
  const auto step_aside = [](EFI_EVENT, void*) {
    UseVariableServices(gPlatformServices.GetVariable, gPlatformServices.SetVariable);
  };
  if (EFI_ERROR(CreateGroupEvent(gExitEvent, EFI_EVENT_GROUP_EXIT_BOOT_SERVICES, step_aside))) return;
  UseVariableServices(GetVariable, SetVariable);
  // A choice that the platform has left standing may be the operating system's, and newer than the copy.
  // English is what it resets to, so that says nothing.
  const auto standing = ReadVariable(kChoiceName, EFI_GLOBAL_VARIABLE);
  const bool stands =
      standing && IsOffered(AsciiFromBytes(*standing)) && AsciiFromBytes(*standing) != kFirstLanguage;
  const auto choice =
      ReadVariable(stands ? kChoiceName : kKeptChoiceName, stands ? EFI_GLOBAL_VARIABLE : kKeptChoiceGuid);
  WriteVariable(kChoiceName, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime,
                choice ? ByteSpan(*choice) : BytesOf(kFirstLanguage));
}

}  // namespace

void InstallLanguages() {
  if (EFI_ERROR(WriteVariable(kCodesName, EFI_GLOBAL_VARIABLE, kVariableRuntime, BytesOf(kLanguageCodes))))
    AnswerForThePlatform();
  if (!ReadVariable(kChoiceName, EFI_GLOBAL_VARIABLE))
    WriteVariable(kChoiceName, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOf(kFirstLanguage));
}

}  // namespace board
