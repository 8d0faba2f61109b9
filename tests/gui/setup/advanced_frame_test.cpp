#include "tests/support/setup_fixture.h"

namespace {

using AdvancedFrame = SetupFixture;

TEST_F(AdvancedFrame, RightWalksEveryTabAndComesRound) {
  EnterSetup();
  std::vector<std::string> titles;
  do {
    titles.push_back(CurrentFormTitle());
    host::SaveScreenshot("tab_" + std::to_string(titles.size()));
    host::Press(SCAN_RIGHT);
    WaitForAnimations();
  } while (CurrentFormTitle() != titles.front() && titles.size() < 10);
  EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Tuning", "Advanced", "Monitor", "Boot", "Tools",
                                              "Exit", "My Favorites"}));
}

}  // namespace
