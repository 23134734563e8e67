// The main window's other commands: imports and exports, change of user,
// renaming the company number and the period, lifting a company write lock,
// moving the data directory, wizards, backup and restore, remote support,
// settings and help. Each checks its own preconditions again (the menu state
// may be stale), opens its window through tevqKesaWindows and asks the main
// window to synchronise when it changed the current company or period.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "globals.h"
#include "ke_start_program.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaImp.h"
#include "tevqKesaNav.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

// Shared by onlySampleFirma(), which recognises the sample company by it, and start_wizard(),
// which looks for it before writing it.
constexpr int kSampleFkn = 299998;
// Identifies this installation's remote-support program in its default name.
constexpr const char *kTeamViewerId = "kesa";

// The deletion questions put "Ja" first and go on only with this value, so any other result counts
// as a refusal.
constexpr int kAskButton1 = 10;  // tevq_ask: the first button
constexpr int kAskButton2 = 11;  // tevq_ask: the second button

void setAppFkn(int fkn) {
  if (tevQApplication *app = tevQApplication::instance()) app->setFkn(fkn);
}

// The kinds of company data exports an import dialog reports.
bool isCompanyExport(const std::string &kind) {
  // At least one character must follow "exp"; the loop then admits digits only, so "exp" and
  // "exp7a" are both refused before atoi() runs.
  if (kind.size() < 4 || kind.compare(0, 3, "exp") != 0) return false;
  for (size_t i = 3; i < kind.size(); ++i)
    if (kind[i] < '0' || kind[i] > '9') return false;
  int n = atoi(kind.c_str() + 3);
  // Accepts exp2 to exp13, exp15 and exp16. For example, "exp12" gives 12 and passes, while "exp1"
  // and "exp14" do not.
  return (n >= 2 && n <= 13) || n == 15 || n == 16;
}

}  // namespace

tevqKesaWindows *tevqKesaState::windows() {
  if (!windows_) windows_ = std::make_unique<tevqKesaWindowsStandIn>(this);
  return windows_.get();
}

void tevqKesaState::setWindows(tevqKesaWindows *w) { windows_.reset(w); }

// True means only that the window was constructed; whether the user confirmed it is in
// result->accepted, which callers must check themselves. With show false a constructor failure is
// recorded but not displayed, for callers that report errors in their own way.
bool tevqKesaState::runWindow(tevqKesaWindow which, const tevqKesaWindowArgs &args,
                              tevqKesaWindowResult *result, bool show) {
  *result = tevqKesaWindowResult();
  // A failing open() returns without a message from here, unlike a failed constructor below.
  if (windows()->open(which, windowParent_.data(), args, result) != 0) return false;
  if (result->constructed) return true;
  tevq_err("%s: %s constructor fails", TEV_LOC, tevqKesaWindowsStandIn::className(which));
  if (show) tevq_internalError(TEV_LOC);
  return false;
}

// Shared precondition of the data-import commands: the period is writable, no window is open and a
// company is current.
bool tevqKesaState::importGuard() const {
  return !isReadOnly() && !isWindowOpen() && currentFKN_ > 0;
}

// Reads the current members, so setCurrent() has to come first or the log names the previous
// company. March 2024 is written as "MONTH: 03 --- YEAR: 2024".
void tevqKesaState::logPeriodLine() {
  log_.info("--- MONTH: %02d --- YEAR: %04d --- FKN: %d ---", currentMonth_, currentYear_,
            currentFKN_);
}

// True only for a key ring with exactly one company, the sample one. A second entry, an empty list
// or a missing number gives false.
bool tevqKesaState::onlySampleFirma() const {
  const ke_xml_keyring *ring = glob_ ? glob_->keyring : nullptr;
  if (!ring || !ring->firma_list || ring->firma_list->next) return false;
  auto *f = static_cast<const ke_xml_key_firma *>(ring->firma_list->v);
  return f && f->fkn && atoi(f->fkn) == kSampleFkn;
}

// --- imports -----------------------------------------------------------------

int tevqKesaState::import(const char *files, bool quiet, bool *completeAfter) {
  // Returns 1 on failure and 0 otherwise, which includes a cancelled dialog. The flag is cleared
  // first so that it is defined on each way out; only a "ke_upd" package sets it.
  if (completeAfter) *completeAfter = false;
  tevqKesaWindowResult r;
  // Quiet mode needs file names; without them the dialog opens even if quiet is set.
  if (files && *files && quiet) {
    // The packages (up to 30, each for the current company) without the dialog.
    if (tevqKesaImp::imp(this, files) != 0) {
      tevq_err("%s: imp() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  tevqKesaWindowArgs args;
  args.files = files && *files ? files : nullptr;
  if (windows()->open(tevqKesaWindow::Import, windowParent_.data(), args, &r) != 0) {
    tevq_err("%s: imp() fails", TEV_LOC);
    return 1;
  }
  if (!r.constructed) {
    tevq_err("%s: tevqKesaImp constructor fails", TEV_LOC);
    return 1;
  }
  if (!r.accepted) return 0;
  // The current company changes only if the import names a complete target: number, year and month
  // must all be above zero.
  if (isCompanyExport(r.kind) && r.fkn > 0 && r.year > 0 && r.mo > 0) {
    // The new period is set before syncCurrent(), which works on the current one.
    setCurrent(r.fkn, r.year, r.mo);
    syncCurrent(true);
    log_.info("t.e.v. backup imported");
    setAppFkn(r.fkn);
    logPeriodLine();
  } else if (r.kind == "listpack" || r.kind == "listpack_kkpre") {
    // Number 11 is the list import's entry in kCinfoNames. Switching this notice off does not stop
    // the list window below from opening.
    showConditionalInfo(
        11, false,
        "<html>Die Abrechnungslisten wurden erfolgreich importiert und werden sofort "
        "angezeigt.<br/><br/>Die Listen können Sie später auch unter <i>Extras>Listen und "
        "Dokumente</i> beim entsprechenden Abrechnungszeitraum finden.</html>");
    tevqKesaWindowArgs lv;
    lv.fkn = r.fkn;
    lv.year = r.year;
    lv.mo = r.mo;
    lv.run = r.run;
    tevqKesaWindowResult shown;
    // Opened with show false: the caller reports the returned 1, so the user is not told twice.
    if (!runWindow(tevqKesaWindow::Lists, lv, &shown, false)) return 1;
  } else if (r.kind == "ke_upd") {
    if (completeAfter) *completeAfter = true;
  }
  return 0;
}

void tevqKesaState::on_import() {
  if (isModuleActivate("ass_import")) {
    import_wizard();
    return;
  }
  bool quit = false;
  if (import(nullptr, false, &quit) != 0) {
    tevq_err("%s: import() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // Emitted only after import() has returned and its dialog is finished with.
  if (quit) emit completeRequested();
}

void tevqKesaState::import_wizard() {
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::ImportWizard, {}, &r, false);
  // Looks at the error count instead of runWindow()'s result, so errors recorded while the wizard
  // ran are reported as well.
  if (tevq_errCount() > 0) tevq_internalError(TEV_LOC);
}

void tevqKesaState::start_wizard() {
  tevqKesaWindowResult r;
  if (runWindow(tevqKesaWindow::StartWizard, {}, &r, false) && r.accepted) {
    // The wizard only returns a choice; the work starts here, after its window is done. Choices
    // without a case do nothing.
    switch (r.choice) {
      case 1: emit commandRequested(KE_CMD_NEW_FIRMA); break;
      case 3: on_import(); break;
      case 4: on_restore(); break;
      case 5:
        // The sample company is written only when the company tree does not have it yet, so
        // existing sample data is not written over.
        if (spool_ && !spool_->exists(kSampleFkn, 0, 0) && writeSampleFirma(wd_err_anchor()) != 0)
          tevq_err("%s: writeSampleFirma() fails", TEV_LOC);
        break;
      default: break;
    }
  }
  if (tevq_errCount() > 0) tevq_internalError(TEV_LOC);
}

void tevqKesaState::on_start_wizard() { start_wizard(); }

// --- windows without further work -----------------------------------------------

void tevqKesaState::on_show_diff_prot() {
  // The open windows are saved first, so that the protocol shows what they hold.
  if (save(true, true, nullptr) != 0) {
    // saveToldClerk() true means the user already knows why saving failed, so no internal error is
    // added.
    if (saveToldClerk()) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::DiffProt, {}, &r);
}

void tevqKesaState::on_config() {
  tevqKesaWindowResult r;
  if (!runWindow(tevqKesaWindow::Config, {}, &r)) return;
  // Written whenever the window was constructed, without asking for r.accepted.
  if (wrConfig(true) != 0) {
    tevq_err("%s: wrConfig() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  emit raiseRequested();
}

void tevqKesaState::on_show_notes() {
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::NoteView, {}, &r);
}

void tevqKesaState::on_abst() {
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::Abst, {}, &r);
}

void tevqKesaState::on_prf() {
  if (prf(nullptr) != 0) {
    tevq_err("%s: prf() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaState::on_data_exp() {
  tevqKesaWindowResult r;
  if (runWindow(tevqKesaWindow::DataExp, {}, &r)) emit raiseRequested();
}

void tevqKesaState::on_hign() {
  // Without a loaded company there is nothing to save, and the window opens directly.
  if (firma_ && save(true, false, nullptr) != 0) {
    if (saveToldClerk()) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::Hign, {}, &r);
}

void tevqKesaState::on_menu_develop_wiki_load() {
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::DevelopWikiLoad, {}, &r);
}

void tevqKesaState::on_online_help() { onlineHelp(nullptr, false); }

void tevqKesaState::on_ke_update() {
  tevqKesaWindowResult r;
  // Calls open() directly instead of runWindow(), so that a failed call and a failed constructor
  // end in the same message.
  if (windows()->open(tevqKesaWindow::KeUpdate, windowParent_.data(), {}, &r) != 0 ||
      !r.constructed) {
    tevq_err("%s: keUpdate() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaState::on_backup() {
  if (!userIsRoot()) return;
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::Backup, {}, &r);
}

// --- data-import submenu ------------------------------------------------------------

void tevqKesaState::on_data_imp_imp() {
  if (!importGuard()) return;
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::DataImp, {}, &r);
}

void tevqKesaState::on_dls_import() {
  // Needs its module in addition to the common import guard, so a stale menu entry has no effect.
  if (!importGuard() || !isModuleActivate("dls_imp")) return;
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::DlsImport, {}, &r);
}

void tevqKesaState::on_data_imp_del() {
  if (!importGuard()) return;
  if (tevq_ask("Ja, löschen", "Nein, Abbruch", nullptr, 2, "%s",
               "Alle in diesen Abrechnungszeitraum importierten Umsatzdaten werden "
               "gelöscht.\nSind Sie Sicher?") != kAskButton1)
    return;
  tevqKesaWindowResult r;
  if (windows()->open(tevqKesaWindow::DataImpDel, windowParent_.data(), {}, &r) != 0 ||
      !r.constructed) {
    tevq_err("%s: del fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaState::on_data_imp_stamm_del() {
  // The guard and the module are checked before the question, so the user is not asked about
  // something that cannot be done.
  if (!importGuard() || !isModuleActivate("kunde_quellmark")) return;
  if (tevq_ask("Ja, löschen", "Nein, Abbruch", nullptr, 2, "%s",
               "Alle Stammdaten in diesen Abrechnungszeitraum werden auf den Stand vor dem "
               "Import zurückgesetzt.\nSind Sie Sicher?") != kAskButton1)
    return;
  tevqKesaWindowResult r;
  if (windows()->open(tevqKesaWindow::KundeQuellmarkUndo, windowParent_.data(), {}, &r) != 0 ||
      !r.constructed) {
    tevq_err("%s: undoImport() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaState::on_data_imp_wizard() {
  if (!importGuard()) return;
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::ImportAssistent, {}, &r);
}

void tevqKesaState::on_data_imp_wizard_del() {
  if (!importGuard()) return;
  if (tevq_ask("Ja, löschen", "Nein, Abbruch", nullptr, 2, "%s",
               "Alle durch den Stammdaten-Assistenten importierte Daten werden gelöscht.\nSind "
               "Sie sicher?") != kAskButton1)
    return;
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::ImportAssistentDelete, {}, &r);
}

// --- restore, SEPA, remote support ------------------------------------------------

void tevqKesaState::on_restore() {
  // Only the main user may restore; for others the command ends without a message.
  if (!userIsRoot()) return;
  // With this module the import wizard takes the place of the restore window, as it does for
  // on_import().
  if (isModuleActivate("ass_import")) {
    import_wizard();
    return;
  }
  tevqKesaWindowResult r;
  if (!runWindow(tevqKesaWindow::Restore, {}, &r) || !r.accepted) return;
  // The restored companies are read into the company tree first.
  if (spool_ && spool_->sync() != 0) {
    tevq_err("%s: tevqKesaSpool::sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Must follow sync(), or the restored companies would not be found. Without a spool the number
  // stays 0, which also keeps the next condition from using the null pointer.
  const int fkn = spool_ ? spool_->getFirstFkn(true) : 0;
  int year = 0, mo = 0;
  if (fkn > 0 && spool_->getLastZr(fkn, &year, &mo)) {
    setCurrent(fkn, year, mo);
    log_.info("backup restored");
    setAppFkn(fkn);
    logPeriodLine();
    syncCurrent(true);
  }
  tevqKesaWindowResult closed;
  // Also done when no company with a period was found, since the restore itself took place.
  runWindow(tevqKesaWindow::CloseLists, {}, &closed, false);
}

void tevqKesaState::on_sepa_wizard() {
  // Nothing to convert without a company, or when it uses IBAN and BIC already.
  if (currentFKN_ <= 0 || !firma_ || ke_xml_same_text(firma_->fl_sepa, "on")) return;
  tevqKesaWindowResult r;
  // show is false because the error count below already covers a failed constructor; otherwise the
  // user would see two messages.
  if (runWindow(tevqKesaWindow::SepaWizard, {}, &r, false)) syncCurrent(true);
  if (tevq_errCount() > 0) tevq_internalError(TEV_LOC);
}

void tevqKesaState::on_team_viewer() {
  std::string program;
  // A program set in the configuration wins. Otherwise the default name is built below keHome_:
  // with /opt/ke it is /opt/ke/TeamViewerQS_de-kesa.
  if (config_ && config_->fl_prog_team_viewer && *config_->fl_prog_team_viewer)
    program = config_->fl_prog_team_viewer;
  else
    program = keHome_ + "/TeamViewerQS_de-" + kTeamViewerId;
  std::string error;
  if (ke_start_program(program, {}, &error) == 0) return;
  // A missing or broken remote-support program is no internal error: the
  // program log keeps the cause, the user gets the hint alone.
  log_.error("%s: %s; %s (code %d)", TEV_LOC, program.c_str(), error.c_str(), 1);
  tevq_stdInfo("%s",
               "<qt><p>Der TeamViewer konnte nicht gestartet werden.</p><p>Bitte stellen Sie "
               "sicher, dass das Programm TeamViewer installiert ist, ggf. muss das Programm "
               "manuell unter <i>'Einstellungen>Programme'</i> verknüpft werden.</p></qt>");
}

// --- user, renames, lock, data directory ---------------------------------------------

void tevqKesaState::on_logout() {
  // Logging out saves the state and the window list before the login window opens, because both
  // belong to the user who is leaving. Only an accepted login replaces the current company and
  // period; a cancelled one returns with them unchanged.
  tev_el_estack *st = wd_err_anchor();
  if (saveState(st) != 0 || wrWinlist(st) != 0) tevq_internalError(TEV_LOC);
  // The user file is saved: its key goes (a cancelled login derives it
  // again at the next save).
  userKeyForget();
  tevqKesaWindowResult r;
  if (!runWindow(tevqKesaWindow::Login, {}, &r) || !r.accepted) return;
  if (secureUserFile(st) != 0) tevq_internalError(TEV_LOC);

  int fkn = 0, year = 0, mo = 0;
  const ke_xml_user *u = glob_ ? glob_->user : nullptr;
  if (u && u->last_fkn && *u->last_fkn) {
    fkn = atoi(u->last_fkn);
    year = u->last_year ? atoi(u->last_year) : 0;
    mo = u->last_mo ? atoi(u->last_mo) : 0;
    // Falls back step by step. If only the remembered period is gone, the company stays; if the
    // company is gone too, the first one is taken. Either way year and month become 0, which asks
    // for the last period below.
    if (!spool_->exists(fkn, year, mo)) {
      if (!spool_->exists(fkn, 0, 0)) fkn = spool_->getFirstFkn(true);
      year = mo = 0;
    }
  } else {
    fkn = spool_->getFirstFkn(true);
  }
  // Checked after the fallback, so it also covers a company the user did not choose. A refused
  // company sets all three values to 0 and skips the period search.
  if (fkn > 0 && !isPermitted(TEVQ_KESA_PERM_FKN, fkn)) fkn = year = mo = 0;
  // Both are 0 when no usable period was remembered, and the company's last period is taken
  // instead.
  if (fkn > 0 && year == 0 && mo == 0) {
    bool r2 = spool_->getLastZr(fkn, &year, &mo);
    TEVQ_ASSERT(r2);
  }
  setCurrent(fkn, year, mo);
  log_.info("user logged out");
  setAppFkn(fkn);
  logPeriodLine();
  syncCurrent(true);
  spool_->syncNames(0);
  tevqKesaWindowResult closed;
  runWindow(tevqKesaWindow::CloseLists, {}, &closed, false);
  // Loads the list of the user now logged in, after the company and period are in place;
  // wrWinlist() above saved the previous user's.
  if (loadWinlist(st) != 0) tevq_internalError(TEV_LOC);
}

void tevqKesaState::on_fkn_rename() {
  tevqKesaWindowResult r;
  if (!runWindow(tevqKesaWindow::FknRename, {}, &r) || !r.accepted) return;
  const int newFkn = r.fkn;
  // An accepted window must deliver a valid number, because the company is renamed to it next.
  TEVQ_ASSERT(newFkn > 0);
  // Needs the old number from currentFKN_, so it runs before setCurrent(). On failure the old
  // company stays current.
  if (spool_->renameFKN(currentFKN_, newFkn, wd_err_anchor()) != 0) {
    tevq_err("%s: renameFKN() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // The company's write lock went with its folder.
  if (fknLocked_ == currentFKN_) fknLocked_ = newFkn;
  setCurrent(newFkn, currentYear_, currentMonth_);
  log_.info("FKN renamed");
  setAppFkn(newFkn);
  logPeriodLine();
  if (spool_->sync() != 0) {
    tevq_err("%s: tevqKesaSpool::sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // Reached even if the re-reading failed: the rename is already done, so the windows must change
  // to the new number.
  syncCurrent(true);
  showConditionalInfo(13, false, "<html>Die Firmenkennnummer wurde erfolgreich geändert.</html>");
}

void tevqKesaState::on_zr_rename() {
  tevqKesaWindowResult r;
  if (!runWindow(tevqKesaWindow::ZrRename, {}, &r) || !r.accepted) return;
  // Uses the old period from the current members, so setCurrent() may follow only after success.
  // The company number does not change here, which is why setAppFkn() is not needed.
  if (spool_->renameZr(currentFKN_, currentYear_, currentMonth_, r.year, r.mo,
                       wd_err_anchor()) != 0) {
    tevq_err("%s: renameZr() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  setCurrent(currentFKN_, r.year, r.mo);
  if (spool_->sync() != 0) {
    tevq_err("%s: tevqKesaSpool::sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  syncCurrent(true);
  showConditionalInfo(12, false,
                      "<html>Der Abrechnungszeitraum wurde erfolgreich geändert.</html>");
}

void tevqKesaState::on_menu_fkn_unlock() {
  if (currentFKN_ <= 0 || !spool_) return;
  // Here -1 stands for "no lock". Without the lock module isFirmaLocked() is not called, the value
  // remains and the user gets the notice below.
  int pid = -1;
  // Without the lock module no program locks a company.
  if (isModuleActivate("fkn_lock") && isFirmaLocked(currentFKN_, &pid) != 0) {
    tevq_err("%s: isFirmaLocked() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // A lock held by this very process is not lifted either; the command is meant for locks of other
  // programs.
  if (pid == -1 || pid == processId()) {
    // The clerk learns that there was nothing to lift.
    tevq_stdInfo("Die Firma %06d ist von keinem anderen Programm zum Schreiben gesperrt. Es gibt "
                 "keine Schreibsperre aufzuheben.",
                 currentFKN_);
    return;
  }
  // The buttons are the other way round from the deletion questions: "Abbrechen" comes first, so
  // going on is the second button.
  if (tevq_ask("Abbrechen", "Ja, Sperre aufheben", nullptr, 1, "%s",
               "Wenn Sie die Schreibsperre aufheben, müssen Sie sicher sicher sein, dass kein "
               "andererer Anwender zur Zeit auf die Daten zugreift, bzw. KesaOnline geöffnet "
               "hat.\n\nSind Sie sicher?") != kAskButton2)
    return;
  breakFirmaLock();
  if (fknLocked_ != -1) return;  // not lifted (the error was shown)
  // Logs the process number read before the lock was broken, so the record shows whose lock it
  // was.
  log_.info("company %06d: write lock of process %d lifted", currentFKN_, pid);
  syncCurrent(false);
  tevq_stdInfo("Die Schreibsperre der Firma %06d wurde aufgehoben.", currentFKN_);
}

void tevqKesaState::on_mv_data() {
  tevqKesaWindowResult r;
  if (!runWindow(tevqKesaWindow::MvData, {}, &r) || !r.accepted) return;
  // Line ends are removed from the chosen path, so it is passed on as a single line: "/data/ke\n"
  // becomes "/data/ke".
  std::string dir;
  for (char c : r.path)
    if (c != '\n' && c != '\r') dir += c;
  tevqKesaWindowArgs args;
  args.path = dir;
  // The window reports "path only" while the updater takes "copy", hence the negation.
  args.copy = !r.pathOnly;
  tevqKesaWindowResult started;
  if (windows()->open(tevqKesaWindow::UpdaterMove, windowParent_.data(), args, &started) != 0 ||
      !started.constructed) {
    tevq_err("%s: startKeUpdate(%s) fails", TEV_LOC, dir.c_str());
    tevq_internalError(TEV_LOC);
  }
  emit completeRequested();
}

// --- navigation and help ------------------------------------------------------------

void tevqKesaState::on_focusNav() {
  // Null when there is no navigation window or it is of another type; the command then does
  // nothing.
  auto *nav = qobject_cast<tevqKesaNav *>(navWindow());
  if (!nav) return;
  nav->setFocus();
  nav->raise();
  nav->focusAw();
}

void tevqKesaState::on_debug_help() {
  const std::string help = keHome_ + "/etc/help.xml";
  std::error_code ec;
  // With the error code argument a failed check does not throw. A missing help.xml is no error
  // here and ends the command quietly.
  if (!std::filesystem::exists(help, ec)) return;
  log_.info("%s: initHelp(%s)", TEV_LOC, help.c_str());
  tevQApplication *app = tevQApplication::instance();
  // Loads the file again into the running application. The lines logged before and after show in
  // the program log whether loading was completed.
  if (app && app->initHelp(help.c_str()) != 0) {
    tevq_err("%s: initHelp() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  log_.info("%s: initHelp() done", TEV_LOC);
}

void tevqKesaState::on_online_documents() {
  tevq_err("%s: compiled without HAVE_TEVQT_DOCUMENTS", TEV_LOC);
  tevq_internalError(TEV_LOC);
}

void tevqKesaState::dhelp_closed() { log_.info("%s", TEV_LOC); }
