#include "tevqKesaState.h"

#include <unistd.h>

#include <cstdlib>

#include <openssl/crypto.h>

#include "common_settings.h"
#include "globals.h"
#include "ke_main_profile.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "mx_const_xgen.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaConvSpool.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_execDialog.h"
#include "http_transfer.h"
#include "tevqKesaError.h"
#include "win32_registry_ini.h"

namespace {

// The clerk's line of a value the writer refused; null when there is none.
const char *keRefusedValueText(const tev_el_estack *stack) {
  for (const tev_el_estack *e = stack ? stack->top : nullptr; e; e = e->next)
    if (e->code == TEV_ERR_VALUE_REFUSED && e->text && *e->text) return e->text;
  return nullptr;
}

// The CA bundle of the installation settings ("[transfer] CA_BUNDLE", a path
// relative to etc unless absolute), as the shared transfer object uses it;
// empty when none is set.
std::string keStateCaBundle(const std::string &etc) {
  Win32RegistryIni ini;
  tev_el_estack *estack = tev_err_new();
  ini.load(etc + "/" + KE_SETTINGS_FILE, estack);  // unreadable: no settings
  tev_err_free(estack);
  const std::string *v = ini.value("transfer", "CA_BUNDLE");
  if (!v || v->empty()) return {};
  return (*v)[0] == '/' ? *v : etc + "/" + *v;
}

}  // namespace

tevqKesaState::tevqKesaState(const ke_start_params &p, int *exitCode, QObject *parent)
    : tevqKesaIf(parent),
      keHome_(p.ke_home),
      importList_(p.import_list),
      configFname_(p.config_fname),
      runFname_(p.run_fname),
      retFname_(p.ret_fname),
      startMessage_(p.start_message),
      runMode_(p.run_mode),
      runFkn_(p.run_fkn),
      runYear_(p.run_year),
      runMonth_(p.run_month),
      exitCode_(exitCode),
      flags_(p.start_flags),
      debug_(p.debug),
      openDocs_(p.open_docs) {
  if (runMode_ != RUN_MODE_NONE) {
    currentFKN_ = runFkn_;
    currentYear_ = runYear_;
    currentMonth_ = runMonth_;
  }
  connect(this, &tevqKesaIf::configChanged, this, &tevqKesaState::hdlTransferConfig);
}

tevqKesaState::~tevqKesaState() {
  cleanTmpFiles(false);
  dropFirmaLock();
  delete spool_;
  ke_xml_info_free(currentInfo_);
  ke_xml_note_box_free(notes_);
  l_xml2_el_firma_free(firma_);
  mx_const_free(mxConst_);
  if (glob == glob_) glob = nullptr;
  freeGlobals(glob_);
  ke_xml_config_free(config_);
  ke_xml_winlist_free(winlist_);
  ke_main_profile_end(profile_, "tevqKesa::loadConfig()");
  // The key of the user file goes with the working state.
  userKeyForget();
}

const char *tevqKesaState::datHome() const {
  return keDatHome_.empty() ? nullptr : keDatHome_.c_str();
}

const char *tevqKesaState::spoolDir() const { return spoolDir_.c_str(); }

long tevqKesaState::processId() const { return static_cast<long>(getpid()); }

void tevqKesaState::errMessage(const tev_el_estack *stack) {
  tev_el_estack *copy = tev_err_copy(stack);
  std::string text = std::string("Ooops! interner fehler bei:\n") + TEV_LOC;
  errMessage(text.c_str(), copy);
  tev_err_free(copy);
  // Shown: the process-wide stack does not keep the lines for a later report.
  if (stack && stack == wd_err_anchor()) tev_err_clear(wd_err_anchor());
}

void tevqKesaState::errMessage(const char *text, tev_el_estack *estack) {
  showErrMessage(text, estack);
  // What was shown is handled: no later report (nor the end of the program)
  // shows it again.
  if (estack) tev_err_clear(estack);
}

void tevqKesaState::showErrMessage(const char *text, tev_el_estack *estack) {
  if (showToldProblem(estack)) return;
  // Mode R runs without a user: no dialog that nobody answers.
  if (runMode_ == RUN_MODE_R) {
    reportWithoutUser(text, estack);
    return;
  }
  // A value that no data file can hold (a control character an import or a
  // wizard put into a text) is no fault of the program: the clerk is told
  // which field it is, and nothing stored has changed.
  if (const char *said = keRefusedValueText(estack ? estack : wd_err_anchor())) {
    tevq_stdError("%s", said);
    return;
  }
  // A folder that could not be renamed (the data conversion's final step):
  // the user can help by closing programs, so this notice replaces the
  // error dialog.
  if (renameFailedDir && *renameFailedDir) {
    const QByteArray dir =
        QString::fromLocal8Bit(renameFailedDir).toHtmlEscaped().toLocal8Bit();
    tevq_stdError("<qt><p><b>%s</b></p><p>Der Ordner <i><pre>%s</pre></i> konnte nicht umbenannt "
                  "werden. Bitte schliessen Sie alle Programme oder starten Ihren Rechner neu und "
                  "probieren es anschliessend erneut.</p></qt>",
                  renameFailedByConversion ? "Die Konvertierung konnte nicht abgeschlossen werden."
                                           : "Ein Ordner konnte nicht umbenannt werden.",
                  dir.constData());
    tev_free(renameFailedDir);
    renameFailedDir = nullptr;
    renameFailedByConversion = false;
    return;
  }
  tev_el_estack *own = estack ? nullptr : tev_err_new();
  tev_el_estack *st = estack ? estack : own;
  const std::string folder = prepareErrorReport(st);
  const char *dir = folder.empty() ? nullptr : folder.c_str();
  const std::string fkns = fknString(), email = reportSender();
  // A report leaves only over TLS: a plain address gives way to the
  // installation's HTTPS transfer address; without one nothing is sent and
  // the report file stays for mailing.
  std::string url = reportUrl();
  if (url.compare(0, 6, "https:") != 0 && url.compare(0, 6, "HTTPS:") != 0)
    url = urls_.transferUrl(true);
  if (isModuleActivate("online_documents", currentFKN_) || isModuleActivate("https", currentFKN_)) {
    tevDocuments::HttpTransfer *t = nullptr;
    if (!keDatHome_.empty()) {
      try {
        t = httpTransfer();
      } catch (const std::string &) {
        t = nullptr;  // logged by httpTransfer(); the report can still be mailed
      } catch (const std::exception &) {
        t = nullptr;
      }
    }
    if (t && !t->isRunning()) t->setUrl(url.c_str());
    tevqKesaError::execDialog(nullptr, text, fkns.c_str(), st, dir, email.c_str(), nullptr,
                              currentFKN_, t);
  } else {
    const ke_xml_config *c = config_;
    const bool proxy = c && ke_xml_same_text(c->fl_dta_proxy, "1");
    auto value = [proxy](const char *v) { return proxy && v && *v ? v : nullptr; };
    const char *host = c ? value(c->fl_dta_proxy_addresse) : nullptr;
    const std::string users = usersDir_.empty() && !keDatHome_.empty()
                                  ? keDatHome_ + "/etc/users10"
                                  : usersDir_;
    const std::string certs = keHome_ + "/etc", caBundle = keStateCaBundle(certs);
    tevqKesaError::execDialogFileTransfer(
        nullptr, text, fkns.c_str(), st, dir, email.c_str(), nullptr, currentFKN_, url.c_str(),
        users.c_str(), certs.c_str(), host,
        host && c->fl_dta_proxy_port ? atoi(c->fl_dta_proxy_port) : 0,
        host ? value(c->fl_dta_proxy_username) : nullptr,
        host ? value(c->fl_dta_proxy_userpwd) : nullptr,
        c && c->dta_timeout && *c->dta_timeout ? atoi(c->dta_timeout) : 60000, caBundle.c_str());
  }
  if (own) tev_err_free(own);
}

void tevqKesaState::setCurrent(int fkn, int year, int month) {
  currentFKN_ = fkn;
  currentYear_ = year;
  currentMonth_ = month;
}

void tevqKesaState::setCurrentFirma(l_xml2_el_firma *firma) {
  if (firma == firma_) return;
  l_xml2_el_firma_free(firma_);
  firma_ = firma;
}

void tevqKesaState::setCurrentInfo(ke_xml_info *info) {
  if (info == currentInfo_) return;
  ke_xml_info_free(currentInfo_);
  currentInfo_ = info;
}

void tevqKesaState::setGlobals(Globals *g) {
  if (g == glob_) return;
  if (glob == glob_) glob = nullptr;
  freeGlobals(glob_);
  glob_ = g;
  glob = g;
}

void tevqKesaState::setExitCode(int code) {
  if (exitCode_) *exitCode_ = code;
}

void tevqKesaState::replaceConfig(ke_xml_config *config) {
  if (config == config_) return;
  ke_xml_config_free(config_);
  config_ = config;
}

const char *tevqKesaState::currentZrDir() const {
  if (!spool_) return "";
  return spool_->dirName(currentFKN_, currentYear_, currentMonth_);
}

int tevqKesaState::loadSettings(tev_el_estack *estack) {
  int rc = 0;
  if (commonSettingsLoad(keHome_.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: commonSettingsLoad() fails", TEV_LOC);
    rc = 1;
  }
  if (urls_.load(keHome_.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: ke_service_urls::load() fails", TEV_LOC);
    rc = 1;
  }
  return rc;
}

int tevqKesaState::saveState(tev_el_estack *estack) {
  if (!glob_ || !glob_->user || (glob_->flags & KE_START_FL_MX_TS)) return 0;
  ke_xml_user *u = glob_->user;
  if (currentFKN_ > 0) {
    ke_xml_set_text(&u->last_fkn, std::to_string(currentFKN_).c_str());
    ke_xml_set_text(&u->last_year, std::to_string(currentYear_).c_str());
    ke_xml_set_text(&u->last_mo, std::to_string(currentMonth_).c_str());
  }
  // The key ring holds the password of the login (the default password for a
  // user without one of their own); the user file is enciphered with it.
  std::string password;
  if (glob_->keyring) keyringPassword(glob_->keyring, &password);
  bool secure = !(config_ && ke_xml_same_text(config_->fl_dis_xml_sec, "1"));
  const int rc = userSave(keDatHome_.c_str(), u, glob_->keyring ? password.c_str() : nullptr,
                          glob_->cs_wr, secure, estack);
  OPENSSL_cleanse(password.data(), password.size());
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaState::secureUserFile(tev_el_estack *estack) {
  if (!glob_ || !glob_->user || !userIsOlderForm(glob_->user)) return 0;
  ke_xml_user *u = glob_->user;
  std::string password;
  if (glob_->keyring) keyringPassword(glob_->keyring, &password);
  const int rc = userSave(keDatHome_.c_str(), u, glob_->keyring ? password.c_str() : nullptr,
                          glob_->cs_wr, true, estack);
  OPENSSL_cleanse(password.data(), password.size());
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
    return 1;
  }
  log_.info("user file of '%s' written enciphered under a key derived from the password",
            u->name);
  return 0;
}

int tevqKesaState::writeOnClose(tev_el_estack *estack) {
  int rc = 0;
  if (config_ && wrConfig(false, estack) != 0) rc = 1;
  if (winlist_ && wrWinlist(estack) != 0) rc = 1;
  return rc;
}
