#pragma once
// Stand-in for the pages of the company-pension wizard until the benefit
// wizards are built: one page shows the contract elements it owns as plain
// text fields bound to the contract record. In their dialog variant the
// pages answer the signals of the edit dialog "BAV bearbeiten"; in the
// wizard variant the stand-in wizard calls them directly.

#include "tevqKesaDialog.h"

class tevqKesaPersBavEdit;
class tevqKesaXml;
struct l_xml2_el_personal_bav;

class tevqKesaPersBavWizardPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  // tags: the null-terminated element names of the page.
  tevqKesaPersBavWizardPage(QWidget *parent, tevqKesaIf *kesa, const char *const *tags);
  ~tevqKesaPersBavWizardPage() override;

  // Connects the edit dialog's three signals to the slots.
  void connectDialog(tevqKesaPersBavEdit *dialog);
  // The field of an element, null when the page has none.
  class tevqKesaLineEdit *field(const char *tag) const;

 public slots:
  void syncXML2Widgets(l_xml2_el_personal_bav *bav, bool &err);
  void syncWidgets2XML(l_xml2_el_personal_bav *bav, bool &err);
  void on_validate(bool &err);

 private:
  tevqKesaXml *binder_;  // owned
};
