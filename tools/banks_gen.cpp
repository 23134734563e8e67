// Writes the bank directory "banken13.xml" of the reference data from the
// Bundesbank's bank-code file: one BANK member per row, in file order, with
// bank code, BIC, name, check-digit method and IBAN rule.
//
//   ke_gen_banks <blz_YYYYMMDD.txt> <banken13.xml>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "dc2_iban_banks.h"
#include "tev_estack.h"

namespace {

std::string escaped(const char *text) {
  std::string s;
  for (const char *p = text; *p; p++) {
    switch (*p) {
      case '"': s += "&quot;"; break;
      case '&': s += "&amp;"; break;
      case '\'': s += "&apos;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += *p;
    }
  }
  return s;
}

void element(std::string &out, const char *name, const char *text) {
  if (!text || !*text) return;
  out += "\t\t\t<";
  out += name;
  out += ">";
  out += escaped(text);
  out += "</";
  out += name;
  out += ">\r\n";
}

// The date part of "blz_YYYYMMDD.txt", or the empty text.
std::string source_version(const std::string &path) {
  size_t b = path.rfind("blz_");
  if (b == std::string::npos || path.size() < b + 12) return "";
  return path.substr(b + 4, 8);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <bundesbank blz file> <banken13.xml>\n", argv[0]);
    return 2;
  }
  tev_el_estack *st = tev_err_new();
  xml2_list *banks = nullptr;
  if (dc2_banks_load_bundesbank(argv[1], &banks, st) != 0) {
    tev_err_print(st, stderr);
    tev_err_free(st);
    dc2_banks_free(banks);
    return 1;
  }
  time_t now = time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  char created[32];
  strftime(created, sizeof created, "%d.%m.%Y %H:%M:%S", &lt);

  std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
  out += "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" CREATED=\"" + std::string(created) +
         "\" MODULE=\"ke\" RELEASE=\"25.0.4\" VERSION=\"" + escaped(source_version(argv[1]).c_str()) +
         "\" CREATOR=\"ke_gen_banks\">\r\n";
  out += "\t<BANKEN_LIST>\r\n";
  int rows = 0;
  for (const xml2_list *n = banks; n; n = n->next) {
    const dc2_bank_record *b = dc2_bank_record_of(n);
    out += "\t\t<BANK>\r\n";
    element(out, "BLZ", b->blz);
    element(out, "BIC", b->bic);
    element(out, "BANK", b->bank);
    element(out, "BERECHNMTD", b->berechnmtd);
    element(out, "IBANRULE", b->ibanrule);
    out += "\t\t</BANK>\r\n";
    rows++;
  }
  out += "\t</BANKEN_LIST>\r\n</TEV_XML2_MAIN>\r\n";
  dc2_banks_free(banks);
  tev_err_free(st);

  // Written beside the target and renamed over it when complete.
  std::string tmp = std::string(argv[2]) + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    perror(argv[2]);
    return 1;
  }
  FILE *fp = fdopen(fd, "wb");
  bool ok = fp && fwrite(out.data(), 1, out.size(), fp) == out.size() && fflush(fp) == 0 &&
            fsync(fd) == 0;
  if (fp) ok = fclose(fp) == 0 && ok;
  if (!ok || rename(tmp.c_str(), argv[2]) != 0) {
    perror(argv[2]);
    unlink(tmp.c_str());
    return 1;
  }
  fprintf(stderr, "%s: %d banks from %s\n", argv[2], rows, argv[1]);
  return 0;
}
