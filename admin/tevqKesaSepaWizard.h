#pragma once
// The SEPA conversion wizard: turns the account numbers and bank codes of
// the current company's period into IBAN and BIC, once per company.

#include "tevqKesaWizard.h"

class tevqKesaSepaWizardDo;
class tevqKesaSepaWizardSelect;

class tevqKesaSepaWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // parent: the main window.
  explicit tevqKesaSepaWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaSepaWizard() override;

  bool constructed() const { return constructed_; }
  tevqKesaSepaWizardSelect *selectPage() const { return select_; }
  tevqKesaSepaWizardDo *doPage() const { return do_; }
  void showPage(QWidget *page) override;

 public slots:
  void on_cb_do_clicked();

 protected slots:
  void next() override;

 private:
  bool constructed_ = false;
  tevqKesaSepaWizardSelect *select_;
  tevqKesaSepaWizardDo *do_;
};
