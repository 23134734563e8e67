// The switch to the current company and period (syncCurrent) and what the
// command rules and the caption look at: period info, notes, payroll
// constants, open windows, rights, modules and the company lock.

#include <filesystem>
#include <string>

#include <QLineEdit>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_xgen.h"
#include "tev_estack.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaNav.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

bool isSet(const char *v) { return v && *v; }

}  // namespace

int tevqKesaState::loadCurrentInfo() {
  setCurrentInfo(nullptr);
  if (!spool_ || currentFKN_ <= 0) return 0;
  ke_xml_info *info = spool_->loadInfo(currentFKN_, currentYear_, currentMonth_, wd_err_anchor());
  if (!info) {
    tevq_err("%s: tevqKesaSpool::loadInfo() fails", TEV_LOC);
    return 1;
  }
  setCurrentInfo(info);
  return 0;
}

int tevqKesaState::loadCurrentNotes() {
  ke_xml_note_box_free(notes_);
  notes_ = nullptr;
  notesStamp_ = tev_file_stamp();
  if (!spool_ || currentFKN_ <= 0) return 0;
  std::string dir = spool_->dirName(currentFKN_, 0, 0);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Notes another program writes first are not overwritten either.
    tev_el_estack *st = tev_err_new();
    if (tev_file_stamp_take(path.c_str(), false, &notesStamp_, st) != 0) notesStamp_ = tev_file_stamp();
    tev_err_free(st);
    return 0;
  }
  notes_ = loadNotes(path.c_str(), currentFKN_, wd_err_anchor(), &notesStamp_);
  if (!notes_) {
    tevq_err("%s: loadNotes() fails", TEV_LOC);
    return 1;
  }
  log_.fileLoaded(path.c_str());
  return 0;
}

int tevqKesaState::initMxConst() {
  if (mxConst_ && mxConst_->year == currentYear_) return 0;
  int year = 0;
  tev_el_estack *estack = wd_err_anchor();
  if (curYearMoFallback(&year, nullptr, estack) != 0) {
    tevq_err("%s: curYearMoFallback() fails", TEV_LOC);
    return 1;
  }
  if (mxConst_ && mxConst_->year == year) return 0;
  // The missing constants of this year were reported once already.
  if (!mxConst_ && year == constMissingYear_) return 2;
  constMissingYear_ = 0;
  mx_const_free(mxConst_);
  mxConst_ = nullptr;
  std::string path = keHome_ + "/etc/mx_const_" + std::to_string(year) + ".xml";
  std::error_code ec;
  bool haveFile = std::filesystem::exists(path, ec);
  // An override file that holds another year's constants would pay the
  // period with that year's figures: it fails, and none stay loaded.
  auto ofYear = [&]() {
    if (mxConst_->year == year) return 0;
    tevq_err("%s: mxConst year %04d doesnt match  %04d", TEV_LOC, mxConst_->year, year);
    tevq_err("%s: %s", TEV_LOC, path.c_str());
    mx_const_free(mxConst_);
    mxConst_ = nullptr;
    return 1;
  };
  if (haveFile && isModuleActivate("lconst_ext")) {
    mxConst_ = mx_const_init_file(path.c_str(), 0);
    if (!mxConst_) {
      tevq_err("%s: mx_const_init_file() fails; %s", TEV_LOC, path.c_str());
      return 1;
    }
    return ofYear();
  }
  int missing = 0;
  mxConst_ = mx_const_init(year, &missing, 0);
  if (mxConst_) return 0;
  if (!missing) {
    tevq_err("%s: mx_const_init_y(%04d) fails", TEV_LOC, year);
    return 1;
  }
  if (haveFile) {
    mxConst_ = mx_const_init_file(path.c_str(), 0);
    if (!mxConst_) {
      tevq_err("%s: mx_const_init_file() fails; %s", TEV_LOC, path.c_str());
      return 1;
    }
    return ofYear();
  }
  tevq_stdError(
      "<qt>Das Programm kann nicht für den Abrechnungszeitraum genutzt werden. (keine Konstanten "
      "%04d).<br/><br/>Bitte laden Sie eine aktuelle Version aus dem Internet bzw. setzten Sie "
      "sich bitte mit t.e.v. in Verbindung.</qt>",
      year);
  tevq_err("%s: mx_const_init_y(%04d) NODATAFOUND", TEV_LOC, year);
  constMissingYear_ = year;
  return 2;
}

void tevqKesaState::syncCurrent(bool reload) {
  if (currentFKN_ != 0) {
    const char *failed = nullptr;
    if (reload && loadFirma(true) != 0) failed = "loadFirma()";
    if (!failed && loadCurrentInfo() != 0) failed = "ldCurrentInfo()";
    if (!failed) {
      // The run results, read here for the pages and the new period.
      ldCurrentRet();
      ldCurrentMoRet();
    }
    if (!failed && loadCurrentNotes() != 0) failed = "loadCurrentNotes()";
    if (failed) {
      int year = 0, mo = 0;
      if (runMode_ == RUN_MODE_NONE && spool_ && spool_->getLastZr(currentFKN_, &year, &mo) &&
          year == 0 && mo == 0) {
        // A company without a period the program can open (its period
        // folder planted as a link, say, and named at the start): said so,
        // no internal error.
        tev_err_clear(wd_err_anchor());
        tevq_stdError("<qt><p>Die Firma %06d hat keinen Abrechnungszeitraum, den das Programm "
                      "öffnen kann; sie wird nicht geöffnet.</p></qt>",
                      currentFKN_);
        currentFKN_ = 0;
        syncCurrent(false);
        return;
      }
      if (runMode_ == RUN_MODE_NONE) {
        tevq_err("%s: %s fails", TEV_LOC, failed);
        tevq_internalError(TEV_LOC);
        currentFKN_ = 0;
        syncCurrent(false);
        return;
      }
      tev_err_clear(wd_err_anchor());
    }
  } else {
    freeFirma();
    setCurrentInfo(nullptr);
    ke_xml_note_box_free(notes_);
    notes_ = nullptr;
  }

  // The constants come with the program: a failure here is shown, and the
  // windows that need them find none instead of the program ending.
  // A year without constants has been said already (2).
  const int constRc = initMxConst();
  if (constRc == 1) {
    tevq_err("%s: initMxConst() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  } else if (constRc == 2) {
    tev_err_clear(wd_err_anchor());
  }

  syncReadyForNewAbrechnung();

  lockOwner_ = -1;
  if (currentFKN_ > 0 && isModuleActivate("fkn_lock")) {
    int pid = -1;
    if (isFirmaLocked(currentFKN_, &pid) != 0) {
      tevq_err("%s: isFirmaLocked() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    lockOwner_ = pid;
  }
  emit currentSynced();
}

ke_cmd_input tevqKesaState::cmdInput() const {
  ke_cmd_input in;
  in.runMode = runMode_;
  in.fkn = currentFKN_;
  in.month = currentMonth_;
  if (currentFKN_ != 0 && currentInfo_) {
    in.info = true;
    in.complete = isSet(currentInfo_->complete);
    in.exported = isSet(currentInfo_->ke_export);
    in.isFinal = isSet(currentInfo_->is_final);
  }
  // The period commands' own tests (tevqKesaState_zr.cpp).
  in.readyForNewZr = readyForNewZr_;  // read from the disk by syncCurrent only
  in.zrDeletable = isZRDeletable();
  in.zrRestoreable = isZRRestoreable();
  in.firmaWindow = !firmaWin_.isNull();
  in.persWindow = !persWin_.isNull();
  if (QWidget *nav = navWin_.data()) {
    in.navWindow = true;
    // The selection field of the navigation window.
    auto *n = qobject_cast<tevqKesaNav *>(nav);
    QLineEdit *aw = n ? static_cast<QLineEdit *>(n->awField()) : nullptr;
    in.navAwEmpty = !aw || aw->text().isEmpty();
  }
  bool haveUser = glob_ && glob_->user;
  for (int r = 0; r < 13; ++r) in.rights[r] = haveUser && isPermitted(r);
  in.root = haveUser && userIsRoot();
  in.readOnly = currentFKN_ != 0 && haveUser && isReadOnly();
  in.configLoaded = config_ != nullptr;
  in.userCount = static_cast<int>(userInfoList_.size());
  in.sepa = !firma_ || ke_xml_same_text(firma_->fl_sepa, "on");
  in.onlineHelp = hasOnlineHelp();
  in.modDlsImp = isModuleActivate("dls_imp");
  in.modImp = isModuleActivate("imp");
  in.modKundeQuellmark = isModuleActivate("kunde_quellmark");
  in.modExp = isModuleActivate("exp");
  in.modFknLock = isModuleActivate("fkn_lock");
  in.modDevelop = isModuleActivate("develop");
  in.lockOwner = lockOwner_;
  in.ownPid = processId();
  return in;
}

std::string tevqKesaState::captionText() const {
  ke_cmd_input in = cmdInput();
  ke_cmd_state st = ke_cmd_state_compute(in);
  ke_caption_input c;
  c.runMode = runMode_;
  c.fkn = currentFKN_;
  c.year = currentYear_;
  c.month = currentMonth_;
  c.windowOpen = st.windowOpen;
  if (firma_ && firma_->firma)
    c.name = firma_->firma;
  else if (spool_ && currentFKN_ > 0)
    c.name = spool_->firmaName(currentFKN_);
  c.exported = in.info && in.exported;
  c.lockedByOther = st.lockedByOther;
  return ke_caption(c);
}

void tevqKesaState::setCurrentNotes(ke_xml_note_box *notes) {
  if (notes == notes_) return;
  ke_xml_note_box_free(notes_);
  notes_ = notes;
  notesStamp_ = tev_file_stamp();
}
