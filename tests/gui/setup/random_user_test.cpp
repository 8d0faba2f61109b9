// A user who presses, clicks and drags at random, while another driver's forms come and go. The sanitizers
// and the machine's own checks are the judges. For a long run, set RANDOM_USER_INPUTS and RANDOM_USER_SEED.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "engine/front_end.h"
#include "engine/variables/cache_save.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/images/image_cache.h"
#include "gui/toolkit/widgets/picture.h"
#include "platform/support/services.h"
#include "post/boot/boot_options.h"
#include "tests/host/memory.h"
#include "tests/host/processor.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/failed_allocations.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

using namespace std::chrono_literals;

namespace {

constexpr size_t kInputsPerVisit = 400;
constexpr size_t kStickSpace = 256 * 1024;
// Every picture is decoded before the first visit ends. What a later visit may still add on a first use is
// bounded: the texts of a dialog's fixed strings in every language, and glyphs in the glyph cache.
constexpr size_t kWarmUpVisits = 2;
constexpr size_t kFirstUses = 64 * 1024;
// About one visit in this many is also made by a child process in which one pool allocation fails, somewhere
// among the first kFailedAllocationRange of the visit.
constexpr size_t kVisitsPerFailedAllocation = 4;
constexpr size_t kFailedAllocationRange = 400;

size_t Setting(const char* name, size_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoul(text, nullptr, 10) : otherwise;
}

void CollectTargets(const LAYOUT_NODE& node, std::vector<gfx::Rect>& targets) {
  if (node.Dormant || !node.View || !node.View->IsVisible()) return;
  if (node.View->IsFocusable() && node.View->GetBounds().Intersects({0, 0, 1024, 768})) {
    targets.push_back(node.View->GetBounds());
  }
  for (const auto& child : node.Children) CollectTargets(*child, targets);
}

class RandomUser : public SetupFixture {
 protected:
  void SetUp() override {
    for (const uint16_t number : {1, 2, 3}) AddBootTarget(number, {.ExitStatus = EFI_SUCCESS});
    StoreBootOrder({1, 2, 3});
    stick_.AddFile(u"\\FOLDER\\OLD.CAP", ByteVector(64, 1));
    // Screenshots must not pile up.
    stick_.FreeBytes = kStickSpace;
    ASSERT_EQ(StartDriver(), EFI_SUCCESS);
    LoadBootOptions();
    // The same process has to live on through every reset.
    gRT->ResetSystem = [](EFI_RESET_TYPE, EFI_STATUS, size_t, const void*) { gResetOnExit = false; };
  }

  size_t Below(size_t limit) { return random_() % limit; }

  template <typename Item>
  Item AnyOf(std::initializer_list<Item> items) {
    return items.begin()[Below(items.size())];
  }

  // Mostly on something that can be used.
  gfx::Point AnyPoint() {
    std::vector<gfx::Rect> targets;
    if (gShownPageNode && Below(4) != 0) CollectTargets(*gShownPageNode.Get(), targets);
    const gfx::Rect area = targets.empty() ? gfx::Rect{0, 0, 1024, 768} : targets[Below(targets.size())];
    return {area.X + static_cast<int32_t>(Below(area.Width + 1)),
            area.Y + static_cast<int32_t>(Below(area.Height + 1))};
  }

  void ChangeForms() {
    if (driver_.HiiHandle() != nullptr && Below(3) == 0) return driver_.Withdraw();
    ifr::List rows = {ifr::Ref(2),
                      ifr::Action({.Id = 20, .Flags = ifr::kInteractive, .Store = ifr::kNoStore})};
    for (uint16_t id = 1, count = static_cast<uint16_t>(Below(12)); id <= count; ++id) {
      const ifr::Question question = {.Id = id, .Offset = id, .Flags = ifr::kInteractive};
      rows.push_back(AnyOf({ifr::Checkbox(question), ifr::Numeric(question),
                            ifr::OneOf(question, {ifr::Option(0), ifr::Option(1)})}));
    }
    driver_.Publish({ifr::Form(1, rows), ifr::Form(2, {ifr::Ref(1), ifr::Date({.Id = 21})})});
  }

  void DoSomething() {
    const size_t roll = Below(100);
    if (roll < 34) {
      host::Press(AnyOf({SCAN_UP, SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_LEFT, SCAN_RIGHT, SCAN_HOME, SCAN_END,
                         SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_DELETE}));
    } else if (roll < 46) {
      host::Press(host::kEnter);
    } else if (roll < 52) {
      host::Press(SCAN_ESC);
    } else if (roll < 64) {
      host::Press(AnyOf<host::Key>({u'\t',
                                    {u'\t', EFI_LEFT_SHIFT_PRESSED},
                                    u'\b',
                                    u'+',
                                    u'-',
                                    u' ',
                                    u'0',
                                    u'1',
                                    u'9',
                                    u'a',
                                    u'e',
                                    u'o'}));
    } else if (roll < 68) {
      host::Press(static_cast<uint16_t>(SCAN_F1 + Below(12)));
    } else if (roll < 88) {
      Click(AnyPoint(),
            Below(10) != 0 ? PointerButton::Left : AnyOf({PointerButton::Right, PointerButton::Middle}));
    } else if (roll < 92) {
      const gfx::Point from = AnyPoint();
      Drag(from, AnyPoint());
    } else if (roll < 94) {
      // Keys then arrive in the middle of a press.
      HoldButton(PointerButton::Left);
    } else if (roll < 97) {
      TurnWheel(AnyOf({-2, 1}));
    } else if (roll < 99) {
      ChangeForms();
    } else {
      host::RunFor(1s);
    }
  }

  // So that the first use of a picture, or of a frame of an animation strip, does not pass for growth. An id
  // that has no picture leaves the cache as it was.
  static void DecodeEveryPicture() {
    for (uint32_t id = 1; id <= UINT16_MAX; ++id)
      LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, static_cast<uint16_t>(id));
  }

  static void Leave() {
    for (int tries = 0; tries < 100 && host::State() == host::FirmwareState::Running; ++tries) {
      CDesktop::GetInstance().Quit();
      // Some pages ask before they close.
      host::Press(tries % 3 == 1 ? host::Key(host::kEnter) : host::Key(SCAN_ESC));
      host::RunFor(1s);
    }
  }

  // Makes the coming visit in a child process too, with one of its pool allocations failed. The child must
  // end with setup left, or with the driver stopped with its message, and leak nothing; this process goes on
  // as if it had not been.
  void VisitWithAFailedAllocation(size_t inputs) {
    if (Below(kVisitsPerFailedAllocation) != 0) return;
    enum : int { kLeft, kBroken, kStopped };
    const size_t successes = Below(kFailedAllocationRange);
    AwaitEndOfReturnedFirmware();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      host::FailPoolAllocations(successes, 1);
      host::Start(RunGraphicalSetup);
      WaitForAnimations();
      for (size_t left = inputs; left > 0 && host::State() == host::FirmwareState::Running; --left)
        DoSomething();
      Leave();
      const bool stopped =
          host::State() == host::FirmwareState::Halted && host::ConsoleShows(u"System halted");
      const bool left = host::State() == host::FirmwareState::Returned;
      const bool leaked = !LeaksNothing();
      std::fflush(nullptr);
      _exit(leaked || testing::Test::HasFailure() || !(stopped || left) ? kBroken
            : stopped                                                   ? kStopped
                                                                        : kLeft);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const int result = WIFEXITED(status) ? WEXITSTATUS(status) : kBroken;
    EXPECT_NE(result, kBroken) << "a visit with pool allocation " << successes + 1 << " failed";
    ++failed_visits_;
    stopped_visits_ += result == kStopped;
  }

  size_t MeasurePool() {
    host::Blts() = std::vector<host::BltRectangle>();
    host::VariableWrites() = std::vector<std::u16string>();
    StartedLoaders() = std::vector<StartedLoader>();
    driver_.Actions = std::vector<EFI_BROWSER_ACTION>();
    driver_.Routed = std::vector<std::u16string>();
    std::string().swap(host::DebugLog());
    // What the machine keeps in its flash and on the stick is no part of the pool.
    size_t stored = kStickSpace - stick_.FreeBytes;
    for (const host::StoredVariable& variable : host::Nvram()) stored += variable.Value.size();
    return host::BytesInUse() - stored;
  }

  std::mt19937 random_{Setting("RANDOM_USER_SEED", 1)};
  host::Drive& stick_ = host::AttachUsbDrive();
  FormsDriver driver_;
  size_t failed_visits_ = 0;
  size_t stopped_visits_ = 0;
};

TEST_F(RandomUser, BreaksNothing) {
  const size_t inputs = Setting("RANDOM_USER_INPUTS", 1500);
  size_t visits = 0;
  size_t settled_pool = 0;
  for (size_t done = 0; done < inputs; ++visits) {
    VisitWithAFailedAllocation(kInputsPerVisit);
    host::Start(RunGraphicalSetup);
    WaitForAnimations();
    if (visits == 0) DecodeEveryPicture();
    for (size_t left = kInputsPerVisit; left > 0 && host::State() == host::FirmwareState::Running;
         --left, ++done) {
      DoSomething();
    }
    Leave();
    if (host::State() != host::FirmwareState::Returned) host::SaveScreenshot("random user stuck");
    ASSERT_EQ(host::State(), host::FirmwareState::Returned) << "after " << done << " inputs";
    const size_t pool = MeasurePool();
    if (std::getenv("RANDOM_USER_POOL") != nullptr) std::printf("visit %zu: %zu bytes\n", visits, pool);
    if (visits == kWarmUpVisits) settled_pool = pool;
    if (visits > kWarmUpVisits) {
      ASSERT_LT(pool, settled_pool + kFirstUses) << "after " << done << " inputs";
    }
    ASSERT_EQ(stick_.OpenFiles, 0u);
  }
  std::printf("%zu visits; pool from %zu to %zu bytes after the first %zu\n", visits, settled_pool,
              MeasurePool(), kWarmUpVisits + 1);
  std::printf("%zu visits made again with a pool allocation failed, %zu of them stopped\n", failed_visits_,
              stopped_visits_);
}

}  // namespace
