#include "mx_base_compat.h"

#include "tev_coll.h"
#include "tev_num.h"
#include "tev_str.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_parse.h"

int mx_base_coll(const char *a, const char *b) { return tev_str_coll(a, b); }

int mx_base_cmp_nocase(const char *a, const char *b) { return tev_str_cmp_nocase(a, b); }

int mx_base_dbl_equal(double a, double b) { return tev_dbl_equal(a, b); }

int mx_base_parse_buf(const char *text, int length, void *record, const tev_xml2_el_desc *table,
                      unsigned reader_flags, tev_el_estack *estack) {
  return tev_xml2_parse_buf(text, length, record, table, reader_flags, 0, estack);
}

int mx_base_parse_file(const char *path, void *record, const tev_xml2_el_desc *table,
                       unsigned reader_flags, tev_el_estack *estack) {
  return tev_xml2_parse(path, record, table, reader_flags, 0, estack);
}
