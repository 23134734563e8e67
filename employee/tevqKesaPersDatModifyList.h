#pragma once
// The to-do entries of the entry/exit date wizard: the actions, the entry of
// the first planner (date as typed, month and year of a month action), the
// dated item of the second planner and its list, kept in the order the
// planner sorts it.

#include <QDate>
#include <QString>
#include <memory>
#include <string>
#include <vector>

struct tevqKesaPersDatAction {
  enum : int {
    INS_EDAT = 0,         // enter an entry date
    MOD_EDAT = 1,         // change the entry date
    MOD_ADAT = 2,         // change the exit date
    DEL_ADAT = 3,         // delete the exit date
    INS_ADAT = 4,         // enter an exit date
    CR_NEU_MO = 5,        // create a new calculation of a month
    CR_NACH_MO = 6,       // create a back calculation of a month
    DEL_NEU_NACH_MO = 7,  // delete the new/back calculation of a month
    NOP = 8,              // nothing
  };
  static bool isDate(int type) { return type >= INS_EDAT && type <= INS_ADAT; }
  static bool isEdat(int type) { return type == INS_EDAT || type == MOD_EDAT; }
  static bool isAdat(int type) { return type == MOD_ADAT || type == DEL_ADAT || type == INS_ADAT; }
  static bool isCreate(int type) { return type == CR_NEU_MO || type == CR_NACH_MO; }
  // The list line of an action ("<li>...</li>", %1 filled); empty for NOP.
  // date: the date of a date action; month and year: those of a month action.
  // An action code above NOP is a programming error (the program ends).
  static QString text(int type, const QDate &date, int month, int year);
};

// An entry of the first planner.
struct tevqKesaPersDatToDo {
  int type = tevqKesaPersDatAction::NOP;
  int month = 0;     // month of a month action (1..12), 0 for a date action
  int year = 0;      // year of a month action, 0 for a date action
  std::string date;  // the date as typed ("%d.%m.%Y"); empty for DEL_ADAT and month actions
};

// An item of the second planner: a day inside the month for month actions,
// no date only for DEL_ADAT.
class tevqKesaPersDatModify {
 public:
  tevqKesaPersDatModify(int type, const QDate &date) : type_(type), date_(date) {}
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  // The date, null when the item has none.
  const QDate *getDate() const { return date_.isValid() ? &date_ : nullptr; }
  // "dd.MM.yyyy", empty without a date.
  QString dateText() const;

 private:
  int type_;
  QDate date_;
};

class tevqKesaPersDatModifyList {
 public:
  // Appends an item (an invalid date: none) and returns it.
  tevqKesaPersDatModify *add(int type, const QDate &date);
  // Removes and deletes the item.
  void remove(const tevqKesaPersDatModify *item);
  void clear() { items_.clear(); }
  // Insertion sort by date in the order of addition: an item moves to the
  // front when it is earlier than the first item, else back past the items
  // later than itself; an item without date stops it and never moves.
  void sort();
  // Whether any item is not NOP.
  bool hasActions() const;
  int count() const { return static_cast<int>(items_.size()); }
  tevqKesaPersDatModify *at(int i) const { return items_[static_cast<size_t>(i)].get(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<std::unique_ptr<tevqKesaPersDatModify>> items_;
};
