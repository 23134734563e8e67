// Error routing data, the company-number list of reports and the service
// addresses.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QString>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_str.h"
#include "tevQApplication.h"
#include "tevqKesaError.h"
#include "tevqKesaState.h"

// Collects what an error report needs: the folders in use, the logged error stack, the sender, the
// company numbers and the service addresses. prepareErrorReport() pushes the folders onto the
// stack before logging it, so they appear in the log, and dumps the log last, so the dump holds
// both. Addresses set in the configuration go before those of urls_. The user hints join a
// formatted detail and a simple hint into one message for errMessage(), and userHintExit() then
// ends the process.
void tevqKesaState::pushEnvironment(tev_el_estack *estack) const {
  const char *home = keDatHome_.empty() ? nullptr : keDatHome_.c_str();
  tev_err_push(estack, -1, "%s", "");
  tev_err_push(estack, -1, "keTmp: %s", tev_tmpdir(home));
  tev_err_push(estack, -1, "keDatHome: %s", keDatHome_.c_str());
  tev_err_push(estack, -1, "keHome: %s", keHome_.c_str());
}

void tevqKesaState::logEstack(const tev_el_estack *estack) {
  log_.procedure("tevqKesa::logEstack");
  if (estack) {
    for (const tev_el_estack *e = estack->top; e; e = e->next) {
      // Code -1 marks an entry without a code of its own, so no number is logged for it.
      if (e->code == -1)
        log_.error("%s", e->text ? e->text : "-");
      else
        log_.error("%s [code %d]", e->text ? e->text : "-", e->code);
    }
  }
  log_.info("end estack");
}

std::string tevqKesaState::prepareErrorReport(tev_el_estack *estack) {
  std::string folder;
  // Without a data directory the folder stays empty: the stack is still logged, but no dump is
  // written and the caller gets an empty string.
  if (!keDatHome_.empty()) {
    folder = mailDir_;
    // The data directory itself stands in when its mail folder doesn't exist.
    if (!QDir(QString::fromLocal8Bit(folder.c_str())).exists()) folder = keDatHome_;
  }
  pushEnvironment(estack);
  logEstack(estack);
  if (!folder.empty()) {
    std::string tmp = tev_tmpdir(folder.c_str());
    log_.dump(QString::fromLocal8Bit(tmp.c_str()));
  }
  return folder;
}

// The user's own address comes first, then the reply address of the configuration; an empty result
// means neither is set.
std::string tevqKesaState::reportSender() const {
  if (glob_ && glob_->user && glob_->user->email && *glob_->user->email)
    return glob_->user->email;
  if (config_ && config_->fl_dta_tev_mail_reply) return config_->fl_dta_tev_mail_reply;
  return {};
}

std::string tevqKesaState::reportUrl() const {
  // The configured address counts when the default switch isn't "1" and the address isn't empty;
  // otherwise the default transfer address is used.
  if (config_ && !ke_xml_same_text(config_->fl_dta_send_http_url_default, "1") &&
      config_->fl_dta_send_http_url && *config_->fl_dta_send_http_url)
    return config_->fl_dta_send_http_url;
  return defTransferUrl();
}

// Lists the company folders in name order and marks the current one: folders "000012" and "004711"
// with company 4711 open give "000012, 004711*".
std::string tevqKesaState::fknString() const {
  if (keDatHome_.empty()) return {};
  QString home = QString::fromLocal8Bit(keDatHome_.c_str());
  QDir tree(home + QStringLiteral("/spool25"));
  // The older tree is a fallback and isn't merged: once spool25 exists, companies found only in
  // spool24 aren't listed.
  if (!tree.exists()) tree.setPath(home + QStringLiteral("/spool24"));
  if (!tree.exists()) return {};
  const QStringList names = tree.entryList({QStringLiteral("??????")},
                                           QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  std::string out;
  for (const QString &name : names) {
    QByteArray n = name.toLatin1();
    // The pattern accepts any six characters, so a folder such as "backup" is dropped here.
    if (!tev_str_is_digits(n.constData())) continue;
    int fkn = atoi(n.constData());
    char entry[32];
    snprintf(entry, sizeof entry, "%s%06d%s", out.empty() ? "" : ", ", fkn,
             currentFKN_ > 0 && fkn == currentFKN_ ? "*" : "");
    out += entry;
  }
  return out;
}

std::string tevqKesaState::defKeUpdateUrl() const {
  // The https module of the current company picks the address, so the result can change with the
  // company.
  return urls_.updateUrl(isModuleActivate("https", currentFKN_));
}

std::string tevqKesaState::defTransferUrl() const {
  return urls_.transferUrl(isModuleActivate("https", currentFKN_));
}

// Passes false whatever the https module says.
std::string tevqKesaState::defTransferUrlHttp() const { return urls_.transferUrl(false); }

std::string tevqKesaState::portalUrl() const {
  // A configured portal address replaces the installation's when it is set.
  if (config_ && config_->dta_portal_url && *config_->dta_portal_url)
    return config_->dta_portal_url;
  return urls_.portalUrl();
}

int tevqKesaState::portalPollInterval() const {
  TEV_ASSERT(config_);
  // A missing setting gives 10000; a set one is used as it stands, without limits.
  if (!config_->dta_portal_poll_interval) return 10000;
  return atoi(config_->dta_portal_poll_interval);
}

// --- user hints ---------------------------------------------------------------

void tevqKesaState::userHintV(tev_el_estack *estack, const char *hint, const char *fmt,
                              va_list ap) {
  constexpr size_t kDetailMax = 32768;
  std::string detail(kDetailMax, '\0');
  const int n = vsnprintf(detail.data(), kDetailMax, fmt, ap);
  // vsnprintf() returns the full length even when it cuts the text. With 40000 characters n is
  // 40000, but 32767 are kept; a negative n, an error, leaves the detail empty.
  detail.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), kDetailMax - 1));
  // A stack is made when the caller has none, and just that one is freed at the end. It must live
  // until errMessage() has returned.
  tev_el_estack *own = estack ? nullptr : tev_err_new();
  tev_el_estack *st = estack ? estack : own;
  tev_err_push(st, -1, "user hint: %s", detail.c_str());
  if (hint && *hint) {
    tev_err_push(st, -1, "simple user hint: %s", hint);
    // The marker separates the detail from the hint inside the single string that errMessage()
    // receives.
    detail += tevqKesaError::kHintMarker;
    detail += hint;
  }
  errMessage(detail.c_str(), st);
  tev_err_free(own);
}

void tevqKesaState::userHint(tev_el_estack *estack, const char *hint, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  userHintV(estack, hint, fmt, ap);
  va_end(ap);
}

void tevqKesaState::userHintExit(tev_el_estack *estack, const char *hint, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  userHintV(estack, hint, fmt, ap);
  va_end(ap);
  log_.info("user hint: the program ends");
  // Writes out all open C output streams before the process ends.
  fflush(nullptr);
  // exit() on the application asks its event loop to stop; the call after it ends the process with
  // or without an application object, so this method doesn't return.
  if (tevQApplication *app = tevQApplication::instance()) app->exit(0);
  ::exit(0);
}
