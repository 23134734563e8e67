// ke_make_sample <data directory> [<reference folder>]: writes the sample data
// directory of the README (company 100 "Muster GmbH" with two employees in
// 01/2025, user "ke" without a password of its own). The reference folder
// defaults to the one of this build.
#include <cstdio>
#include <filesystem>

#include "ke_sample.h"
#include "tev_estack.h"

int main(int argc, char **argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "Usage: %s data-directory [reference-directory]\n", argv[0]);
    return 1;
  }
  if (std::filesystem::exists(argv[1])) {
    fprintf(stderr, "%s: %s exists already\n", argv[0], argv[1]);
    return 1;
  }
  tev_el_estack *estack = tev_err_new();
  int rc = ke_sample_write_default(argv[1], argc == 3 ? argv[2] : KE_REFERENCE_DIR, estack);
  if (rc != 0) {
    tev_err_print(estack, stderr);
    std::error_code ec;
    std::filesystem::remove_all(argv[1], ec);
  }
  tev_err_free(estack);
  return rc == 0 ? 0 : 1;
}
