#include <gmock/gmock.h>

#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/signature_list.h"
#include "platform/uefi/system_table.h"
#include "tests/host/variables.h"
#include "tests/support/reference_board.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint8_t kSetupMode = 1;
constexpr uint8_t kUserMode = 0;
constexpr uint32_t kKeyAttributes =
    kVariableStoredRuntime | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;

std::vector<std::u16string> KeyWrites() {
  std::vector<std::u16string> keys;
  for (const std::u16string& name : host::VariableWrites()) {
    if (name == u"PK" || name == u"KEK" || name == u"db") keys.push_back(name);
  }
  return keys;
}

// A signed list begins with the time of its signing and the signature, then the list itself.
void ExpectSignedList(const char16_t* name, const EFI_GUID& guid) {
  uint32_t attributes = 0;
  const auto list = ReadVariable(name, guid, &attributes);
  ASSERT_TRUE(list.has_value()) << UnicodeToAsciiString(name);
  EXPECT_EQ(attributes, kKeyAttributes);
  EXPECT_GT(list->size(), sizeof(EFI_TIME) + sizeof(EFI_SIGNATURE_LIST));
}

TEST(SecureBootKeys, AreEnrolledInSetupModeWithThePlatformKeyLast) {
  WriteVariable(u"SetupMode", EFI_GLOBAL_VARIABLE, kVariableRuntime, BytesOf(kSetupMode));
  StartBoard();
  EXPECT_THAT(KeyWrites(), ElementsAre(u"db", u"KEK", u"PK"));
  ExpectSignedList(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID);
  ExpectSignedList(u"KEK", EFI_GLOBAL_VARIABLE);
  ExpectSignedList(u"PK", EFI_GLOBAL_VARIABLE);
}

// A platform without Secure Boot has no mode; one with keys of its own is in user mode.
TEST(SecureBootKeys, AreLeftAloneOutsideSetupMode) {
  for (const std::optional<uint8_t> mode : {std::optional<uint8_t>(), std::optional(kUserMode)}) {
    const auto nvram = host::NvramLeftBy([mode] {
      if (mode) WriteVariable(u"SetupMode", EFI_GLOBAL_VARIABLE, kVariableRuntime, BytesOf(*mode));
      StartBoard();
      EXPECT_THAT(KeyWrites(), IsEmpty());
    });
    EXPECT_TRUE(std::ranges::none_of(nvram, [](const auto& variable) { return variable.Name == u"PK"; }));
  }
}

}  // namespace
