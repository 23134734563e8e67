// Feeds arbitrary files to the gzip unpacking. Nothing may end the program, and
// a failure leaves no output behind.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "ke_fuzz_util.h"
#include "tev_gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string in = ke_fuzz::write_input("in.gz", data, size);
  std::string out = ke_fuzz::scratch_dir() + "/out";
  ke_fuzz::Stack st;
  int rc = tev_zlib_unzip(in.c_str(), out.c_str(), st);
  struct stat s;
  if (rc != 0 && stat(out.c_str(), &s) == 0) {
    fprintf(stderr, "failed unpacking left its output behind\n");
    abort();
  }
  remove(out.c_str());
  return 0;
}
