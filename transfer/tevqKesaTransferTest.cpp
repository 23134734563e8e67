/*
 * Runs a trial upload or download and shows its outcome in the same dialog. The constructor
 * prepares the address, the temporary files and the transfer, and init() starts it from the event
 * loop. Completion checks the answer, removes the files and calls showResult(), which swaps the
 * progress widgets for the result. Errors of the run are mostly gathered on a private stack, which
 * also decides whether details are offered. Cancel and destruction stop the transfer before they
 * touch the files.
 */
#include "tevqKesaTransferTest.h"

#include <QFrame>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "tev_file_nofollow.h"
#include "tevQLabel.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevqKesaFileTransfer2.h"
#include "tevqKesaIf.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_icons.h"
#include "tevq_version.h"

namespace {

// The operator of the transfer server, line 6 of the test file.
constexpr const char *kTransferTestMail = "service@kesa-online.example";

}  // namespace

// Failing to make the temporary files returns early, leaving isValid() false and no start
// scheduled. A bad address or a transfer that cannot be set up still gives a valid dialog, already
// showing its failure when it is run.
tevqKesaTransferTest::tevqKesaTransferTest(QWidget *parent, tevqKesaIf *kesa, const char *url,
                                           bool upload, int timeoutMs, const char *proxyHost,
                                           int proxyPort, const char *proxyUser,
                                           const char *proxyPassword, const char *expected)
    : tevqKesaDialog(parent, kesa, "transfer_test", true), estack_(tev_err_new()),
      upload_(upload) {
  // The flag keeps "no text expected" apart from the text itself; without it a download is judged
  // by the transfer alone.
  if (expected) {
    expected_ = expected;
    hasExpected_ = true;
  }
  setFixedSize(400, 150);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Verbindungstest"));
  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, 100, 396, 4);
  progress_ = new QProgressBar(this);
  progress_->setGeometry(15, 10, 380, 20);
  // One step for each status message, counted in on_ft_status_changed().
  progress_->setRange(0, 6);
  progress_->setValue(0);
  status_ = new tevQLabel(this);
  status_->setGeometry(15, 35, 380, 20);
  // The icon and the result line share the area of the bar and the status line, so they stay
  // hidden until showResult() swaps them.
  icon_ = new tevQLabel(this);
  icon_->setGeometry(10, 10, 80, 80);
  icon_->setAlignment(Qt::AlignCenter);
  icon_->hide();
  resultLabel_ = new tevQLabel(this);
  resultLabel_->setGeometry(100, 10, 290, 25);
  resultLabel_->hide();
  details_ = new tevqKesaPushButton("Details", this);
  details_->setGeometry(100, 40, 70, 20);
  connect(details_, &QPushButton::clicked, this, &tevqKesaTransferTest::on_details);
  details_->hide();
  cancel_ = new tevqKesaPushButton("Abbrechen", this);
  cancel_->setGeometry(220, 115, 80, 25);
  cancel_->setHelp(":pb_cancel");
  cancel_->setAccel(Qt::Key_F12);
  connect(cancel_, &QPushButton::clicked, this, &tevqKesaTransferTest::on_cancel);
  close_ = new tevqKesaPushButton("Schließen", this);
  close_->setGeometry(310, 115, 80, 25);
  close_->setHelp(":pb_ok");
  close_->setAccel(Qt::Key_F4);
  connect(close_, &QPushButton::clicked, this, &tevqKesaTransferTest::on_complete);
  // Closing is possible with this button only once there is a result; until then "Abbrechen" is
  // the way out.
  close_->setEnabled(false);

  const char *urlText = url ? url : "";
  url_ = std::make_unique<QUrl>(QString::fromLatin1(urlText), QUrl::StrictMode);
  if (upload_) {
    // The buffer is large enough for any int: 14 characters of text, at most 11 for the number and
    // the zero make 26. Number 42 gives "type=test&fkn=000042".
    char query[32];
    snprintf(query, sizeof query, "type=test&fkn=%06d", kesa ? kesa->currentFkn() : 0);
    url_->setQuery(QString::fromLatin1(query));
  }
  const QString scheme = url_->scheme();
  if (!url_->isValid() || url_->host().isEmpty() ||
      (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
    tevq_setLabelTextf(resultLabel_, "Ungültige URL '%s'.", urlText);
    // Null keeps the text just set, which names the address. No transfer exists on this path, so
    // init() has nothing to start.
    showResult(true, nullptr);
  } else {
    answerFile_ = tmpName(".ftr");
    if (answerFile_.empty()) return;
    if (upload_) {
      testFile_ = tmpName(".fts");
      if (testFile_.empty()) {
        // The answer file's name is already reserved here and must not be left behind.
        cleanup();
        return;
      }
      FILE *f = fopen(testFile_.c_str(), "wb");
      if (!f) {
        tevq_err("%s: fopen(%s, wb) fails: %s", TEV_LOC, testFile_.c_str(),
                 errno ? strerror(errno) : "-");
        cleanup();
        return;
      }
      // The last line is the sentence that checkUploadAnswer() expects the server to send back.
      fprintf(f, "01.2010\n999999\ntest\n\test.dat\n%s\n%s\n%s\n", ke_version(), kTransferTestMail,
              kSentence);
      // The few lines may still sit in the buffer, so a full disk can show up only on closing; the
      // upload must not start with a truncated file.
      if (fclose(f) != 0) {
        tevq_err("%s: %s; %s", TEV_LOC, testFile_.c_str(), tev_err_errno_text("fclose()"));
        cleanup();
        return;
      }
    }
    // An upload sends the test file and receives the answer in the answer file. A download has no
    // test file and uses the answer file as its target. Mode 1 is the upload and mode 2 the
    // download.
    transfer_ = std::make_unique<tevqKesaFileTransfer2>(
        estack_, url_.get(), upload_ ? testFile_.c_str() : answerFile_.c_str(), upload_ ? 1 : 2,
        timeoutMs, answerFile_.c_str(), proxyHost, proxyPort, proxyUser, proxyPassword, nullptr);
    if (transfer_->isValid()) {
      connect(transfer_.get(), &tevqKesaFileTransfer2::ft_status_changed, this,
              &tevqKesaTransferTest::on_ft_status_changed);
      connect(transfer_.get(), &tevqKesaFileTransfer2::ft_complete, this,
              &tevqKesaTransferTest::on_ft_complete);
    } else {
      tev_err_push(estack_, -1, "%s: tevqKesaFileTransfer2 constructor fails", TEV_LOC);
      // The transfer goes first, then the files it was given, and only then is the result shown.
      transfer_.reset();
      cleanup();
      showResult(true, "Fehler beim Start der Verbindung.");
    }
  }
  QTimer::singleShot(0, this, &tevqKesaTransferTest::init);
  constructed_ = true;
}

// The order matters: the transfer holds the private stack and the file names, and cleanup() may
// still add lines to the stack, so the stack is freed last.
tevqKesaTransferTest::~tevqKesaTransferTest() {
  stopTransfer();
  cleanup();
  tev_err_free(estack_);
}

// The suffix counts only for names from the spool; the other branch asks for a file without it.
// Without a tevqKesaIf object the result is empty, which makes the constructor give up.
std::string tevqKesaTransferTest::tmpName(const char *suffix) {
  tevqKesaIf *k = kesaIf();
  if (!k) return {};
  if (k->isModuleActivate("dat_home_tmp") && k->spool()) {
    const char *name = k->spool()->datHomeTmpFname(suffix);
    if (!name) tevq_err("%s: datHomeTmpFname() fails", TEV_LOC);
    return name ? name : "";
  }
  return k->newTmpFile(nullptr, nullptr);
}

void tevqKesaTransferTest::stopTransfer() {
  // Deleting the transfer asks it to end and waits for its worker.
  if (transfer_) {
    // Disconnected first, so that a completion sent while the transfer is ending cannot reach
    // on_ft_complete() and show a result in a dialog that is closing.
    disconnect(transfer_.get(), nullptr, this, nullptr);
    transfer_.reset();
  }
}

// QDialog would answer Escape by rejecting at once, past on_cancel() and its stop of the transfer.
// Plain Escape is therefore swallowed; Escape with a modifier and other keys go on to the base
// class.
void tevqKesaTransferTest::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  tevqKesaDialog::keyPressEvent(event);
}

// Does nothing without a transfer, while one is running or once a result is shown, so a repeated
// call does not start the test again.
void tevqKesaTransferTest::init() {
  if (transfer_ && !transfer_->isRunning() && result_ < 0) transfer_->start();
}

// testResult() stays at -1 when the test is cancelled before its end. The destructor repeats both
// steps, which then find nothing left to do.
void tevqKesaTransferTest::on_cancel() {
  stopTransfer();
  cleanup();
  reject();
}

void tevqKesaTransferTest::on_complete() { accept(); }

void tevqKesaTransferTest::on_details() {
  tevqKesaIf *k = kesaIf();
  if (!k) return;
  // The dialog gets a copy, so the private stack stays intact and the details can be opened again.
  tev_el_estack *copy = tev_err_copy(estack_);
  std::string text = resultLabel_->text().toLatin1().toStdString();
  k->errMessage(text.c_str(), copy);
  tev_err_free(copy);
}

void tevqKesaTransferTest::on_ft_status_changed(const QString &text) {
  // After a first error the display stands still, so later status messages do not suggest
  // progress.
  if (estack_->count > 0) return;
  // QProgressBar ignores values outside its range, so more than six messages leave the bar full.
  progress_->setValue(progress_->value() + 1);
  status_->setText(text + QStringLiteral("..."));
}

// Only the first line decides, and it may go on after the expected sentence. The rest is read
// merely to show the answer in the error message.
int tevqKesaTransferTest::checkUploadAnswer() {
  FILE *f = tev_nofollow_fopen_read(answerFile_.c_str(), wd_err_anchor());
  if (!f) {
    tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, answerFile_.c_str(),
                 tev_err_errno_text("fopen()"));
    return 1;
  }
  std::string first, all;
  bool firstRead = false;
  char line[1024];
  while (fgets(line, sizeof line, f)) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
    if (!firstRead) {
      first = line;
      firstRead = true;
    }
    // Caps the collected text at 10240 characters: with 10000 gathered and a line of 500, 240 are
    // added. The line ends are already removed, so the lines run together.
    if (all.size() < 10240) all.append(line, std::min(n, 10240 - all.size()));
  }
  int rc = 0;
  if (fclose(f) != 0) {
    tev_err_push(estack_, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  const std::string want = std::string("test ok: ") + kSentence;
  // A first line shorter than the expected text, an empty answer included, compares as different
  // and fails.
  if (first.compare(0, want.size(), want) != 0) {
    tev_err_push(estack_, -1, "%s: invalid response '%s'", TEV_LOC, all.c_str());
    rc = 1;
  }
  return rc;
}

int tevqKesaTransferTest::checkDownload() {
  FILE *f = tev_nofollow_fopen_read(answerFile_.c_str(), wd_err_anchor());
  if (!f) {
    tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, answerFile_.c_str(),
                 tev_err_errno_text("fopen()"));
    return 1;
  }
  bool found = false;
  std::string all;
  char line[1024];
  // Stops at the first line with the expected text, so a large download is not read to its end.
  // The text has to lie within one line.
  while (!found && fgets(line, sizeof line, f)) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
    if (strstr(line, expected_.c_str())) found = true;
    if (all.size() < 10240) all.append(line, std::min(n, 10240 - all.size()));
  }
  int rc = 0;
  if (fclose(f) != 0) {
    tev_err_push(estack_, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  if (!found) {
    tev_err_push(estack_, -1, "%s: reponse doesn't contain '%s' response: '%s...'", TEV_LOC,
                 expected_.c_str(), all.c_str());
    rc = 1;
  }
  return rc;
}

int tevqKesaTransferTest::cleanup() {
  int rc = 0;
  for (std::string *file : {&testFile_, &answerFile_}) {
    if (file->empty()) continue;
    // A file already gone or one that may not be deleted is no failure here, the same rule as in
    // the upload dialog.
    if (unlink(file->c_str()) != 0 && errno != ENOENT && errno != EPERM && errno != EACCES) {
      tev_err_push(estack_, -1, "%s: %s; %s", TEV_LOC, file->c_str(),
                   tev_err_errno_text("unlink()"));
      rc = 1;
    }
    // Cleared even when unlink() failed, so a later call neither tries nor reports the same file
    // again.
    file->clear();
  }
  if (rc) tev_err_push(estack_, -1, "%s: cleanup() fails", TEV_LOC);
  return rc;
}

// The content checks need the answer file and so come before cleanup(). If a file cannot be
// removed, an otherwise good test counts as failed.
void tevqKesaTransferTest::on_ft_complete(bool error) {
  bool failed = error;
  if (!error) {
    if (upload_ && checkUploadAnswer() != 0) failed = true;
    if (!upload_ && hasExpected_ && checkDownload() != 0) failed = true;
  }
  if (cleanup() != 0) failed = true;
  showResult(failed, failed ? "Beim Verbindungstest ist ein Fehler aufgetreten."
                            : "Der Verbindungstest wurde erfolgreich durchgeführt.");
}

// Ends the test for the dialog: with result_ set, init() no longer starts a transfer. A null text
// leaves the label as the caller filled it.
void tevqKesaTransferTest::showResult(bool failed, const char *text) {
  result_ = failed ? 1 : 0;
  progress_->hide();
  status_->hide();
  cancel_->setEnabled(false);
  if (text) resultLabel_->setText(QString::fromLatin1(text));
  resultLabel_->show();
  // A bad address puts nothing on the private stack, so its failure is shown without the details
  // button.
  if (failed && estack_->count > 0) details_->show();
  icon_->setPixmap(tevq_icon(failed ? tevq_icon_kind::Error : tevq_icon_kind::Info));
  icon_->show();
  close_->setEnabled(true);
  close_->setFocus();
}
