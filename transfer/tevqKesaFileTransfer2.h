#pragma once
// One plain transfer as the GUI thread sees it: it owns the worker thread
// that runs the upload or download and turns the worker's events into
// signals. Calling order: construct, test isValid, connect, start, wait
// for ft_complete in the event loop, read resultText when it reported a
// failure, delete. Each object performs one transfer.
//
// cancel() asks the running transfer to end (it then ends as aborted,
// status 102); deleting the object does the same and waits until the
// worker has ended.

#include <QObject>
#include <QString>

#include <memory>

class QUrl;
class tevqKesaFileTransferWorker;
struct tev_el_estack;

class tevqKesaFileTransfer2 : public QObject {
  Q_OBJECT

 public:
  // mode 1: upload (answer into answerFile); any other value: download into
  // file. The URL is used fully encoded. A failed library initialisation
  // pushes "curl error: code=%d" onto estack and leaves the object invalid.
  tevqKesaFileTransfer2(tev_el_estack *estack, const QUrl *url, const char *file, int mode,
                        int timeoutMs, const char *answerFile, const char *proxyHost,
                        int proxyPort, const char *proxyUser, const char *proxyPassword,
                        const char *caFile);
  ~tevqKesaFileTransfer2() override;

  bool isValid() const { return valid_; }
  void start();
  bool isRunning() const { return running_; }
  // The error text of the last ended transfer ("curl error %d: %s"); null after a success.
  const QString *resultText() const { return resultText_.get(); }
  void cancel();
  bool isUpload() const;
  int timeout() const { return timeoutMs_; }

 signals:
  void ft_complete(bool failed);
  void ft_timeout();
  void ft_status_changed(const QString &text);
  void ft_send_transfer_progress(int done, int total);
  void ft_read_transfer_progress(int done, int total);

 protected:
  bool event(QEvent *e) override;

 private:
  std::unique_ptr<tevqKesaFileTransferWorker> worker_;
  tev_el_estack *estack_;  // not owned
  QString url_;
  bool valid_ = false;
  bool running_ = false;
  int timeoutMs_;
  std::unique_ptr<QString> resultText_;
};
