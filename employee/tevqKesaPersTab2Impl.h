#pragma once
// The record screen of the employee window: up to five sub tabs (Monatsdaten,
// Stammdaten, Korrektur; A1-Verfahren and eAU with their modules) whose
// pages show and write one employee file. Which sub tabs are enabled depends
// on the row: a main file, a recalculation file, or an employee who left.

#include "tevqKesaPersParts.h"

class QTabWidget;
class tevqKesaPersTab2Sub;
class tevqKesaPersTab2SubMo;
class tevqKesaPersTab2SubNb;
class tevqKesaPersTab2SubStamm;

class tevqKesaPersTab2Impl : public tevqKesaPersTab2 {
  Q_OBJECT

 public:
  enum { kMo = 0, kStamm = 1, kNb = 2, kA1 = 3, kEau = 4, kSlots = 5 };

  // parent: the employee window.
  tevqKesaPersTab2Impl(QWidget *parent, tevqKesaIf *kesa);
  // The factory the employee window uses.
  static tevqKesaPersTab2 *create(QWidget *parent, tevqKesaIf *kesa);

  int syncXML2Widgets(pers_userdata *pu) override;
  int syncWidgets2XML(pers_userdata *pu) override;
  bool validate() override;
  void configChanged() override {}
  bool fireKNavigateTo(tevqKesaKNav *knav) override;
  void datWizard() override;

  // The sub tab of a slot (null when not created).
  tevqKesaPersTab2Sub *sub(int slot) const { return d_[slot]; }
  QTabWidget *tabs() const { return tabs_; }
  bool isSubEnabled(int slot) const;
  tevqKesaIf *kesaIf() const { return kesa_; }

 private slots:
  void on_k();

 private:
  tevqKesaIf *kesa_;                     // the main window, not owned
  QTabWidget *tabs_;                     // child
  tevqKesaPersTab2Sub *d_[kSlots] = {};  // children (in tabs_), null when absent
};
