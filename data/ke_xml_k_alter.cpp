#include "ke_xml_k_alter.h"

#include "mx_common_misc.h"

namespace {

struct AgeLimit {
  int birth_year;  // from this birth year on
  int years;
  int months;
};

// Statutory retirement age by year of birth; a year before the first row
// takes 65 years.
const AgeLimit kAgeLimits[] = {
    {1947, 65, 1},  {1948, 65, 2},  {1949, 65, 3}, {1950, 65, 4}, {1951, 65, 5},
    {1952, 65, 6},  {1953, 65, 7},  {1954, 65, 8}, {1955, 65, 9}, {1956, 65, 10},
    {1957, 65, 11}, {1958, 66, 0},  {1959, 66, 2}, {1960, 66, 4}, {1961, 66, 6},
    {1962, 66, 8},  {1963, 66, 10}, {1964, 67, 0},
};

}  // namespace

int ke_xml_k_alter_text(const char *birth_date, int year, int mo) {
  if (!birth_date || !*birth_date) return 0;
  int birth_year = 0;
  mx_common_date_split(birth_date, nullptr, nullptr, &birth_year);
  AgeLimit limit = {0, 65, 0};
  for (const AgeLimit &row : kAgeLimits) {
    if (row.birth_year <= birth_year) limit = row;
  }
  int years = 0, months = 0;
  mx_common_age(birth_date, year, mo, &years, &months);
  return years > limit.years || (years == limit.years && months >= limit.months) ? 1 : 0;
}
