/*
 * Translates between enumerator names and values by searching a table from the front, and supplies
 * text compares and print pieces. An unknown key does not abort: the caller gets 0 or null as a
 * fallback. Both compares pass straight on to the mx_base functions, which decide the order.
 */
#include "mx_xgen_util.h"

#include <cstring>

#include "mx_base_compat.h"

const mx_xgen_enum xgen_py_db_dml_op_names[] = {
    {"XGEN_PY_DB_DML_OP_DEL", XGEN_PY_DB_DML_OP_DEL, 0},
    {"XGEN_PY_DB_DML_OP_INS", XGEN_PY_DB_DML_OP_INS, 0},
    {"XGEN_PY_DB_DML_OP_NONE", XGEN_PY_DB_DML_OP_NONE, 0},
    {"XGEN_PY_DB_DML_OP_UPD", XGEN_PY_DB_DML_OP_UPD, 0},
};
// Must equal the number of rows above, since the searches rely on the count they are given.
const int xgen_py_db_dml_op_names_count = 4;

int mx_xgen_map_s2i(const mx_xgen_enum *tab, int count, const char *text, const char *location) {
  if (text) {
    for (int i = 0; i < count; ++i) {
      if (!tab[i].reverse_only && mx_xgen_cmp_nocase(tab[i].name, text) == 0) return tab[i].value;
    }
  }
  fprintf(stderr, "%s: cannot map '%s'\n", location ? location : "", text ? text : "");
  // 0 can also be a real value, such as XGEN_PY_DB_DML_OP_NONE, so the result alone does not
  // reveal an unknown text.
  return 0;
}

const char *mx_xgen_map_i2s(const mx_xgen_enum *tab, int count, int value, const char *location) {
  // The tables are in value order as a rule; try the direct slot first.
  for (int i = 0; i < count; ++i) {
    if (tab[i].value == value) return tab[i].name;
  }
  if (location) fprintf(stderr, "%s: cannot map '%d'\n", location, value);
  return nullptr;
}

int mx_xgen_coll(const char *a, const char *b) { return mx_base_coll(a, b); }

int mx_xgen_cmp_nocase(const char *a, const char *b) { return mx_base_cmp_nocase(a, b); }

void mx_xgen_dump_str(FILE *fp, const char *text) {
  if (text)
    fprintf(fp, "'%s'", text);
  else
    fputs("NULL", fp);
}

void mx_xgen_dump_enum(FILE *fp, int value, const char *name) {
  if (name)
    fprintf(fp, "%d (%s)", value, name);
  else
    fprintf(fp, "%d <unknown>", value);
}
