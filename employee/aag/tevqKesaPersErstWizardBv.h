#pragma once
// Data page of an employment ban (BV): period, kind of ban and the expected
// date of birth.

#include "tevqKesaPersErstWizardPage.h"

class tevqKesaComboBox;

class tevqKesaPersErstWizardBv : public tevqKesaPersErstWizardPage {
  Q_OBJECT

 public:
  tevqKesaPersErstWizardBv(tevqKesaPersErstWizard *wizard, int month, const char *days);

  tevqKesaComboBox *banBox() const { return cbxArt_; }
  tevqKesaLineEdit *birthField() const { return leTerm_; }

 public slots:
  void on_art();
  void on_term();

 protected:
  bool ready() const override;
  void takeFields() override;
  void **subSlot(l_xml2_el_personal_erst *erst) const override;
  void *subRecord(const l_xml2_el_personal_erst *erst) const override;

 private:
  tevqKesaComboBox *cbxArt_ = nullptr;
  tevqKesaLineEdit *leTerm_ = nullptr;
};
