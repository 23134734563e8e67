/*
 * Holds one result record and turns it into text for people and for the error stack. The setters
 * change one field each and return the entry, so calls can be chained. toString() gives the full
 * form with time, build stamp and level, while toEstack() leaves these out, limits the length and
 * can skip a line that is already there.
 */
#include "TevPortalLogEntry.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "tev_estack.h"

namespace {

constexpr size_t kMaxText = 32768;  // message and detail on a stack line
constexpr size_t kMaxLine = 32767;  // the whole stack line

}  // namespace

// timestamp_ has no default in the class, so both constructors must set it.
TevPortalLogEntry::TevPortalLogEntry() : timestamp_(static_cast<int64_t>(time(nullptr))) {}

TevPortalLogEntry::TevPortalLogEntry(int level, std::string message, std::string detail,
                                     int64_t timestamp, int line, std::string file,
                                     std::string function, std::string compileDate,
                                     std::string compileTime)
    : timestamp_(timestamp),
      level_(level),
      message_(std::move(message)),
      detail_(std::move(detail)),
      line_(line),
      file_(std::move(file)),
      function_(std::move(function)),
      compileDate_(std::move(compileDate)),
      compileTime_(std::move(compileTime)) {}

TevPortalLogEntry &TevPortalLogEntry::setTimestamp(int64_t timestamp) {
  timestamp_ = timestamp;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setLevel(int level) {
  level_ = level;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setMessage(const std::string &message) {
  message_ = message;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setDetail(const std::string &detail) {
  detail_ = detail;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setLine(int line) {
  line_ = line;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setFile(const std::string &file) {
  file_ = file;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setFunction(const std::string &function) {
  function_ = function;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setCompileDate(const std::string &compileDate) {
  compileDate_ = compileDate;
  return *this;
}
TevPortalLogEntry &TevPortalLogEntry::setCompileTime(const std::string &compileTime) {
  compileTime_ = compileTime;
  return *this;
}

TevPortalLogEntry &TevPortalLogEntry::setFunctionIfMissing(const std::string &function) {
  // The comparison is exact, so "N/A" counts as a name and is kept.
  if (function_.empty() || function_ == "n/a") function_ = function;
  return *this;
}

std::string TevPortalLogEntry::timestampText() const {
  // asctime's form, with the English names it always uses whatever the locale.
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  time_t t = static_cast<time_t>(timestamp_);
  struct tm tm {};
  // localtime_r() fails when the year does not fit the tm fields. The range checks guard the two
  // table lookups below, and an empty text stands for a time that cannot be shown.
  if (!localtime_r(&t, &tm) || tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 ||
      tm.tm_mon > 11)
    return std::string();
  char buf[64];
  // Days below 10 are padded with a space, and tm_year counts from 1900, so 126 prints 2026. The
  // longest result, with an 11 character year, takes 31 characters and fits buf.
  snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %d", kDays[tm.tm_wday], kMonths[tm.tm_mon],
           tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return buf;
}

std::string TevPortalLogEntry::toString() const {
  // Level 0 gets the plus sign, the same split as in TevPortalLog::count().
  std::string s = level_ < 0 ? "-" : "+";
  s += " " + timestampText() + " (" + file_ + ":" + function_ + ":" + std::to_string(line_);
  s += " [" + compileDate_ + " " + compileTime_ + "])-";
  s += "[" + std::to_string(level_) + "]: " + message_ + " -> " + detail_;
  return s;
}

bool TevPortalLogEntry::toEstack(tev_el_estack *stack, const TevPortalLogEntry &entry,
                                 bool onlyIfNew) {
  if (!stack) return false;
  std::string text = entry.message_ + ": " + entry.detail_;
  if (text.size() > kMaxText) text.resize(kMaxText);
  std::string line =
      entry.function_ + "[" + entry.file_ + "#" + std::to_string(entry.line_) + "] " + text;
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  // The search uses the cut line, since that is the form an earlier push of the same entry left on
  // the stack.
  if (onlyIfNew && tev_err_has_msg(stack, -1, line.c_str())) return false;
  tev_err_push_text(stack, -1, line.c_str());
  return true;
}
