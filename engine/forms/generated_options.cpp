#include "engine/forms/generated_options.h"

#include "engine/boot_lists.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/variables/variable_cache.h"
#include "generated/strings.h"
#include "platform/protocols/legacy_dev_order.h"

namespace {

// The strings made for the entries of one list. HII strings cannot be freed and the lists are rebuilt
// whenever a page opens, so each entry keeps its id and only the text follows.
class NameTokens {
 public:
  EFI_STRING_ID Get(EFI_HII_HANDLE handle, size_t entry, const std::u16string& name) {
    if (handle != handle_) tokens_.clear();
    handle_ = handle;
    if (entry >= tokens_.size()) tokens_.resize(entry + 1, kFailedStringId);
    EFI_STRING_ID& token = tokens_[entry];
    const auto current = token != kFailedStringId ? GetHiiString(handle, token) : std::nullopt;
    if (current != name)
      token = current ? SetStringAllLanguages(handle, token, name) : NewStringAllLanguages(handle, name);
    return token;
  }

  void Forget() {
    handle_ = nullptr;
    tokens_.clear();
  }

 private:
  EFI_HII_HANDLE handle_ = nullptr;
  std::vector<EFI_STRING_ID> tokens_;
};

NameTokens gBootOptionTokens;
NameTokens gDriverOptionTokens;
NameTokens gLegacyDeviceTokens;
NameTokens gDisabledToken;
NameTokens gLanguageQuestionTokens;

}  // namespace

// The ids came from package lists of an earlier start; strings of the lists registered now are not ours to
// overwrite.
void ForgetOptionNameStrings() {
  for (NameTokens* tokens : {&gBootOptionTokens, &gDriverOptionTokens, &gLegacyDeviceTokens, &gDisabledToken,
                             &gLanguageQuestionTokens})
    tokens->Forget();
}

namespace {

// The language question is on the screen while the language changes, so its texts move with all their
// translations.
EFI_STRING_ID CopyToOwnStrings(EFI_HII_HANDLE handle, EFI_STRING_ID id, size_t entry) {
  const EFI_STRING_ID copy = gLanguageQuestionTokens.Get(gHiiHandle, entry, GetText(handle, id));
  if (copy == kFailedStringId) return copy;
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (const auto text = GetHiiString(handle, id, language.Code))
      SetStringForLanguage(gHiiHandle, copy, language.Code, *text);
  }
  return copy;
}

QuestionOption MakeDisabledOption(const CONTROL_INFO& control, uint16_t marker) {
  return {gDisabledToken.Get(control.HiiHandle, 0, GetText(STR_DISABLED)), marker};
}

void MarkDefault(CONTROL_INFO& control, uint16_t value) {
  control.StandardDefault = ToVector(BytesOf(value));
}

void BuildLoadOptionOptions(CONTROL_INFO& control, const std::vector<BOOT_OPTION>& list,
                            EFI_STRING_ID (*get_token)(EFI_HII_HANDLE, size_t), uint16_t marker,
                            std::optional<size_t> default_index) {
  std::vector<QuestionOption> options;
  for (size_t n = 0; n < list.size(); ++n) {
    if (gSkipHiddenOptions && list[n].IsHidden()) continue;
    options.push_back({get_token(control.HiiHandle, n), list[n].Number});
    if (n == default_index) MarkDefault(control, list[n].Number);
  }
  options.push_back(MakeDisabledOption(control, marker));
  control.GeneratedOptions = std::move(options);
}

}  // namespace

void BuildLanguageOptions(CONTROL_INFO& control) {
  std::vector<QuestionOption> options;
  for (const LANGUAGE_ENTRY& language : gLanguages) options.push_back({language.Token, options.size()});
  control.GeneratedOptions = std::move(options);
  control.PromptId = CopyToOwnStrings(control.HiiHandle, control.PromptId, 0);
  control.HelpId = CopyToOwnStrings(control.HiiHandle, control.HelpId, 1);
  control.HiiHandle = gHiiHandle;
}

void BuildBootOptionOptions(CONTROL_INFO& control, std::optional<size_t> default_index) {
  BuildLoadOptionOptions(control, gBootOptions, GetBootOptionNameToken, gNextFreeBootOptionNumber,
                         default_index);
}

void BuildDriverOptionOptions(CONTROL_INFO& control, std::optional<size_t> default_index) {
  BuildLoadOptionOptions(control, gDriverOptions, GetDriverOptionNameToken, gNextFreeDriverOptionNumber,
                         default_index);
}

void BuildLegacyGroupOptions(CONTROL_INFO& control, std::optional<size_t> default_index) {
  const BOOT_OPTION* group = gCurrentLegacyGroupOption;
  if (group == nullptr) return;
  if (control.Type == CONTROL_TYPE_ONE_OF)
    control.Offset += group->GroupOffset + sizeof(LEGACY_DEV_ORDER_GROUP);
  std::vector<QuestionOption> options;
  for (size_t n = 0; n < group->GroupMembers.size(); ++n) {
    const LEGACY_GROUP_MEMBER& member = group->GroupMembers[n];
    options.push_back(
        {gLegacyDeviceTokens.Get(control.HiiHandle, member.BbsIndex, member.Name), member.BbsIndex});
    if (n == default_index) MarkDefault(control, member.BbsIndex);
  }
  options.push_back(MakeDisabledOption(control, gNextFreeBootOptionNumber));
  control.GeneratedOptions = std::move(options);
}

void AppendDeletableOptions(const CONTROL_INFO& control, std::vector<QuestionOption>& options) {
  const bool boot = control.Variable == kVariableDeleteBootOption;
  if (!boot && control.Variable != kVariableDeleteDriverOption) return;
  const std::vector<BOOT_OPTION>& list = boot ? gBootOptions : gDriverOptions;
  const auto get_token = boot ? GetBootOptionNameToken : GetDriverOptionNameToken;
  for (size_t n = 0; n < list.size(); ++n) {
    if (!list[n].IsLegacy()) options.push_back({get_token(control.HiiHandle, n), list[n].Number});
  }
}

EFI_STRING_ID GetBootOptionNameToken(EFI_HII_HANDLE handle, size_t n) {
  return n < gBootOptions.size() ? gBootOptionTokens.Get(handle, n, GetBootOptionName(gBootOptions[n]))
                                 : kFailedStringId;
}

void SelectLegacyGroup(uint16_t group) {
  SelectLegacyGroupOption(group);
  PublishGroupDeviceCount();
}

void PublishGroupDeviceCount() {
  if (gCurrentLegacyGroupOption == nullptr) return;
  const auto count = static_cast<uint16_t>(gCurrentLegacyGroupOption->GroupMembers.size());
  WriteQuestionValue(kVariableGroupDeviceCount, 0, BytesOf(count));
}

EFI_STRING_ID GetDriverOptionNameToken(EFI_HII_HANDLE handle, size_t n) {
  return n < gDriverOptions.size() ? gDriverOptionTokens.Get(handle, n, gDriverOptions[n].Description)
                                   : kFailedStringId;
}
