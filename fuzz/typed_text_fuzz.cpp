// Feeds arbitrary typed texts to the checks behind the entry fields: tax
// number against the tax-office number, e-mail address, program version
// texts, the number checks of the statutory reporting and the character
// rules of names and address parts. Nothing may end the program, and every
// message must fit its record.
//
// Input: up to three texts separated by NUL bytes (the field, then the
// second field a check compares with: tax-office number, country, birth date
// or the other version).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_fuzz_util.h"
#include "ke_version.h"
#include "mx_deuv_val.h"
#include "mx_deuv_val_adr.h"
#include "mx_stnr.h"
#include "tev_str_email.h"

namespace {

void expect_fits(const mx_deuv_val_res &r) {
  if (memchr(r.text, 0, sizeof r.text) == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  std::string all(reinterpret_cast<const char *>(data), size);
  std::string parts[3];
  size_t start = 0;
  for (int i = 0; i < 3 && start <= all.size(); ++i) {
    size_t end = all.find('\0', start);
    parts[i] = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const char *text = parts[0].c_str(), *second = parts[1].c_str(), *third = parts[2].c_str();

  ke_fuzz::Stack st;
  int err = 0;
  char msg[128] = "";
  mx_chk_stnr(text, second, &err, msg, st);
  if (!memchr(msg, 0, sizeof msg)) abort();
  mx_stnr_to13(text, second);

  wd_email_valid(text);

  ke_version v;
  ke_version_parse(text, &v);
  ke_version_parse_static(second);
  ke_version_less(text, second);

  mx_deuv_val_res r{};
  using Check1 = int (*)(const char *, mx_deuv_val_res *);
  for (Check1 c : {mx_deuv_val_no_lead_blank, mx_deuv_val_name, mx_deuv_val_vname,
                   mx_deuv_val_titel, mx_deuv_val_adr_zus, mx_deuv_val_lkz, mx_deuv_val_tel,
                   mx_deuv_val_btrnr, mx_deuv_val_unr, mx_deuv_val_stidnr,
                   mx_deuv_val_bv_mnr}) {
    c(text, &r);
    expect_fits(r);
  }
  using Check2 = int (*)(const char *, const char *, mx_deuv_val_res *);
  for (Check2 c : {mx_deuv_val_ort, mx_deuv_val_str, mx_deuv_val_plz}) {
    c(text, second, &r);
    expect_fits(r);
  }
  mx_deuv_val_plz_lkz(nullptr, second, text, &r);
  expect_fits(r);
  mx_deuv_val_svnr(text, third, 1, &r);
  mx_deuv_val_svnr(text, third, 0, &r);
  expect_fits(r);
  if (strlen(text) == 15) mx_deuv_val_unr_pz(text);  // its callers check the length
  mx_deuv_val_is_foreign(second);
  return 0;
}
