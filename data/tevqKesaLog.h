#pragma once
// The program log "<data directory>/etc/ke.log": one append-only text file per
// data directory that both programs write. Each opening writes a run header,
// each orderly close a trailer; every data file read or written gives a
// "file %s loaded" / "file %s saved" line, longer procedures their steps,
// shown error stacks their lines, and the HTTP transfer objects a trace.
//
// Lines are "<dd.mm.yyyy HH:MM:SS> <mark>: <text>" with the marks I, W, E, F.
// Each line is formatted and written under one lock and flushed at once, so
// lines of worker threads stay whole and the lines before an abnormal end
// reach the file. A log that cannot be opened stays silent.

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class QString;

class tevqKesaLog {
 public:
  // Opens the log of the data directory (null: the log stays closed).
  explicit tevqKesaLog(const char *datHome = nullptr);
  // Writes the trailer and closes the file.
  ~tevqKesaLog();
  tevqKesaLog(const tevqKesaLog &) = delete;
  tevqKesaLog &operator=(const tevqKesaLog &) = delete;

  // Closes an open file with its trailer, then opens "<datHome>/etc/ke.log"
  // for appending and writes the run header. Returns the length of datHome
  // (the prefix dropped from logged file names), -1 for a null datHome.
  int open(const char *datHome);
  bool isOpen() const;
  // "<datHome>/etc/ke.log", empty while no data directory was given.
  std::string path() const;
  // Why the data directory's log is not written (an entry planted in its
  // place, a file closed to this user) and where this run's lines go
  // instead (the user's own log in $XDG_CACHE_HOME/kesa, else the standard
  // error stream), in German; empty while the log is written.
  std::string refusal() const;

  void info(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  void warning(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  void error(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  void fatal(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  // "--- PROCEDURE: %s ---"
  void procedure(const char *name);
  // "file %s loaded" / "file %s saved", the path relative to the data
  // directory when it lies inside it.
  void fileLoaded(const char *path);
  void fileSaved(const char *path);

  // Packs the log into "<directory>/TEVQKESA_KE_LOG_DUMP.ZIP" (one entry
  // "ke.log") and goes on writing to it afterwards.
  void dump(const QString &directory);
  // Appends the dump archive of directory to out as Base64 text in lines of
  // 72 (then 71) characters; nothing when there is no archive.
  static void writeDumpBase64(const QString &directory, FILE *out);

  // The debug callback of the HTTP library (CURLOPT_DEBUGFUNCTION; log is this
  // object). Cookies, authorization headers and request bodies are never
  // written: their values are replaced by "***" and sent data by its size.
  static int curlDebugCallback(void *handle, int type, char *data, size_t size, void *log);

  // The messages of the last lines written (at most 1000, without time and
  // level mark), also while no file is open.
  std::vector<std::string> lines() const;

  // Name of the application in the run header ("-" until it is set).
  static void setAppName(const char *name);

  // Name of the dump archive.
  static constexpr const char *DUMP_NAME = "TEVQKESA_KE_LOG_DUMP.ZIP";

 private:
  void vline(char mark, const char *fmt, va_list ap) __attribute__((format(printf, 3, 0)));
  void lineLocked(char mark, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
  void closeLocked();
  std::string relative(const char *path) const;

  FILE *stream_ = nullptr;  // owned; null while closed
  std::string path_;        // "<datHome>/etc/ke.log", empty when none given
  std::string refusal_;     // why path_ is not written, and where the lines go
  std::string datHome_;
  int prefixLen_ = -1;
  std::vector<std::string> lines_;
  mutable std::mutex mutex_;
};
