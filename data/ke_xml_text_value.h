#pragma once
// Small readers of the text values of records. Record values are texts written
// by the program, but they come from files: nothing here trusts their form.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_secret_mem.h"

// The decimal value of a text as atoi reads it (leading blanks and sign, digits
// up to the first other character; 0 when there are none), clamped to int.
inline int ke_xml_dec_value(const char *text) {
  if (!text) return 0;
  char *end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Equality of two record texts under the German collation; two null texts
// are equal.
inline bool ke_xml_same_text(const char *a, const char *b) { return tev_str_coll(a, b) == 0; }

// The decimal value of the n characters at text[pos], which must all be digits;
// -1 when the text is too short or holds anything else there.
inline int ke_xml_digits_at(const char *text, size_t pos, size_t n) {
  if (!text) return -1;
  size_t len = std::strlen(text);
  if (pos + n > len) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Replaces a record text with a heap copy of value (null leaves it absent).
inline void ke_xml_set_text(char **field, const char *value) {
  tev_free(*field);
  *field = tev_strdup(value);
}

// The same for key material (a key, a password): the old text wiped, the
// copy in the memory kept out of core dumps.
inline void ke_xml_set_secret(char **field, const char *value) {
  tev_secret_free(*field);
  *field = tev_secret_strdup(value);
}
