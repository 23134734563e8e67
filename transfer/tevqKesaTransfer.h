#pragma once
// The progress dialog of one upload to the transfer server over the plain
// route, and the client side of the plain upload protocol: a multipart POST
// of the file as the field "file_content" to the server URL with the query
// type, email, fkn, datalen and uuid (each value percent-encoded), whose
// answer must begin with "ok" in its first line.
//
// The upload starts in the constructor. exec() returns 0 when the user
// cancelled and 1 when the transfer ended, whatever its outcome; succeeded,
// timedOut and errorText tell the outcome. A dialog that is not valid
// (invalid URL, a query longer than the protocol allows, no transfer) has
// its reason on the application's error stack and must not be run.

#include <memory>
#include <string>

#include "tevQDialog.h"

class QProgressBar;
class QString;
class QUrl;
class tevQLabel;
class tevQPushButton;
class tevqKesaFileTransfer2;

class tevqKesaTransfer : public tevQDialog {
  Q_OBJECT

 public:
  // The longest query the protocol takes (bytes, with its terminating zero).
  static constexpr int kQueryBufferSize = 1024;

  // kind "abr_raw" or "report"; uuid null: no uuid part; email null: no
  // email part (an empty one is sent); fkn 0: none; datalen 0: none;
  // proxyHost null: no proxy; timeoutMs 0: no limit.
  tevqKesaTransfer(QWidget *parent, const char *url, const char *file, const char *kind,
                   const char *uuid, const char *email, int fkn, const char *answerFile,
                   long datalen, const char *proxyHost, int proxyPort, const char *proxyUser,
                   const char *proxyPassword, int timeoutMs);
  ~tevqKesaTransfer() override;

  // The query of the protocol for these values; false (with *query empty)
  // when it does not fit into kQueryBufferSize.
  static bool buildQuery(const char *kind, const char *uuid, const char *email, int fkn,
                         long datalen, std::string *query);

  bool isValid() const { return valid_; }
  bool succeeded() const { return !failed_; }
  bool timedOut() const { return timedOut_; }
  int timeout() const { return timeoutMs_; }
  const QString *errorText() const { return errorText_.get(); }
  // For tests: the bar and the status line as shown.
  QProgressBar *progressBar() const { return progress_; }
  tevQLabel *statusLabel() const { return status_; }
  const QUrl *url() const { return url_.get(); }

 public slots:
  void on_cancel();
  void on_ft_status_changed(const QString &text);
  void on_ft_complete(bool error);
  void on_ft_send_transfer_progress(int done, int total);
  void on_ft_timeout();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  // Removes the answer file; a missing file is no failure. 0, or 1 with a
  // line on the application's error stack.
  int cleanup();
  // The answer's first line begins with "ok"; 0, or 1 with the reason on
  // the application's error stack.
  int checkAnswer();

  QProgressBar *progress_;
  tevQLabel *status_;
  tevQPushButton *cancel_;
  bool valid_ = false;
  bool failed_ = true;
  bool timedOut_ = false;
  bool done_ = false;
  int timeoutMs_;
  std::unique_ptr<tevqKesaFileTransfer2> transfer_;
  std::string answerFile_;
  std::unique_ptr<QUrl> url_;
  std::unique_ptr<QString> errorText_;
};
