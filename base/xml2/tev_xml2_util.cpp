/*
 * Gives the XML engine a test for filled fields and hands text and number comparison on to the
 * shared string and number helpers.
 */
#include "tev_xml2_util.h"

#include "tev_coll.h"
#include "tev_num.h"
#include "tev_str.h"

namespace x2 {

// A zero number counts as not present, while an empty but non-null string does; rows of other
// types, such as a table's end row, give false.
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

int coll(const char *a, const char *b) { return tev_str_coll(a, b); }
int cmp_nocase(const char *a, const char *b) { return tev_str_cmp_nocase(a, b); }
int ncmp_nocase(const char *a, const char *b, size_t n) {
  return tev_str_ncmp_nocase(a, b, static_cast<unsigned>(n));
}
int dbl_equal(double a, double b) { return tev_dbl_equal(a, b); }

}  // namespace x2
