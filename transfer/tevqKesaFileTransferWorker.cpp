/*
 * Runs one blocking transfer in its own thread and reports start, progress and outcome by posting
 * events to the owner. The settings are copied in the constructor and only read afterwards; the
 * abort request in state_ is what other threads change during a run, and the progress callback
 * picks it up.
 */
#include "tevqKesaFileTransferWorker.h"

#include <QCoreApplication>

#include <climits>
#include <cstdio>

#include "tevqKesaFileTransfer2.h"
#include "tevqKesaFileTransferEvent.h"

// The has... flags keep null apart from an empty text, which the strings alone could not do; opt()
// turns them back into null pointers for the transfer layer.
tevqKesaFileTransferWorker::tevqKesaFileTransferWorker(
    tevqKesaFileTransfer2 *owner, const char *url, const char *file, const char *answerFile,
    bool upload, int timeoutMs, const char *proxyHost, int proxyPort, const char *proxyUser,
    const char *proxyPassword, const char *caFile)
    : owner_(owner),
      url_(url ? url : ""),
      file_(file ? file : ""),
      answerFile_(answerFile ? answerFile : ""),
      proxyUser_(proxyUser ? proxyUser : ""),
      proxyPassword_(proxyPassword ? proxyPassword : ""),
      caFile_(caFile ? caFile : ""),
      hasAnswerFile_(answerFile != nullptr),
      hasProxy_(proxyHost && *proxyHost),
      hasProxyUser_(proxyUser != nullptr),
      hasProxyPassword_(proxyPassword != nullptr),
      hasCaFile_(caFile != nullptr),
      upload_(upload),
      timeoutMs_(timeoutMs) {
  if (hasProxy_) {
    char buffer[600];
    snprintf(buffer, sizeof buffer, "%s:%d", proxyHost, proxyPort);
    proxy_ = buffer;
  }
}

tevqKesaFileTransferWorker::~tevqKesaFileTransferWorker() {
  // The request must come before wait(), which would otherwise last until the whole transfer is
  // over.
  requestAbort();
  wait();
}

int ke_ft_progress_callback(void *data, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                            curl_off_t ulnow) {
  auto *w = static_cast<tevqKesaFileTransferWorker *>(data);
  // Reads and clears the request in one atomic step. A non-zero result makes libcurl abort the
  // transfer.
  if (w->state_.abort_request.exchange(false)) return 1;
  curl_off_t total = w->upload_ ? ultotal : dltotal;
  curl_off_t done = w->upload_ ? ulnow : dlnow;
  // A total of 0 means the size is not known, so nothing is reported and the transfer goes on.
  if (total == 0) return 0;
  // Figures beyond int keep their ratio.
  while (total > INT_MAX) {
    // With 5000000000 total and 2500000000 done, two halvings give 1250000000 and 625000000, still
    // one half.
    total >>= 1;
    done >>= 1;
  }
  QCoreApplication::postEvent(
      w->owner_, tevqKesaFileTransferEvent::progress(static_cast<int>(done), static_cast<int>(total)));
  return 0;
}

void tevqKesaFileTransferWorker::run() {
  QCoreApplication::postEvent(owner_,
                              tevqKesaFileTransferEvent::status(tevqKesaFileTransferEvent::StatusStarted));
  const char *proxy = opt(proxy_, hasProxy_);
  // Without a proxy its user and password are withheld as well.
  const char *user = hasProxy_ ? opt(proxyUser_, hasProxyUser_) : nullptr;
  const char *password = hasProxy_ ? opt(proxyPassword_, hasProxyPassword_) : nullptr;
  int rc = upload_ ? ke_ft_upload(&state_, url_.c_str(), file_.c_str(),
                                  opt(answerFile_, hasAnswerFile_), proxy, user, password,
                                  opt(caFile_, hasCaFile_), ke_ft_progress_callback, this,
                                  timeoutMs_)
                   : ke_ft_download(&state_, url_.c_str(), file_.c_str(), proxy, user, password,
                                    opt(caFile_, hasCaFile_), ke_ft_progress_callback, this,
                                    timeoutMs_);
  // A cancel or timeout is first posted as a status; then every failure ends with a Finished event
  // carrying the error text.
  if (rc != 0) {
    if (ke_ft_was_canceled(&state_))
      QCoreApplication::postEvent(
          owner_, tevqKesaFileTransferEvent::status(tevqKesaFileTransferEvent::StatusAborted));
    else if (ke_ft_timed_out(&state_))
      QCoreApplication::postEvent(
          owner_, tevqKesaFileTransferEvent::status(tevqKesaFileTransferEvent::StatusTimedOut));
    char text[CURL_ERROR_SIZE + 64];
    snprintf(text, sizeof text, "curl error %d: %s", ke_ft_curl_code(&state_),
             ke_ft_error_text(&state_));
    QCoreApplication::postEvent(owner_, tevqKesaFileTransferEvent::finished(text));
    return;
  }
  QCoreApplication::postEvent(owner_,
                              tevqKesaFileTransferEvent::status(tevqKesaFileTransferEvent::StatusFinished));
  // Posted last, with null for success, as the owner treats the transfer as over on this event.
  QCoreApplication::postEvent(owner_, tevqKesaFileTransferEvent::finished(nullptr));
}
