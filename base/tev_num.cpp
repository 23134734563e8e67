#include "tev_num.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tev_dec.h"
#include "tev_mem.h"

namespace {

// Large enough for "%18.8f" and "%.0f" of every finite double (DBL_MAX has 309
// integer digits), so no amount read from a file can overflow a buffer.
constexpr unsigned kNumText = 512;

double pow10i(int n) {
  double f = 1.0;
  for (int i = 0; i < n; i++) f *= 10.0;
  for (int i = 0; i > n; i--) f /= 10.0;
  return f;
}

// Inserts "." between the digit groups of the integer part, counted from the
// first "," (or the end); a leading sign stays in front.
std::string group_thousands(const std::string &text) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t comma = text.find(',', start);
  size_t int_end = comma == std::string::npos ? text.size() : comma;
  std::string out = text.substr(0, start);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = start; i < text.size(); i++) {
    size_t j = i - start, n = int_end - start;
    if (i < int_end && j >= 1 && (n - j) % 3 == 0 && digit(text[i]) && digit(text[i - 1]))
      out.push_back('.');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

const char *tev_str_decimal_comma(const char *text) {
  thread_local std::string buf;
  buf = text ? text : "";
  size_t dot = buf.find('.');
  if (dot != std::string::npos) buf[dot] = ',';
  return buf.c_str();
}

const char *tev_str_thousands(const char *text) {
  const char *dc = tev_str_decimal_comma(text);
  if (strlen(dc) <= 6) return dc;
  thread_local std::string buf;
  buf = group_thousands(dc);
  return buf.c_str();
}

const char *tev_str_thousands2(const char *text) {
  thread_local std::string buf;
  buf = group_thousands(tev_str_decimal_comma(text));
  return buf.c_str();
}

const char *tev_str_money(double amount) {
  thread_local std::string buf;
  char text[kNumText];
  double cut = tev_dbl_trunc(2, amount);
  if (cut == 0) cut = 0.0;  // no "-0,00" for small negative amounts
  tev_sprintf(text, sizeof text, "%.2f", cut);
  if (!std::isfinite(amount)) {
    buf = text;
    return buf.c_str();
  }
  size_t len = strlen(text);
  buf.clear();
  for (size_t i = 0; i < len; i++) {
    size_t k = len - 1 - i;
    buf.push_back(k == 2 ? ',' : text[i]);
    if (k > 3 && (k - 3) % 3 == 0 && text[i] != '-') buf.push_back('.');
  }
  return buf.c_str();
}

double tev_dbl_trunc(int n, double x) {
  double f = pow10i(n);
  double scaled = x * f;
  // Beyond this magnitude a double has no fraction left to cut.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e50) return x;
  char text[64];
  tev_sprintf(text, sizeof text, "%f", scaled);
  char *dot = strchr(text, '.');
  if (dot) *dot = '\0';
  return atof(text) / f;
}

double tev_dbl_round(int n, double x) {
  TEV_ASSERT(n >= 0 && n <= 8);
  if (!std::isfinite(x)) return x;
  // The printed text rounded digit by digit, then read back: adding the
  // step as a double (81044646.59999999 + 0.01) would carry the error of
  // the double into the cents.
  char text[kNumText];
  tev_sprintf(text, sizeof text, "%.8f", x);
  return strtod(tev_dec_fixed(text, n).c_str(), nullptr);
}

int tev_dbl_round_int(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT_MAX;
  if (x <= -2147483648.0) return INT_MIN;
  char text[kNumText];
  tev_sprintf(text, sizeof text, "%18.8f", x);
  char *dot = strchr(text, '.');
  int inc = 0;
  if (dot) {
    inc = dot[1] >= '5' && dot[1] <= '9';
    *dot = '\0';
  }
  errno = 0;
  long long whole = strtoll(text, nullptr, 10);
  long long v = x > 0 ? whole + inc : whole - inc;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

long tev_dbl_to_long(double x) {
  if (std::isnan(x)) return 0;
  char text[kNumText];
  tev_sprintf(text, sizeof text, "%.0f", tev_dbl_trunc(0, x));
  return strtol(text, nullptr, 10);  // saturates at the long range
}

int tev_dbl_equal(double a, double b) {
  // Negative zero and tiny negatives would print with a sign.
  if (a > -0.00000001 && a <= 0) a = 0;
  if (b > -0.00000001 && b <= 0) b = 0;
  char ta[kNumText], tb[kNumText];
  tev_sprintf(ta, sizeof ta, "%18.8f", a);
  tev_sprintf(tb, sizeof tb, "%18.8f", b);
  return strcmp(ta, tb) == 0;
}

int tev_dbl_equal_eps(double a, double b, double eps) {
  return std::fabs(a - b) <= std::fabs(eps) ? 1 : 0;
}
