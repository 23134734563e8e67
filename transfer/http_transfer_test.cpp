/*
 * Builds the connection test dialog and carries it from set-up to verdict. The constructor lays
 * out the widgets, configures the shared transfer object, queues one request and starts it with
 * the dialog as receiver. The on_ slots then move the display along, and on_completed turns the
 * transfer's codes into an end state. setState switches between the running view and the end
 * views, also for set-up failures. mConnected records whether the running cycle belongs to this
 * dialog, and mTestFile holds the path of a file still to be deleted.
 */
#include "http_transfer_test.h"

#include <QKeyEvent>
#include <QProgressBar>

#include <cstdio>
#include <unistd.h>

#include "http_transfer.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tev_estack.h"
#include "tevq_icons.h"

namespace tevDocuments {

namespace {

// The account of the connection tests on the transfer server.
constexpr const char *kHttpTestAccount = "verbindungstest@kesa-online.example";

// Writes the seven lines of the test file; false when it cannot be written.
bool httpTestWriteFile(const std::string &path, const char *text) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fprintf(f, "0815.4711\n123456\nfirma bla\ndatei bla\n4711.0.815\n%s\n%s\n", kHttpTestAccount,
          text);
  // A short text stays in the stream's buffer until fclose writes it out, so a full disk shows up
  // in this result.
  return fclose(f) == 0;
}

}  // namespace

HttpTransferTest::HttpTransferTest(QWidget *parent, HttpTransfer *transfer,
                                   DetailsFunction details, FailureFunction failure,
                                   const char *url, const char *proxyHost, const char *proxyPort,
                                   const char *proxyUser, const char *proxyPassword,
                                   int timeoutMs, const char *query, const char *testText,
                                   bool upload)
    : QDialog(parent),
      mTransfer(transfer),
      mDetailsFunction(std::move(details)),
      mFailure(failure),
      mUpload(upload) {
  setModal(true);
  // The children are placed by fixed coordinates without a layout, so the dialog must not change
  // size.
  setFixedSize(400, 150);
  mLine = new tevQFrame(this);
  mLine->setGeometry(2, 100, 396, 4);
  mLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  mProgress = new QProgressBar(this);
  mProgress->setGeometry(15, 10, 380, 20);
  mProgress->setRange(0, 100);
  mProgress->setValue(0);
  mResult = new tevQLabel(this);
  mResult->setGeometry(100, 10, 290, 25);
  // The result label covers the same area as the progress bar, so only one of the two is shown at
  // a time.
  mResult->hide();
  mPicture = new tevQLabel(this);
  mPicture->setGeometry(10, 10, 80, 80);
  mPicture->setAlignment(Qt::AlignCenter);
  mPicture->hide();
  mDetails = new tevQPushButton("Details", this);
  mDetails->setGeometry(100, 40, 70, 20);
  mDetails->hide();
  mCancel = new tevQPushButton("Abbrechen", this);
  mCancel->setGeometry(220, 115, 80, 25);
  mCancel->setAccel(Qt::Key_F12);
  mClose = new tevQPushButton("Schließen", this);
  mClose->setGeometry(310, 115, 80, 25);
  mClose->setAccel(Qt::Key_F4);
  connect(mCancel, &QPushButton::clicked, this, &HttpTransferTest::on_pb_cancel);
  connect(mDetails, &QPushButton::clicked, this, &HttpTransferTest::on_pb_details);
  connect(mClose, &QPushButton::clicked, this, &HttpTransferTest::on_pb_close);
  setWindowTitle(QStringLiteral("Verbindungstest"));

  if (mTransfer->isRunning()) {
    // Another window's transfer runs on the shared object: its settings and
    // its request stack stay as they are.
    mFailure("%s: %s",
             tev_err_location("tevDocuments::HttpTransferTest::HttpTransferTest", __LINE__,
                              "http_transfer_test"),
             HttpTransfer::busyText());
    // mConnected is still false here, so the destructor will not cancel the other window's cycle.
    setState(Fehler);
    return;
  }
  // Stays false when neither an upload nor a download could be queued; the no-such-user request
  // then serves as the test.
  bool queued = false;
  try {
    mTransfer->setUrl(url ? url : "");
    mTransfer->setTimeout(timeoutMs);
    // Host "proxy" with port "8080" becomes "proxy:8080", and user "u" with password "p" becomes
    // "u:p". A null or empty port or password adds no colon.
    if (proxyHost && *proxyHost) {
      std::string host = proxyHost;
      if (proxyPort && *proxyPort) host += std::string(":") + proxyPort;
      std::string user = proxyUser ? proxyUser : "";
      if (proxyPassword && *proxyPassword) user += std::string(":") + proxyPassword;
      mTransfer->setProxy(host.c_str(), user.c_str());
    } else {
      // Called even without a proxy host, because the shared transfer object may still hold a
      // proxy from earlier use.
      mTransfer->setProxy(nullptr, nullptr);
    }

    if (upload) {
      try {
        mTestFile = mTransfer->tempFileName();
      } catch (const std::string &) {
        // An empty path makes the check below choose the no-such-user request instead of ending
        // the test.
        mTestFile.clear();
      }
      if (!mTestFile.empty() && httpTestWriteFile(mTestFile, testText ? testText : kSentence)) {
        // A given test text is itself the expected answer. Without one, the answer must carry
        // "test ok: " in front of the default sentence.
        mExpected = testText ? testText : std::string("test ok: ") + kSentence;
        mTransfer->postRawFile(0, mTestFile, 0, std::string(), std::string(), query ? query : "",
                               mExpected);
        queued = true;
      } else {
        // A failed write can leave a partial file behind.
        removeTestFile();
      }
    } else if (query) {
      // Reached only when no upload was asked for. An empty but non-null query still counts as a
      // download.
      mTransfer->download(query, testText, nullptr);
      queued = true;
    }
    if (!queued) mTransfer->getNoSuchUser();
  } catch (const std::string &text) {
    // A setting the library refused: the test cannot run.
    removeTestFile();
    mFailure("%s: %s",
             tev_err_location("tevDocuments::HttpTransferTest::HttpTransferTest", __LINE__,
                              "http_transfer_test"),
             text.c_str());
    setState(Fehler);
    return;
  }
  // on_completed judges the test by the codes held in the transfer object, so they are reset
  // before the start.
  mTransfer->resetResult();
  // Set ahead of the call so that it already holds for whatever the start triggers. A refused
  // start takes it back.
  mConnected = true;
  if (!mTransfer->startNextRequest(this)) {
    mConnected = false;
    removeTestFile();
    mFailure("%s: %s",
             tev_err_location("tevDocuments::HttpTransferTest::HttpTransferTest", __LINE__,
                              "http_transfer_test"),
             HttpTransfer::busyText());
    setState(Fehler);
  }
}

HttpTransferTest::~HttpTransferTest() {
  if (mConnected) {
    // A test still running ends with the dialog.
    if (mTransfer->isRunning()) mTransfer->cancel();
    // The transfer object is not owned and may live on, so it must not keep a destroyed dialog as
    // receiver.
    mTransfer->disconnectReceiver(this);
  }
  removeTestFile();
}

void HttpTransferTest::removeTestFile() {
  if (mTestFile.empty()) return;
  unlink(mTestFile.c_str());
  // Clearing the path makes a further call do nothing; on_completed and the destructor both call
  // this.
  mTestFile.clear();
}

// QDialog would close on a plain Escape, so that key is swallowed here. Other keys, and Escape
// with a modifier, keep their QDialog behaviour.
void HttpTransferTest::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void HttpTransferTest::setState(int state) {
  // Indexed by State, so the rows must stay in the order Ok, Fehler, Timeout, Abbruch.
  static const struct {
    const char *caption;
    const char *text;
  } rows[] = {
      {"Verbindungstest - Ok", "Der Test wurde erfolgreich abgeschlossen."},
      {"Verbindungstest - Fehler", "Es ist ein Fehler aufgetreten."},
      {"Verbindungstest - Timeout", "Es ist ein Timeout eingetreten."},
      {"Verbindungstest - Abbruch Anwender", "Der Test wurde duch den Anwender abgebrochen."},
  };
  mState = state;
  if (state == Transferring) {
    setWindowTitle(QStringLiteral("Verbindungstest - Überträgt ..."));
    mResult->hide();
    mPicture->hide();
    mProgress->show();
    mCancel->show();
    mDetails->hide();
    mClose->setEnabled(false);
    return;
  }
  // Keeps the index inside rows; any other value is stored in mState but leaves the widgets alone.
  if (state < Ok || state > Abbruch) return;
  setWindowTitle(QString::fromLatin1(rows[state].caption));
  mResult->setText(QString::fromLatin1(rows[state].text));
  mResult->show();
  QPixmap picture = tevq_icon(state == Ok ? tevq_icon_kind::Info : tevq_icon_kind::Failure);
  if (!picture.isNull()) mPicture->setPixmap(picture);
  mPicture->show();
  mProgress->hide();
  mCancel->hide();
  mDetails->setVisible(state == Fehler || state == Timeout);
  mClose->setEnabled(true);
}

void HttpTransferTest::on_started() {
  setState(Transferring);
  mProgress->setValue(0);
}

void HttpTransferTest::on_progressChanged(double done, double total) {
  // Without a known total there is nothing to divide by, and the bar stays where it is. Otherwise
  // 512 of 2048 gives 25.
  if (total <= 0) return;
  mProgress->setValue(static_cast<int>(100.0 * done / total));
}

// Only asks for the end; the display changes when on_completed finds the transfer aborted.
void HttpTransferTest::on_pb_cancel() { mTransfer->cancel(); }

void HttpTransferTest::on_pb_details() {
  // The pointer refers to a temporary byte array, so the details function must copy the text if it
  // needs it after returning.
  if (mDetailsFunction) mDetailsFunction(mResult->text().toLatin1().constData());
}

void HttpTransferTest::on_pb_close() { accept(); }

void HttpTransferTest::on_completed(signed type) {
  removeTestFile();
  if (!mTransfer->internalError() && mTransfer->curlCode() == 0 && mTransfer->httpCode() == 200) {
    setState(Ok);
    return;
  }
  // Tested before the failure report, so a cancelled test sends nothing to the failure function.
  if (mTransfer->aborted()) {
    setState(Abbruch);
    return;
  }
  const char *internal = mTransfer->internalError();
  mFailure("%s HTTP Request %d failed:\nurl: %s\ncurl code: %d\ncurl error: %s\nhttp code: "
           "%ld\ninternal error: %s\nresponse text: %s",
           tev_err_location("tevDocuments::HttpTransferTest::on_completed", __LINE__,
                            "http_transfer_test"),
           type, mTransfer->effectiveUrl().c_str(), mTransfer->curlCode(),
           mTransfer->curlError() ? mTransfer->curlError() : "", mTransfer->httpCode(),
           internal ? internal : "", mTransfer->responseText().c_str());
  // A time-out has been reported like any other failure; only the state shown differs.
  setState(mTransfer->timedOut() ? Timeout : Fehler);
}

}  // namespace tevDocuments
