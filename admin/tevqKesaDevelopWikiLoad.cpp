#include "tevqKesaDevelopWikiLoad.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTime>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

#include "ke_start_program.h"
#include "ke_xml_config.h"
#include "tev_base64.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaIf.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevq_err.h"
#include "tevq_password.h"
#include "tev_file_nofollow.h"

namespace {

namespace fs = std::filesystem;

// The passphrase the stored wiki passwords were always enciphered with.
const char kWikiDefaultPassphrase[] = "qeruvy4471K__b2--W5036pasneku";
constexpr int kWikiPasswdBuf = 127;
const char kWikiHost[] = "wiki.intern";
// The environment variable that hands the wiki password to the converter.
const char kWikiPasswordVariable[] = "KE_WIKI_PASSWORD";

QString wikiTime() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

void wikiSetField(char **field, const QString &text) {
  tev_free(*field);
  *field = text.isEmpty() ? nullptr : tev_strdup(text.toLatin1().constData());
}

}  // namespace

std::string tevqKesaDevelopWikiLoad::wikiPassphrase(const char *keHome) {
  QSettings s(QString::fromLocal8Bit(keHome ? keHome : "") + QStringLiteral("/etc/kesa.ini"),
              QSettings::IniFormat);
  QString v = s.value(QStringLiteral("crypt/WIKI_PASSPHRASE")).toString();
  return v.isEmpty() ? std::string(kWikiDefaultPassphrase) : v.toLatin1().toStdString();
}

tevqKesaDevelopWikiLoad::tevqKesaDevelopWikiLoad(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "wiki_load", false) {
  setWindowTitle(QStringLiteral("Wiki -> OnlineHilfe"));
  setFixedSize(500, 370);
  auto label = [this](const QString &text, int x, int y, int w, int h) {
    auto *l = new QLabel(text, this);
    l->setGeometry(x, y, w, h);
    return l;
  };
  label(QStringLiteral("tev2_w2f.rb Programmpfad:"), 10, 3, 455, 17);
  lePath_ = new QLineEdit(this);
  lePath_->setObjectName(QStringLiteral(":le_w2f_path"));
  lePath_->setGeometry(10, 20, 455, 20);
  lePath_->setMaxLength(128);
  pbSearch_ = new tevqKesaPushButtonSearch(this);
  pbSearch_->setObjectName(QStringLiteral(":pb_w2f_path_search"));
  pbSearch_->setGeometry(470, 20, 20, 20);
  connect(pbSearch_, &QPushButton::clicked, this, &tevqKesaDevelopWikiLoad::on_w2f_path_search);
  label(QStringLiteral("Nutzername/Kennwort (%1):").arg(QLatin1String(kWikiHost)), 10, 43, 250, 17);
  leLogin_ = new QLineEdit(this);
  leLogin_->setObjectName(QStringLiteral(":le_login"));
  leLogin_->setGeometry(10, 60, 120, 20);
  leLogin_->setMaxLength(15);
  lePassword_ = new QLineEdit(this);
  lePassword_->setObjectName(QStringLiteral(":le_password"));
  lePassword_->setGeometry(135, 60, 120, 20);
  lePassword_->setMaxLength(15);
  lePassword_->setEchoMode(QLineEdit::Password);
  pbStart_ = new QPushButton(this);
  pbStart_->setGeometry(265, 60, 225, 20);
  connect(pbStart_, &QPushButton::clicked, this, &tevqKesaDevelopWikiLoad::on_start_cancel);
  label(QStringLiteral("Programmausgabe:"), 10, 85, 120, 15);
  output_ = new QPlainTextEdit(this);
  output_->setGeometry(10, 100, 480, 210);
  output_->setReadOnly(true);
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto *line = new QFrame(this);
  line->setGeometry(2, 320, 496, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  pbClose_ = new QPushButton(QStringLiteral("Schließen"), this);
  pbClose_->setGeometry(410, 335, 80, 25);
  connect(pbClose_, &QPushButton::clicked, this, &tevqKesaDevelopWikiLoad::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          [this] { if (pbClose_->isEnabled()) complete(); });
  for (QLineEdit *e : {lePath_, leLogin_, lePassword_})
    connect(e, &QLineEdit::textChanged, this, &tevqKesaDevelopWikiLoad::on_le_text_changed);
  initOnlineHelp("develop_wiki_load");
  loadConfig();
  updateState();
  ok_ = true;
}

tevqKesaDevelopWikiLoad::~tevqKesaDevelopWikiLoad() {
  if (proc_) {
    proc_->disconnect(this);
    proc_->kill();
    proc_->waitForFinished(5000);
    delete proc_;
  }
}

std::string tevqKesaDevelopWikiLoad::helpFolder() const {
  return std::string(kesa && kesa->datHome() ? kesa->datHome() : "") + "/etc/hilfe";
}

void tevqKesaDevelopWikiLoad::fail(const char *where) { tevq_internalError(where); }

void tevqKesaDevelopWikiLoad::updateState() {
  const bool run = proc_ != nullptr;
  pbStart_->setEnabled(run || (!lePath_->text().isEmpty() && !leLogin_->text().isEmpty() &&
                               !lePassword_->text().isEmpty()));
  pbStart_->setText(run ? QStringLiteral("Abbrechen") : QStringLiteral("Start (Wiki -> OnlineHilfe)"));
  for (QWidget *w : std::initializer_list<QWidget *>{lePath_, leLogin_, lePassword_, pbSearch_, pbClose_})
    w->setEnabled(!run);
}

void tevqKesaDevelopWikiLoad::complete() {
  if (!validateFails()) accept();
}

void tevqKesaDevelopWikiLoad::on_le_text_changed(const QString &) { updateState(); }

void tevqKesaDevelopWikiLoad::on_w2f_path_search() {
  QString f = QFileDialog::getOpenFileName(this, QString(), lePath_->text(), QStringLiteral("*.bat *.sh"));
  if (!f.isEmpty()) lePath_->setText(f);
}

std::optional<std::string> tevqKesaDevelopWikiLoad::endecode_passwd(const char *text, bool encode) const {
  struct WikiStack {
    tev_el_estack *s = tev_err_new();
    ~WikiStack() { tev_err_free(s); }
  } own;
  tev_el_estack *st = wd_err_anchor() ? wd_err_anchor() : own.s;
  const std::string pass = wikiPassphrase(kesa ? kesa->keHome() : nullptr);
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, 0, st);
  if (!cs || tev_crypt_stream_init(cs, pass.data(), static_cast<unsigned>(pass.size())) != 0) {
    tev_crypt_stream_free(cs);
    tevq_err("%s: tev_crypt_stream_init() fails", __func__);
    return std::nullopt;
  }
  std::string in;
  if (encode) {
    in = text ? text : "";
  } else {
    int n = 0;
    const unsigned char *d = tev_base64_decode(text ? text : "", static_cast<int>(std::strlen(text ? text : "")), &n);
    if (!d || n < 0) {
      tev_crypt_stream_free(cs);
      tevq_err("%s: tev_crypt_stream_process() fails", __func__);
      return std::nullopt;
    }
    in.assign(reinterpret_cast<const char *>(d), static_cast<std::size_t>(n));
  }
  char out[kWikiPasswdBuf];
  unsigned outLen = sizeof out;
  // Longer input than the buffer is refused, never cut or overrun.
  if (in.size() > sizeof out ||
      tev_crypt_stream_process(cs, in.data(), static_cast<int>(in.size()), out, &outLen) != 0) {
    tev_crypt_stream_free(cs);
    tevq_err("%s: tev_crypt_stream_process() fails", __func__);
    return std::nullopt;
  }
  tev_crypt_stream_free(cs);
  if (encode) return std::string(tev_base64_encode(out, static_cast<int>(outLen), nullptr));
  return std::string(out, outLen);
}

void tevqKesaDevelopWikiLoad::saveConfig() {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (!c) return;
  wikiSetField(&c->develop_w2f_path, lePath_->text());
  wikiSetField(&c->develop_https_login, leLogin_->text());
  tev_free(c->develop_https_passwd);
  c->develop_https_passwd = nullptr;
  if (!lePassword_->text().isEmpty()) {
    auto enc = endecode_passwd(lePassword_->text().toLatin1().constData(), true);
    if (enc)
      c->develop_https_passwd = tev_strdup(enc->c_str());
    else {
      tevq_err("%s: endecode_passwd() fails", __func__);
      fail(TEV_LOC);
    }
  }
  if (kesa->wrConfig(false) != 0) {
    tevq_err("%s: wrConfig() fails", __func__);
    fail(TEV_LOC);
  }
}

void tevqKesaDevelopWikiLoad::loadConfig() {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (!c) return;
  lePath_->setText(QString::fromLatin1(c->develop_w2f_path ? c->develop_w2f_path : ""));
  leLogin_->setText(QString::fromLatin1(c->develop_https_login ? c->develop_https_login : ""));
  lePassword_->clear();
  if (c->develop_https_passwd) {
    auto dec = endecode_passwd(c->develop_https_passwd, false);
    if (dec) {
      lePassword_->setText(QString::fromLatin1(dec->c_str()));
    } else {
      tevq_err("%s: endecode_passwd() fails", __func__);
      fail(TEV_LOC);
    }
  }
}

QString tevqKesaDevelopWikiLoad::masked(QString text) const {
  const QString pw = lePassword_->text();
  if (!pw.isEmpty()) text.replace(pw, QStringLiteral("********"));
  return text;
}

void tevqKesaDevelopWikiLoad::appendLine(const QString &line) { output_->appendPlainText(masked(line)); }

void tevqKesaDevelopWikiLoad::readLines(bool all) {
  if (!proc_) return;
  while (proc_->canReadLine()) {
    QByteArray l = proc_->readLine();
    while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
    appendLine(QString::fromLocal8Bit(l));
  }
  if (all) {
    QByteArray rest = proc_->readAll();
    if (!rest.isEmpty()) appendLine(QString::fromLocal8Bit(rest));
  }
}

void tevqKesaDevelopWikiLoad::on_w2f_read_stdout() { readLines(false); }

void tevqKesaDevelopWikiLoad::on_start_cancel() {
  if (proc_) {
    // Asked politely first; killed when it is still there 5 s later.
    proc_->terminate();
    QPointer<QProcess> p = proc_;
    QTimer::singleShot(5000, this, [p] {
      if (p && p->state() != QProcess::NotRunning) p->kill();
    });
    return;
  }
  // The password is stored in the settings as ISO-8859-1: a character that
  // has no byte there is refused and named, not stored as "?".
  QByteArray typed;
  const bool storable = tevq_password_latin1(lePassword_, &typed);
  tevq_password_wipe(&typed);
  if (!storable) return;
  saveConfig();
  const std::string work = workFolder();
  std::error_code ec;
  if (fs::exists(work, ec) && tev_rmdir(work.c_str(), wd_err_anchor()) != 0) {
    tevq_err("%s: tev_rmdir() fails", __func__);
    fail(TEV_LOC);
    return;
  }
  fs::create_directories(work, ec);
  if (ec) {
    tevq_err("%s: mkdir() fails; %s", __func__, work.c_str());
    fail(TEV_LOC);
    return;
  }
  output_->clear();
  const QString login = leLogin_->text() + QLatin1Char(':') + lePassword_->text();
  if (login.size() > kWikiPasswdBuf) {
    tevq_err("%s: login too long", __func__);
    fail(TEV_LOC);
    return;
  }
  const QString program = lePath_->text();
  // The command line of a process is open to every local user: it names the
  // wiki user only; the password goes in the converter's environment, which
  // only the user's own processes can read.
  const QStringList args{QStringLiteral("-d"), QString::fromLocal8Bit(work.c_str()),
                         QStringLiteral("--prefix"), QStringLiteral("TevKeHilfe"),
                         leLogin_->text(), QStringLiteral("TevKeHilfe")};
  proc_ = new QProcess(this);
  proc_->setProgram(program);
  proc_->setArguments(args);
  proc_->setProcessEnvironment(ke_program_environment(
      {std::string(kWikiPasswordVariable) + "=" + lePassword_->text().toLocal8Bit().toStdString()}));
  proc_->setWorkingDirectory(QString::fromLocal8Bit(kesa && kesa->keHome() ? kesa->keHome() : "."));
  proc_->setProcessChannelMode(QProcess::MergedChannels);
  proc_->setStandardInputFile(QProcess::nullDevice());
  connect(proc_, &QProcess::readyReadStandardOutput, this, &tevqKesaDevelopWikiLoad::on_w2f_read_stdout);
  connect(proc_, &QProcess::finished, this, &tevqKesaDevelopWikiLoad::on_w2f_terminated);
  QString head = QStringLiteral("*** %1: execute ... ").arg(wikiTime()) + QLatin1Char(',') + program;
  for (const QString &a : args) head += QLatin1Char(',') + a;
  appendLine(head);
  proc_->start();
  if (!proc_->waitForStarted(10000)) {
    delete proc_;
    proc_ = nullptr;
    tevq_err("%s: start() fails", __func__);
    fail(TEV_LOC);
    updateState();
    return;
  }
  start_ = std::time(nullptr);
  updateState();
}

void tevqKesaDevelopWikiLoad::on_w2f_terminated() {
  if (!proc_) return;
  readLines(true);
  QString closing = QStringLiteral("\n*** %1").arg(wikiTime());
  std::time_t now = std::time(nullptr);
  if (now != static_cast<std::time_t>(-1) && start_ != 0) {
    long s = static_cast<long>(now - start_);
    closing += QString::asprintf(" (%02ld:%02ld) ", s / 60, s % 60);
  }
  if (proc_->exitStatus() == QProcess::NormalExit) {
    closing += QStringLiteral("; Exitstatus: %1").arg(proc_->exitCode());
    if (proc_->exitCode() == 0) {
      // The new pages come in by renames beside the old ones; the old
      // folder goes only after the new one is in place.
      const std::string help = helpFolder(), old = help + ".old", work = workFolder();
      std::error_code ec;
      if (fs::exists(old, ec)) tev_rmdir(old.c_str(), wd_err_anchor());
      bool hadOld = fs::exists(help, ec);
      if (hadOld && tev_nofollow_rename(help.c_str(), old.c_str(), nullptr) != 0) {
        tevq_err("%s: %s", __func__, tev_err_errno_text("rename()"));
        fail(TEV_LOC);
      } else if (tev_nofollow_rename(work.c_str(), help.c_str(), nullptr) != 0) {
        tevq_err("%s: %s", __func__, tev_err_errno_text("rename()"));
        if (hadOld) tev_nofollow_rename(old.c_str(), help.c_str(), nullptr);
        fail(TEV_LOC);
      } else {
        if (hadOld && tev_rmdir(old.c_str(), wd_err_anchor()) != 0) {
          tevq_err("%s: tev_rmdir() fails", __func__);
          fail(TEV_LOC);
        }
      }
    }
  } else {
    closing += QStringLiteral("; Abgebrochen");
  }
  if (resetHelp_) resetHelp_();
  appendLine(closing);
  proc_->deleteLater();
  proc_ = nullptr;
  updateState();
  emit runFinished();
}
