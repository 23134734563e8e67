#pragma once
// The result channel of every portal operation: an ordered list of entries.
// Portal operations never throw; they hand back or fill a log, and callers
// merge logs and decide by hasErrors().

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TevPortalLogEntry.h"

class TevPortalJsonError;
struct tev_el_estack;

class TevPortalLog {
 public:
  TevPortalLog &add(int level, const std::string &message, const std::string &detail,
                    int64_t timestamp, int line, const std::string &file,
                    const std::string &function, const std::string &compileDate,
                    const std::string &compileTime);
  TevPortalLog &addIf(bool condition, int level, const std::string &message,
                      const std::string &detail, int64_t timestamp, int line,
                      const std::string &file, const std::string &function,
                      const std::string &compileDate, const std::string &compileTime);
  // Level -2 with libcurl's text for the code (a CURLcode) as detail.
  TevPortalLog &addCurlError(const std::string &message, int curlCode, int64_t timestamp,
                             int line, const std::string &file, const std::string &function,
                             const std::string &compileDate, const std::string &compileTime);
  TevPortalLog &addCurlErrorIf(bool condition, const std::string &message, int curlCode,
                               int64_t timestamp, int line, const std::string &file,
                               const std::string &function, const std::string &compileDate,
                               const std::string &compileTime);
  // Level -3 with the error record's text form as detail.
  TevPortalLog &addJsonError(const std::string &message, const TevPortalJsonError &error,
                             int64_t timestamp, int line, const std::string &file,
                             const std::string &function, const std::string &compileDate,
                             const std::string &compileTime);
  TevPortalLog &addJsonErrorIf(bool condition, const std::string &message,
                               const TevPortalJsonError &error, int64_t timestamp, int line,
                               const std::string &file, const std::string &function,
                               const std::string &compileDate, const std::string &compileTime);
  // Appends the entries of another log; with clearOther empties it after.
  TevPortalLog &append(TevPortalLog &other, bool clearOther);
  TevPortalLog &append(const TevPortalLog &other);

  // The entry at index; beyond the end a default entry (now, level 0).
  TevPortalLogEntry at(size_t index) const;
  // Number of entries; *ok and *errors (each may be null) get the number with
  // level >= 0 and with level < 0.
  size_t count(size_t *ok = nullptr, size_t *errors = nullptr) const;
  size_t countOk() const;
  size_t countErrors() const;
  bool hasEntries() const { return !entries_.empty(); }
  bool hasOk() const { return countOk() != 0; }
  bool hasErrors() const { return countErrors() != 0; }

  // The entries' lines joined by separator.
  std::string toString(const std::string &separator) const;
  void clear() { entries_.clear(); }
  // Replaces the file with toString("\n"); false when it cannot be written.
  bool writeToFile(const std::string &path) const;

  // A new stack (owned by the caller) with every entry pushed.
  tev_el_estack *toEstack() const;
  // Every entry pushed onto the stack (nothing for null).
  void toEstack(tev_el_estack *stack) const;

  const std::vector<TevPortalLogEntry> &entries() const { return entries_; }

 private:
  std::vector<TevPortalLogEntry> entries_;
};
