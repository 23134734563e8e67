#pragma once
// The program log as the stored-data layer sees it: which data files were
// loaded and saved, named relative to the data directory ("file %s loaded",
// "file %s saved"). The program log of the transfer layer takes these lines
// over; until then this small log keeps its last lines in memory and, when
// given a file, appends them there.

#include <mutex>
#include <string>
#include <vector>

class tevqKesaLog {
 public:
  // datHome: the data directory that paths are made relative to (may be
  // null); path: the log file to append to, or null for memory only.
  tevqKesaLog(const char *datHome, const char *path);
  virtual ~tevqKesaLog();
  tevqKesaLog(const tevqKesaLog &) = delete;
  tevqKesaLog &operator=(const tevqKesaLog &) = delete;

  void fileLoaded(const char *path);
  void fileSaved(const char *path);
  // One line of text.
  virtual void log(const std::string &line);

  // The last lines written (at most 1000).
  std::vector<std::string> lines() const;

 private:
  std::string relative(const char *path) const;

  std::string datHome_;
  std::string path_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};
