#include "tev_str_email.h"

#include <cstring>

namespace {

bool is_special(unsigned char c) { return c && strchr("()<>@,;:\\\"[]", c) != nullptr; }

// An atom character: above the blank, below DEL, not a special.
bool is_atom(unsigned char c) { return c > 0x20 && c < 0x7F && !is_special(c); }

bool in_quote_range(unsigned char c) { return c >= 0x21 && c <= 0x7F; }

}  // namespace

int wd_email_valid(const char *address) {
  if (!address || !*address || !strchr(address, '@')) return 0;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(address);

  // Local part, up to the first "@" outside quotes.
  const unsigned char *local = p;
  unsigned char prev = 0;  // 0 at the start of the local part
  while (*p && *p != '@') {
    if (*p == '"' && (prev == 0 || prev == '.' || prev == '"')) {
      p++;
      for (;;) {
        if (!*p) return 0;  // unterminated quote
        if (*p == '\\') {
          p++;
          if (!*p || (*p != ' ' && !in_quote_range(*p))) return 0;
          p++;
          continue;
        }
        if (*p == '"') break;
        if (!in_quote_range(*p)) return 0;
        p++;
      }
      p++;  // the closing quote
      if (*p != '@' && *p != '.') return 0;
      prev = '"';
      continue;
    }
    if (!is_atom(*p)) return 0;
    prev = *p++;
  }
  if (*p != '@' || p == local || p[-1] == '.') return 0;

  // Domain.
  const unsigned char *domain = ++p;
  if (!*domain || *domain == '.') return 0;
  bool dot = false;
  for (; *p; p++) {
    if (*p == '.') {
      if (p[1] == '.') return 0;
      dot = true;
    } else if (!is_atom(*p)) {
      return 0;
    }
  }
  return dot ? 1 : 0;
}
