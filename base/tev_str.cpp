/*
 * Works on NUL-terminated Latin-1 text, one byte per character. The trimming, case and reversing
 * functions rewrite the caller's buffer and return the same pointer, so calls nest; replacing, tab
 * expansion and encoding build a new heap text instead. Compares and searches that ignore case
 * rest on one lowering rule, lower_de, called directly or read from a table filled at compile
 * time. Encoding runs tev_strrep once per character of the set, and decoding walks the same set
 * backwards. The number and padding helpers keep results in thread-local storage, so a result
 * lasts until the same helper runs again on that thread.
 */
#include "tev_str.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// Where char is signed, a byte such as 0xE4 would arrive as -28, miss the range tests below and
// index the lowering table out of bounds.
inline unsigned char uc(char c) { return static_cast<unsigned char>(c); }

// Per-thread heap buffer released when the thread ends.
struct ThreadBuffer {
  // Stays null until tev_str_pad first reallocates it, and goes back to null when a null text is
  // padded.
  char *p = nullptr;
  ~ThreadBuffer() { tev_free(p); }
};

}  // namespace

int tev_char_is_space(int c) {
  // The Latin-1 no-break space 0xA0 does not count, so the trims keep it.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int tev_char_upper_ascii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
int tev_char_lower_ascii(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

int tev_char_upper_de(int c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  // 0xE0-0xFE without the division sign 0xF7 map to 0xC0-0xDE.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // 0xDF lies below the range and 0xFF above it, so both come back unchanged, while 0xE4 becomes
  // 0xC4.
  return c;
}

int tev_char_is_letter_de(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 1;
  return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

namespace {

// constexpr so that LowerTable can call it while the table is built at compile time.
constexpr int lower_de(int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  // 0xC0-0xDE without the multiplication sign 0xD7 map to 0xE0-0xFE.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

// lower_de of every byte, for the comparisons that lower each character.
struct LowerTable {
  // Indexed by an unsigned byte; 256 entries cover each value uc() can give, so lookups need no
  // range check.
  unsigned char v[256];
  constexpr LowerTable() : v() {
    for (int c = 0; c < 256; ++c) v[c] = static_cast<unsigned char>(lower_de(c));
  }
};
constexpr LowerTable kLower;

}  // namespace

int tev_char_lower_de(int c) { return lower_de(c); }

char *tev_str_ltrim(char *text) {
  if (!text) return text;
  char *p = text;
  while (*p && tev_char_is_space(uc(*p))) p++;
  // The ranges overlap, hence memmove; the extra byte carries the NUL along.
  if (p != text) memmove(text, p, strlen(p) + 1);
  return text;
}

char *tev_str_rtrim(char *text) {
  if (!text) return text;
  // n stops at 0, so a text of nothing but white space becomes empty and text[-1] is not read.
  size_t n = strlen(text);
  while (n > 0 && tev_char_is_space(uc(text[n - 1]))) n--;
  text[n] = '\0';
  return text;
}

// Cutting the tail first leaves ltrim fewer bytes to move. Null passes through both.
char *tev_str_trim(char *text) { return tev_str_ltrim(tev_str_rtrim(text)); }

char *tev_str_strip_crlf(char *text) {
  if (!text || !*text) return text;
  // w never gets ahead of r, so no byte is overwritten before it is read.
  char *w = text;
  for (const char *r = text; *r; r++)
    if (*r != '\r' && *r != '\n') *w++ = *r;
  *w = '\0';
  return text;
}

char *tev_str_map_case(char *text, tev_char_map_fn fn) {
  if (!text) return text;
  // fn receives 0 to 255, never a negative value. It should not map a character to 0, as that
  // would end the text early for later readers.
  for (char *p = text; *p; p++) *p = static_cast<char>(fn(uc(*p)));
  return text;
}

char *tev_str_map_case_de(char *text, tev_char_map_fn fn) { return tev_str_map_case(text, fn); }

char *tev_str_upper(char *text) { return tev_str_map_case_de(text, tev_char_upper_de); }
char *tev_str_lower(char *text) { return tev_str_map_case_de(text, tev_char_lower_de); }
char *tev_str_upper_ascii(char *text) { return tev_str_map_case(text, tev_char_upper_ascii); }

char *tev_str_reverse(char *text) {
  if (!text) return text;
  size_t n = strlen(text);
  // With an odd length the middle character stays: "abc" swaps only positions 0 and 2.
  for (size_t i = 0; i < n / 2; i++) {
    char t = text[i];
    text[i] = text[n - 1 - i];
    text[n - 1 - i] = t;
  }
  return text;
}

static int cmp_nocase(const char *a, const char *b, size_t n) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (size_t i = 0; i < n; i++) {
    const int xa = uc(a[i]), xb = uc(b[i]);
    if (xa == xb) {  // the usual case: the same byte, no lowering needed
      // Both texts end here, so nothing behind the terminators is read.
      if (!xa) break;
      continue;
    }
    // If only one text has ended, its NUL is lower than the other byte, so "ab" sorts before
    // "ABC".
    const int ca = kLower.v[xa], cb = kLower.v[xb];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

int tev_str_cmp_nocase(const char *a, const char *b) { return cmp_nocase(a, b, SIZE_MAX); }

int tev_str_ncmp_nocase(const char *a, const char *b, unsigned n) { return cmp_nocase(a, b, n); }

char *tev_str_chr_nocase(const char *text, int c) {
  if (!text) return nullptr;
  // The mask turns a negative char value such as -28 back into 0xE4. Unlike strchr, searching for
  // 0 finds nothing, because the loop ends at the NUL.
  int lc = tev_char_lower_de(c & 0xFF);
  for (const char *p = text; *p; p++)
    if (tev_char_lower_de(uc(*p)) == lc) return const_cast<char *>(p);
  return nullptr;
}

char *tev_str_str_nocase(const char *haystack, const char *needle) {
  if (!haystack || !needle) return nullptr;
  size_t n = strlen(needle);
  if (n == 0) return const_cast<char *>(haystack);
  // cmp_nocase stops at the haystack's NUL, so a tail shorter than the needle just compares as
  // different.
  for (const char *p = haystack; *p; p++)
    if (cmp_nocase(p, needle, n) == 0) return const_cast<char *>(p);
  return nullptr;
}

char *tev_str_find_nocase(const char *haystack, const char *needle) {
  // A second entry point; callers of both names expect the same answer.
  if (!haystack || !needle) return nullptr;
  if (!*needle) return const_cast<char *>(haystack);
  // Only positions where the first character matches are compared in full. A hit is never the NUL,
  // so stepping past it stays within the text.
  int first = tev_char_lower_de(uc(*needle));
  for (const char *p = haystack; (p = tev_str_chr_nocase(p, first)) != nullptr; p++)
    if (tev_str_ncmp_nocase(p, needle, static_cast<unsigned>(strlen(needle))) == 0)
      return const_cast<char *>(p);
  return nullptr;
}

int tev_str_ends_with(const char *text, const char *end) {
  if (!text || !end) return 0;
  size_t n = strlen(text), m = strlen(end);
  // The length test must come first, or n - m would wrap. An empty end matches any text, and case
  // counts.
  return m <= n && memcmp(text + n - m, end, m) == 0;
}

int tev_str_is_digits(const char *text) {
  // Signs and blanks are rejected too, but the length is not limited, so a caller that converts
  // the digits must bound it.
  if (!text || !*text) return 0;
  for (const char *p = text; *p; p++)
    if (*p < '0' || *p > '9') return 0;
  return 1;
}

const char *tev_itoa(int v) {
  // The longest int text, "-2147483648", needs 12 bytes with its NUL.
  thread_local char buf[32];
  tev_sprintf(buf, sizeof buf, "%d", v);
  return buf;
}

int64_t tev_atoll(const char *text) {
  if (!text) return 0;
  const char *p = text;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    p++;
  }
  // Unsigned arithmetic: overlong or odd input wraps instead of overflowing.
  uint64_t v = 0;
  // "12" gives 1 * 10 + 2 = 12, and "1a" gives 1 * 10 + (97 - 48) = 59.
  for (; *p; p++) v = v * 10u + static_cast<uint64_t>(static_cast<int64_t>(uc(*p)) - '0');
  // Negating while still unsigned also covers the smallest int64_t, whose magnitude has no
  // positive signed form.
  if (negative) v = 0u - v;
  return static_cast<int64_t>(v);
}

char *tev_str_ncopy(char *dest, const char *src, unsigned n) {
  unsigned i = 0;
  for (; i < n; i++) {
    dest[i] = src[i];
    if (!src[i]) return dest;
  }
  // Reached only when no NUL was among the first n characters. With n = 0 src is not read and dest
  // becomes empty. Unlike strncpy, the rest of dest is not filled with zeros.
  dest[i] = '\0';
  return dest;
}

char *tev_basename(const char *path) {
  if (!path) return nullptr;
  const char *s = strrchr(path, '/');
  // The result points into path; a path ending in "/" gives an empty text.
  return const_cast<char *>(s ? s + 1 : path);
}

char *tev_str_pad(const char *text, char **buffer, int n, int fill, int left_aligned) {
  TEV_ASSERT(buffer);
  if (!text) {
    tev_free(*buffer);
    *buffer = nullptr;
    return nullptr;
  }
  // text must not lie inside *buffer, since the reallocation below may move that memory before the
  // copy.
  size_t len = strlen(text);
  size_t width = n > 0 ? static_cast<size_t>(n) : 0;
  size_t total = len > width ? len : width;
  *buffer = static_cast<char *>(tev_realloc(*buffer, total + 1));
  char *out = *buffer;
  // "42" with n = 5, fill '0' and right alignment has total 5 and pad 3, giving "00042". A text of
  // n or more characters has pad 0.
  size_t pad = total - len;
  if (left_aligned) {
    memcpy(out, text, len);
    memset(out + len, fill, pad);
  } else {
    memset(out, fill, pad);
    memcpy(out + pad, text, len);
  }
  out[total] = '\0';
  return out;
}

const char *tev_str_pad_right(const char *text, int n, int fill) {
  thread_local ThreadBuffer buf;
  return tev_str_pad(text, &buf.p, n, fill, 1);
}

const char *tev_str_pad_left(const char *text, int n, int fill) {
  // Separate from the buffer of tev_str_pad_right, so the result of one may be passed to the
  // other, but not back to the same function.
  thread_local ThreadBuffer buf;
  return tev_str_pad(text, &buf.p, n, fill, 0);
}

char *tev_strrep(const char *text, const char *pattern, const char *replacement) {
  if (!text) return nullptr;
  // An empty pattern would match at the same place for ever, as the loop advances by plen.
  TEV_ASSERT(pattern && *pattern);
  if (!replacement) replacement = "";
  size_t plen = strlen(pattern);
  std::string out;
  const char *p = text;
  // The search goes on behind the hit, so replacements are not searched again: "aaa" with "aa" to
  // "b" gives "ba".
  for (const char *hit; (hit = strstr(p, pattern)) != nullptr; p = hit + plen) {
    out.append(p, static_cast<size_t>(hit - p));
    out.append(replacement);
  }
  out.append(p);
  return tev_strdup(out.c_str());
}

char *tev_str_replace(const char *text, const char *pattern, const char *replacement) {
  return tev_strrep(text, pattern, replacement);
}

char *tev_str_expand_tabs(const char *text, int width) {
  if (!text) return nullptr;
  std::string out;
  size_t column = 0;
  for (const char *p = text; *p; p++) {
    if (*p == '\t' && width > 0) {
      size_t w = static_cast<size_t>(width);
      // With width 8, a tab in column 3 goes to (3 / 8 + 1) * 8 = 8 and adds 5 blanks; a tab in
      // column 8 adds a full 8.
      size_t next = (column / w + 1) * w;
      out.append(next - column, ' ');
      column = next;
    } else {
      // With a width of 0 or less, tabs land here too and are copied as one column.
      out.push_back(*p);
      column = *p == '\n' ? 0 : column + 1;
    }
  }
  return tev_strdup(out.c_str());
}

static void encode_token(char *buf, unsigned size, char c) {
  // The signed cast makes the token the same whether char is signed or not: the quote gives
  // "@@39@@", 0xFC gives "@@-4@@".
  tev_sprintf(buf, size, "@@%d@@", static_cast<int>(static_cast<signed char>(c)));
}

char *tev_str_encode(const char *characters, const char *text, tev_el_estack *estack) {
  if (!text) return nullptr;
  if (!characters) characters = "'";
  char *work = tev_strdup(text);
  for (const char *c = characters; *c; c++) {
    char token[32];
    encode_token(token, sizeof token, *c);
    // Tokens contain '@' themselves, so this also refuses a set where '@' follows a character that
    // has already been replaced.
    if (*c == '@' && strchr(work, '@')) {
      if (estack)
        tev_err_push(estack, -1,
                     "%s: Sorry; '%c' is not encodeable because it is a part of the encode  fance",
                     TEV_LOC, *c);
      tev_free(work);
      return nullptr;
    }
    // Decoding could not tell a token already there from one written here. A character listed
    // twice in the set is refused for this reason as well, if the text contains it.
    if (strstr(work, token)) {
      if (estack)
        tev_err_push(estack, -1,
                     "%s: Sorry; '%c' is not\tencodeable because the encode string '%s' is "
                     "already in string",
                     TEV_LOC, *c, token);
      tev_free(work);
      return nullptr;
    }
    char pattern[2] = {*c, '\0'};
    char *next = tev_strrep(work, pattern, token);
    tev_free(work);
    work = next;
  }
  return work;
}

char *tev_str_decode(const char *characters, const char *text) {
  if (!text) return nullptr;
  if (!characters) characters = "'";
  // Tokens are taken back in the reverse order of encoding, so that a later
  // character's token written inside an earlier one's comes apart first.
  char *work = tev_strdup(text);
  // With the set "'3" a quote is encoded to "@@39@@" and then to "@@@@51@@9@@". Taking back '3'
  // first restores "@@39@@", which then yields the quote.
  for (size_t i = strlen(characters); i-- > 0;) {
    const char *c = characters + i;
    char token[32];
    encode_token(token, sizeof token, *c);
    char replacement[2] = {*c, '\0'};
    char *next = tev_strrep(work, token, replacement);
    tev_free(work);
    work = next;
  }
  return work;
}
