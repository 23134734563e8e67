// The company-car and company-bicycle amounts against an independent
// reference written with Python's Decimal, run by the test.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tevq_kesa_benefit_calc.h"

namespace {

// One row of input for both sides: the test passes it to computePkw() and, joined with colons in
// the order of the fields, to the Python reference.
struct BenefitPkwCase {
  const char *price;
  int km;  // -1: no distance entered
  int year;
  bool pauschal;
  bool employee_bears;
};

// The reference: prints one line per case, "014=..;015=..;148=..". It is
// handed to the shell in single quotes, so it uses none itself.
const char *const kBenefitPkwReference = R"PY(
import sys
from decimal import Decimal as D, ROUND_DOWN
for arg in sys.argv[1:]:
    price, km, year, pausch, an = arg.split(":")
    km, year = int(km), int(year)
    p = (D(price) * D("0.01")).quantize(D("1"), rounding=ROUND_DOWN)
    out = ["014=%s" % p.quantize(D("0.01"))]
    b = f = r = D(0)
    if km > 0:
        b = p * D("0.03") * km
        above = D("5.70") if year >= 2023 else D("5.25") if year >= 2021 else D("4.50")
        f = min(km, 20) * D("4.50") + max(km - 20, 0) * above
        r = b - f
    if pausch == "1":
        la = "149" if an == "1" else "148"
        if r < D("0.01"):
            if b > 0: out.append("%s=%s" % (la, b.quantize(D("0.01"))))
        else:
            if r > 0: out.append("015=%s" % r.quantize(D("0.01")))
            if f > 0: out.append("%s=%s" % (la, f.quantize(D("0.01"))))
    elif b > 0:
        out.append("015=%s" % b.quantize(D("0.01")))
    print(";".join(out))
)PY";

// Returns the script's output line by line. The arguments are appended without quotes, so they
// must hold no blanks or characters with a meaning for the shell; the cases here consist of
// digits, dots, colons and minus signs.
std::vector<std::string> benefitRunPython(const char *script, const std::vector<std::string> &args) {
  std::string cmd = "python3 -c '";
  cmd += script;
  cmd += "'";
  for (const std::string &a : args) cmd += " " + a;
  std::vector<std::string> lines;
  FILE *f = popen(cmd.c_str(), "r");
  if (!f) return lines;
  char buf[256];
  // An output line has to fit the buffer, or it would be returned as two entries and shift the
  // ones after it.
  while (fgets(buf, sizeof buf, f)) {
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  pclose(f);
  return lines;
}

// Writes a result in the form of the reference's output line. The order 014, 015, flat-rate type
// has to match the script, because the two are compared as plain text.
std::string benefitPkwText(const tevq_kesa_pkw_result &r) {
  std::string s = std::string("014=") + tevq_kesa_benefit_euro(r.betrag_014);
  if (r.has_015) s += std::string(";015=") + tevq_kesa_benefit_euro(r.betrag_015);
  if (r.has_pauschal)
    s += ";" + std::to_string(r.la_pauschal) + "=" + tevq_kesa_benefit_euro(r.betrag_pauschal);
  return s;
}

// First row traced: one percent of 35678.90, cut to whole euros, is 356. For 30 km, 356 * 0.03 *
// 30 gives 320.40; the flat-rate part is 20 * 4.50 + 10 * 5.70 = 147.00, and 173.40 remains for
// 015. Further rows cover 20 and 21 km and the years in which the rate beyond 20 km differs.
TEST(BenefitCalc, CompanyCarAgainstDecimalReference) {
  const BenefitPkwCase cases[] = {
      {"35678.90", 30, 2024, true, false},  {"35678.90", 30, 2024, false, false},
      {"35678.90", 30, 2022, true, false},  {"35678.90", 30, 2020, true, true},
      {"35678.90", 15, 2024, true, false},  {"35678.90", 20, 2024, true, false},
      {"35678.90", 21, 2021, true, true},   {"35678.90", -1, 2024, true, false},
      {"35678.90", -1, 2024, false, false}, {"12000.00", 10, 2024, true, false},
      {"12000.00", 10, 2024, true, true},   {"99.99", 10, 2024, true, false},
      {"0.00", 30, 2024, false, false},     {"150000.00", 120, 2025, true, false},
  };
  std::vector<std::string> args;
  for (const BenefitPkwCase &c : cases)
    args.push_back(std::string(c.price) + ":" + std::to_string(c.km) + ":" +
                   std::to_string(c.year) + ":" + (c.pauschal ? "1" : "0") + ":" +
                   (c.employee_bears ? "1" : "0"));
  const std::vector<std::string> ref = benefitRunPython(kBenefitPkwReference, args);
  // Without python3, or after an error in the script, lines are missing. The test has to stop
  // here, before ref is indexed.
  ASSERT_EQ(ref.size(), std::size(cases)) << "python3 reference did not run";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const BenefitPkwCase &c = cases[i];
    int64_t cents = 0;
    ASSERT_TRUE(tevq_kesa_benefit_cents(c.price, &cents)) << c.price;
    EXPECT_EQ(benefitPkwText(computePkw(cents, c.km, c.year, c.pauschal, c.employee_bears)), ref[i])
        << args[i];
  }
  // The worked values, spelled out.
  EXPECT_EQ(ref[0], "014=356.00;015=173.40;148=147.00");
  EXPECT_EQ(ref[1], "014=356.00;015=320.40");
  // Here 120 * 0.03 * 10 is 36.00, less than the flat-rate limit of 45.00, so the whole amount
  // goes to 148 and there is no 015.
  EXPECT_EQ(ref[9], "014=120.00;148=36.00");
  // One percent of 99.99 is cut to 0, which leaves neither a distance amount nor a flat-rate
  // entry.
  EXPECT_EQ(ref[11], "014=0.00");
}

// 399.99 and 400.00 pin the step: a quarter of the price reaches the first full hundred at 400.00,
// and one percent of that is 1.00. For 3000.00 it is 750, then 700, then 7.00.
TEST(BenefitCalc, BicycleBenefitInWholeEuros) {
  const struct {
    const char *price;
    const char *benefit;
  } cases[] = {{"3000.00", "7.00"}, {"749.00", "1.00"}, {"11900.00", "29.00"},
               {"399.99", "0.00"},  {"400.00", "1.00"}, {"0", "0.00"}};
  for (const auto &c : cases) {
    int64_t cents = 0;
    ASSERT_TRUE(tevq_kesa_benefit_cents(c.price, &cents));
    EXPECT_STREQ(tevq_kesa_benefit_euro(computeRad(cents)), c.benefit) << c.price;
  }
}

// Dot and comma both count as the decimal sign, so "1.234" is refused for its three decimals and
// not read as a thousand.
TEST(BenefitCalc, AmountTexts) {
  const struct {
    const char *text;
    bool ok;
    int64_t cents;
  } cases[] = {{"35678.90", true, 3567890}, {"35678,9", true, 3567890}, {"12000", true, 1200000},
               {" 80.00 ", true, 8000},     {"", false, 0},             {".", false, 0},
               {"1.234", false, 0},         {"12a", false, 0},          {"-5.00", false, 0},
               {"1234567890123", false, 0}};
  for (const auto &c : cases) {
    // Starting from -1 shows whether a successful call really wrote its result. After a refusal
    // the value is not checked.
    int64_t cents = -1;
    EXPECT_EQ(tevq_kesa_benefit_cents(c.text, &cents), c.ok) << '"' << c.text << '"';
    if (c.ok) EXPECT_EQ(cents, c.cents) << c.text;
  }
  // The formatter has to cope with negative amounts although the parser refuses them.
  EXPECT_STREQ(tevq_kesa_benefit_euro(-150), "-1.50");
}

}  // namespace
