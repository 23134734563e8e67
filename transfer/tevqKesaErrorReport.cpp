/*
 * Collects contact data and a description, adds them to a report file on disk and uploads that
 * file. The constructor builds the widgets and lets wrReport write the head; on_send checks the
 * input, has completeReport append the rest and close the file, then picks an upload route by the
 * URL. report_ is the open stream between those two steps; afterwards the uploads and
 * appendFailureBlock reach the file by fname_ alone. A dialog sends at most once, because on_send
 * closes it whether the upload worked or not.
 */
#include "tevqKesaErrorReport.h"

#include <QFrame>
#include <QKeyEvent>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "http_transfer.h"
#include "http_transfer_binary.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQLineEdit.h"
#include "tevQPushButton.h"
#include "tevQTextEdit.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_str_email.h"
#include "tevqKesaError.h"
#include "tevqKesaLog.h"
#include "tevqKesaTransfer.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevq_version.h"
#include "win32_registry.h"
#include "tev_file_nofollow.h"

namespace {

// Formats the current local time with strftime. The expanded text must stay below 64 bytes, as
// strftime leaves the buffer unspecified otherwise; the longest format used here, the upload name
// in sendHttps, gives 44 characters.
std::string keReportTime(const char *format) {
  time_t now = time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  char buffer[64];
  strftime(buffer, sizeof buffer, format, &tmv);
  return buffer;
}

// The report folder of the error dialog; without one the temporary folder.
std::string keReportFolder(const tevqKesaError *error) {
  if (!error->reportDir().empty()) return error->reportDir();
  return tev_tmpdir(nullptr);
}

}  // namespace

// Writing the report head is the last step, and valid_ turns true only after it worked. Callers
// must test isValid() before showing the dialog, since on_send relies on an open report_.
tevqKesaErrorReport::tevqKesaErrorReport(tevqKesaError *error)
    : tevQDialog(error, "tevqKesaErrorReport", true), error_(error) {
  tevQApplication *app = tevQApplication::instance();
  setWindowTitle(tevq_l1(app ? app->appName() : "") + QStringLiteral(" - Fehlerbericht"));
  setFixedSize(500, 350);

  auto *intro = new tevQLabel(
      "Um Ihren Fehlerbericht bearbeiten zu können benötigen wir Ihre Kontaktdaten und, wenn "
      "möglich, eine kurze Beschreibung wie es zu dem Fehler gekommen ist.",
      this);
  intro->setGeometry(10, 10, 480, 50);
  intro->setWordWrap(true);
  intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  email_ = new tevQLineEdit(this, ":le_email", tevQLineEdit::Text);
  email_->setGeometry(10, 80, 270, 20);
  email_->setDialog(this);
  email_->setLabel("Ihre E-Mail Adresse:");
  phone_ = new tevQLineEdit(this, ":le_phone", tevQLineEdit::Text);
  phone_->setGeometry(290, 80, 200, 20);
  phone_->setDialog(this);
  phone_->setLabel("Telefonnummer:");
  fkn_ = new tevQLineEdit(this, ":le_fkn", tevQLineEdit::UInt);
  fkn_->setGeometry(10, 118, 100, 20);
  fkn_->setDialog(this);
  fkn_->setLabel("FKN:");
  // Six digits give at most 999999, which fits the int that on_send reads from this field.
  fkn_->setMaxLength(6);
  fkn_->setValidChars("0123456789");
  fkn_->setBlankIfZero(true);
  fkn_->setAllowEmpty(false);
  fkn_->setPadChar('0');
  fkn_->setPadLeft();
  auto *descLabel = new tevQLabel("Problembeschreibung / Hinweise:", this);
  descLabel->setGeometry(10, 145, 200, 15);
  description_ = new tevQTextEdit(this, ":te_description");
  description_->setGeometry(10, 160, 480, 130);
  description_->setAcceptRichText(false);
  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, 300, 496, 4);
  auto *cancel = new tevQPushButton("Abbrechen", this);
  cancel->setGeometry(320, 315, 80, 25);
  cancel->setAccel(Qt::Key_F12);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  send_ = new tevQPushButton("Senden", this);
  send_->setGeometry(410, 315, 80, 25);
  send_->setAccel(Qt::Key_F4);
  // Without a URL there is no route, so sending is disabled; the report head is still written
  // below.
  if (!error_->url().empty())
    connect(send_, &QPushButton::clicked, this, &tevqKesaErrorReport::on_send);
  else
    send_->setEnabled(false);

  if (!error_->email().empty()) email_->setVal(error_->email().c_str());
  if (!error_->phone().empty()) phone_->setVal(error_->phone().c_str());
  // A number known from the error is fixed: the field is locked, and on_send takes the value from
  // error_ instead of the field.
  if (error_->fkn() != 0) {
    fkn_->setValf("%d", error_->fkn());
    fkn_->setEnabled(false);
  }
  // With contact data already filled in, the description is the next thing to type.
  if (!error_->email().empty() || !error_->phone().empty()) description_->setFocus();

  if (wrReport() != 0) {
    tevq_err("%s: wrReport() fails", TEV_LOC);
    return;
  }
  valid_ = true;
}

// report_ is still open here only when completeReport never ran, for example after a cancel; the
// file then holds just the head.
tevqKesaErrorReport::~tevqKesaErrorReport() {
  // The file stays for mailing in every case (keepFile_).
  if (report_) fclose(report_);
}

// Accepting the event without calling the base class keeps QDialog from treating Escape as a
// reject. Escape with a modifier and other keys take the normal path.
void tevqKesaErrorReport::keyPressEvent(QKeyEvent *event) {
  // A plain Escape does not close the dialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  tevQDialog::keyPressEvent(event);
}

// Sets fname_ and report_ and leaves the stream open for completeReport. report_ must be null on
// entry, because it is replaced without being closed; after a failure it is null again.
int tevqKesaErrorReport::wrReport() {
  // Created exclusively, with seconds in its name; a counter follows when a
  // report of the same second exists, so no unsent report is replaced.
  const std::string folder = keReportFolder(error_);
  // Taken once before the loop, so that every name tried carries the same second and differs only
  // in the counter.
  const std::string stamp = keReportTime("%d%m%Y_%H%M%S");
  int fd = -1;
  for (int n = 1; n < 1000 && fd < 0; ++n) {
    // A first report might be Fehlerbericht_05032024_141530.txt; if that exists, the next names
    // end in _2.txt, _3.txt and so on up to _999.txt.
    fname_ = folder + "/Fehlerbericht_" + stamp +
             (n == 1 ? std::string() : "_" + std::to_string(n)) + ".txt";
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both get
    // the same name. Mode 0600 limits the file to its owner, as it will hold contact data and the
    // log.
    fd = ::open(fname_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only a name already taken is worth another try; a missing folder or a lack of rights would
    // fail for the other names too.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0 || !(report_ = fdopen(fd, "w"))) {
    // close() and unlink() may change errno, so the reason of the first failure is kept for the
    // message. After a failed fdopen() the descriptor still belongs to this method, and the new
    // empty file is removed.
    int saved = errno;
    if (fd >= 0) {
      ::close(fd);
      unlink(fname_.c_str());
    }
    errno = saved;
    tevq_err("%s: %s; %s", TEV_LOC, fname_.c_str(), tev_err_errno_text("fopen()"));
    return 1;
  }
  tevQApplication *app = tevQApplication::instance();
  fprintf(report_, "%s\n\n", keReportTime("%d.%m.%Y %H:%M:%S").c_str());
  fprintf(report_, "Programm: %s\n", app ? app->appName() : "");
  fprintf(report_, "Version: %s\n", ke_version());
  fprintf(report_, "Betriebssystem: %s\n", win32OsDescription());
  if (app && *app->uuid()) fprintf(report_, "UUID: %s\n", app->uuid());
  if (!error_->fknList().empty()) fprintf(report_, "FKN(s): %s\n", error_->fknList().c_str());
  if (!error_->message().empty()) fprintf(report_, "Nachricht: %s\n", error_->message().c_str());
  fprintf(report_, "\nErrorStack:\n%s\n", error_->stackText().c_str());
  // Flushing now brings out a full disk or similar trouble while the dialog is being built, not
  // only when the user sends.
  if (fflush(report_) != 0 || ferror(report_)) {
    tevq_err("%s: %s; %s", TEV_LOC, fname_.c_str(), tev_err_errno_text("fwrite()"));
    fclose(report_);
    // Cleared so that the destructor does not close the stream a second time.
    report_ = nullptr;
    unlink(fname_.c_str());
    return 1;
  }
  return 0;
}

// Needs an open report_ and always leaves it closed and null, also on failure, so it can run only
// once. The address comes trimmed and checked from on_send, the other values straight from the
// widgets; empty ones get no line.
bool tevqKesaErrorReport::completeReport(const std::string &email) {
  const std::string phone = tevq_std(phone_->val());
  const std::string fkn = tevq_std(fkn_->val());
  const std::string text = tevq_std(description_->toPlainText());
  fputc('\n', report_);
  if (!email.empty()) fprintf(report_, "E-Mail: %s\n", email.c_str());
  if (!phone.empty()) fprintf(report_, "Telefon: %s\n", phone.c_str());
  if (!fkn.empty()) fprintf(report_, "FKN: %s\n", fkn.c_str());
  if (!text.empty()) fprintf(report_, "**** Benutzer-Nachricht ****\n%s\n", text.c_str());
  fputs("**** Log ****\n", report_);
  const std::string tmp = tev_tmpdir(error_->reportDir().empty() ? nullptr
                                                                 : error_->reportDir().c_str());
  tevqKesaLog::writeDumpBase64(QString::fromLocal8Bit(tmp.c_str()), report_);
  // The error flag has to be read before fclose(), which ends the stream. fclose() can fail by
  // itself when it writes the last buffered data, so both results count.
  bool failed = ferror(report_) != 0;
  if (fclose(report_) != 0) failed = true;
  report_ = nullptr;
  if (failed) {
    // ferror() does not set errno, so a failure with errno 0 is given EIO to keep the message from
    // naming no error.
    if (errno == 0) errno = EIO;
    tevq_err("%s: %s; %s", TEV_LOC, fname_.c_str(), tev_err_errno_text("fclose()"));
    return false;
  }
  return true;
}

// The two early returns leave the dialog and the report file untouched, so the user can correct
// the input. Past the assertion there is no way back: the file is completed, one upload is tried
// at most, and the dialog closes.
void tevqKesaErrorReport::on_send() {
  if (validateFails()) return;
  const std::string email = tevq_std(email_->val().trimmed());
  // An empty address passes this check; only one that was entered has to be well formed.
  if (!email.empty() && !wd_email_valid(email.c_str())) {
    tevq_validate_err(email_, "Die E-Mail Adresse ist nicht korrekt.");
    return;
  }
  TEVQ_ASSERT(report_ != nullptr);  // f_report: open since the construction

  int fkn = error_->fkn();
  // atoi() reads decimal, so leading zeros do no harm: "001234" gives 1234. An empty field gives
  // 0.
  if (fkn == 0) fkn = atoi(tevq_std(fkn_->val()).c_str());
  bool sent = false, cancelled = false, https = false;
  // A report that could not be completed is not sent: its content may be cut.
  bool complete = completeReport(email);
  struct stat st;
  // Both uploads open the file by name, so it must still exist under fname_ after closing.
  if (complete && stat(fname_.c_str(), &st) != 0) {
    tevq_err("%s: %s; fname not exists", TEV_LOC, fname_.c_str());
    complete = false;
  }
  if (complete) {
    https = strncmp(error_->url().c_str(), "https:", 6) == 0;
    sent = https ? sendHttps(email, fkn, &cancelled) : sendPlain(email, fkn, &cancelled);
  } else {
    tevq_internalError(TEV_LOC);
  }

  if (sent) {
    tevq_stdInfo(
        "<qt><p>Der Fehlerbericht wurde an t.e.v. übermittelt.</p><p>Sie erhalten in Kürze "
        "eine E-Mail mit einer Bearbeitungsnummer.</p><p>Unsere Hotline wird sich nach Prüfung "
        "des Sachverhaltes  mit Ihnen in Verbindung setzen.</p><p>Sollten Sie unsere E-Mail "
        "nicht erhalten, setzen Sie sich bitte mit unserere Hotline in Verbindung.</p></qt>");
  } else {
    // An incomplete report, a failed upload and a cancelled one all end here; cancelled only adds
    // the remark in brackets. The file name lets the user mail the report by hand.
    tevq_stdInfo(
        "Der Fehlerbericht konnte nicht übermittelt werden%s.Er wurde in der Datei '%s' "
        "gespeichert. Bitte mailen Sie diese Datei an unsere Hotline.",
        cancelled ? " (Übertragung abgebrochen)" : "", fname_.c_str());
  }
  // Also closes after a failure, since report_ is null by now and a second on_send would hit the
  // assertion.
  accept();
}

// Uses the transfer object of the error dialog if there is one, otherwise builds its own. own
// lives until the method returns, so the plain pointer stays valid for the upload dialog and for
// appendFailureBlock.
bool tevqKesaErrorReport::sendHttps(const std::string &email, int fkn, bool *cancelled) {
  tevDocuments::HttpTransfer *transfer = error_->transfer();
  std::unique_ptr<tevDocuments::HttpTransfer> own;
  if (!transfer) {
    // The session files live in the users folder; without one the object
    // keeps nothing between runs.
    const bool persistent = !error_->usersDir().empty();
    const std::string dataDir =
        persistent ? error_->usersDir()
                   : std::string(tev_tmpdir(keReportFolder(error_).c_str()));
    // The session files of the document server are the user's alone, in a
    // shared data directory (as the users' files there) its group's.
    if (persistent) {
      tev_nofollow_mkdir(dataDir.c_str(), tev_file_share_own_dir_mode(dataDir.c_str()), nullptr);
    }
    // Errors arrive as std::string or as std::exception. Both are caught here and become a false
    // result, because exceptions must not travel through Qt's event loop.
    try {
      own = std::make_unique<tevDocuments::HttpTransfer>(dataDir, error_->certDir(), persistent,
                                                         false);
      own->setUrl(error_->url().c_str());
      if (!error_->caFile().empty()) own->setCaFile(error_->caFile());
      own->setTimeout(error_->timeout());
      if (const std::string *host = error_->proxyHost()) {
        std::string h = *host;
        // Host "proxy" with port 8080 becomes "proxy:8080", while port 0 leaves the bare host. The
        // password is joined to the user in the same way, but only when both are set.
        if (error_->proxyPort() != 0) h += ":" + std::to_string(error_->proxyPort());
        std::string user = error_->proxyUser();
        if (!error_->proxyUser().empty() && !error_->proxyPassword().empty())
          user += ":" + error_->proxyPassword();
        own->setProxy(h.c_str(), user.c_str());
      }
    } catch (const std::string &text) {
      tevq_err("%s: %s", TEV_LOC, text.c_str());
      tevq_internalError(TEV_LOC);
      return false;
    } catch (const std::exception &e) {
      tevq_err("%s: %s", TEV_LOC, e.what());
      tevq_internalError(TEV_LOC);
      return false;
    }
    transfer = own.get();
  }
  if (transfer->isRunning()) {
    // The shared object is busy with another transfer: no waiting here.
    tevq_err("%s: %s", TEV_LOC, tevDocuments::HttpTransfer::busyText());
    tevq_internalError(TEV_LOC);
    return false;
  }
  const std::string name = keReportTime("KesaOnline-Fehlerbericht-%Y-%m-%dT%H:%M:%S");
  time_t now = time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 is stored as 124 and 2 and passed on
  // as 2024 and 3.
  tevDocuments::HttpTransferBinary upload(this, transfer, tevq_err, fkn, nullptr, name.c_str(),
                                          email.c_str(), 6, tmv.tm_year + 1900, tmv.tm_mon + 1,
                                          fname_.c_str());
  if (upload.exec() == QDialog::Accepted) return true;
  *cancelled = transfer->aborted();
  // A cancel by the user is no failure to document, so the file then stays as completeReport left
  // it.
  if (!*cancelled) appendFailureBlock(transfer);
  return false;
}

// The pointer is cast back without a check, so callers must pass a tevDocuments::HttpTransfer that
// still holds the failed request's results.
void tevqKesaErrorReport::appendFailureBlock(void *object) {
  auto *transfer = static_cast<tevDocuments::HttpTransfer *>(object);
  // Append mode keeps the finished report and puts the block behind it; completeReport has already
  // closed its own stream.
  FILE *f = fopen(fname_.c_str(), "a");
  if (!f) {
    tevq_err("%s: %s; %s", TEV_LOC, fname_.c_str(), tev_err_errno_text("fopen()"));
    tevq_internalError(TEV_LOC);
    return;
  }
  // Texts that may be null are replaced by empty ones, because printing a null pointer with %s is
  // undefined.
  fprintf(f,
          "\n**** Übertragung fehlgeschlagen ****\n  CURL-Code: %d\n  CURL-Text: %s\nFehler-Text: "
          "%s\nAnfrage-URL: %s\n  HTTP-Code: %ld\n**** Server-Antwort ****\n%s",
          transfer->curlCode(), transfer->curlError() ? transfer->curlError() : "",
          transfer->internalError() ? transfer->internalError() : "",
          transfer->effectiveUrl().c_str(), transfer->httpCode(),
          transfer->responseText().c_str());
  if (fclose(f) != 0) {
    tevq_err("%s: %s; %s", TEV_LOC, fname_.c_str(), tev_err_errno_text("fclose()"));
    tevq_internalError(TEV_LOC);
  }
}

// Runs the upload with a temporary file for the server's answer. An exec() result of 0 counts as
// cancelled; otherwise succeeded() decides.
bool tevqKesaErrorReport::sendPlain(const std::string &email, int fkn, bool *cancelled) {
  const std::string folder = keReportFolder(error_);
  const char *answerName = tev_tempnam(folder.c_str(), "TEVQKESA_", ".ans");
  if (!answerName) {
    tevq_err("%s: %s; %s", TEV_LOC, folder.c_str(), tev_err_errno_text("tev_tempnam()"));
    tevq_internalError(TEV_LOC);
    return false;
  }
  // Copied at once, so the name no longer depends on the storage tev_tempnam() returned.
  const std::string answer = answerName;
  struct stat st;
  long size = stat(fname_.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
  const std::string *host = error_->proxyHost();
  bool sent = false;
  {
    // The inner block destroys the transfer object before the answer file is removed. User and
    // password are passed only together with a proxy host, and empty ones become null.
    tevqKesaTransfer upload(this, error_->url().c_str(), fname_.c_str(), "report", nullptr,
                            email.empty() ? nullptr : email.c_str(), fkn, answer.c_str(), size,
                            host ? host->c_str() : nullptr, error_->proxyPort(),
                            host && !error_->proxyUser().empty() ? error_->proxyUser().c_str() : nullptr,
                            host && !error_->proxyPassword().empty() ? error_->proxyPassword().c_str()
                                                                   : nullptr, error_->timeout());
    if (!upload.isValid()) {
      tevq_err("%s: tevqKesaTransfer constructor fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    } else if (upload.exec() == 0) {
      *cancelled = true;
    } else if (upload.succeeded()) {
      sent = true;
    } else {
      tevq_err("%s: tevqKesaTransfer fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  }
  // Reached after success, failure and cancel alike, so no answer file is left behind.
  unlink(answer.c_str());
  return sent;
}
