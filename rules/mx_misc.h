#pragma once
// Small rules: wage-type flag tests, validity periods "mm.yyyy" and the
// compatibility warning.

#include <cstdint>

struct mx_const;

// A validity period parsed from its start and end texts; 0 where not given.
struct mx_misc_mo_year {
  int from_mo;
  int from_year;
  int to_mo;
  int to_year;
  int from_ym;  // from_year * 12 + from_mo
  int to_ym;    // to_year * 12 + to_mo
};

// Tests over the 64-bit attribute flags of a wage type, passed as two halves
// (bits 0-31 in lo, 32-63 in hi).
int mx_la_fl_mask_a(uint32_t lo, uint32_t hi);
int mx_la_fl_mask_b(uint32_t lo, uint32_t hi);
int mx_la_fl_mask_c(uint32_t lo, uint32_t hi);
int mx_la_fl_mask_d(uint32_t lo, uint32_t hi);

// Parses "mm.yyyy" or "mm" (a month of default_year) for start and end. An end
// that is missing beside a start without a point makes the period that month.
void mx_misc_parse_mo_year(const char *from, const char *to, mx_misc_mo_year *res,
                           int default_year);

// Writes "Warning: Brutix compat; <text>" to the error output. Only for a
// constants record with FL_BX_COMPAT set (a broken invariant otherwise).
void mx_misc_compat_warn(const mx_const *constants, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
