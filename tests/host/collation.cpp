// Unicode collation for the English letters.
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/unicode_collation.h"
#include "tests/host/parts.h"

namespace host {
namespace {

using Collation = EFI_UNICODE_COLLATION_PROTOCOL;

// Both texts are put in upper case first, so "abc" and "ABC" compare as equal; the sign of the
// result gives the order.
intptr_t Compare(Collation*, const char16_t* first, const char16_t* second) {
  return ToUpper(first).compare(ToUpper(second));
}

// A set is characters and ranges, as in "0-9a-f_".
bool IsInSet(char16_t character, std::u16string_view set) {
  // The caller passes the character in upper case, and the bounds are raised to match. Each turn
  // removes a range of three characters or a single one: "0-9a-f_" goes as "0-9", "a-f" and "_".
  while (!set.empty()) {
    const size_t last = set.size() > 2 && set[1] == u'-' ? 2 : 0;
    if (character >= ToUpper(set[0]) && character <= ToUpper(set[last])) return true;
    set.remove_prefix(last + 1);
  }
  return false;
}

BOOLEAN Match(Collation* self, const char16_t* text, const char16_t* pattern) {
  // A star first matches nothing, then takes one more character of the text at each step until the
  // rest of the pattern fits.
  if (*pattern == u'*')
    return Match(self, text, pattern + 1) || (*text != u'\0' && Match(self, text + 1, pattern));
  if (*pattern == u'\0' || *text == u'\0') return *pattern == *text;
  if (*pattern == u'[') {
    const std::u16string_view rest = pattern + 1;
    const size_t end = rest.find(u']');
    // A set without its closing bracket matches nothing.
    return end != rest.npos && IsInSet(ToUpper(*text), rest.substr(0, end)) &&
           Match(self, text + 1, rest.data() + end + 1);
  }
  return (*pattern == u'?' || ToUpper(*pattern) == ToUpper(*text)) && Match(self, text + 1, pattern + 1);
}

// Works in place and changes only A to Z.
void Lower(Collation*, char16_t* text) {
  for (; *text != u'\0'; ++text) {
    if (*text >= u'A' && *text <= u'Z') *text += u'a' - u'A';
  }
}

void Upper(Collation*, char16_t* text) {
  for (; *text != u'\0'; ++text) *text = ToUpper(*text);
}

Collation gCollation{
    .StriColl = Compare, .MetaiMatch = Match, .StrLwr = Lower, .StrUpr = Upper, .SupportedLanguages = "en"};

}  // namespace

void InstallCollation() {
  InstallProtocolOnNewHandle(gCollation);
}

}  // namespace host
