// The rules of the reimbursement applications without widgets: the calendar
// date, the checks of the result page with its summary, the linking of an
// application's days into a month's day string, and the two period
// proposals. Dates and day counts are checked against Python's datetime.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_ufz_ids.h"
#include "mx_ufz.h"
#include "pers_erst_checks.h"
#include "pers_erst_date.h"
#include "pers_erst_days.h"

namespace {

// Fills just the kind and the period; the remaining answers keep their defaults, and tests set
// those their rule needs.
pers_erst_wizard_data erstData(int kind, const char *from, const char *to) {
  pers_erst_wizard_data d;
  d.kind = kind;
  d.from = from;
  d.to = to;
  return d;
}

// The expected messages are compared in full, so a change of wording, spelling or "<br>" in the
// checks has to be repeated here.
const char *kErstWeeks = "Eine Erstattung ist erst nach 4 Wochen Beschäftigungsdauer möglich.<br>";
const char *kErstMonth = "Erstattungsanträge können nur für den aktuellen Monat erstellt werden.<br>";
const char *kErstOrder = "Das Erstattungsenddatum muss grösser/gleich dem Beginndatum sein.<br>";
const char *kErstNoEntry = "Bei dem Mitarbeiter wurde noch kein Eintrittsdatum eingegeben.";

// Covers both reasons for refusal: the wrong shape, such as missing leading zeros or a two-digit
// year, and a well-formed text naming a day that does not exist. 29 February appears in a leap
// year and in a common year.
TEST(PersErstDate, RealCalendarDatesOnly) {
  const struct {
    const char *text;
    bool ok;
  } cases[] = {
      {"29.02.2024", true}, {"29.02.2023", false}, {"31.02.2025", false}, {"31.04.2025", false},
      {"31.12.2025", true}, {"00.01.2025", false}, {"01.13.2025", false}, {"1.1.2025", false},
      {"01.01.25", false},  {"01-01-2025", false}, {"", false},           {"aa.bb.cccc", false},
  };
  // Passing null as the output is allowed and just asks whether the text is a date.
  for (const auto &c : cases) EXPECT_EQ(pers_erst_date::parse(c.text, nullptr), c.ok) << c.text;
  EXPECT_FALSE(pers_erst_date::parse(nullptr, nullptr));
}

// Compares the day number conversion in both directions with an independent calendar. The step of
// 23 days makes the start dates wander through the months, so the sums cross month ends, year ends
// and leap days.
TEST(PersErstDate, DayArithmeticAgreesWithPython) {
  // Every 23rd day of 1999 to 2031 plus 27 and 28 days, by datetime.
  FILE *py = popen(
      "python3 -c \"import datetime as d\n"
      "x=d.date(1999,1,1)\n"
      "while x.year<2032:\n"
      " print(x.strftime('%d.%m.%Y'),(x+d.timedelta(27)).strftime('%d.%m.%Y'),"
      "(x+d.timedelta(28)).strftime('%d.%m.%Y'))\n"
      " x+=d.timedelta(23)\" 2>/dev/null",
      "r");
  ASSERT_NE(py, nullptr);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, py)) > 0) out.append(buf, n);
  // A missing interpreter skips the test instead of failing it; the shell's error text was already
  // discarded by the command.
  if (pclose(py) != 0 || out.empty()) GTEST_SKIP() << "python3 not available";
  std::istringstream in(out);
  std::string a, b, c;
  int lines = 0;
  // Each line holds the start date, the date 27 days later and the date 28 days later, the two
  // sides of the four-week limit.
  while (in >> a >> b >> c) {
    pers_erst_date d;
    ASSERT_TRUE(pers_erst_date::parse(a.c_str(), &d)) << a;
    EXPECT_EQ(d.plusDays(27).text(), b) << a;
    EXPECT_EQ(d.plusDays(28).text(), c) << a;
    ++lines;
  }
  // Guards against output that breaks off early: 12053 days in steps of 23 make 525 lines.
  EXPECT_GT(lines, 500);
}

// The pairs of cases sit on either side of the four-week limit, in a common year, in a leap year
// and across New Year. The other cases show that a problem with the period or entry date
// suppresses the rules of the kind: the reversed period also starts within four weeks of entry,
// yet only the order message is expected.
TEST(PersErstChecks, PeriodAndEntryDate) {
  const struct {
    const char *what;
    int kind;
    const char *from, *to;
    int month, year;
    const char *entry;
    std::string want;
  } cases[] = {
      // Entry dates plus 27 and 28 days as datetime gives them.
      {"entry + 27", 1, "28.02.2025", "28.02.2025", 2, 2025, "01.02.2025", kErstWeeks},
      {"entry + 28", 1, "01.03.2025", "05.03.2025", 3, 2025, "01.02.2025", ""},
      {"entry + 27 leap year", 1, "13.03.2024", "20.03.2024", 3, 2024, "15.02.2024", kErstWeeks},
      {"entry + 28 leap year", 1, "14.03.2024", "20.03.2024", 3, 2024, "15.02.2024", ""},
      {"entry + 27 over the year", 1, "06.01.2025", "09.01.2025", 1, 2025, "10.12.2024",
       kErstWeeks},
      {"entry + 28 over the year", 1, "07.01.2025", "09.01.2025", 1, 2025, "10.12.2024", ""},
      {"into the next month", 1, "28.04.2025", "02.05.2025", 4, 2025, "01.01.2020", kErstMonth},
      {"another year", 1, "05.04.2024", "09.04.2024", 4, 2025, "01.01.2020", kErstMonth},
      {"from after to: period messages only", 1, "09.04.2025", "05.04.2025", 4, 2025,
       "01.04.2025", kErstOrder},
      {"no date", 2, "31.04.2025", "", 4, 2025, "01.01.2020",
       "Das Erstattungsanfangsdatum ist kein korrektes Datum.<br>"
       "Das Erstattungsenddatum ist kein korrektes Datum.<br>"},
      {"no entry date", 1, "05.04.2025", "09.04.2025", 4, 2025, "", kErstNoEntry},
      {"entry date that is no date", 3, "05.04.2025", "09.04.2025", 4, 2025, "31.02.2020",
       kErstNoEntry},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing the whole text also proves that no further message was added and that the order is
    // right.
    EXPECT_EQ(pers_erst_problems(erstData(c.kind, c.from, c.to), c.month, c.year, c.entry), c.want);
  }
}

// The application period is fixed at 05.04. to 09.04.2025 with an entry date years earlier, so the
// first stage passes and what is left comes from the rules of the kind. The limits are moved
// around this period instead.
TEST(PersErstChecks, EmploymentBanAndMaternity) {
  const std::string beforeBeg =
      "Das Beginndatum der Erstattung muss grösser/gleich dem Beginndatum der "
      "Mutterschaftschutzfrist sein.<br>";
  const std::string toBeforeBeg =
      "Das Enddatum der Erstattung muss grösser/gleich dem Beginndatum der "
      "Mutterschaftschutzfrist sein.<br>";
  const std::string termOutside =
      "Der geplante Geburtstermin muss innerhalb der Mutterschaftsschutzfrist liegen.<br>";
  // Appears in cases together with date messages because the amounts are checked even when a date
  // rule has failed.
  const std::string grossNet = "Der Bruttobetrag darf nicht kleiner als der Nettobetrag sein.<br>";
  // The wanted texts are joined in the order in which the checks append them: start, end, birth
  // date, then amounts.
  const struct {
    const char *what;
    int kind;
    const char *term, *beg, *end, *brutto, *netto;
    std::string want;
  } cases[] = {
      {"ban ends on the birth", 2, "09.04.2025", "", "", "", "",
       "Der geplante Geburtstermin muss nach dem Ende des Beschäftigungsverbot liegen.<br>"},
      {"ban ends the day before", 2, "10.04.2025", "", "", "", "", ""},
      {"ban without a birth date", 2, "", "", "", "", "",
       "Der geplante Geburtstermin ist kein korrektes Datum.<br>"},
      {"maternity inside the period", 3, "20.04.2025", "01.03.2025", "30.06.2025", "3000.00",
       "2000.00", ""},
      {"gross below net, with the date messages", 3, "20.04.2025", "06.04.2025", "30.06.2025",
       "1500.00", "1600.00", beforeBeg + grossNet},
      {"period and birth before the protection period", 3, "02.04.2025", "10.04.2025",
       "30.06.2025", "", "", beforeBeg + toBeforeBeg + termOutside},
      {"begin two years back is implausible", 3, "20.04.2025", "31.12.2023", "30.06.2025", "1",
       "2", "Das Anfangsdatum der Mutterschaftsschutzfrist ist nicht plausibel.<br>" + grossNet},
      {"begin in the year before is plausible", 3, "20.04.2025", "01.01.2024", "30.06.2025", "",
       "", ""},
      {"begin that is no date", 3, "20.04.2025", "31.02.2025", "30.06.2025", "", "",
       "Das Anfangsdatum der Mutterschaftsschutzfrist ist kein korrektes Datum.<br>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Both kinds share this setup; the ban cases leave the protection dates and amounts blank, as
    // the rules for kind 2 do not read them.
    pers_erst_wizard_data d = erstData(c.kind, "05.04.2025", "09.04.2025");
    d.plan_term = c.term;
    d.frist_beg = c.beg;
    d.frist_end = c.end;
    d.brutto = c.brutto;
    d.netto = c.netto;
    EXPECT_EQ(pers_erst_problems(d, 4, 2025, "01.01.2020"), c.want);
  }
}

// Names and amounts containing markup must come out as visible characters, since the summary is
// displayed as rich text.
TEST(PersErstChecks, SummaryShowsTypedTextAsItStands) {
  pers_erst_wizard_data d = erstData(3, "05.04.2025", "09.04.2025");
  d.plan_term = "20.04.2025";
  d.frist_beg = "01.03.2025";
  d.frist_end = "30.06.2025";
  d.brutto = "<b>1</b>";
  const std::string s = pers_erst_summary(d, 7, "M&uuml;ller", "<i>A</i>");
  // Position 0 means the summary has to begin with exactly this text, which covers the padded
  // number and both escaped names.
  EXPECT_EQ(s.find("<qt>Für PNR 000007 (M&amp;uuml;ller, &lt;i&gt;A&lt;/i&gt;) wird ein "
                   "Erstattungsantrag eingetragen.<br> <table>"),
            0u)
      << s;
  // The period was entered with dots, so finding it with blanks shows that the date was parsed and
  // formatted anew.
  EXPECT_NE(s.find("<td width=\"100\" align=\"left\">Beginn:</td><td width=\"100\" "
                   "align=\"right\">05 04 2025</td>"),
            std::string::npos);
  EXPECT_NE(s.find("&lt;b&gt;1&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(s.find("Mutterschaft"), std::string::npos);
  // The same record is reused as an illness; the maternity answers still in it do not matter, as
  // the rows are chosen by kind.
  d.kind = 1;
  d.tag_eins = 1;
  d.ursache = "2";
  const std::string k = pers_erst_summary(d, 7, "A", "B");
  EXPECT_NE(k.find(">Ja<"), std::string::npos);
  EXPECT_NE(k.find("Arbeitsunfall/Berufskrankheit"), std::string::npos);
}

// Supplies the constants for 2025, from which the tests take their absence codes instead of
// writing the characters out.
class PersErstDays : public ::testing::Test {
 protected:
  // Released through mx_const_free when the fixture is destroyed, so a test that ends early does
  // not leak them.
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(2025, nullptr, 0),
                                                           mx_const_free};
  char code(int type) {
    const char *aid = mx_ufz_id2aid(constants.get(), type);
    // The expectation records a failure but lets the test run on, so a placeholder is returned
    // instead of reading through null.
    EXPECT_NE(aid, nullptr) << type;
    return aid ? aid[0] : '?';
  }
};

// An application crossing a month end is linked once for each month, and each call may mark only
// its own part. Periods that lie wholly elsewhere, even on the same days of another year, must
// leave the string as it was.
TEST_F(PersErstDays, LinkingStaysInsideTheProcessedMonth) {
  const char lfz = code(MX_CONST_UFZ_ID_LFZ);
  const char nop = code(MX_CONST_UFZ_ID_NOP);
  const struct {
    const char *what, *from, *to;
    int month;
    int first, last;  // 0: nothing written
  } cases[] = {
      {"inside the month", "05.04.2025", "09.04.2025", 4, 5, 9},
      {"end in May, seen in April", "28.04.2025", "03.05.2025", 4, 28, 30},
      {"begin in April, seen in May", "28.04.2025", "03.05.2025", 5, 1, 3},
      {"earlier month", "05.03.2025", "09.03.2025", 4, 0, 0},
      {"later month", "05.05.2025", "09.05.2025", 4, 0, 0},
      {"same days a year before", "05.04.2024", "09.04.2024", 4, 0, 0},
      {"no date", "31.04.2025", "09.04.2025", 4, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const int dim = mx_ufz_days_in_month(2025, c.month);
    // The filler 'x' stands for untouched days and makes any write outside the expected range
    // visible.
    std::string days(dim, 'x');
    EXPECT_EQ(pers_erst_link_days(days, c.from, c.to, c.month, 2025, lfz), c.first > 0);
    // Walks through the whole month, not just the marked days. In the cases with first = 0 the
    // condition is false for each day, so the filler is expected throughout.
    for (int day = 1; day <= dim; ++day)
      EXPECT_EQ(days[day - 1], day >= c.first && day <= c.last && c.first ? lfz : 'x') << day;
    if (!c.first) continue;
    // A second call with the code for no absence must reach exactly the days marked before, which
    // is how an application's days are cleared.
    pers_erst_link_days(days, c.from, c.to, c.month, 2025, nop);
    for (int day = c.first; day <= c.last; ++day) EXPECT_EQ(days[day - 1], nop) << day;
  }
  // A day string shorter than the month is written as far as it goes.
  std::string shortDays(3, 'x');
  // The period runs to day 9 but the string ends at day 3: days 2 and 3 are written, the length
  // stays 3 and the call still succeeds.
  EXPECT_TRUE(pers_erst_link_days(shortDays, "02.04.2025", "09.04.2025", 4, 2025, lfz));
  EXPECT_EQ(shortDays, std::string("x") + lfz + lfz);
  EXPECT_EQ(pers_erst_ufz_type("4"), -1);
  EXPECT_EQ(pers_erst_ufz_type("3"), MX_CONST_UFZ_ID_MUTTER);
}

// The calendar holds two separate runs of illness and a single day of employment ban. The proposal
// has to stop at the end of the first run, and a single day has to give the same date twice.
TEST_F(PersErstDays, PeriodFromTheAbsenceCalendar) {
  const char lfz = code(MX_CONST_UFZ_ID_LFZ);
  const char bv = code(MX_CONST_UFZ_ID_BV);
  std::string days(30, code(MX_CONST_UFZ_ID_NOP));
  for (int d : {6, 7, 8, 9, 12, 13}) days[d - 1] = lfz;
  // Index 20 is the 21st, as the string counts from 0.
  days[20] = bv;
  const struct {
    int type;
    const char *from, *to;
  } cases[] = {
      {MX_CONST_UFZ_ID_LFZ, "06.04.2025", "09.04.2025"},
      {MX_CONST_UFZ_ID_BV, "21.04.2025", "21.04.2025"},
      {MX_CONST_UFZ_ID_MUTTER, "", ""},
  };
  for (const auto &c : cases) {
    // New strings for each case make sure that a result left over from the case before cannot pass
    // as the current one.
    std::string from, to;
    EXPECT_EQ(pers_erst_preset_period_from_days(constants.get(), days.c_str(), c.type, 4, 2025,
                                                from, to),
              *c.from != 0);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
  }
  std::string from, to;
  EXPECT_FALSE(pers_erst_preset_period_from_days(constants.get(), nullptr, MX_CONST_UFZ_ID_LFZ, 4,
                                                 2025, from, to));
}

// The protection period spans four months and a change of year. Its first and last month are cut
// at the real dates, January is filled completely, and the months just before and after are
// refused.
TEST(PersErstMsgz, ProtectionPeriodSeenInTheMonth) {
  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ke_xml_set_text(&p->msgz_s_frist_beg, "20.11.2024");
  ke_xml_set_text(&p->msgz_s_frist_end, "26.02.2025");
  const struct {
    int mo, year;
    const char *from, *to;
  } cases[] = {
      {11, 2024, "20.11.2024", "30.11.2024"}, {1, 2025, "01.01.2025", "31.01.2025"},
      {2, 2025, "01.02.2025", "26.02.2025"},  {3, 2025, "", ""},
      {10, 2024, "", ""},
  };
  // The month number is printed on failure because the cases have no name of their own.
  for (const auto &c : cases) {
    std::string from, to;
    EXPECT_EQ(pers_erst_preset_from_msgz(p, c.mo, c.year, from, to), *c.from != 0) << c.mo;
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
  }
  std::string from, to;
  // A blank text is not null but is no date either, so the period cannot be proposed although its
  // start is still valid.
  ke_xml_set_text(&p->msgz_s_frist_end, " ");  // covered by parental leave
  EXPECT_FALSE(pers_erst_preset_from_msgz(p, 1, 2025, from, to));
  EXPECT_FALSE(pers_erst_preset_from_msgz(nullptr, 1, 2025, from, to));
  l_xml2_el_personal_free(p);
}

}  // namespace
