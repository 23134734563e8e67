#pragma once
// The dialog "Verbindungstest" of the document-server route: it sets the
// server URL, proxy and time-out on the program's HttpTransfer, queues one
// test request (an upload of a small test file, a download, or the
// no-such-user request), starts it at once and shows Ok, Fehler, Timeout or
// Abbruch. For Fehler and Timeout the failure text went to the failure
// function and "Details" hands the result sentence to the details function.
//
// An upload test passes only with HTTP status 200 and an answer whose first
// line begins with the expected text; its temporary file is removed when the
// request has ended, or by the destructor. A transfer object busy with
// another cycle is reported as Fehler and left alone.

#include <QDialog>

#include <functional>
#include <string>

class QProgressBar;
class tevQFrame;
class tevQLabel;
class tevQPushButton;
struct tev_el_estack;

namespace tevDocuments {

class HttpTransfer;

class HttpTransferTest : public QDialog {
  Q_OBJECT

 public:
  using DetailsFunction = std::function<void(const char *)>;
  using FailureFunction = tev_el_estack *(*)(const char *fmt, ...);
  enum State { Ok = 0, Fehler = 1, Timeout = 2, Abbruch = 3, Transferring = 4 };
  // The default test sentence and the answer expected to an upload without
  // a test text.
  static constexpr const char *kSentence = "The quick brown fox jumps over the lazy dog";

  HttpTransferTest(QWidget *parent, HttpTransfer *transfer, DetailsFunction details,
                   FailureFunction failure, const char *url, const char *proxyHost,
                   const char *proxyPort, const char *proxyUser, const char *proxyPassword,
                   int timeoutMs, const char *query, const char *testText, bool upload);
  ~HttpTransferTest() override;

  int state() const { return mState; }
  void setState(int state);
  // The test file of an upload test ("" when none is kept).
  const std::string &testFile() const { return mTestFile; }
  tevQLabel *resultLabel() const { return mResult; }
  tevQPushButton *detailsButton() const { return mDetails; }
  tevQPushButton *cancelButton() const { return mCancel; }
  tevQPushButton *closeButton() const { return mClose; }
  QProgressBar *progressBar() const { return mProgress; }

 public slots:
  void on_pb_cancel();
  void on_pb_details();
  void on_pb_close();
  void on_progressChanged(double done, double total);
  void on_started();
  void on_completed(signed type);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void removeTestFile();

  HttpTransfer *mTransfer;  // not owned
  DetailsFunction mDetailsFunction;
  FailureFunction mFailure;
  tevQFrame *mLine;
  QProgressBar *mProgress;
  tevQLabel *mResult;
  tevQLabel *mPicture;
  tevQPushButton *mCancel;
  tevQPushButton *mDetails;
  tevQPushButton *mClose;
  std::string mTestFile;
  std::string mExpected;  // the upload test's expected first line
  bool mUpload = false;
  bool mConnected = false;  // this dialog started the cycle
  int mState = -1;
};

}  // namespace tevDocuments
