#include "tev_xml2_util.h"

#include <cctype>
#include <cstdio>

namespace x2 {

bool present(const void *record, const tev_xml2_el_desc *row) {
  switch (row->type) {
    case TEV_XML2_EL_STRING:
    case TEV_XML2_EL_ATTR_STRING:
    case TEV_XML2_EL_RECORD:
    case TEV_XML2_EL_LIST:
    case TEV_XML2_EL_STRLIST:
      return ptr(record, row) != nullptr;
    case TEV_XML2_EL_DOUBLE:
    case TEV_XML2_EL_ATTR_DOUBLE:
      return dbl(record, row) != 0.0;
    case TEV_XML2_EL_INT:
    case TEV_XML2_EL_ATTR_LONG:
      return i32(record, row) != 0;
    case TEV_XML2_EL_INT64:
      return i64(record, row) != 0;
    default:
      return false;
  }
}

// Stand-ins for the string helpers of the base library (collation, case folding,
// amount comparison) with the same contracts.
int coll(const char *a, const char *b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  int r = strcmp(a, b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int cmp_nocase(const char *a, const char *b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (;; ++a, ++b) {
    int ca = tolower(static_cast<unsigned char>(*a));
    int cb = tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

int ncmp_nocase(const char *a, const char *b, size_t n) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (size_t i = 0; i < n; ++i, ++a, ++b) {
    int ca = tolower(static_cast<unsigned char>(*a));
    int cb = tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
  return 0;
}

int dbl_equal(double a, double b) {
  if (a > -0.00000001 && a <= 0) a = 0;
  if (b > -0.00000001 && b <= 0) b = 0;
  char ta[64], tb[64];
  snprintf(ta, sizeof ta, "%18.8f", a);
  snprintf(tb, sizeof tb, "%18.8f", b);
  return strcmp(ta, tb) == 0;
}

}  // namespace x2
