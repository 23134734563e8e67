#pragma once
// The row cache of one database table for one dialog.

#include <QObject>

#include <string>

#include "dbrow.h"

class tevQDialog;

class tevqDBrowTab : public QObject {
  Q_OBJECT

 public:
  enum : int {
    NotOwned = 0x1,        // the handle is not freed by the destructor
    AutoLock = 0x2,        // lock the row before a change or deletion
    NoDisplay2Tab = 0x4,   // Display2Tab() does nothing
  };

  // Registers itself with the dialog (which owns it from then on).
  tevqDBrowTab(tevQDialog *dialog, const char *name, dbrow_tab *handle, int flags);
  ~tevqDBrowTab() override;

  const char *name() const { return name_.c_str(); }
  int flags() const { return flags_; }
  dbrow_tab *handle() const { return handle_; }
  dbrow_rowcache *row() const { return row_; }
  void setRow(dbrow_rowcache *row) { row_ = row; }
  tevQDialog *dialog() const { return dialog_; }
  // Called by the dialog when it deletes its tables.
  void forgetDialog() { dialog_ = nullptr; }

  dbrow_col *column(const char *name) const;
  int cacheMarkChanged(dbrow_rowcache *row, const char *column);
  int cacheSetNull(dbrow_rowcache *row, const char *column, bool null);
  // Column names end with a null pointer.
  int cacheSetNullVa(dbrow_rowcache *row, bool null, ...);
  int query(const char *a, const char *b);
  int cacheLock(dbrow_rowcache *row, bool *refused, bool deleting);
  int syncTab2Display();
  int Display2Tab();
  int del(dbrow_rowcache *row, bool *refused);

 signals:
  void I_syncTab2Display(bool *failure);
  void I_syncDisplay2Tab(bool *failure);

 private:
  tevQDialog *dialog_;  // owner
  int flags_;
  dbrow_rowcache *row_ = nullptr;  // the back end's
  dbrow_tab *handle_;
  std::string name_;
};
