#pragma once
// The company-bicycle wizard ("Jobrad Nutzungsassistent"): for a bicycle
// paid by salary conversion it creates the benefit in kind (wage type 642,
// 0.25 % of the list price in whole euros) and the leasing deduction (the
// converted wage type + 800); for a bicycle given in addition to the salary
// it only tells the user that nothing is needed.

#include <string>

#include "tevqKesaWizard.h"

class tevqKesaPersRadWizardSeite1;
class tevqKesaPersRadWizardSeite2;
class tevqKesaPersRadWizardSeite3;
class tevqKesaPersRadWizardSeite4;

struct pers_rad_wizard_data {
  int art = 1;               // 1: salary conversion, 2: in addition to the salary
  int sachbezug_betrag = 0;  // monthly benefit in kind, whole euros
  int la_umwandlung = 0;     // deduction wage type: la + 800
  int la_sachbezug = 0;      // 642
  std::string brutto;        // text of the list-price field
  std::string leasingrate;   // text of the leasing-rate field
  int la = 0;                // wage type chosen for the conversion (0: none)
};

class tevqKesaPersRadWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaPersRadWizard(tevqKesaIf *kesa);
  ~tevqKesaPersRadWizard() override;

  pers_rad_wizard_data *data() { return &data_; }
  tevqKesaPersRadWizardSeite1 *seite1() const { return s1_; }
  tevqKesaPersRadWizardSeite2 *seite2() const { return s2_; }
  tevqKesaPersRadWizardSeite3 *seite3() const { return s3_; }
  tevqKesaPersRadWizardSeite4 *seite4() const { return s4_; }

  void showPage(QWidget *page) override;

 public slots:
  void back() override;
  void next() override;
  void accept() override;
  void on_brutto_entered();
  void on_rate_entered();

 private:
  void setStep(const char *step);

  pers_rad_wizard_data data_;
  tevqKesaPersRadWizardSeite1 *s1_ = nullptr;
  tevqKesaPersRadWizardSeite2 *s2_ = nullptr;
  tevqKesaPersRadWizardSeite3 *s3_ = nullptr;
  tevqKesaPersRadWizardSeite4 *s4_ = nullptr;
  bool shown_ = false;
};
