/*
 * Gives the benefit wizards their common access to the files of the current employee, from the
 * check before opening to the save at the end. Reads of the master file go through one helper,
 * which logs the load and hands back an owned document. The save keeps a strict order: open
 * windows, reading, company, employee file, then the signal to reload. Failures are pushed on an
 * error stack, and the return value tells the caller to stop. The last functions handle the page
 * changes and error reports of the wizard frames.
 */
#include "tevqKesaBenefitFiles.h"

#include <strings.h>

#include <QPushButton>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "firma_files.h"
#include "globals_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPers.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "globals.h"
#include "tevQApplication.h"
#include "tevqKesaWizard.h"

namespace {

// Lets the early returns in this code free the parsed document by themselves.
struct BenefitDocFree {
  void operator()(ke_xml_personal *d) const { ke_xml_personal_free(d); }
};
using BenefitDoc = std::unique_ptr<ke_xml_personal, BenefitDocFree>;

// The master file of the employee, read (null with a line pushed).
BenefitDoc benefitReadMaster(tevqKesaIf *kesa, int pnr, std::string *path, tev_el_estack *st,
                             tev_file_stamp *stamp = nullptr) {
  *path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, kesa->currentZrDir());
  BenefitDoc doc(personalParseStamped(path->c_str(), kesa->currentFkn(), stamp, st));
  // A document without an employee record counts as unreadable; it is freed on return, so a
  // non-null result has a usable personal.
  if (!doc || !doc->personal) {
    tev_err_push(st, -1, "%s: personalParse('%s') fails", TEV_LOC, path->c_str());
    return nullptr;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path->c_str());
  return doc;
}

// Compares as numbers, so a company entry "007" matches 7. A null company has no wage types.
bool benefitFirmaHasLa(const l_xml2_el_firma *firma, int la) {
  for (const xml2_list *l = firma ? firma->la_list : nullptr; l; l = l->next) {
    const auto *f = static_cast<const l_xml2_el_firma_la *>(l->v);
    if (f && f->la && atoi(f->la) == la) return true;
  }
  return false;
}

}  // namespace

ke_xml_personal *tevqKesaBenefitReadMaster(tevqKesaIf *kesa, int pnr, std::string *path,
                                           tev_el_estack *estack, tev_file_stamp *stamp) {
  // Hands ownership to the caller, as the smart pointer type is private to this code.
  return benefitReadMaster(kesa, pnr, path, estack, stamp).release();
}

tev_el_estack *tevqKesaBenefitErrStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

int tevqKesaBenefitListDir(const char *dir, std::vector<std::string> *names,
                           tev_el_estack *estack) {
  names->clear();
  if (tevqKesaSpool::listFiles(dir, names, estack) != 0) {
    tev_err_push(estack, -1, "%s: listFiles('%s') fails", TEV_LOC, dir);
    return 1;
  }
  // The byte comparison breaks ties: "A.xml" and "a.xml" are equal without case, and "A.xml" comes
  // first. Without it their order would depend on how the folder was listed.
  std::stable_sort(names->begin(), names->end(), [](const std::string &a, const std::string &b) {
    const int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
  });
  return 0;
}

int tevqKesaBenefitScan(tevqKesaIf *kesa, int pnr, unsigned skip,
                        std::vector<tevqKesaBenefitFile> *files, tev_el_estack *estack) {
  files->clear();
  const std::string dir = kesa->currentZrDir();
  std::vector<std::string> names;
  if (tevqKesaBenefitListDir(dir.c_str(), &names, estack) != 0) return 1;
  for (const std::string &name : names) {
    int p = 0, kind = -1;
    tevqKesaSpool::parseFileName(name.c_str(), &p, nullptr, nullptr, &kind);
    // A name that yields no employee number leaves p at 0 and is passed over, even if the caller
    // asked for 0.
    if (p == 0 || p != pnr) continue;
    // Must come before the shift below, which would be undefined for the initial kind of -1.
    if (kind < SPOOL_FT_PERSONAL || kind > SPOOL_FT_PERSONAL_LSUM) continue;
    // Bit n of skip stands for kind n: TEVQ_BENEFIT_SKIP_RECALC is 2 + 4 + 8 = 14 and leaves out
    // kinds 1, 2 and 3.
    if (skip & (1u << kind)) continue;
    files->push_back({dir + "/" + name, kind});
  }
  return 0;
}

// Tests what is known in memory first and reads the file only when an employee is chosen and the
// period is open. The deletion mark and the person group come from the file, so they can only be
// checked after that. The document is dropped on return; a later save has to read it again.
bool tevqKesaBenefitGuard(tevqKesaIf *kesa) {
  const int pnr = kesa ? kesa->currentPnr() : 0;
  if (pnr < 1) {
    tevq_stdWarning("Bitte wählen Sie zuerst einen Mitarbeiter aus.");
    return false;
  }
  if (kesa->isReadOnly()) {
    tevq_stdWarning("Der gewählte Abrechnungszeitraum kann nicht geändert werden. "
                    "Der Assistent kann daher nicht verwendet werden.");
    return false;
  }
  std::string path;
  BenefitDoc doc = benefitReadMaster(kesa, pnr, &path, tevqKesaBenefitErrStack());
  if (!doc) {
    tevq_errMessage("Die Personaldatei des Mitarbeiters kann nicht gelesen werden.",
                    tevqKesaBenefitErrStack());
    return false;
  }
  const l_xml2_el_personal *p = doc->personal;
  // Any non-empty text counts as the mark.
  if (p->is_del && *p->is_del) {
    tevq_stdWarning("Der Mitarbeiter ist zum Löschen vorgemerkt. "
                    "Der Assistent kann daher nicht verwendet werden.");
    return false;
  }
  // A missing or empty group is passed on as -1, which keeps it apart from a group 0.
  const int pgrp = p->pgrp && *p->pgrp ? atoi(p->pgrp) : -1;
  if (!kesa->isPermitted(TEVQ_KESA_PERM_PSGRP, -1, pgrp)) {
    tevq_stdWarning("Sie haben keine Berechtigung für die Personengruppe dieses Mitarbeiters. "
                    "Der Assistent kann daher nicht verwendet werden.");
    return false;
  }
  return true;
}

// The open windows are saved first, so that the master file read next already holds their edits.
// The company is written before the employee, so that the employee's file does not name a wage
// type the company has yet to store. If the employee's file then fails, the company keeps the
// added wage types; a repeated call finds them there and does not add them twice.
int tevqKesaBenefitSaveLa(tevqKesaIf *kesa, const std::vector<tevqKesaBenefitLa> &las,
                          const char *where) {
  if (kesa->save(true, true, nullptr) != 0) {
    tevq_err("%s: tevqKesa::save() fails", where);
    return 1;
  }
  const int pnr = kesa->currentPnr();
  l_xml2_el_firma *firma = kesa->currentFirma();
  if (pnr < 1 || !firma) {
    tevq_err("%s: no current employee or company", where);
    return 1;
  }
  // Everything is read before anything is written.
  std::string path;
  // Records the version of the file as read; the checked save below compares with it, so that a
  // change made meanwhile by another program is not overwritten.
  tev_file_stamp stamp;
  BenefitDoc doc = benefitReadMaster(kesa, pnr, &path, tevqKesaBenefitErrStack(), &stamp);
  if (!doc) {
    tevq_err("%s: personalParse() fails", where);
    return 1;
  }

  // Company wage types: the default wage types the company lacks.
  std::vector<const l_xml2_el_firma_la_def *> missing;
  // Only collects; the company's list is extended after the loop. A default missing for the last
  // wage type thus leaves the list as it was.
  for (const tevqKesaBenefitLa &b : las) {
    if (benefitFirmaHasLa(firma, b.la)) continue;
    const l_xml2_el_firma_la_def *def = kesa->lookupDefLa(b.la, -1);
    if (!def) {
      tevq_err("%s: default wage type %03d missing", where, b.la);
      tevq_err("Die Lohnart %03d fehlt in der Firma und in den Standardlohnarten des Jahres %d.",
               b.la, kesa->currentYear());
      return 1;
    }
    // The same wage type may occur twice in las. Its default is then added to the company once,
    // while the employee still gets both entries.
    if (std::find(missing.begin(), missing.end(), def) == missing.end()) missing.push_back(def);
  }
  const ke_xml_def_la *table = nullptr;
  if (Globals *g = kesa->globals()) table = defLaForYear(g->def_la, kesa->currentYear());
  for (const l_xml2_el_firma_la_def *def : missing)
    tev_xml2_el_list_append(&firma->la_list, firmaNewDefaultLa(table, def));
  if (kesa->saveFirmaXML(0) != 0) {
    tevq_err("%s: saveFirmaXML() fails", where);
    return 1;
  }

  // The employee's master file.
  l_xml2_el_personal *p = doc->personal;
  int seq = 0;
  // Continues after the highest number in use instead of counting entries: with 1, 2 and 5
  // present, the new ones get 6 and 7.
  for (xml2_list *l = p->la2_list; l; l = l->next) {
    const auto *e = static_cast<const l_xml2_el_personal_la2 *>(l->v);
    if (e && e->seqnr) seq = std::max(seq, atoi(e->seqnr));
  }
  char from[16];
  // Month and year with leading zeros, for example "03.2024" for March 2024.
  snprintf(from, sizeof from, "%.2d.%.4d", kesa->currentMo(), kesa->currentYear());
  for (const tevqKesaBenefitLa &b : las) {
    auto *e = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    char num[16];
    snprintf(num, sizeof num, "%d", ++seq);
    ke_xml_set_text(&e->seqnr, num);
    // Wage types are written with at least three digits: 7 becomes "007".
    snprintf(num, sizeof num, "%.3d", b.la);
    ke_xml_set_text(&e->la, num);
    ke_xml_set_text(&e->betrag, b.betrag.c_str());
    ke_xml_set_text(&e->valid_from, from);
    tev_xml2_el_list_append(&p->la2_list, e);
  }
  if (savePersonalXMLChecked(p, path.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE, &stamp,
                             tevqKesaBenefitErrStack()) != 0) {
    // This cause gets its own message to the user; the error line and the return value are the
    // same as for other failures.
    if (tev_err_has_code(tevqKesaBenefitErrStack(), TEV_ERR_FILE_CHANGED))
      tevqKesaPers::tellChangedElsewhere(path, pnr, p);
    tevq_err("%s: savePersonalXML() fails", where);
    return 1;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
  // Sent only after the file is written, because the open windows read it again.
  kesa->emitPersChanged();
  return 0;
}

void tevqKesaBenefitWizardSetUp(tevqKesaWizard *w, int width, int height, const QString &caption) {
  w->finishButton()->setText(QStringLiteral("Weiter"));
  w->resize(width, height);
  w->setWindowTitle(caption);
}

// Both flags belong to the frame's showPage(): shown lasts as long as the wizard, again is reset
// by each call. When again comes back true the frame must return at once, or it would move on from
// a page that asked to stay.
QWidget *tevqKesaBenefitLeavingPage(tevqKesaWizard *w, QWidget *page, bool *shown, bool *again) {
  *again = false;
  if (*shown && page && page == w->currentPage()) {
    // Names the base class so that the call bypasses the frame's own showPage(), which would
    // otherwise come back here without end.
    w->tevQWizard::showPage(page);
    *again = true;
    return page;
  }
  // On the first show the result is null even if the wizard already has a current page, so the
  // frame treats it as the opening.
  QWidget *cur = *shown ? w->currentPage() : nullptr;
  *shown = true;
  return cur;
}

void tevqKesaBenefitSaveFailed(const char *call, const char *where) {
  // The open windows' save was refused and the clerk told why.
  if (tevqKesaIf::saveToldClerk()) return;
  tevq_err("%s: %s() fails", where, call);
  tevq_internalError(where);
}
