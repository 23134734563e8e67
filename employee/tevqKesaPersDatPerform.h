#pragma once
// Carrying out the date wizard's to-do list: new dates go into the general
// page's fields, recalculation files of past months are created (the open
// employee window is saved once before the first), marked or deleted in the
// current period folder, and at the end every new-calculation, back-
// calculation and base file of the employee there gets the new dates.
//
// Results 0, or 1 at the first failure with lines on the error stack; what
// was done before stays done, and the last line names those steps.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tevqKesaPersDatModifyList.h"

class tevqKesaPersDatView;
struct tev_el_estack;

class tevqKesaPersDatPerform {
 public:
  // Sets a date field of the page ("" clears it).
  using SetDate = std::function<void(const char *date)>;

  tevqKesaPersDatPerform(tevqKesaPersDatView *view, int pnr, SetDate setEdat, SetDate setAdat);

  // *created: set false first, true once the window was saved for the
  // first month created.
  int performToDo(const std::vector<tevqKesaPersDatToDo> &todo, bool *created,
                  tev_el_estack *st);
  int performToDoMx2(const tevqKesaPersDatModifyList &list, bool *created, tev_el_estack *st);
  // Creates the recalculation file of a month, or marks it when it exists.
  int performToDoCrMo(const tevqKesaPersDatToDo *todo, tev_el_estack *st);
  int performToDoCrMoMx2(const tevqKesaPersDatModify *modify, tev_el_estack *st);
  // Deletes the new-calculation, back-calculation and base file of the
  // month; a file that is not there is no failure.
  int delNeuNach(int month, int year, tev_el_estack *st);
  // Gives the employee's recalculation files in the current period folder
  // the dates set so far.
  int patchRecalcDates(tev_el_estack *st);

  // The steps done so far, as list texts without markup.
  const std::vector<QString> &done() const { return done_; }

 private:
  int crMo(int kind, int month, int year, tev_el_estack *st);
  int step(int type, int month, int year, const std::string &date, bool *created,
           tev_el_estack *st, bool mx2, const tevqKesaPersDatModify *modify,
           const tevqKesaPersDatToDo *todo);
  int finish(int rc, tev_el_estack *st);
  void noteDone(int type, const std::string &date, int month, int year);

  tevqKesaPersDatView *view_;  // not owned
  int pnr_;
  SetDate setEdat_, setAdat_;
  std::optional<std::string> newEdat_, newAdat_;
  bool adatDeleted_ = false;
  std::vector<QString> done_;
};
