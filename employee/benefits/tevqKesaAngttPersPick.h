#pragma once
// Stand-in employee chooser of the activity-key dialog's "wie Mitarbeiter
// ...": the employees of the current period (not marked deleted) with their
// activity code; double click, Return or "Übernehmen" takes the current row.
// It reads the master files of the current period folder.

#include <string>

#include "tevqKesaDialog.h"

class tevqKesaListView;
class tevqKesaPushButton;

class tevqKesaAngttPersPick : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaAngttPersPick(QWidget *parent, tevqKesaIf *kesa);

  // Runs the chooser; true with the chosen employee's activity code (empty
  // when the employee has none).
  static bool choose(QWidget *parent, tevqKesaIf *kesa, int mode, std::string *angtt1);

  tevqKesaListView *listView() const { return lv_; }
  tevqKesaPushButton *okButton() const { return ok_; }
  // The activity code of the current row (empty: none or no row).
  std::string selectedAngtt1() const;

 private:
  // One row per employee file of the current period; files that cannot be
  // read are left out and counted in the text below the list.
  void fill();

  tevqKesaListView *lv_;    // child
  tevqKesaPushButton *ok_;  // child
};
