/*
 * Builds the data page for an employment ban and supplies the four hooks its base page calls. The
 * two period fields are bound over the application itself, the kind of ban and the expected birth
 * date over its bv sub-record. An edit or a choice in the box leads to the base's checkFields,
 * which asks ready and, if that holds, has takeFields copy the input into the wizard's answers.
 */
#include "tevqKesaPersErstWizardBv.h"

#include "ke_xml_personal.h"
#include "mx_const_ufz_ids.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaXml.h"
#include "tevq_text.h"

tevqKesaPersErstWizardBv::tevqKesaPersErstWizardBv(tevqKesaPersErstWizard *wizard, int month,
                                                   const char *days)
    : tevqKesaPersErstWizardPage(wizard, 2, MX_CONST_UFZ_ID_BV, month, days,
                                 l_xml2_el_personal_erst_bv_desc, l_xml2_el_personal_erst_bv_new,
                                 l_xml2_el_personal_erst_bv_free) {
  label("Beschäftigungsverbot von:", 10, 15, 130);
  leVon_ = dateEdit(":le_von", 150, 10, true);
  leVon_->bindXml(erstBinder_, "FROM");
  label("bis:", 225, 15, 30);
  leBis_ = dateEdit(":le_bis", 265, 10, true);
  leBis_->bindXml(erstBinder_, "TO");
  label("Art des Verbotes:", 10, 40, 130);
  cbxArt_ = new tevqKesaComboBox(false, this, ":cbx_art_bv");
  cbxArt_->setObjectName(QStringLiteral(":cbx_art_bv"));
  cbxArt_->setGeometry(150, 35, 110, 20);
  cbxArt_->setKeyMode(1);
  cbxArt_->setKeyLen(1);
  cbxArt_->insertKeyItem(1, QStringLiteral("generelles"));
  cbxArt_->insertKeyItem(2, QStringLiteral("individuelles"));
  cbxArt_->setHelp(":cbx_art_bv");
  cbxArt_->bindXml(subBinder_, "ART_BV");
  connect(cbxArt_, qOverload<int>(&QComboBox::activated), this,
          &tevqKesaPersErstWizardBv::cbx_activated);
  label("mutmaßlicher Geburtstermin:", 10, 65, 130);
  // No default month for this date: unlike the period, it need not lie in the processed month.
  leTerm_ = dateEdit(":le_geb_term", 150, 60, false);
  leTerm_->bindXml(subBinder_, "PLAN_TERM");
  // Comes last because setting the dates fires textChanged, which runs ready over the other
  // widgets.
  presetPeriodFromDays();
}

bool tevqKesaPersErstWizardBv::ready() const {
  // leTerm_ is the last widget made, so once it is set the other three exist too.
  if (!leTerm_) return false;  // still being built
  return !leVon_->text().isEmpty() && !leBis_->text().isEmpty() &&
         !cbxArt_->currentText().isEmpty() && !leTerm_->text().isEmpty();
}

void tevqKesaPersErstWizardBv::takeFields() {
  on_art();
  on_term();
}

void tevqKesaPersErstWizardBv::on_art() {
  wizard_->data().art_bv = tevq_std(cbxArt_->currentText().left(1));
}

void tevqKesaPersErstWizardBv::on_term() { wizard_->data().plan_term = textOf(leTerm_); }

// Hands out the address of the pointer, not the record, so that saving can work on a slot that is
// still null.
void **tevqKesaPersErstWizardBv::subSlot(l_xml2_el_personal_erst *erst) const {
  return reinterpret_cast<void **>(&erst->bv);
}

void *tevqKesaPersErstWizardBv::subRecord(const l_xml2_el_personal_erst *erst) const {
  return erst->bv;
}
