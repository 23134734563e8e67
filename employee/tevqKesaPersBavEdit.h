#pragma once
// The tab dialog "BAV bearbeiten": pages 1 to 4 of the company-pension
// wizard over one contract. It never changes the employee record; the
// contracts page takes the result through syncWidgets2XML after "Schließen".

#include "tevqKesaTabDialog.h"

struct l_xml2_el_personal_bav;
class tevqKesaPersBavWizardPage;

class tevqKesaPersBavEdit : public tevqKesaTabDialog {
  Q_OBJECT

 public:
  // parent: the main window's widget (may be null); contract: the row's
  // contract (not owned, not changed here).
  tevqKesaPersBavEdit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_personal_bav *contract);

  bool isOk() const { return ok_; }
  // The pages write into contract; 0 (the pages report their own failures).
  int syncWidgets2XML(l_xml2_el_personal_bav *contract);
  tevqKesaPersBavWizardPage *page(int i) const { return pages_[i]; }

 private slots:
  void on_complete();

 signals:
  void syncWidgets2XML(l_xml2_el_personal_bav *contract, bool &err);
  void syncXML2Widgets(l_xml2_el_personal_bav *contract, bool &err);
  void validate(bool &err);

 private:
  bool ok_ = false;
  tevqKesaPersBavWizardPage *pages_[4] = {};  // children
};
