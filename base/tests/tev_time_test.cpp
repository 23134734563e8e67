/*
 * Checks date and time parsing, time formatting, the settable current day and the profile log. The
 * parser tables pair a text and a format with either the normalised text and its numbers or the
 * exact message, so a changed wording fails here. A second table checks the same kind of faults as
 * structured fields instead of text. Tests that touch the clock compare with localtime_r rather
 * than with fixed values, and the one that sets the current day gives the clock back at its end,
 * since that setting is shared by all threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include <cstdio>
#include <cstring>
#include <string>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_prof.h"
#include "tev_time.h"

namespace {

// One row of the parser table. Year, month and day are compared on success alone, so failing rows
// leave them 0.
struct DateCase {
  const char *text;
  const char *format;
  int rc;
  const char *out;  // normalised text on success, message on failure
  int year, month, day;
};

// Two-digit years turn at 70: 70 gives 1970, 69 gives 2069. The year 1900 is divisible by 100 but
// not by 400 and so has no 29 February, while 2000 has one. Without separators the fields are cut
// by their width, as in 01022023. An overlong field is shortened before it is reported: a year of
// 17 digits comes back with 16.
TEST(DateParser, Table) {
  const DateCase cases[] = {
      {"31.04.2023", "%d.%m.%Y", 1,
       "Datumsfeld enthaelt ungueltigen Tag (31) fuer diesen Monat (04)!", 0, 0, 0},
      {"29.02.2000", "%d.%m.%Y", 0, "29.02.2000", 2000, 2, 29},
      {"29.02.2024", "%d.%m.%Y", 0, "29.02.2024", 2024, 2, 29},
      {"29.02.1900", "%d.%m.%Y", 1,
       "Datumsfeld enthaelt ungueltigen Tag (29) fuer diesen Monat (02)!", 0, 0, 0},
      {"29.02.2023", "%d.%m.%Y", 1,
       "Datumsfeld enthaelt ungueltigen Tag (29) fuer diesen Monat (02)!", 0, 0, 0},
      {"1.2.23", "%d.%m.%y", 0, "01.02.23", 2023, 2, 1},
      {"1.2.70", "%d.%m.%y", 0, "01.02.70", 1970, 2, 1},
      {"1.2.69", "%d.%m.%y", 0, "01.02.69", 2069, 2, 1},
      {"1.2.99", "%d.%m.%Y", 0, "01.02.1999", 1999, 2, 1},  // short %Y through the pivot
      {"123.2.1", "%y.%m.%d", 1, "Ungueltiges Jahr '123'", 0, 0, 0},
      {"01022023", "%d%m%Y", 0, "01022023", 2023, 2, 1},
      {"01.02", "%d.%m.%Y", 1, "Jahr darf nicht leer sein", 0, 0, 0},
      {"01.13.2023", "%d.%m.%Y", 1, "Ungueltiger Monat '13'", 0, 0, 0},
      {"00.01.2023", "%d.%m.%Y", 1, "ung\xFCltiger Tag '00'", 0, 0, 0},
      {".01.2023", "%d.%m.%Y", 1, "Tag darf nicht leer sein", 0, 0, 0},
      {"01..02.2023", "%d.%m.%Y", 0, "01.02.2023", 2023, 2, 1},  // a doubled dot is consumed
      {"01.02.2023.", "%d.%m.%Y", 0, "01.02.2023", 2023, 2, 1},   // left-over text ignored
      {"01.02.2023 und mehr", "%d.%m.%Y", 0, "01.02.2023", 2023, 2, 1},
      {"1a.02.2023", "%d.%m.%Y", 1, "Tag '1a' enthaelt ungueltige Zeichen", 0, 0, 0},
      {"01.x2.2023", "%d.%m.%Y", 1, "Monat 'x2' enthaelt ungueltige Zeichen", 0, 0, 0},
      {"01.02.20x3", "%d.%m.%Y", 1, "Jahr '20x3' enthaelt ungueltige Zeichen", 0, 0, 0},
      {"12345678901234567-01", "%Y-%m", 1, "Ungueltiges Jahr '1234567890123456'", 0, 0, 0},
      {"99999999999.02.2023", "%d.%m.%Y", 1,
       "Datumsfeld enthaelt ungueltigen Tag (999999999) fuer diesen Monat (02)!", 0, 0, 0},
      {"02.2023", "%m.%Y", 0, "02.2023", 2023, 2, 1},  // no day field: the first
      {"1.", "%d.%", 1, "format error; unexpected end-of-string", 0, 0, 0},
      {"x", "%q", 1, "format error; unsupported token type %q", 0, 0, 0},
      // No year 0000, nor another before 1000.
      {"01.01.0000", "%d.%m.%Y", 1, "Ungueltiges Jahr '0000'", 0, 0, 0},
      {"14.03.0988", "%d.%m.%Y", 1, "Ungueltiges Jahr '0988'", 0, 0, 0},
      {"14.03.988", "%d.%m.%Y", 1, "Ungueltiges Jahr '988'", 0, 0, 0},
      {"14.03.1000", "%d.%m.%Y", 0, "14.03.1000", 1000, 3, 14},
  };
  for (const DateCase &c : cases) {
    // Fresh buffers for each row, so a message left by an earlier row cannot pass for this one's.
    char norm[64] = "", msg[256] = "";
    time_t t = 0;
    int y = 0, m = 0, d = 0;
    int rc = tev_str2ymd(c.text, c.format, norm, sizeof norm, msg, sizeof msg, &t, &y, &m, &d);
    EXPECT_EQ(rc, c.rc) << c.text << " " << msg;
    if (rc == 0) {
      EXPECT_STREQ(norm, c.out) << c.text;
      EXPECT_EQ(y, c.year) << c.text;
      EXPECT_EQ(m, c.month) << c.text;
      EXPECT_EQ(d, c.day) << c.text;
    } else {
      EXPECT_STREQ(msg, c.out) << c.text;
    }
  }
}

// Why a text is no date, for the clerk's message: the field at fault and
// its text, or the day no calendar has.
TEST(DateParser, NamesTheFault) {
  // token is the format letter of the field at fault and field its text; both stay empty for a day
  // that does not exist. Then day, month and year hold what was read and days the length of that
  // month: 31.02.2025 gives 28.
  struct Case {
    const char *text, *format;
    int kind;
    char token;
    const char *field;
    int day, month, year, days;
  } cases[] = {
      {"31.02.2025", "%d.%m.%Y", TEV_TIME_FAULT_NO_SUCH_DAY, 0, "", 31, 2, 2025, 28},
      {"29.02.2024", "%d.%m.%Y", TEV_TIME_FAULT_NONE, 0, "", 0, 0, 0, 0},
      {"31.04.2023", "%d.%m.%Y", TEV_TIME_FAULT_NO_SUCH_DAY, 0, "", 31, 4, 2023, 30},
      {"01.01.0000", "%d.%m.%Y", TEV_TIME_FAULT_RANGE, 'Y', "0000", 0, 0, 0, 0},
      {"00.01.2023", "%d.%m.%Y", TEV_TIME_FAULT_RANGE, 'd', "00", 0, 0, 0, 0},
      {"01.13.2023", "%d.%m.%Y", TEV_TIME_FAULT_RANGE, 'm', "13", 0, 0, 0, 0},
      {"01.O2.2023", "%d.%m.%Y", TEV_TIME_FAULT_CHARS, 'm', "O2", 0, 0, 0, 0},
      {"01.02", "%d.%m.%Y", TEV_TIME_FAULT_EMPTY, 'Y', "", 0, 0, 0, 0},
      {"25:00", "%H:%M", TEV_TIME_FAULT_RANGE, 'H', "25", 0, 0, 0, 0},
      {"1.", "%d.%", TEV_TIME_FAULT_OTHER, 0, "", 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    tev_time_fault f;
    // Filled with a pattern that is not zero, so the zeros and empty texts expected below must
    // have been written by the call itself.
    memset(&f, 0x55, sizeof f);
    // A row with a nonzero kind expects return 1, one with kind zero expects 0. The row with a
    // good date thus counts on TEV_TIME_FAULT_NONE being 0.
    EXPECT_EQ(tev_str2time_fault(c.text, c.format, 70, &f), c.kind ? 1 : 0);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.token, c.token);
    EXPECT_STREQ(f.field, c.field);
    EXPECT_EQ(f.day, c.day);
    EXPECT_EQ(f.month, c.month);
    EXPECT_EQ(f.year, c.year);
    EXPECT_EQ(f.days, c.days);
  }
}

TEST(DateParser, TimesAndBuffers) {
  char norm[32], msg[8];
  time_t t;
  // The format asks for seconds and the text has none: they count as 0 and appear in the
  // normalised text.
  ASSERT_EQ(tev_str2time("12:30", "%H:%M:%S", norm, sizeof norm, nullptr, 0, &t), 0);
  EXPECT_STREQ(norm, "12:30:00");
  struct tm tm;
  localtime_r(&t, &tm);
  EXPECT_EQ(tm.tm_hour, 12);
  EXPECT_EQ(tm.tm_min, 30);
  EXPECT_EQ(tm.tm_sec, 0);
  time_t now = time(nullptr);
  struct tm today;
  localtime_r(&now, &today);
  EXPECT_EQ(tm.tm_mday, today.tm_mday) << "a time alone is today";

  // msg holds 8 bytes, which leaves 7 characters and the terminator: Unguelt. The null pointers
  // show that the normalised text and the time are optional.
  EXPECT_EQ(tev_str2time("24:00", "%H:%M", nullptr, 0, msg, sizeof msg, nullptr), 1);
  EXPECT_STREQ(msg, "Unguelt") << "message cut to the caller's buffer";
  char full[64];
  EXPECT_EQ(tev_str2time("10:60", "%H:%M", nullptr, 0, full, sizeof full, nullptr), 1);
  EXPECT_STREQ(full, "Ungueltige Minute '60'");
  EXPECT_EQ(tev_str2time("10:10:61", "%H:%M:%S", nullptr, 0, full, sizeof full, nullptr), 1);
  EXPECT_STREQ(full, "Ungueltige Sek. '61'");

  char small[6];
  // Five characters and the terminator fit, so 01.02.2023 is cut to 01.02. The call still returns
  // 0: a normalised text that was cut is no failure.
  ASSERT_EQ(tev_str2time("1.2.2023", "%d.%m.%Y", small, sizeof small, nullptr, 0, nullptr), 0);
  EXPECT_STREQ(small, "01.02");

  tev_date date;
  EXPECT_EQ(tev_str2date("24.12.2024", &date), 0);
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 24);
  // A text that is no date leaves 1 in date.result; a null text is told apart by the return value
  // -1.
  EXPECT_NE(tev_str2date("32.12.2024", &date), 0);
  EXPECT_EQ(date.result, 1);
  EXPECT_EQ(tev_str2date(nullptr, &date), -1);
}

TEST(TimeText, FormatAndDayStart) {
  // 365 days of 86400 seconds are exactly the year 1970, which is no leap year. In UTC the text
  // does not depend on the zone of the machine.
  EXPECT_STREQ(tev_time_strftime_utc("%d.%m.%Y %H:%M:%S", 86400 * 365), "01.01.1971 00:00:00");
  time_t t = 1700000000;  // 14.11.2023
  // The day starts at local midnight, not at a multiple of 86400 seconds, so both times go through
  // localtime_r before they are compared.
  time_t day = tev_time_trunc_day(t);
  struct tm a, b;
  localtime_r(&t, &a);
  localtime_r(&day, &b);
  EXPECT_EQ(b.tm_mday, a.tm_mday);
  EXPECT_EQ(b.tm_hour, 0);
  EXPECT_EQ(b.tm_min, 0);
  EXPECT_LE(day, t);
  EXPECT_EQ(strlen(tev_time_now_str("%Y")), 4u);
  tev_timeval tv;
  EXPECT_EQ(tev_gettimeofday(&tv), 0);
  // Microseconds are the part below one second, so a full million would belong to the seconds.
  EXPECT_LT(tv.tv_usec, 1000000);
  EXPECT_EQ(tev_gettimeofday(nullptr), -1);
}

// Today is the clock's local date unless a day is set, in every thread;
// year 0 gives the clock back.
TEST(TimeText, TodayFromTheClockOrTheDaySet) {
  const time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  int y = 0, m = 0, d = 0;
  tev_today(&y, &m, &d);
  EXPECT_EQ(y, tm.tm_year + 1900);
  EXPECT_EQ(m, tm.tm_mon + 1);
  tev_today_set(2026, 12, 28);
  // Read in another thread to show that the day set is not kept per thread. The join comes before
  // y, m and d are used, so they are not read while being written.
  std::thread([&] { tev_today(&y, &m, &d); }).join();
  // Packs the date into one number: 2026 * 10000 + 12 * 100 + 28 = 20261228.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20261228);
  // Null pointers skip the parts a caller does not want.
  tev_today(nullptr, &m, nullptr);
  EXPECT_EQ(m, 12);
  // Must stay at the end: a day left set would reach later tests in the same process.
  tev_today_set(0, 0, 0);
  tev_today(&y, nullptr, nullptr);
  EXPECT_EQ(y, tm.tm_year + 1900);
}

TEST(Profiler, LinesWithMarks) {
  KeTempDir dir;
  std::string path = dir.file("profile.txt");
  tev_el_estack *st = tev_err_new();
  tev_profile *p = tev_profile_new(path.c_str(), st);
  ASSERT_NE(p, nullptr);
  tev_profile_tag(p, "start %d", 1);
  tev_profile_add_mark(p, "load");
  tev_profile_tag(p, "x");
  tev_profile_add_mark(p, "inner");
  // A line lists the marks open before it. The add line of a mark therefore lacks it, while its
  // del line still shows it with its time; from the next line on it is gone.
  tev_profile_del_mark(p, "load");
  tev_profile_tag(p, "ADD upper case is no tag");
  // Freed before the file is read back, so the comparison does not depend on when lines are
  // flushed.
  tev_profile_free(p);
  tev_profile_tag(nullptr, "ignored");

  // Elapsed times vary: compare with every digit replaced by 9.
  std::string text = ke_read_file(path);
  // 0.000123 becomes 9.999999, and the 1 of the start tag becomes 9 as well. The number of digits
  // still counts, so elapsed times are expected to stay below ten seconds.
  for (char &c : text)
    if (c >= '0' && c <= '9') c = '9';
  EXPECT_EQ(text,
            "tag start 9\n"
            "add load\n"
            "tag x ['load': 9.999999]\n"
            "add inner ['load': 9.999999]\n"
            "del load ['load': 9.999999, 'inner': 9.999999]\n"
            "ADD upper case is no tag ['inner': 9.999999]\n");

  // A log that cannot be opened gives null and one line on the stack, which was empty until here.
  EXPECT_EQ(tev_profile_new(dir.file("missing/dir/p.txt").c_str(), st), nullptr);
  EXPECT_EQ(st->count, 1);
  tev_err_free(st);
}

}  // namespace
