/*
 * Measures the formatted length first, then formats into a buffer of that size and shortens the
 * result to the limit. A null format or a formatting error gives an empty string.
 */
#include "tevq_format.h"

#include <cstdio>
#include <vector>

std::string tevq_vformat(size_t limit, const char *fmt, va_list ap) {
  if (!fmt) return std::string();
  // Keeps limit - 4 below from wrapping round, as size_t is unsigned.
  if (limit < 4) limit = 4;
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and ap stays fresh for the
  // second pass.
  va_copy(copy, ap);
  int n = vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  vsnprintf(buf.data(), buf.size(), fmt, ap);
  std::string out(buf.data(), static_cast<size_t>(n));
  if (out.size() >= limit) {
    // With limit 10, a text of 12 bytes keeps 6 and ends up as 9 with the dots.
    out.resize(limit - 4);
    out += "...";
  }
  return out;
}

std::string tevq_format(size_t limit, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = tevq_vformat(limit, fmt, ap);
  va_end(ap);
  return s;
}
