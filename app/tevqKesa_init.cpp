// The start-up sequence of the main window, run once from the event loop.

#include <filesystem>
#include <memory>

#include <openssl/crypto.h>

#include <QCoreApplication>
#include <QRect>
#include <QTranslator>

#include "dc2_iban.h"
#include "globals.h"
#include "ke_unattended.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tev_xml2_cel.h"
#include "tev_estack.h"
#include "tevqKesa.h"

#include "tevqKesaConfigSecFirma.h"
#include "tevqKesaConvSpoolImport.h"
#include "tevqKesaHandoff.h"
#include "tevqKesaPortal.h"
#include "tevqKesaLogin.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaWinPos.h"
#include "tev_file_nofollow.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_qt_translations.h"
#include "tevq_std.h"

namespace {

constexpr const char *kInstallationText =
    "<p>Die KesaOnline Installation ist fehlerhaft.</p><p>Bitte nehmen Sie eine Neuinstallation "
    "mit der aktuellen Version von unserer Webseite <i>%s</i> vor.</p><p>Wenn das Problem "
    "dadurch nicht gelöst wird, übermitteln Sie uns bitte den Fehlerbericht der im Anschluss "
    "angezeigt wird oder setzen Sie sich mit unserer Hotline in Verbindung.</p>";

}  // namespace

void tevqKesa::init() {
  if (initDone_) return;
  initDone_ = true;
  tev_el_estack *estack = wd_err_anchor();

  // A data directory of the previous release is converted after the login;
  // until then the installation check expects its company tree.
  tevqKesaConvSpoolImport::setLog(&state_->programLog());
  auto conv = std::make_unique<tevqKesaConvSpoolImport>(
      state_, state_->runMode() != RUN_MODE_NONE ? state_->runFkn() : 0);
  const bool convRequired = conv->isRequired();
  if (state_->verifyInstallation(convRequired, estack) != 0) {
    // An entry planted in the data directory is named (startFailure), not
    // taken for a damaged installation.
    if (tev_nofollow_refusal_on(estack).empty())
      tevq_stdError(kInstallationText, "https://www.kesa-online.de");
    startFailure("verifyInstallation()");
  }
  if (state_->keUpdateCleanup() != 0) {
    tevq_err("%s: keUpdateCleanup() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  std::string qm = std::string(state_->keHome()) + "/etc";
  auto *translator = new QTranslator(this);
  if (translator->load(QStringLiteral("ke_de.qm"), QString::fromLocal8Bit(qm.c_str())))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
  if (!tevq_installQtTranslations())
    state_->programLog().warning("%s: Qt's German translations (qtbase_de.qm) not found", TEV_LOC);
  std::string help = std::string(state_->keHome()) + "/etc/help.xml";
  if (std::filesystem::exists(help)) {
    if (tevQApplication *app = tevQApplication::instance(); app && app->initHelp(help.c_str())) {
      tevq_err("%s: initHelp() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  }
  {
    tevqBusy busy;
    if (state_->loadGlobalData(estack) != 0) startFailure("loadGlobals()");
  }
  if (state_->loadUserInfo(estack) != 0) startFailure("loadUserInfo()");
  Globals *g = state_->globals();
  g->flags = static_cast<unsigned>(state_->flags());
  if (state_->runMode() != RUN_MODE_NONE) g->flags |= KE_START_FL_RUN_MODE;

  {
    tevqKesaLogin login(state_, state_->userInfoList());
    login.setKeyringUpdateRoot([this] { return state_->keyringUpdateRoot(wd_err_anchor()); });
    // A data directory made at this start: its administrator logs in with
    // the password just set.
    const std::string first = state_->takeFirstLoginPassword();
    const bool silent = login.tryDefault() || login.tryRoot(first.c_str());
    OPENSSL_cleanse(const_cast<char *>(first.data()), first.size());
    if (!silent && tevq_execDialog(&login) == 0) {
      // A run mode has nobody to log in: where a file of the data directory
      // is closed to this user, that is why (exit 1, as for every data
      // directory that cannot be used).
      if (state_->runMode() != RUN_MODE_NONE) stopWithoutAccess(state_->datHome());
      state_->setExitCode(4);
      state_->setQuitRequested(true);
      close();
      return;
    }
  }
  if (state_->runMode() != RUN_MODE_NONE) g->flags |= KE_START_FL_RUN_MODE;
  // Packages opened from the desktop while the program runs: taken from the
  // login on (a start that is cancelled at its login takes none), so that
  // their start can end, and imported after the start-up.
  if (state_->runMode() == RUN_MODE_NONE)
    handoff_ = new tevqKesaHandoff(
        this, [this] { return state_->cmdEnabled(KE_CMD_IMPORT); },
        [this](const std::string &file) { importHandedOver(file); });
  // A user file of an older form (in the clear, or keyed with the password
  // itself) is written in the current form now.
  if (state_->secureUserFile(estack) != 0) {
    tevq_err("%s: secureUserFile() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }

  if (convRequired) {
    bool cancelled = false;
    if (conv->doit(&cancelled) != 0) startFailure("doit()");
    if (cancelled) {
      complete();
      return;
    }
    if (state_->loadConfig(estack) != 0) startFailure("loadConfig()");
  }
  if ((state_->flags() & KE_START_FL_CLEANUP) && tevqKesaConvSpoolImport::cleanup(state_) != 0) {
    tevq_err("%s: cleanup() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  conv.reset();

  if (state_->openSpool(estack) != 0) startFailure("openSpool()");
  if (state_->userInfoList().empty()) {
    tev_err_push(estack, -1, "%s: user_info_list count 0", TEV_LOC);
    startFailure("loadUserInfo()");
  }
  if (state_->loadWinlist(estack) != 0) tevq_internalError(TEV_LOC);
  QRect r;
  if (state_->getWinPos("main", &r)) {
    tevqKesaSetInnerGeometry(this, r);
  } else {
    resize(790, 550);
  }
  state_->cleanupTmpAtStart();

  // --- run modes: the period of the command line (tevqKesa_runmode.cpp) ---
  if (state_->runMode() != RUN_MODE_NONE) startRunMode();
  if (state_->chooseStartPeriod() != 0) {
    tevq_err("%s: the company %d has no payroll period", TEV_LOC, state_->currentFkn());
    tevq_internalError(TEV_LOC);
    state_->setCurrent(0, 0, 0);
  }
  if (tevQApplication *app = tevQApplication::instance()) app->setFkn(state_->currentFkn());
  state_->programLog().info("--- MONTH: %02d --- YEAR: %04d --- FKN: %d ---", state_->currentMo(),
                            state_->currentYear(), state_->currentFkn());
  syncCurrent(true);
  syncLogoutEntry();
  if (tevQApplication *app = tevQApplication::instance())
    app->setBeep(!ke_xml_same_text(state_->config()->fl_in_no_beep, "1"));
  if (g->banken) dc2_banken_list_set(g->banken->bank_list);
  syncNavWindow();
  // The portal: the key-ring entry dialog of the settings, the thread and
  // the polling as configured.
  tevqKesaConfigSecFirma::install();
  if (portal_) {
    portal_->create();
    portal_->initPortalPolling();
  }
  // The start is over: a run mode with a user on a display shows its boxes.
  ke_unattended_started();
  if (!state_->startMessage().empty() && state_->runMode() != RUN_MODE_R)
    tevq_stdInfo("%s", state_->startMessage().c_str());
  // --- the first-start wizard of a user without a company, or the files
  // named on the command line (tevqKesa_cmds.cpp) ---
  if (state_->wantsStartWizard())
    state_->start_wizard();
  else if (state_->runMode() == RUN_MODE_NONE)
    startImport();
  if (handoff_) handoff_->setReady();
  // --- the quiet update check (tevqKesaState_keupdate.cpp) ---
  if (state_->runMode() == RUN_MODE_NONE &&
      ke_xml_same_text(state_->config()->fl_dta_live_update, "1") && state_->keUpdate(true) != 0) {
    tevq_err("%s: keUpdate() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  if (state_->runMode() == RUN_MODE_NONE && state_->openDocs()) openLists(true);
  if (state_->runMode() == RUN_MODE_R) complete();
  // January 2014 was the month of the change to IBAN and BIC: entering or
  // checking that month of a company not converted yet starts with the
  // conversion.
  if ((state_->runMode() == RUN_MODE_E || state_->runMode() == RUN_MODE_P) &&
      state_->currentYear() == 2014 && state_->currentMo() == 1 && !state_->isSepa())
    state_->on_sepa_wizard();
}
