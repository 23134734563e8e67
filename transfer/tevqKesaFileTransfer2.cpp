/*
 * Starts a worker thread for one upload or download and turns the events it posts into Qt signals.
 * The worker only posts, and event() runs in this object's own thread, so running_ and resultText_
 * need no lock. A Finished event ends each started transfer, after any status event about its
 * outcome.
 */
#include "tevqKesaFileTransfer2.h"

#include <QUrl>

#include "ke_ft.h"
#include "tev_estack.h"
#include "tevqKesaFileTransferEvent.h"
#include "tevqKesaFileTransferWorker.h"

// The worker is created before the library is initialised, so worker_ is set even in an invalid
// object and isUpload() can be called on it.
tevqKesaFileTransfer2::tevqKesaFileTransfer2(tev_el_estack *estack, const QUrl *url,
                                             const char *file, int mode, int timeoutMs,
                                             const char *answerFile, const char *proxyHost,
                                             int proxyPort, const char *proxyUser,
                                             const char *proxyPassword, const char *caFile)
    : estack_(estack), timeoutMs_(timeoutMs) {
  // Holds the encoded bytes while the worker's constructor copies them; a null URL becomes an
  // empty text.
  const QByteArray text = url ? url->toEncoded() : QByteArray();
  url_ = QString::fromLatin1(text);
  worker_ = std::make_unique<tevqKesaFileTransferWorker>(
      this, text.constData(), file, answerFile, mode == 1, timeoutMs, proxyHost, proxyPort,
      proxyUser, proxyPassword, caFile);
  ke_ft_state init;
  if (ke_ft_global_init(&init) != 0) {
    if (estack_) tev_err_push(estack_, -1, "%s: curl error: code=%d", TEV_LOC, init.last_code);
    return;
  }
  valid_ = true;
}

tevqKesaFileTransfer2::~tevqKesaFileTransfer2() {
  // The worker's destructor raises the abort request and waits for the thread.
  worker_.reset();
}

void tevqKesaFileTransfer2::start() {
  // running_ drops with the Finished event, perhaps just before the thread has ended, hence the
  // extra isRunning() test. isFinished() blocks a second transfer.
  if (!valid_ || running_ || worker_->isRunning() || worker_->isFinished()) return;
  running_ = true;
  worker_->start();
}

void tevqKesaFileTransfer2::cancel() {
  if (running_) worker_->requestAbort();
}

bool tevqKesaFileTransfer2::isUpload() const { return worker_->isUpload(); }

bool tevqKesaFileTransfer2::event(QEvent *e) {
  // Events of other classes go to QObject untouched.
  auto *ev = dynamic_cast<tevqKesaFileTransferEvent *>(e);
  if (!ev) return QObject::event(e);
  const bool upload = worker_->isUpload();
  const QString method = upload ? QStringLiteral("POST") : QStringLiteral("GET");
  switch (ev->kind()) {
    case tevqKesaFileTransferEvent::Finished:
      // State and result are set before the signal, so a directly connected slot already sees the
      // final values.
      running_ = false;
      resultText_.reset(ev->hasText() ? new QString(ev->text()) : nullptr);
      emit ft_complete(ev->hasText());
      break;
    case tevqKesaFileTransferEvent::Progress:
      if (upload)
        emit ft_send_transfer_progress(ev->done(), ev->total());
      else
        emit ft_read_transfer_progress(ev->done(), ev->total());
      break;
    case tevqKesaFileTransferEvent::Status: {
      QString text;
      switch (ev->statusCode()) {
        case tevqKesaFileTransferEvent::StatusStarted:
          text = QStringLiteral("started a ") + method + QStringLiteral(" request on ") + url_;
          break;
        case tevqKesaFileTransferEvent::StatusFinished:
          text = QStringLiteral("finished a ") + method + QStringLiteral(" request on ") + url_;
          break;
        case tevqKesaFileTransferEvent::StatusAborted:
          text = QStringLiteral("canceled a ") + method + QStringLiteral(" request on ") + url_;
          break;
        case tevqKesaFileTransferEvent::StatusTimedOut:
          text = QStringLiteral("timeout for request on ") + url_;
          // ft_timeout comes before the status text, and ft_complete follows with the later
          // Finished event.
          emit ft_timeout();
          break;
        default:
          text = url_;
      }
      emit ft_status_changed(text);
      break;
    }
    default:
      return QObject::event(e);
  }
  return true;
}
