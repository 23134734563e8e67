/*
 * Parses dates and times by a format, formats them, and supplies today's date and a millisecond
 * clock. The parsing functions all end in DateParser::run, which walks the format, lets read_field
 * cut out a piece and take_field check and store it, then tests the day against its month and
 * calls mktime. A failure leaves both a message and a tev_time_fault in the parser, and each entry
 * point hands out one of them. The formatting functions share one buffer per thread. The day set
 * with tev_today_set affects tev_today only, not the parser.
 */
#include "tev_time.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "tev_mem.h"
#include "tev_str.h"

namespace {

constexpr unsigned kMessageBuffer = 32768;
// Sixteen digits stay below 10^16, well within long long, so take_field can convert without an
// overflow test.
constexpr size_t kMaxDelimitedField = 16;

// 2000 is a leap year, 1900 is not.
bool leap_year(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month0 counts from 0 and must lie in 0 to 11, as it indexes the table unchecked.
int days_in_month(int month0, long long year) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month0 == 1 && leap_year(year)) return 29;
  return days[month0];
}

// The state of one parse.
class DateParser {
 public:
  // Only the pointer is kept, so text must outlive run(). Nothing is reset between runs: one
  // object serves one parse.
  DateParser(const char *text, int pivot) : in_(text), pivot_(pivot) {}

  int run(const char *format, time_t *result);
  const std::string &normalised() const { return normalised_; }
  const char *message() const { return message_; }
  const tev_time_fault &fault() const { return fault_; }

 private:
  // The format is argument 2 because the hidden this pointer counts as the first.
  int fail(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  // Notes why the parse fails, for a message in plain words.
  void note(int kind, char token, const std::string &field) {
    fault_.kind = kind;
    fault_.token = token;
    // One less than the size, as tev_str_ncopy writes its terminator behind the n characters.
    tev_str_ncopy(fault_.field, field.c_str(), sizeof fault_.field - 1);
  }
  std::string read_field(char token, char delimiter);
  int take_field(char token, const std::string &field);
  void append(const char *fmt, long long v) {
    char buf[32];
    snprintf(buf, sizeof buf, fmt, v);
    normalised_ += buf;
  }

  const char *in_;
  int pivot_;
  // Fields without a token keep 0, meaning January, the year 1900 or midnight; run() supplies a
  // missing day.
  struct tm tm_ = {};
  // Set by a day, month or year token; without one, run() takes today's date.
  bool date_seen_ = false;
  bool day_seen_ = false;
  std::string normalised_;
  char message_[kMessageBuffer] = "";
  tev_time_fault fault_ = {};
};

int DateParser::fail(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(message_, sizeof message_, fmt, ap);
  va_end(ap);
  // vsnprintf returns the length the whole text needs, so a value of sizeof message_ or more means
  // it was cut.
  if (n < 0 || static_cast<unsigned>(n) >= sizeof message_)
    tev_overflow_fail(__func__, __LINE__, __FILE_NAME__);
  // The constant 1 lets callers write "return fail(...)".
  return 1;
}

std::string DateParser::read_field(char token, char delimiter) {
  std::string field;
  // The delimiter itself stays in the input for run() to skip.
  if (delimiter) {
    while (*in_ && *in_ != delimiter && field.size() < kMaxDelimitedField) field += *in_++;
  } else {
    // Fixed widths split fields that touch: "%d%m%Y" reads "01022024" as 01, 02 and 2024. The last
    // field of a format is read this way too.
    size_t width = token == 'Y' ? 4 : 2;
    while (*in_ && field.size() < width) field += *in_++;
  }
  return field;
}

// Checks one field and stores it; 1 with the message when it is not valid.
int DateParser::take_field(char token, const std::string &field) {
  struct Names {
    char token;
    const char *empty;
    const char *chars;
  };
  static const Names names[] = {
      {'d', "Tag darf nicht leer sein", "Tag '%s' enthaelt ungueltige Zeichen"},
      {'m', "Monat darf nicht leer sein", "Monat '%s' enthaelt ungueltige Zeichen"},
      {'Y', "Jahr darf nicht leer sein", "Jahr '%s' enthaelt ungueltige Zeichen"},
      {'y', "Jahr darf nicht leer sein", "Jahr '%s' enthaelt ungueltige Zeichen"},
      {'H', "Stunde darf nicht leer sein", "Stunde '%s' enthaelt ungueltige Zeichen"},
      {'M', "Minute darf nicht leer sein", "Minute '%s' enthaelt ungueltige Zeichen"},
      {'S', nullptr, "Sek. '%s' enthaelt ungueltige Zeichen"},
  };
  // run() lets through only the tokens listed in the table, so n is set after the loop. A new
  // token needs a row here, a case below and a place in run()'s list.
  const Names *n = nullptr;
  for (const Names &x : names)
    if (x.token == token) n = &x;
  const char *f = field.c_str();
  if (field.empty()) {
    if (!n->empty) {  // a missing second is 0
      tm_.tm_sec = 0;
      append("%02lld", 0);
      return 0;
    }
    note(TEV_TIME_FAULT_EMPTY, token, field);
    return fail("%s", n->empty);
  }
  if (!tev_str_is_digits(f)) {
    note(TEV_TIME_FAULT_CHARS, token, field);
    return fail(n->chars, f);
  }
  // Past here a failure is a value no calendar or clock has.
  note(TEV_TIME_FAULT_RANGE, token, field);
  long long v = 0;  // at most 16 digits: no overflow
  for (char c : field) v = v * 10 + (c - '0');
  // With pivot 70, 69 becomes 2069 and 70 becomes 1970.
  auto through_pivot = [this](long long y) { return y < pivot_ ? 2000 + y : 1900 + y; };

  switch (token) {
    case 'd':
      // Only 0 is refused here. The upper limit depends on month and year, which may come later in
      // the format, so run() checks it.
      if (v == 0) return fail("ung\xFCltiger Tag '%s'", f);
      tm_.tm_mday = static_cast<int>(v > 999999999 ? 999999999 : v);  // beyond any month
      day_seen_ = true;
      append("%02lld", v);
      break;
    case 'm':
      if (v < 1 || v > 12) return fail("Ungueltiger Monat '%s'", f);
      tm_.tm_mon = static_cast<int>(v) - 1;
      append("%02lld", v);
      break;
    case 'Y': {
      // Four characters are taken literally, fewer may go through the pivot: with pivot 70, "24"
      // becomes 2024, while "0024" stays 24 and is refused, as is "124".
      long long year = field.size() == 4 ? v : (v < 100 ? through_pivot(v) : v);
      // No year 0000 (nor another before 1000): a date of this program's
      // records lies in the years of four digits.
      if (year > 9999 || year < 1000) return fail("Ungueltiges Jahr '%s'", f);
      tm_.tm_year = static_cast<int>(year) - 1900;
      append("%04lld", year);
      break;
    }
    case 'y':
      // Three or more digits can arrive only when a delimiter follows the token.
      if (v >= 100) return fail("Ungueltiges Jahr '%s'", f);
      tm_.tm_year = static_cast<int>(through_pivot(v)) - 1900;
      // The normalised text keeps two digits here, whereas 'Y' writes the full year.
      append("%02lld", v);
      break;
    case 'H':
      if (v > 23) return fail("Ungueltige Stunde '%s'", f);
      tm_.tm_hour = static_cast<int>(v);
      append("%02lld", v);
      break;
    case 'M':
      if (v > 59) return fail("Ungueltige Minute '%s'", f);
      tm_.tm_min = static_cast<int>(v);
      append("%02lld", v);
      break;
    case 'S':
      if (v > 59) return fail("Ungueltige Sek. '%s'", f);
      tm_.tm_sec = static_cast<int>(v);
      append("%02lld", v);
      break;
  }
  if (token == 'd' || token == 'm' || token == 'Y' || token == 'y') date_seen_ = true;
  // Drops the range fault noted in advance; the failing returns above leave it standing.
  fault_ = {};
  return 0;
}

int DateParser::run(const char *format, time_t *result) {
  for (const char *f = format; *f;) {
    if (*f != '%') {
      // A separator matches zero or more of itself; the normalised text has it once.
      while (*in_ == *f) in_++;
      // "%d.%m" thus turns "1..2" into "01.02".
      normalised_ += *f++;
      continue;
    }
    char token = f[1];
    // Set ahead so that both format errors below carry this kind.
    fault_.kind = TEV_TIME_FAULT_OTHER;
    if (!token) return fail("format error; unexpected end-of-string");
    if (!strchr("HMSYdmy", token)) return fail("format error; unsupported token type %%%c", token);
    f += 2;
    // The character after the token ends the field. Before another token or at the end of the
    // format it is 0, which selects the fixed width.
    char delimiter = *f != '%' ? *f : '\0';
    fault_ = {};
    if (take_field(token, read_field(token, delimiter))) return 1;
  }
  // Characters left over in the text are ignored.
  if (date_seen_) {
    // A date without a day field (month and year only) stands for the first.
    if (!day_seen_) tm_.tm_mday = 1;
    // Checked here because mktime would accept 31 April and turn it into 1 May.
    int month_days = days_in_month(tm_.tm_mon, 1900LL + tm_.tm_year);
    if (tm_.tm_mday > month_days) {
      fault_.kind = TEV_TIME_FAULT_NO_SUCH_DAY;
      fault_.day = tm_.tm_mday;
      fault_.month = tm_.tm_mon + 1;
      fault_.year = 1900 + tm_.tm_year;
      fault_.days = month_days;
      return fail("Datumsfeld enthaelt ungueltigen Tag (%02d) fuer diesen Monat (%02d)!",
                  tm_.tm_mday, tm_.tm_mon + 1);
    }
  } else if (result) {
    // A format with only a time means that time today, by the system clock.
    time_t now = time(nullptr);
    struct tm today;
    localtime_r(&now, &today);
    tm_.tm_mday = today.tm_mday;
    tm_.tm_mon = today.tm_mon;
    tm_.tm_year = today.tm_year;
  }
  // -1 leaves it to mktime to find out whether summer time applies on that date.
  tm_.tm_isdst = -1;
  // Without a result the call is a pure check and mktime is not needed.
  if (!result) return 0;
  // mktime may rewrite tm_, so the message prints the values from before the call.
  struct tm raw = tm_;
  errno = 0;
  fault_.kind = TEV_TIME_FAULT_OTHER;
  time_t t = mktime(&tm_);
  // -1 is also the valid second before the epoch, so errno, cleared above, decides.
  if (t == static_cast<time_t>(-1) && errno != 0)
    return fail("mktime(3) fails sec: %d, min: %d, hour: %d, mday: %d, mon: %d, year: %d",
                raw.tm_sec, raw.tm_min, raw.tm_hour, raw.tm_mday, raw.tm_mon, raw.tm_year);
  fault_ = {};
  *result = t;
  return 0;
}

void copy_cut(char *dest, int size, const char *src) {
  // size includes the terminator; a longer text is cut without notice. Callers pass null or 0 for
  // output they do not want.
  if (!dest || size <= 0) return;
  tev_str_ncopy(dest, src, static_cast<unsigned>(size - 1));
}

}  // namespace

int tev_str2time_ex(const char *text, const char *format, char *normalised, int normalised_size,
                    char *message, int message_size, time_t *result, int pivot) {
  TEV_ASSERT(text);
  TEV_ASSERT(format);
  // The parser carries a 32 KiB message buffer: keep it off the stack.
  auto *parser = new DateParser(text, pivot);
  int rc = parser->run(format, result);
  // Only one of the two buffers is written; the other keeps its old content.
  if (rc)
    copy_cut(message, message_size, parser->message());
  else
    copy_cut(normalised, normalised_size, parser->normalised().c_str());
  delete parser;
  return rc;
}

int tev_str2time_fault(const char *text, const char *format, int pivot, tev_time_fault *fault) {
  TEV_ASSERT(text);
  TEV_ASSERT(format);
  auto *parser = new DateParser(text, pivot);
  const int rc = parser->run(format, nullptr);
  // A successful parse clears the caller's fault, so stale values do not remain.
  if (fault) *fault = rc ? parser->fault() : tev_time_fault{};
  delete parser;
  return rc;
}

int tev_str2time(const char *text, const char *format, char *normalised, int normalised_size,
                 char *message, int message_size, time_t *result) {
  // Two-digit years from 70 on belong to the 1900s, lower ones to the 2000s.
  return tev_str2time_ex(text, format, normalised, normalised_size, message, message_size,
                         result, 70);
}

int tev_str2ymd_ex(const char *text, const char *format, char *normalised, int size,
                   char *message, int message_size, time_t *result, int pivot, int *year,
                   int *month, int *day) {
  time_t scratch = 0;
  // The parser skips mktime for a null result, but the date below is read back from that time, so
  // a local one stands in.
  if (!result) result = &scratch;
  int rc = tev_str2time_ex(text, format, normalised, size, message, message_size, result, pivot);
  if (rc) return rc;
  struct tm tm;
  // Reading back through local time also gives a date when the format held only a time: today's.
  if (!localtime_r(result, &tm)) return 1;
  if (year) *year = tm.tm_year + 1900;
  if (month) *month = tm.tm_mon + 1;
  if (day) *day = tm.tm_mday;
  return 0;
}

int tev_str2ymd(const char *text, const char *format, char *normalised, int size, char *message,
                int message_size, time_t *result, int *year, int *month, int *day) {
  return tev_str2ymd_ex(text, format, normalised, size, message, message_size, result, 70, year,
                        month, day);
}

int tev_str2date(const char *text, tev_date *date) {
  if (!text || !date) return -1;
  // Year, month and day keep their old values when parsing fails; result then holds 1. Null
  // arguments return -1 without touching date.
  date->result = tev_str2ymd(text, "%d.%m.%Y", nullptr, 0, nullptr, 0, nullptr, &date->year,
                             &date->month, &date->day);
  return date->result;
}

namespace {
// Shared by the three formatting functions below, so a call of any of them overwrites the previous
// result on that thread.
thread_local char time_text[256];

const char *format_tm(const char *format, const struct tm *tm) {
  // strftime returns 0 when the text does not fit, leaving the buffer's content undefined; that
  // case becomes an empty text.
  if (strftime(time_text, sizeof time_text, format, tm) == 0) time_text[0] = '\0';
  return time_text;
}
}  // namespace

const char *tev_time_strftime(const char *format, time_t t) {
  struct tm tm;
  if (!localtime_r(&t, &tm)) {
    time_text[0] = '\0';
    return time_text;
  }
  return format_tm(format, &tm);
}

const char *tev_time_strftime_utc(const char *format, time_t t) {
  struct tm tm;
  if (!gmtime_r(&t, &tm)) {
    time_text[0] = '\0';
    return time_text;
  }
  return format_tm(format, &tm);
}

const char *tev_time_now_str(const char *format) {
  time_t now = time(nullptr);
  if (now == static_cast<time_t>(-1)) {
    time_text[0] = '\0';
    return time_text;
  }
  return tev_time_strftime(format, now);
}

time_t tev_time_trunc_day(time_t t) {
  // -1 stands for the current time.
  if (t == static_cast<time_t>(-1)) t = time(nullptr);
  struct tm tm;
  if (!localtime_r(&t, &tm)) return t;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // On a day when the clocks change, midnight can have another offset than t, so mktime must work
  // it out anew.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

namespace {
// The day set for today, packed as yyyymmdd; 0: the clock's.
std::atomic<int> today_set{0};
}  // namespace

void tev_today(int *year, int *month, int *day) {
  int y = 0, m = 0, d = 0;
  // The date is packed in one atomic value, so a reader cannot mix parts of two settings. 20240305
  // unpacks to 2024, 305 % 100... that is 20240305 / 100 % 100 = 3, and 20240305 % 100 = 5.
  if (const int set = today_set.load()) {
    y = set / 10000;
    m = set / 100 % 100;
    d = set % 100;
  } else {
    const time_t now = time(nullptr);
    struct tm tm = {};
    // If the clock or the conversion fails, all three values stay 0.
    if (now != static_cast<time_t>(-1) && localtime_r(&now, &tm)) {
      y = tm.tm_year + 1900;
      m = tm.tm_mon + 1;
      d = tm.tm_mday;
    }
  }
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
}

void tev_today_set(int year, int month, int day) {
  // A year of 0 or less returns to the clock. Month and day are not checked and must have at most
  // two digits, or they spill into the neighbouring part.
  today_set.store(year > 0 ? year * 10000 + month * 100 + day : 0);
}

int tev_gettimeofday(tev_timeval *tv) {
  if (!tv) return -1;
  struct timespec ts;
  // The monotonic clock does not follow changes of the system time; its values serve for measuring
  // intervals, not as a date.
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return -1;
  // Cut to whole milliseconds: 1.234567 s becomes 1234 ms, stored as 1 s and 234000 µs.
  long long ms = static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  tv->tv_sec = static_cast<int32_t>(ms / 1000);
  tv->tv_usec = static_cast<int32_t>((ms % 1000) * 1000);
  return 0;
}
