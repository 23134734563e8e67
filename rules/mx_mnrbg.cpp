/*
 * Judges a member number in steps that go from cheap to costly: presence, length, character set,
 * the online service if asked for, then the check digit. mx_mnrbg drives the steps with the
 * insurer's values for the year and stops at the first one that rejects. The result travels on two
 * channels: the return value tells whether the check could run, the verdict in vd what it found.
 * The check digit goes through mx_mnrbg_checksum, which picks one of the pz functions by id; these
 * share the small helpers at the top and answer 0 for right and 1 for wrong.
 */
#include "mx_mnrbg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "mx_misc_bg.h"
#include "mx_mnrbg_validate_online.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"

namespace {

// The value of a character: its code minus the code of "0".
int v(const char *s, size_t i) { return static_cast<unsigned char>(s[i]) - '0'; }
// Plain ASCII range test that does not depend on the locale.
bool is_digit_mx_mnrbg(char c) { return c >= '0' && c <= '9'; }

// r = sum mod 11; 0 for r 0 or 1, else 11 - r.
long long mod11(long long sum) {
  // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A sum
  // of 24 leaves 2 and gives 9.
  long long r = sum % 11;
  return (r == 0 || r == 1) ? 0 : 11 - r;
}

// 1 when the character at i does not show check.
int differs(const char *s, size_t i, long long check) { return v(s, i) == check ? 0 : 1; }

// Does not test for digits or for the end of the string: the caller must have checked that from +
// count characters exist. A letter enters the sum with its code distance, "A" as 17.
long long weighted(const char *s, size_t from, const int *w, int count) {
  long long sum = 0;
  for (int k = 0; k < count; ++k) sum += static_cast<long long>(v(s, from + k)) * w[k];
  return sum;
}

// Drops separators and letters, so positions in the result can differ from those in s.
std::string digits_of(const char *s) {
  std::string d;
  for (; *s; ++s)
    if (is_digit_mx_mnrbg(*s)) d.push_back(*s);
  return d;
}

// Weights run from right to left, and a non-digit still uses up its weight because k advances in
// the loop header. For "1/23" the sum is 2*2 + 1*4 = 8, so the check digit is 11 - 8 = 3 and the
// number is right.
int pz1(const char *s, size_t n) {
  // At least one weighted position before the check character.
  if (n < 2) return 1;
  static const int w[] = {2, 3, 4, 5, 6, 7};
  long long sum = 0;
  int k = 0;
  for (size_t i = n - 1; i-- > 0; ++k)
    if (is_digit_mx_mnrbg(s[i])) sum += static_cast<long long>(v(s, i)) * w[k % 6];
  long long r = sum % 11;
  // Unlike mod11, remainder 0 gives 1 and remainder 1 gives 0.
  long long check = r >= 2 ? 11 - r : (r == 0 ? 1 : 0);
  return differs(s, n - 1, check);
}

// Eight weighted characters and the check in the ninth; whatever follows is not read.
int pz2(const char *s, size_t n) {
  if (n < 9) return 1;
  static const int w[] = {9, 8, 7, 6, 5, 4, 3, 2};
  long long check = 11 - weighted(s, 0, w, 8) % 11;
  // Remainder 1 gives 10 and so 0, remainder 0 gives 11 and so 1.
  if (check >= 10) check -= 10;
  return differs(s, 8, check);
}

// The check is a letter in the eighth character. The first character selects the start value and
// the letter table, the six characters after it are weighted.
int pz3(const char *s, size_t n) {
  if (n < 8) return 1;
  static const int w[] = {7, 6, 5, 4, 3, 2};
  char letter;
  // "S" belongs to this branch only when the next two digits are at most 23; "S24..." takes the
  // other one.
  if (s[0] == 'M' || (s[0] == 'S' && v(s, 1) * 10 + v(s, 2) <= 23)) {
    long long sum = (s[0] == 'M' ? 26 : 38) + weighted(s, 1, w, 6);
    // For a positive sum c runs from 1 to 11, which matches the eleven letters: a sum of 26 leaves
    // 4, c is 7 and the letter is "G".
    long long c = sum > 0 ? 11 - sum % 11 : 0;
    static const char letters[] = "ABCDEFGHJKL";
    letter = (c >= 1 && c <= 11) ? letters[c - 1] : 'X';
  } else {
    long long start = s[0] == 'A' ? 2 : (s[0] == 'F' && s[1] == '9' ? 12 : 0);
    long long sum = start + weighted(s, 1, w, 6);
    // Here c runs from 0 to 9, with remainders 0 and 1 sharing index 0 and so the letter "L".
    long long c = (sum <= 0 || sum % 11 == 0 || sum % 11 == 1) ? 0 : 11 - sum % 11;
    static const char letters[] = "LABCDEFGHK";
    letter = (c >= 0 && c <= 9) ? letters[c] : 'X';
  }
  return s[7] == letter ? 0 : 1;
}

// Numbers that begin with 97 have their own weights and a fixed range; the others use nine weights
// and mod11.
int pz4(const char *s, size_t n) {
  if (n < 10) return 1;
  long long check;
  if (s[0] == '9' && s[1] == '7') {
    int64_t all = tev_atoll(s);
    // Inside this range no sum is formed, the tenth character must simply be 0.
    if (all >= 9700000010LL && all <= 9700000890LL) {
      check = 0;
    } else {
      static const int w[] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
      long long sum = weighted(s, 0, w, 9);
      long long r = sum % 11;
      if (r == 1) r = (10 - sum % 10) % 10;
      check = (r == 0 || r == 1) ? r : 11 - r;
    }
  } else {
    static const int w[] = {4, 3, 2, 7, 6, 5, 4, 3, 2};
    check = mod11(weighted(s, 0, w, 9));
  }
  return differs(s, 9, check);
}

// Two check digits at the end of an 11-character number; any other length passes unchecked. In
// "01234567835" a is (3 + 7) % 10 = 0, first is (0 + 8 + 5) % 10 = 3 and second is (0 + 1 + 4) %
// 10 = 5, which matches the final 35. Characters 0, 1 and 8 have no influence.
int pz6(const char *s, size_t n) {
  if (n != 11) return 0;
  // Digit sum of a doubled digit: 14 becomes 5.
  auto q = [](int x) { return x > 9 ? x - 9 : x; };
  int a = (v(s, 3) + v(s, 7)) % 10;
  int first = (a + (v(s, 2) + v(s, 6)) % 10 + v(s, 5)) % 10;
  int second = (a + q(2 * v(s, 5)) + v(s, 4)) % 10;
  return v(s, 9) * 10 + v(s, 10) == 10 * first + second ? 0 : 1;
}

int pz8(const char *s, size_t n) {
  // Five weighted positions and the check character after them.
  if (n < 6) return 1;
  // An 8-character number has two leading characters that are not weighted.
  size_t from = n == 8 ? 2 : 0;
  static const int w[] = {1, 2, 1, 2, 1};
  long long sum = 0;
  for (int k = 0; k < 5; ++k) {
    long long p = static_cast<long long>(v(s, from + k)) * w[k];
    sum += p > 9 ? p - 9 : p;
  }
  return differs(s, n - 1, sum % 10);
}

// Applies only to numbers of at least 8 characters that start with 0; the others are accepted
// without a check.
int pz9(const char *s, size_t n) {
  if (n < 8 || s[0] != '0') return 0;
  static const int w[] = {7, 6, 5, 4, 3, 2};
  return differs(s, 7, mod11(weighted(s, 1, w, 6)));
}

// Skips a prefix of one character and a slash, so that "1/234..." is read from the 2.
size_t slash_offset(const char *s, size_t n) { return n >= 2 && s[1] == '/' ? 2 : 0; }

// The character between the seven weighted ones and the check, at o + 7, is not part of the sum.
int pz10(const char *s, size_t n) {
  size_t o = slash_offset(s, n);
  if (n < o + 9) return 1;
  static const int w[] = {2, 3, 7, 6, 5, 4, 3};
  return differs(s, o + 8, mod11(weighted(s, o, w, 7)));
}

int pz11(const char *s, size_t n) {
  size_t o = slash_offset(s, n);
  if (n < o + 7) return 1;
  static const int w[] = {7, 6, 5, 4, 3, 2};
  return differs(s, o + 6, mod11(weighted(s, o, w, 6)));
}

// Works from right to left and leaves out the first two characters. In contrast to pz1 a non-digit
// uses up no weight, because k advances only with a digit. For "ab124" the sum is 2*2 + 1*3 = 7
// and the check digit 4.
int pz12(const char *s, size_t n) {
  // Position 2 is the first weighted one, the check follows it.
  if (n < 4) return 1;
  static const int w[] = {2, 3, 4, 5, 6, 7};
  long long sum = 0;
  int k = 0;
  for (size_t i = n >= 2 ? n - 2 : 0; n >= 2 && i >= 2; --i) {
    if (is_digit_mx_mnrbg(s[i])) sum += static_cast<long long>(v(s, i)) * w[k++ % 6];
  }
  return differs(s, n - 1, mod11(sum));
}

// Check digit of the weights 3, 1, ... (or 7, 3, 1, ...) from the rightmost
// payload digit; d holds the digits, its last one is the check digit.
int digits_check(const std::string &d, const int *w, int wn) {
  // d must not be empty, else size() - 1 wraps around. "1236" with weights 3, 1 gives 3*3 + 2*1 +
  // 1*3 = 14 and the check digit 6.
  long long sum = 0;
  int k = 0;
  for (size_t i = d.size() - 1; i-- > 0; ++k) sum += (d[i] - '0') * w[k % wn];
  return static_cast<int>((10 - sum % 10) % 10);
}

// The digits of s, the first 11 when there are exactly 13.
std::string payload_digits(const char *s) {
  std::string d = digits_of(s);
  if (d.size() == 13) d.resize(11);
  return d;
}

// Accepts the number if either weight series fits, 3, 1 first and then 7, 3, 1.
int pz13(const char *s) {
  std::string d = payload_digits(s);
  if (d.empty()) return 1;
  static const int w1[] = {3, 1};
  static const int w2[] = {7, 3, 1};
  int have = d.back() - '0';
  if (digits_check(d, w1, 2) == have) return 0;
  return digits_check(d, w2, 3) == have ? 0 : 1;
}

int pz14(const char *s, size_t n) {
  if (n < 8) return 1;
  static const int w[] = {8, 7, 6, 5, 4, 3, 2};
  return differs(s, 7, mod11(weighted(s, 0, w, 7)));
}

// The first six digits met get the factors; each product adds its tens and
// units. The character right after the sixth digit must be the check digit.
int pz16_17(const char *s, size_t n, const int *f) {
  // With the factors 2, 1, 2, 1, 2, 1 the digits 123456 give 2 + 2 + 6 + 4 + 1 + 6 = 21, so a 1
  // must follow.
  long long sum = 0;
  int k = 0;
  size_t i = 0;
  for (; i < n && k < 6; ++i) {
    if (!is_digit_mx_mnrbg(s[i])) continue;
    int p = v(s, i) * f[k++];
    sum += p / 10 + p % 10;
  }
  // After the loop i stands just behind the sixth digit, so a separator there makes the number
  // wrong.
  if (k < 6 || i >= n || !is_digit_mx_mnrbg(s[i])) return 1;
  return v(s, i) == sum % 10 ? 0 : 1;
}

}  // namespace

void mx_mnrbg_vd_set(mx_mnrbg_vd *vd, int code, const char *fmt, ...) {
  TEV_ASSERT(vd);
  vd->code = code;
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(vd->text, sizeof vd->text, fmt, ap);
  va_end(ap);
  // vsnprintf returns the length the whole text needs, so a result equal to the buffer size
  // already means a lost character.
  if (n < 0 || n >= static_cast<int>(sizeof vd->text))
    tev_overflow_fail(__func__, __LINE__, __FILE_NAME__);
}

int mx_mnrbg_checksum_15(const char *mnr, tev_el_estack *estack) {
  if (!mnr) {
    tev_err_push(estack, -1, "leere Mitgliedsnummer");
    return -1;
  }
  std::string d = payload_digits(mnr);
  if (d.empty()) return 1;
  static const int w[] = {3, 1};
  return digits_check(d, w, 2) == d.back() - '0' ? 0 : 1;
}

int mx_mnrbg_checksum_18(const char *mnr, tev_el_estack *estack) {
  if (!mnr) {
    tev_err_push(estack, -1, "leere Mitgliedsnummer");
    return -1;
  }
  size_t n = strlen(mnr);
  if (n >= 13) return mx_mnrbg_checksum_15(mnr, estack);
  if (n != 11) return 0;
  std::string d = digits_of(mnr);
  // Digits 1 to 6 and the two check digits must be there.
  if (d.size() < 7) return 1;
  // Indexes count digits only, not characters, so a separator early in the number shifts the
  // positions compared with pz6.
  auto D = [&](size_t i) { return d[i] - '0'; };
  int check = 10 * D(d.size() - 2) + D(d.size() - 1);
  int a = (D(2) + D(6)) % 10;
  int first = (a + (D(1) + D(5)) % 10 + D(4)) % 10;
  int twice = 2 * D(4);
  int second = (a + twice / 10 + twice % 10 + D(3)) % 10;
  return 10 * first + second == check ? 0 : 1;
}

int mx_mnrbg_checksum(int id, const char *mnr, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  // The ids 95 to 99 are further names for algorithm 15.
  if (id >= 95 && id <= 99) id = 15;
  if (id == 15) return mx_mnrbg_checksum_15(mnr, estack);
  if (id == 18) return mx_mnrbg_checksum_18(mnr, estack);
  // 5 and 7 are gaps in the numbering. 15 and 18 have left the function by now and do their own
  // null test.
  bool known = id >= 1 && id <= 17 && id != 5 && id != 7;
  if (!known) {
    tev_err_push(estack, -1, "unknown checksum id '%d'", id);
    return -1;
  }
  if (!mnr) {
    tev_err_push(estack, -1, "leere Mitgliedsnummer");
    return -1;
  }
  size_t n = strlen(mnr);
  static const int f16[] = {2, 1, 2, 5, 7, 1};
  static const int f17[] = {2, 1, 2, 1, 2, 1};
  switch (id) {
    case 1: return pz1(mnr, n);
    case 2: return pz2(mnr, n);
    case 3: return pz3(mnr, n);
    case 4: return pz4(mnr, n);
    case 6: return pz6(mnr, n);
    case 8: return pz8(mnr, n);
    case 9: return pz9(mnr, n);
    case 10: return pz10(mnr, n);
    case 11: return pz11(mnr, n);
    case 12: return pz12(mnr, n);
    case 13: return pz13(mnr);
    case 14: return pz14(mnr, n);
    case 16: return pz16_17(mnr, n, f16);
    case 17: return pz16_17(mnr, n, f17);
  }
  // Not reached, since each id that passes the test above has a case.
  return -1;
}

int mx_mnrbg(const mx_misc_bg *insurer, int year, const char *mnr, unsigned flags,
             mx_mnrbg_vd *vd, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  // Handled before vd is asserted, so a reset may pass null for insurer, mnr and vd.
  if (flags & MX_MNRBG_FL_RESET) {
    if (mx_mnrbg_validate_online(nullptr, nullptr, flags, nullptr, estack) != 0) {
      tev_err_push(estack, -1, "%s: mx_mnrbg_validate_online() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  TEV_ASSERT(vd);
  // The verdict starts as accepted; each later return of 0 that sets nothing leaves it so.
  mx_mnrbg_vd_set(vd, MX_MNRBG_OK, "%s", "");
  // A null insurer ends in the same failure as a year without values, which is why insurer can be
  // dereferenced below.
  const mx_misc_bg_val *val = insurer ? mx_misc_bg_val_lookup(insurer->val_list, year) : nullptr;
  if (!val) {
    tev_err_push(estack, -1, "%s: keine Unfallversicherungsdaten vorhanden", TEV_LOC);
    return 1;
  }
  // An absent number is a verdict, not a failure, and is accepted when fl_anlage19 is set.
  if (!mnr || !*mnr) {
    if (!insurer->fl_anlage19)
      mx_mnrbg_vd_set(vd, MX_MNRBG_MISSING, "die Mitgliedsnummer muss angegeben werden");
    return 0;
  }
  size_t n = strlen(mnr);
  // 0 stands for no limit, here and for the maximum. Lengths are counted in bytes.
  if (val->val_mnr_min && n < static_cast<size_t>(val->val_mnr_min < 0 ? 0 : val->val_mnr_min)) {
    mx_mnrbg_vd_set(vd, MX_MNRBG_LENGTH, "die Mitgliedsnummer ist zu kurz");
    return 0;
  }
  if (val->val_mnr_max && val->val_mnr_max > 0 && n > static_cast<size_t>(val->val_mnr_max)) {
    mx_mnrbg_vd_set(vd, MX_MNRBG_LENGTH, "die Mitgliedsnummer ist zu lang");
    return 0;
  }
  if (val->val_mnr_chars) {
    // The allowed set and each of its letters in the other case; no fixed
    // buffer, so a long set cannot overflow.
    std::string allowed = val->val_mnr_chars;
    for (const char *c = val->val_mnr_chars; *c; ++c) {
      if (*c >= 'A' && *c <= 'Z') allowed.push_back(static_cast<char>(*c - 'A' + 'a'));
      else if (*c >= 'a' && *c <= 'z') allowed.push_back(static_cast<char>(*c - 'a' + 'A'));
    }
    for (const char *c = mnr; *c; ++c) {
      // A blank is looked up as "%", so the set permits blanks by containing "%"; a blank in the
      // set itself has no effect.
      char look = *c == ' ' ? '%' : *c;
      if (allowed.find(look) == std::string::npos) {
        mx_mnrbg_vd_set(vd, MX_MNRBG_CHARS, "die Mitgliedsnummer enthält ungültige Zeichen");
        return 0;
      }
    }
  }
  if ((flags & MX_MNRBG_FL_ONLINE) && (!insurer->fl_anlage19 || (flags & MX_MNRBG_FL_ONLINE_ALL))) {
    char bn[16];
    tev_sprintf(bn, sizeof bn, "%d", insurer->bn);
    if (mx_mnrbg_validate_online(bn, mnr, flags, vd, estack) != 0) {
      tev_err_push(estack, -1, "%s: mx_mnrbg_validate_online() fails", TEV_LOC);
      return 1;
    }
    // A rejection by the service is final, while an accepted number still has to pass the check
    // digit.
    if (vd->code != MX_MNRBG_OK) return 0;
  }
  // Algorithm 0 means that the insurer has no check digit for the year.
  if (!val->val_mnr_pz || (flags & MX_MNRBG_FL_NO_PZ)) return 0;
  int rc = mx_mnrbg_checksum(val->val_mnr_pz, mnr, estack);
  if (rc < 0) {
    tev_err_push(estack, -1, "%s: mx_mnrbg_checksum() fails", TEV_LOC);
    return 1;
  }
  if (rc == 1) mx_mnrbg_vd_set(vd, MX_MNRBG_WRONG_PZ, "falsche Prüfziffer");
  return 0;
}
