/*
 * Computes the monthly benefit amounts of a company car and a company bicycle and converts amounts
 * between text and cents. The arithmetic is in integers, so fractions are lost just where a
 * division cuts them. A price read by tevq_kesa_benefit_cents() can go into computePkw() or
 * computeRad(), and tevq_kesa_benefit_euro() prints the result.
 */
#include "tevq_kesa_benefit_calc.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Commuting flat rates: 4.50 per km throughout, from 2021 5.25 and from 2023
// 5.70 for each km beyond the 20th.
const tevq_kesa_pkw_pauschal_rate kBenefitPauschalRates[] = {
    {0, 450, 450},
    {2021, 450, 525},
    {2023, 450, 570},
};

}  // namespace

const tevq_kesa_pkw_pauschal_rate &tevq_kesa_pkw_pauschal_rate_of(int year) {
  // The rows must ascend by from_year, because the last match wins: 2022 takes the row of 2021.
  const tevq_kesa_pkw_pauschal_rate *found = &kBenefitPauschalRates[0];
  for (const auto &r : kBenefitPauschalRates)
    if (year >= r.from_year) found = &r;
  return *found;
}

tevq_kesa_pkw_result computePkw(int64_t price_cents, int km, int year, bool pauschal,
                                bool employee_bears) {
  tevq_kesa_pkw_result res;
  if (price_cents < 0) price_cents = 0;
  // 1 % of the price, cut to whole euros: the price cut to full hundreds.
  res.betrag_014 = price_cents / 10000 * 100;
  if (km > 0) {
    // 0.03 % of the list price per km; exact, since the 1 % is whole euros.
    res.b = res.betrag_014 * 3 * km / 100;
    const tevq_kesa_pkw_pauschal_rate &rate = tevq_kesa_pkw_pauschal_rate_of(year);
    const int upTo20 = km > 20 ? 20 : km;
    // Example with 35678.90, 25 km and 2023: the 1 % is 356.00, b is 267.00, f is 90.00 + 28.50 =
    // 118.50 and r is 148.50.
    res.f = upTo20 * rate.cents_to_20 + (km > 20 ? (km - 20) * rate.cents_above_20 : 0);
    res.r = res.b - res.f;
  }
  if (pauschal) {
    res.la_pauschal = employee_bears ? 149 : 148;
    // The ceiling covers the whole benefit, so b is taxed at the flat rate alone; r may be
    // negative here.
    if (res.r < 1) {
      if (res.b > 0) {
        res.has_pauschal = true;
        res.betrag_pauschal = res.b;
      }
    } else {
      res.has_015 = true;
      res.betrag_015 = res.r;
      if (res.f > 0) {
        res.has_pauschal = true;
        res.betrag_pauschal = res.f;
      }
    }
  } else if (res.b > 0) {
    res.has_015 = true;
    res.betrag_015 = res.b;
  }
  return res;
}

int64_t computeRad(int64_t price_cents) {
  if (price_cents < 0) return 0;
  // Dividing first does the cutting: 35678.90 gives 89.00, not 89.19.
  return price_cents / 40000 * 100;
}

bool tevq_kesa_benefit_cents(const char *text, int64_t *cents) {
  if (!text) return false;
  while (*text == ' ') ++text;
  int64_t whole = 0;
  int digits = 0;
  const char *p = text;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    // Twelve digits keep whole * 100 well inside int64_t; leading zeros count as digits.
    if (++digits > 12) return false;
    whole = whole * 10 + (*p - '0');
  }
  int64_t frac = 0;
  int fracDigits = 0;
  if (*p == '.' || *p == ',') {
    ++p;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
      // A third decimal is refused, so 1.234 is not read as 1.23.
      if (++fracDigits > 2) return false;
      frac = frac * 10 + (*p - '0');
    }
  }
  while (*p == ' ') ++p;
  if (*p || (digits == 0 && fracDigits == 0)) return false;
  if (fracDigits == 1) frac *= 10;
  *cents = whole * 100 + frac;
  return true;
}

const char *tevq_kesa_benefit_euro(int64_t cents) {
  // The next call on the same thread overwrites the text, so copy it before formatting a second
  // amount.
  thread_local char buf[40];
  const bool neg = cents < 0;
  // Negating as unsigned also works for the smallest int64_t.
  const uint64_t a = neg ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  snprintf(buf, sizeof buf, "%s%llu.%02llu", neg ? "-" : "",
           static_cast<unsigned long long>(a / 100), static_cast<unsigned long long>(a % 100));
  return buf;
}
