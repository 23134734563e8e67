#pragma once
// The amounts of the company-car and company-bicycle benefits, in whole
// cents: pure functions without any window or file.

#include <cstdint>

// Figures of the commuting flat rate (cents per kilometre of the one-way
// distance), valid from a period year on.
struct tevq_kesa_pkw_pauschal_rate {
  int from_year;
  int64_t cents_to_20;     // each of the first 20 km
  int64_t cents_above_20;  // each further km
};
// The figures valid in a year (the last row whose from_year is not above it).
const tevq_kesa_pkw_pauschal_rate &tevq_kesa_pkw_pauschal_rate_of(int year);

// Result of the company-car computation. The wage type of the flat-rate part
// is 148 (employer bears the flat-rate tax) or 149 (employee bears it).
struct tevq_kesa_pkw_result {
  int64_t betrag_014 = 0;       // 1 % of the list price, whole euros
  int64_t betrag_015 = 0;       // taxable commuting benefit
  int64_t betrag_pauschal = 0;  // flat-rate taxed commuting part
  bool has_015 = false;
  bool has_pauschal = false;
  int la_pauschal = 0;          // 148 or 149 with flat-rate taxation, else 0
  int64_t b = 0, f = 0, r = 0;  // commuting benefit, ceiling, remainder
};

// price_cents: gross list price; km: one-way distance in whole km, below 0
// when none was entered; pauschal: flat-rate taxation; employee_bears: the
// employee bears the flat-rate tax.
tevq_kesa_pkw_result computePkw(int64_t price_cents, int km, int year, bool pauschal,
                                bool employee_bears);

// Monthly benefit in kind of a company bicycle given by salary conversion:
// 0.25 % of the list price, cut to whole euros (in cents).
int64_t computeRad(int64_t price_cents);

// Reads an amount text ("35678.90", "35678,9", "12000") into cents; false
// for an empty or malformed text or one of more than 12 integer digits.
bool tevq_kesa_benefit_cents(const char *text, int64_t *cents);

// "%.2f" text of an amount in cents ("356.00", "-1.50").
const char *tevq_kesa_benefit_euro(int64_t cents);
