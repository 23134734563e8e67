// Build-time generator of the bank directory "banken13.xml" from the bank-code
// file of the Deutsche Bundesbank (fixed-width records, ISO-8859-1) as the
// Debian package libktoblzcheck1v5 installs it (/usr/share/ktoblzcheck/blz_*.txt).
//
//   ke_banks_gen <blz file> <output file>
//
// Every record of the input becomes one BANK entry (bank code, BIC, name with
// place, check method, and the IBAN rule: the file's where it carries one,
// else that of a bank the rules name, else the mark of an unknown rule), read by
// the IBAN module's Bundesbank reader and written with the program's own XML
// writer, with the mode the umask allows (every user of the installation reads
// it). Exit code 0 on success, 1 on failure.

#include <cstdio>
#include <sys/stat.h>

#include "dc2_iban_banks.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <blz file> <output file>\n", argv[0]);
    return 1;
  }
  tev_el_estack *estack = tev_err_new();
  // The one reader of the Bundesbank file (shared with the IBAN rules).
  xml2_list *rows = nullptr;
  if (dc2_banks_load_bundesbank(argv[1], &rows, estack) != 0) {
    tev_err_print(estack, stderr);
    dc2_banks_free(rows);
    tev_err_free(estack);
    return 1;
  }
  auto *banks = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, estack));
  banks->bank_list = dc2_banks_directory(rows);
  int count = tev_xml2_el_list_count(banks->bank_list);
  dc2_banks_free(rows);
  int rc = 0;
  if (count == 0) {
    fprintf(stderr, "%s: no records\n", argv[1]);
    rc = 1;
  }
  if (rc == 0 && tev_xml2_wr(argv[2], banks, tev_xml2_cel_banken_desc, 0, estack) != 0) {
    tev_err_print(estack, stderr);
    rc = 1;
  }
  // The writer keeps data files to their owner; the bank directory is read
  // by every user of the installation: the mode the umask allows, also over
  // a file of an earlier build.
  const mode_t mask = umask(0);
  umask(mask);
  if (rc == 0 && chmod(argv[2], 0666 & ~mask) != 0) {
    perror(argv[2]);
    rc = 1;
  }
  tev_xml2_cel_banken_free(banks);
  tev_err_free(estack);
  return rc;
}
