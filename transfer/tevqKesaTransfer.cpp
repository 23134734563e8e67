/*
 * Drives one upload from a progress dialog. The constructor builds the widgets, adds the query to
 * the address and starts the transfer, whose signals then feed the bar, the status line and the
 * timeout flag. Completion and cancel both end the dialog and share done_: whichever comes first
 * decides the outcome, and the other returns at once. Both remove the answer file, which
 * completion has to read before that.
 */
#include "tevqKesaTransfer.h"

#include <QCloseEvent>
#include <QFrame>
#include <QProgressBar>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "tev_file_nofollow.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevq_err.h"
#include "tevqKesaFileTransfer2.h"

namespace {

// Encodes everything except letters, digits and "-._~", so a value cannot break up the query:
// "a&b" becomes "a%26b".
std::string keTransferEncode(const char *value) {
  return QByteArray(value).toPercentEncoding().toStdString();
}

}  // namespace

// Kind "report" with fkn 42 and nothing else gives "type=report&fkn=000042". The type part is
// present even for a null kind.
bool tevqKesaTransfer::buildQuery(const char *kind, const char *uuid, const char *email, int fkn,
                                  long datalen, std::string *query) {
  std::string q = "type=" + keTransferEncode(kind ? kind : "");
  if (email) q += "&email=" + keTransferEncode(email);
  if (fkn != 0) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "&fkn=%06d", fkn);
    q += buffer;
  }
  if (datalen != 0) q += "&datalen=" + std::to_string(datalen);
  if (uuid) q += "&uuid=" + keTransferEncode(uuid);
  // The limit counts the terminating zero, so 1023 bytes pass and 1024 are refused. The query is
  // never cut, as that could drop or change a value.
  if (q.size() >= static_cast<size_t>(kQueryBufferSize)) {
    query->clear();
    return false;
  }
  *query = q;
  return true;
}

tevqKesaTransfer::tevqKesaTransfer(QWidget *parent, const char *url, const char *file,
                                   const char *kind, const char *uuid, const char *email, int fkn,
                                   const char *answerFile, long datalen, const char *proxyHost,
                                   int proxyPort, const char *proxyUser,
                                   const char *proxyPassword, int timeoutMs)
    : tevQDialog(parent, "transfer", true),
      timeoutMs_(timeoutMs),
      answerFile_(answerFile ? answerFile : "") {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datenübertragung"));
  setFixedSize(400, 120);
  progress_ = new QProgressBar(this);
  progress_->setGeometry(15, 10, 380, 20);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  status_ = new tevQLabel(this);
  status_->setGeometry(15, 35, 380, 20);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 70, 396, 4);
  cancel_ = new tevQPushButton("Abbrechen", this);
  cancel_->setObjectName(QStringLiteral(":pb_cancel"));
  cancel_->setGeometry(310, 85, 80, 25);
  cancel_->setAccel(Qt::Key_F12);
  connect(cancel_, &QPushButton::clicked, this, &tevqKesaTransfer::on_cancel);

  const char *urlText = url ? url : "";
  url_ = std::make_unique<QUrl>(QString::fromLatin1(urlText), QUrl::StrictMode);
  std::string query;
  // This and the later early returns leave valid_ false and transfer_ empty, so isValid() is what
  // tells the caller about them.
  if (!buildQuery(kind, uuid, email, fkn, datalen, &query)) {
    tevq_err("%s: the query of the upload is longer than %d bytes; upload refused", TEV_LOC,
             kQueryBufferSize - 1);
    return;
  }
  // Replaces a query the address already had. Validity is tested after this, so the test covers
  // the address with its query.
  url_->setQuery(QString::fromLatin1(query.c_str()), QUrl::StrictMode);
  const QString scheme = url_->scheme();
  // isValid() alone is not enough: a relative address such as "server/path" is valid for QUrl but
  // has neither scheme nor host.
  if (!url_->isValid() || url_->host().isEmpty() ||
      (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
    tevq_err("%s: invalid URL '%s'", TEV_LOC, urlText);
    return;
  }
  tevQApplication *app = tevQApplication::instance();
  transfer_ = std::make_unique<tevqKesaFileTransfer2>(
      app ? app->estack() : wd_err_anchor(), url_.get(), file, 1, timeoutMs,
      answerFile_.c_str(), proxyHost, proxyPort, proxyUser, proxyPassword, nullptr);
  if (!transfer_->isValid()) {
    tevq_err("%s: tevqKesaFileTransfer2 constructor fails", TEV_LOC);
    transfer_.reset();
    return;
  }
  // The signals are connected before start(), so that none sent early is lost.
  connect(transfer_.get(), &tevqKesaFileTransfer2::ft_status_changed, this,
          &tevqKesaTransfer::on_ft_status_changed);
  connect(transfer_.get(), &tevqKesaFileTransfer2::ft_complete, this,
          &tevqKesaTransfer::on_ft_complete);
  connect(transfer_.get(), &tevqKesaFileTransfer2::ft_send_transfer_progress, this,
          &tevqKesaTransfer::on_ft_send_transfer_progress);
  connect(transfer_.get(), &tevqKesaFileTransfer2::ft_timeout, this,
          &tevqKesaTransfer::on_ft_timeout);
  transfer_->start();
  valid_ = true;
}

// Members are destroyed in reverse order of declaration, url_ and answerFile_ before transfer_.
// The explicit reset ends the transfer while both still exist.
tevqKesaTransfer::~tevqKesaTransfer() {
  // Ends a transfer that still runs (abort request, then the wait).
  transfer_.reset();
}

// Without a known total the bar stays where it is, which also avoids a division by zero. Float
// keeps done * 100 from overflowing an int, which would happen above 21474836. The percentage is
// cut, not rounded: 2 of 3 shows 66.
void tevqKesaTransfer::on_ft_send_transfer_progress(int done, int total) {
  if (total <= 0) return;
  progress_->setValue(static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0f));
}

void tevqKesaTransfer::on_ft_status_changed(const QString &text) {
  status_->setText(text + QStringLiteral("..."));
}

// Only notes the timeout; the dialog stays open until on_ft_complete() or on_cancel() ends it.
void tevqKesaTransfer::on_ft_timeout() { timedOut_ = true; }

// Reads the first line only, up to 511 characters, and compares just two of them, so "ok 17"
// passes. An empty file is a failure, as is an error on closing.
int tevqKesaTransfer::checkAnswer() {
  FILE *in = tev_nofollow_fopen_read(answerFile_.c_str(), wd_err_anchor());
  if (!in) {
    tevq_err("%s: %s; %s", TEV_LOC, answerFile_.c_str(), tev_err_errno_text("fopen()"));
    return 1;
  }
  int rc = 0;
  char line[512];
  if (!fgets(line, sizeof line, in)) {
    tevq_err("%s: unexpected EOF", TEV_LOC);
    rc = 1;
  } else {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[n - 1] = 0;
    if (strncmp(line, "ok", 2) != 0) {
      tevq_err("%s: invalid response '%s'", TEV_LOC, line);
      rc = 1;
    }
  }
  if (fclose(in) != 0) {
    tevq_err("%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  return rc;
}

// An empty name and "-" stand for no file to remove. Missing rights to delete are tolerated like a
// missing file, so 0 does not prove that the file is gone.
int tevqKesaTransfer::cleanup() {
  if (answerFile_.empty() || answerFile_ == "-") return 0;
  if (unlink(answerFile_.c_str()) == 0 || errno == ENOENT || errno == EPERM || errno == EACCES)
    return 0;
  tevq_err("%s: %s; %s", TEV_LOC, answerFile_.c_str(), tev_err_errno_text("unlink()"));
  return 1;
}

void tevqKesaTransfer::on_ft_complete(bool error) {
  if (done_) return;
  done_ = true;
  int rc = 0;
  if (!error) {
    rc = checkAnswer();
  } else {
    // The text is copied, so errorText() does not depend on the transfer object. It stays null
    // when the transfer ended without error but the answer was wrong; that reason is on the error
    // stack.
    const QString *text = transfer_ ? transfer_->resultText() : nullptr;
    errorText_ = std::make_unique<QString>(text ? *text : QString());
    rc = 1;
  }
  if (cleanup() != 0) {
    tevq_err("%s: cleanup() fails", TEV_LOC);
    rc = 1;
  }
  // failed_ starts as true and is changed only here, so a cancelled or invalid dialog never
  // reports success.
  failed_ = rc != 0;
  accept();
}

void tevqKesaTransfer::on_cancel() {
  if (done_) return;
  // Set before the transfer is stopped, so that a completion arriving meanwhile is ignored. The
  // answer file is removed only after the transfer has ended and no longer writes to it.
  done_ = true;
  // Asks the running transfer to end and waits for it.
  transfer_.reset();
  if (cleanup() != 0) {
    tevq_err("%s: cleanup() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  reject();
}

// Closing the window during a transfer counts as a cancel; after completion there is nothing left
// to stop.
void tevqKesaTransfer::closeEvent(QCloseEvent *event) {
  if (!done_) on_cancel();
  event->accept();
}
