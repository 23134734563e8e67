// ke_make_sample [--walk] <data directory> [<reference folder>]: writes the
// sample data directory of the README (company 100 "Muster GmbH" with two
// employees in 01/2025, user "ke" without a password of its own); with
// --walk the one the window walk looks at (02/2025, a correction of 01/2025
// and an employee who has left). The reference folder defaults to the one of
// this build.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ke_sample.h"
#include "tev_estack.h"

int main(int argc, char **argv) {
  const bool walk = argc > 1 && std::strcmp(argv[1], "--walk") == 0;
  const int first = walk ? 2 : 1;
  if (argc < first + 1 || argc > first + 2) {
    fprintf(stderr, "Usage: %s [--walk] data-directory [reference-directory]\n", argv[0]);
    return 1;
  }
  const char *dir = argv[first];
  if (std::filesystem::exists(dir)) {
    fprintf(stderr, "%s: %s exists already\n", argv[0], dir);
    return 1;
  }
  tev_el_estack *estack = tev_err_new();
  int rc = ke_sample_write_default(dir, argc == first + 2 ? argv[first + 1] : KE_REFERENCE_DIR,
                                   estack, walk);
  if (rc != 0) {
    tev_err_print(estack, stderr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  tev_err_free(estack);
  return rc == 0 ? 0 : 1;
}
