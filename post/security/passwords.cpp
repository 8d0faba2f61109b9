#include "post/security/passwords.h"

#include "engine/forms/question_values.h"
#include "engine/library/password_encoding.h"
#include "engine/text/screen_buffer.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/protocols/password_signals.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "post/post_manager.h"
#include "post/security/prompt.h"

SYSTEM_ACCESS_LEVEL gSystemAccessLevel = ACCESS_LEVEL_UNDECIDED;

namespace {

constexpr size_t kPasswordLength = 20;
constexpr size_t kTries = 3;
constexpr uint32_t kProgressPasswordPrompt = 0x03051006;
constexpr uint32_t kErrorInvalidPassword = 0x03051001;

using BootPassword = TypedPassword<kPasswordLength>;

// The two slots at the start of the engine's setup variable; empty when that is not of its proper size.
class StoredPasswords {
 public:
  StoredPasswords() : data_(ReadEngineSetupData()) {}
  StoredPasswords(const StoredPasswords&) = delete;
  StoredPasswords& operator=(const StoredPasswords&) = delete;
  ~StoredPasswords() { WipeBytes(data_); }

  ByteSpan User() const { return Slot(offsetof(ENGINE_SETUP_DATA, UserPassword)); }
  ByteSpan Administrator() const { return Slot(offsetof(ENGINE_SETUP_DATA, AdministratorPassword)); }

 private:
  ByteSpan Slot(size_t offset) const {
    if (data_.size() != sizeof(ENGINE_SETUP_DATA)) return {};
    return ByteSpan(data_).subspan(offset, kPasswordLength * sizeof(char16_t));
  }

  ByteVector data_;
};

bool IsInstalled(ByteSpan slot) {
  return std::ranges::any_of(slot, [](uint8_t byte) { return byte != 0; });
}

// Earlier firmware stored the upper-cased text itself.
bool Matches(const BootPassword& typed, ByteSpan slot) {
  BootPassword encoded = typed;
  FireEncodePasswordHook(encoded.Field());
  BootPassword plain = typed;
  for (char16_t& character : plain.Field()) character = ToUpper(character);
  return IsInstalled(slot) && (SameBytes(BytesOfElements(encoded.Field()), slot) ||
                               SameBytes(BytesOfElements(plain.Field()), slot));
}

SYSTEM_ACCESS_LEVEL LevelOf(const BootPassword& typed) {
  const StoredPasswords stored;
  if (Matches(typed, stored.Administrator())) return ACCESS_LEVEL_ADMINISTRATOR;
  if (!Matches(typed, stored.User())) return ACCESS_LEVEL_UNDECIDED;
  // Without an administrator, somebody must still be able to enter setup.
  return IsInstalled(stored.Administrator()) ? ACCESS_LEVEL_USER : ACCESS_LEVEL_ADMINISTRATOR;
}

SYSTEM_ACCESS_LEVEL AskUntilRight(size_t& tries, size_t width, PromptPosition entry) {
  while (tries > 0) {
    BootPassword typed;
    const EFI_STATUS status = ReadMaskedText(typed.Field(), entry);
    if (status == EFI_ABORTED) continue;
    if (EFI_ERROR(status)) break;
    if (const SYSTEM_ACCESS_LEVEL level = LevelOf(typed); level != ACCESS_LEVEL_UNDECIDED) return level;
    --tries;
    ShowPromptMessage(width, STR_INVALID_PASSWORD, entry, tries > 0 ? WaitForEnter::Yes : WaitForEnter::No);
  }
  return ACCESS_LEVEL_UNDECIDED;
}

enum class Gate : uint32_t { Boot, Setup };

// Keys are still read, so that the keyboard's own reset combination works.
[[noreturn]] void LockMachine() {
  while (true) WaitForPromptKey();
}

// Everything but the restricted level counts as the administrator's, so any answer that is not one of the
// two levels is a failed prompt.
SYSTEM_ACCESS_LEVEL KnownLevel(uint32_t level) {
  const bool known = level == ACCESS_LEVEL_USER || level == ACCESS_LEVEL_ADMINISTRATOR;
  return known ? SYSTEM_ACCESS_LEVEL{level} : ACCESS_LEVEL_UNDECIDED;
}

void DemandPassword(Gate gate) {
  size_t tries = kTries;
  if (const auto* provider = ConnectPostUiProvider()) {
    SetSystemAccess(KnownLevel(provider->PasswordPrompt(static_cast<uint32_t>(gate), &tries)));
  } else {
    PromptBootPassword(tries);
  }
  if (gSystemAccessLevel == ACCESS_LEVEL_UNDECIDED) LockMachine();
}

}  // namespace

EFI_STATUS SetSystemAccess(SYSTEM_ACCESS_LEVEL level) {
  constexpr EFI_GUID kGuid = "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid;
  gSystemAccessLevel = level;
  if (level == ACCESS_LEVEL_UNDECIDED) return EFI_SUCCESS;
  const uint8_t restricted = level == ACCESS_LEVEL_USER;
  return WriteVariable(u"SystemAccess", kGuid, kVariableBootTime, BytesOf(restricted));
}

InstalledPasswords GetInstalledPasswords() {
  const StoredPasswords stored;
  return {IsInstalled(stored.User()), IsInstalled(stored.Administrator())};
}

ByteVector ReadEngineSetupData() {
  ByteVector cached = GetCachedVariableCopy(kVariableEngineData);
  return cached.size() == sizeof(ENGINE_SETUP_DATA) ? std::move(cached)
                                                    : ToVector(GetVariableByIndex(kVariableEngineData));
}

ByteVector EncodePasswordCopy(std::u16string_view text, size_t size) {
  ByteVector encoded(size);
  if (text.empty()) return encoded;
  std::u16string field(size / sizeof(char16_t), u'\0');
  text.copy(field.data(), field.size());
  FireEncodePasswordHook(field);
  CopyBytes(encoded, BytesOfElements(field));
  WipeAndFreeString(field);
  return encoded;
}

bool IsPasswordControlSet(const CONTROL_INFO& control) {
  ByteVector value = ReadControlValue(control);
  const bool set = ByteReader(value).Read<char16_t>() != 0;
  WipeBytes(value);
  return set;
}

SYSTEM_ACCESS_LEVEL PromptBootPassword(size_t& tries) {
  SignalProtocolEvent(PASSWORD_PROMPT_START_GUID);
  ReportStatusCodeValue(EFI_PROGRESS_CODE, kProgressPasswordPrompt);
  PrepareKeyboardForPrompt();
  const auto screen = SaveScreen();

  const size_t width = std::max(PromptWidth(STR_INVALID_PASSWORD), kPasswordLength);
  const PromptPosition entry = DrawPromptBox(STR_ENTER_PASSWORD, width);
  const SYSTEM_ACCESS_LEVEL level = AskUntilRight(tries, width, entry);
  if (level != ACCESS_LEVEL_UNDECIDED) {
    ClearScreen();
    FlushScreen();
    SetSystemAccess(level);
    SignalProtocolEvent(level == ACCESS_LEVEL_USER ? PASSWORD_USER_LEVEL_GUID : PASSWORD_ADMIN_LEVEL_GUID);
  } else {
    SignalProtocolEvent(PASSWORD_FAILED_GUID);
    ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kErrorInvalidPassword);
    ShowPromptMessage(width, STR_INVALID_PASSWORD, entry, WaitForEnter::No);
  }
  SignalProtocolEvent(PASSWORD_PROMPT_END_GUID);

  RestoreScreenBuffer(*screen);
  return level;
}

bool CheckPostPassword() {
  if (gSystemAccessLevel != ACCESS_LEVEL_UNDECIDED || !GetInstalledPasswords().User) return false;
  DemandPassword(Gate::Boot);
  return true;
}

bool CheckUserPasswordHook() {
  return CheckPostPassword();
}

void CheckSetupEntryPassword() {
  if (gSystemAccessLevel != ACCESS_LEVEL_UNDECIDED) return;
  if (GetInstalledPasswords().Administrator) {
    DemandPassword(Gate::Setup);
  } else {
    SetSystemAccess(ACCESS_LEVEL_ADMINISTRATOR);
  }
}
