#pragma once
// The files a second start of the program hands to the running one (a
// package opened from the desktop while the program runs): the hand-off
// folder of the instance lock (ke_instance_handoff) is watched, each
// request claimed at once (so that the second start can end) and its files
// imported one after the other as "Daten importieren" does, each in its
// import window, as soon as the import is possible:
// after the start-up, with no dialog open, and with the company and
// employee windows closed (the clerk is told once what the files wait for).

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

class tevqKesaHandoff : public QObject {
  Q_OBJECT

 public:
  // canImport: whether the import may run now (the command's rule);
  // import: imports one file.
  tevqKesaHandoff(QObject *parent, std::function<bool()> canImport,
                  std::function<void(const std::string &file)> import);
  ~tevqKesaHandoff() override;

  // Whether the folder could be watched.
  bool watching() const { return !folder_.empty(); }
  const std::string &folder() const { return folder_; }
  // The start-up is over: waiting files may be imported from now on.
  void setReady();
  // The files claimed and not yet imported.
  const std::vector<std::string> &pending() const { return pending_; }

 public slots:
  // Claims the waiting requests and tries the import.
  void poll();
  // Imports the next waiting file when the import is possible.
  void tryImport();

 private:
  std::string folder_;
  std::function<bool()> canImport_;
  std::function<void(const std::string &)> import_;
  std::vector<std::string> pending_;
  bool ready_ = false;
  bool told_ = false;  // the clerk knows what the files wait for
  QFileSystemWatcher *watcher_ = nullptr;  // child
  QTimer *timer_ = nullptr;                // child
};
