// Start-up of every fuzz target: a broken invariant normally ends the process
// through _exit(3), which libFuzzer does not see as a crash, so no crash file
// would be written and the input would be lost. The abort hook prints the
// message as usual and then aborts, which libFuzzer reports with its input.

#include <cstdio>
#include <cstdlib>

#include "tev_estack.h"

namespace {

void abort_on_broken_invariant(FILE *out) {
  wd_err_print(out);
  fputs("broken invariant: aborting so that the fuzzer keeps the input\n", out);
  fflush(out);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  wd_set_abort_hook(abort_on_broken_invariant, stderr);
  return 0;
}
