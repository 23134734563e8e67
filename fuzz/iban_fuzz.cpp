// Feeds arbitrary rows to the reader of the Bundesbank bank-code file, and
// arbitrary bank codes, account numbers and IBANs (as users type them) to the
// IBAN derivation, check and split with the real bank list. Nothing may end
// the program, and the caller's fixed-size buffers are never overrun.
//
// Input: byte 0 even: the rest is a bank-code file, whose banks then get an
// IBAN derived; odd: the rest is "country\nbank code\naccount\nIBAN".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "ke_fuzz_util.h"

namespace {

xml2_list *real_banks() {
  static xml2_list *banks = [] {
    xml2_list *head = nullptr;
    ke_fuzz::Stack st;
    const char *path = dc2_banks_bundesbank_path();
    if (!path || !*path || dc2_banks_load_bundesbank(path, &head, st) != 0) abort();
    return head;
  }();
  return banks;
}

void derive(const char *country, const char *blz, const char *account) {
  // Exactly sized heap buffers, so that a write past their end is reported.
  std::vector<char> iban(23), bic(12), blz_out(9), account_out(11);
  int rc = dc2_iban_create(country, blz, account, iban.data(), bic.data());
  if (rc == DC2_IBAN_OK || rc == DC2_IBAN_SHIFTED || rc == DC2_IBAN_NO_RULE) {
    if (!memchr(iban.data(), 0, iban.size())) abort();
    dc2_iban_check(iban.data());
    dc2_iban_split(iban.data(), blz_out.data(), account_out.data());
  }
}

std::vector<std::string> lines(const std::string &text, size_t n) {
  std::vector<std::string> out;
  size_t start = 0;
  while (out.size() + 1 < n) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) break;
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  out.push_back(start <= text.size() ? text.substr(start) : std::string());
  while (out.size() < n) out.emplace_back();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    std::string path = ke_fuzz::write_input("blz.txt", data + 1, size - 1);
    xml2_list *head = nullptr;
    ke_fuzz::Stack st;
    if (dc2_banks_load_bundesbank(path.c_str(), &head, st) == 0) {
      dc2_banken_list_set(head);
      int n = 0;
      for (xml2_list *l = head; l && n < 8; l = l->next, ++n) {
        const dc2_bank_record *b = dc2_bank_record_of(l);
        if (!b || !b->blz) continue;
        dc2_bank_bic(b->blz);
        dc2_bank_berechnmtd(b->blz);
        dc2_bank_ibanrule(b->blz);
        if (b->bic) dc2_bank_blz(b->bic);
        derive("DE", b->blz, "0532013000");
        derive("DE", b->blz, "1");
      }
      dc2_banken_list_set(nullptr);
    }
    dc2_banks_free(head);
    return 0;
  }
  dc2_banken_list_set(real_banks());
  rest = rest.c_str();
  std::vector<std::string> f = lines(rest, 4);
  derive(f[0].c_str(), f[1].c_str(), f[2].c_str());
  dc2_bank_bic(f[1].c_str());
  dc2_bank_blz(f[3].c_str());
  dc2_iban_check(f[3].c_str());
  std::vector<char> blz_out(9), account_out(11);
  dc2_iban_split(f[3].c_str(), blz_out.data(), account_out.data());
  return 0;
}
