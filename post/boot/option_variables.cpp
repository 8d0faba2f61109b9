#include "post/boot/option_variables.h"

#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/unicode_collation.h"

std::vector<OptionVariable> MatchOptionVariables(std::u16string_view prefix,
                                                 const std::vector<VariableName>& variables) {
  constexpr size_t kDigits = 4;
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (collation == nullptr) return {};

  const std::u16string pattern = std::u16string(prefix) + u"[0-9a-f][0-9a-f][0-9a-f][0-9a-f]";
  std::vector<OptionVariable> matches;
  for (const auto& [name, guid] : variables) {
    if (guid != EFI_GLOBAL_VARIABLE || name.size() != prefix.size() + kDigits) continue;
    if (!collation->MetaiMatch(collation, name.c_str(), pattern.c_str())) continue;
    const uint64_t number = StringToNumber(name.substr(prefix.size()), NumberBase::Hexadecimal);
    matches.push_back({name, static_cast<uint16_t>(number)});
  }
  return matches;
}
