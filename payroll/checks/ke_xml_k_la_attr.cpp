/*
 * Resolves a wage-type number by searching two linked lists in turn, the default wage types and
 * then the company's own. The first match supplies attributes, base wage type and default value
 * together, so a default entry hides a company entry of the same number. The two flags are read
 * beforehand, from the company entry alone.
 */
#include "ke_xml_k_la_attr.h"

#include <cstdlib>
#include <cstring>

#include "globals_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"

namespace {

// The first entry of a wage-type list whose LA converts to la.
template <typename T>
const T *find_la(xml2_list *list, int la) {
  for (xml2_list *n = list; n; n = n->next) {
    const auto *e = static_cast<const T *>(n->v);
    // Compares numbers, not text; entries without a payload or without LA are passed over.
    if (e && e->la && ke_xml_dec_value(e->la) == la) return e;
  }
  return nullptr;
}

template <typename T>
void take_values(const T *e, uint64_t *attr, int *base_la, double *default_val) {
  // Converted with 64 bits because tested attribute bits lie above bit 31.
  if (attr) *attr = e->attr_val ? static_cast<uint64_t>(strtoull(e->attr_val, nullptr, 10)) : 0;
  if (base_la) *base_la = e->base_la ? ke_xml_dec_value(e->base_la) : 0;
  if (default_val) *default_val = e->default_val ? atof(e->default_val) : 0.0;
}

}  // namespace

int ke_xml_k_la_attr(int la, const l_xml2_el_firma *pf, const ke_xml_def_la *def_la,
                     uint64_t *attr, int *base_la, double *default_val, int *fl_auto_fix,
                     int *fl_schnitt) {
  const l_xml2_el_firma_la *company = ke_xml_k_firma_la_find(pf, la);
  if (fl_auto_fix || fl_schnitt) {
    if (fl_auto_fix) *fl_auto_fix = 1;
    if (fl_schnitt) *fl_schnitt = 0;
    if (company) {
      if (fl_auto_fix) *fl_auto_fix = company->fl_auto_fix && !strcmp(company->fl_auto_fix, "on");
      if (fl_schnitt)
        *fl_schnitt = company->fl_auto_schnitt &&
                      (!strcmp(company->fl_auto_schnitt, "Tagesschnitt verwenden") ||
                       !strcmp(company->fl_auto_schnitt, "Stundenschnitt verwenden"));
    }
  }
  if (def_la) {
    if (const auto *d = find_la<l_xml2_el_firma_la_def>(def_la->la_list, la)) {
      take_values(d, attr, base_la, default_val);
      return 1;
    }
  }
  if (company) {
    take_values(company, attr, base_la, default_val);
    return 1;
  }
  // Not found: attr, base_la and default_val stay unwritten, while the flags already hold 1 and 0.
  return 0;
}

const l_xml2_el_firma_la *ke_xml_k_firma_la_find(const l_xml2_el_firma *pf, int la) {
  return pf ? find_la<l_xml2_el_firma_la>(pf->la_list, la) : nullptr;
}
