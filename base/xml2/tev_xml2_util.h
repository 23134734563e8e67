#pragma once
// Internal helpers of the XML engine: typed access to the fields a table row
// describes, and the few text helpers the engine needs.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tev_xml2_desc.h"

namespace x2 {

inline void *field(void *record, const tev_xml2_el_desc *row) {
  return static_cast<char *>(record) + row->offset;
}
inline const void *field(const void *record, const tev_xml2_el_desc *row) {
  return static_cast<const char *>(record) + row->offset;
}

inline char *&str(void *record, const tev_xml2_el_desc *row) {
  return *static_cast<char **>(field(record, row));
}
inline const char *str(const void *record, const tev_xml2_el_desc *row) {
  return *static_cast<char *const *>(field(record, row));
}
inline void *&ptr(void *record, const tev_xml2_el_desc *row) {
  return *static_cast<void **>(field(record, row));
}
inline void *ptr(const void *record, const tev_xml2_el_desc *row) {
  return *static_cast<void *const *>(field(record, row));
}
inline xml2_list *&list(void *record, const tev_xml2_el_desc *row) {
  return *static_cast<xml2_list **>(field(record, row));
}
inline xml2_list *list(const void *record, const tev_xml2_el_desc *row) {
  return *static_cast<xml2_list *const *>(field(record, row));
}
inline double &dbl(void *record, const tev_xml2_el_desc *row) {
  return *static_cast<double *>(field(record, row));
}
inline double dbl(const void *record, const tev_xml2_el_desc *row) {
  return *static_cast<const double *>(field(record, row));
}
inline int32_t &i32(void *record, const tev_xml2_el_desc *row) {
  return *static_cast<int32_t *>(field(record, row));
}
inline int32_t i32(const void *record, const tev_xml2_el_desc *row) {
  return *static_cast<const int32_t *>(field(record, row));
}
inline int64_t &i64(void *record, const tev_xml2_el_desc *row) {
  return *static_cast<int64_t *>(field(record, row));
}
inline int64_t i64(const void *record, const tev_xml2_el_desc *row) {
  return *static_cast<const int64_t *>(field(record, row));
}

inline bool is_pointer_type(int type) {
  return type == TEV_XML2_EL_STRING || type == TEV_XML2_EL_RECORD || type == TEV_XML2_EL_LIST ||
         type == TEV_XML2_EL_STRLIST || type == TEV_XML2_EL_ATTR_STRING;
}
inline bool is_number_type(int type) {
  return type == TEV_XML2_EL_DOUBLE || type == TEV_XML2_EL_INT || type == TEV_XML2_EL_INT64 ||
         type == TEV_XML2_EL_ATTR_DOUBLE || type == TEV_XML2_EL_ATTR_LONG;
}
inline bool is_string_type(int type) {
  return type == TEV_XML2_EL_STRING || type == TEV_XML2_EL_ATTR_STRING;
}

// Whether the field of a row holds anything: a non-null pointer or a non-zero number.
bool present(const void *record, const tev_xml2_el_desc *row);

// Text helpers (German collation, case-insensitive compare, amounts).
int coll(const char *a, const char *b);
int cmp_nocase(const char *a, const char *b);
int ncmp_nocase(const char *a, const char *b, size_t n);
int dbl_equal(double a, double b);

// Appends text with " & ' < > and carriage returns escaped, in an attribute
// value (attr) tabs and line feeds too, so that an XML reader gives back the
// text as it stands. Returns the first control character of text that XML
// cannot carry in any form (0 when there is none); it is copied unchanged.
// Text is std::string or the writer's work text (tev_xml2_wr_text).
template <class Text>
unsigned char esc_append(Text &out, const char *text, bool attr = false);

}  // namespace x2
