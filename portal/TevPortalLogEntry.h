#pragma once
// One entry of a portal result log: time, level (negative: error), message,
// detail and the location of the operation that wrote it.

#include <cstdint>
#include <string>

struct tev_el_estack;

// The location arguments of a log entry (line, file, function, compile date
// and time) for the operation named by function.
#define TEV_PORTAL_HERE(function) __LINE__, __FILE_NAME__, function, __DATE__, __TIME__

class TevPortalLogEntry {
 public:
  // Now, level 0, line 0, empty texts.
  TevPortalLogEntry();
  TevPortalLogEntry(int level, std::string message, std::string detail, int64_t timestamp,
                    int line, std::string file, std::string function, std::string compileDate,
                    std::string compileTime);

  TevPortalLogEntry &setTimestamp(int64_t timestamp);
  TevPortalLogEntry &setLevel(int level);
  TevPortalLogEntry &setMessage(const std::string &message);
  TevPortalLogEntry &setDetail(const std::string &detail);
  TevPortalLogEntry &setLine(int line);
  TevPortalLogEntry &setFile(const std::string &file);
  TevPortalLogEntry &setFunction(const std::string &function);
  TevPortalLogEntry &setCompileDate(const std::string &compileDate);
  TevPortalLogEntry &setCompileTime(const std::string &compileTime);
  // Names the function only when the entry carries none (empty or "n/a").
  TevPortalLogEntry &setFunctionIfMissing(const std::string &function);

  int64_t timestamp() const { return timestamp_; }
  int level() const { return level_; }
  std::string message() const { return message_; }
  std::string detail() const { return detail_; }
  int line() const { return line_; }
  std::string file() const { return file_; }
  std::string function() const { return function_; }
  std::string compileDate() const { return compileDate_; }
  std::string compileTime() const { return compileTime_; }

  // The local time in asctime form without the line end
  // ("Thu Dec 17 22:26:40 2026").
  std::string timestampText() const;
  // "+ <time> (<file>:<function>:<line> [<date> <time>])-[<level>]: <message> -> <detail>",
  // "-" in front for an error.
  std::string toString() const;

  // Pushes "function[file#line] message: detail" with code -1 as literal text
  // (the message and detail cut to 32768 characters, the line to 32767).
  // With onlyIfNew nothing is pushed when the stack holds the same line with
  // code -1 already. True when it pushed; false also for a null stack.
  static bool toEstack(tev_el_estack *stack, const TevPortalLogEntry &entry, bool onlyIfNew);

 private:
  int64_t timestamp_;
  int level_ = 0;
  std::string message_;
  std::string detail_;
  int line_ = 0;
  std::string file_;
  std::string function_;
  std::string compileDate_;
  std::string compileTime_;
};
