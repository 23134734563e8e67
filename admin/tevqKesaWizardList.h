#pragma once
// "Assistenten": the wizards that fit the window the list is opened from —
// the employee wizards from the employee window, the account-assignment
// wizard from the company window — with a short description of the current
// entry. "Start" (double click, Return) runs the chosen wizard modally; the
// list closes after it, accepted whatever the wizard's result.

#include <QDialog>

#include "tevqKesaDialog.h"

class QLabel;
class QTreeWidgetItem;
class tevqKesaListView;
class tevqKesaPushButton;

// One row of the table of wizards; the table ends with id 0.
struct tevq_kesa_wizard_list_row {
  int id;
  int firma;            // 1: offered from the company window, 0: from the employee window
  const char *module;   // feature module the row needs (null: none)
  const char *caption;
  const char *desc;     // rich text
};
extern const tevq_kesa_wizard_list_row tevq_kesa_wizard_list_tab[];

class tevqKesaWizardList : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Runs a wizard the list does not build itself (by row id); its result
  // does not matter. Null: the list's own choice.
  using Runner = void (*)(tevqKesaIf *kesa, const tevq_kesa_wizard_list_row &row);

  tevqKesaWizardList(QWidget *parent, tevqKesaIf *kesa, bool firma);
  ~tevqKesaWizardList() override;

  tevqKesaListView *listView() const { return lv_; }
  QLabel *descLabel() const { return lbDesc_; }
  tevqKesaPushButton *startButton() const { return pbExec_; }
  // Replaces how a chosen wizard is run (tests; null: the default).
  static void setRunner(Runner runner);
  // The company window's opener: saves the open windows, then runs the list
  // with the company flag set, modally over parent.
  static void showForFirma(QWidget *parent, tevqKesaIf *kesa);
  // Installs showForFirma as the company window's wizard-list hook.
  static void installFirmaOpener();

 private slots:
  void init();
  void lvCurrentChanged(QTreeWidgetItem *item);
  void lvSelected(QTreeWidgetItem *item);
  void on_pb_exec();

 private:
  void fill();
  static const tevq_kesa_wizard_list_row *rowOf(QTreeWidgetItem *item);

  bool firma_;
  tevqKesaListView *lv_;          // child
  QLabel *lbDesc_;                // child
  tevqKesaPushButton *pbExec_;    // child
  tevqKesaPushButton *pbCancel_;  // child
};
