#pragma once
// Helpers shared by the generated record modules of the rules library:
// enumeration maps, text compares and the pieces of the dump printers.

#include <cstdio>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"

// One enumerator of a text map. reverse_only: known to the value-to-text
// direction only.
struct mx_xgen_enum {
  const char *name;
  int value;
  int reverse_only;
};

// Change hint of the records of the reference tables (field DML_HINT, never
// written to a file); its maps R_map_string2dml_hint / R_map_dml_hint2string
// use xgen_py_db_dml_op_names.
enum XGEN_PY_DB_DML_OP : int {
  XGEN_PY_DB_DML_OP_NONE = 0,
  XGEN_PY_DB_DML_OP_INS = 1,
  XGEN_PY_DB_DML_OP_DEL = 2,
  XGEN_PY_DB_DML_OP_UPD = 3,
};
extern const mx_xgen_enum xgen_py_db_dml_op_names[];
extern const int xgen_py_db_dml_op_names_count;

// Text to value: first name equal without regard to case; an unknown text
// writes "<location>: cannot map '<text>'" to standard error and gives 0.
int mx_xgen_map_s2i(const mx_xgen_enum *tab, int count, const char *text, const char *location);
// Value to name; an unknown value writes "<location>: cannot map '<value>'"
// (nothing when location is null) and gives null.
const char *mx_xgen_map_i2s(const mx_xgen_enum *tab, int count, int value, const char *location);

// Collation compare of two texts, null before any text, two nulls equal.
int mx_xgen_coll(const char *a, const char *b);
// Case-insensitive compare, null before any text.
int mx_xgen_cmp_nocase(const char *a, const char *b);
inline int mx_xgen_sign(int c) { return (c > 0) - (c < 0); }

// Dump pieces: "'text'" or "NULL"; "%d (NAME)" or "%d <unknown>".
void mx_xgen_dump_str(FILE *fp, const char *text);
void mx_xgen_dump_enum(FILE *fp, int value, const char *name);
