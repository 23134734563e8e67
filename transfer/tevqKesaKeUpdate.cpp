// The update dialog: the index download over either route, the comparison,
// the result shown to the user and the installation.

#include "tevqKesaKeUpdate.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <cstdarg>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "common_settings.h"
#include "http_transfer.h"
#include "ke_xml_ke_update.h"
#include "tevQApplication.h"
#include "tevqKesaError.h"
#include "tevqKesaFileTransfer2.h"
#include "tevqKesaLog.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "trace_curl.h"
#include "win32_registry_ini.h"

namespace {

// Handed to compareIndex as the running program's version: program entries are marked only when
// this is older than the VERSION in the index, while the main program compares "data/" entries
// whatever it says.
const char *kKeUpdOwnRelease = "25.0.4";
// The least height of the result message (two lines of the design font).
constexpr int kMessageHeight = 30;

// Turns a flag and its string back into the nullable pointer the transfer and error calls expect.
// The pointer refers to the string's own buffer, so the member must stay unchanged while the
// callee uses it.
const char *keupd_opt(bool has, const std::string &s) { return has ? s.c_str() : nullptr; }

}  // namespace

// Creates all widgets once at the positions of the tallest layout; from then on layoutDialog alone
// shows, hides and moves them. No download starts here: setup or setupHttp has to supply the
// addresses before start is called.
tevqKesaKeUpdate::tevqKesaKeUpdate(bool main_program_, QWidget *parent)
    : tevQDialog(parent, "tevqKesaKeUpdate", true), main_program(main_program_) {
  estack = tev_err_new();
  tevQApplication *app = tevQApplication::instance();
  setWindowTitle(QStringLiteral("%1 - Aktualisierung")
                     .arg(QString::fromLatin1(app ? app->appName() : "KesaOnline")));
  te_ = new QTextEdit(this);
  te_->setReadOnly(true);
  te_->setGeometry(10, 10, 380, 210);
  icon_ = new QLabel(this);
  icon_->setGeometry(10, 10, 80, 80);
  message_ = new QLabel(this);
  message_->setGeometry(100, 10, 290, kMessageHeight);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pbResult_ = new QPushButton(QStringLiteral("Details"), this);
  pbResult_->setGeometry(100, 45, 60, 20);
  cb_ = new QCheckBox(main_program ? QStringLiteral("KesaOnline Dokumente anzeigen")
                                   : QStringLiteral("KesaOnline starten"),
                      this);
  // Same place as the "Details" button on purpose: layoutDialog shows at most one of the two.
  cb_->setGeometry(100, 45, 290, 20);
  bar1_ = new QProgressBar(this);
  bar1_->setGeometry(10, 230, 380, 20);
  label1_ = new QLabel(this);
  label1_->setGeometry(10, 250, 380, 15);
  bar2_ = new QProgressBar(this);
  bar2_->setGeometry(10, 265, 380, 20);
  label2_ = new QLabel(this);
  label2_->setGeometry(10, 285, 380, 15);
  label3_ = new QLabel(this);
  label3_->setGeometry(10, 300, 380, 15);
  line_ = new QFrame(this);
  line_->setFrameShape(QFrame::HLine);
  line_->setFrameShadow(QFrame::Sunken);
  line_->setGeometry(2, 330, 396, 4);
  pbCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel_->setGeometry(150, 345, 80, 25);
  pbCancel_->setShortcut(QKeySequence(Qt::Key_F12));
  pbComplete_ = new QPushButton(QStringLiteral("Schließen"), this);
  pbComplete_->setGeometry(240, 345, 150, 25);
  pbComplete_->setShortcut(QKeySequence(Qt::Key_F4));
  setModal(true);
  connect(pbComplete_, &QPushButton::clicked, this, &tevqKesaKeUpdate::on_complete);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaKeUpdate::on_cancel);
  connect(pbResult_, &QPushButton::clicked, this, &tevqKesaKeUpdate::on_pb_result);
  // Queued, so the comparison runs from the event loop after startDownloadIndex has returned, not
  // inside its call.
  connect(this, &tevqKesaKeUpdate::I_downloadIndexComplete, this,
          &tevqKesaKeUpdate::on_download_index_complete, Qt::QueuedConnection);
  setStatus(StatusIdle);
  // Only the updater takes over the application's error messages; the destructor switches this off
  // again under the same condition.
  if (!main_program && app) {
    app->setEmitErrMessage(true);
    connect(app, &tevQApplication::errMessage, this, &tevqKesaKeUpdate::on_app_ErrMessage);
  }
  constructed_ = true;
}

tevqKesaKeUpdate::~tevqKesaKeUpdate() {
  // The failure dialog shows the application's errors again.
  if (!main_program)
    if (tevQApplication *app = tevQApplication::instance()) app->setEmitErrMessage(false);
  delete ft_index2;
  releaseHttp();
  ke_xml_ke_update_free(index);
  tev_err_free(estack);
}

// Drops the transfer object and the log together, since one flag tells the ownership of both.
// Borrowed ones are merely forgotten; own ones are deleted, the transfer object before the log
// that ensureHttp passed to traceCurl with it.
void tevqKesaKeUpdate::releaseHttp() {
  if (!http_borrowed) {
    delete http;
    delete log;
  }
  http = nullptr;
  log = nullptr;
  http_borrowed = false;
}

// Only stores the values; the transfer object is made by ensureHttp at the first download over
// https. An empty proxy host counts as no proxy, but an empty user or password still counts as
// given: only null means absent there.
void tevqKesaKeUpdate::setup(bool quiet_, const char *upd_url_, const char *transfer_url_,
                             int timeout_ms_, const char *proxy_host_, int proxy_port_,
                             const char *proxy_user_, const char *proxy_password_,
                             const char *ke_home_, const char *ke_dat_home_,
                             const char *fkn_string_, int fkn_, const char *users_dir_) {
  releaseHttp();
  quiet = quiet_;
  has_upd_url = upd_url_ && *upd_url_;
  upd_url = has_upd_url ? upd_url_ : "";
  transfer_url = transfer_url_ ? transfer_url_ : "";
  timeout_ms = timeout_ms_;
  has_proxy_host = proxy_host_ && *proxy_host_;
  proxy_host = has_proxy_host ? proxy_host_ : "";
  proxy_port = proxy_port_;
  has_proxy_user = proxy_user_ != nullptr;
  proxy_user = proxy_user_ ? proxy_user_ : "";
  has_proxy_password = proxy_password_ != nullptr;
  proxy_password = proxy_password_ ? proxy_password_ : "";
  ke_home = ke_home_ ? ke_home_ : "";
  ke_dat_home = ke_dat_home_ ? ke_dat_home_ : "";
  fkn_string = fkn_string_ ? fkn_string_ : "";
  fkn = fkn_;
  // A transfer object made here without a users folder keeps its session
  // files in the data directory's user folder.
  users_dir = users_dir_ && *users_dir_ ? users_dir_ : ke_dat_home + "/etc/users10";
}

// Takes the update address from the borrowed object itself, which must outlive its use here.
// Proxy, timeout and users folder are cleared because they serve only transfers this dialog
// creates.
void tevqKesaKeUpdate::setupHttp(bool quiet_, const char *transfer_url_,
                                 tevDocuments::HttpTransfer *http_, const char *ke_home_,
                                 const char *ke_dat_home_, const char *fkn_string_, int fkn_) {
  releaseHttp();
  quiet = quiet_;
  transfer_url = transfer_url_ ? transfer_url_ : "";
  http = http_;
  http_borrowed = http_ != nullptr;
  // The cast is unchecked, so the log of a borrowed object must be a tevqKesaLog or null.
  log = http_ ? static_cast<tevqKesaLog *>(http_->log()) : nullptr;
  has_upd_url = http_ && !http_->url().empty();
  upd_url = has_upd_url ? http_->url() : "";
  has_proxy_host = has_proxy_user = has_proxy_password = false;
  proxy_host.clear();
  proxy_user.clear();
  proxy_password.clear();
  proxy_port = 0;
  timeout_ms = 0;
  users_dir.clear();
  ke_home = ke_home_ ? ke_home_ : "";
  ke_dat_home = ke_dat_home_ ? ke_dat_home_ : "";
  fkn_string = fkn_string_ ? fkn_string_ : "";
  fkn = fkn_;
}

// A configured value wins and is returned without a look at the disk: "my.pem" becomes
// "<ke_home>/etc/my.pem", "/srv/my.pem" stays as it is. Only the fallback cacert.pem must exist as
// a regular file.
std::string tevqKesaKeUpdate::installationCaFile(const std::string &ke_home_) {
  if (ke_home_.empty()) return std::string();
  const std::string etc = ke_home_ + "/etc";
  Win32RegistryIni ini;
  tev_el_estack *st = tev_err_new();
  ini.load(etc + "/" + KE_SETTINGS_FILE, st);  // unreadable: no settings
  tev_err_free(st);
  if (const std::string *v = ini.value("transfer", "CA_BUNDLE"); v && !v->empty())
    return (*v)[0] == '/' ? *v : etc + "/" + *v;
  const std::string own = etc + "/cacert.pem";
  struct stat sb;
  return stat(own.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) ? own : std::string();
}

// Ends like finish, but writes the lines of the error stack to the log and does not emit error().
// Without a log of the dialog's own, a temporary one is opened for this single entry.
void tevqKesaKeUpdate::logQuietFailure(const char *text) {
  message_->setText(QString::fromLatin1(text));
  setStatus(StatusFinished);
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(80, 80));
  char *lines = tev_err_join(estack, "\n");
  std::unique_ptr<tevqKesaLog> own;
  tevqKesaLog *l = log;
  if (!l) {
    own = std::make_unique<tevqKesaLog>(ke_dat_home.empty() ? nullptr : ke_dat_home.c_str());
    l = own.get();
  }
  l->warning("tevqKesaKeUpdate: update check: %s%s%s", text, lines && *lines ? "\n" : "",
             lines ? lines : "");
  tev_free(lines);
}

// Decides two things at once: which transport fetch uses, and whether program files may be taken
// from the index at all. An empty address simply gives false.
bool tevqKesaKeUpdate::httpsRoute() const { return upd_url.compare(0, 6, "https:") == 0; }

// Clears the results of an earlier run and returns before anything is downloaded. The outcome
// arrives later through the status and, in a quiet run, the signals. The missing address goes to
// the application's error stack, not to the dialog's.
int tevqKesaKeUpdate::start() {
  if (!has_upd_url) {
    tevq_err("%s: upd_url not set", TEV_LOC);
    return 1;
  }
  tev_err_clear(estack);
  ke_xml_ke_update_free(index);
  index = nullptr;
  start_updater = installed = documents = false;
  refused_ = 0;
  setStatus(StatusIdle);
  te_->setHtml(QStringLiteral("Es wird geprüft, ob eine Aktualisierung notwendig ist ..."));
  // Deferred to the event loop because startDownloadIndex waits for its transfer; called directly,
  // it would hold the caller until the download ended.
  QTimer::singleShot(0, this, &tevqKesaKeUpdate::startDownloadIndex);
  return 0;
}

int tevqKesaKeUpdate::cleanup() {
  return cleanup(main_program, ke_home.c_str(), ke_dat_home.c_str(), log);
}

bool tevqKesaKeUpdate::showDocumentsChecked() const {
  // isVisibleTo tells whether the box was shown within the dialog, so the answer stays right after
  // the dialog itself has been closed.
  return main_program && cb_->isVisibleTo(this) && cb_->isChecked();
}

bool tevqKesaKeUpdate::startProgramChecked() const {
  return !main_program && cb_->isVisibleTo(this) && cb_->isChecked();
}

QString tevqKesaKeUpdate::messageText() const { return message_->text(); }
QString tevqKesaKeUpdate::viewText() const { return te_->toPlainText(); }

// Every status change rebuilds the layout. A text for the final message must be set before, since
// the layout measures it.
void tevqKesaKeUpdate::setStatus(int status) {
  status_ = status;
  layoutDialog();
}

// Starts with everything hidden and both buttons disabled, so each status names only what it
// needs. shift moves the lower part and the window's edge: with -60 during the index download the
// line sits at 270, the buttons at 285 and the window is 320 high.
void tevqKesaKeUpdate::layoutDialog() {
  for (QWidget *w : std::initializer_list<QWidget *>{icon_, message_, pbResult_, te_, bar1_, bar2_,
                                                      label1_, label2_, label3_, cb_})
    w->hide();
  pbCancel_->setEnabled(false);
  pbComplete_->setEnabled(false);
  int shift = 0;
  switch (status_) {
    case StatusIdle:
      te_->show();
      pbComplete_->setText(QStringLiteral("Schließen"));
      break;
    case StatusDownloadIndex:
      te_->show();
      bar1_->show();
      label1_->show();
      pbCancel_->setEnabled(true);
      shift = -60;
      break;
    case StatusFinished: {
      // The message takes the lines it needs; the button or check box
      // below it and the window follow.
      const int textHeight = std::max(kMessageHeight, message_->heightForWidth(message_->width()));
      // A wrapped text 60 pixels high puts the button or check box at 10 + 60 + 5 = 75. The shift
      // then becomes -240 + 10 = -230, which makes the window 150 high instead of 140.
      message_->resize(message_->width(), textHeight);
      pbResult_->move(pbResult_->x(), message_->y() + textHeight + 5);
      cb_->move(cb_->x(), message_->y() + textHeight + 5);
      icon_->show();
      message_->show();
      // Error lines take precedence over the check box. With an empty stack the updater always
      // offers to start the program, the main program only offers the documents when some were
      // among the updates.
      if (estack->count > 0) {
        pbResult_->show();
      } else if (!main_program || documents) {
        cb_->setChecked(true);
        cb_->show();
      }
      pbComplete_->setText(QStringLiteral("Schließen"));
      pbComplete_->setEnabled(true);
      pbComplete_->setFocus();
      // Up to kMessageHeight + 20 the text and the button beside the icon.
      shift = -240 + std::max(0, textHeight - kMessageHeight - 20);
      break;
    }
    case StatusUpdatesFound:
    case StatusUpdaterNeeded:
      te_->show();
      pbCancel_->setEnabled(true);
      pbComplete_->setText(QStringLiteral("Aktualisierung starten"));
      pbComplete_->setEnabled(true);
      pbComplete_->setFocus();
      shift = -100;
      break;
    case StatusInstalling:
      te_->show();
      bar1_->show();
      bar2_->show();
      label1_->show();
      label2_->show();
      label3_->show();
      pbCancel_->setEnabled(true);
      break;
    default:
      break;
  }
  line_->move(2, 330 + shift);
  pbCancel_->move(150, 345 + shift);
  pbComplete_->move(240, 345 + shift);
  setFixedSize(400, 380 + shift);
}

// Sets the message first because setStatus measures it for the layout. Lines for "Details" must
// already be on estack, as the button is shown only then. Text from outside goes in through "%s",
// never as the format.
void tevqKesaKeUpdate::finish(bool failed, const char *fmt, ...) {
  char text[32768];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  message_->setText(QString::fromLatin1(text));
  setStatus(StatusFinished);
  QStyle::StandardPixmap pic = failed ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
  icon_->setPixmap(style()->standardIcon(pic).pixmap(80, 80));
  // A quiet run that finds nothing new ends without a signal; only the status and the message tell
  // of it.
  if (quiet && failed) emit error();
}

std::string tevqKesaKeUpdate::refusedText() const {
  return "Programmdateien (" + std::to_string(refused_) +
         ") werden nur über eine gesicherte Verbindung (https) installiert. Bitte wenden Sie sich "
         "an den Support.";
}

// Clearing the name also disarms on_download_index_complete, which ignores a call without an index
// file. The temporary folder stays, as startUpdate hands it to installIndex for backups.
void tevqKesaKeUpdate::dropIndexFile() {
  if (!fname_tmp_index.empty()) unlink(fname_tmp_index.c_str());
  fname_tmp_index.clear();
}

// Makes the transfer object at the first need and keeps it for all later files. Failures arrive
// either as exceptions or as thrown C strings, so both are caught; http is then null again and the
// next call starts afresh.
bool tevqKesaKeUpdate::ensureHttp() {
  if (http) return true;
  try {
    http = new tevDocuments::HttpTransfer(users_dir, ke_home + "/etc", false, false);
    http->setCaFile(installationCaFile(ke_home));
    if (timeout_ms > 0) http->setTimeout(timeout_ms);
    if (!main_program) {
      log = new tevqKesaLog();
      log->open(ke_dat_home.empty() ? nullptr : ke_dat_home.c_str());
      log->procedure("tevqKesaKeUpdate::startDownloadIndex");
      traceCurl(*log, *http);
    }
    if (has_proxy_host) {
      std::string proxy = proxy_host;
      // Port 0 means that the host stands alone; otherwise host "proxy" and port 8080 give
      // "proxy:8080". The password is added to the login only when a user was given too.
      if (proxy_port) proxy += ":" + std::to_string(proxy_port);
      std::string login = proxy_user;
      if (has_proxy_user && has_proxy_password) login += ":" + proxy_password;
      http->setProxy(proxy.c_str(), login.empty() ? nullptr : login.c_str());
    }
  } catch (const std::exception &e) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, e.what());
    delete http;
    http = nullptr;
    return false;
  } catch (const char *e) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, e);
    delete http;
    http = nullptr;
    return false;
  }
  return true;
}

// ft_status carries the state of the one running transfer: 1 running, 2 done, 3 failed, 4
// cancelled. The slots change it while this method waits in a nested event loop, and the result
// becomes 0, 1 or 2. Other slots can run meanwhile, so callers must check status_ again
// afterwards.
int tevqKesaKeUpdate::fetch(const std::string &url, const std::string &target) {
  ft_status = 1;
  http_failure = nullptr;
  bar2_->setValue(0);
  if (httpsRoute()) {
    if (!ensureHttp()) return 1;
    // A borrowed transfer object without a CA file of its own trusts the
    // installation's for the update, and gets its own setting back after.
    const std::string ownerCa = http->caFile();
    // An owner's own CA file is left alone. The guard below puts the setting back on every way
    // out, including the early returns from the exception handlers.
    const bool lendCa = http_borrowed && ownerCa.empty();
    struct RestoreCa {
      tevDocuments::HttpTransfer *t;
      bool on;
      ~RestoreCa() {
        // A cancelled transfer still running keeps it (never set under it).
        if (on && !t->isRunning()) t->setCaFile(std::string());
      }
    } restoreCa{http, false};
    try {
      if (lendCa) {
        const std::string ca = installationCaFile(ke_home);
        if (!ca.empty()) {
          http->setCaFile(ca);
          restoreCa.on = true;
        }
      }
      http->setUrl(url.c_str());
      http->download(nullptr, nullptr, target.c_str());
      http->resetResult();
      if (!http->startNextRequest(this)) {
        tev_err_push(estack, -1, "%s: %s; request not started", TEV_LOC, url.c_str());
        return 1;
      }
    } catch (const std::exception &e) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, e.what());
      return 1;
    } catch (const char *e) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, e);
      return 1;
    }
    while (ft_status == 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A borrowed transfer object keeps its base address for its owner.
    if (http_borrowed) http->setUrl(upd_url.c_str());
    return ft_status == 2 ? 0 : ft_status == 4 ? 2 : 1;
  }
  QUrl u(QString::fromUtf8(url.c_str()));
  if (!u.isValid()) {
    tev_err_push(estack, -1, "%s: %s; invalid url", TEV_LOC, url.c_str());
    return 1;
  }
  auto *ft = new tevqKesaFileTransfer2(
      estack, &u, target.c_str(), 2, timeout_ms, nullptr, keupd_opt(has_proxy_host, proxy_host),
      proxy_port, keupd_opt(has_proxy_user, proxy_user),
      keupd_opt(has_proxy_password, proxy_password), nullptr);
  if (!ft->isValid()) {
    tev_err_push(estack, -1, "%s: tevqKesaFileTransfer2 constructor fails", TEV_LOC);
    delete ft;
    return 1;
  }
  // Set only while the wait below lasts; each file gets a new transfer object, which is deleted
  // before the method returns.
  ft_index2 = ft;
  connect(ft, &tevqKesaFileTransfer2::ft_status_changed, this,
          &tevqKesaKeUpdate::on_ft_status_changed);
  connect(ft, &tevqKesaFileTransfer2::ft_complete, this, &tevqKesaKeUpdate::on_ft_complete);
  connect(ft, &tevqKesaFileTransfer2::ft_read_transfer_progress, this,
          &tevqKesaKeUpdate::on_ft_read_transfer_progress);
  ft->start();
  while (ft_status == 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // On this route on_cancel only sets the state, and the transfer itself is stopped here once the
  // loop has ended.
  if (ft_status == 4) ft->cancel();
  ft_index2 = nullptr;
  delete ft;
  return ft_status == 2 ? 0 : ft_status == 4 ? 2 : 1;
}

// Prepares a fresh temporary folder, loads the index into it and hands over to
// on_download_index_complete. In a quiet run only a failed download goes to the log; a missing
// folder, a bad address or a cancel still ends in finish.
void tevqKesaKeUpdate::startDownloadIndex() {
  if (ke_dat_home.empty()) {
    tev_err_push(estack, -1, "%s: no data directory", TEV_LOC);
    finish(true, "Fehler beim Laden der Aktualisierungsdatei.");
    return;
  }
  std::string tmpRoot = ke_dat_home + "/tmp";
  tev_mkdir_p(tmpRoot.c_str(), 0700, nullptr);
  const char *dir = tev_tempdir_new(tmpRoot.c_str(), "TEVQKESA_", ".KEUPDATE");
  if (!dir) {
    tev_err_push(estack, -1, "%s: mkdir(%s) failed: %s", TEV_LOC, tmpRoot.c_str(), strerror(errno));
    finish(true, "Fehler beim Laden der Aktualisierungsdatei.");
    return;
  }
  // Kept beyond the check: the same folder later serves the installation.
  tmp_dir = dir;
  fname_tmp_index = tmp_dir + "/.index.xml";
  std::string url = upd_url + "/.index.xml";
  if (!QUrl(QString::fromUtf8(url.c_str()), QUrl::StrictMode).isValid()) {
    finish(true, "Ungültige URL: '%s'.", url.c_str());
    return;
  }
  setStatus(StatusDownloadIndex);
  bar1_->setRange(0, 6);
  bar1_->setValue(0);
  int r = fetch(url, fname_tmp_index);
  if (status_ != StatusDownloadIndex) return;  // finished meanwhile
  if (r == 2) {
    dropIndexFile();
    finish(true, httpsRoute() ? "Die Aktualisierung wurde duch den Anwender abgebrochen."
                              : "Die Aktualisierung wurde abgebrochen.");
    return;
  }
  if (r != 0) {
    dropIndexFile();
    // The document-server route says whether the server kept silent too long.
    std::string text = http_failure ? std::string(http_failure) + " beim Empfangen der Index-Datei."
                                    : "Fehler beim Download der Aktualisierungsdatei.";
    if (quiet)
      logQuietFailure(text.c_str());
    else
      finish(true, "%s", text.c_str());
    return;
  }
  emit I_downloadIndexComplete();
}

// A queued call may arrive after the dialog has moved on, so it counts only in the download status
// and with an index file still named.
void tevqKesaKeUpdate::on_download_index_complete() {
  if (status_ != StatusDownloadIndex || fname_tmp_index.empty()) return;
  ke_xml_ke_update_free(index);
  index = ke_xml_ke_update_load(fname_tmp_index.c_str(), estack);
  bool failed = !index;
  if (!failed) {
    // Fills the local names and the update marks that the list below, hasUpdates and installIndex
    // rely on, so nothing may use the index before this has succeeded.
    failed = compareIndex(index, main_program, ke_home.c_str(), ke_dat_home.c_str(),
                          kKeUpdOwnRelease, &documents, estack) != 0;
  }
  dropIndexFile();
  if (failed) {
    tev_err_push(estack, -1, "%s: the update index cannot be used", TEV_LOC);
    ke_xml_ke_update_free(index);
    index = nullptr;
    finish(true, "Fehler bei Prüfen der Aktualisierung.");
    return;
  }
  if (!httpsRoute()) {
    // Program files are taken only from an index read over verified HTTPS.
    for (xml2_list *l = index->file_list; l; l = l->next) {
      auto *f = static_cast<ke_xml_ke_update_file *>(l->v);
      if (!f->fl_upd || strncasecmp(f->fname, "data/", 5) == 0) continue;
      // A removal is no update of the main program (the updater's alone).
      if (f->fl_del && main_program) continue;
      tev_err_push(estack, -1,
                   "%s: %s; program files are taken only from an index read over verified HTTPS",
                   TEV_LOC, f->fname);
      // Without its mark the entry drops out of the list shown and of the installation, but stays
      // counted. With three program files and one data file marked, the main program still
      // installs the data file and then reports the three.
      tev_free(f->fl_upd);
      f->fl_upd = nullptr;
      ++refused_;
    }
  }
  if (!hasUpdates(index, main_program)) {
    if (refused_ > 0) {
      finish(true, "%s", refusedText().c_str());
      return;
    }
    finish(false,
           "Es liegen keine Aktualisierungen vor. Sie verwenden die aktuelle Version von KesaOnline.");
    return;
  }
  QString t = QStringLiteral(
      "<qt><p>Es steht eine neue Version von KesaOnline zur Verfügung.</p><p>Vorhandene "
      "Aktualisierungen:<ul>");
  bool various = false, removal = false, dataFile = false;
  for (const xml2_list *l = index->file_list; l; l = l->next) {
    auto *f = static_cast<const ke_xml_ke_update_file *>(l->v);
    if (!f->fl_upd) continue;
    if (f->fl_del) {
      removal = true;
      continue;
    }
    // Set before documents are skipped in the next line, so an update made up of documents alone
    // still counts as something the main program can install itself.
    if (strncasecmp(f->fname, "data/", 5) == 0 && main_program) dataFile = true;
    if (strncasecmp(f->fname, "data/doc/", 9) == 0) continue;
    const char *base = strrchr(f->local_fname, '/');
    static const char *const kNames[][2] = {
        {"kk15.xml", "Liste der Krankenkassen"},
        {"bg11.xml", "Liste der Berufsgenossenschaften"},
        {"bv13.xml", "Liste der berufsständischen Versorgungseinrichtungen"},
        {"kesa_online.exe", "KesaOnline Programm"},
        {"ke_update.exe", "KesaOnline Update Programm"}};
    // The name after the last slash is looked up without regard to case. A file without a match,
    // or a path without a slash, adds to a single line for various files.
    const char *desc = nullptr;
    for (const auto &n : kNames)
      if (base && strcasecmp(base + 1, n[0]) == 0) desc = n[1];
    if (desc)
      t += QStringLiteral("<li>%1</li>").arg(QString::fromLatin1(desc));
    else
      various = true;
  }
  if (various) t += QStringLiteral("<li>diverse Dateien</li>");
  if (removal) t += QStringLiteral("<li>alte Programmdateien entfernen</li>");
  if (documents) t += QStringLiteral("<li>KesaOnline Beschreibungen und Dokumente</li>");
  t += QStringLiteral("<ul/></p>");
  if (documents)
    t += QStringLiteral(
        "<p>Es werden KesaOnline Beschreibungen aktualisiert. Diese finden Sie unter dem "
        "Menüpunkt <i>'Extras>Listen und Dokumente'.</i></p>");
  int next;
  // The status chosen here decides what the start button does: on_complete installs at once for
  // StatusUpdatesFound and closes the dialog for StatusUpdaterNeeded. With both data and program
  // files changed, the main program installs its data first and learns of the rest from
  // updaterNeeded.
  if (dataFile || !main_program) {
    t += QStringLiteral("<p>Nach dem Drücken der Start-Taste werden die Aktualisierungen geladen.<p>");
    next = StatusUpdatesFound;
  } else {
    t += QStringLiteral(
        "<p>Für die Installation muss ein spezielles Aktualisierungsprogramm gestartet "
        "werden.</p><p>Durch Drücken der Start-Taste wird KesaOnline beendet und das "
        "Aktualisierungsprogramm gestartet.</p></qt>");
    next = StatusUpdaterNeeded;
  }
  t += QStringLiteral("</qt>");
  te_->setHtml(t);
  setStatus(next);
  if (quiet) emit updatesFound();
}

// The status must change first, because on_cancel and the progress slots act by it while files are
// being fetched.
void tevqKesaKeUpdate::startUpdate() {
  setStatus(StatusInstalling);
  te_->setHtml(QStringLiteral("<qt><p>Die Aktualisierungen werden geladen und installiert.</p></qt>"));
  label1_->setText(QStringLiteral("Gesamt"));
  // An equal minimum and maximum of 0 makes Qt show a busy bar without a percentage.
  bar1_->setRange(0, 0);
  InstallResult result;
  int r = installIndex(
      index, main_program, httpsRoute(), upd_url.c_str(), tmp_dir.c_str(),
      [this](const std::string &url, const std::string &target, tev_el_estack *) {
        label2_->setText(QStringLiteral("Lade: %1").arg(QString::fromUtf8(url.c_str())));
        return fetch(url, target);
      },
      log, &result, estack);
  // Taken over before any return, so isInstalled is right even when the installation failed or was
  // cancelled partway.
  installed = result.installed;
  refused_ += result.refused;
  if (status_ != StatusInstalling) return;  // finished meanwhile
  // The cancel text comes first, then the cause noted by on_completed, and last the message
  // composed by installIndex.
  if (r != 0) {
    if (result.cancelled && httpsRoute())
      finish(true, "Die Aktualisierung wurde duch den Anwender abgebrochen.");
    else if (http_failure)
      finish(true, "%s beim Empfangen einer Aktualisierungsdatei.", http_failure);
    else
      finish(true, "%s", result.message.c_str());
    return;
  }
  if (result.updaterNeeded) {
    te_->setHtml(QStringLiteral(
        "<qt><p>Für die Installation einiger Dateien muss KesaOnline verlassen werden und ein "
        "spezielles Aktualisierungsprogramm gestartet werden.</p><p>Durch Drücken der "
        "Start-Taste wird KesaOnline beendet und das Aktualisierungsprogramm gestartet.</p></qt>"));
    setStatus(StatusUpdaterNeeded);
    return;
  }
  // Reported as a failure even though the remaining files are in place, so that the user learns of
  // those left out.
  if (refused_ > 0) {
    finish(true, "%s", refusedText().c_str());
    return;
  }
  finish(false, "Die Aktualisierung wurde erfolgreich durchgeführt.");
}

void tevqKesaKeUpdate::on_complete() {
  switch (status_) {
    case StatusFinished: accept(); break;
    case StatusUpdatesFound: startUpdate(); break;
    case StatusUpdaterNeeded:
      start_updater = true;
      accept();
      break;
    default: break;
  }
}

// During a transfer this only requests the stop: fetch leaves its loop, returns 2, and its caller
// shows the final message. Clearing documents keeps the main program from offering them after a
// cancel.
void tevqKesaKeUpdate::on_cancel() {
  documents = false;
  switch (status_) {
    case StatusDownloadIndex:
    case StatusInstalling:
      if (httpsRoute() && http) http->cancel();
      ft_status = 4;
      break;
    case StatusUpdatesFound:
    case StatusUpdaterNeeded: finish(true, "Die Aktualisierung wurde abgebrochen."); break;
    default: break;
  }
}

void tevqKesaKeUpdate::on_ft_status_changed(const QString &text) {
  // Once an error line exists the labels stay as they are, so the last step reached remains
  // visible.
  if (estack->count > 0) return;
  if (status_ == StatusDownloadIndex) {
    label1_->setText(text + QStringLiteral("..."));
    bar1_->setValue(bar1_->value() + 1);
  } else if (status_ == StatusInstalling) {
    label3_->setText(text + QStringLiteral("..."));
  }
}

void tevqKesaKeUpdate::on_ft_complete(bool failed) {
  // Only a running transfer may end here; a completion arriving after a cancel must not turn the 4
  // into success or failure.
  if (ft_status == 1) ft_status = failed ? 3 : 2;
}

void tevqKesaKeUpdate::on_pb_result() {
  if (estack->count == 0) return;
  // A copy is handed out because a receiver may add lines, as on_app_ErrMessage does. The dialog's
  // own stack stays unchanged, and "Details" can be pressed again.
  tev_el_estack *copy = tev_err_copy(estack);
  tevq_errMessage(message_->text().toLatin1().constData(), copy);
  tev_err_free(copy);
}

void tevqKesaKeUpdate::on_ft_read_transfer_progress(int done, int total) {
  // With 50 of 200 the bar shows 25; an unknown total, zero or negative, leaves it where it is.
  if (total > 0) bar2_->setValue(int(float(done) / float(total) * 100));
}

void tevqKesaKeUpdate::on_progressChanged(double done, double total) {
  // Avoids the division by zero while the size is not known yet.
  if (total == 0) return;
  int pct = int(100 * done / total);
  if (status_ == StatusDownloadIndex) bar1_->setValue(std::min(pct, bar1_->maximum()));
  bar2_->setValue(pct);
}

void tevqKesaKeUpdate::on_started() {
  if (status_ == StatusDownloadIndex) bar1_->setValue(0);
  bar2_->setValue(0);
}

// Only HTTP 200 without a curl or internal error counts as done; any other code is a failure even
// if a body arrived. An abort pushes no line, since it is the user's choice and needs no
// "Details".
void tevqKesaKeUpdate::on_completed(signed request) {
  if (ft_status != 1) return;
  if (!http->internalError() && http->curlCode() == 0 && http->httpCode() == 200) {
    ft_status = 2;
    return;
  }
  if (http->aborted()) {
    ft_status = 4;
    return;
  }
  const char *kind = http->timedOut() ? "Timeout" : "Fehler";
  // Points to a string literal, so it stays valid until the next fetch resets it; the callers of
  // fetch put it at the front of the final message.
  http_failure = kind;
  tev_err_push(estack, -1,
               "%s %s %s (Anfrage %d fehlgeschlagen):\nurl: %s\ncurl code: %d\ncurl "
               "error: %s\nhttp code: %ld\ninternal error: %s\nresponse text: %s",
               TEV_LOC, kind,
               status_ == StatusDownloadIndex ? "beim Empfangen der Index-Datei" : "beim Aktualisieren",
               int(request), http->effectiveUrl().c_str(), http->curlCode(),
               http->curlError() ? http->curlError() : "", http->httpCode(),
               http->internalError() ? http->internalError() : "", http->responseText().c_str());
  ft_status = 3;
}

// Adds a blank line and the program folder to the stack before showing it. With a transfer object
// at hand the report goes over that one, otherwise the dialog gets the stored proxy and timeout
// values to make its own connection.
void tevqKesaKeUpdate::on_app_ErrMessage(const char *text, tev_el_estack *stack) {
  if (!stack) return;
  tev_err_push(stack, -1, "%s", "");
  tev_err_push(stack, -1, "keHome: %s", ke_home.c_str());
  if (http) {
    // The report goes to the transfer address, so the shared object is redirected for the length
    // of the dialog and set back to the update address after it.
    http->setUrl(transfer_url.c_str());
    tevqKesaError::execDialog(this, text, fkn_string.c_str(), stack, ke_home.c_str(), nullptr,
                              nullptr, fkn, http);
    if (!upd_url.empty()) http->setUrl(upd_url.c_str());
    return;
  }
  const std::string certDir = ke_home + "/etc";
  tevqKesaError::execDialogFileTransfer(
      this, text, fkn_string.c_str(), stack, ke_home.c_str(), nullptr, nullptr, fkn,
      transfer_url.c_str(), users_dir.c_str(), certDir.c_str(), keupd_opt(has_proxy_host, proxy_host),
      proxy_port, keupd_opt(has_proxy_user, proxy_user),
      keupd_opt(has_proxy_password, proxy_password), timeout_ms);
}
