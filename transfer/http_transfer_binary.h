#pragma once
// The modal dialog "Daten senden ..." that sends one file through the
// program's HttpTransfer while it shows the progress and offers "Abbrechen".
// The upload is queued and started in the constructor; the dialog closes
// itself when the request completes: accepted when it succeeded (no internal
// error, curl code 0, HTTP status 200 or 201), rejected when it failed or was
// cancelled. The details of a failure (not of a cancel) go to the failure
// function; after a rejection HttpTransfer::aborted tells a cancel.

#include <QDialog>

class QProgressBar;
class tevQPushButton;
struct tev_el_estack;

namespace tevDocuments {

class HttpTransfer;

class HttpTransferBinary : public QDialog {
  Q_OBJECT

 public:
  using FailureFunction = tev_el_estack *(*)(const char *fmt, ...);

  // Without a firm secret the file goes as a raw upload (kind 1 "abr_raw",
  // 6 "report"; text1 the upload id, text2 the e-mail address); with one it
  // becomes a document of the company's period (text1 its name, text2 its
  // comment), by the session when one can be resumed, else by ids.
  HttpTransferBinary(QWidget *parent, HttpTransfer *transfer, FailureFunction failure, int fkn,
                     const char *firmSecret, const char *text1, const char *text2, int kind,
                     int year, int month, const char *file);
  ~HttpTransferBinary() override;

  // Returns at once with the result when the request completed before the
  // dialog ran.
  int exec() override;
  QProgressBar *progressBar() const { return mProgress; }

 public slots:
  void on_pb_cancel();
  void on_progressChanged(double done, double total);
  void on_started();
  void on_completed(signed type);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  HttpTransfer *mTransfer;  // not owned
  FailureFunction mFailure;
  QProgressBar *mProgress;
  tevQPushButton *mCancel;
  bool mCompleted = false;
};

}  // namespace tevDocuments
