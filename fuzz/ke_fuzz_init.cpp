// Start-up of every fuzz target: a broken invariant normally ends the process
// through _exit(3), which libFuzzer does not see as a crash, so no crash file
// would be written and the input would be lost. The abort hook prints the
// message as usual and then aborts, which libFuzzer reports with its input.
//
// Each input also runs through a wrapper (the targets are linked with
// --wrap=LLVMFuzzerTestOneInput, so libFuzzer calls __wrap_...): after the
// target, the XML reader's parsers and Expat blocks that the thread keeps for
// its next documents are freed. libFuzzer counts the allocations of an input
// against its frees; memory kept between inputs would make it switch off its
// leak check after every input ("disabled leak detection after every
// mutation"), so that a real leak went unnoticed. For the same reason the
// lines an input left on the process-wide error stack are dropped.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tev_estack.h"
#include "tev_xml2_parse.h"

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

extern "C" int __real_LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

extern "C" int __wrap_LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const int rc = __real_LLVMFuzzerTestOneInput(data, size);
  tev_xml2_parse_release_cache();
  tev_err_clear(wd_err_anchor());
  return rc;
}
