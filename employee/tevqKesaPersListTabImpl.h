#pragma once
// The left side of the employee window: the lists "Aktuell" and
// "Ausgeschieden", filled from the employee files of the current period.
// A file that cannot be read, and a recalculation file without its
// employee, is passed over: the program log names it and one warning lists
// them, and the other employees stay workable.

#include <string>
#include <vector>

#include "tevqKesaPersParts.h"

class QTabWidget;
class tevqKesaPers;
class tevqKesaPersListTabList;
class tevqKesaPersListTabListCurrent;
class tevqKesaPersListTabListDel;

class tevqKesaPersListTabImpl : public tevqKesaPersListTab {
  Q_OBJECT

 public:
  // parent: the employee window.
  tevqKesaPersListTabImpl(QWidget *parent, tevqKesaIf *kesa);
  // The factory the employee window uses.
  static tevqKesaPersListTab *create(QWidget *parent, tevqKesaIf *kesa);

  int init(int flags) override;
  int count() const override;
  bool setSelected(const pers_userdata *pu) override;
  pers_userdata *currentUserdata() const override;
  void syncDisplay(pers_userdata *pu) override;
  void newPnr(int pnr) override;
  void resyncPnrNeuNach(int pnr) override;
  void selectPnr(int pnr) override;
  void setFocus();

  // The list whose tab is shown.
  tevqKesaPersListTabList *tdVisible() const;
  tevqKesaPersListTabListCurrent *currentList() const { return dc_; }
  tevqKesaPersListTabListDel *leftList() const { return dd_; }
  QTabWidget *tabs() const { return tabs_; }
  // The employee window (null when the parent is none).
  tevqKesaPers *pers() const;
  tevqKesaIf *kesaIf() const { return kesa_; }
  // The files the last init passed over (paths relative to the period folder).
  const std::vector<std::string> &skipped() const { return skipped_; }

 private slots:
  void on_current_changed(int index);
  void on_selected(pers_userdata *pu);
  void on_austr();
  void on_swap_is_del(pers_userdata *pu);

 private:
  void skip(const std::string &name, const char *why);

  tevqKesaIf *kesa_;                    // the main window, not owned
  QTabWidget *tabs_;                    // child
  tevqKesaPersListTabListCurrent *dc_;  // child (in tabs_)
  tevqKesaPersListTabListDel *dd_;      // child (in tabs_)
  std::vector<std::string> skipped_;
};
