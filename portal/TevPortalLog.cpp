/*
 * Collects what portal operations report in a growing vector of entries, where a negative level
 * marks an error. The add functions build an entry from their arguments and return the log for
 * chaining; the If forms do so under a condition. append() puts another log's entries behind the
 * existing ones, so the order is kept. No error flag is stored: count() walks the entries and the
 * other counters rest on it. The text, file and error stack outputs read the entries without
 * changing them.
 */
#include "TevPortalLog.h"

#include <curl/curl.h>

#include "TevPortalJsonError.h"
#include "tev_estack.h"
#include "tev_file_atomic.h"

TevPortalLog &TevPortalLog::add(int level, const std::string &message, const std::string &detail,
                                int64_t timestamp, int line, const std::string &file,
                                const std::string &function, const std::string &compileDate,
                                const std::string &compileTime) {
  entries_.emplace_back(level, message, detail, timestamp, line, file, function, compileDate,
                        compileTime);
  return *this;
}

TevPortalLog &TevPortalLog::addIf(bool condition, int level, const std::string &message,
                                  const std::string &detail, int64_t timestamp, int line,
                                  const std::string &file, const std::string &function,
                                  const std::string &compileDate, const std::string &compileTime) {
  if (condition)
    add(level, message, detail, timestamp, line, file, function, compileDate, compileTime);
  return *this;
}

TevPortalLog &TevPortalLog::addCurlError(const std::string &message, int curlCode,
                                         int64_t timestamp, int line, const std::string &file,
                                         const std::string &function,
                                         const std::string &compileDate,
                                         const std::string &compileTime) {
  // The level is -2 whatever the code, so CURLE_OK passed here counts as an error too; callers
  // test first or use addCurlErrorIf(). Code 28 gives the detail "Timeout was reached".
  const char *text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
  return add(-2, message, text ? text : "", timestamp, line, file, function, compileDate,
             compileTime);
}

TevPortalLog &TevPortalLog::addCurlErrorIf(bool condition, const std::string &message,
                                           int curlCode, int64_t timestamp, int line,
                                           const std::string &file, const std::string &function,
                                           const std::string &compileDate,
                                           const std::string &compileTime) {
  if (condition)
    addCurlError(message, curlCode, timestamp, line, file, function, compileDate, compileTime);
  return *this;
}

TevPortalLog &TevPortalLog::addJsonError(const std::string &message,
                                         const TevPortalJsonError &error, int64_t timestamp,
                                         int line, const std::string &file,
                                         const std::string &function,
                                         const std::string &compileDate,
                                         const std::string &compileTime) {
  return add(-3, message, error.toString(), timestamp, line, file, function, compileDate,
             compileTime);
}

TevPortalLog &TevPortalLog::addJsonErrorIf(bool condition, const std::string &message,
                                           const TevPortalJsonError &error, int64_t timestamp,
                                           int line, const std::string &file,
                                           const std::string &function,
                                           const std::string &compileDate,
                                           const std::string &compileTime) {
  if (condition)
    addJsonError(message, error, timestamp, line, file, function, compileDate, compileTime);
  return *this;
}

TevPortalLog &TevPortalLog::append(TevPortalLog &other, bool clearOther) {
  // Inserting a vector's own range into itself is undefined, and with clearOther a log appended to
  // itself would end up empty, so it is left as it is.
  if (&other == this) return *this;
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
  if (clearOther) other.clear();
  return *this;
}

TevPortalLog &TevPortalLog::append(const TevPortalLog &other) {
  if (&other == this) return *this;
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
  return *this;
}

TevPortalLogEntry TevPortalLog::at(size_t index) const {
  // The result is a copy, so changing it leaves the log alone. An index equal to the size is
  // already out of range, which covers index 0 of an empty log.
  if (index >= entries_.size()) return TevPortalLogEntry();
  return entries_[index];
}

size_t TevPortalLog::count(size_t *ok, size_t *errors) const {
  size_t nOk = 0, nErr = 0;
  // Level 0 counts as ok. Levels 0, 3 and -2 give nOk 2, nErr 1 and a return value of 3.
  for (const TevPortalLogEntry &e : entries_) (e.level() < 0 ? nErr : nOk)++;
  if (ok) *ok = nOk;
  if (errors) *errors = nErr;
  return entries_.size();
}

size_t TevPortalLog::countOk() const {
  size_t n = 0;
  count(&n, nullptr);
  return n;
}

size_t TevPortalLog::countErrors() const {
  size_t n = 0;
  count(nullptr, &n);
  return n;
}

std::string TevPortalLog::toString(const std::string &separator) const {
  std::string s;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The separator goes before each entry but the first, so an empty log gives an empty text.
    if (i) s += separator;
    s += entries_[i].toString();
  }
  return s;
}

bool TevPortalLog::writeToFile(const std::string &path) const {
  std::string text = toString("\n");
  // The text has no line end after the last entry. Its length is passed along, so a NUL byte
  // inside a message is counted like the rest.
  return tev_file_write_atomic(path.c_str(), text.data(), text.size(), 0644, nullptr) == 0;
}

tev_el_estack *TevPortalLog::toEstack() const {
  tev_el_estack *stack = tev_err_new();
  toEstack(stack);
  return stack;
}

void TevPortalLog::toEstack(tev_el_estack *stack) const {
  if (!stack) return;
  // Entries are pushed oldest first, those with level 0 or above included. Passing false for
  // onlyIfNew keeps repeated lines.
  for (const TevPortalLogEntry &e : entries_) TevPortalLogEntry::toEstack(stack, e, false);
}
