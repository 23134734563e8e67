// Feeds a company record and an employee record, as a period's files hold
// them, through the control check (ke_xml_k_mx_personal3, then the company
// checks ke_xml_k_mx_firma, ke_xml_k_firma_uml and ke_xml_k_firma_bn_ag) with
// the compiled-in payroll constants, the shipped insurer tables and default
// wage types. Records reach the check from imported packages, so nothing in
// them may end the program.
//
// Input: byte 0 the kind (low two bits: period, new or back calculation) and
// flag choices (high bits), byte 1 the year (2005 + b % 21), byte 2 the month
// (1 + b % 12), byte 3 more flag choices; then the company document, a NUL
// byte and the employee document (plain, as the data-file writer writes them
// for a company without key).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "globals_company.h"
#include "ke_fuzz_util.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_firma.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_personal.h"
#include "mx_const.h"
#include "mx_const_xgen.h"
#include "mx_misc_bg.h"
#include "mx_misc_bv.h"
#include "mx_misc_kk2.h"
#include "tev_xml2_parse.h"

namespace {

// Flags the control check's callers may set (besides those it always sets).
const unsigned kControlCheckFlagChoices[] = {
    KE_K_FL_DIS_ELSTER, KE_K_FL_EXIT_HINT, KE_K_FL_ADR_NO_NAME, KE_K_FL_ADR_HINTS,
    KE_K_FL_UMS_PLAIN,  KE_K_FL_NO_EPP,    KE_K_FL_RUN_MODE,    KE_K_FL_DIS_INSOLVENZ,
    KE_K_FL_SEPA,       0x1000000u,
};
constexpr unsigned kControlCheckAlways = KE_K_FL_MX | KE_K_FL_KE8_BANK | KE_K_FL_CURRENT;

struct ControlCheckTables {
  mx_misc_kk2_main *kk2 = nullptr;
  mx_misc_bv_main *bv = nullptr;
  mx_misc_bg_main *bg = nullptr;
  xml2_list *def_la = nullptr;
  std::map<int, mx_const *> constants;
};

// The shipped reference files of the source tree, read once per process.
ControlCheckTables &control_check_tables() {
  static ControlCheckTables *t = [] {
    auto *n = new ControlCheckTables;
    const std::string ref = std::string(KE_SOURCE_DIR) + "/data/reference";
    ke_fuzz::Stack st;
    n->kk2 = mx_misc_kk2_main_load((ref + "/etc/kk15.xml").c_str(), st);
    n->bv = mx_misc_bv_main_load((ref + "/etc/bv13.xml").c_str(), st);
    n->bg = mx_misc_bg_main_load((ref + "/etc/bg11.xml").c_str(), st);
    n->def_la = defLaLoad(ref.c_str(), st);
    if (!n->kk2 || !n->bv || !n->bg || !n->def_la) {
      tev_err_print(st, stderr);
      abort();
    }
    for (int year = 2005; year <= 2025; ++year) {
      int missing = 0;
      n->constants[year] = mx_const_init(year, &missing, 0);
    }
    return n;
  }();
  return *t;
}

template <typename Doc>
Doc *control_check_read(const char *text, size_t len, const tev_xml2_el_desc *desc,
                        tev_xml2_fp_new make, tev_xml2_fp_free drop) {
  ke_fuzz::Stack st;
  auto *doc = static_cast<Doc *>(make(nullptr, st));
  if (tev_xml2_parse_buf(text, static_cast<int>(len), doc, desc, 0, 0, st) != 0) {
    drop(doc);
    return nullptr;
  }
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  ControlCheckTables &t = control_check_tables();
  const int kind = (data[0] & 3) % 3;
  const int year = 2005 + data[1] % 21;
  const int mo = 1 + data[2] % 12;
  const unsigned choice = (data[0] >> 2) | (static_cast<unsigned>(data[3]) << 6);
  unsigned flags = kControlCheckAlways;
  for (size_t i = 0; i < sizeof kControlCheckFlagChoices / sizeof kControlCheckFlagChoices[0]; ++i)
    if (choice & (1u << i)) flags |= kControlCheckFlagChoices[i];

  const char *text = reinterpret_cast<const char *>(data + 4);
  const size_t len = size - 4;
  const char *nul = static_cast<const char *>(memchr(text, 0, len));
  if (!nul) return 0;
  const size_t flen = static_cast<size_t>(nul - text);
  auto *firma = control_check_read<ke_xml_firma>(text, flen, ke_xml_firma_desc, ke_xml_firma_new,
                                                 ke_xml_firma_free);
  auto *personal = control_check_read<ke_xml_personal>(nul + 1, len - flen - 1, ke_xml_personal_desc,
                                                       ke_xml_personal_new, ke_xml_personal_free);
  // The control check runs with the year's constants only.
  const mx_const *pc = t.constants[year];
  if (pc && firma && firma->firma && personal && personal->personal) {
    const l_xml2_el_firma *pf = firma->firma;
    const l_xml2_el_personal *pp = personal->personal;
    const ke_xml_def_la *def_la = defLaForYear(t.def_la, year);
    std::string path = std::string("PERSONAL>PERSONAL#") + (pp->pnr ? pp->pnr : "");
    if (kind) {
      char step[16];
      snprintf(step, sizeof step, ">%s#%02d", kind == 1 ? "NE" : "NA", mo);
      path += step;
    }
    // A recalculation is checked against its base and master records; the
    // record itself stands in for both.
    const l_xml2_el_personal *other = kind ? pp : nullptr;
    ke_fuzz::Stack st;
    ke_xml_k *list = ke_xml_k_new();
    ke_xml_k_mx_personal3(&list->msg_list, flags, pf, pp, other, other, nullptr, path.c_str(), kind,
                          year, mo, t.kk2, t.bv, t.bg, nullptr, def_la, pc, st);
    const char *limit = pc->ke_k_uml_pnr_limit;
    ke_xml_k_mx_firma(&list->msg_list, flags, pf, nullptr, "FIRMA", t.kk2, t.bg, nullptr, year, mo,
                      def_la, pc, st);
    ke_xml_k_firma_uml(&list->msg_list, pf, 1, year, mo, "FIRMA", limit ? atoi(limit) : 0, st);
    ke_xml_k_firma_bn_ag(&list->msg_list, pf, t.kk2, t.bg, t.bv, "FIRMA", st);
    ke_xml_k_free(list);
  }
  if (firma) ke_xml_firma_free(firma);
  if (personal) ke_xml_personal_free(personal);
  return 0;
}
