// The company and period commands of the main window: new period, change
// of period, run, reopen, delete of a period or company, re-send of the
// latest final run, and the tests that decide which of them are allowed.

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "globals.h"
#include "keRunSend.h"
#include "tevqKesaRunSend.h"
#include "ke_new_zr.h"
#include "ke_prepare_run_adjust.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_format.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevqKesaChangeZR.h"
#include "tevqKesaRun.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaZR.h"

namespace {

// Follows links, so a link to a folder counts as a folder. Null and a failing stat() both give
// false.
bool isDir(const char *path) {
  struct stat st {};
  return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// True for regular files only: a folder, a missing path and null give false.
bool isFile(const char *path) {
  struct stat st {};
  return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Lets a unique_ptr release an info through ke_xml_info_free(), so the loops below can return or
// continue at any point without freeing by hand.
struct InfoFree {
  void operator()(ke_xml_info *i) const { ke_xml_info_free(i); }
};
using InfoPtr = std::unique_ptr<ke_xml_info, InfoFree>;

}  // namespace

// --- period info ------------------------------------------------------------------------

int tevqKesaState::wrCurrentInfo(const char *action) {
  // The caller must have loaded the info. It is written under the current company, year and month,
  // so those must still be the ones it was loaded for. A failure is shown here; the return value 1
  // only tells the caller about it.
  TEVQ_ASSERT(currentInfo_);
  if (spool_->wrInfo(currentFKN_, currentYear_, currentMonth_, currentInfo_, action,
                     wd_err_anchor()) != 0) {
    tevq_err("%s: tevqKesaSpool::wrInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return 1;
  }
  return 0;
}

// Reads the current company and period, so it is called after the switch, when they already name
// the new one.
void tevqKesaState::zrLogPeriod() {
  if (tevQApplication *app = tevQApplication::instance()) app->setFkn(currentFKN_);
  log_.info("--- MONTH: %02d --- YEAR: %04d --- FKN: %d ---", currentMonth_, currentYear_,
            currentFKN_);
}

// The order matters: syncCurrent() loads by the numbers setCurrent() stores. The true makes it
// load the company's data again too, not just the period's.
void tevqKesaState::zrMakeCurrent(int fkn, int year, int month) {
  setCurrent(fkn, year, month);
  syncCurrent(true);
}

// --- command state ----------------------------------------------------------------------

bool tevqKesaState::isFirmaDeletable() const { return currentFKN_ > 0; }

// Two ways lead to true: an exported period that is the company's only one, or a completed period
// that is the latest of its kind.
bool tevqKesaState::isZRRestoreable() const {
  if (currentFKN_ <= 0 || !currentInfo_ || !spool_) return false;
  if (currentInfo_->ke_export && spool_->isOnlyZr(currentFKN_, currentYear_, currentMonth_))
    return true;
  if (!currentInfo_->complete) return false;
  // Months up to 12 must be the company's last period. A further period (month 13 and up) is
  // measured within its own year instead: 13.2023 can still be reopened when 01.2024 exists,
  // provided 13 is the last month of 2023.
  if (currentMonth_ <= 12) {
    int y = 0, m = 0;
    return spool_->getLastZr(currentFKN_, &y, &m) && y == currentYear_ && m == currentMonth_;
  }
  int last = 0;
  return spool_->getLastMo(currentFKN_, currentYear_, &last) && last == currentMonth_;
}

// What can be reopened cannot be deleted, so the two commands are never offered together: a
// completed last period has to be reopened first.
bool tevqKesaState::isZRDeletable() const {
  if (isZRRestoreable() || currentFKN_ <= 0 || !spool_) return false;
  int last = 0;
  // A further period may go although later periods exist: 13.2023 is deletable once 02.2024 is
  // there, as long as 13 is the last month of 2023.
  if (currentMonth_ > 12 && spool_->exists(currentFKN_, currentYear_ + 1, 2) &&
      spool_->getLastMo(currentFKN_, currentYear_, &last) && last == currentMonth_)
    return true;
  // Otherwise only the last period goes, and never the first one, so this command does not leave a
  // company without any period.
  return spool_->isLastZr(currentFKN_, currentYear_, currentMonth_) &&
         !spool_->isFirstZr(currentFKN_, currentYear_, currentMonth_);
}

// False has two meanings, told apart by *unreadable: left untouched, a period is still open; set
// to a path, that info file could not be loaded and estack holds the cause. The scan stops at the
// first of either. A company without period folders counts as ready.
bool tevqKesaState::readyForNewAbrechnung(std::string *unreadable,
                                          tev_el_estack *estack) const {
  if (currentFKN_ <= 0 || !spool_) return false;
  const std::string dir = spool_->dirName(currentFKN_, 0, 0);
  for (const std::string &name : tevqKesaSpool::periodDirs(dir.c_str())) {
    const std::string path = dir + "/" + name + "/" +
                             tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, nullptr);
    InfoPtr info(spool_->loadInfo(path.c_str(), estack));
    if (!info) {
      tev_err_push(estack, -1, "%s: tevqKesaSpool::loadInfo() fails", TEV_LOC);
      *unreadable = path;
      return false;
    }
    // Completed alone is not enough: a period with complete set but no is_final blocks the next
    // one, while an exported period passes without either.
    const bool settled = (info->complete && info->is_final) || info->ke_export;
    if (!settled) return false;
  }
  return true;
}

// For a command the clerk has just chosen: it reads the disk anew and reports an unreadable file
// every time, unlike syncReadyForNewAbrechnung().
bool tevqKesaState::isReadyForNewAbrechnung() const {
  std::string unreadable;
  if (readyForNewAbrechnung(&unreadable, wd_err_anchor())) return true;
  if (!unreadable.empty()) tevq_internalError(TEV_LOC);
  return false;
}

// Stores the answer in readyForNewZr_, which cmdInput() hands to the menus without reading the
// disk again. The scan gets an error stack of its own, so nothing is left on the shared one.
void tevqKesaState::syncReadyForNewAbrechnung() {
  std::string unreadable;
  tev_el_estack *estack = tev_err_new();
  readyForNewZr_ = readyForNewAbrechnung(&unreadable, estack);
  // Every refresh of the menus comes here: a damaged file is shown the first
  // time only, and again once it was readable in between.
  if (unreadable.empty()) {
    unreadableInfos_.clear();
  } else if (unreadableInfos_.insert(unreadable).second) {
    // insert() reports true only for a path not yet in the set, which is what limits the message
    // to the first time.
    if (tevQApplication *app = tevQApplication::instance()) {
      const std::string text = std::string("Ooops! interner fehler bei:\n") + TEV_LOC;
      app->showErrMessage(estack, text.c_str());
    }
  }
  tev_err_free(estack);
}

// The caller owns the returned info and must free it. Null means that no final run exists or that
// an info file could not be loaded; the second case has been shown already, and a best one found
// so far is dropped.
ke_xml_info *tevqKesaState::mostRecentFinalInfo() const {
  if (currentFKN_ <= 0 || !spool_) return nullptr;
  const std::string dir = spool_->dirName(currentFKN_, 0, 0);
  InfoPtr best;
  int bestRank = 0;
  for (const std::string &name : tevqKesaSpool::periodDirs(dir.c_str())) {
    const std::string path = dir + "/" + name + "/" +
                             tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, nullptr);
    InfoPtr info(spool_->loadInfo(path.c_str(), wd_err_anchor()));
    if (!info) {
      tevq_err("%s: tevqKesaSpool::loadInfo() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return nullptr;
    }
    if (!info->complete || !info->is_final) continue;
    // Ranked by year and month, so that a further period after December
    // (months 13 to 30) ranks after December and before the next January.
    const int year =
        info->zr_year ? ke_xml_dec_value(info->zr_year) : atoi(name.substr(0, 4).c_str());
    // Without a month or year in the info the folder name supplies it: the first four characters
    // are the year, the next two the month.
    const int mo = info->zr_mo ? ke_xml_dec_value(info->zr_mo) : atoi(name.substr(4, 2).c_str());
    // 12.2023 gives 202312, 13.2023 gives 202313, 30.2023 gives 202330 and 01.2024 gives 202401.
    const int rank = year * 100 + mo;
    // The comparison is strict, so of two equal ranks the one read first stays. Moving the pointer
    // frees the former best.
    if (rank > bestRank) {
      bestRank = rank;
      best = std::move(info);
    }
  }
  // Gives up ownership without freeing; with nothing found this is null.
  return best.release();
}

bool tevqKesaState::isPersonalFile(const QString &name) {
  return tevqKesaSpool::fileType(name) == SPOOL_FT_PERSONAL;
}

// --- delete -----------------------------------------------------------------------------

int tevqKesaState::doDelete(int fkn, int year, int month) {
  // Year and month 0 delete the whole company, other values one period. Returns 1 only when the
  // spool's delete fails; later failures are shown here, and the switch to another period still
  // takes place.
  TEVQ_ASSERT(spool_);
  {
    // The block ends the busy state before the question about the lists can open.
    tevqBusy busy;
    if (spool_->del(fkn, year, month, wd_err_anchor()) != 0) {
      tevq_err("%s: tevqKesaSpool::del() fails", TEV_LOC);
      return 1;
    }
  }
  freeFirma();
  // Zero for year and month asks for the company as a whole. After the delete of a single period
  // it normally still exists, and its lists and key stay untouched.
  if (!spool_->exists(fkn, 0, 0)) {
    const std::string archive = spool_->archiveDir(fkn, -1, -1, -1, false);
    TEVQ_ASSERT(!archive.empty());
    // The company's key leaves the ring only when no archived lists remain: their folder was not
    // there or has been removed. If the clerk keeps them or the removal fails, the key stays.
    bool dropKey = true;
    if (isDir(archive.c_str())) {
      const int answer = tevq_ask("&Ja, löschen", "&Nein", nullptr, 2,
                                  "Es sind noch Listen für diese Firma gespeichert - wollen Sie "
                                  "diese ebenfalls löschen?");
      // 10 is the first button, here the one that deletes.
      if (answer == 10) {
        if (tev_rmdir(archive.c_str(), wd_err_anchor()) != 0) {
          tevq_err("%s: %s; %s", TEV_LOC, archive.c_str(), tev_err_errno_text("rmdir()"));
          tevq_internalError(TEV_LOC);
          dropKey = false;
        }
      } else {
        dropKey = false;
      }
    }
    if (dropKey && glob_ && glob_->keyring) {
      // Changes the ring in memory only; keyringSave() below writes it to the data directory. If
      // that fails, the error is shown and the deletion goes on.
      keyringDelFirma(glob_->keyring, fkn);
      const ke_xml_user *u = glob_->user;
      const char *ringKey = u ? (u->access && u->access->keyring_key ? u->access->keyring_key
                                                                     : u->keyring_key)
                              : nullptr;
      TEVQ_ASSERT(ringKey);
      if (keyringSave(keDatHome_.c_str(), glob_->keyring, ringKey, glob_->cs_wr,
                      wd_err_anchor()) != 0) {
        tevq_err("%s: keyringSave() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
    }
    // From here on fkn names the company to switch to, no longer the deleted one.
    fkn = spool_->getFirstFkn(true);
  }
  int y = 0, m = 0;
  // Goes to the last period that remains. Without a company y and m stay 0.
  if (fkn > 0) spool_->getLastZr(fkn, &y, &m);
  zrMakeCurrent(fkn, y, m);
  log_.info("firm deleted");
  zrLogPeriod();
  return 0;
}

void tevqKesaState::on_delete_firma() {
  // The right is asked again here: the menu state may be older than the user's rights.
  if (!isFirmaDeletable() || !isPermitted(TEVQ_KESA_PERM_DEL_FIRMA)) {
    tevq_stdError("Sie haben keine Berechtigung, die Firma %d zu löschen.", currentFKN_);
    return;
  }
  // Any answer but the first button ends the command with nothing changed.
  if (tevq_ask("&Ja, Löschen", "&Nein, Abbruch", nullptr, 2,
               "Firma %d löschen - alle Daten gehen verloren?", currentFKN_) != 10)
    return;
  // Two zeros stand for the whole company with all its periods.
  if (doDelete(currentFKN_, 0, 0) != 0) {
    tevq_err("%s: doDelete() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaState::on_delete_abrechnung() {
  // Tested again on the current state, together with the user's right, before anything is asked.
  if (!isZRDeletable() || !isPermitted(TEVQ_KESA_PERM_DEL_ZR)) {
    tevq_stdError("Der Abrechnungszeitraum %02d.%04d kann nicht gelöscht werden.",
                  currentMonth_, currentYear_);
    return;
  }
  // Formatted before the delete, because doDelete() switches to another period: after deleting
  // 05.2023 the members may already say 04.2023, while the closing message must name 05.2023.
  const std::string period = tevq_format(16, "%02d.%04d", currentMonth_, currentYear_);
  if (tevq_ask("&Ja, Löschen", "&Nein, Abbruch", nullptr, 2,
               "Alle von Ihnen eingegeben Daten für den Monat werden gelöscht.\nAbrechnung %s "
               "löschen?",
               period.c_str()) != 10)
    return;
  if (doDelete(currentFKN_, currentYear_, currentMonth_) != 0) {
    tevq_err("%s: doDelete() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  const std::string text =
      tevq_format(256, "Der Abrechnungszeitraum %s wurde gelöscht.", period.c_str());
  showConditionalInfo(5, true, text.c_str());
}

// --- new period and change of period ---------------------------------------------------

void tevqKesaState::on_new_abrechnung() {
  // Reads the period infos from the disk again instead of trusting readyForNewZr_, which dates
  // from the last sync.
  if (!isReadyForNewAbrechnung() || !isPermitted(TEVQ_KESA_PERM_NEW_ZR)) {
    tevq_stdError("Ein neuer Abrechnungszeitraum kann erst angelegt werden, wenn alle "
                  "Abrechnungszeiträume endgültig abgerechnet sind.");
    return;
  }
  if (!ldCurrentMoRet()) {
    // Without the returned results of this period the next one lacks what
    // the computing service carries on (vacation days, eAU answers).
    const int nextMo = currentMonth_ >= 12 ? 1 : currentMonth_ + 1;
    // December and the further periods after it both lead to January: 12.2023 and 13.2023 give
    // 01.2024, 05.2023 gives 06.2023. The result only fills the question's text; the period really
    // created is the one chosen in the dialog below.
    const int nextYear = currentMonth_ >= 12 ? currentYear_ + 1 : currentYear_;
    const std::string text = tevq_format(
        1024,
        "<qt>Sie haben die endgültige Abrechnung für %02d.%04d noch nicht eingelesen. Die "
        "Abrechnungsdaten (.ke2 Datei) haben Sie per E-Mail oder über das tevPortal erhalten und "
        "beinhalten wichtige Informationen, die für den nächsten Monat notwendig sind.<p>Trotzdem "
        "Monat %02d.%04d  anlegen?</qt>",
        currentMonth_, currentYear_, nextMo, nextYear);
    // Here the second button, 11, means yes; every other answer cancels.
    if (AskDialogConditional(TEVQ_KESA_CINFO_NEW_ZR_NO_RET, "Nein, Abbrechen", "Ja, fortsetzen",
                             nullptr, 1, 11, text.c_str()) != 11)
      return;
  }
  tevqKesaZR dlg(cmdParent_, this, currentFKN_);
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return;
  const int year = dlg.year(), mo = dlg.month();
  int rc;
  {
    // The busy state lasts only while the period is created, so it is over before an error message
    // opens.
    tevqBusy busy;
    keNewZrArgs args;
    args.year = year;
    args.mo = mo;
    newZrRunResults(mo, &args);
    rc = keCreateNewZr(this, args, wd_err_anchor());
  }
  if (rc != 0) {
    // One report: its last line names the cause (a full disk, say).
    errMessage("Der neue Abrechnungszeitraum wurde nicht angelegt.", wd_err_anchor());
    tev_err_clear(wd_err_anchor());
    return;
  }
  // Only after the period has been created, since the sync loads its info from the disk. The
  // messages and notes below then speak of the new period.
  zrMakeCurrent(currentFKN_, year, mo);
  const std::string text = tevq_format(
      256, "Der Zeitraum %02d.%04d wurde angelegt und kann bearbeitet werden.", mo, year);
  showConditionalInfo(4, true, text.c_str());
  log_.info("new month created");
  zrLogPeriod();
  // From January 2014 on only IBAN and BIC: a company still on account
  // numbers is converted with the wizard.
  if (currentYear_ == 2014 && currentMonth_ == 1 && !isSepa()) on_sepa_wizard();
  showStartNotes();
}

void tevqKesaState::on_change_abrechnung() {
  if (currentFKN_ <= 0) return;
  // The dialog gets pointers to these copies, so the current period stays unchanged if it is
  // cancelled.
  int year = currentYear_, mo = currentMonth_;
  tevqKesaChangeZR dlg(cmdParent_, this, &year, &mo);
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return;
  // A year of -1 means that no period is to be switched to. Choosing the current one again skips
  // the reload, yet the message and the log line below still follow.
  if (year != -1 && (year != currentYear_ || mo != currentMonth_)) {
    zrMakeCurrent(currentFKN_, year, mo);
    showStartNotes();
  }
  const std::string text = tevq_format(
      256, "Es wurde zum Abrechnungszeitraum %02d.%04d gewechselt.", currentMonth_, currentYear_);
  showConditionalInfo(6, true, text.c_str());
  log_.info("changed to another month");
  zrLogPeriod();
}

// --- run, reopen, re-send -------------------------------------------------------------

void tevqKesaState::on_close_abrechnung() {
  if (currentFKN_ <= 0 || !isPermitted(TEVQ_KESA_PERM_RUN)) {
    tevq_stdError("Sie haben keine Berechtigung, eine Abrechnung zu erstellen.");
    return;
  }
  // What is still to be done for the period comes before the run.
  showStartNotes();
  // Reads the info from the disk again, so the test of complete below sees the stored state.
  if (loadCurrentInfo() != 0) {
    tevq_err("%s: loadCurrentInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Needed only when the period has been completed before. A failed cleanup is shown but does not
  // keep the run dialog from opening.
  if (currentInfo_->complete && kePrepareCleanupEppGen(this) != 0) {
    tevq_err("%s: kePrepareCleanupEppGen() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  tevqKesaRunSendInstall();
  {
    // The inner block destroys the dialog before syncCurrent() replaces the period's data.
    tevqKesaRun dlg(cmdParent_, this);
    tevq_execDialog(&dlg);
  }
  // A run may have completed the period: info, menus and caption follow.
  syncCurrent(false);
}

void tevqKesaState::on_restore_abrechnung() {
  if (!isZRRestoreable() || !isPermitted(TEVQ_KESA_PERM_REOPEN_ZR)) {
    tevq_stdError("Die Abrechnung %02d.%04d kann nicht wieder geöffnet werden.", currentMonth_,
                  currentYear_);
    return;
  }
  // The test above used the info in memory; the changes below start from the one on the disk.
  if (loadCurrentInfo() != 0) {
    tevq_err("%s: loadCurrentInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Taken after the reload, because loadCurrentInfo() replaces currentInfo_.
  ke_xml_info *info = currentInfo_;
  // The two questions exclude each other: this one is for a period neither final nor exported, the
  // next for a final one. A period exported but not final is opened without a question.
  if (!info->is_final && !info->ke_export &&
      tevq_ask("&Ja, öffnen", "&Nein", nullptr, 2,
               "Da noch keine endgültige Abrechnung erfolgt ist, kann der Auftrag wieder geöffnet "
               "werden.<br><br>Abrechnung %02d.%04d öffnen?",
               currentMonth_, currentYear_) != 10)
    return;
  // A final run went to the computing service: opened again, the period
  // needs another final run, so the clerk confirms it.
  if (info->is_final &&
      tevq_ask("&Ja, öffnen", "&Nein", nullptr, 2,
               "Für die Abrechnung %02d.%04d ist bereits eine <b>endgültige</b> Abrechnung "
               "erfolgt. Wird sie wieder geöffnet, muss sie nach den Änderungen erneut "
               "endgültig abgerechnet werden.<br><br>Abrechnung %02d.%04d wieder öffnen?",
               currentMonth_, currentYear_, currentMonth_, currentYear_) != 10)
    return;
  // With ke_export, complete and is_final all emptied the period no longer counts as settled, so
  // no new one can be created until it has been run or exported again.
  ke_xml_set_text(&info->ke_export, nullptr);
  ke_xml_set_text(&info->complete, nullptr);
  // The sequence number is part of the archive folder's lookup: going from 1 to 2 sets the next
  // run apart from the one already archived.
  ke_xml_set_text(&info->seqnr, std::to_string(ke_xml_dec_value(info->seqnr) + 1).c_str());
  ke_xml_set_text(&info->is_final, nullptr);
  if (kePrepareCleanupEppGen(this) != 0) {
    tevq_err("%s: kePrepareCleanupEppGen() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  showConditionalInfo(2, true, "Die Abrechnung wurde geöffnet und kann bearbeitet werden.");
  // Must come before syncCurrent(), which loads the info from the disk again and would otherwise
  // bring back the old state.
  wrCurrentInfo("reopen");
  syncCurrent(false);
}

void tevqKesaState::on_send_abrechnung_again() {
  // Takes over the info, which has to live until the end because its return_mail is passed to the
  // send.
  InfoPtr info(mostRecentFinalInfo());
  if (!info) {
    tevq_stdInfo("Es gibt noch keine endgültige Abrechnung.");
    return;
  }
  // May be 0 when the info names no company; the current one is used then.
  const int fkn = ke_xml_dec_value(info->fkn);
  const int year = ke_xml_dec_value(info->zr_year);
  const int mo = ke_xml_dec_value(info->zr_mo);
  // The info's own sequence number leads to the archive of exactly that run, whichever period is
  // current.
  const std::string path =
      std::string(spool_->archiveDir(fkn > 0 ? fkn : currentFKN_, year, mo,
                                     ke_xml_dec_value(info->seqnr), false)) +
      "/data.ke2";
  if (!isFile(path.c_str())) {
    tevq_stdError("Die Abrechnungsdatei '%s' der Abrechnung %02d.%04d ist nicht mehr vorhanden.",
                  path.c_str(), mo, year);
    return;
  }
  // Comes first because the next line uses what keRunSendInstalled() returns without testing it.
  tevqKesaRunSendInstall();
  keRunSendInstalled()->send(cmdParent_, this, year, mo, path.c_str(), info->return_mail);
}
