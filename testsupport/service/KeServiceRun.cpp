/*
 * Turns an uploaded run descriptor into an enciphered list package. One KeServiceRun travels
 * through the steps: the descriptor reader fills in the header values, the package reader replaces
 * company number and name where the package has them and adds key and employees, and the writer
 * renders the PDFs and packs them under that key. The order matters, because the writer needs the
 * key that only the package yields. A step that fails sets *error and returns false or an empty
 * path, and ke_service_answer_run stops there.
 */
#include "KeServiceRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include <openssl/evp.h>

#include "KeTestPdf.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"

namespace {

// The lines of an error stack, newest first, joined.
std::string serviceStackText(tev_el_estack *s) {
  std::string out;
  for (const tev_el_estack *e = s ? s->top : nullptr; e; e = e->next) {
    if (!out.empty()) out += "; ";
    out += e->text ? e->text : "";
  }
  return out;
}

// Owns one error stack for a scope, so that every return path frees it; the conversion lets it be
// passed straight to the C functions. Its text has to be copied out, as serviceStackText does,
// before the scope ends.
struct ServiceStack {
  tev_el_estack *s = tev_err_new();
  ~ServiceStack() { tev_err_free(s); }
  operator tev_el_estack *() const { return s; }
};

std::string serviceText(const char *s) { return s ? s : ""; }

// "%.2f" of a record's amount text ("1234.5", "1234,50").
double serviceAmount(const char *text) {
  // A missing amount counts as 0. The text must carry no thousands separators, as every comma
  // becomes a decimal point: "1234,50" is read as 1234.5.
  if (!text || !*text) return 0;
  std::string t = text;
  for (char &c : t)
    if (c == ',') c = '.';
  return strtod(t.c_str(), nullptr);
}

std::string serviceMoney(double v) {
  char b[40];
  snprintf(b, sizeof b, "%.2f", v);
  return b;
}

// "1.234,56 EUR" as the pay slip shows it.
std::string serviceShownMoney(const std::string &amount) {
  // Expects the form serviceMoney writes. The minus sign is taken off first so that it is not
  // counted as a digit when grouping: "-1234.50" becomes "-1.234,50 EUR".
  std::string v = amount, sign;
  if (!v.empty() && v[0] == '-') {
    sign = "-";
    v.erase(0, 1);
  }
  size_t dot = v.find('.');
  std::string whole = v.substr(0, dot), cents = dot == std::string::npos ? "00" : v.substr(dot + 1);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in wherever a multiple of three digits is left: in "1234567" before index 1
    // (six left) and index 4 (three left), giving 1.234.567.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
    grouped += whole[i];
  }
  return sign + grouped + "," + cents + " EUR";
}

// Decodes with OpenSSL's streaming decoder, which skips line breaks in the text. Empty input
// succeeds with an empty result, so the caller has to test for that itself.
bool serviceBase64(const std::string &text, std::string *out) {
  std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX *)> ctx(EVP_ENCODE_CTX_new(),
                                                                  EVP_ENCODE_CTX_free);
  EVP_DecodeInit(ctx.get());
  // Four characters yield at most three bytes; the extra 80 leave room for the decoder. The true
  // length is set at the end.
  out->assign(text.size() / 4 * 3 + 80, '\0');
  int len = 0, total = 0;
  // A result of 0 means the end of the data was reached, so only negative values are errors.
  if (EVP_DecodeUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out->data()), &len,
                       reinterpret_cast<const unsigned char *>(text.data()),
                       static_cast<int>(text.size())) < 0)
    return false;
  total = len;
  if (EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char *>(out->data()) + total, &len) < 0)
    return false;
  out->resize(total + len);
  return true;
}

// The wage-type names of the company record of the run.
std::map<std::string, std::string> serviceWageTypes(const l_xml2_el_firma *firma) {
  // A null company record gives an empty map; if a wage type occurs twice, the later name wins.
  std::map<std::string, std::string> names;
  for (const xml2_list *l = firma ? firma->la_list : nullptr; l; l = l->next) {
    auto *la = static_cast<const l_xml2_el_firma_la *>(l->v);
    if (la && la->la && la->name) names[la->la] = la->name;
  }
  return names;
}

// With the name "Gehalt" known for 100 the label is "100 Gehalt"; without a name it is "Lohnart
// 100".
std::string serviceWageType(const std::map<std::string, std::string> &names, const char *la) {
  const std::string nr = serviceText(la);
  auto it = names.find(nr);
  return it == names.end() ? "Lohnart " + nr : nr + " " + it->second;
}

// Copies everything it needs into strings, so the result outlives the parsed package. Amounts come
// from two lists, la2_list first and then ums_list, and both go into the same total.
KeServiceEmployee serviceEmployee(const l_xml2_el_personal *p,
                                  const std::map<std::string, std::string> &names) {
  KeServiceEmployee e;
  e.pnr = atoi(serviceText(p->pnr).c_str());
  if (p->name && *p->name)
    e.name = serviceText(p->name) + (p->vname && *p->vname ? ", " + serviceText(p->vname) : "");
  else
    e.name = "Personalnummer " + std::to_string(e.pnr);
  double total = 0;
  for (const xml2_list *l = p->la2_list; l; l = l->next) {
    auto *la = static_cast<const l_xml2_el_personal_la2 *>(l->v);
    // Entries without an amount text are left out, while an amount of "0" is still listed as 0.00.
    if (!la || !la->betrag || !*la->betrag) continue;
    const double v = serviceAmount(la->betrag);
    e.amounts.emplace_back(serviceWageType(names, la->la), serviceMoney(v));
    total += v;
  }
  for (const xml2_list *l = p->ums_list; l; l = l->next) {
    auto *u = static_cast<const l_xml2_el_personal_ums *>(l->v);
    if (!u || !u->betrag || !*u->betrag) continue;
    const double v = serviceAmount(u->betrag);
    e.amounts.emplace_back(serviceWageType(names, u->la), serviceMoney(v));
    total += v;
  }
  // The sum is built from the unrounded values and rounded only here.
  e.total = serviceMoney(total);
  const tev_xml2_cel_bank *bank = p->ausz_bank;
  // ausz_bank wins if it has an IBAN. Otherwise the list is searched up to the first bank with
  // one: if the first entry has none and the second does, the second is taken and the third is not
  // looked at. When no bank has an IBAN, the last one found stays, so its BIC can still be used.
  for (const xml2_list *l = p->bank_list; !(bank && bank->iban) && l; l = l->next) {
    auto *b = static_cast<const l_xml2_el_personal_bank *>(l->v);
    if (b && b->bank) bank = b->bank;
  }
  if (bank) {
    e.iban = serviceText(bank->iban);
    e.bic = serviceText(bank->bic);
  }
  return e;
}

std::string servicePeriod(const KeServiceRun &run) {
  char b[16];
  snprintf(b, sizeof b, "%02d/%04d", run.month, run.year);
  return b;
}

// Pads to six digits: company 100 becomes "000100".
std::string serviceFkn(int fkn) {
  char b[16];
  snprintf(b, sizeof b, "%06d", fkn);
  return b;
}

// "Testausdruck \x96 keine Lohnberechnung" (0x96: the en dash of WinAnsi).
const char kServiceTestMark[] = "Testausdruck \x96 keine Lohnberechnung";

}  // namespace

// The header lines are, in order, period, company number, company name, transfer name, one line
// that is read but not kept, and return address. What follows is the Base64 package. When decoding
// fails, *run already holds the header values.
bool ke_service_read_descriptor(const std::string &descriptor, KeServiceRun *run,
                                std::string *package, std::string *error) {
  std::istringstream in(descriptor);
  std::string lines[6];
  for (std::string &l : lines) {
    if (!std::getline(in, l)) {
      *error = "run descriptor: fewer than six header lines";
      return false;
    }
    if (!l.empty() && l.back() == '\r') l.pop_back();
  }
  int mo = 0, year = 0;
  // The period is written month first: "01.2025" gives month 1 and year 2025. Month numbers up to
  // 30 are accepted, so later code must not assume a calendar month.
  if (sscanf(lines[0].c_str(), "%d.%d", &mo, &year) != 2 || mo < 1 || mo > 30 || year < 1900) {
    *error = "run descriptor: no period in '" + lines[0] + "'";
    return false;
  }
  run->month = mo;
  run->year = year;
  run->fkn = atoi(lines[1].c_str());
  run->firma = lines[2];
  run->transferName = lines[3];
  run->email = lines[5];
  // The parentheses around the first iterator keep this a variable; without them it would declare
  // a function.
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!serviceBase64(rest, package) || package->empty()) {
    *error = "run descriptor: the package is no Base64 block";
    return false;
  }
  return true;
}

// Opens the package in two steps, first the sealed company key and then the content, which is
// parsed from a temporary plain file. Values already in *run serve as defaults where the package
// is silent.
bool ke_service_read_package(const std::string &packagePath, const std::string &privateKey,
                             KeServiceRun *run, std::string *error) {
  ServiceStack st;
  unsigned char raw[16];
  const char *hex =
      tev_xml2_decrypt_get_cryptkey(packagePath.c_str(), privateKey.c_str(), raw, 0, st);
  if (!hex) {
    *error = "the sealed key does not open with " + privateKey + ": " + serviceStackText(st);
    return false;
  }
  // Kept for the answer, which ke_service_write_list_package enciphers with the same key.
  run->key = hex;
  KeTempDir tmp;
  const std::string plain = tmp.file("run.xml");
  if (tev_xml2_decrypt(packagePath.c_str(), plain.c_str(), ("rsakey:" + privateKey).c_str(), 0, 0,
                       nullptr, 0, st) != 0) {
    *error = "the package cannot be deciphered: " + serviceStackText(st);
    return false;
  }
  auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
  const int rc = tev_xml2_parse(plain.c_str(), pack, ke_xml_pack_desc, 0, 0, st);
  // The deciphered text is deleted before the parse result is examined, so it goes on success and
  // failure alike.
  std::filesystem::remove(plain);
  if (rc != 0) {
    *error = "the package cannot be read: " + serviceStackText(st);
    ke_xml_pack_free(pack);
    return false;
  }
  // Only a package that states a different type is refused; one without a type passes.
  if (pack->tev_xml2_main && pack->tev_xml2_main->type &&
      strcmp(pack->tev_xml2_main->type, KE_PACK_TYPE) != 0) {
    *error = std::string("the package is a '") + pack->tev_xml2_main->type + "', no run";
    ke_xml_pack_free(pack);
    return false;
  }
  if (pack->firma) {
    // An empty or absent element leaves the value from the descriptor's header in place.
    if (pack->firma->fkn && *pack->firma->fkn) run->fkn = atoi(pack->firma->fkn);
    if (pack->firma->firma && *pack->firma->firma) run->firma = pack->firma->firma;
  }
  // A missing, zero or non-numeric SEQNR leaves n as it was, 1 in a fresh run.
  if (pack->info && pack->info->seqnr && atoi(pack->info->seqnr) > 0)
    run->n = atoi(pack->info->seqnr);
  const auto names = serviceWageTypes(pack->firma);
  // Keeps employees from piling up when the same run object is read into again.
  run->employees.clear();
  for (const xml2_list *l = pack->personal_list; l; l = l->next) {
    auto *p = static_cast<const l_xml2_el_personal *>(l->v);
    // Records without a personnel number and those marked as deleted get no pay slip and no line
    // in the bank list.
    if (!p || !p->pnr) continue;
    if (p->is_del && strcmp(p->is_del, "1") == 0) continue;
    run->employees.push_back(serviceEmployee(p, names));
  }
  ke_xml_pack_free(pack);
  // Tested this late because either the descriptor or the package may supply the number; atoi
  // turns unreadable text into 0, which ends here too.
  if (run->fkn <= 0) {
    *error = "the run names no company";
    return false;
  }
  return true;
}

std::string ke_service_pay_slip(const KeServiceRun &run, const KeServiceEmployee &e) {
  KeTestPdfPage page;
  page.push_back({"Verdienstabrechnung " + servicePeriod(run), 16, true});
  page.push_back({kServiceTestMark, 12, true, 56, 4});
  page.push_back({"Firma " + serviceFkn(run.fkn) + " " + run.firma, 10, false, 56, 14});
  page.push_back({"Mitarbeiter " + std::to_string(e.pnr) + " " + e.name, 10});
  page.push_back({"Abrechnungszeitraum " + servicePeriod(run), 10});
  page.push_back({"Bruttobezüge laut Abrechnungsdaten", 11, true, 56, 14});
  // Without amounts the slip says so, and the sum below still prints as "0,00 EUR".
  if (e.amounts.empty()) page.push_back({"keine Beträge in den Abrechnungsdaten", 10});
  for (const auto &a : e.amounts) page.push_back({a.first + ":  " + serviceShownMoney(a.second), 10});
  page.push_back({"Summe brutto:  " + serviceShownMoney(e.total), 10, true, 56, 4});
  page.push_back({std::string(kServiceTestMark) + ": Steuern und Sozialversicherung wurden nicht "
                  "berechnet.", 9, false, 56, 20});
  return ke_test_pdf({page}, "Verdienstabrechnung " + e.name);
}

std::string ke_service_bank_list(const KeServiceRun &run) {
  std::vector<KeTestPdfPage> pages(1);
  pages.back().push_back({"Bankliste " + servicePeriod(run), 16, true});
  pages.back().push_back({kServiceTestMark, 12, true, 56, 4});
  pages.back().push_back({"Firma " + serviceFkn(run.fkn) + " " + run.firma, 10, false, 56, 14});
  for (const KeServiceEmployee &e : run.employees) {
    // A page is full at 51 lines. The first has three heading lines and so takes 48 employees; the
    // 49th opens a second page, which has no heading.
    if (pages.back().size() > 50) pages.emplace_back();
    pages.back().push_back({std::to_string(e.pnr) + "  " + e.name + "  IBAN " +
                                (e.iban.empty() ? "-" : e.iban) + "  " + e.bic + "  brutto " +
                                serviceShownMoney(e.total),
                            9, false, 56, 2});
  }
  return ke_test_pdf(pages, "Bankliste " + servicePeriod(run));
}

// Company 100, January 2025, run 1 gives "000100_202501_1.ke2".
std::string ke_service_package_name(const KeServiceRun &run) {
  char b[64];
  snprintf(b, sizeof b, "%06d_%04d%02d_%d.ke2", run.fkn, run.year, run.month, run.n);
  return b;
}

// The run must already carry key, company number and period. Each PDF is first written to a
// temporary folder, because process_pack is given file paths, each joined to its userdata by a
// colon.
std::string ke_service_write_list_package(const KeServiceRun &run, const std::string &dir,
                                          std::string *error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  KeTempDir tmp;
  std::vector<std::string> specs;
  auto add = [&](const std::string &name, const std::string &bytes, const char *userdata) {
    if (!userdata) return false;
    const std::string path = tmp.file(name);
    if (!ke_write_file(path, bytes)) return false;
    specs.push_back(path + ":" + userdata);
    return true;
  };
  bool ok = true;
  // Once ok is false the && skips the rest, so no further PDFs are rendered after a failure.
  for (const KeServiceEmployee &e : run.employees)
    ok = ok && add("vab_" + std::to_string(e.pnr) + ".pdf", ke_service_pay_slip(run, e),
                   ke_xml_listpack_encode_userdata3("misc_pdf", run.fkn, run.year, run.month, run.n,
                                                    ("Verdienstabrechnung " + e.name).c_str(),
                                                    "pdf"));
  ok = ok && add("bankliste.pdf", ke_service_bank_list(run),
                 ke_xml_listpack_encode_userdata("list_dc_pdf", run.fkn, run.year, run.month, run.n));
  if (!ok) {
    *error = "the lists cannot be written into " + tmp.str();
    return {};
  }
  // These pointers refer into the strings of specs, which must therefore stay unchanged until
  // process_pack returns; the null pointer ends the list.
  std::vector<const char *> argv;
  for (const std::string &s : specs) argv.push_back(s.c_str());
  argv.push_back(nullptr);
  const std::string path = (std::filesystem::path(dir) / ke_service_package_name(run)).string();
  const std::string userdata =
      ke_xml_listpack_encode_userdata("listpack", run.fkn, run.year, run.month, run.n);
  ServiceStack st;
  if (process_pack(path.c_str(), userdata.c_str(), run.key.c_str(), true, 1, 0, argv.data(), st) !=
      0) {
    *error = "the list package cannot be written: " + serviceStackText(st);
    // Removes whatever was written so far, so that no partial package stays in dir; with ec a
    // failed removal does not throw.
    std::filesystem::remove(path, ec);
    return {};
  }
  return path;
}

std::string ke_service_answer_run(const std::string &descriptor, const std::string &privateKey,
                                  const std::string &dir, std::string *error) {
  KeServiceRun run;
  std::string package;
  if (!ke_service_read_descriptor(descriptor, &run, &package, error)) return {};
  // The package readers take a path, so the decoded bytes go through a temporary file.
  KeTempDir tmp;
  const std::string path = tmp.file("run.ke2");
  if (!ke_write_file(path, package)) {
    *error = "the package cannot be written into " + tmp.str();
    return {};
  }
  if (!ke_service_read_package(path, privateKey, &run, error)) return {};
  return ke_service_write_list_package(run, dir, error);
}
