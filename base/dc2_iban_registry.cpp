/*
 * Judges an IBAN against a table of country structures and the modulo 97 check. dc2_iban_verdict
 * works on an upper-case copy and tests characters, opening, country, length, structure and check
 * digits in that order, stopping at the first failure. The order matters: the structure test reads
 * as many characters as the table demands and relies on the length test before it.
 */
#include "dc2_iban_registry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The registry of SWIFT, the registration authority of ISO 13616: each
// country's BBAN structure; the IBAN adds country code and check digits.
const dc2_iban_country kCountries[] = {
    {"AD", "4!n4!n12!c", 24},          {"AE", "3!n16!n", 23},
    {"AL", "8!n16!c", 28},             {"AT", "5!n11!n", 20},
    {"AZ", "4!a20!c", 28},             {"BA", "3!n3!n8!n2!n", 20},
    {"BE", "3!n7!n2!n", 16},           {"BG", "4!a4!n2!n8!c", 22},
    {"BH", "4!a14!c", 22},             {"BI", "5!n5!n11!n2!n", 27},
    {"BR", "8!n5!n10!n1!a1!c", 29},    {"BY", "4!c4!n16!c", 28},
    {"CH", "5!n12!c", 21},             {"CR", "4!n14!n", 22},
    {"CY", "3!n5!n16!c", 28},          {"CZ", "4!n6!n10!n", 24},
    {"DE", "8!n10!n", 22},             {"DJ", "5!n5!n11!n2!n", 27},
    {"DK", "4!n9!n1!n", 18},           {"DO", "4!c20!n", 28},
    {"EE", "2!n2!n11!n1!n", 20},       {"EG", "4!n4!n17!n", 29},
    {"ES", "4!n4!n1!n1!n10!n", 24},    {"FI", "3!n11!n", 18},
    {"FO", "4!n9!n1!n", 18},           {"FR", "5!n5!n11!c2!n", 27},
    {"GB", "4!a6!n8!n", 22},           {"GE", "2!a16!n", 22},
    {"GI", "4!a15!c", 23},             {"GL", "4!n9!n1!n", 18},
    {"GR", "3!n4!n16!c", 27},          {"GT", "4!c20!c", 28},
    {"HR", "7!n10!n", 21},             {"HU", "3!n4!n1!n15!n1!n", 28},
    {"IE", "4!a6!n8!n", 22},           {"IL", "3!n3!n13!n", 23},
    {"IQ", "4!a3!n12!n", 23},          {"IS", "4!n2!n6!n10!n", 26},
    {"IT", "1!a5!n5!n12!c", 27},       {"JO", "4!a4!n18!c", 30},
    {"KW", "4!a22!c", 30},             {"KZ", "3!n13!c", 20},
    {"LB", "4!n20!c", 28},             {"LC", "4!a24!c", 32},
    {"LI", "5!n12!c", 21},             {"LT", "5!n11!n", 20},
    {"LU", "3!n13!c", 20},             {"LV", "4!a13!c", 21},
    {"LY", "3!n3!n15!n", 25},          {"MC", "5!n5!n11!c2!n", 27},
    {"MD", "2!c18!c", 24},             {"ME", "3!n13!n2!n", 22},
    {"MK", "3!n10!c2!n", 19},          {"MR", "5!n5!n11!n2!n", 27},
    {"MT", "4!a5!n18!c", 31},          {"MU", "4!a2!n2!n12!n3!n3!a", 30},
    {"NL", "4!a10!n", 18},             {"NO", "4!n6!n1!n", 15},
    {"PK", "4!a16!c", 24},             {"PL", "8!n16!n", 28},
    {"PS", "4!a21!c", 29},             {"PT", "4!n4!n11!n2!n", 25},
    {"QA", "4!a21!c", 29},             {"RO", "4!a16!c", 24},
    {"RS", "3!n13!n2!n", 22},          {"RU", "9!n5!n15!c", 33},
    {"SA", "2!n18!c", 24},             {"SC", "4!a2!n2!n16!n3!a", 31},
    {"SD", "2!n12!n", 18},             {"SE", "3!n16!n1!n", 24},
    {"SI", "5!n8!n2!n", 19},           {"SK", "4!n6!n10!n", 24},
    {"SM", "1!a5!n5!n12!c", 27},       {"ST", "4!n4!n11!n2!n", 25},
    {"SV", "4!a20!n", 28},             {"TL", "3!n14!n2!n", 23},
    {"TN", "2!n3!n13!n2!n", 24},       {"TR", "5!n1!n16!c", 26},
    {"UA", "6!n19!c", 29},             {"VA", "3!n15!n", 22},
    {"VG", "4!a16!n", 24},             {"XK", "4!n10!n2!n", 20},
};

// Plain comparisons keep the result independent of the locale, unlike the functions of cctype.
bool digit(char c) { return c >= '0' && c <= '9'; }
bool capital(char c) { return c >= 'A' && c <= 'Z'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// 0 when bban fits the structure, else the 0-based place of the first
// character that does not (its kind wanted in *want); the length is tested
// before.
int bban_misfit(const char *bban, const char *structure, char *want) {
  int at = 0;
  // Each round reads one group: "4!a6!n8!n" gives 4 of kind a, then 6 and 8 of kind n. Every group
  // in the table needs its "!", since the kind is taken from the character after it.
  for (const char *s = structure; *s;) {
    char *end = nullptr;
    const long count = strtol(s, &end, 10);
    const char kind = end[1];  // after the "!"
    s = end + 2;
    for (long i = 0; i < count; i++, at++) {
      const char c = bban[at];
      // Any kind other than n or a, in the table c, accepts digits and capitals.
      const bool ok = kind == 'n' ? digit(c) : kind == 'a' ? capital(c) : digit(c) || capital(c);
      if (!ok) {
        *want = kind;
        // One is added so that a misfit at the very first character differs from 0, which means
        // the whole text fits.
        return at + 1;
      }
    }
  }
  return 0;
}

}  // namespace

const dc2_iban_country *dc2_iban_country_lookup(const char *cc) {
  if (!cc) return nullptr;
  // Only the first two characters are compared, so a whole IBAN can be passed. They must already
  // be capitals.
  for (const dc2_iban_country &c : kCountries)
    if (cc[0] == c.cc[0] && cc[0] && cc[1] == c.cc[1]) return &c;
  return nullptr;
}

int dc2_iban_verdict(const char *iban, int *pos, char *want) {
  int scratch_pos = 0;
  char scratch_want = 0;
  // With scratch variables in place of null pointers, the code below can write both results
  // without asking.
  if (!pos) pos = &scratch_pos;
  if (!want) want = &scratch_want;
  *pos = 0;
  *want = 0;
  if (!iban) return DC2_IBAN_V_START;
  // Longer than any IBAN: only its beginning matters for the verdict.
  const size_t n = strnlen(iban, 64);
  char up[65];
  for (size_t i = 0; i < n; i++) {
    up[i] = upper(iban[i]);
    // Spaces and hyphens fail here as well, so an IBAN printed in groups of four must be joined
    // first. The position reported counts from 1.
    if (!digit(up[i]) && !capital(up[i])) {
      *pos = static_cast<int>(i) + 1;
      return DC2_IBAN_V_CHARS;
    }
  }
  up[n] = '\0';
  // The length comes first, so the four characters are looked at only when they exist.
  if (n < 4 || !capital(up[0]) || !capital(up[1]) || !digit(up[2]) || !digit(up[3]))
    return DC2_IBAN_V_START;
  const dc2_iban_country *c = dc2_iban_country_lookup(up);
  if (!c) return DC2_IBAN_V_COUNTRY;
  // An exact match guarantees the characters bban_misfit will read: for DE the structure takes 8 +
  // 10 = 18, which is 22 less the first four.
  if (static_cast<int>(n) != c->length) return DC2_IBAN_V_LENGTH;
  if (const int at = bban_misfit(up + 4, c->bban, want)) {
    *pos = at + 4;
    return DC2_IBAN_V_BBAN;
  }
  // The remainder is carried along character by character, so no large number is needed.
  uint32_t r = 0;
  for (size_t k = 0; k < n; k++) {
    // Starts at the fifth character and wraps around, which puts country code and check digits at
    // the end without building a second text.
    const char ch = up[(k + 4) % n];
    // A letter counts as two digits, A as 10 up to Z as 35, hence the factor 100 and the offset 55
    // from its ASCII code.
    r = digit(ch) ? (r * 10 + static_cast<uint32_t>(ch - '0')) % 97
                  : (r * 100 + static_cast<uint32_t>(ch - 55)) % 97;
  }
  // Fits check_digits in the German derivation: there DE80500700100092777202 leaves 18 with 00 as
  // check digits, and 18 + 80 = 98 leaves 1.
  return r == 1 ? DC2_IBAN_V_OK : DC2_IBAN_V_CHECK;
}
