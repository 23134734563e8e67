#pragma once
// The pages of the company-bicycle wizard: kind of provision, the data
// (list price, leasing rate, wage type converted), the notice for a bicycle
// in addition to the salary, and the summary that computes and saves.

#include <QString>

#include "tevqKesaDialog.h"

class QLabel;
class tevQButtonGroup;
class tevQTextBrowser;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersRadWizard;

class tevqKesaPersRadWizardSeite1 : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersRadWizardSeite1(tevqKesaPersRadWizard *wizard);
  tevQButtonGroup *group() const { return bg_; }

 public slots:
  void rb_clicked(int id);

 private:
  tevqKesaPersRadWizard *wizard_;
  tevQButtonGroup *bg_;
};

class tevqKesaPersRadWizardSeite2 : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersRadWizardSeite2(tevqKesaPersRadWizard *wizard);
  // Offers the company's active wage types that are taxable or subject to
  // social insurance and are no one-off payment, net deduction or benefit in kind.
  void initCbxLohnart();
  // Takes the fields and the chosen wage type into the wizard's record.
  void syncData();
  // A typed price or rate that its field does not take as typed has been
  // shown with the field named: true. Empty fields are the summary's to
  // name.
  bool refusesTypedFigure();
  tevqKesaLineEdit *bruttoField() const { return leBrutto_; }
  tevqKesaLineEdit *rateField() const { return leRate_; }
  tevqKesaComboBox *laBox() const { return cbxLa_; }

 public slots:
  void on_brutto_changed();
  void on_le_brutto_return();
  void on_rate_changed();
  void on_le_rate_return();
  void on_cbx_la_item_activated(const QString &s);

 signals:
  void bruttoEntered();
  void rateEntered();

 private:
  tevqKesaPersRadWizard *wizard_;
  tevqKesaLineEdit *leBrutto_, *leRate_;
  tevqKesaComboBox *cbxLa_;
};

class tevqKesaPersRadWizardSeite4 : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersRadWizardSeite4(tevqKesaPersRadWizard *wizard);
};

class tevqKesaPersRadWizardSeite3 : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersRadWizardSeite3(tevqKesaPersRadWizard *wizard);
  void setLA();
  // 0, or 1 with the reason on the application's error stack.
  int saveLA();
  QString summary() const;

 private:
  tevqKesaPersRadWizard *wizard_;
  tevQTextBrowser *tb_;
};
