#include "ke_xml_k_link.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ke_xml_k.h"
#include "tev_mem.h"

char *ke_xml_k_link(char *buf, int size, const char *caption, const char *href) {
  TEV_ASSERT(buf && size > 0);
  // Both texts may carry record values: escape them, one copy each, since
  // ke_xml_k_esc reuses its buffers.
  const std::string esc_caption = ke_xml_k_esc(caption);
  const std::string esc_href = ke_xml_k_esc(href);
  int n = snprintf(buf, size, "<a href=\"%s\">%s</a>", esc_href.c_str(), esc_caption.c_str());
  if (n < 0 || n >= size) {
    n = snprintf(buf, size, "%s", esc_caption.c_str());
    if (n < 0 || n >= size) buf[0] = 0;
  }
  return buf;
}

namespace {

// Characters taken as signed bytes: everything from 0x80 up is a control
// character, as are the blank and below, and DEL.
bool is_plain(char c) { return c > ' ' && c < 0x7F; }

bool is_special(char c) { return c && strchr("()<>@,;:\\\"[]", c) != nullptr; }

}  // namespace

int ke_xml_k_email_valid(const char *text) {
  if (!text) return 0;
  const char *p = text;
  char prev = 0;  // 0 at the start of the local part
  while (*p && *p != '@') {
    if (*p == '"' && (prev == 0 || prev == '.' || prev == '"')) {
      // Quoted string: plain characters up to the closing quote; a backslash
      // before a blank escapes the blank.
      for (++p;; ++p) {
        if (!*p) return 0;
        if (*p == '"') break;
        if (*p == '\\' && p[1] == ' ') {
          ++p;
          continue;
        }
        if (!is_plain(*p)) return 0;
      }
      ++p;
      if (*p == '@') {
        prev = '"';
        break;
      }
      if (*p != '.') return 0;
      prev = *p++;
      continue;
    }
    if (!is_plain(*p) || is_special(*p)) return 0;
    prev = *p++;
  }
  if (p == text || prev == '.' || *p != '@') return 0;
  const char *domain = ++p;
  if (!*domain) return 0;
  bool dot = false;
  for (; *p; ++p) {
    if (*p == '.') {
      if (p == domain || p[-1] == '.' || !p[1]) return 0;
      dot = true;
    } else if (!is_plain(*p) || is_special(*p)) {
      return 0;
    }
  }
  return dot ? 1 : 0;
}
