#pragma once
// The thread of one plain transfer: it runs the upload or download through
// the file-transfer layer and reports to its front end by events (1003
// status, 1002 progress, 1001 end); it never touches the front end itself.

#include <QThread>

#include <string>

#include "ke_ft.h"

class tevqKesaFileTransfer2;

class tevqKesaFileTransferWorker : public QThread {
 public:
  // Copies every text. proxyHost null or empty: no proxy ("%s:%d" with the
  // port otherwise); timeoutMs 0: no limit.
  tevqKesaFileTransferWorker(tevqKesaFileTransfer2 *owner, const char *url, const char *file,
                             const char *answerFile, bool upload, int timeoutMs,
                             const char *proxyHost, int proxyPort, const char *proxyUser,
                             const char *proxyPassword, const char *caFile);
  ~tevqKesaFileTransferWorker() override;

  bool isUpload() const { return upload_; }
  const std::string &url() const { return url_; }
  const std::string &proxy() const { return proxy_; }
  // Asks the running transfer to end at its next progress call (any thread).
  void requestAbort() { state_.abort_request.store(true); }
  const ke_ft_state &state() const { return state_; }

 protected:
  void run() override;

 private:
  friend int ke_ft_progress_callback(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static const char *opt(const std::string &s, bool set) { return set ? s.c_str() : nullptr; }

  tevqKesaFileTransfer2 *owner_;  // not owned: receives every event
  std::string url_, file_, answerFile_, proxy_, proxyUser_, proxyPassword_, caFile_;
  bool hasAnswerFile_, hasProxy_, hasProxyUser_, hasProxyPassword_, hasCaFile_;
  bool upload_;
  int timeoutMs_;
  ke_ft_state state_;  // this transfer's outcome and abort request
};

// The progress callback the worker gives the layer (data: the worker): a
// raised abort request is consumed and aborts; otherwise a 1002 event with
// the upload's or the download's figures, when their total is known.
int ke_ft_progress_callback(void *data, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                            curl_off_t ulnow);
