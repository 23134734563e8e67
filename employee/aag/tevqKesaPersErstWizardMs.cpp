/*
 * Builds the maternity data page, whose period is bound over the application and whose six further
 * fields are bound over its ms sub-record. Defaults come first from the employee's stored
 * supplement and, if that leaves the period empty, from the month's absence days. From then on
 * edits run through the base's checkFields, which copies the fields into the wizard's answers once
 * all eight are filled.
 */
#include "tevqKesaPersErstWizardMs.h"

#include "ke_xml_personal.h"
#include "mx_const_ufz_ids.h"
#include "pers_erst_days.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaXml.h"
#include "tevq_text.h"

tevqKesaPersErstWizardMs::tevqKesaPersErstWizardMs(tevqKesaPersErstWizard *wizard, int month,
                                                   const char *days,
                                                   const l_xml2_el_personal *rec)
    : tevqKesaPersErstWizardPage(wizard, 3, MX_CONST_UFZ_ID_MUTTER, month, days,
                                 l_xml2_el_personal_erst_ms_desc, l_xml2_el_personal_erst_ms_new,
                                 l_xml2_el_personal_erst_ms_free) {
  label("Erstattung von:", 10, 15, 130);
  leVon_ = dateEdit(":le_von", 150, 10, true);
  leVon_->bindXml(erstBinder_, "FROM");
  label("bis:", 225, 15, 30);
  leBis_ = dateEdit(":le_bis", 265, 10, true);
  leBis_->bindXml(erstBinder_, "TO");
  label("mutmaßlicher Geburtstermin:", 10, 40, 130);
  // The index in fields_ is the contract here: presetFromMsgz, ready and the on_ slots all address
  // the fields by position.
  fields_[0] = dateEdit(":le_geb_term", 150, 35, false);
  fields_[0]->bindXml(subBinder_, "PLAN_TERM");
  label("Mutterschutzfrist von:", 10, 65, 130);
  fields_[1] = dateEdit(":le_fr_beg", 150, 60, false);
  fields_[1]->bindXml(subBinder_, "FRIST_BEG");
  label("bis:", 230, 65, 30);
  fields_[2] = dateEdit(":le_fr_end", 265, 60, false);
  fields_[2]->bindXml(subBinder_, "FRIST_END");
  label("durchschnittliches Brutto:", 10, 90, 130);
  fields_[3] = amountEdit(":le_d_brutto", 150, 85);
  fields_[3]->bindXml(subBinder_, "BRUTTO");
  label("durchschnittliches Netto:", 10, 115, 130);
  fields_[4] = amountEdit(":le_d_netto", 150, 110);
  fields_[4]->bindXml(subBinder_, "NETTO");
  label("täglicher Zuschuss:", 10, 140, 130);
  fields_[5] = amountEdit(":le_tg_zs", 150, 135);
  fields_[5]->bindXml(subBinder_, "T_SATZ");
  // The order decides which default wins: presetPeriodFromDays does nothing once a date is filled,
  // so the supplement's period takes precedence over the absence days.
  presetFromMsgz(rec);
  presetPeriodFromDays();
}

void tevqKesaPersErstWizardMs::presetFromMsgz(const l_xml2_el_personal *rec) {
  if (!rec || !kesa) return;
  std::string from, to;
  // On false nothing has been touched yet, so the fields stay empty for the proposal from the
  // absence days.
  if (!pers_erst_preset_from_msgz(rec, kesa->currentMo(), kesa->currentYear(), from, to)) return;
  leVon_->setText(tevq_l1(from));
  leBis_->setText(tevq_l1(to));
  // Stored directly because the textChanged signals above take the period only if ready holds, and
  // the six other fields may still be empty.
  wizard_->data().from = from;
  wizard_->data().to = to;
  // Must keep the order of fields_: entry 3, for example, goes into the gross pay field.
  const char *values[6] = {rec->msgz_plan_term, rec->msgz_s_frist_beg, rec->msgz_s_frist_end,
                           rec->msgz_brutto,    rec->msgz_netto,       rec->msgz_t_satz};
  // A value missing in the record is null and becomes an empty field, which keeps ready false.
  for (int i = 0; i < 6; ++i) fields_[i]->setVal(values[i] ? values[i] : "");
  // Checks once more after the last value is in. Called from the constructor this still reaches
  // this class's ready and takeFields, as the base is complete by then.
  checkFields();
}

bool tevqKesaPersErstWizardMs::ready() const {
  // fields_ starts out all null and index 5 is made last, so a set entry there means the whole
  // array can be read.
  if (!fields_[5]) return false;  // still being built
  if (leVon_->text().isEmpty() || leBis_->text().isEmpty()) return false;
  for (auto *f : fields_)
    if (f->text().isEmpty()) return false;
  return true;
}

void tevqKesaPersErstWizardMs::takeFields() {
  on_term();
  on_beg();
  on_end();
  on_br();
  on_ne();
  on_zs();
}

void tevqKesaPersErstWizardMs::on_term() { wizard_->data().plan_term = textOf(fields_[0]); }
void tevqKesaPersErstWizardMs::on_beg() { wizard_->data().frist_beg = textOf(fields_[1]); }
void tevqKesaPersErstWizardMs::on_end() { wizard_->data().frist_end = textOf(fields_[2]); }
void tevqKesaPersErstWizardMs::on_br() { wizard_->data().brutto = textOf(fields_[3]); }
void tevqKesaPersErstWizardMs::on_ne() { wizard_->data().netto = textOf(fields_[4]); }
void tevqKesaPersErstWizardMs::on_zs() { wizard_->data().t_satz = textOf(fields_[5]); }

void **tevqKesaPersErstWizardMs::subSlot(l_xml2_el_personal_erst *erst) const {
  return reinterpret_cast<void **>(&erst->ms);
}

void *tevqKesaPersErstWizardMs::subRecord(const l_xml2_el_personal_erst *erst) const {
  return erst->ms;
}
