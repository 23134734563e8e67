/*
 * Pads short digit strings and passes other text through; null becomes empty.
 */
#include "ke_number_shown.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string ke_number_shown(const char *stored) {
  if (!stored) return std::string();
  const size_t n = std::strlen(stored);
  // At most six digits fit buf and int: "42" becomes "000042", "12a" stays.
  if (n == 0 || n > 6 || std::strspn(stored, "0123456789") != n) return stored;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06d", std::atoi(stored));
  return buf;
}
