#pragma once
// The main window's portal state: the run flag (true until the program
// closes) and the import-in-progress flag of the portal thread, each read and
// written under the record's mutex. Clearing the run flag also raises the
// stop flag that the portal thread hands to its portal session, so that a
// transfer in progress is broken off at once.

#include <QMutex>
#include <QWaitCondition>

#include <atomic>

class tevqKesaPortalState {
 public:
  tevqKesaPortalState() = default;
  tevqKesaPortalState(const tevqKesaPortalState &) = delete;
  tevqKesaPortalState &operator=(const tevqKesaPortalState &) = delete;

  bool isRunning() const;
  // false also sets the stop flag; true clears it.
  void setRunning(bool on);
  bool isImporting() const;
  void setImporting(bool on);
  // A portal pass begins (false: passes are held off, the pass does not
  // run) and ends (portal thread).
  bool beginPass();
  void endPass();
  // Holds further passes off (a restore run) and waits up to ms for a pass
  // in progress to end; true when none runs. release() lets passes run again.
  bool hold(int ms);
  void release();
  // Set while the run flag is false (TevPortal::setStopFlag).
  const std::atomic<bool> *stopFlag() const { return &stop_; }

 private:
  mutable QMutex mutex_;
  bool running_ = true;
  bool importing_ = false;
  bool held_ = false;
  bool inPass_ = false;
  QWaitCondition passEnded_;
  std::atomic<bool> stop_{false};
};
