// Every test starts on a new machine that is powered on, whether it runs in a process of its own or with the
// others in one. Firmware never destroys its globals, so neither does this program: it checks for leaks and
// ends.
#include <gmock/gmock.h>
#include <sanitizer/lsan_interface.h>

#include <cstdio>

#include "tests/host/machine.h"

extern "C" const char* __asan_default_options() {
  return "handle_sigill=1:allocator_may_return_null=1";
}

namespace {

class NewMachineForEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { host::PowerOn(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new NewMachineForEachTest);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  __lsan_do_leak_check();
  std::_Exit(result);
}
