#include "dbrow.h"

#include <cstdio>
#include <cstring>

#include "tev_estack.h"
#include "tev_mem.h"

namespace {
const dbrow_backend *g_backend = nullptr;

void warn(const char *function, int line) {
  fprintf(stderr, "Warning: %s called\n", tev_err_location(function, line, "dbrow_win_fake"));
}
}  // namespace

const dbrow_backend *dbrow_set_backend(const dbrow_backend *backend) {
  const dbrow_backend *old = g_backend;
  g_backend = backend;
  return old;
}

int dbrow_tab_free(dbrow_tab *tab) {
  if (g_backend && g_backend->tab_free) return g_backend->tab_free(tab);
  warn("dbrow_tab_free()", __LINE__);
  tev_free(tab);
  return 0;
}

int dbrow_tab_query(dbrow_tab *tab, const char *a, const char *b) {
  if (g_backend && g_backend->tab_query) return g_backend->tab_query(tab, a, b);
  warn("dbrow_tab_query()", __LINE__);
  return 0;
}

void dbrow_rowcache_mark_changed(dbrow_rowcache *row, const dbrow_col *col) {
  if (g_backend && g_backend->mark_changed) return g_backend->mark_changed(row, col);
  warn("dbrow_rowcache_mark_changed()", __LINE__);
}

void dbrow_rowcache_set_null(dbrow_rowcache *row, const dbrow_col *col, bool null) {
  if (g_backend && g_backend->set_null) return g_backend->set_null(row, col, null);
  warn("dbrow_rowcache_set_null()", __LINE__);
}

int dbrow_rowcache_del(dbrow_tab *tab, dbrow_rowcache *row) {
  if (g_backend && g_backend->del) return g_backend->del(tab, row);
  warn("dbrow_rowcache_del()", __LINE__);
  return 0;
}

int dbrow_rowcache_lock(dbrow_rowcache *row) {
  if (g_backend && g_backend->lock) return g_backend->lock(row);
  warn("dbrow_rowcache_lock()", __LINE__);
  return 0;
}

