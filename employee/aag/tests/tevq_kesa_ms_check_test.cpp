// The answers of the maternity-benefit wizard turned into the result, checked
// against an independent reference written with Python's datetime and
// Decimal and run by the test: refusals, protection periods of new cases and
// corrections, parental leave and the pay figures.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pers_ms_data.h"
#include "tevq_kesa_ms_check.h"

namespace {

// Per argument "mode,yyyy,mm,term,other,tsp,tfr,fgeb,mehrl,endez,tzb,n1,n2,n3,b,a1,a2,a3"
// (other: premature-birth date of a new case or actual date of a
// correction, "-" for none; amounts in cents; b the gross of each month)
// prints "REFUSED" or "begin|end" and, for a new case, "|supplement|gross|net".
const char *const kMsCheckReference = R"PY(
import sys
from datetime import date, timedelta
from decimal import Decimal as D, ROUND_HALF_UP
def p(s):
    if s == "-":
        return None
    d, m, y = s.split(".")
    return date(int(y), int(m), int(d))
f = lambda d: d.strftime("%d.%m.%Y")
cent = lambda x: x.quantize(D("0.01"), ROUND_HALF_UP)
for arg in sys.argv[1:]:
    a = arg.split(",")
    mode, first = int(a[0]), date(int(a[1]), int(a[2]), 1)
    term, other = p(a[3]), p(a[4])
    tsp, tfr, fgeb, mehrl = (x == "1" for x in a[5:9])
    endez, tzb = p(a[9]), a[10] == "1"
    net = [D(x) / 100 for x in a[11:14]]
    gross = D(a[14]) / 100
    off = [int(x) for x in a[15:18]]
    after = 84 if mehrl else 56
    refused = False
    if mode == 1:
        premature = other is not None
        if premature:
            refused = other < first
        else:
            refused = (term - first).days <= 43
        refused = refused or max(off) >= 25
        birth = other if premature else term
    else:
        premature = not tsp and tfr and fgeb
        d = (other - term).days if other is not None else 0
        if tsp:
            refused = d > 40 or d <= 0
        elif premature:
            refused = d > 0 or d < -84
        birth = other if (tsp or premature) else term
    if refused:
        print("REFUSED")
        continue
    beg = term - timedelta(days=42)
    if premature:
        beg = min(beg, birth)
        lost = min(max((term - birth).days, 0), 42)
        end = birth + timedelta(days=84 + lost)
    else:
        end = max(birth, term) + timedelta(days=after)
    begs, ends = f(beg), f(end)
    if endez is not None and not tzb:
        if beg <= endez < end:
            begs = f(endez + timedelta(days=1))
        if endez >= end:
            begs = ends = " " if mode == 1 else ""
    out = begs + "|" + ends
    if mode == 1:
        paid = 90 - sum(off)
        day = cent(sum(net) / paid)
        out += "|%s|%s|%s" % (max(day - 13, D("0.00")), cent(gross), cent(sum(net) / paid * 30))
    print(out)
)PY";

// Runs the reference from a temporary file and returns one line per argument. Each failure on the
// way leaves the result short or empty, which the caller detects by comparing sizes.
std::vector<std::string> msCheckRunPython(const std::vector<std::string> &args) {
  std::vector<std::string> lines;
  // mkstemp writes the final name into this text, so it has to be a modifiable array and not a
  // pointer to a literal.
  char path[] = "/tmp/ke_ms_check_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return lines;
  const std::string script = kMsCheckReference;
  // A partly written script must not run, as it could print plausible but wrong lines. In that
  // case no line is returned.
  const bool written = write(fd, script.data(), script.size()) ==
                       static_cast<ssize_t>(script.size());
  close(fd);
  if (written) {
    std::string cmd = std::string("python3 ") + path;
    // The quotes keep each argument in one piece for the shell; the arguments hold commas, dots,
    // dashes and digits but no quotes.
    for (const std::string &a : args) cmd += " '" + a + "'";
    if (FILE *f = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, f)) {
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        lines.push_back(s);
      }
      pclose(f);
    }
  }
  // Reached whether or not the script ran, so the temporary file does not stay behind.
  unlink(path);
  return lines;
}

// One path through the wizard, used twice: msCheckArg turns it into an argument of the reference
// and msCheckRun into wizard answers. In the answer fields 1 means yes, and msCheckArg sends each
// other value as 0. For mode 1 the tsp, tfr and fgeb values have no effect, since both sides
// derive a premature birth from the presence of the other date.
struct MsCheckCase {
  const char *what;
  int mode, year, mo;
  const char *term, *other;  // "-": none
  int tsp, tfr, fgeb, mehrl;
  const char *endez;
  int tzb;
  // The same net pay is used for all three months.
  int64_t net;  // each month, cents
  int a1;       // days without pay of the first month
  const char *expect;  // worked value, or null
};

// Limits are tested from both sides: 43 and 44 days to the term, 24 and 25 unpaid days, 40 and 41
// days late, 84 and 85 days early. Parental leave ending on 04.07.2025, the first protected day,
// moves the start to 05.07.2025. Leave ending on 10.10.2025, the last one, blanks both dates: a
// single space each for a new case, empty text for a correction. Rows with a null expectation rely
// on the reference alone.
const MsCheckCase kMsCheckCases[] = {
    {"May: 43 days", 1, 2025, 5, "13.06.2025", "-", 2, 2, 2, 2, "-", 2, 195000, 0, "REFUSED"},
    {"May: 44 days", 1, 2025, 5, "14.06.2025", "-", 2, 2, 2, 2, "-", 2, 195000, 0, nullptr},
    {"normal", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "-", 2, 195000, 0,
     "04.07.2025|10.10.2025|52.00|3000.00|1950.00"},
    {"multiple", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 1, "-", 2, 195000, 0,
     "04.07.2025|07.11.2025|52.00|3000.00|1950.00"},
    {"premature", 1, 2025, 7, "15.08.2025", "20.07.2025", 2, 2, 1, 2, "-", 2, 195000, 0,
     "04.07.2025|07.11.2025|52.00|3000.00|1950.00"},
    {"premature early", 1, 2025, 6, "15.08.2025", "01.06.2025", 2, 2, 1, 2, "-", 2, 195000, 0,
     "01.06.2025|05.10.2025|52.00|3000.00|1950.00"},
    {"premature last month", 1, 2025, 7, "15.08.2025", "30.06.2025", 2, 2, 1, 2, "-", 2, 195000,
     0, "REFUSED"},
    {"5 days without pay", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "-", 2, 195000, 5,
     "04.07.2025|10.10.2025|55.82|3000.00|2064.71"},
    {"24 days", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "-", 2, 195000, 24, nullptr},
    {"25 days", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "-", 2, 195000, 25, "REFUSED"},
    {"net 350", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "-", 2, 35000, 0,
     "04.07.2025|10.10.2025|0.00|3000.00|350.00"},
    {"leave to 31.07.", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "31.07.2025", 2, 195000, 0,
     "01.08.2025|10.10.2025|52.00|3000.00|1950.00"},
    {"leave to the first protection day", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2,
     "04.07.2025", 2, 195000, 0, "05.07.2025|10.10.2025|52.00|3000.00|1950.00"},
    {"leave to 10.10.", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "10.10.2025", 2, 195000, 0,
     " | |52.00|3000.00|1950.00"},
    {"leave with part-time work", 1, 2025, 1, "15.08.2025", "-", 2, 2, 2, 2, "31.12.2025", 1,
     195000, 0, "04.07.2025|10.10.2025|52.00|3000.00|1950.00"},
    {"later +5", 2, 2025, 8, "15.08.2025", "20.08.2025", 1, 2, 2, 2, "-", 2, 0, 0,
     "04.07.2025|15.10.2025"},
    {"later +40", 2, 2025, 8, "15.08.2025", "24.09.2025", 1, 2, 2, 2, "-", 2, 0, 0, nullptr},
    {"later +41", 2, 2025, 8, "15.08.2025", "25.09.2025", 1, 2, 2, 2, "-", 2, 0, 0, "REFUSED"},
    {"later +0", 2, 2025, 8, "15.08.2025", "15.08.2025", 1, 2, 2, 2, "-", 2, 0, 0, "REFUSED"},
    {"later multiple", 2, 2025, 8, "15.08.2025", "20.08.2025", 1, 2, 2, 1, "-", 2, 0, 0, nullptr},
    {"earlier premature", 2, 2025, 8, "15.08.2025", "20.07.2025", 2, 1, 1, 2, "-", 2, 0, 0,
     "04.07.2025|07.11.2025"},
    {"earlier premature 84", 2, 2025, 8, "15.08.2025", "23.05.2025", 2, 1, 1, 2, "-", 2, 0, 0,
     nullptr},
    {"earlier premature 85", 2, 2025, 8, "15.08.2025", "22.05.2025", 2, 1, 1, 2, "-", 2, 0, 0,
     "REFUSED"},
    {"earlier not premature", 2, 2025, 8, "15.08.2025", "-", 2, 1, 2, 2, "-", 2, 0, 0,
     "04.07.2025|10.10.2025"},
    {"as planned, multiple", 2, 2025, 8, "15.08.2025", "-", 2, 2, 2, 1, "-", 2, 0, 0,
     "04.07.2025|07.11.2025"},
    {"correction, leave to 31.07.", 2, 2025, 8, "15.08.2025", "-", 2, 2, 2, 2, "31.07.2025", 2, 0,
     0, "01.08.2025|10.10.2025"},
    {"correction, leave to 04.07.", 2, 2025, 8, "15.08.2025", "-", 2, 2, 2, 2, "04.07.2025", 2, 0,
     0, "05.07.2025|10.10.2025"},
    {"correction, leave to 10.10.", 2, 2025, 8, "15.08.2025", "-", 2, 2, 2, 2, "10.10.2025", 2, 0,
     0, "|"},
    {"year end", 1, 2025, 9, "10.01.2026", "-", 2, 2, 2, 1, "-", 2, 123456, 3, nullptr},
    {"leap day", 1, 2024, 1, "29.02.2024", "-", 2, 2, 2, 2, "-", 2, 250033, 11, nullptr},
};

// Builds the argument in the field order the script unpacks. The fixed 300000 is the gross in
// cents and has to match the "3000,00" that msCheckRun enters; the second and third month have no
// unpaid days on either side.
std::string msCheckArg(const MsCheckCase &c) {
  char b[256];
  snprintf(b, sizeof b, "%d,%d,%d,%s,%s,%d,%d,%d,%d,%s,%d,%lld,%lld,%lld,300000,%d,0,0", c.mode,
           c.year, c.mo, c.term, c.other, c.tsp == 1, c.tfr == 1, c.fgeb == 1, c.mehrl == 1,
           c.endez, c.tzb == 1, static_cast<long long>(c.net), static_cast<long long>(c.net),
           static_cast<long long>(c.net), c.a1);
  return b;
}

// The answers the wizard would hold after the path of the case.
std::string msCheckRun(const MsCheckCase &c) {
  pers_ms_data *d = pers_ms_data_new();
  d->mode = c.mode;
  // The dash stands for a date that was not given; it must not reach the wizard data as text.
  const bool has = std::string(c.other) != "-";
  pers_ms_data_set(&d->term, c.term);
  if (c.mode == 1) {
    d->kz_fgeb = has ? 1 : 2;
    if (has) pers_ms_data_set(&d->fgeb, c.other);
    // The cents are padded to two digits. Without the zero, 5 cents would become ".5", which the
    // amount parser reads as 50 cents.
    const std::string net = std::to_string(c.net / 100) + "." +
                            (c.net % 100 < 10 ? "0" : "") + std::to_string(c.net % 100);
    // Gross is entered with a comma and net with a point, so both decimal marks pass through the
    // evaluation.
    for (char **f : {&d->br1, &d->br2, &d->br3}) pers_ms_data_set(f, "3000,00");
    for (char **f : {&d->ne1, &d->ne2, &d->ne3}) pers_ms_data_set(f, net.c_str());
    pers_ms_data_set(&d->a1, std::to_string(c.a1).c_str());
    // The second month is left blank and the third is not set at all. Both have to count as no
    // unpaid days, as the reference gets zeros for them.
    pers_ms_data_set(&d->a2, "");
  } else {
    // A correction takes its answers as they stand in the case, including combinations that the
    // evaluation has to rank: later first, then earlier together with premature.
    d->kz_tsp = c.tsp;
    d->kz_tfr = c.tfr;
    d->kz_fgeb = c.fgeb;
    if (has) pers_ms_data_set(&d->korr_term, c.other);
  }
  d->kz_mehrl = c.mehrl;
  // The part-time answer is set only along with an end of leave, because it decides whether that
  // leave shortens the period.
  if (std::string(c.endez) != "-") {
    d->kz_ez = 1;
    d->kz_tzb = c.tzb;
    pers_ms_data_set(&d->endez, c.endez);
  }
  tevq_kesa_ms_result r;
  // The term is supplied both in the data and as an argument. The tests below show that a new case
  // works with the former alone and a correction with the latter alone.
  tevq_kesa_ms_evaluate(d, c.term, c.year, c.mo, &r);
  // The result is read after the data is freed, so it must not point into it.
  pers_ms_data_free(d);
  // Refusals are reduced to one word because the reference gives no reason. The texts are checked
  // in the test of the problem list.
  if (!r.problems.empty()) return "REFUSED";
  std::string s = r.s_frist_beg + "|" + r.s_frist_end;
  // Pay figures belong to new cases only. They are appended in the reference's order: supplement
  // per day, gross, net.
  if (c.mode == 1) {
    EXPECT_TRUE(r.has_pay) << c.what;
    s += "|" + tevq_kesa_ms_fmt_cents(r.t_satz) + "|" + tevq_kesa_ms_fmt_cents(r.brutto) + "|" +
         tevq_kesa_ms_fmt_cents(r.netto);
  }
  return s;
}

TEST(MsCheck, ResultsAgainstReference) {
  std::vector<std::string> args;
  for (const MsCheckCase &c : kMsCheckCases) args.push_back(msCheckArg(c));
  const std::vector<std::string> ref = msCheckRunPython(args);
  // The loop below reads ref by position, so a missing line has to end the test here.
  ASSERT_EQ(ref.size(), args.size()) << "python3 reference did not run";
  size_t i = 0;
  for (const MsCheckCase &c : kMsCheckCases) {
    const std::string got = msCheckRun(c);
    EXPECT_EQ(got, ref[i]) << c.what << ": " << args[i];
    // The worked value is independent of the script too, so an error shared by the code and the
    // reference would still show.
    if (c.expect) EXPECT_EQ(got, c.expect) << c.what;
    ++i;
  }
}

TEST(MsCheck, ProblemsAppearTogetherInOrder) {
  // Seven problems are expected: the term, the second and third gross, all three net amounts and
  // the unpaid days of the third month. Their order is fixed, which puts the first net amount at
  // index 3 and the days at index 6.
  pers_ms_data *d = pers_ms_data_new();
  d->mode = 1;
  // 43 days after 01.05.2025, the last date that is refused as too early.
  pers_ms_data_set(&d->term, "13.06.2025");
  pers_ms_data_set(&d->br1, "3000.00");
  // 25 days or more without pay in one month are refused.
  pers_ms_data_set(&d->a3, "30");
  tevq_kesa_ms_result r;
  tevq_kesa_ms_evaluate(d, nullptr, 2025, 5, &r);
  ASSERT_EQ(r.problems.size(), 7u);
  // rfind with position 0 tests for a prefix, so the rest of the message may change without
  // breaking the test.
  EXPECT_EQ(r.problems[0].rfind("Die Mutterschaftsschutzzeit hat schon begonnen", 0), 0u);
  EXPECT_EQ(r.problems[1].rfind("Der zweite Bruttolohn", 0), 0u);
  EXPECT_EQ(r.problems[3].rfind("Der erste Nettolohn", 0), 0u);
  EXPECT_EQ(r.problems[6].rfind("Der dritte Monat hat zuviele Ausfalltage", 0), 0u);
  EXPECT_FALSE(r.has_pay);
  const std::string text = tevq_kesa_ms_result_text(d, r, 1, "A", "B");
  EXPECT_NE(text.find("Nutzen Sie bitte \"Zurück\""), std::string::npos);
  pers_ms_data_free(d);
}

TEST(MsCheck, StaleAnswersOffThePathDoNotCount) {
  // "earlier" and "premature" were answered, then the user went back and said
  // the birth came later: only the later birth counts.
  pers_ms_data *d = pers_ms_data_new();
  // The birth is 5 days late, giving 20.08.2025 + 56 days = 15.10.2025. Had the premature answer
  // counted, a birth after the term would have been refused.
  d->mode = 2;
  d->kz_tsp = 1;
  d->kz_tfr = 1;
  d->kz_fgeb = 1;
  pers_ms_data_set(&d->korr_term, "20.08.2025");
  tevq_kesa_ms_result r;
  tevq_kesa_ms_evaluate(d, "15.08.2025", 2025, 8, &r);
  EXPECT_EQ(r.s_frist_beg + "|" + r.s_frist_end, "04.07.2025|15.10.2025");
  // Not later, not earlier: a premature answer and an actual date left from
  // an earlier visit are ignored.
  d->kz_tsp = 2;
  d->kz_tfr = 2;
  // The same result object is used again, so the evaluation must replace the values of the first
  // call. The premature answer and the actual date are still set in the data, yet the period is
  // that of a birth on the planned day: 15.08.2025 + 56 days = 10.10.2025.
  tevq_kesa_ms_evaluate(d, "15.08.2025", 2025, 8, &r);
  EXPECT_EQ(r.s_frist_beg + "|" + r.s_frist_end, "04.07.2025|10.10.2025");
  // The result page must not show a premature birth as "Ja" either, although the stored answer
  // still says so.
  EXPECT_EQ(tevq_kesa_ms_result_text(d, r, 1, "A", "B").find("Frühgeburt</td><td width=\"100\" "
                                                             "align=\"left\">Ja"),
            std::string::npos);
  pers_ms_data_free(d);
}

TEST(MsCheck, NamesAreEscapedAndAmountsRead) {
  pers_ms_data *d = pers_ms_data_new();
  // No question is answered beyond the mode, and the evaluation still has to succeed with the
  // plain period.
  d->mode = 2;
  tevq_kesa_ms_result r;
  tevq_kesa_ms_evaluate(d, "15.08.2025", 2025, 8, &r);
  ASSERT_TRUE(r.problems.empty());
  const std::string t = tevq_kesa_ms_result_text(d, r, 7, "<b>Meyer & Co</b>", "\"Eva\"");
  // The result is HTML, so names are escaped to appear as typed. The personnel number 7 is padded
  // to six digits.
  EXPECT_NE(t.find("Pers.Nr 000007 (&lt;b&gt;Meyer &amp; Co&lt;/b&gt;, &quot;Eva&quot;)"),
            std::string::npos)
      << t;
  pers_ms_data_free(d);
  // One decimal mark with up to two digits after it is read, and blanks around the number are
  // ignored. "1950.5" is 195050 cents, not 195005. A thousands separator, a third decimal and a
  // sign are refused.
  const struct {
    const char *text;
    bool ok;
    int64_t cents;
  } amounts[] = {{"1950", true, 195000}, {"1950.5", true, 195050}, {"1950,05", true, 195005},
                 {" 12.00 ", true, 1200}, {"", false, 0},        {"1.950,00", false, 0},
                 {"12.345", false, 0},    {"-5", false, 0},       {".", false, 0}};
  for (const auto &a : amounts) {
    // The preset is never a valid amount here, so a parser that reports success without storing a
    // value fails the comparison.
    int64_t c = -1;
    EXPECT_EQ(tevq_kesa_ms_parse_amount(a.text, &c), a.ok) << a.text;
    if (a.ok) EXPECT_EQ(c, a.cents) << a.text;
  }
}

}  // namespace
