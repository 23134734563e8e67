#include "tevqKesaLog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

tevqKesaLog::tevqKesaLog(const char *datHome, const char *path)
    : datHome_(datHome ? datHome : ""), path_(path ? path : "") {}

tevqKesaLog::~tevqKesaLog() = default;

std::string tevqKesaLog::relative(const char *path) const {
  if (!path) return {};
  size_t n = datHome_.size();
  if (n && strncmp(path, datHome_.c_str(), n) == 0 && path[n] == '/') return path + n + 1;
  return path;
}

void tevqKesaLog::fileLoaded(const char *path) { log("file " + relative(path) + " loaded"); }

void tevqKesaLog::fileSaved(const char *path) { log("file " + relative(path) + " saved"); }

void tevqKesaLog::log(const std::string &line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lines_.size() >= 1000) lines_.erase(lines_.begin(), lines_.begin() + 100);
  lines_.push_back(line);
  if (path_.empty()) return;
  if (FILE *f = fopen(path_.c_str(), "a")) {
    char stamp[32];
    time_t now = time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &tm);
    fprintf(f, "%s %s\n", stamp, line.c_str());
    fclose(f);
  }
}

std::vector<std::string> tevqKesaLog::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}
