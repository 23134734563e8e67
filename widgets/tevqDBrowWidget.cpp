/*
 * Ties a widget to one column: it finds the column, connects the table's two signals to the
 * virtual slots of the derived class, and gives those slots the value, the NULL flag and the
 * changed mark of the table's current row. The row is asked of the table at each access, so a
 * setRow() takes effect without binding again.
 */
#include "tevqDBrowWidget.h"

#include <cstdio>
#include <string>

#include "tevQApplication.h"
#include "tev_ctype.h"
#include "tev_estack.h"
#include "tevqDBrowTab.h"
#include "tevq_err.h"

int tevqDBrowWidget::setDBrowCol(tevqDBrowTab *tab, const char *name, int flags) {
  TEVQ_ASSERT(tab);
  table_ = tab;
  flags_ = flags;
  column_ = tab->column(name);
  if (!column_) {
    tevq_err("%s: column '%s' not found in '%s'", TEV_LOC, name ? name : "", tab->name());
    return 1;
  }
  // Another call would add a second pair of connections, so an object is bound once;
  // replaceBinding() takes a fresh object for a new column.
  connect(tab, &tevqDBrowTab::I_syncTab2Display, this, &tevqDBrowWidget::syncTab2Display);
  connect(tab, &tevqDBrowTab::I_syncDisplay2Tab, this, &tevqDBrowWidget::syncDisplay2Tab);
  return 0;
}

bool tevqDBrowWidget::autoLocks() const {
  return table_ && (table_->flags() & tevqDBrowTab::AutoLock);
}

void tevqDBrowWidget::widgetFailed(const char *what, const char *function, int line,
                                   const char *file) {
  tevq_err("%s: %s fails", tev_err_location(function, line, file), what);
  tevq_internalError(tev_err_location(function, line, file));
}

bool tevqDBrowWidget::bindForWidget(tevqDBrowTab *table, const char *column, int flags,
                                    const char *function, int line, const char *file) {
  if (!setDBrowCol(table, column, flags)) return true;
  // metaObject() is virtual, so the report names the derived binding, as in
  // "tevqDBrowWidgetLined::setDBrowCol()".
  const std::string what = std::string(metaObject()->className()) + "::setDBrowCol()";
  widgetFailed(what.c_str(), function, line, file);
  return false;
}

int tevqDBrowWidget::cacheLock(bool *refused) {
  if (isDisabled()) fprintf(stderr, "Warning: cacheLook() for disabled() DBrowWidget()\n");
  dbrow_rowcache *row = table_ ? table_->row() : nullptr;
  // No row, or one with DBROW_ROW_NO_LOCK, needs no lock and counts as not refused.
  if (row && !(row->state & DBROW_ROW_NO_LOCK)) return table_->cacheLock(row, refused, false);
  if (refused) *refused = false;
  return 0;
}

void *tevqDBrowWidget::valuePtr() const {
  dbrow_rowcache *row = table_ ? table_->row() : nullptr;
  if (!row || !column_ || !row->buffer) return nullptr;
  // The address lies inside the row's buffer, at the column's byte offset: fetch it again once the
  // table has another row.
  return static_cast<char *>(row->buffer) + column_->offset;
}

bool tevqDBrowWidget::isNull() const {
  dbrow_rowcache *row = table_ ? table_->row() : nullptr;
  // False here also means "no row", so the slots look at valuePtr() as well.
  if (!row || !column_ || !row->colflags) return false;
  return row->colflags[column_->index] & DBROW_COL_NULL;
}

namespace {
tev_el_estack *ui_stack_tevqDBrowWidget() {
  // Without an application object there is no stack to ask it for, and errors go to the anchor's.
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}
}  // namespace

int tevqDBrowWidget::getLong(const void *p, long *value) const {
  return tev_Ctype_ptr_int2long(column_->ctype, p, value, ui_stack_tevqDBrowWidget());
}

int tevqDBrowWidget::setLong(void *p, long value) const {
  return tev_Ctype_ptr_long2int(column_->ctype, p, value, ui_stack_tevqDBrowWidget());
}

void tevqDBrowWidget::markChanged() {
  if (table_ && table_->row()) dbrow_rowcache_mark_changed(table_->row(), column_);
}

void tevqDBrowWidget::setNull(bool null) {
  if (table_ && table_->row()) {
    dbrow_rowcache_mark_changed(table_->row(), column_);
    dbrow_rowcache_set_null(table_->row(), column_, null);
  }
}
