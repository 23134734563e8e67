#include "ke_fixture_company.h"

#include <cstdio>
#include <filesystem>
#include <openssl/rand.h>
#include <unistd.h>

#include "firma_files.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_vw.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaSpool.h"
#include "ke_xml_text_value.h"

// --- error stack -------------------------------------------------------------

KeFixtureStack::KeFixtureStack() : s(tev_err_new()) {}
KeFixtureStack::~KeFixtureStack() { tev_err_free(s); }

std::string KeFixtureStack::text() const {
  char *t = tev_err_join(s, "\n");
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

int KeFixtureStack::count() const { return s->count; }

// --- global reference data ---------------------------------------------------------

KeFixtureGlobals::KeFixtureGlobals() : g_(newGlobals()) {
  tev_el_estack *st = tev_err_new();
  g_->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  g_->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                   TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  g_->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_err_free(st);
  g_->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  glob = g_;
}

KeFixtureGlobals::~KeFixtureGlobals() {
  if (glob == g_) glob = nullptr;
  freeGlobals(g_);
}

std::string KeFixtureGlobals::addCompanyKey(int fkn, const char *name) {
  unsigned char b[16];
  RAND_bytes(b, sizeof b);
  static const char hex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char c : b) {
    key += hex[c >> 4];
    key += hex[c & 15];
  }
  keyringAddFirma(g_->keyring, fkn, key.c_str(), name ? name : "");
  return key;
}

// --- data directory ----------------------------------------------------------------

KeFixtureOwner::KeFixtureOwner() : pid_(static_cast<long>(getpid())) {
  home_ = dir_.file("kedat");
  spool_dir_ = home_ + "/spool25";
  for (const char *sub : {"etc", "spool25", "archive", "tmp"})
    std::filesystem::create_directories(home_ + "/" + sub);
  spool_ = new tevqKesaSpool(this, nullptr);
}

KeFixtureOwner::~KeFixtureOwner() { delete spool_; }

void KeFixtureOwner::errMessage(const tev_el_estack *stack) {
  char *t = tev_err_join(stack, "\n");
  messages_.push_back(t ? t : "");
  tev_free(t);
}

// --- records -----------------------------------------------------------------------

void ke_fixture_set(char **field, const char *value) { ke_xml_set_text(field, value); }

void ke_fixture_add_ufz(l_xml2_el_personal *p, int year, int mo, const char *days) {
  auto *u = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%d", year);
  ke_fixture_set(&u->year, num);
  snprintf(num, sizeof num, "%d", mo);
  ke_fixture_set(&u->mo, num);
  ke_fixture_set(&u->days, days);
  tev_xml2_el_list_append(&p->ufz_list, u);
}

void ke_fixture_add_la2(l_xml2_el_personal *p, const char *la, const char *betrag,
                        const char *valid_from, const char *valid_to) {
  auto *f = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%d", tev_xml2_el_list_count(p->la2_list) + 1);
  ke_fixture_set(&f->seqnr, num);
  ke_fixture_set(&f->la, la);
  ke_fixture_set(&f->betrag, betrag);
  ke_fixture_set(&f->valid_from, valid_from);
  ke_fixture_set(&f->valid_to, valid_to);
  tev_xml2_el_list_append(&p->la2_list, f);
}

namespace {

void add_kk(l_xml2_el_firma *firma, const char *nr, const char *bn, const char *name) {
  auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
  ke_fixture_set(&kk->nr, nr);
  ke_fixture_set(&kk->bn, bn);
  ke_fixture_set(&kk->name, name);
  ke_fixture_set(&kk->fl_zmv_bm, "on");
  ke_fixture_set(&kk->kunde_quellmarc_dorvin_is_imp, "1");
  ke_fixture_set(&kk->kunde_quellmarc_dorvin_is_cr, "1");
  tev_xml2_el_list_append(&firma->kk_list, kk);
}

void add_la(l_xml2_el_firma *firma, const char *la, const char *name, const char *auto_fix) {
  auto *pla = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_fixture_set(&pla->la, la);
  ke_fixture_set(&pla->name, name);
  ke_fixture_set(&pla->fl_auto_fix, auto_fix);
  ke_fixture_set(&pla->cr_mo, "3");
  tev_xml2_el_list_append(&firma->la_list, pla);
}

void add_hign(xml2_list **list, const char *id) {
  auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
  ke_fixture_set(&h->id, id);
  tev_xml2_el_list_append(list, h);
}

}  // namespace

KeFixtureCompany::KeFixtureCompany(int fkn, const char *name)
    : fkn_(fkn), firma_(firmaNewDefault(nullptr)) {
  char num[16];
  snprintf(num, sizeof num, "%d", fkn);
  ke_fixture_set(&firma_->fkn, num);
  ke_fixture_set(&firma_->firma, name);
  // What the company window asks of every company: state, company number
  // (with its check digit) and address.
  ke_fixture_set(&firma_->bula, "Bayern");
  ke_fixture_set(&firma_->btnr, "12345676");
  firma_->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_fixture_set(&firma_->adr->str, "Hauptstr. 1");
  ke_fixture_set(&firma_->adr->plz, "80331");
  ke_fixture_set(&firma_->adr->ort, "München");
  ke_fixture_set(&firma_->text_u, "Einmaliger Text");
  ke_fixture_set(&firma_->text_st, "Monatlicher Text");
  add_kk(firma_, "1", "01234567", "AOK Testland");
  add_kk(firma_, "2", "07654321", "Ersatzkasse Test");
  add_la(firma_, "100", "Gehalt", "on");
  add_la(firma_, "200", "Zulage", "off");
  for (const char *id : {"7", "120", "121", "300"}) add_hign(&firma_->hign_list, id);
  firma_->vw = static_cast<l_xml2_el_firma_vw *>(l_xml2_el_firma_vw_new(nullptr, nullptr));
  ke_fixture_set(&firma_->vw->sum_lst, "123.45");
}

KeFixtureCompany::~KeFixtureCompany() {
  l_xml2_el_firma_free(firma_);
  for (l_xml2_el_personal *p : employees_) l_xml2_el_personal_free(p);
}

l_xml2_el_personal *KeFixtureCompany::addEmployee(int pnr, const char *name,
                                                  const char *first_name) {
  l_xml2_el_personal *p = personalNewDefault(false, 2025, true);
  char num[16];
  snprintf(num, sizeof num, "%d", pnr);
  ke_fixture_set(&p->pnr, num);
  ke_fixture_set(&p->name, name);
  ke_fixture_set(&p->vname, first_name);
  ke_fixture_set(&p->gdat, "15.06.1980");
  ke_fixture_set(&p->edat, "01.01.2020");
  ke_fixture_set(&p->u_lj, "30.00");
  ke_fixture_set(&p->u_vj, "2.00");
  ke_fixture_set(&p->text_u, "Einmalig");
  ke_fixture_add_la2(p, "100", "3000.00", nullptr, nullptr);
  auto *ums = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  ke_fixture_set(&ums->la, "200");
  ke_fixture_set(&ums->betrag, "50.00");
  tev_xml2_el_list_append(&p->ums_list, ums);
  auto *erst =
      static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
  ke_fixture_set(&erst->seqnr, "1");
  ke_fixture_set(&erst->art, "1");
  tev_xml2_el_list_append(&p->erst_list, erst);
  employees_.push_back(p);
  return p;
}

int KeFixtureCompany::writePeriod(const tevqKesaSpool &spool, int year, int mo,
                                  tev_el_estack *estack) const {
  const std::string dir = spool.dirName(fkn_, year, mo);
  if (spool.mkdir(dir.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::mkdir() fails", TEV_LOC);
    return 1;
  }
  const std::string firma_path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  auto *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(firma, firma_, l_xml2_el_firma_desc, 0);
  if (earlierForm_) {
    ke_xml_set_text(&firma->bula, nullptr);
    ke_xml_set_text(&firma->btnr, nullptr);
    tev_xml2_cel_adr_free(firma->adr);
    firma->adr = nullptr;
  }
  const int firma_rc = saveFirmaXML(firma, firma_path.c_str(), fkn_, estack);
  l_xml2_el_firma_free(firma);
  if (firma_rc != 0) {
    tev_err_push(estack, -1, "%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  for (const l_xml2_el_personal *e : employees_) {
    auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(p, e, l_xml2_el_personal_desc, 0);
    if (earlierForm_) {
      ke_xml_set_text(&p->gdat, nullptr);
      ke_xml_set_text(&p->stkl, nullptr);
      if (p->adr)
        for (char **field : {&p->adr->str, &p->adr->plz, &p->adr->ort}) ke_xml_set_text(field, nullptr);
    }
    const int pnr = atoi(p->pnr);
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
    const int rc = savePersonalXML(p, path.c_str(), fkn_, nullptr, estack);
    l_xml2_el_personal_free(p);
    if (rc != 0) {
      tev_err_push(estack, -1, "%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
  }
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%d", fkn_);
  ke_fixture_set(&info->fkn, num);
  snprintf(num, sizeof num, "%d", year);
  ke_fixture_set(&info->zr_year, num);
  snprintf(num, sizeof num, "%d", mo);
  ke_fixture_set(&info->zr_mo, num);
  ke_xml_info_log_add(info, "create", "0");
  const std::string info_path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str());
  int rc = ke_xml_info_wr0(info_path.c_str(), info, estack);
  ke_xml_info_free(info);
  if (rc != 0) tev_err_push(estack, -1, "%s: ke_xml_info_wr0() fails", TEV_LOC);
  return rc;
}
