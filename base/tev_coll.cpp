/*
 * Compares two ISO-8859-1 texts by weights from a table built at compile time. Each byte becomes
 * one or two units, and both texts are walked in step, unit against unit. A difference in base
 * weight decides at once, while the first accent and case differences are only remembered and
 * count when the base weights agree to the end.
 */
#include "tev_coll.h"

#include <array>
#include <cstring>

namespace {

// One collation unit: base weight, accent weight, case weight.
struct Unit {
  unsigned short primary;
  unsigned char secondary;
  unsigned char tertiary;
};

// A byte gives one unit, or two for the expansions (ß, Æ, Þ).
struct Entry {
  Unit first;
  Unit second;  // primary 0: none
};

enum Accent : unsigned char {
  kPlain = 0,
  kAcute,
  kGrave,
  kCircumflex,
  kTilde,
  kDiaeresis,
  kRing,
  kCedilla,
  kStroke,
  kExpansion,
};

// The bands must not overlap: other bytes take 1 to 256, digits 300 to 309, letters 400 to 425.
// Since no byte has primary 0, that value is free to mark the end of a text and a missing second
// unit.
constexpr unsigned short kDigitBase = 300;
constexpr unsigned short kLetterBase = 400;

constexpr unsigned short letter(char c) { return kLetterBase + static_cast<unsigned short>(c - 'a'); }

struct Table {
  std::array<Entry, 256> e{};

  constexpr void set(unsigned b, char base, Accent accent, bool upper) {
    e[b].first = {letter(base), accent, static_cast<unsigned char>(upper)};
  }
  constexpr void expand(unsigned b, char c1, char c2, bool upper) {
    e[b].first = {letter(c1), kExpansion, static_cast<unsigned char>(upper)};
    e[b].second = {letter(c2), kExpansion, static_cast<unsigned char>(upper)};
  }

  constexpr Table() {
    // Everything that is no letter or digit keeps its byte order, lowest band.
    for (unsigned b = 0; b < 256; b++) e[b].first = {static_cast<unsigned short>(1 + b), 0, 0};
    for (unsigned d = 0; d < 10; d++) e['0' + d].first = {static_cast<unsigned short>(kDigitBase + d), 0, 0};
    for (char c = 'a'; c <= 'z'; c++) {
      set(static_cast<unsigned>(c), c, kPlain, false);
      set(static_cast<unsigned>(c - 'a' + 'A'), c, kPlain, true);
    }
    // Upper case 0xC0-0xDE, lower case 0x20 above.
    struct Latin {
      unsigned upper;
      char base;
      Accent accent;
    };
    const Latin latin[] = {
        {0xC0, 'a', kGrave},  {0xC1, 'a', kAcute},      {0xC2, 'a', kCircumflex},
        {0xC3, 'a', kTilde},  {0xC4, 'a', kDiaeresis},  {0xC5, 'a', kRing},
        {0xC7, 'c', kCedilla}, {0xC8, 'e', kGrave},     {0xC9, 'e', kAcute},
        {0xCA, 'e', kCircumflex}, {0xCB, 'e', kDiaeresis}, {0xCC, 'i', kGrave},
        {0xCD, 'i', kAcute},  {0xCE, 'i', kCircumflex}, {0xCF, 'i', kDiaeresis},
        {0xD0, 'd', kStroke}, {0xD1, 'n', kTilde},      {0xD2, 'o', kGrave},
        {0xD3, 'o', kAcute},  {0xD4, 'o', kCircumflex}, {0xD5, 'o', kTilde},
        {0xD6, 'o', kDiaeresis}, {0xD8, 'o', kStroke},  {0xD9, 'u', kGrave},
        {0xDA, 'u', kAcute},  {0xDB, 'u', kCircumflex}, {0xDC, 'u', kDiaeresis},
        {0xDD, 'y', kAcute},
    };
    // 0xD7 and 0xF7 are not in the list and so stay in the band of the other characters.
    for (const Latin &l : latin) {
      set(l.upper, l.base, l.accent, true);
      set(l.upper + 0x20, l.base, l.accent, false);
    }
    set(0xFF, 'y', kDiaeresis, false);
    expand(0xC6, 'a', 'e', true);
    expand(0xE6, 'a', 'e', false);
    expand(0xDE, 't', 'h', true);
    expand(0xFE, 't', 'h', false);
    expand(0xDF, 's', 's', false);
  }
};

constexpr Table kTable;

// Walks a text unit by unit; the end gives primary 0, which sorts first.
class Units {
 public:
  explicit Units(const char *text) : p_(reinterpret_cast<const unsigned char *>(text)) {}
  Unit next() {
    if (pending_) {
      // The pointer leads into the constant kTable, so it stays valid between calls.
      Unit u = *pending_;
      pending_ = nullptr;
      return u;
    }
    // Does not move past the zero byte, so further calls keep giving the end unit.
    if (!*p_) return {0, 0, 0};
    const Entry &e = kTable.e[*p_++];
    if (e.second.primary) pending_ = &e.second;
    return e.first;
  }

 private:
  const unsigned char *p_;
  const Unit *pending_ = nullptr;
};

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

int tev_str_coll(const char *a, const char *b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  Units ua(a), ub(b);
  int accent = 0, letter_case = 0;
  for (;;) {
    Unit x = ua.next(), y = ub.next();
    // Also settles texts of different length: for "ab" and "abc" the end's 0 meets 402, and the
    // shorter one sorts first.
    if (x.primary != y.primary) return x.primary < y.primary ? -1 : 1;
    // The primaries are equal here, so both texts have ended.
    if (!x.primary) break;
    // Only the first difference is kept. "ss" and "ß" both give 418 twice, but accent 0 meets
    // kExpansion, so "ss" comes first.
    if (!accent && x.secondary != y.secondary) accent = x.secondary < y.secondary ? -1 : 1;
    if (!letter_case && x.tertiary != y.tertiary) letter_case = x.tertiary < y.tertiary ? -1 : 1;
  }
  // Accent outranks case wherever the two occur: "A" sorts before "á" although its case weight is
  // higher.
  if (accent) return accent;
  if (letter_case) return letter_case;
  return sign(strcmp(a, b));
}
