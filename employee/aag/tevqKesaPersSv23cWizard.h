#pragma once
// The wizard for income under section 23c SGB IV (pay received while a
// wage-replacement benefit is drawn): a frame with a single start page for
// now. It reads and writes no data.

#include <QString>

#include "tevqKesaWizard.h"

class tevqKesaPersSv23cWizardSt;

class tevqKesaPersSv23cWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaPersSv23cWizard(tevqKesaIf *kesa);
  ~tevqKesaPersSv23cWizard() override;

  // Adds the arguments to the step number and the step count and returns
  // " n von m" of the new values.
  static QString stepText(int addStep, int addCount);

  tevqKesaPersSv23cWizardSt *startPage() const { return start_; }

  // Class-wide state of the wizard.
  static int sv23c_selection;
  static int stepNr;
  static int stepCount;

 public slots:
  void back() override;
  void accept() override;

 public:
  // Replaces the base's page switching; the argument is not used.
  void showPage(QWidget *page) override;

 private:
  tevqKesaPersSv23cWizardSt *start_ = nullptr;
  bool shown_ = false;  // a page has been shown
};
