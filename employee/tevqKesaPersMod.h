#pragma once
// The change log of the row selected in the employee window: a main file
// against its copy of the previous period, a new-calculation or
// back-calculation file against its base month.

#include <string>

#include "tevqKesaMod.h"

class tevqKesaPers;

class tevqKesaPersMod : public tevqKesaMod {
  Q_OBJECT

 public:
  tevqKesaPersMod(QWidget *parent, tevqKesaIf *kesa, tevqKesaPers *pers);

  // Fills the view for the selected row; 0, or 1 with lines on the
  // application's error stack.
  int sync() override;
  // "Änderungsprotokoll MM.JJJJ Pers.Nr.: NNNNNN 'Name'", for a
  // recalculation followed by "Neuberechnung MM.JJJJ" (or "Nach...") with
  // the recalculated month's own year.
  const char *title() override;

 private:
  int syncNeuNach();

  tevqKesaPers *pers_;  // the employee window, not owned
  std::string title_;
};
