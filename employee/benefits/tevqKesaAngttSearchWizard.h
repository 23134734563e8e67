#pragma once
// The wizard "Tätigkeit ermitteln": finds the five-digit activity code of the
// 2010 activity key by a piece of the activity's name or in the whole list.
// Its users keep one wizard, call restart() before every run and read the
// chosen code with getSelected().

#include <QString>

#include "tevqKesaWizard.h"

class tevqKesaAngttSearchWizardList;
class tevqKesaAngttSearchWizardSelect;

class tevqKesaAngttSearchWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaAngttSearchWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);

  bool isConstructed() const { return constructed_; }
  // Back to the first page with an empty search text.
  void restart();
  // The code of the chosen row (empty: none).
  void getSelected(QString *out) const;

  void showPage(QWidget *page) override;

  tevqKesaAngttSearchWizardSelect *selectPage() const { return select_; }
  tevqKesaAngttSearchWizardList *listPage() const { return list_; }

 public slots:
  void on_select_selectable(bool on);
  void on_list_selectable(bool on);
  void on_select_return_pressed();
  void accept() override;

 private:
  tevqKesaAngttSearchWizardSelect *select_;  // child
  tevqKesaAngttSearchWizardList *list_;      // child
  bool constructed_ = false;
};
