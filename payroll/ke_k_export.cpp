/*
 * Copies the personnel number out of each employee message's locator into the message itself, then
 * writes the whole list as XML.
 */
#include "ke_k_export.h"

#include <cctype>
#include <cstring>
#include <string>

#include "ke_xml_k.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"

void keKExportPnr(ke_xml_k *list) {
  TEV_ASSERT(list);
  static const char kPrefix[] = "PERSONAL>PERSONAL#";
  for (xml2_list *lp = list->msg_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *m = static_cast<ke_xml_k_msg *>(lp->v);
    if (!m->locator || std::strncmp(m->locator, kPrefix, sizeof kPrefix - 1) != 0) continue;
    std::string pnr;
    // Leading zeros are kept: "00042>X" after the prefix gives "00042". Without a digit the number
    // becomes an empty string, not null.
    for (const char *p = m->locator + sizeof kPrefix - 1;
         std::isdigit(static_cast<unsigned char>(*p)) && pnr.size() < 127; ++p)
      pnr += *p;
    // Frees the number of an earlier run.
    tev_free(m->exp_pnr);
    m->exp_pnr = tev_strdup(pnr.c_str());
  }
}

int keKExport(ke_xml_k *list, const char *path, tev_el_estack *estack) {
  keKExportPnr(list);
  if (tev_xml2_wr(path, list, ke_xml_k_desc, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
