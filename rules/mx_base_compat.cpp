#include "mx_base_compat.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Stand-ins until the base string helpers are merged: byte order for the
// collation compare, lower-cased bytes for the case-insensitive compare and
// the "%18.8f" rule for amounts.
int mx_base_coll(const char *a, const char *b) {
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  return strcmp(a, b);
}

int mx_base_cmp_nocase(const char *a, const char *b) {
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  for (;; ++a, ++b) {
    int ca = tolower(static_cast<unsigned char>(*a));
    int cb = tolower(static_cast<unsigned char>(*b));
    if (ca != cb || !ca) return ca - cb;
  }
}

int mx_base_dbl_equal(double a, double b) {
  char ta[64], tb[64];
  if (a < 0 && a > -0.00000001) a = 0;
  if (b < 0 && b > -0.00000001) b = 0;
  snprintf(ta, sizeof ta, "%18.8f", a);
  snprintf(tb, sizeof tb, "%18.8f", b);
  return strcmp(ta, tb) == 0;
}
