#pragma once
// The planning of the entry/exit date wizard, without widgets: the former
// dates of the employee (setDatOrig), and from the dates typed the to-do
// list of date changes and of recalculation files to create or remove in
// the current period folder, by the date-text planner (generateToDo) or the
// calendar planner of module "mx2" (generateToDoMx2), and its list text.
//
// A planning ends ready (a list), stopped (an input error: its message is
// in messages(), no list) or failed (a file could not be read; lines on the
// error stack).

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "tevqKesaPersDatModifyList.h"

class tevqKesaPersDatView;
struct tev_el_estack;

#define TEVQ_KESA_PERS_DAT_WIZARD_MAX_TODO 32

class tevqKesaPersDatPlan {
 public:
  enum Result { kReady = 0, kFailed = 1, kStopped = 2 };
  enum Field { kNoField = 0, kEdatField = 1, kAdatField = 2 };
  // A message of the planning: an error shown on a field, or an
  // information box (field kNoField). Texts are Latin-1 rich text.
  struct Message {
    int field;
    std::string text;
  };

  // edatRo: the entry date may not change (a correction record).
  tevqKesaPersDatPlan(tevqKesaPersDatView *view, int pnr, bool edatRo);

  // Keeps the dates the page showed and finds the former dates from the
  // employee's main file of the previous period. 0, or 1 with lines pushed.
  int setDatOrig(const char *edat, const char *adat, tev_el_estack *st);

  // The two planners over the entry and exit date typed (empty: none).
  int generateToDo(const std::string &edat, const std::string &adat, tev_el_estack *st);
  int generateToDoMx2(const std::string &edat, const std::string &adat, tev_el_estack *st);
  void clearToDo();
  // The creation a month i of the current year needs: NOP when one is
  // planned already or the period does not exist, CR_NEU_MO when the
  // employee's main file lies in that period, else CR_NACH_MO.
  int planMonth(int i) const;
  // "<qt>...</qt>" of the list last planned (mx2: the calendar planner's).
  QString toDoText(bool mx2) const;
  // The list line of one entry (tevqKesaPersDatAction::text).
  static QString generateToDoText(int type, const QDate &date, int month, int year);

  const std::vector<tevqKesaPersDatToDo> &toDo() const { return todo_; }
  int n_todo() const { return static_cast<int>(todo_.size()); }
  const tevqKesaPersDatModifyList &modifyList() const { return modify_; }
  const std::vector<Message> &messages() const { return messages_; }

  bool newInPeriod() const { return fl_new_in_period; }
  bool edatRo() const { return fl_edat_ro; }
  const std::optional<std::string> &formerEdat() const { return eo_; }
  const std::optional<std::string> &formerAdat() const { return ao_; }
  const std::optional<std::string> &pageEdat() const { return ep_; }
  const std::optional<std::string> &pageAdat() const { return ap_; }

 private:
  // false when the list is full (a line pushed).
  bool addToDo(int type, int month, int year, const std::string &date, tev_el_estack *st);
  bool planned(int pred(int)) const;
  int stop(int field, std::string text);

  tevqKesaPersDatView *view_;  // not owned
  int pnr_;
  bool fl_edat_ro;
  bool fl_new_in_period = true;
  std::optional<std::string> ep_, ap_, eo_, ao_;
  QDate epDate_, apDate_;  // invalid: none
  std::vector<tevqKesaPersDatToDo> todo_;
  tevqKesaPersDatModifyList modify_;
  std::vector<Message> messages_;
};
