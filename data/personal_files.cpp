/*
 * Reads, writes and creates employee records on top of the common XML functions. personalParse and
 * savePersonalXML pass a null stamp to their stamped counterparts, so each direction has one
 * implementation. A caller who wants to notice foreign changes keeps the stamp from
 * personalParseStamped and hands it to savePersonalXMLChecked. Parsed documents belong to the
 * caller, while a saved record is only lent to a temporary document.
 */
#include "personal_files.h"

#include "common_xml.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"

namespace {

// Copies text into a buffer of size bytes (nothing for a null buffer).
void copy_out(char *buffer, int size, const char *text) {
  // The limit passed on is one below the buffer size, which leaves room for the end of the text: a
  // buffer of 30 bytes takes at most 29.
  if (!buffer || size <= 0) return;
  tev_str_ncopy(buffer, text ? text : "", static_cast<unsigned>(size - 1));
}

}  // namespace

ke_xml_personal *personalParse(const char *path, int fkn, tev_el_estack *estack) {
  return personalParseStamped(path, fkn, nullptr, estack);
}

ke_xml_personal *personalParseStamped(const char *path, int fkn, tev_file_stamp *stamp,
                                      tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *mp = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, estack));
  // A null stamp selects the plain read; both calls report failure with a value other than 0.
  const int rc = stamp ? commonParseXMLStamped(path, mp, ke_xml_personal_desc, fkn, 0, stamp, estack)
                       : commonParseXML(path, mp, ke_xml_personal_desc, fkn, estack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    // The document is not yet the caller's, so a failed read has to free it here.
    ke_xml_personal_free(mp);
    return nullptr;
  }
  return mp;
}

int personalNameXML(const char *path, int fkn, char *name, int name_len, char *first_name,
                    int first_len, int *pnr, int *is_del, int *reserved, int *has_exit_date,
                    tev_el_estack *estack) {
  TEV_ASSERT(estack);
  ke_xml_personal *mp = personalParse(path, fkn, estack);
  if (!mp) {
    tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  const l_xml2_el_personal *p = mp->personal;
  // personalParse also succeeds for a document without a record, so its callers have to test for
  // this.
  if (!p) {
    tev_err_push(estack, -1, "%s: %s: no PERSONAL record", TEV_LOC, path);
    ke_xml_personal_free(mp);
    return 1;
  }
  // The texts are copied out because they belong to the document, which is freed before the
  // return.
  copy_out(name, name_len, p->name);
  copy_out(first_name, first_len, p->vname);
  // An absent number is reported as 0.
  if (pnr) *pnr = p->pnr ? ke_xml_dec_value(p->pnr) : 0;
  if (is_del) *is_del = p->is_del && *p->is_del ? 1 : 0;
  if (reserved) *reserved = 0;
  if (has_exit_date) *has_exit_date = p->adat && *p->adat ? 1 : 0;
  ke_xml_personal_free(mp);
  return 0;
}

int savePersonalXML(l_xml2_el_personal *personal, const char *path, int fkn, const char *doc_type,
                    tev_el_estack *estack) {
  return savePersonalXMLChecked(personal, path, fkn, doc_type, nullptr, estack);
}

int savePersonalXMLChecked(l_xml2_el_personal *personal, const char *path, int fkn,
                           const char *doc_type, tev_file_stamp *stamp, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(personal);
  auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, estack));
  // Borrowed for the duration of the write only.
  doc->personal = personal;
  doc->tev_xml2_main = commonNewHeader(doc_type ? doc_type : KE_PERSONAL_TYPE);
  int rc = commonWriteXMLChecked(path, nullptr, doc, ke_xml_personal_desc, fkn, 0, stamp, estack);
  // Detached before the document is freed, or the caller's record would go with it. This precedes
  // the check of rc so that it also holds after a failed write.
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

l_xml2_el_personal *personalNewDefault(bool no_nation, int year, bool default_pgrp) {
  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ke_xml_set_text(&p->psgrp, "001");
  // The address has to be created before the country code can be stored in it.
  p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&p->adr->lkz, "D");
  if (!no_nation) ke_xml_set_text(&p->nation, "000");
  ke_xml_set_text(&p->kz_lstja, "on");
  ke_xml_set_text(&p->fl_bg, "on");
  // The first year with this default is 2006; for pgrp below it is 2024.
  if (year > 2005) ke_xml_set_text(&p->uml, "on");
  ke_xml_set_text(&p->kz_elstam, "2");
  ke_xml_set_text(&p->fl_portal, "on");
  ke_xml_set_text(&p->fl_epp, "off");
  if (year > 2023 && default_pgrp) ke_xml_set_text(&p->pgrp, "990");
  return p;
}
