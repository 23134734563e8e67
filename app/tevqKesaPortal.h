#pragma once
// The main window's portal polling: the portal thread with its lock, the poll
// timer that starts a pass, the collect timer that takes the thread's result
// entries every 2000 ms, the texts of new documents and of failures gathered
// since the user last looked, and the status shown on the tool button
// " Neue Dokumente " (object name "xret").
//
// The main window owns one and hands it its button; the start-up calls
// create() and initPortalPolling(), the settings dialog initPortalPolling()
// again, and closing the window stop(). The thread is never terminated: stop
// clears the run flag (which also breaks off a transfer in progress) and
// waits; a thread still running when the object is destroyed is waited for,
// so that it never outlives the working state it reads.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QToolButton;
class QWidget;
class tevqKesaIf;
class tevqPortalLock;
class tevqPortalThread;
struct tev_el_estack;

class tevqKesaPortal : public QObject {
  Q_OBJECT

 public:
  // window: parent of the notices; button and showButton: the tool button
  // and how it is shown or hidden on the tool bar.
  tevqKesaPortal(tevqKesaIf *kesa, QWidget *window, QToolButton *button,
                 std::function<void(bool)> showButton);
  ~tevqKesaPortal() override;

  // Start-up: the lock (for an archive on a network path), the thread and the
  // collect timer.
  void create();
  // Applies the portal settings: true when periodic polling runs.
  bool initPortalPolling();
  void syncPortalStatus();
  void setPortalStatus(int status);
  int portalStatus() const { return portalStatusCode; }
  void showPortalStatus();
  // Stops polling and the thread cooperatively, waiting up to waitMs; false
  // when the thread is still running then (its results are dropped).
  bool stop(int waitMs = 10000);

  // DTA_PORTAL_POLL_INTERVAL in milliseconds (10000 when unset).
  int portalPollInterval() const;

  QTimer *pollTimer() const { return portalTimer; }
  QTimer *collectTimer() const { return portalDoneTimer; }
  tevqPortalThread *thread() const { return portalThread.get(); }
  tevqPortalLock *lock() const { return portalLock.get(); }
  const QString &newsText() const { return portalNewsText; }
  const QString &errorText() const { return portalErrorText; }
  bool reachable() const { return portalReachable; }
  // Tests: the first poll's delay (3000 ms) and the collect interval (2000 ms).
  void setDelays(int firstPollMs, int collectMs);

 public slots:
  void on_portal();
  void on_portal_finished();
  // The button: a poll on request, or the collected notices.
  void on_portal_status();

 private:
  tevqKesaIf *kesa;                         // not owned
  QWidget *window_;                         // not owned
  QToolButton *tbNewDocs;                   // not owned
  std::function<void(bool)> showButton_;
  QTimer *portalTimer;                      // child
  QTimer *portalDoneTimer;                  // child
  std::unique_ptr<tevqPortalLock> portalLock;
  std::unique_ptr<tevqPortalThread> portalThread;
  QString portalNewsText;
  QString portalErrorText;
  tev_el_estack *portalEstack = nullptr;    // owned
  bool portalReachable = true;
  int portalStatusCode = 0;
  bool onRequest_ = false;                  // a poll on request is pending or running
  int firstPollMs_ = 3000;
  int collectMs_ = 2000;
  QPixmap icons_[3];
};
