/*
 * Cuts one line into fields in a single pass over its characters, building the current field in a
 * buffer. Backslash and quote are tested before the separators, so either can protect a separator.
 * A pass with the index at or past the end closes the last field through the same code as a
 * separator.
 */
#include "ke_imp_split.h"

#include <cstring>

#include "tev_estack.h"

void keImpTrim(std::string &s) {
  const char *ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(b, s.find_last_not_of(ws) - b + 1);
}

int keImpSplit(const std::string &line, const char *separators, int max,
               std::vector<std::string> &fields, tev_el_estack *estack, char quote) {
  fields.clear();
  std::string field;
  bool quoted = false;
  size_t i = 0;
  const size_t n = line.size();
  // The loop goes on past the last character, so an empty line gives one empty field and "a;"
  // split at ";" gives two.
  for (;;) {
    const char c = i < n ? line[i] : '\0';
    if (i < n && c == '\\') {
      if (i + 1 < n) field += line[i + 1];
      i += 2;
      continue;
    }
    if (i < n && c == quote) {
      quoted = true;
      ++i;
      for (;;) {
        if (i >= n) {
          tev_err_push(estack, TEV_ERR_SPLIT, "%s: EOL while scan string", TEV_LOC);
          return -1;
        }
        if (line[i] == '\\') {
          if (i + 1 >= n) {
            tev_err_push(estack, TEV_ERR_SPLIT, "%s: EOL while scan string", TEV_LOC);
            return -1;
          }
          field += line[i + 1];
          i += 2;
        } else if (line[i] == quote) {
          ++i;
          if (i < n && line[i] == quote) {
            field += quote;  // a doubled quote stands for one
            ++i;
          } else {
            break;
          }
        } else {
          field += line[i++];
        }
      }
      continue;
    }
    if (i < n && !std::strchr(separators, c)) {
      field += c;
      ++i;
      continue;
    }
    // Checked before the push: exactly max fields pass, and on failure those already cut stay in
    // fields.
    if (static_cast<int>(fields.size()) >= max) {
      tev_err_push(estack, TEV_ERR_SPLIT, "%s: too many pieces (max: %d)", TEV_LOC, max);
      return -1;
    }
    if (!quoted) keImpTrim(field);
    quoted = false;
    fields.push_back(field);
    field.clear();
    if (i >= n) break;
    ++i;
  }
  return static_cast<int>(fields.size());
}
