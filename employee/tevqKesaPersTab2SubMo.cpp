/*
 * Builds the monthly pages in tab order; the absence calendar comes before the reimbursement page,
 * whose constructor takes it.
 */
#include "tevqKesaPersTab2SubMo.h"

#include "tevqKesaIf.h"
#include "tevqKesaPersErst.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersMoExtra.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersText.h"
#include "tevqKesaPersUfz.h"

tevqKesaPersTab2SubMo::tevqKesaPersTab2SubMo(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa)
    : tevqKesaPersTab2Sub(parent, kesa) {
  lg_ = new tevqKesaPersLg(this, kesa);
  addPage(lg_, "Lohn und Gehalt");
  ufz_ = new tevqKesaPersUfz(this, kesa);
  addPage(ufz_, "Urlaubs- und Fehlzeiten");
  erst_ = new tevqKesaPersErst(this, kesa, ufz_);
  addPage(erst_, "Erstattung AAG");
  // The page is built even while its module is off; without a tab it must be hidden, or it would
  // appear as a loose child widget.
  text_ = new tevqKesaPersText(this, kesa, false);
  if (kesa && kesa->isModuleActivate("texte"))
    addPage(text_, "Text");
  else
    text_->hide();
  extra_ = new tevqKesaPersMoExtra(this, kesa, 0);
  addPage(extra_, "Extras");
}

void tevqKesaPersTab2SubMo::linkUfzPage(tevqKesaPersSv *sv) { sv->setModInfoPage(ufz_); }
