// libFuzzer entry of the skeleton loader target (the fuzz build only).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_targets::skeletonLoader({data, size});
  return 0;
}
