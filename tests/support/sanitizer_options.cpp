// Default sanitizer options of every test program (the sanitizer runtimes ask for these before
// main). Compiled into each test program itself: from a static library they would not be linked.
#include "config/test_paths.h"

extern "C" {
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
const char* __lsan_default_options() { return config::kLsanOptions; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
