// The working state's share of the online update: the clean-up at start, the
// check (quiet at start or on "Programm aktualisieren"), what follows a
// finished check, and the two starts of the updater.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "common_settings.h"
#include "http_transfer.h"
#include "ke_run_settings.h"
#include "ke_start_program.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaKeUpdate.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_widgets.h"
#include "ke_xml_config_proxy.h"

namespace {

// The file name of the updater in the program directory.
constexpr const char *kKeUpdaterName = "ke_update25";

// Null and the empty string both count as not set. Any other text counts as set, so a stored "0"
// does too.
bool keupd_set(const char *v) { return v && *v; }

}  // namespace

// The state owns the dialog through this slot. Deleting a null pointer does nothing, so a run that
// never asked for an update needs no check here.
tevqKesaState::KeUpdateSlot::~KeUpdateSlot() { delete dialog.data(); }

// Gives null as long as no dialog has been made, or if the slot holds another type. The slots
// below assert on the result, so they may run only after keUpdate() has filled the slot.
tevqKesaKeUpdate *tevqKesaState::keUpdateDialog() const {
  return qobject_cast<tevqKesaKeUpdate *>(keUpdate_.dialog.data());
}

int tevqKesaState::keUpdateCleanup() {
  const char *dat = datHome();
  if (!dat || !*dat) return 0;  // no data directory yet: nothing was installed there
  return tevqKesaKeUpdate::cleanup(true, keHome(), dat, log());
}

// The configured address counts only if the default flag is not "1" and the address is not empty;
// otherwise the built-in default is used. With the flag at "1", an address still stored in the
// settings is ignored. The result can be empty, which keUpdate() tests before anything else.
std::string tevqKesaState::keUpdateUrl() const {
  if (config_ && !ke_xml_same_text(config_->fl_ke_update_url_default, "1") &&
      keupd_set(config_->ke_update_url))
    return config_->ke_update_url;
  return defKeUpdateUrl();
}

// Hands the dialog its addresses and connection data before each run. With one of the two modules
// active it passes the HttpTransfer object, otherwise the proxy values and timeout one by one.
// Returns 1 only when no transfer object could be had; the error has then been shown already.
int tevqKesaState::keUpdateSetup(bool quiet, bool anyProxy, const char *where) {
  tevqKesaKeUpdate *dke_update = keUpdateDialog();
  TEVQ_ASSERT(dke_update);
  // Both addresses are kept in locals because the setup calls receive bare pointers into them,
  // which must stay valid for the whole call.
  const std::string updUrl = keUpdateUrl();
  const std::string transferUrl = reportUrl();
  const ke_xml_config *c = config_;
  if (isModuleActivate("online_documents", currentFKN_) || isModuleActivate("https", currentFKN_)) {
    tevDocuments::HttpTransfer *t = nullptr;
    try {
      // Strings, C strings and standard exceptions are caught apart so that each text reaches the
      // message. In all three cases t stays null and the test below ends the setup.
      t = httpTransfer();
    } catch (const std::string &text) {
      tevq_err("%s: failed to initialize tevDocuments::HttpTransfer: %s", where, text.c_str());
    } catch (const char *text) {
      tevq_err("%s: failed to initialize tevDocuments::HttpTransfer: %s", where, text);
    } catch (const std::exception &e) {
      tevq_err("%s: failed to initialize tevDocuments::HttpTransfer: %s", where, e.what());
    }
    if (!t) {
      tevq_internalError(where);
      return 1;
    }
    t->setUrl(updUrl.c_str());
    dke_update->setupHttp(quiet, transferUrl.c_str(), t, keHome(), datHome(), nullptr,
                          currentFKN_);
    return 0;
  }
  // anyProxy overrides the flag. With a host stored but the flag not "1", the quiet check connects
  // without a proxy, while the installing run that follows it uses the stored host.
  const bool proxy = c && (anyProxy || ke_xml_same_text(c->fl_dta_proxy, "1"));
  const char *host = proxy && keupd_set(c->fl_dta_proxy_addresse) ? c->fl_dta_proxy_addresse : nullptr;
  const int port = proxy && keupd_set(c->fl_dta_proxy_port) ? atoi(c->fl_dta_proxy_port) : 0;
  const char *user = proxy && c->fl_dta_proxy_username ? c->fl_dta_proxy_username : nullptr;
  const char *pwd = proxy && c->fl_dta_proxy_userpwd ? c->fl_dta_proxy_userpwd : nullptr;
  // A stored "30000" gives 30000; a missing or empty value gives 60000.
  const int timeout = c && keupd_set(c->dta_timeout) ? atoi(c->dta_timeout) : 60000;
  dke_update->setup(quiet, updUrl.c_str(), transferUrl.c_str(), timeout, host, port, user, pwd,
                    keHome(), datHome(), nullptr, currentFKN_, usersDir());
  return 0;
}

// Runs one check. A quiet one returns as soon as it has started, and its outcome arrives through
// the two connected slots; otherwise the dialog runs modally and its result goes to
// ke_update_closed(). Returns 1 when the dialog cannot be built, set up or started, and 0 for a
// missing address.
int tevqKesaState::keUpdate(bool quiet) {
  if (keUpdateUrl().empty()) {
    // An installation without an update server: the check at start stays
    // silent, the command says what is missing.
    log_.info("%s: no update address configured, no update check", TEV_LOC);
    if (quiet) return 0;
    if (commonIsPackageInstall(keHome())) {
      // The package manager's program folder: an update server would not
      // help, a new package does.
      tevq_stdInfo("%s", ("<qt><p>" + keNewVersionAdvice(keHome(), 0) + "</p></qt>").c_str());
      return 0;
    }
    tevq_stdError("%s",
                  "<qt><p>Für diese Installation ist keine Adresse des "
                  "Aktualisierungs-Servers eingerichtet.</p><p>Bitte tragen Sie die Adresse in "
                  "den Einstellungen ein (<i>'Extras>Einstellungen'</i>) oder wenden Sie sich an "
                  "den Support.</p></qt>");
    return 0;
  }
  // The dialog is made once and reused, so the signals are connected once and a second check does
  // not call the slots twice. A dialog whose constructor failed is deleted without being stored,
  // and the next call tries again.
  if (!keUpdate_.dialog) {
    auto *d = new tevqKesaKeUpdate(true, windowParent_.data());
    if (!d->constructed()) {
      tevq_err("%s: tevqKesaKeUpdate constructor fails", TEV_LOC);
      delete d;
      return 1;
    }
    connect(d, &tevqKesaKeUpdate::updatesFound, this, &tevqKesaState::on_ke_update_found_updates);
    connect(d, &tevqKesaKeUpdate::error, this, &tevqKesaState::on_ke_update_error);
    // Stored before start(), since the slots and keUpdateSetup() fetch the dialog from here and
    // assert that it exists.
    keUpdate_.dialog = d;
  }
  // Repeated for every check, as the settings and the current company may have changed since the
  // dialog was made.
  if (keUpdateSetup(quiet, false, TEV_LOC) != 0) return 1;
  tevqKesaKeUpdate *dke_update = keUpdateDialog();
  if (dke_update->start() != 0) {
    tevq_err("%s: start() fails", TEV_LOC);
    return 1;
  }
  if (quiet) return 0;
  ke_update_closed(tevq_execDialog(dke_update));
  return 0;
}

void tevqKesaState::on_ke_update_found_updates() {
  tevqKesaKeUpdate *dke_update = keUpdateDialog();
  TEVQ_ASSERT(dke_update);
  tevq_beep();
  // With the main window open the user is only told; the dialog is not run and nothing is
  // installed from here.
  if (isWindowOpen()) {
    tevq_stdInfo("%s",
                 "<qt><p>Es steht eine neue Version von KesaOnline zur Verfügung.</p><p>Bitte "
                 "führen Sie bei Gelegenheit eine Aktualisierung durch. (Menüpunkt:  "
                 "<i>'Extras>Programm aktualisieren</i>)'</p></qt>");
    return;
  }
  // Found quietly, installed with the user: the stored proxy values count
  // now whatever the proxy flag says.
  if (keUpdateSetup(false, true, TEV_LOC) != 0) return;
  ke_update_closed(tevq_execDialog(dke_update));
}

void tevqKesaState::on_ke_update_error() {
  tevqKesaKeUpdate *dke_update = keUpdateDialog();
  TEVQ_ASSERT(dke_update);
  tevq_execDialog(dke_update);
}

// Follows a dialog closed with a nonzero result. Either the updater has to run, and the program is
// asked to finish through completeRequested, or the program goes on with reloaded reference data
// and, if ticked, the documents are requested.
void tevqKesaState::ke_update_complete() {
  tevqKesaKeUpdate *dke_update = keUpdateDialog();
  TEVQ_ASSERT(dke_update);
  if (dke_update->startUpdater()) {
    // The updater replaces files of the program folder. Where that folder
    // belongs to the administrator, the program stays open and says so.
    for (const std::string &dir : {keHome_, keHome_ + "/etc"}) {
      // Both folders are tested before the updater is started. The first one that is not writable
      // ends the step, with neither a start nor completeRequested.
      if (tevqKesaKeUpdate::folderWritable(dir.c_str())) continue;
      log_.error("%s: %s is not writable, the updater is not started", TEV_LOC, dir.c_str());
      tevq_stdError("%s", tevqKesaKeUpdate::notWritableText(dir.c_str()).c_str());
      return;
    }
    if (startKeUpdate() != 0) {
      tevq_err("%s: startKeUpdate() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    emit completeRequested();
    return;
  }
  reloadUpdatedGlobals();
  if (dke_update->showDocumentsChecked()) emit documentsRequested();
}

void tevqKesaState::ke_update_closed(int result) {
  if (result != 0) {
    ke_update_complete();
    return;
  }
  // Closed from its title bar: reference data it installed are the
  // program's from now on all the same.
  reloadUpdatedGlobals();
}

void tevqKesaState::reloadUpdatedGlobals() {
  tevqKesaKeUpdate *dke_update = keUpdateDialog();
  TEVQ_ASSERT(dke_update);
  // reloadGlobals() runs only if the dialog has installed something, so closing it after a check
  // without result leaves the loaded data alone.
  if (dke_update->isInstalled() && reloadGlobals(wd_err_anchor()) != 0) {
    tevq_err("%s: reloadGlobals() fails", TEV_LOC);
    tevq_assert_fail("0", __func__, __LINE__, __FILE_NAME__);
  }
}

// Builds the command line from the settings: options first, each left out when its value is
// missing, then -r and four positional values whose order matters. With company 1234 open and
// nothing else set, the arguments are -f 1234 -r, data directory, update address, report address,
// program folder.
int tevqKesaState::startKeUpdate() {
  const std::string program = keHome_ + "/" + kKeUpdaterName;
  std::vector<std::string> args;
  // A bare name without "=" stands for no password. It is replaced by a NAME=value entry only when
  // proxy, user name and password are all set.
  std::vector<std::string> env{"KE_PROXY_PASSWORD"};  // none inherited
  const ke_xml_config *c = config_;
  if (c && ke_xml_same_text(c->fl_dta_proxy, "1") && keupd_set(c->fl_dta_proxy_addresse)) {
    args.insert(args.end(), {"-p", ke_xml_config_proxy(c)});
    if (keupd_set(c->fl_dta_proxy_username)) {
      // The password goes into the updater's environment, not on its
      // command line.
      args.insert(args.end(), {"-a", c->fl_dta_proxy_username});
      if (keupd_set(c->fl_dta_proxy_userpwd))
        env = {std::string("KE_PROXY_PASSWORD=") + c->fl_dta_proxy_userpwd};
    }
  }
  // Passed on as the stored text; without a setting the option is left out and the default of
  // keUpdateSetup() is not sent.
  if (c && keupd_set(c->dta_timeout)) args.insert(args.end(), {"-t", c->dta_timeout});
  if (isModuleActivate("https", currentFKN_)) args.insert(args.end(), {"-C", usersDir_});
  const std::string fkns = fknString();
  if (!fkns.empty()) args.insert(args.end(), {"-F", fkns});
  if (currentFKN_ > 0) args.insert(args.end(), {"-f", std::to_string(currentFKN_)});
  args.insert(args.end(), {"-r", keDatHome_, keUpdateUrl(), reportUrl(), keHome_});
  std::string error;
  if (ke_start_program_env(program, args, env, &error) != 0) {
    tevq_err("%s: %s; %s", TEV_LOC, program.c_str(), error.c_str());
    return 1;
  }
  log_.info("%s: %s started", TEV_LOC, program.c_str());
  return 0;
}

// Starts the same updater with -d for a data directory: the copy flag as "1" or "0", then the
// present directory, the new one and the program folder. No proxy or address is passed, so the
// password entry is the bare name.
int tevqKesaState::startKeUpdate(const std::string &newDir, bool copy) {
  const std::string program = keHome_ + "/" + kKeUpdaterName;
  const std::vector<std::string> args{"-r", "-d", copy ? "1" : "0", keDatHome_, newDir, keHome_};
  std::string error;
  if (ke_start_program_env(program, args, {"KE_PROXY_PASSWORD"}, &error) != 0) {
    tevq_err("%s: command (%s -r -d %s %s %s %s) failed: %s", TEV_LOC, program.c_str(),
             copy ? "1" : "0", keDatHome_.c_str(), newDir.c_str(), keHome_.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
