#pragma once
// The five-step wizard that records a new company-pension contract ("BAV")
// for the current employee: contract, subsidy, conversion and payment pages,
// then a summary; "Speichern" stores the contract at the head of the
// employee's BAV_LIST in the master file of the current period. It computes
// nothing and creates no wage types.

#include "tevqKesaWizard.h"

struct l_xml2_el_personal_bav;
struct pers_bav_wizard_data;
class tevqKesaPersBavWizardSeite1;
class tevqKesaPersBavWizardSeite2;
class tevqKesaPersBavWizardSeite3;
class tevqKesaPersBavWizardSeite4;
class tevqKesaPersBavWizardSeite5;

class tevqKesaPersBavWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaPersBavWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaPersBavWizard() override;

  // Whether the wizard may open now: an employee is selected, the current
  // period can be changed, and the employee's master file is readable, not
  // marked deleted and of a person group the user may edit; otherwise the
  // user is told why.
  static bool mayOpen(tevqKesaIf *kesa);

  bool isConstructed() const { return constructed_; }
  pers_bav_wizard_data *data() const { return data_; }
  tevqKesaPersBavWizardSeite1 *seite1() const { return seite1_; }
  tevqKesaPersBavWizardSeite2 *seite2() const { return seite2_; }
  tevqKesaPersBavWizardSeite3 *seite3() const { return seite3_; }
  tevqKesaPersBavWizardSeite4 *seite4() const { return seite4_; }
  tevqKesaPersBavWizardSeite5 *seite5() const { return seite5_; }

  // Saves the open windows, reads the employee's master file, adds the new
  // contract at the head of BAV_LIST and writes the file; 0 on success, 1
  // (with the trail on the error stack) when nothing or not all was stored.
  int save();

  void showPage(QWidget *page) override;

 public slots:
  void accept() override;
  void back() override;
  void next() override;

 signals:
  void syncWidgets2XML(l_xml2_el_personal_bav *bav, bool &err);
  void syncXML2Widgets(l_xml2_el_personal_bav *bav, bool &err);

 private:
  void setStep(int step);

  pers_bav_wizard_data *data_;  // owned
  tevqKesaPersBavWizardSeite1 *seite1_ = nullptr;  // pages: children
  tevqKesaPersBavWizardSeite2 *seite2_ = nullptr;
  tevqKesaPersBavWizardSeite3 *seite3_ = nullptr;
  tevqKesaPersBavWizardSeite4 *seite4_ = nullptr;
  tevqKesaPersBavWizardSeite5 *seite5_ = nullptr;
  bool constructed_ = false;
  bool shown_ = false;  // a page has been shown
};
