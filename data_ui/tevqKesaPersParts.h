#pragma once
// The two parts of the employee window that the employee layer provides: the
// list tab with the current and former employees, and the tab widget with the
// pages of one employee. The employee window (tevqKesaPers) works through
// these interfaces; the employee layer registers its classes with
// tevqKesaPersParts::install, and until it does, the stand-ins of this layer
// are used (a list of the master files of the period and a page that keeps
// the record as it was read).

#include <QWidget>

#include "pers_userdata.h"

class tevqKesaIf;
struct tevqKesaKNav;

class tevqKesaPersListTab : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  // Fills both lists from the current period folder; 0 on success.
  virtual int init(int flags) = 0;
  // Employees in both lists.
  virtual int count() const = 0;
  // Shows the list that holds a row like row (same pnr, kind and month) and
  // selects it; false when there is none. Null selects nothing and gives
  // true. Selecting emits selected().
  virtual bool setSelected(const pers_userdata *row) = 0;
  // The selected row of the visible list, or null.
  virtual pers_userdata *currentUserdata() const = 0;
  // Refreshes the line of one row.
  virtual void syncDisplay(pers_userdata *row) = 0;
  virtual void newPnr(int flags) = 0;
  virtual void resyncPnrNeuNach(int pnr) = 0;
  // Selects the master-file row of a personnel number in the list of current
  // employees.
  virtual void selectPnr(int pnr) = 0;

  // Of the selected row: personnel number (0), kind (10), month (0), year
  // (0) (without selection in parentheses) and "NAME, VNAME".
  int persPnr() const;
  int persKind() const;
  int persMo() const;
  int persYear() const;
  const char *persName() const;

 signals:
  void selected(pers_userdata *row);
  void austr();
};

class tevqKesaPersTab2 : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  // Fills the pages from the row's record; 0 on success.
  virtual int syncXML2Widgets(pers_userdata *row) = 0;
  // Writes every page into the row's record; non-zero on the first failure
  // (a line on the application's error stack).
  virtual int syncWidgets2XML(pers_userdata *row) = 0;
  // True as soon as a page rejects its input (it shows its message).
  virtual bool validate() = 0;
  virtual void configChanged() {}
  // Hands a check-result path to the pages; true when one took it.
  virtual bool fireKNavigateTo(tevqKesaKNav *path) = 0;
  // The entry/exit date wizard.
  virtual void datWizard() {}

 signals:
  void k();
};

namespace tevqKesaPersParts {
using ListFactory = tevqKesaPersListTab *(*)(QWidget *parent, tevqKesaIf *kesa);
using TabFactory = tevqKesaPersTab2 *(*)(QWidget *parent, tevqKesaIf *kesa);
// Registers the employee layer's classes (null: the stand-ins).
void install(ListFactory list, TabFactory tab);
tevqKesaPersListTab *newList(QWidget *parent, tevqKesaIf *kesa);
tevqKesaPersTab2 *newTab(QWidget *parent, tevqKesaIf *kesa);
}  // namespace tevqKesaPersParts
