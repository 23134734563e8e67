#pragma once
// "Neu-/Nachberechnung": the modal window in which the user picks a past month
// of an employee for which a recalculation file can still be made in the
// current period (new calculation, back calculation or wage sums) and makes
// it. The list and the creation are those of ke_nb.h; process() is also the
// entry of the employee to-do actions, without questions.

#include <functional>
#include <string>

#include "tevqKesaDialog.h"

class QTreeWidgetItem;
class tevQFrame;
class tevQLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
struct ke_xml_ret_personal_mo;

class tevqKesaNb : public tevqKesaDialog {
  Q_OBJECT

 public:
  // The service's month record of an employee (borrowed; null when none).
  using RetSource = std::function<const ke_xml_ret_personal_mo *(int pnr, int mo, int year)>;

  tevqKesaNb(tevqKesaIf *kesa, int pnr, const char *name, bool offerLsum,
             QWidget *parent = nullptr);

  // The run results whose month record a new calculation takes over
  // (default: those the main window holds, see keRetHeldMo).
  void setRetSource(RetSource source) { retSource_ = std::move(source); }

  // Kind of the file made (keNbKind; KE_NB_KIND_NONE while none).
  int kind() const { return kind_; }
  int month() const { return mo_; }
  int year() const { return year_; }
  // Path of the file made in the current period folder (empty while none).
  const std::string &createdFile() const { return created_; }

  // See keNbProcess; the results come from the run results the caller holds.
  // 0 also when the user cancelled (*kind then KE_NB_KIND_NONE), 1 on
  // failure with lines on the application's error stack.
  static int process(tevqKesaIf *kesa, int pnr, int mo, int year, int *kind, bool offerLsum,
                     bool lsumOnly, bool ask, bool carry, const ke_xml_ret_personal_mo *ret,
                     std::string *created);

  tevqKesaListView *monthList() const { return lvMo_; }
  tevqKesaPushButton *processButton() const { return pbProcess_; }
  tevqKesaPushButton *backButton() const { return pbBack_; }
  tevqKesaPushButton *forwardButton() const { return pbForward_; }
  tevQLineEdit *yearField() const { return leYear_; }

 public slots:
  void init();
  void lvMoCurrentChanged(QTreeWidgetItem *item);
  void lvMoDoubleClicked(QTreeWidgetItem *item);
  void on_process();
  void on_pbback();
  void on_pbforward();

 private:
  int pnr_;
  bool offerLsum_;
  int mo_ = 0;
  int year_;                       // the year shown
  int kind_;
  std::string created_;
  RetSource retSource_;
  tevqKesaPushButton *pbBack_;     // child
  tevQLineEdit *leYear_;           // child
  tevqKesaPushButton *pbForward_;  // child
  tevqKesaListView *lvMo_;         // child
  tevqKesaPushButton *pbProcess_;  // child
  tevQFrame *line_;                // child
  tevqKesaPushButton *pbCancel_;   // child
};
