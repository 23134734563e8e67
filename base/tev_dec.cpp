#include "tev_dec.h"

#include <algorithm>
#include <cstring>

namespace {

// A number as its sign, its integer digits without leading zeros (empty for
// 0) and its decimals as written.
struct Dec {
  bool neg = false;
  std::string whole;
  std::string frac;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Blanks around a number: blank, tab and the no-break space of ISO-8859-1.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\xa0'; }

void trim(const char *text, size_t *from, size_t *to) {
  size_t b = 0, e = text ? strlen(text) : 0;
  while (b < e && is_blank(text[b])) ++b;
  while (e > b && is_blank(text[e - 1])) --e;
  *from = b;
  *to = e;
}

std::string no_leading_zeros(const std::string &digits) {
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  return digits.substr(i);
}

bool is_zero(const Dec &d) {
  return d.whole.empty() && d.frac.find_first_not_of('0') == std::string::npos;
}

std::string text_of(const Dec &d) {
  std::string out = d.neg && !is_zero(d) ? "-" : "";
  out += d.whole.empty() ? "0" : d.whole;
  if (!d.frac.empty()) out += "." + d.frac;
  return out;
}

bool parse_c(const char *text, Dec *d) {
  size_t b, e;
  trim(text, &b, &e);
  if (b < e && text[b] == '-') {
    d->neg = true;
    ++b;
  }
  bool point = false, digits = false;
  std::string whole;
  for (size_t i = b; i < e; ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      (point ? d->frac : whole) += c;
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  d->whole = no_leading_zeros(whole);
  return digits;
}

// Adds one to a string of digits ("199" -> "200", "99" -> "100").
std::string plus_one(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// The magnitudes compared: -1, 0, 1.
int cmp_abs(const Dec &a, const Dec &b) {
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (int c = a.whole.compare(b.whole)) return c < 0 ? -1 : 1;
  const size_t n = std::max(a.frac.size(), b.frac.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = i < a.frac.size() ? a.frac[i] : '0';
    const char y = i < b.frac.size() ? b.frac[i] : '0';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Whether the integer part text[b, e) is grouped by thousands points as a
// German number is; *at the point at fault otherwise.
bool grouped(const char *text, size_t b, size_t e, int *at) {
  size_t group = 0;  // digits since the last point
  bool first = true;
  for (size_t i = b; i < e; ++i) {
    if (text[i] != '.') {
      ++group;
      continue;
    }
    // The first group has one to three digits and no leading zero (0.875
    // is no thousand-grouped 875); every later one has three.
    const bool bad = first ? (group == 0 || group > 3 || text[b] == '0') : group != 3;
    if (bad) {
      *at = static_cast<int>(i);
      return false;
    }
    first = false;
    group = 0;
  }
  if (!first && group != 3) {
    // The last point stands before fewer or more than three digits.
    for (size_t i = e; i-- > b;)
      if (text[i] == '.') {
        *at = static_cast<int>(i);
        break;
      }
    return false;
  }
  return true;
}

}  // namespace

tev_dec_fault tev_dec_read_de(const char *text, std::string *out, int *at) {
  int where = -1;
  if (!at) at = &where;
  *at = -1;
  size_t b, e;
  trim(text, &b, &e);
  if (b == e) return TEV_DEC_EMPTY;
  Dec d;
  size_t start = b;
  if (text[b] == '-') {
    d.neg = true;
    start = b + 1;
  }
  size_t comma = std::string::npos;
  bool digits = false;
  for (size_t i = start; i < e; ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      digits = true;
      continue;
    }
    *at = static_cast<int>(i);
    if (c == '-') return TEV_DEC_SIGN;
    if (c == ',') {
      if (comma != std::string::npos) return TEV_DEC_COMMA;
      comma = i;
    } else if (c == '.') {
      if (comma != std::string::npos) return TEV_DEC_COMMA;
    } else {
      return TEV_DEC_CHAR;
    }
  }
  *at = -1;
  if (!digits) return TEV_DEC_NO_DIGITS;
  const size_t int_end = comma == std::string::npos ? e : comma;
  if (!grouped(text, start, int_end, at)) return TEV_DEC_GROUP;
  if (comma != std::string::npos && comma + 1 == e) {
    *at = static_cast<int>(comma);
    return TEV_DEC_NO_DECIMALS;
  }
  std::string whole;
  for (size_t i = start; i < int_end; ++i)
    if (text[i] != '.') whole += text[i];
  d.whole = no_leading_zeros(whole);
  if (comma != std::string::npos) d.frac.assign(text + comma + 1, e - comma - 1);
  if (out) *out = text_of(d);
  return TEV_DEC_OK;
}

bool tev_dec_is_c(const char *text) {
  Dec d;
  return text && parse_c(text, &d);
}

int tev_dec_decimals(const char *c) {
  Dec d;
  return c && parse_c(c, &d) ? static_cast<int>(d.frac.size()) : 0;
}

std::string tev_dec_fixed(const char *c, int n, bool *exact) {
  if (exact) *exact = true;
  Dec d;
  if (!c || !parse_c(c, &d)) return c ? c : "";
  if (n < 0) n = 0;
  if (static_cast<int>(d.frac.size()) <= n) {
    d.frac.append(n - d.frac.size(), '0');
    return text_of(d);
  }
  const std::string rest = d.frac.substr(n);
  if (exact) *exact = rest.find_first_not_of('0') == std::string::npos;
  d.frac.resize(n);
  if (rest[0] >= '5') {
    std::string digits = plus_one(d.whole + d.frac);
    d.frac = digits.substr(digits.size() - n);
    d.whole = no_leading_zeros(digits.substr(0, digits.size() - n));
  }
  return text_of(d);
}

int tev_dec_cmp(const char *a, const char *b) {
  Dec x, y;
  if (!a || !parse_c(a, &x)) x = Dec();
  if (!b || !parse_c(b, &y)) y = Dec();
  const bool xneg = x.neg && !is_zero(x), yneg = y.neg && !is_zero(y);
  if (xneg != yneg) return xneg ? -1 : 1;
  const int m = cmp_abs(x, y);
  return xneg ? -m : m;
}

bool tev_dec_is_zero(const char *c) {
  Dec d;
  return !c || !parse_c(c, &d) || is_zero(d);
}

std::string tev_dec_shift(const char *c, int k) {
  Dec d;
  if (!c || !parse_c(c, &d)) return c ? c : "";
  if (k <= 0) return text_of(d);
  std::string digits = d.whole + d.frac;
  const size_t point = d.whole.size();
  if (point < static_cast<size_t>(k)) {
    digits.insert(0, k - point, '0');
    d.whole.clear();
    d.frac = digits.substr(0, d.frac.size() + k);
  } else {
    d.whole = no_leading_zeros(digits.substr(0, point - k));
    d.frac = digits.substr(point - k);
  }
  return text_of(d);
}

std::string tev_dec_add(const char *a, const char *b) {
  Dec x, y;
  if (!a || !parse_c(a, &x)) x = Dec();
  if (!b || !parse_c(b, &y)) y = Dec();
  // Both as digit strings of one length with the point at one place.
  const size_t nf = std::max(x.frac.size(), y.frac.size());
  const size_t nw = std::max(x.whole.size(), y.whole.size());
  auto digits = [&](const Dec &d) {
    return std::string(nw - d.whole.size(), '0') + d.whole + d.frac +
           std::string(nf - d.frac.size(), '0');
  };
  std::string p = digits(x), q = digits(y);
  const bool xneg = x.neg && !is_zero(x), yneg = y.neg && !is_zero(y);
  Dec r;
  std::string out;
  if (xneg == yneg) {
    r.neg = xneg;
    int carry = 0;
    for (size_t i = p.size(); i-- > 0;) {
      const int s = (p[i] - '0') + (q[i] - '0') + carry;
      out.insert(out.begin(), static_cast<char>('0' + s % 10));
      carry = s / 10;
    }
    if (carry) out.insert(out.begin(), '1');
  } else {
    // The smaller magnitude from the larger; the sign is the larger's.
    const int m = cmp_abs(x, y);
    if (m < 0) std::swap(p, q);
    r.neg = m < 0 ? yneg : xneg;
    int borrow = 0;
    for (size_t i = p.size(); i-- > 0;) {
      int s = (p[i] - '0') - (q[i] - '0') - borrow;
      borrow = s < 0;
      if (s < 0) s += 10;
      out.insert(out.begin(), static_cast<char>('0' + s));
    }
  }
  r.frac = out.substr(out.size() - nf);
  r.whole = no_leading_zeros(out.substr(0, out.size() - nf));
  return text_of(r);
}

std::string tev_dec_de(const char *c) {
  std::string s = c ? c : "";
  if (!tev_dec_is_c(c)) return s;
  const size_t p = s.find('.');
  if (p != std::string::npos) s[p] = ',';
  return s;
}
