#include "tevqKesaHandoff.h"

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>

#include "ke_instance_handoff.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_std.h"

namespace {

// The watcher sees a request at once; the timer is there for file systems
// without notification and to retry an import that has to wait.
constexpr int kHandoffPollMs = 1000;

void handoffPrint(tev_el_estack *st) {
  if (st->count == 0) return;
  char *t = tev_err_join(st, "\n");
  std::fprintf(stderr, "%s\n", t ? t : "");
  tev_free(t);
}

}  // namespace

tevqKesaHandoff::tevqKesaHandoff(QObject *parent, std::function<bool()> canImport,
                                 std::function<void(const std::string &)> import)
    : QObject(parent), canImport_(std::move(canImport)), import_(std::move(import)) {
  tev_el_estack *st = tev_err_new();
  folder_ = ke_instance_handoff::folder(st);
  handoffPrint(st);
  tev_err_free(st);
  if (folder_.empty()) return;
  ke_instance_handoff::clearClaimed(folder_);
  watcher_ = new QFileSystemWatcher(this);
  watcher_->addPath(QFile::decodeName(folder_.c_str()));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &tevqKesaHandoff::poll);
  timer_ = new QTimer(this);
  timer_->setInterval(kHandoffPollMs);
  connect(timer_, &QTimer::timeout, this, &tevqKesaHandoff::poll);
  timer_->start();
}

tevqKesaHandoff::~tevqKesaHandoff() = default;

void tevqKesaHandoff::setReady() {
  ready_ = true;
  poll();
}

void tevqKesaHandoff::poll() {
  if (folder_.empty()) return;
  tev_el_estack *st = tev_err_new();
  int refused = 0;
  for (auto &files : ke_instance_handoff::receive(folder_, st, &refused))
    pending_.insert(pending_.end(), files.begin(), files.end());
  handoffPrint(st);
  tev_err_free(st);
  tryImport();
}

void tevqKesaHandoff::tryImport() {
  if (pending_.empty() || !ready_) return;
  // A dialog is open (also one of the import itself): later.
  if (QApplication::activeModalWidget()) return;
  if (!canImport_()) {
    if (told_) return;
    told_ = true;
    QString names;
    for (const std::string &f : pending_)
      names += QStringLiteral("<br><i>%1</i>").arg(QFile::decodeName(f.c_str()).toHtmlEscaped());
    const QString text = QStringLiteral(
        "<qt>Ein weiterer Start des Programms hat diese Dateien zum Import übergeben:%1<br><br>Sie "
        "werden importiert, sobald die Fenster der Firmen- und Mitarbeiterdaten geschlossen "
        "sind.</qt>")
                             .arg(names);
    tevq_stdInfo("%s", text.toLatin1().constData());
    return;
  }
  // One file at a time, each in its import window; the next one follows
  // when that window has closed.
  const std::string file = pending_.front();
  pending_.erase(pending_.begin());
  told_ = false;
  import_(file);
  if (!pending_.empty()) QTimer::singleShot(0, this, &tevqKesaHandoff::tryImport);
}
