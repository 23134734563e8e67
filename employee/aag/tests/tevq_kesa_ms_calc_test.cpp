// The maternity-benefit figures against an independent reference written
// with Python's datetime and Decimal, run by the test.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tevq_kesa_ms_calc.h"

namespace {

// Per argument "term:premature:birth:multiple" prints "begin-end"; per
// argument "pay:n1:n2:n3:a1:a2:a3" (net in cents) prints "day/supplement/net".
// Handed to the shell in single quotes, so it uses none itself.
const char *const kMsCalcReference = R"PY(
import sys
from datetime import date, timedelta
from decimal import Decimal as D, ROUND_HALF_UP
def p(s):
    d, m, y = s.split(".")
    return date(int(y), int(m), int(d))
f = lambda d: d.strftime("%d.%m.%Y")
for arg in sys.argv[1:]:
    a = arg.split(":")
    if a[0] == "pay":
        net = sum(D(x) for x in a[1:4]) / 100
        paid = 90 - sum(int(x) for x in a[4:7])
        day = (net / paid).quantize(D("0.01"), ROUND_HALF_UP)
        sup = max(day - 13, D(0))
        avg = (net / paid * 30).quantize(D("0.01"), ROUND_HALF_UP)
        print("%s/%s/%s" % (day, sup.quantize(D("0.01")), avg))
        continue
    term, prem, birth, mult = p(a[0]), a[1] == "1", p(a[2]), a[3] == "1"
    before = term - timedelta(days=42)
    if not prem:
        print(f(before) + "-" + f(term + timedelta(days=84 if mult else 56)))
        continue
    beg = min(before, birth)
    lost = min(max((term - birth).days, 0), 42)
    print(f(beg) + "-" + f(birth + timedelta(days=84 + lost)))
)PY";

// Runs the reference script once for all arguments and returns its output, one string per line, in
// argument order. The arguments go to the shell unquoted, which works because the test builds them
// from digits, dots, colons and the word "pay".
std::vector<std::string> msCalcRunPython(const std::vector<std::string> &args) {
  std::string cmd = std::string("python3 -c '") + kMsCalcReference + "'";
  for (const std::string &a : args) cmd += " " + a;
  std::vector<std::string> lines;
  FILE *f = popen(cmd.c_str(), "r");
  // An empty result makes the size check in the test fail, so a shell that cannot start is not
  // mistaken for agreement.
  if (!f) return lines;
  char buf[256];
  // fgets keeps the line end, which is cut off below so that the strings compare equal to the ones
  // built in C++. The longest line the script prints is far shorter than the buffer.
  while (fgets(buf, sizeof buf, f)) {
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  pclose(f);
  return lines;
}

// Prints cents the way Python prints a two-place Decimal: 6882 becomes "68.82" and 5 becomes
// "0.05". It holds for amounts of zero or more, since the remainder of a negative number carries
// its own sign.
std::string msCalcCents(int64_t c) {
  char b[32];
  snprintf(b, sizeof b, "%lld.%02lld", static_cast<long long>(c / 100),
           static_cast<long long>(c % 100));
  return b;
}

TEST(MsCalc, ProtectionPeriodAndPayAgainstReference) {
  // The rows cover single and multiple births, births before, on and after the day 42 days ahead
  // of the term, a leap day and a period across the year end. Example: term 15.08.2025 and
  // premature birth 20.07.2025 lose 26 days, so the end is 84 + 26 = 110 days after the birth,
  // 07.11.2025.
  const struct {
    const char *term;
    bool premature;
    const char *birth;
    bool multiple;
  } periods[] = {
      {"15.08.2025", false, "15.08.2025", false}, {"15.08.2025", false, "15.08.2025", true},
      {"15.08.2025", true, "20.07.2025", false},  {"15.08.2025", true, "01.06.2025", false},
      {"15.08.2025", true, "04.07.2025", false},  {"15.08.2025", true, "14.08.2025", true},
      {"29.02.2024", false, "29.02.2024", false}, {"10.01.2025", true, "31.12.2024", false},
  };
  // Net pay of three months in cents and the unpaid days of each. The last row leaves 90 - 72 = 18
  // paid days, so 5850.00 gives 325.00 a day.
  const struct {
    int64_t net[3];
    int off[3];
  } pays[] = {{{195000, 195000, 195000}, {5, 0, 0}},
              {{35000, 35000, 35000}, {0, 0, 0}},
              {{100001, 99999, 250033}, {3, 7, 11}},
              {{195000, 195000, 195000}, {24, 24, 24}}};
  // Periods come first and pay rows after them. The two checking loops below share one index and
  // must keep this order.
  std::vector<std::string> args;
  for (const auto &c : periods)
    args.push_back(std::string(c.term) + ":" + (c.premature ? "1" : "0") + ":" + c.birth + ":" +
                   (c.multiple ? "1" : "0"));
  for (const auto &c : pays) {
    std::string a = "pay";
    for (int64_t n : c.net) a += ":" + std::to_string(n);
    for (int o : c.off) a += ":" + std::to_string(o);
    args.push_back(a);
  }
  const std::vector<std::string> ref = msCalcRunPython(args);
  // This has to stop the test, because the loops below index ref by the number of cases.
  ASSERT_EQ(ref.size(), args.size()) << "python3 reference did not run";
  size_t i = 0;
  for (const auto &c : periods) {
    tevq_kesa_ms_date term, birth;
    ASSERT_TRUE(tevq_kesa_ms_parse_date(c.term, &term));
    ASSERT_TRUE(tevq_kesa_ms_parse_date(c.birth, &birth));
    const tevq_kesa_ms_frist f = tevq_kesa_ms_schutzfrist(term, c.premature, birth, c.multiple);
    EXPECT_EQ(tevq_kesa_ms_fmt_date(f.beg) + "-" + tevq_kesa_ms_fmt_date(f.end), ref[i]) << args[i];
    ++i;
  }
  for (const auto &c : pays) {
    // Gross pay plays no part in the three compared figures, so zeros are enough here.
    const int64_t gross[3] = {0, 0, 0};
    const tevq_kesa_ms_pay p = tevq_kesa_ms_compute_pay(gross, c.net, c.off);
    ASSERT_TRUE(p.ok);
    const std::string got =
        msCalcCents(p.netto_tag) + "/" + msCalcCents(p.t_satz) + "/" + msCalcCents(p.netto);
    EXPECT_EQ(got, ref[i]) << args[i];
    ++i;
  }
  // The worked values of a premature birth (the period before it counts once).
  EXPECT_EQ(ref[2], "04.07.2025-07.11.2025");
  // The birth is 75 days early, but the lost days are capped at 42: 01.06.2025 plus 84 + 42 = 126
  // days is 05.10.2025.
  EXPECT_EQ(ref[3], "01.06.2025-05.10.2025");
  // 5850.00 over 85 paid days is 68.8235 a day. The monthly figure comes from the unrounded rate;
  // 30 times the rounded 68.82 would be 2064.60.
  EXPECT_EQ(ref[8], "68.82/55.82/2064.71");
  EXPECT_EQ(ref[9], "11.67/0.00/350.00");  // below 13.00 a day: no negative supplement
}

TEST(MsCalc, OnlyCompleteRealDatesAreRead) {
  // Single-digit days and months are accepted, while a short year, a day the month does not have
  // and trailing text are refused.
  const struct {
    const char *text;
    bool ok;
  } cases[] = {{"15.08.2025", true}, {"1.8.2025", true},    {"29.02.2024", true},
               {"15.08.2", false},   {"31.02.2025", false}, {"29.02.2025", false},
               {"15.08.", false},    {"", false},           {"15.13.2025", false},
               {"00.01.2025", false}, {"15.08.2025x", false}};
  for (const auto &c : cases) {
    tevq_kesa_ms_date d;
    EXPECT_EQ(tevq_kesa_ms_parse_date(c.text, &d), c.ok) << c.text;
  }
  tevq_kesa_ms_date d;
  ASSERT_TRUE(tevq_kesa_ms_parse_date("1.8.2025", &d));
  EXPECT_EQ(tevq_kesa_ms_fmt_date(d), "01.08.2025");
  // Counting back 224 days has to cross the year boundary.
  EXPECT_EQ(tevq_kesa_ms_fmt_date(tevq_kesa_ms_add_days(d, -224)), "20.12.2024");
}

TEST(MsCalc, ModeAndEarliestExpectedDate) {
  // First day of the period 01.05.2025; 224 days before it is 19.09.2024.
  const struct {
    // Mode 2 needs the flag "on" together with a readable date that is not before the 224-day
    // limit. Everything else, null pointers included, falls back to mode 1.
    const char *flag, *planned;
    int mode;
  } modes[] = {{"on", "19.09.2024", 2}, {"on", "18.09.2024", 1}, {"on", "15.08.2025", 2},
               {"off", "15.08.2025", 1}, {nullptr, "15.08.2025", 1}, {"on", "", 1},
               {"on", nullptr, 1},       {"on", "31.02.2025", 1}};
  for (const auto &c : modes)
    EXPECT_EQ(tevq_kesa_ms_mode(c.flag, c.planned, 2025, 5), c.mode)
        << (c.flag ? c.flag : "-") << " " << (c.planned ? c.planned : "-");
  tevq_kesa_ms_date d;
  // 13.06.2025 is 43 days after 01.05.2025 and still too early; 14.06.2025, at 44 days, is the
  // first accepted date.
  ASSERT_TRUE(tevq_kesa_ms_parse_date("13.06.2025", &d));
  EXPECT_TRUE(tevq_kesa_ms_term_too_early(d, 2025, 5));
  ASSERT_TRUE(tevq_kesa_ms_parse_date("14.06.2025", &d));
  EXPECT_FALSE(tevq_kesa_ms_term_too_early(d, 2025, 5));
}

}  // namespace
