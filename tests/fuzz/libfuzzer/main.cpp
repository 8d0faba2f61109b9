// libFuzzer's entry points. VEMO_FUZZ_TARGET chooses the target, whose seeds are written to the folder
// VEMO_FUZZ_CORPUS; without it the program lists the targets.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_target.h"
#include "tests/host/variables.h"
#include "tools/common/files.h"

namespace {

const FuzzTarget* gTarget;

}  // namespace

extern "C" const char* __asan_default_options() {
  return "handle_sigill=1:allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("VEMO_FUZZ_TARGET");
  if (name == nullptr || !FuzzTargets().contains(name)) {
    for (const auto& [known, target] : FuzzTargets()) std::puts(known.c_str());
    std::fflush(nullptr);
    std::_Exit(name == nullptr ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  gTarget = &FuzzTargets()[name];
  host::PowerOn();
  const Inputs seeds = gTarget->Prepare();
  if (const char* corpus = std::getenv("VEMO_FUZZ_CORPUS")) {
    for (size_t i = 0; i < seeds.size(); ++i)
      tools::WriteFile(corpus + ("/seed-" + std::to_string(i)), seeds[i]);
  }
  // Firmware never destroys its globals.
  std::atexit([] { std::_Exit(EXIT_SUCCESS); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gTarget->Run({data, size});
  host::VariableWrites().clear();
  return 0;
}
