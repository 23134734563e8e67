#pragma once
// The start wizard: greets a user without a company of their own and asks
// what to do first. It only collects the choice; the main window acts on it.

#include "tevqKesaWizard.h"

class tevqKesaStartWizardSelect;

class tevqKesaStartWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // parent: the main window.
  explicit tevqKesaStartWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaStartWizard() override;

  bool constructed() const { return constructed_; }
  // 1 new company, 3 import, 4 restore, 5 sample company; 0 until accepted.
  int choice() const { return choice_; }
  tevqKesaStartWizardSelect *selectPage() const { return select_; }
  void showPage(QWidget *page) override;

 public slots:
  void accept() override;

 protected slots:
  void back() override;
  void next() override;

 private:
  int choice_ = 0;
  bool constructed_ = false;
  tevqKesaStartWizardSelect *select_;
};
