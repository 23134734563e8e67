#include "ke_version.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

// Reads a run of decimal digits (at most 31 are kept, the rest are skipped)
// and returns its value, clamped to INT_MAX.
int read_number(const char *&p) {
  char digits[32];
  int n = 0;
  while (isdigit(static_cast<unsigned char>(*p))) {
    if (n < 31) digits[n++] = *p;
    ++p;
  }
  digits[n] = 0;
  if (n == 0) return 0;
  long long v = strtoll(digits, nullptr, 10);  // saturates at LLONG_MAX
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

ke_version *ke_version_parse(const char *text, ke_version *out) {
  out->major = out->minor = out->patch = out->build = 0;
  if (!text || !*text) return out;
  const char *p = text;
  out->major = read_number(p);
  if (!*p) return out;
  ++p;
  out->minor = read_number(p);
  if (!*p) return out;
  ++p;
  out->patch = read_number(p);
  if (!*p) return out;
  if (*p == 'b' || *p == 'B') {
    ++p;
    // atoi of the rest: optional blanks and sign, then digits.
    while (isspace(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    int v = read_number(p);
    out->build = neg ? -v : v;
  }
  return out;
}

ke_version *ke_version_parse_static(const char *text) {
  thread_local ke_version v;
  return ke_version_parse(text, &v);
}

int ke_version_less(const char *a, const char *b) {
  ke_version va, vb;
  ke_version_parse(a, &va);
  ke_version_parse(b, &vb);
  if (va.major != vb.major) return va.major < vb.major;
  if (va.minor != vb.minor) return va.minor < vb.minor;
  if (va.patch != vb.patch) return va.patch < vb.patch;
  if (va.build > 0 && vb.build == 0) return 1;
  if (va.build > 0 && vb.build > 0 && va.build < vb.build) return 1;
  return 0;
}
