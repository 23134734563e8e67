/*
 * Extends the shared social-insurance page with the fields specific to the running year, bound to
 * elements that begin with LJ_. The constructor lays them out from top to bottom with a running y,
 * starting where the common part ends. Selection lists come from kesa and the current constants
 * and are filled during construction, before the dialog loads the record over their initial
 * choice.
 */
#include "tevqKesaPersVwLj.h"

#include <cstdio>

#include "mx_const.h"
#include "mx_const_ufz_xgen.h"
#include "mx_ufz.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersVwForm.h"
#include "tevq_err.h"
#include "tevq_text.h"

tevqKesaPersVwLj::tevqKesaPersVwLj(QWidget *container, tevqKesaIf *kesa)
    : tevqKesaPersVwSvPage(container, kesa, "pers_vw_lj", "pers:vw:lj", "LJ_") {
  // buildCommon() returns the first free row. Each group then takes 25 pixels for its title and 30
  // for its fields: from y = 300 the title is at 300, the fields at 325 and the next group at 355.
  // A new group has to advance y in the same way.
  int y = buildCommon(10);
  const int x0 = 10;

  form_->group("Unfallversicherung:", y);
  y += 25;
  tevqKesaLineEdit *bgBr = form_->amount(":le_bg_br", "LJ_BG_BR", x0 + 60, y);
  form_->label("Brutto:", x0, y, 55, bgBr);
  tevqKesaLineEdit *bgSt = form_->amount(":le_bg_st", "LJ_BG_ST", x0 + 260, y, 7, 70);
  form_->label("Stunden:", x0 + 190, y, 65, bgSt);
  y += 30;

  form_->group("offene Fehlzeit", y);
  y += 25;
  // Key mode 1 stores the type's key instead of its text, and length 2 matches the "%02d" key
  // built in initCbxOfz().
  cbxOfz_ = form_->combo(":cbx_ofz", "LJ_OFZ", 1, 2, x0 + 60, y, 250);
  // An absence type the current year no longer lists stays visible.
  cbxOfz_->setInsertUnknown(true);
  initCbxOfz();
  form_->label("Fehlzeit:", x0, y, 55, cbxOfz_);
  // The form helper builds no date fields, so this one repeats its steps by hand: object name,
  // help, navigation and binding.
  auto *ofzAb = new tevqKesaLineEdit(this, ":le_ofz_ab", tevQLineEdit::Date);
  ofzAb->setObjectName(QStringLiteral(":le_ofz_ab"));
  ofzAb->setGeometry(x0 + 380, y, 90, 22);
  ofzAb->setDateFormat("%d.%m.%Y");
  ofzAb->setMaxLength(10);
  // Supplies the period's year as the default for the date field.
  if (kesa) ofzAb->setDefaultYear(kesa->currentYear());
  ofzAb->setHelp(":le_ofz_ab");
  ofzAb->setNav(nav_, 0);
  ofzAb->bindXml(binder_, "LJ_OFZ_AB");
  form_->label("ab:", x0 + 345, y, 30, ofzAb);
  y += 30;

  form_->group("von der ersten Abrechnung bei t.e.v. abweichende Stammdaten", y);
  y += 25;
  tevqKesaComboBox *bula = form_->combo(":cbx_lj_abw_bl", "LJ_ABW_BL", 0, 0, x0 + 100, y, 200);
  // Set before the box is filled, so that a stored state missing from the list can still be shown.
  bula->setInsertUnknown(true);
  if (kesa) kesa->initCbxBula(bula, true);
  form_->label("Bundesland:", x0, y, 95, bula);
  tevqKesaComboBox *pgrp = form_->combo(":cbx_lj_pgrp", "LJ_PGRP", 1, 3, x0 + 420, y, 250);
  pgrp->setInsertUnknown(true);
  if (kesa) kesa->initCbxPgrp(pgrp, false);
  form_->label("Personengruppe:", x0 + 315, y, 100, pgrp);
  y += 30;

  form_->group("Insolvenzgeldumlage", y);
  y += 25;
  tevqKesaLineEdit *ivTage = form_->days(":le_iv_tage", "LJ_IV_TAGE", x0 + 60, y);
  form_->label("Tage:", x0, y, 55, ivTage);
  tevqKesaLineEdit *ivBr = form_->amount(":le_iv_br", "LJ_IV_BR", x0 + 230, y);
  form_->label("Brutto:", x0 + 170, y, 55, ivBr);
  y += 30;

  form_->group("Mehrfachbeschäftigung", y);
  y += 25;
  tevqKesaLineEdit *fremd = form_->amount(":le_mfb_entgelt_fremd", "LJ_ENTGELT_FREMD", x0 + 110, y);
  form_->label("Fremdentgelt:", x0, y, 105, fremd);
  y += 30;

  form_->group("Sonstiges", y);
  y += 25;
  tevqKesaLineEdit *ak = form_->amount(":le_ak", "LJ_AK", x0 + 260, y);
  form_->label("Arbeitskammerbeitrag (Saarland/Bremen):", x0, y, 250, ak);

  setInputsEnabled(!readOnly());
}

// Needs kesa with loaded constants that contain an absence type with id 0, which becomes the
// initial choice.
void tevqKesaPersVwLj::initCbxOfz() {
  mx_const *c = kesa ? kesa->currentConst() : nullptr;
  TEVQ_ASSERT(c);
  TEVQ_ASSERT(c->ufz_list);
  cbxOfz_->clear();
  const bool itsg = kesa->isModuleActivate("itsg");
  for (xml2_list *l = c->ufz_list; l; l = l->next) {
    auto *t = static_cast<const mx_const_ufz *>(l->v);
    TEVQ_ASSERT(t);
    // Types flagged fl_itsg are offered only while the module "itsg" is active.
    if (!itsg && t->fl_itsg) continue;
    // Drops a type whose aid code belongs to no set of the constants. Types without such a code
    // pass, and so does id 0, which must remain selectable as "no absence".
    if (t->id != 0 && t->aid && *t->aid && !mx_ufz_aid_in_any_set(c, *t->aid)) continue;
    cbxOfz_->insertKeyItem(t->nav_select, tevq_l1(mx_ufz_shown_name(t)));
  }
  // The type is found by its id but selected by its nav_select, which is a different number: a
  // nav_select of 5 gives the key "05".
  const mx_const_ufz *none = mx_const_ufz_lookup_id(c->ufz_list, 0);
  TEVQ_ASSERT(none);
  char key[16];
  snprintf(key, sizeof key, "%02d", none->nav_select);
  cbxOfz_->setCurrentKey(key);
}
