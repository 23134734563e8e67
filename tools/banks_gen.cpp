// Build-time generator of the bank directory "banken13.xml" from the bank-code
// file of the Deutsche Bundesbank (fixed-width records, ISO-8859-1) as the
// Debian package libktoblzcheck1v5 installs it (/usr/share/ktoblzcheck/blz_*.txt).
//
//   ke_banks_gen <blz file> <output file>
//
// Every record of the input becomes one BANK entry (bank code, BIC, name with
// place, check method, and the IBAN rule where the file carries one), written
// with the program's own XML writer. Exit code 0 on success, 1 on failure.

#include <cstdio>
#include <cstring>
#include <string>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"

namespace {

// Columns of the Bundesbank record (1-based first column, width).
struct Field {
  int col;
  int width;
};
constexpr Field BLZ = {1, 8};
constexpr Field NAME = {10, 58};
constexpr Field PLACE = {73, 35};
constexpr Field BIC = {140, 11};
constexpr Field METHOD = {151, 2};
constexpr Field IBAN_RULE = {169, 6};  // newer editions only
constexpr size_t MIN_RECORD = 168;

std::string field(const std::string &line, Field f) {
  size_t start = static_cast<size_t>(f.col - 1);
  if (line.size() < start) return "";
  std::string s = line.substr(start, static_cast<size_t>(f.width));
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

char *dup_or_null(const std::string &s) { return s.empty() ? nullptr : tev_strdup(s.c_str()); }

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <blz file> <output file>\n", argv[0]);
    return 1;
  }
  FILE *in = fopen(argv[1], "rb");
  if (!in) {
    perror(argv[1]);
    return 1;
  }
  tev_el_estack *estack = tev_err_new();
  auto *banks = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, estack));
  xml2_list **tail = &banks->bank_list;
  char buf[1024];
  int line_no = 0, count = 0, rc = 0;
  while (fgets(buf, sizeof buf, in)) {
    ++line_no;
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) continue;
    std::string blz = field(line, BLZ);
    if (line.size() < MIN_RECORD || blz.size() != 8 ||
        blz.find_first_not_of("0123456789") != std::string::npos) {
      fprintf(stderr, "%s:%d: not a bank-code record\n", argv[1], line_no);
      rc = 1;
      break;
    }
    auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, estack));
    b->blz = dup_or_null(blz);
    b->bic = dup_or_null(field(line, BIC));
    std::string name = field(line, NAME);
    std::string place = field(line, PLACE);
    b->bank = dup_or_null(place.empty() ? name : name + ", " + place);
    b->berechnmtd = dup_or_null(field(line, METHOD));
    if (line.size() >= static_cast<size_t>(IBAN_RULE.col - 1 + IBAN_RULE.width))
      b->ibanrule = dup_or_null(field(line, IBAN_RULE));
    *tail = tev_xml2_el_list_new();
    (*tail)->v = b;
    tail = &(*tail)->next;
    ++count;
  }
  if (ferror(in)) rc = 1;
  fclose(in);
  if (rc == 0 && count == 0) {
    fprintf(stderr, "%s: no records\n", argv[1]);
    rc = 1;
  }
  if (rc == 0 && tev_xml2_wr(argv[2], banks, tev_xml2_cel_banken_desc, 0, estack) != 0) {
    tev_err_print(estack, stderr);
    rc = 1;
  }
  tev_xml2_cel_banken_free(banks);
  tev_err_free(estack);
  return rc;
}
