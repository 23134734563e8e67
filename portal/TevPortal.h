#pragma once
// The context of one portal session: its copy of the connection
// configuration and the simple log of information lines that the transport
// and the protocol write, recorded only while switched on.

#include <string>

#include "TevPortalConfig.h"
#include "TevPortalLog.h"

class TevPortal {
 public:
  explicit TevPortal(const TevPortalConfig &config);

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

 private:
  TevPortalConfig config_;
  TevPortalLog simpleLogEntries_;
  bool simpleLogEnabled_ = false;
};
