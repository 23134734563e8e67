#pragma once
// Shared part of the fuzz targets of the CSV import filters: runs one
// filter over the input as a file (without a main window, in the period
// March 2025 with the compiled-in constants) and checks the import list it
// fills: every entry has a personnel number in 1..999999, every turnover a
// wage type and an amount or hours, every absence month 31 day characters.

#include <cstdlib>
#include <cstring>

#include "ke_fuzz_util.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDataImpFilter.h"

namespace ke_fuzz {

// fkn: the company the filter compares with (0: none set); indexed: every
// personnel number has one entry (all filters but the tagged text, which
// adds one per employee block).
template <typename Filter>
int run_import_filter(const uint8_t *data, size_t size, int fkn = 0, bool indexed = true) {
  if (size > 65536) return 0;
  static mx_const *constants = [] {
    int missing = 0;
    return mx_const_init(2025, &missing, 0);
  }();
  const std::string path = write_input("import.csv", data, size);
  Stack st;
  Filter f(nullptr, st, nullptr);
  f.setPeriod(2025, 3, constants);
  if (fkn) f.setCompany(fkn);
  bool found = false;
  f.match(found, path.c_str());
  if (!found) return 0;
  for (xml2_list *n = f.list() ? f.list()->personal_list : nullptr; n; n = n->next) {
    auto *p = static_cast<l_xml2_el_personal *>(n->v);
    const int pnr = ke_xml_dec_value(p->pnr);
    if (pnr < 1 || pnr > 999999 || (indexed && f.persLookup(pnr) != p)) abort();
    for (xml2_list *u = p->ums_list; u; u = u->next) {
      auto *ums = static_cast<l_xml2_el_personal_ums *>(u->v);
      if (!ums->la || (!ums->betrag && !ums->std)) abort();
    }
    for (xml2_list *u = p->ufz_list; u; u = u->next) {
      auto *ufz = static_cast<l_xml2_el_personal_ufz *>(u->v);
      if (!ufz->days || std::strlen(ufz->days) != 31) abort();
    }
  }
  return 0;
}

}  // namespace ke_fuzz
