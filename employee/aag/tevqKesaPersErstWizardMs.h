#pragma once
// Data page of a maternity application (MS): period, expected date of
// birth, protection period, average gross and net pay and the supplement
// per day; a new application takes the employee's maternity-benefit
// supplement as defaults.

#include "tevqKesaPersErstWizardPage.h"

struct l_xml2_el_personal;

class tevqKesaPersErstWizardMs : public tevqKesaPersErstWizardPage {
  Q_OBJECT

 public:
  tevqKesaPersErstWizardMs(tevqKesaPersErstWizard *wizard, int month, const char *days,
                           const l_xml2_el_personal *rec);

  // The defaults from the employee's supplement (rec may be null).
  void presetFromMsgz(const l_xml2_el_personal *rec);
  tevqKesaLineEdit *field(int i) const { return fields_[i]; }

 public slots:
  void on_term();
  void on_beg();
  void on_end();
  void on_br();
  void on_ne();
  void on_zs();

 protected:
  bool ready() const override;
  void takeFields() override;
  void **subSlot(l_xml2_el_personal_erst *erst) const override;
  void *subRecord(const l_xml2_el_personal_erst *erst) const override;

 private:
  // PLAN_TERM, FRIST_BEG, FRIST_END, BRUTTO, NETTO, T_SATZ.
  tevqKesaLineEdit *fields_[6] = {};
};
