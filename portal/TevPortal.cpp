#include "TevPortal.h"

#include <ctime>

TevPortal::TevPortal(const TevPortalConfig &config) : config_(config) {}

void TevPortal::simpleLog(const std::string &message, const std::string &detail, int level) {
  if (!simpleLogEnabled_) return;
  std::lock_guard<std::mutex> guard(simpleLogMutex_);
  simpleLogEntries_.add(level, message, detail, time(nullptr),
                        TEV_PORTAL_HERE("TevPortal::simpleLog"));
}

void TevPortal::appendSimpleLog(const TevPortalLog &log) {
  if (!simpleLogEnabled_) return;
  std::lock_guard<std::mutex> guard(simpleLogMutex_);
  simpleLogEntries_.append(log);
}
