#pragma once
// Binding of one widget to one column of a row cache.

#include <QObject>

#include "dbrow.h"

class tevqDBrowTab;

// The place of the statement that uses it, for the failure reports of the
// widgets that own a binding.
#define TEVQ_DBROW_HERE __func__, __LINE__, __FILE_NAME__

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
  // Whether a change must take the row lock first: the table locks by itself.
  bool autoLocks() const;

  // For the widgets that own a binding: reports that step `what` (as
  // "tevqDBrowWidgetCheckBox::cacheLock()") failed at the widget's place
  // (TEVQ_DBROW_HERE) and raises the internal error there.
  static void widgetFailed(const char *what, const char *function, int line, const char *file);
  // Replaces the binding a widget owns with fresh, bound to the column. When
  // the column cannot be bound, reports "<binding class>::setDBrowCol()" as
  // failed at the widget's place and leaves the widget without binding.
  template <class Binding>
  static void replaceBinding(Binding *&owned, Binding *fresh, tevqDBrowTab *table,
                             const char *column, int flags, const char *function, int line,
                             const char *file) {
    delete owned;
    owned = fresh;
    if (!fresh->bindForWidget(table, column, flags, function, line, file)) {
      delete owned;
      owned = nullptr;
    }
  }

 public slots:
  virtual void syncTab2Display(bool *failure) = 0;
  virtual void syncDisplay2Tab(bool *failure) = 0;

 protected:
  // setDBrowCol() for replaceBinding(): false after reporting the failure.
  bool bindForWidget(tevqDBrowTab *table, const char *column, int flags, const char *function,
                     int line, const char *file);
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
