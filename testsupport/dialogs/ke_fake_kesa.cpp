/*
 * Keeps a main window's working state in memory and in a data directory, so windows and pages can
 * run without the real one. Setters store answers that the overrides give back, while calls from
 * the windows are appended to public lists and counters for the test to read. Company, year and
 * month form the shared period that module, note, wage-type and insurer look-ups fall back on.
 * Look-ups into the globals or the company record work on pointers the test lends, and many of
 * them answer with a neutral value while none is set.
 */
#include "ke_fake_kesa.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>

#include "globals.h"
#include "ke_ref_lookup.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tevqKesaCbxFill.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "globals.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include <QLineEdit>
#include "tev_mem.h"
#include "tevqKesaLog.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"
#include "mx_misc_kk2.h"

keFakeKesa::keFakeKesa() : keFakeKesa(std::string()) {}

// An empty datHome selects "kedat" inside the temporary directory; keHome_ lies there in either
// case. The paths and pid_ are filled before spool_ receives this, so the getters already answer
// when the manager is made.
keFakeKesa::keFakeKesa(const std::string &datHome) : pid_(static_cast<long>(getpid())) {
  keHome_ = dir_.file("kehome");
  home_ = datHome.empty() ? dir_.file("kedat") : datHome;
  spoolDir_ = home_ + "/spool25";
  mailDir_ = home_ + "/mail";
  backupDir_ = home_ + "/backup";
  usersDir_ = home_ + "/etc/users10";
  std::filesystem::create_directories(keHome_ + "/etc");
  // Directories that exist are left as they are, so a data directory handed in keeps its contents.
  for (const char *sub : {"etc", "etc/users10", "spool25", "archive", "tmp", "mail", "backup"})
    std::filesystem::create_directories(home_ + "/" + sub);
  config_ = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  spool_ = new tevqKesaSpool(this, nullptr);
  log_ = new tevqKesaLog(home_.c_str());
}

// Member dir_ is destroyed only after this body, so the log and the manager go while their
// directory still exists. Of the notes, only the box made by ensureCurrentNotes is freed; one set
// by the test stays the test's.
keFakeKesa::~keFakeKesa() {
  delete log_;
  delete spool_;
  ke_xml_config_free(config_);
  if (ownNotes_) ke_xml_note_box_free(ownNotes_);
}

void keFakeKesa::setCurrent(int fkn, int year, int mo) {
  fkn_ = fkn;
  year_ = year;
  mo_ = mo;
}

// Only refusals are stored, which is why a right never mentioned counts as granted.
void keFakeKesa::setPermitted(int right, bool on) {
  if (on)
    refused_.erase(right);
  else
    refused_.insert(right);
}

// Each call adds exactly one entry, an empty one if there is no text, so the size of errors equals
// the number of messages.
void keFakeKesa::errMessage(const tev_el_estack *stack) {
  char *t = tev_err_join(stack, "\n");
  errors.push_back(t ? t : "");
  tev_free(t);
}

void keFakeKesa::errMessage(const char *text, tev_el_estack *estack) {
  std::string s = text ? text : "";
  char *t = estack ? tev_err_join(estack, "\n") : nullptr;
  // An empty stack adds no line break: text "a" stays "a", and with stack line "b" it becomes
  // "a\nb".
  if (t && *t) s += "\n" + std::string(t);
  tev_free(t);
  errors.push_back(s);
}

void keFakeKesa::replaceConfig(ke_xml_config *config) {
  // Handing back the current configuration must change nothing, as it would otherwise be freed and
  // then kept. Any other one is owned from here on.
  if (config == config_) return;
  ke_xml_config_free(config_);
  config_ = config;
}

const char *keFakeKesa::currentZrDir() const { return spool_->dirName(fkn_, year_, mo_); }

// A test's setting in modules_ outranks the configuration and holds for every company. Otherwise
// fkn 0 or below, such as the default -1, means the current company.
bool keFakeKesa::isModuleActivate(const char *module, int fkn) const {
  if (!module) return false;
  auto it = modules_.find(module);
  if (it != modules_.end()) return it->second;
  return ke_xml_config_module_is_active(config_, fkn <= 0 ? fkn_ : fkn, module) != 0;
}

bool keFakeKesa::advInputEnabled() const {
  if (config_ && ke_xml_same_text(config_->fl_in_dis_adv_input, "1")) return false;
  return !isModuleActivate("kunde_quellmark");
}

// An active module returns early without a save, so wrConfigCalls stays as it was. A module forced
// off through setModule still reads as off afterwards, because modules_ is asked first.
int keFakeKesa::activateModule(const char *module, bool global, int fkn) {
  if (isModuleActivate(module, fkn)) return 0;
  ke_xml_config_module_enable(config_, global ? -1 : (fkn <= 0 ? fkn_ : fkn), module);
  return wrConfig(false);
}

// The group is handed back even when the right is then refused. A refused group affects only
// TEVQ_KESA_PERM_PSGRP; the company is not looked at.
bool keFakeKesa::isPermitted(int right, int fkn, int psgrp, int *psgrpOut) const {
  if (psgrpOut && (right == TEVQ_KESA_PERM_PSGRP || right == TEVQ_KESA_PERM_PSGRP_ANY))
    *psgrpOut = psgrp;
  if (right == TEVQ_KESA_PERM_PSGRP && refusedPsgrp_.count(psgrp)) return false;
  return refused_.count(right) == 0;
}

int keFakeKesa::isFirmaLocked(int fkn, int *pid) const {
  if (pid) *pid = -1;
  return 0;
}

void keFakeKesa::saveWinPos(const char *name, QPoint pos, QSize size) {
  if (name) winPos[name] = QRect(pos, size);
}

// On false the rectangle is left untouched; a null rect just asks whether a position is stored.
bool keFakeKesa::getWinPos(const char *name, QRect *rect) const {
  if (!name) return false;
  auto it = winPos.find(name);
  if (it == winPos.end()) return false;
  if (rect) *rect = it->second;
  return true;
}

void keFakeKesa::onlineHelp(const char *key, bool modal) {
  if (onlineHelp_) helpCalls.push_back(key ? key : "");
}

std::string keFakeKesa::onlineHelpTooltip(const char *key) const {
  auto it = helpTexts_.find(key ? key : "");
  return it == helpTexts_.end() ? std::string() : it->second;
}

ke_xml_config *keFakeKesa::defaultConfig() const {
  return static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
}

// Nothing goes to disk. The call is counted before the result is decided, so failed saves count
// too, but configChanged is emitted only on success.
int keFakeKesa::wrConfig(bool notify) {
  ++wrConfigCalls;
  if (wrConfigResult_ != 0) return wrConfigResult_;
  if (notify) emit configChanged();
  return 0;
}

// --- company master data: keys go through the data-directory manager as the
// main program's do, when the test handed in a key ring -----------------------
int keFakeKesa::setNewKey(int fkn, const char *key, const char *name, bool *created) {
  if (created) *created = false;
  // Without a key ring this reports success with created false.
  if (!globals_ || !globals_->keyring) return 0;
  // A company already in the ring gets its key changed and name is ignored; only the other branch
  // can set created.
  if (keyringGetFirma(globals_->keyring, fkn)) return spool_->setNewKey(fkn, nullptr, key);
  if (spool_->addFirstKey(fkn, key, name) != 0) return 1;
  if (created) *created = true;
  return 0;
}

// Builds a name without creating the file. The counter keeps names apart: the first call with
// suffix ".pdf" and no prefix gives "TEVQKESA_1.pdf".
std::string keFakeKesa::newTmpFile(const char *suffix, const char *prefix) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%d%s", prefix ? prefix : "TEVQKESA_", ++tmpSeq_,
                suffix ? suffix : "");
  return home_ + "/tmp/" + name;
}

std::string keFakeKesa::defTransferUrl() const {
  if (noTransferServer) return {};
  return isModuleActivate("https") ? "https://127.0.0.1/ke/scripts/ke20_transfer.cgi"
                                   : defTransferUrlHttp();
}

std::string keFakeKesa::defTransferUrlHttp() const {
  if (noTransferServer) return {};
  return "http://127.0.0.1/ke/scripts/ke20_transfer.cgi";
}

tevDocuments::HttpTransfer *keFakeKesa::httpTransfer() { return nullptr; }

void keFakeKesa::hdlNav(tevqKesaEventNav *e) {
  navs.push_back(e ? e->aw : "");
  // The handler runs after the recording, so it finds its own event last in navs.
  if (navHandler_) navHandler_(e);
}

// --- employee pages and lists ------------------------------------------------------

namespace {
// A year without a month covers the whole year: "2025" alone is open in each month of 2025, with
// month "3" only in March. Without a year the note is open in every period, even if a month is
// set.
bool noteOpen(const ke_xml_note *n, int year, int mo) {
  if (n->fl_complete && !ke_xml_same_text(n->fl_complete, "0")) return false;
  if (n->year && n->mo) return atoi(n->year) == year && atoi(n->mo) == mo;
  if (n->year) return atoi(n->year) == year;
  return true;
}
}  // namespace

ke_xml_note_personal *keFakeKesa::lookupPersonalNote(int pnr) const {
  if (!notes_) return nullptr;
  for (xml2_list *l = notes_->note_personal_list; l; l = l->next) {
    auto *pp = static_cast<ke_xml_note_personal *>(l->v);
    if (pp && pp->pnr && atoi(pp->pnr) == pnr) return pp;
  }
  return nullptr;
}

int keFakeKesa::noteCount(int pnr) const {
  if (!notes_) return 0;
  int n = 0;
  for (xml2_list *l = notes_->note_personal_list; l; l = l->next) {
    auto *pp = static_cast<ke_xml_note_personal *>(l->v);
    // pnr 0 counts the notes of all employees, including records without a number; otherwise such
    // records are skipped.
    if (!pp || (pnr != 0 && (!pp->pnr || atoi(pp->pnr) != pnr))) continue;
    for (xml2_list *m = pp->note_list; m; m = m->next)
      if (m->v && noteOpen(static_cast<ke_xml_note *>(m->v), year_, mo_)) ++n;
  }
  return n;
}

bool keFakeKesa::ldCurrentRet() { return ret_ && ret_->isLoaded(); }

bool keFakeKesa::ldCurrentMoRet() { return moRet_ && moRet_->isLoaded(); }

bool keFakeKesa::isSepa() const { return !firma_ || ke_xml_same_text(firma_->fl_sepa, "on"); }

// The flags are recorded even when the save is set to fail; firmaChanged follows only a result of
// 0.
int keFakeKesa::saveFirmaXML(int flags) {
  firmaSaves.push_back(flags);
  if (saveFirmaResult_ == 0) emit firmaChanged(flags);
  return saveFirmaResult_;
}

l_xml2_el_firma_la *keFakeKesa::getFirmaLa(int la) const { return firmaLaLookup(firma_, la); }

// The text lives in one buffer per thread, so the pointer holds only until the next call there.
// The company's entry wins even when it has no name: 98 then gives "", not the built-in text.
const char *keFakeKesa::getLaText(int la) const {
  thread_local std::string text;
  if (const l_xml2_el_firma_la *f = getFirmaLa(la))
    text = f->name ? f->name : "";
  else
    text = la == 98 ? "Bruttokürzung" : la == 99 ? "Fixbezug" : "";
  return text.c_str();
}

const l_xml2_el_firma_la_def *keFakeKesa::lookupDefLa(int la, int year) const {
  return globals_ ? defLaCurrentLookup(globals_->def_la, year < 0 ? year_ : year, la) : nullptr;
}

bool keFakeKesa::getLaVal(int la, int64_t *attr, int *base, double *value,
                          const l_xml2_el_firma *firma) const {
  return laValLookup(globals_ ? globals_->def_la : nullptr, year_, firma ? firma : firma_, la,
                     attr, base, value);
}

int keFakeKesa::laSortSelect(int byNumber, int byText) const {
  // With a configuration, any order other than "text" sorts by number; without one, by text.
  if (config_ && !ke_xml_same_text(config_->disp_la_sort, "text")) return byNumber;
  return byText;
}

void keFakeKesa::initCbxXMLMxValList(QComboBox *box, const xml2_list *values, bool empty,
                                     bool keyed) {
  tevqKesaCbxFillValList(box, values, empty, keyed);
}

void keFakeKesa::initCbxBula(QComboBox *box, bool empty) { tevqKesaCbxFillBula(box, const_, empty); }

void keFakeKesa::initCbxPgrp(QComboBox *box, bool plain) {
  tevqKesaCbxFillPgrp(box, const_, isModuleActivate("itsg"), plain);
}

ke_xml_note_box *keFakeKesa::ensureCurrentNotes() {
  if (!notes_) {
    // The box is remembered twice: notes_ may later be replaced by the test, while ownNotes_ keeps
    // it for the destructor.
    ownNotes_ = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
    notes_ = ownNotes_;
  }
  return notes_;
}

void keFakeKesa::lookupBankName(QLineEdit *code, QLineEdit *name) {
  // Without a bank directory the name stays as it is; an empty or unknown code, by contrast,
  // clears it.
  if (!globals_ || !globals_->banken || !code || !name) return;
  const std::string text = code->text().toLatin1().toStdString();
  const tev_xml2_cel_bank *bank =
      text.empty() ? nullptr : tev_xml2_cel_banken_lookup(globals_->banken, text.c_str(), isSepa());
  if (bank && bank->bank)
    name->setText(QString::fromLatin1(bank->bank));
  else
    name->clear();
}

mx_misc_kk2 *keFakeKesa::kkLookupCurrentSa(int bn, int *code, int year, int mo) const {
  // Set before the early return, so a caller gets a defined code even without a table. Year and
  // month fall back to the current period separately.
  if (code) *code = MX_MISC_KK2_LOOKUP_UNKNOWN;
  if (!globals_ || !globals_->kk2_main) return nullptr;
  int rc = 0;
  mx_misc_kk2 *kk = mx_misc_kk2_main_lookup(globals_->kk2_main, bn, year > 0 ? year : year_,
                                            mo > 0 ? mo : mo_, &rc);
  if (code) *code = rc;
  return kk;
}

ke_xml_famt_el *keFakeKesa::lookupFamtNum(const char *text, bool &partly) {
  partly = false;
  return globals_ && globals_->famt ? famtLookup(globals_->famt, text, true, &partly) : nullptr;
}
