/*
 * Provides three independent helpers: tests of a 64-bit flag word against fixed masks, the parsing
 * of a validity period, and a compatibility warning on stderr. The mask tests join the two halves
 * and need a single AND. The parser reads both ends with the same routine and then decides whether
 * a missing end is taken from the start.
 */
#include "mx_misc.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// Turns bit numbers into a mask at compile time: {2, 9, 10} gives 4 + 512 + 1024 = 1540. The
// numbers must lie in 0 to 63, and the 64-bit 1 is needed for those above 31.
constexpr uint64_t bits(std::initializer_list<int> list) {
  uint64_t m = 0;
  for (int b : list) m |= uint64_t{1} << b;
  return m;
}

// atoi, held within a range where year * 12 + month cannot overflow.
int bounded(long v) {
  // At the limit 1000000 * 12 + 1000000 = 13000000, which fits an int.
  if (v > 1000000) return 1000000;
  if (v < -1000000) return -1000000;
  return static_cast<int>(v);
}

int bounded_atoi(const char *text) { return bounded(strtol(text, nullptr, 10)); }

// hi is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t word(uint32_t lo, uint32_t hi) { return (uint64_t{hi} << 32) | lo; }

// Differs from kMaskB only by bit 17.
constexpr uint64_t kMaskA = bits({2, 3, 4, 9, 10, 13, 16, 17, 22});
constexpr uint64_t kMaskB = bits({2, 3, 4, 9, 10, 13, 16, 22});
constexpr uint64_t kMaskC = bits({2, 9, 10, 36});
constexpr uint64_t kMaskD = bits({0, 3, 11, 12, 13, 15, 21, 23, 35});

// Month and year of one end; returns whether the text held a point.
bool parse_end(const char *text, int default_year, int *mo, int *year, int *ym) {
  // Works on a copy because the point is overwritten to split the text; at most 31 characters are
  // used. "03.2010" gives month 3, year 2010 and 2010 * 12 + 3 = 24123. The month is not held to 1
  // to 12.
  char buf[32];
  size_t n = strnlen(text, sizeof buf - 1);
  memcpy(buf, text, n);
  buf[n] = '\0';
  char *dot = strchr(buf, '.');
  if (dot) {
    *dot = '\0';
    *mo = bounded_atoi(buf);
    *year = bounded_atoi(dot + 1);
  } else {
    *mo = bounded_atoi(buf);
    *year = bounded(default_year);
  }
  *ym = *year * 12 + *mo;
  return dot != nullptr;
}

}  // namespace

int mx_la_fl_mask_a(uint32_t lo, uint32_t hi) { return (word(lo, hi) & kMaskA) ? 1 : 0; }
int mx_la_fl_mask_b(uint32_t lo, uint32_t hi) { return (word(lo, hi) & kMaskB) ? 1 : 0; }
int mx_la_fl_mask_c(uint32_t lo, uint32_t hi) { return (word(lo, hi) & kMaskC) ? 1 : 0; }
// The reverse of the other three: 1 when none of the bits in the mask is set.
int mx_la_fl_mask_d(uint32_t lo, uint32_t hi) { return (word(lo, hi) & kMaskD) ? 0 : 1; }

void mx_misc_parse_mo_year(const char *from, const char *to, mx_misc_mo_year *res,
                           int default_year) {
  TEV_ASSERT(res);
  *res = mx_misc_mo_year{};
  bool from_dot = false;
  bool have_from = from && *from;
  if (have_from)
    from_dot = parse_end(from, default_year, &res->from_mo, &res->from_year, &res->from_ym);
  if (to && *to) {
    // Whether the end text has a point does not matter, so the result is dropped.
    parse_end(to, default_year, &res->to_mo, &res->to_year, &res->to_ym);
  } else if (have_from && !from_dot) {
    // With default_year 2010, "03" alone means March 2010 to March 2010, whereas "03.2010" alone
    // leaves the end at 0.
    res->to_mo = res->from_mo;
    res->to_year = res->from_year;
    res->to_ym = res->from_ym;
  }
}

void mx_misc_compat_warn(const mx_const *constants, const char *fmt, ...) {
  TEV_ASSERT(constants && constants->fl_bx_compat);
  // One buffer per thread, so simultaneous warnings do not mix their texts.
  thread_local char buf[512];
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  // vsnprintf returns the full length needed, so 512 or more means the text was cut.
  if (n < 0 || static_cast<unsigned>(n) >= sizeof buf) {
    fprintf(stderr, "tev_sprintf() buffer overflow%s\n", " (stack overflow possible!)");
    fflush(stderr);
    wd_abort();
  }
  fprintf(stderr, "Warning: Brutix compat; %s\n", buf);
}
