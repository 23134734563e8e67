/*
 * Builds the data page for an illness and tells its base page when the input is complete and where
 * the krank sub-record sits. The period is bound over the application, while cause, first-day tick
 * and hours are bound over the sub-record. Date edits and a chosen cause pass through the base's
 * checkFields, which calls takeFields once ready holds; the tick also writes its answer directly.
 */
#include "tevqKesaPersErstWizardKrank.h"

#include "ke_xml_personal.h"
#include "mx_const_ufz_ids.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaXml.h"
#include "tevq_text.h"

tevqKesaPersErstWizardKrank::tevqKesaPersErstWizardKrank(tevqKesaPersErstWizard *wizard,
                                                         int month, const char *days)
    : tevqKesaPersErstWizardPage(wizard, 1, MX_CONST_UFZ_ID_LFZ, month, days,
                                 l_xml2_el_personal_erst_kr_desc, l_xml2_el_personal_erst_kr_new,
                                 l_xml2_el_personal_erst_kr_free) {
  label("Krank ab:", 10, 15, 130);
  leVon_ = dateEdit(":le_von", 150, 10, true);
  leVon_->bindXml(erstBinder_, "FROM");
  label("bis:", 225, 15, 35);
  leBis_ = dateEdit(":le_bis", 270, 10, true);
  leBis_->bindXml(erstBinder_, "TO");
  label("Krankheitsursache:", 10, 40, 130);
  cbxUrs_ = new tevqKesaComboBox(false, this, ":cbx_urs");
  cbxUrs_->setObjectName(QStringLiteral(":cbx_urs"));
  cbxUrs_->setGeometry(150, 35, 185, 20);
  cbxUrs_->setKeyMode(1);
  cbxUrs_->setKeyLen(1);
  cbxUrs_->insertKeyItem(0, QStringLiteral("normale Krankheit"));
  cbxUrs_->insertKeyItem(1, QStringLiteral("Schädigung durch Dritte"));
  cbxUrs_->insertKeyItem(2, QStringLiteral("Arbeitsunfall/Berufskrankheit"));
  cbxUrs_->setHelp(":cbx_urs");
  cbxUrs_->bindXml(subBinder_, "URSACHE");
  connect(cbxUrs_, qOverload<int>(&QComboBox::activated), this,
          &tevqKesaPersErstWizardKrank::cbx_activated);
  cb1Tag_ = new tevqKesaCheckBox("am 1. Tag der Krankheit wurde noch gearbeitet", this);
  cb1Tag_->setObjectName(QStringLiteral(":cb_1_tag"));
  cb1Tag_->setGeometry(10, 65, 350, 15);
  cb1Tag_->setHelp(":cb_1_tag");
  cb1Tag_->bindXml(subBinder_, "TAG_EINS");
  // Not tied to checkFields: the tick has no part in ready, so a change cannot alter whether
  // "Weiter" is enabled.
  connect(cb1Tag_, &QCheckBox::toggled, this, &tevqKesaPersErstWizardKrank::on_1_tag);
  leStdN_ = amountEdit(":le_std_n", 150, 85, 4);
  leStdN_->bindXml(subBinder_, "STD_N");
  leStdN_->hide();
  presetPeriodFromDays();
}

bool tevqKesaPersErstWizardKrank::ready() const {
  if (!cbxUrs_) return false;  // still being built
  // Period and cause are enough; the tick and the hours may stay empty.
  return !leVon_->text().isEmpty() && !leBis_->text().isEmpty() &&
         !cbxUrs_->currentText().isEmpty();
}

// Called by checkFields when ready holds. on_1_tag is repeated here because a box that was never
// clicked sends no toggled signal.
void tevqKesaPersErstWizardKrank::takeFields() {
  on_urs();
  on_1_tag();
  wizard_->data().std_n = textOf(leStdN_);
}

void tevqKesaPersErstWizardKrank::on_1_tag() { wizard_->data().tag_eins = cb1Tag_->isChecked(); }

void tevqKesaPersErstWizardKrank::on_urs() {
  // Cuts the shown text to one character, matching the key length of 1 set in the constructor.
  wizard_->data().ursache = tevq_std(cbxUrs_->currentText().left(1));
}

void **tevqKesaPersErstWizardKrank::subSlot(l_xml2_el_personal_erst *erst) const {
  return reinterpret_cast<void **>(&erst->krank);
}

// May be null for an application without illness data; fill then shows an empty record in its
// place.
void *tevqKesaPersErstWizardKrank::subRecord(const l_xml2_el_personal_erst *erst) const {
  return erst->krank;
}
