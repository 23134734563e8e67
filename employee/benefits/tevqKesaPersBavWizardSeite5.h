#pragma once
// Step 5 of the company-pension wizard: an HTML summary of what steps 1 to
// 4 recorded, rebuilt each time the wizard moves from step 4 to step 5. It
// writes nothing into the contract.

#include "tevqKesaDialog.h"

class tevQTextBrowser;
class tevqKesaPersBavWizard;
struct l_xml2_el_personal_bav;

class tevqKesaPersBavWizardSeite5 : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersBavWizardSeite5(tevqKesaPersBavWizard *wizard);

  // Builds the summary and shows it; 0, or 1 with the trail on the error
  // stack when no employee is selected or the employee file cannot be read.
  int erstelle_zusammenfassung();
  tevQTextBrowser *browser() const { return browser_; }

 public slots:
  void syncWidgets2XML(l_xml2_el_personal_bav *bav, bool &err);
  void syncXML2Widgets(l_xml2_el_personal_bav *bav, bool &err);

 private:
  tevqKesaPersBavWizard *wizard_;
  tevQTextBrowser *browser_;  // child
};
