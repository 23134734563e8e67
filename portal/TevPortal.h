#pragma once
// The context of one portal session: its copy of the connection
// configuration and the simple log of information lines that the transport
// and the protocol write, recorded only while switched on (from any thread:
// the fetch workers of one session write to it too).

#include <atomic>
#include <mutex>
#include <string>

#include "TevPortalConfig.h"
#include "TevPortalLog.h"

class TevPortal {
 public:
  explicit TevPortal(const TevPortalConfig &config);
  virtual ~TevPortal() = default;

  TevPortalConfig &config() { return config_; }
  const TevPortalConfig &config() const { return config_; }
  TevPortalLog &simpleLogEntries() { return simpleLogEntries_; }
  const TevPortalLog &simpleLogEntries() const { return simpleLogEntries_; }

  // Records an information line while the simple log is on.
  void simpleLog(const std::string &message, const std::string &detail, int level);
  // Appends copies of the entries while the simple log is on.
  void appendSimpleLog(const TevPortalLog &log);
  void setSimpleLogEnabled(bool enabled) { simpleLogEnabled_ = enabled; }
  bool isSimpleLogEnabled() const { return simpleLogEnabled_; }

  // The caller's stop flag (not owned; may be null): while it is set, every
  // exchange of this session is broken off (libcurl code 42).
  void setStopFlag(const std::atomic<bool> *stop) { stop_ = stop; }
  const std::atomic<bool> *stopFlag() const { return stop_; }

 private:
  TevPortalConfig config_;
  std::mutex simpleLogMutex_;  // guards simpleLogEntries_ while workers write
  TevPortalLog simpleLogEntries_;
  bool simpleLogEnabled_ = false;
  const std::atomic<bool> *stop_ = nullptr;  // not owned
};
