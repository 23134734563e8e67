/*
 * Tests account numbers by weighted digit sums modulo 10 or 11, and searches for the form of an
 * account that passes. The plain methods only read the account, while dc2_iban_correct_63 and
 * dc2_iban_rule48_method also try shifted forms and may overwrite it. Each public function first
 * makes sure of exactly ten digits, which the helpers rely on.
 */
#include "dc2_iban_methods.h"

#include <cstring>

namespace {

bool is_account(const char *a) {
  return a && strlen(a) == 10 && strspn(a, "0123456789") == 10;
}

int digit(const char *a, int pos) { return a[pos - 1] - '0'; }

// Sum over positions first..last with weights applied from the right
// (position last gets weights[0]); cross sum of products when asked.
int weighted(const char *a, int first, int last, const int *weights, int nweights, bool cross) {
  int sum = 0;
  // Weights repeat from the right: with six weights, positions 9 down to 1 get 2, 3, 4, 5, 6, 7,
  // 2, 3, 4.
  for (int pos = last, k = 0; pos >= first; pos--, k++) {
    int p = digit(a, pos) * weights[k % nweights];
    // Enough for products up to 19; here a digit times 2 is at most 18, giving 9.
    if (cross && p > 9) p = p % 10 + 1;
    sum += p;
  }
  return sum;
}

bool in_range_iban_methods(const char *a, const char *lo, const char *hi) {
  return strcmp(a, lo) >= 0 && strcmp(a, hi) <= 0;
}

// The check digit is at position 8 and the last two digits are ignored. For 0092777202 the sum is
// 5 + 7 + 5 + 2 + 9 + 0 = 28, so 2 is expected and found.
int modulus10_2to7(const char *a) {
  static const int w[] = {2, 1};
  int sum = weighted(a, 2, 7, w, 2, true);
  return (10 - sum % 10) % 10 == digit(a, 8) ? 0 : 11;
}

// The candidate of an account with two leading zeros: moved two places to
// the left and filled with "00".
void shifted_left(const char *a, char *out) {
  memcpy(out, a + 2, 8);
  memcpy(out + 8, "00", 3);
}

}  // namespace

int dc2_iban_method_00(const char *a) {
  if (!is_account(a)) return 1;
  static const int w[] = {2, 1};
  int sum = weighted(a, 1, 9, w, 2, true);
  return (10 - sum % 10) % 10 == digit(a, 10) ? 0 : 11;
}

int dc2_iban_method_06(const char *a) {
  if (!is_account(a)) return 1;
  static const int w[] = {2, 3, 4, 5, 6, 7};
  int r = weighted(a, 1, 9, w, 6, false) % 11;
  // Remainders 0 and 1 both lead to check digit 0, since 11 - 1 = 10 is reduced to 0.
  int check = r == 0 ? 0 : (11 - r) % 10;
  return check == digit(a, 10) ? 0 : 11;
}

int dc2_iban_method_13(const char *a) {
  if (!is_account(a)) return 1;
  return modulus10_2to7(a);
}

int dc2_iban_method_63(const char *a) {
  if (!is_account(a)) return 1;
  // Four leading zeros count as a failure, which leaves such short accounts to the shifted form in
  // dc2_iban_correct_63.
  if (a[0] != '0' || strncmp(a, "0000", 4) == 0) return 11;
  return modulus10_2to7(a);
}

int dc2_iban_method_76(const char *a) {
  if (!is_account(a)) return 1;
  static const int w[] = {2, 3, 4, 5, 6, 7};
  int r = weighted(a, 2, 7, w, 6, false) % 11;
  // A remainder of 10 can match no single digit. Unlike method 06, the remainder itself is the
  // check digit.
  if (r == 10) return 54;
  return r == digit(a, 8) ? 0 : 11;
}

int dc2_iban_method_95(const char *a) {
  if (!is_account(a)) return 1;
  // Accounts in these ranges pass without a check digit; all others go through method 06.
  if (in_range_iban_methods(a, "0000000001", "0001999999") || in_range_iban_methods(a, "0009000000", "0025999999") ||
      in_range_iban_methods(a, "0396000000", "0499999999") || in_range_iban_methods(a, "0700000000", "0799999999") ||
      in_range_iban_methods(a, "0910000000", "0989999999"))
    return 0;
  return dc2_iban_method_06(a);
}

int dc2_iban_method_99(const char *a) {
  if (!is_account(a)) return 1;
  if (in_range_iban_methods(a, "0396000000", "0499999999")) return 0;
  return dc2_iban_method_06(a);
}

int dc2_iban_correct_63(char *account) {
  if (!is_account(account)) return 1;
  bool own = dc2_iban_method_63(account) == 0;
  char left[11] = "", right[11] = "";
  bool left_ok = false, right_ok = false;
  // Three zeros are needed because one must still lead after a shift by two. 0000927772 fails as
  // it stands, but 0092777200 passes and replaces it.
  if (strncmp(account, "000", 3) == 0) {
    shifted_left(account, left);
    left_ok = dc2_iban_method_63(left) == 0;
  }
  // Only an account ending in three zeros may move right, and it loses one of them.
  if (strcmp(account + 7, "000") == 0) {
    right[0] = '0';
    memcpy(right + 1, account, 9);
    right[10] = '\0';
    right_ok = dc2_iban_method_63(right) == 0;
  }
  // The account's own form takes precedence and stays unchanged; a second passing form only turns
  // the result into 52.
  if (own) return left_ok || right_ok ? 52 : 0;
  // When only the shifted forms pass, the left one is preferred.
  if (left_ok && right_ok) {
    memcpy(account, left, 11);
    return 52;
  }
  if (left_ok) {
    memcpy(account, left, 11);
    return 0;
  }
  if (right_ok) {
    memcpy(account, right, 11);
    return 51;
  }
  return 11;
}

int dc2_iban_rule48_method(int method, char *account) {
  if (!is_account(account)) return 1;
  char cand[11];
  switch (method) {
    case 9:
      return 0;
    case 13: {
      int own = dc2_iban_method_13(account);
      if (strncmp(account, "00", 2) == 0) {
        shifted_left(account, cand);
        if (dc2_iban_method_13(cand) == 0) {
          if (own != 0) {
            memcpy(account, cand, 11);
            return 0;
          }
          // Both forms pass. The shifted one is taken only for accounts of fewer than eight
          // digits; with eight the original stays. Either way the result says ambiguous.
          if (account[2] == '0') memcpy(account, cand, 11);
          return 52;
        }
      }
      return own == 0 ? 0 : 11;
    }
    case 76: {
      if (!strchr("046789", account[0])) return 53;
      int own = dc2_iban_method_76(account);
      // Ends the test before the shifted form is tried.
      if (own == 54) return 54;
      if (strncmp(account, "00", 2) != 0) return own;
      shifted_left(account, cand);
      int c = dc2_iban_method_76(cand);
      if (c == 0) {
        if (own == 0) return 52;
        memcpy(account, cand, 11);
        return 0;
      }
      // When neither form passes, the result is that of the shifted form, 11 or 54.
      return own == 0 ? 0 : c;
    }
    default:
      return 1;
  }
}
