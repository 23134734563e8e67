#pragma once
// Common ground of the company-pension wizard's pages 1 to 4: the binder
// over the contract element, the keyboard-navigation group, the wizard (null
// when the page serves the tab dialog "BAV bearbeiten") and the builders of
// the page widgets. The binder writes a page into a contract element; filling
// it from one also re-runs the page's enabling rules.

#include "tevqKesaDialog.h"

class tevqKesaButtonGroup;
class tevqKesaCheckBox;
class tevqKesaDialogNav;
class tevqKesaLineEdit;
class tevqKesaPersBavEdit;
class tevqKesaPersBavWizard;
class tevqKesaXml;
struct l_xml2_el_personal_bav;
struct pers_bav_wizard_data;

class tevqKesaPersBavWizardPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  ~tevqKesaPersBavWizardPage() override;

  tevqKesaPersBavWizard *wizard() const { return wizard_; }
  // The wizard's shared record, null without a wizard.
  pers_bav_wizard_data *wizardData() const;
  // The widget bound to an element of the contract, null when none.
  QWidget *lookup(const char *tag) const;
  // The line edit bound to an element, null when none.
  tevqKesaLineEdit *field(const char *tag) const;

 public slots:
  virtual void on_validate(bool &err) = 0;
  void syncWidgets2XML(l_xml2_el_personal_bav *bav, bool &err);
  void syncXML2Widgets(l_xml2_el_personal_bav *bav, bool &err);

 protected:
  // Exactly one of wizard and host is given; location names the page class
  // in messages.
  tevqKesaPersBavWizardPage(tevqKesaPersBavWizard *wizard, tevqKesaPersBavEdit *host,
                            const char *location);

  // After the binder filled the widgets: enabling and colours as the
  // choices now say.
  virtual void refreshState() {}

  QWidget *label(const char *text, int x, int y, int w, int h, bool section);
  tevqKesaButtonGroup *group(const char *tag);
  void radio(tevqKesaButtonGroup *g, int id, const char *text, const char *help, int x, int y,
             int w, int h);
  tevqKesaLineEdit *lineEdit(const char *help, const char *tag, int type, int maxLen, int x,
                             int y, int w, int h);
  tevqKesaCheckBox *check(const char *text, const char *tag, int x, int y, int w, int h);

  tevqKesaXml *binder_;       // owned
  tevqKesaDialogNav *nav_;    // owned by the dialog

 private:
  tevqKesaPersBavWizard *wizard_;
  const char *location_;
};
