/*
 * Runs one upload as a modal dialog on a borrowed transfer object. The constructor builds the
 * widgets, queues the request and starts it, so the upload is under way before exec shows
 * anything. From then on the transfer's signals drive the slots, and on_completed closes the
 * dialog. mCompleted links these paths: once it is set, exec returns at once and a close event is
 * let through.
 */
#include "http_transfer_binary.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QProgressBar>

#include <string>

#include "http_transfer.h"
#include "tevQPushButton.h"
#include "tev_estack.h"

namespace tevDocuments {

// The widgets come first because startNextRequest emits started() before it returns, and
// on_started uses mProgress. When preparing the request fails, completed(0) also arrives inside
// this constructor.
HttpTransferBinary::HttpTransferBinary(QWidget *parent, HttpTransfer *transfer,
                                       FailureFunction failure, int fkn, const char *firmSecret,
                                       const char *text1, const char *text2, int kind, int year,
                                       int month, const char *file)
    : QDialog(parent), mTransfer(transfer), mFailure(failure) {
  setModal(true);
  setWindowTitle(QStringLiteral("Daten senden ..."));
  setFixedSize(400, 150);
  mProgress = new QProgressBar(this);
  mProgress->setGeometry(15, 10, 380, 20);
  mProgress->setRange(0, 100);
  mProgress->setValue(0);
  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, 100, 396, 4);
  mCancel = new tevQPushButton("Abbrechen", this);
  mCancel->setObjectName(QStringLiteral(":pb_cancel"));
  mCancel->setGeometry(310, 115, 80, 25);
  mCancel->setAccel(Qt::Key_F12);
  connect(mCancel, &QPushButton::clicked, this, &HttpTransferBinary::on_pb_cancel);

  const std::string t1 = text1 ? text1 : "", t2 = text2 ? text2 : "";
  const std::string path = file ? file : "";
  // A result left from an earlier request must not hide a failure of queueing.
  mTransfer->resetResult();
  if (!firmSecret) {
    mTransfer->postRawFile(fkn, path, kind, t1, t2, std::string(), std::string());
  } else if (mTransfer->restoreSession()) {
    mTransfer->postBinary(std::to_string(fkn), firmSecret, std::to_string(month),
                          std::to_string(year), path, kind, t1, t2);
  } else {
    // Company 123 in March 2024 gives the ids T123 and T3T2024, without zero padding. A
    // restoreSession that failed with an internal error also leads here; the cycle then ends at
    // once with that error.
    mTransfer->postBinaryById("T" + std::to_string(fkn),
                              "T" + std::to_string(month) + "T" + std::to_string(year), path,
                              kind, t1, t2, firmSecret);
  }
  if (!mTransfer->startNextRequest(this)) {
    mFailure("%s: %s", tev_err_location("tevDocuments::HttpTransferBinary", __LINE__,
                                        "http_transfer_binary"),
             HttpTransfer::busyText());
    // A refused start emits no signal, so the end state is set by hand; otherwise exec would wait
    // for a completion that never comes.
    mCompleted = true;
    setResult(QDialog::Rejected);
  }
}

HttpTransferBinary::~HttpTransferBinary() { mTransfer->disconnectReceiver(this); }

int HttpTransferBinary::exec() {
  if (mCompleted) return result();
  return QDialog::exec();
}

void HttpTransferBinary::on_started() { mProgress->setValue(0); }

void HttpTransferBinary::on_progressChanged(double done, double total) {
  // A total of 0 has no percentage; 50 of 200 gives 25.
  if (total == 0) return;
  mProgress->setValue(static_cast<int>(100.0 * done / total));
}

void HttpTransferBinary::on_pb_cancel() {
  // Only raises a flag that the worker reads at its next progress call; the dialog stays open
  // until completed arrives.
  if (mTransfer->isRunning()) mTransfer->cancel();
}

void HttpTransferBinary::on_completed(signed type) {
  mCompleted = true;
  const long http = mTransfer->httpCode();
  // An answer that could not be processed has curl code 0 and status 200, so only the internal
  // error reveals it.
  if (!mTransfer->internalError() && mTransfer->curlCode() == 0 && (http == 200 || http == 201)) {
    accept();
    return;
  }
  if (!mTransfer->aborted()) {
    const std::string url = mTransfer->effectiveUrl();
    mFailure("%s HTTP Request %d failed:\nurl: %s\ncurl code: %d\ncurl error: %s\nhttp code: "
             "%ld\ninternal error: %s\nresponse text: %s",
             tev_err_location("tevDocuments::HttpTransferBinary::on_completed", __LINE__,
                              "http_transfer_binary"),
             type, url.c_str(), mTransfer->curlCode(),
             mTransfer->curlError() ? mTransfer->curlError() : "", http,
             mTransfer->internalError() ? mTransfer->internalError() : "",
             mTransfer->responseText().c_str());
  }
  reject();
}

void HttpTransferBinary::keyPressEvent(QKeyEvent *event) {
  // A plain Escape does not close the dialog; "Abbrechen" does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // QDialog would reject on this key and hide the dialog while the upload still runs.
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void HttpTransferBinary::closeEvent(QCloseEvent *event) {
  // Closing the window cancels the upload; the dialog closes when it completes.
  if (!mCompleted) {
    on_pb_cancel();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace tevDocuments
