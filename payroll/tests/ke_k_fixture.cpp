/*
 * Sets up a company period for the control check and takes it down again, with the check date
 * fixed to the 15th of the period's month. The constructor lends constants and tables to the
 * global data and the fake window, and the destructor withdraws them. Tests change the company in
 * memory, write it to the period folder and read the files back through the parsers, which report
 * to the shared error stack.
 */
#include "ke_k_fixture.h"

#include "firma_files.h"
#include "globals.h"
#include "ke_gui_app.h"
#include "ke_k_nav.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_today.h"
#include "ke_xml_k_vj_const.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_xml2_desc.h"
#include "tevqKesaSpool.h"

// Steps KK_LIST:KK with key 1234 and U1_ERST are recorded as "KK_LIST:KK#1234>U1_ERST".
void keKFakeKesa::navigateTo(tevqKesaKNav *path) {
  std::string s;
  for (const tevqKesaKNavEl *el = path->first; el; el = el->next) {
    if (!s.empty()) s += ">";
    s += el->tag ? el->tag : "";
    if (el->key) s += std::string("#") + el->key;
  }
  paths.push_back(s);
  path->taker = taker;
}

KeKFixture::KeKFixture() {
  ke_gui_app();
  ke_xml_k_today_set(15, kMo, kYear);
  Globals *gl = g.globals();
  gl->kk2_main = const_cast<mx_misc_kk2_main *>(checks.kk2());
  gl->bv_main = const_cast<mx_misc_bv_main *>(checks.bv());
  gl->bg_main = const_cast<mx_misc_bg_main *>(checks.bg());
  tev_xml2_el_list_append(&defLa_, checks.defLa(""));
  gl->def_la = defLa_;
  kesa.setGlobals(gl);
  kesa.setCurrent(kFkn, kYear, kMo);
  kesa.setCurrentConst(const_cast<mx_const *>(checks.constants(kYear)));
  kesa.setCurrentFirma(company.firma());
}

// The tables belong to checks, so the globals let go of them here, before the members are
// destroyed.
KeKFixture::~KeKFixture() {
  Globals *gl = g.globals();
  gl->kk2_main = nullptr;
  gl->bv_main = nullptr;
  gl->bg_main = nullptr;
  gl->def_la = nullptr;
  tev_xml2_el_list_free(defLa_, nullptr);
  for (ke_xml_firma *f : firmas_) ke_xml_firma_free(f);
  for (ke_xml_personal *p : personals_) ke_xml_personal_free(p);
  ke_xml_k_today_set(0, 0, 0);
  ke_xml_k_vj_const_release();
}

// Can be called again after a change to company.firma(), so that the next check reads the new
// state.
bool KeKFixture::write() { return company.writePeriod(*kesa.spool(), kYear, kMo, st) == 0; }

std::string KeKFixture::periodDir() const { return kesa.spool()->dirName(kFkn, kYear, kMo); }

std::string KeKFixture::personalPath(int pnr) const {
  return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, periodDir().c_str());
}

ke_xml_firma *KeKFixture::readFirma() {
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, periodDir().c_str());
  ke_xml_firma *f = parseFirma(path.c_str(), kFkn, st);
  if (f) firmas_.push_back(f);
  return f;
}

// A failed parse gives null and is not kept for freeing; repeated calls give separate objects,
// valid until the fixture ends.
ke_xml_personal *KeKFixture::readPersonal(int pnr) {
  ke_xml_personal *p = personalParse(personalPath(pnr).c_str(), kFkn, st);
  if (p) personals_.push_back(p);
  return p;
}

std::vector<std::string> keKKeys(const ke_xml_k *list) {
  std::vector<std::string> out;
  for (const xml2_list *lp = list ? list->msg_list : nullptr; lp; lp = lp->next) {
    auto *m = static_cast<const ke_xml_k_msg *>(lp->v);
    out.push_back(std::string(m->type ? m->type : "?") + " " + (m->id ? m->id : "-") + " " +
                  (m->locator ? m->locator : "-"));
  }
  return out;
}
