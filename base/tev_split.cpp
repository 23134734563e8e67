/*
 * Splits a text into fields and quotes a field so that it survives splitting. tev_split2 walks the
 * text once, collects each field in a side buffer with escapes and quotes resolved, and copies it
 * back over its raw text. The pointers in fields therefore point into the caller's buffer or text
 * and last only as long as that does.
 */
#include "tev_split.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"

namespace {

int fail_eol(tev_el_estack *estack) {
  if (estack) tev_err_push(estack, TEV_ERR_SPLIT, "%s: EOL while scan string", TEV_LOC);
  return -1;
}

int fail_max(tev_el_estack *estack, int max) {
  if (estack) tev_err_push(estack, TEV_ERR_SPLIT, "%s: too many pieces (max: %d)", TEV_LOC, max);
  return -1;
}

void trim_field(char *field, int trim) {
  switch (trim) {
    case 1: tev_str_ltrim(field); break;
    case 2: tev_str_rtrim(field); break;
    case 3: tev_str_trim(field); break;
    default: break;
  }
}

}  // namespace

int tev_split2(const char *text, char *buffer, const char *separators, char **fields, int max,
               int trim, int quote, tev_el_estack *estack) {
  TEV_ASSERT(text && fields);
  if (max < 1) return fail_max(estack, max);
  char *work = const_cast<char *>(text);
  // The buffer must have room for the whole text and its zero; without one, text itself must be
  // writable.
  if (buffer && buffer != text) work = strcpy(buffer, text);
  if (!separators) separators = "";
  const char q = static_cast<char>(quote);

  // The field being collected; never longer than its raw text, so it can be
  // written back over the raw text once it is complete.
  std::vector<char> field(strlen(work) + 1);
  size_t len = 0;
  bool quoted = false;
  int count = 0;
  fields[0] = work;
  const char *p = work;
  for (;;) {
    const char c = *p;
    if (c == '\\') {
      if (p[1]) {
        field[len++] = p[1];
        p += 2;
      } else {
        // A lone backslash at the end of the text is dropped; inside quotes it is an error.
        p++;
      }
      continue;
    }
    // Without the test of q, a quote of 0 would match the text's closing zero.
    if (q && c == q) {
      // One quoted part exempts the whole field from trimming, including blanks outside the
      // quotes.
      quoted = true;
      p++;
      for (;;) {
        if (!*p) return fail_eol(estack);
        if (*p == '\\') {
          if (!p[1]) return fail_eol(estack);
          field[len++] = p[1];
          p += 2;
        } else if (*p == q) {
          p++;
          if (*p != q) break;
          // Two quote characters inside quotes stand for one, as in CSV.
          field[len++] = *p++;
        } else {
          field[len++] = *p++;
        }
      }
      continue;
    }
    // c is tested first because strchr also finds a string's closing zero.
    if (c && !strchr(separators, c)) {
      field[len++] = c;
      p++;
      continue;
    }
    // End of a field, at a separator or at the end of the text.
    if (c ? count + 1 >= max : count >= max) return fail_max(estack, max);
    // A separator needs room for one field more than the end does. With max 2 and a comma, "a,b"
    // passes, while "a,b,c" fails at its second comma.
    field[len] = '\0';
    if (quoted)
      quoted = false;
    else
      trim_field(field.data(), trim);
    memcpy(fields[count], field.data(), strlen(field.data()) + 1);
    len = 0;
    count++;
    // c is tested, not *p, because the copy may have put the field's zero over the separator.
    if (!c) break;
    p++;
    fields[count] = const_cast<char *>(p);
  }
  // When all max entries are used there is no closing null, so the caller must go by the count. An
  // empty text gives one empty field.
  if (count < max) fields[count] = nullptr;
  return count;
}

int tev_split(const char *text, char *buffer, const char *separators, char **fields, int max,
              int trim, tev_el_estack *estack) {
  return tev_split2(text, buffer, separators, fields, max, trim, '\'', estack);
}

std::string tev_split_quote(const char *field, const char *separators) {
  TEV_ASSERT(field);
  if (!separators) separators = "";
  const size_t n = strlen(field);
  // An empty field is quoted too, as are blanks at the ends, which trimming would otherwise
  // remove.
  bool plain = n > 0 && !isspace(static_cast<unsigned char>(field[0])) &&
               !isspace(static_cast<unsigned char>(field[n - 1]));
  for (const char *p = field; plain && *p; ++p)
    if (*p == '\'' || *p == '\\' || strchr(separators, *p)) plain = false;
  if (plain) return field;
  std::string out = "'";
  for (const char *p = field; *p; ++p) {
    // tev_split2 resolves backslashes inside quotes as well, so they are doubled; it's becomes
    // 'it''s'.
    if (*p == '\\') out += '\\';
    if (*p == '\'') out += '\'';
    out += *p;
  }
  return out + "'";
}
