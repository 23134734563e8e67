#pragma once
// Data page of an illness with continued pay (KRANK): period, cause, and
// whether the employee still worked on the first day.

#include "tevqKesaPersErstWizardPage.h"

class tevqKesaCheckBox;
class tevqKesaComboBox;

class tevqKesaPersErstWizardKrank : public tevqKesaPersErstWizardPage {
  Q_OBJECT

 public:
  tevqKesaPersErstWizardKrank(tevqKesaPersErstWizard *wizard, int month, const char *days);

  tevqKesaComboBox *causeBox() const { return cbxUrs_; }
  tevqKesaCheckBox *firstDayBox() const { return cb1Tag_; }

 public slots:
  void on_1_tag();
  void on_urs();

 protected:
  bool ready() const override;
  void takeFields() override;
  void **subSlot(l_xml2_el_personal_erst *erst) const override;
  void *subRecord(const l_xml2_el_personal_erst *erst) const override;

 private:
  tevqKesaComboBox *cbxUrs_ = nullptr;
  tevqKesaCheckBox *cb1Tag_ = nullptr;
  tevqKesaLineEdit *leStdN_ = nullptr;
};
