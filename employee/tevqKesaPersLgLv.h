#pragma once
// The wage list of the monthly wage page: fixed-wage rows, note rows,
// turnovers, the empty turnover row and the group rows (tevqKesaPersLgLvIt).
// It writes the turnovers back into the record in display order and adds up
// hours, gross pay and deductions. Its column titles are those of the entry
// fields above it.

#include "tevqKesaListView.h"

class tevqKesaDialog;
class tevqKesaIf;
class tevqKesaPersLgLvIt;
struct l_xml2_el_personal;

class tevqKesaPersLgLv : public tevqKesaListView {
 public:
  tevqKesaPersLgLv(tevqKesaDialog *parent, tevqKesaIf *main);

  tevqKesaIf *mainWindow() const { return main_; }
  // kind 0: every row; otherwise the top-level rows of that kind.
  void removeRows(int kind);
  // 1 + the highest turnover number of the turnover rows (1 for none).
  int nextSeqnr() const;
  void syncGroups();
  // The empty turnover row, made when missing, current and selected.
  tevqKesaPersLgLvIt *selectNewRow();
  void syncNames();
  void sums(double *hours, double *gross, double *deductions) const;
  // Replaces UMS_LIST by the turnovers of the rows in display order; 0.
  int syncUms2XML(l_xml2_el_personal *pp);
  // Puts the rows in the order of their sort keys.
  void resort();
  tevqKesaPersLgLvIt *row(int i) const;
  // Each column at least as wide as its title and its values need (and
  // never narrower than drawn); the last takes the rest.
  void fitColumns();

 protected:
  void changeEvent(QEvent *event) override;

 private:
  tevqKesaIf *main_;  // not owned
};
