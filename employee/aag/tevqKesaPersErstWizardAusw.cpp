/*
 * Shows the outcome of the wizard's answers as rich text: either a list of problems or a summary
 * of the application. Each call of setErst saves the open windows, reads the employee file again
 * and runs the checks anew, then sets the finish button and problems_, which the wizard's accept
 * relies on.
 */
#include "tevqKesaPersErstWizardAusw.h"

#include <QPushButton>

#include "ke_xml_personal.h"
#include "pers_erst_checks.h"
#include "personal_files.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_text.h"

tevqKesaPersErstWizardAusw::tevqKesaPersErstWizardAusw(tevqKesaPersErstWizard *wizard, int month)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "erst_wizard_ausw", false),
      wizard_(wizard),
      month_(month) {
  resize(400, 300);
  initOnlineHelp("erst_wizard", nullptr, false);
  browser_ = new tevQTextBrowser(this);
  browser_->setObjectName(QStringLiteral(":tb_erst"));
  browser_->setGeometry(10, 10, 380, 270);
}

void tevqKesaPersErstWizardAusw::setErst() {
  const int pnr = kesa ? kesa->currentPnr() : 0;
  std::string name, vname, entry, failure;
  // The entry date is read from the saved employee file: the open windows
  // are saved first. A failure is one more problem, never an end.
  if (pnr < 1) {
    // A missing kesa gives pnr 0 and ends here, so the branches below can use the pointer.
    failure = "Es ist kein Mitarbeiter ausgewählt.<br>";
  } else if (kesa->save(true, true, nullptr) != 0) {
    if (!tevqKesaIf::saveToldClerk()) tevq_err("%s: save() fails", TEV_LOC);
    failure = "Die geöffneten Fenster konnten nicht gespeichert werden.<br>";
  } else {
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, kesa->currentZrDir());
    tev_el_estack *st = tev_err_new();
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st);
    tev_err_free(st);
    if (!doc || !doc->personal) {
      tevq_err("%s: personalParse() fails", TEV_LOC);
      failure = "Die Mitarbeiterdatei konnte nicht gelesen werden.<br>";
    } else {
      if (kesa->log()) kesa->log()->fileLoaded(path.c_str());
      const l_xml2_el_personal *p = doc->personal;
      name = p->name ? p->name : "";
      vname = p->vname ? p->vname : "";
      // A non-empty redat takes precedence over edat; if neither is set the entry date passed to
      // the checks is empty.
      const char *e = p->redat && *p->redat ? p->redat : p->edat;
      entry = e ? e : "";
    }
    // Name and entry date were copied into strings above, so the document can be released before
    // they are used.
    if (doc) ke_xml_personal_free(doc);
  }
  const int year = kesa ? kesa->currentYear() : 0;
  // A failure replaces the checks, since without the employee file there is no entry date to check
  // against.
  std::string problems =
      failure.empty() ? pers_erst_problems(wizard_->data(), month_, year, entry.c_str()) : failure;
  problems_ = !problems.empty();
  if (problems_)
    text_ = "<qt>Folgende Probleme/Fehler sind aufgetreten:<br> " + problems + "</qt>";
  else
    text_ = pers_erst_summary(wizard_->data(), pnr, name.c_str(), vname.c_str());
  browser_->setHtml(tevq_l1(text_));
  // Set on every visit in both directions: a button hidden because of problems reappears once the
  // clerk has gone back and corrected the data.
  wizard_->setFinishEnabled(this, !problems_);
  wizard_->finishButton()->setVisible(!problems_);
}
