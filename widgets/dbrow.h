#pragma once
// The database-row back end under the row widgets: table handles, cached rows
// and their locks. The program's own back end is a stub that only warns;
// another back end (a test's in-memory one) can be put in its place.

#include <cstddef>

#include "tev_ctype.h"

// Value types of columns: the C kinds of the base library (TEV_CTYPE).

struct dbrow_col {
  int index;          // position in the row's per-column flag array
  const char *name;   // column name
  size_t offset;      // offset of the value in the row buffer
  int ctype;          // TEV_CTYPE
};

struct dbrow_tab {
  dbrow_col **columns;  // null-terminated
  void *backend;        // the back end's own data
};

enum : unsigned {
  DBROW_ROW_NO_LOCK = 0x8,   // row state: needs no lock
  DBROW_COL_CHANGED = 0x1,   // column flag
  DBROW_COL_NULL = 0x2,      // column flag
};

struct dbrow_rowcache {
  unsigned state;
  unsigned char *colflags;  // one byte per column
  void *buffer;             // the row's values
};

// Lock results.
enum { DBROW_LOCKED = 0, DBROW_HELD = 1, DBROW_CHANGED = 2, DBROW_DELETED = 3 };

int dbrow_tab_free(dbrow_tab *tab);
int dbrow_tab_query(dbrow_tab *tab, const char *a, const char *b);
void dbrow_rowcache_mark_changed(dbrow_rowcache *row, const dbrow_col *col);
void dbrow_rowcache_set_null(dbrow_rowcache *row, const dbrow_col *col, bool null);
int dbrow_rowcache_del(dbrow_tab *tab, dbrow_rowcache *row);
int dbrow_rowcache_lock(dbrow_rowcache *row);

// A replaceable back end; null functions fall back to the stub.
struct dbrow_backend {
  int (*tab_free)(dbrow_tab *);
  int (*tab_query)(dbrow_tab *, const char *, const char *);
  void (*mark_changed)(dbrow_rowcache *, const dbrow_col *);
  void (*set_null)(dbrow_rowcache *, const dbrow_col *, bool);
  int (*del)(dbrow_tab *, dbrow_rowcache *);
  int (*lock)(dbrow_rowcache *);
};
// Installs a back end (null: the stub); returns the previous one.
const dbrow_backend *dbrow_set_backend(const dbrow_backend *backend);

