#pragma once
// Binding of one widget to one column of a row cache.

#include <QObject>

#include "dbrow.h"

class tevqDBrowTab;

class tevqDBrowWidget : public QObject {
  Q_OBJECT

 public:
  enum : int { Immediate = 0x1, Disabled = 0x2 };

  tevqDBrowWidget() : QObject(nullptr) {}
  ~tevqDBrowWidget() override = default;

  // Binds to the named column; 1 (pushed) when the table has no such column.
  virtual int setDBrowCol(tevqDBrowTab *table, const char *column, int flags);
  // Takes the row lock before a change.
  int cacheLock(bool *refused);
  bool isDisabled() const { return flags_ & Disabled; }
  void setDisabled(bool on) { flags_ = on ? (flags_ | Disabled) : (flags_ & ~Disabled); }
  bool isImmediate() const { return flags_ & Immediate; }
  tevqDBrowTab *table() const { return table_; }
  dbrow_col *column() const { return column_; }
  int flags() const { return flags_; }

 public slots:
  virtual void syncTab2Display(bool *failure) = 0;
  virtual void syncDisplay2Tab(bool *failure) = 0;

 protected:
  // The cached value of the bound column, null without a row.
  void *valuePtr() const;
  bool isNull() const;
  // Marks the column changed and sets its NULL state.
  void setNull(bool null);
  void markChanged();
  // Integer value of the column through the base library's C kinds; 0 on success.
  int getLong(const void *p, long *value) const;
  int setLong(void *p, long value) const;

  tevqDBrowTab *table_ = nullptr;  // not owned
  dbrow_col *column_ = nullptr;    // the back end's
  int flags_ = 0;
};
