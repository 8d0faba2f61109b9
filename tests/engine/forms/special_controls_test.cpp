#include "engine/forms/special_controls.h"

#include <gmock/gmock.h>

#include <string_view>

namespace {

SPECIAL_CONTROL_ENTRY LaunchEntry(std::u16string_view paths, uint8_t flags = SPECIAL_FLAG_LAUNCH_PATHS) {
  SPECIAL_CONTROL_ENTRY entry{};
  std::ranges::copy(paths, entry.Paths);
  entry.Flags = flags;
  return entry;
}

}  // namespace

TEST(SpecialControls, LaunchPathsAreSplitAtEachBarAndNeedTheirFlag) {
  using Paths = std::vector<std::u16string>;
  EXPECT_THAT(GetLaunchPaths(LaunchEntry(u"\\a.efi|\\b\\c.efi")),
              testing::ElementsAre(u"\\a.efi", u"\\b\\c.efi"));
  // An empty path between two bars is tried like any other; a bar at the end names none.
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(u"|a||b|")), (Paths{u"", u"a", u"", u"b"}));
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(u"")), Paths{});
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(u"a|b", SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE)), Paths{});
  // The field is full: no terminator.
  const std::u16string longest(std::size(SPECIAL_CONTROL_ENTRY{}.Paths), u'x');
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(longest)), Paths{longest});
}
