// The company commands of the main window: a new company through the
// new-company wizard and the change to another company through the chooser.

#include <QDialog>

#include "tev_estack.h"
#include "tevQApplication.h"
#include "tevqKesaFirmaChange.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_format.h"
#include "tevq_std.h"

// Carries out the two commands that swap the current company, then brings the main window in line
// with it. Both call setCurrent() first and syncCurrent() after it, since the second works on what
// the first has set. The wizard path steps out of the old company and later enters either the new
// one or the old one again. The chooser path leaves the current company alone until the spool has
// named a period for the chosen one.
void tevqKesaState::on_new_firma() {
  if (runMode_ == TEVQ_KESA_RUN_INTERACTIVE &&
      AskDialogConditional(TEVQ_KESA_CINFO_NEW_FIRMA, "Nein, Abbrechen", "Ja, fortsetzen", nullptr,
                           1, 11,
                           "<qt>Die Neuanlage einer Firma darf nur für Firmen vorgenommen werden, "
                           "die <b>Neukunden</b> sind und für die noch <b>keine</b> Abrechnung "
                           "über t.e.v. erstellt wurde.<p>Wollen Sie die Neuanlage einer Firma "
                           "fortsetzen?</qt>") != 11)
    return;
  // Kept so that a cancelled or failed wizard can return to the same company and period.
  const int oldFkn = currentFKN_, oldYear = currentYear_, oldMonth = currentMonth_;
  // No company is current while the wizard runs.
  setCurrent(0, oldYear, oldMonth);
  syncCurrent(false);
  tevqKesaFirmaNew wiz(this, cmdParent_);
  if (!wiz.isOk()) {
    tevq_err("%s: tevqKesaFirmaNew constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    setCurrent(oldFkn, oldYear, oldMonth);
    syncCurrent(false);
    return;
  }
  if (tevq_execDialog(&wiz) == QDialog::Accepted) {
    setCurrent(wiz.newFkn(), wiz.year(), wiz.month());
    log_.info("new firm created");
  } else {
    setCurrent(oldFkn, oldYear, oldMonth);
  }
  zrLogPeriod();
  emit raiseRequested();
  syncCurrent(true);
  showStartNotes();
}

void tevqKesaState::on_select_firma() {
  tevqKesaFirmaChange dlg(cmdParent_, this);
  const bool accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
  const int fkn = dlg.fkn();
  // Number 0 or the company already open changes nothing; the window is just raised.
  if (accepted && fkn != 0 && fkn != currentFKN_) {
    int year = 0, month = 0;
    // The period must be known before setCurrent(), so a company without one is refused while the
    // old one is still current.
    if (!spool_ || !spool_->getLastZr(fkn, &year, &month)) {
      tevq_stdError("Die Firma %06d enthält keine Abrechnungsdaten - Wechsel nicht möglich!", fkn);
    } else {
      setCurrent(fkn, year, month);
      log_.info("changed to another firm");
      zrLogPeriod();
      syncCurrent(true);
      showStartNotes();
      emit firmaChanged(fkn);
      const char *name = spool_->firmaName(fkn);
      const std::string text =
          tevq_format(512, "Es wurde zur Firma '%06d %s' gewechselt.", fkn, name ? name : "");
      showConditionalInfo(TEVQ_KESA_CINFO_CHANGE_FIRMA, true, text.c_str());
    }
  }
  emit raiseRequested();
}
