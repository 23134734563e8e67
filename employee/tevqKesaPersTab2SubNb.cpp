/*
 * Builds the pages for correcting a past month and links them: the absence calendar serves the
 * reimbursement and the social insurance page, the fixed wage types page serves the wage page. A
 * page without a tab stays a child of the sub tab and is hidden, or it would show on top of it.
 */
#include "tevqKesaPersTab2SubNb.h"

#include "tevqKesaIf.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersErst.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersMoExtra.h"
#include "tevqKesaPersMoNbExtra2.h"
#include "tevqKesaPersSteuer.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersSv2.h"
#include "tevqKesaPersText.h"
#include "tevqKesaPersUfz.h"

tevqKesaPersTab2SubNb::tevqKesaPersTab2SubNb(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa)
    : tevqKesaPersTab2Sub(parent, kesa) {
  lg_ = new tevqKesaPersLg(this, kesa);
  addPage(lg_, "Lohn und Gehalt");
  ufz_ = new tevqKesaPersUfz(this, kesa);
  addPage(ufz_, "Urlaubs- und Fehlzeiten");
  steuer_ = new tevqKesaPersSteuer(this, kesa);
  addPage(steuer_, "Steuer");
  sv_ = new tevqKesaPersSv(this, kesa);
  addPage(sv_, "SV");
  sv2_ = new tevqKesaPersSv2(this, kesa, 1);
  addPage(sv2_, "SV 2");
  erst_ = new tevqKesaPersErst(this, kesa, ufz_);
  addPage(erst_, "Erst. AAG");
  text_ = new tevqKesaPersText(this, kesa, false);
  if (kesa && kesa->isModuleActivate("texte"))
    addPage(text_, "Text");
  else
    text_->hide();
  extra_ = new tevqKesaPersMoExtra(this, kesa, 1);
  addPage(extra_, "Extras");
  // The page tells from its own field groups whether it deserves a tab, so it has to exist first.
  extra2_ = new tevqKesaPersMoNbExtra2(this, kesa);
  if (extra2_->anyModuleFieldGroupActive())
    addPage(extra2_, "Extras 2");
  else
    extra2_->hide();
  // The general data and the fixed wage types of the recalculated month are
  // filled and written back without a tab.
  common_ = new tevqKesaPersCommon(this, kesa, 1);
  common_->hide();
  fix_ = new tevqKesaPersFix(this, kesa);
  fix_->hide();
  // Wired here because the fixed wage types page is built last.
  lg_->setFixPage(fix_);
  sv_->setModInfoPage(ufz_);
}
