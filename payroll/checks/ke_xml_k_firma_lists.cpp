#include "ke_xml_k_firma_lists.h"

#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lookup.h"

const l_xml2_el_firma_kost *ke_xml_k_firma_kost_find(const l_xml2_el_firma *pf,
                                                     const char *kost) {
  if (!pf || !kost) return nullptr;
  for (xml2_list *n = pf->kost_list; n; n = n->next) {
    const auto *e = static_cast<const l_xml2_el_firma_kost *>(n->v);
    if (e && e->kost && strcmp(e->kost, kost) == 0) return e;
  }
  return nullptr;
}

const l_xml2_el_firma_kk *ke_xml_k_firma_kk_find(const l_xml2_el_firma *pf, int nr) {
  return pf ? l_xml2_el_firma_kk_find(pf->kk_list, nr) : nullptr;
}
