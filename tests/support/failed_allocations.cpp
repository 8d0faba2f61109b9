#include "tests/support/failed_allocations.h"

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/support/strings.h"
#include "tests/host/memory.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"

namespace {

// How a run ended: with nothing failed, or with a failure that broke something, stopped the driver, or that
// the road survived.
enum RunResult { kCompleted, kBroken, kStopped, kSurvived };

// Unless told otherwise, a road is run about this often, so that a long one does not hold up the tests.
constexpr size_t kShortRuns = 40;

size_t Setting(const char* name, size_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoul(text, nullptr, 10) : otherwise;
}

ByteVector ValueIn(const std::vector<host::StoredVariable>& nvram, const host::StoredVariable& wanted) {
  const auto found = std::ranges::find_if(nvram, [&](const host::StoredVariable& variable) {
    return variable.Name == wanted.Name && variable.Guid == wanted.Guid;
  });
  return found != nvram.end() ? found->Value : ByteVector();
}

// Every variable that was there, or that the whole road writes, holds its old value or the road's. A driver
// that stops in the middle of a save leaves its journal, for the next start to carry out.
void ExpectOldOrFinalValues(const std::vector<host::StoredVariable>& before,
                            const std::vector<host::StoredVariable>& after, bool stopped) {
  std::vector<host::StoredVariable> known = before;
  for (const host::StoredVariable& variable : after) {
    if (ValueIn(before, variable).empty()) known.push_back(variable);
  }
  for (const host::StoredVariable& variable : known) {
    const ByteVector now = host::VariableBytes(variable.Name.c_str(), variable.Guid);
    EXPECT_TRUE(now == ValueIn(before, variable) || now == ValueIn(after, variable))
        << "written wrongly: " << UnicodeToAsciiString(variable.Name) << "\n  now "
        << testing::PrintToString(now) << "\n  was " << testing::PrintToString(ValueIn(before, variable))
        << "\n  or " << testing::PrintToString(ValueIn(after, variable));
  }
  for (const host::StoredVariable& variable : host::Nvram()) {
    if (stopped && variable.Name == u"SaveJournal") continue;
    EXPECT_FALSE(ValueIn(known, variable).empty())
        << "written in addition: " << UnicodeToAsciiString(variable.Name) << "\n  "
        << std::string(variable.Value.begin(), variable.Value.end());
  }
}

RunResult RunWithFailure(const std::function<void()>& road, size_t successes, Refusal refusal,
                         const std::vector<host::StoredVariable>& after) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failures = result.total_part_count();
    const auto before = host::Nvram();
    host::FailPoolAllocations(successes, refusal == Refusal::OnlyThatOne ? 1 : SIZE_MAX);
    road();
    const bool failed = host::FailedPoolAllocations() != 0;
    host::FailPoolAllocations(0, 0);
    // A boot target that is started takes the machine over, which halts it too.
    const bool stopped = host::State() == host::FirmwareState::Halted && StartedLoaders().empty();
    if (stopped) EXPECT_TRUE(host::ConsoleShows(u"System halted")) << "stopped without a message";
    ExpectOldOrFinalValues(before, after, stopped);
    const bool leaked = !LeaksNothing();
    std::fflush(nullptr);
    _exit(leaked || result.total_part_count() != failures ? kBroken
          : !failed                                       ? kCompleted
          : stopped                                       ? kStopped
                                                          : kSurvived);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<RunResult>(WEXITSTATUS(status)) : kBroken;
}

}  // namespace

size_t FailEachPoolAllocation(const std::function<void()>& road, Refusal refusal) {
  // The run that fails nothing tells through memory that it shares with this process.
  auto* allocations = static_cast<size_t*>(
      mmap(nullptr, sizeof(size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  const auto after = host::NvramLeftBy([&] {
    const size_t before = host::PoolAllocationsAsked();
    road();
    *allocations = host::PoolAllocationsAsked() - before;
  });
  const size_t total = *allocations;
  munmap(allocations, sizeof(size_t));
  const size_t stride = std::max<size_t>(Setting("FAILED_ALLOCATION_STRIDE", total / kShortRuns), 1);
  std::printf("The road makes %zu pool allocations; the runs fail one in %zu of them.\n", total, stride);
  size_t stops = 0;
  size_t runs = 0;
  for (size_t successes = Setting("FAILED_ALLOCATION_FIRST", 1) - 1;; successes += stride) {
    const RunResult result = RunWithFailure(road, successes, refusal, after);
    EXPECT_NE(result, kBroken) << "with allocation " << successes + 1 << " failed";
    stops += result == kStopped;
    if (result == kCompleted || testing::Test::HasFailure()) break;
    ++runs;
  }
  std::printf("Of %zu runs with a failed allocation, %zu stopped the driver.\n", runs, stops);
  return total;
}

void AwaitEndOfReturnedFirmware() {
  host::AwaitReturnedFirmware();
}

bool LeaksNothing() {
  AwaitEndOfReturnedFirmware();
  return __lsan_do_recoverable_leak_check() == 0;
}

host::FirmwareState RunOnFirmware(std::function<void()> call) {
  host::Start(std::move(call));
  return host::RunToEnd();
}
