// The run modes without a user (-m "mode;fkn;mm/yyyy[;file]"): the
// preparation of the period a calling program asked for, and the run's
// transfer package at the end.
//
// Everything here pushes onto the application's error stack, as the payroll
// code it calls does, so that one stack holds the whole cause.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "firma_files.h"
#include "globals.h"
#include "globals_company.h"
#include "ke_new_zr.h"
#include "ke_prepare_run.h"
#include "ke_prepare_run_adjust.h"
#include "ke_spool_first_period.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_xgen.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_time.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tev_file_nofollow.h"

namespace {

std::string joined(const tev_el_estack *estack) {
  char *t = estack ? tev_err_join(estack, "\n") : nullptr;
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

}  // namespace

int tevqKesaState::prepareRunMode() {
  tev_el_estack *st = wd_err_anchor();
  int rc = 0;
  switch (runMode_) {
    case RUN_MODE_E:
    case RUN_MODE_R: rc = prepareRunModeErf(); break;
    case RUN_MODE_P: rc = prepareRunModePrf(); break;
    case RUN_MODE_A: rc = prepareRunModeAbst(); break;
    default:
      tev_err_push(st, -1, "%s: unknown run_mode %d", TEV_LOC, runMode_);
      return 1;
  }
  if (rc != 0) return 1;
  setCurrent(runFkn_, runYear_, runMonth_);
  if (loadRunModePeriod() != 0) {
    tev_err_push(st, -1, "%s: loadRunModePeriod() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaState::prepareRunModeErf() {
  tev_el_estack *st = wd_err_anchor();
  TEV_ASSERT(spool_);
  const int fkn = runFkn_, year = runYear_, mo = runMonth_;
  setCurrent(fkn, year, mo);

  // 1. The period is there: only what an earlier run generated goes.
  if (spool_->exists(fkn, year, mo)) {
    if (loadRunModePeriod() != 0) {
      tev_err_push(st, -1, "%s: loadRunModePeriod() fails", TEV_LOC);
      return 1;
    }
    if (kePrepareCleanupEppGen(this) != 0) {
      tev_err_push(st, -1, "%s: kePrepareCleanupEppGen() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }

  // 2. Made from the previous period, which is current while it is copied.
  int pyear = 0, pmo = 0;
  if (spool_->getPrevZr(fkn, year, mo, &pyear, &pmo)) {
    setCurrent(fkn, pyear, pmo);
    int rc = loadRunModePeriod();
    if (rc != 0) {
      tev_err_push(st, -1, "%s: loadRunModePeriod() fails", TEV_LOC);
    } else {
      keNewZrArgs args;
      args.year = year;
      args.mo = mo;
      newZrRunResults(mo, &args);
      rc = keCreateNewZr(this, args, st);
      if (rc != 0) tev_err_push(st, -1, "%s: createNewZr() fails", TEV_LOC);
    }
    setCurrent(fkn, year, mo);
    if (rc != 0) return 1;
    log_.info("period %02d/%04d of %06d created from %02d/%04d", mo, year, fkn, pmo, pyear);
    return 0;
  }

  // A run needs data to run: without the period or one before it there is
  // nothing to send, and an empty new company is not made for it.
  if (runMode_ == RUN_MODE_R) {
    tev_err_push(st, -1, "%s: %06d %02d/%04d; nodatafound", TEV_LOC, fkn, mo, year);
    return 1;
  }

  // 3. A new company with a default company record: the period with its
  // company file and info is built beside its place and put there in one
  // rename, so that a crash leaves no period without its files.
  l_xml2_el_firma *firma =
      firmaNewDefault(glob_ ? defLaForYear(glob_->def_la, year) : nullptr);
  char number[16];
  snprintf(number, sizeof number, "%06d", fkn);
  ke_xml_set_text(&firma->fkn, number);
  ke_xml_set_text(&firma->firma, "(neu)");
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, tev_itoa(fkn));
  ke_xml_set_text(&info->zr_year, tev_itoa(year));
  ke_xml_set_text(&info->zr_mo, tev_itoa(mo));
  ke_xml_set_text(&info->create, tev_time_now_str("%d.%m.%Y %H:%M"));
  ke_xml_set_text(&info->seqnr, "1");
  const int rc = keSpoolFirstPeriod(spool_, fkn, year, mo, firma, info, st);
  l_xml2_el_firma_free(firma);
  ke_xml_info_free(info);
  if (rc != 0) {
    // A period without its company file or info cannot be run or numbered.
    tev_err_push(st, -1, "%s: keSpoolFirstPeriod() fails", TEV_LOC);
    return 1;
  }
  const std::string dir = spool_->dirName(fkn, year, mo);
  log_.fileSaved(tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str()));
  spool_->syncNames(fkn);
  return 0;
}

int tevqKesaState::prepareRunModePrf() {
  tev_el_estack *st = wd_err_anchor();
  TEV_ASSERT(spool_);
  const int fkn = runFkn_, year = runYear_, mo = runMonth_;
  if (!spool_->exists(fkn, year, mo)) {
    tev_err_push(st, -1, "%s: nodatafound", TEV_LOC);
    return 1;
  }
  const std::string dir = spool_->dirName(fkn, year, mo);
  const std::string kept = dir + "_e";
  std::error_code ec;
  if (std::filesystem::exists(kept, ec)) return 0;
  if (tev_nofollow_rename(dir.c_str(), kept.c_str(), nullptr) != 0) {
    tev_err_push(st, -1, "%s: %s->%s; %s", TEV_LOC, dir.c_str(), kept.c_str(), strerror(errno));
    return 1;
  }
  if (spool_->sync() != 0) {
    tev_err_push(st, -1, "%s: sync() fails", TEV_LOC);
    restorePrfPeriod(dir, kept);
    return 1;
  }
  if (prepareRunModeErf() != 0) {
    tev_err_push(st, -1, "%s: prepareRunModeErf() fails", TEV_LOC);
    restorePrfPeriod(dir, kept);
    return 1;
  }
  return 0;
}

void tevqKesaState::restorePrfPeriod(const std::string &dir, const std::string &kept) {
  tev_el_estack *st = wd_err_anchor();
  // The entered period comes back: what the failed preparation built in its
  // place is only a copy of the previous period.
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && tev_rmdir(dir.c_str(), st) != 0) {
    tev_err_push(st, -1, "%s: %s stays hidden as %s", TEV_LOC, dir.c_str(), kept.c_str());
    return;
  }
  if (tev_nofollow_rename(kept.c_str(), dir.c_str(), nullptr) != 0) {
    tev_err_push(st, -1, "%s: %s->%s; %s", TEV_LOC, kept.c_str(), dir.c_str(), strerror(errno));
    return;
  }
  log_.info("run mode P: %s restored", dir.c_str());
  if (spool_->sync() != 0) tev_err_push(st, -1, "%s: sync() fails", TEV_LOC);
}

int tevqKesaState::checkRunModeRight() {
  tev_el_estack *st = wd_err_anchor();
  if (isPermitted(TEVQ_KESA_PERM_FKN, runFkn_)) return 0;
  tev_err_push(st, -1, "%s: user '%s' has no right to company %06d", TEV_LOC,
               glob_ && glob_->user && glob_->user->name ? glob_->user->name : "",
               runFkn_);
  return 1;
}

int tevqKesaState::prepareRunModeAbst() {
  tev_el_estack *st = wd_err_anchor();
  TEV_ASSERT(spool_);
  const int fkn = runFkn_, year = runYear_, mo = runMonth_;
  if (!spool_->exists(fkn, year, mo)) {
    tev_err_push(st, -1, "%s: nodatafound", TEV_LOC);
    return 1;
  }
  setCurrent(fkn, year, mo);
  if (loadRunModePeriod() != 0) {
    tev_err_push(st, -1, "%s: loadRunModePeriod() fails", TEV_LOC);
    return 1;
  }
  if (kePrepareCleanupEppGen(this) != 0) {
    tev_err_push(st, -1, "%s: kePrepareCleanupEppGen() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaState::loadRunModePeriod() {
  tev_el_estack *st = wd_err_anchor();
  TEV_ASSERT(spool_);
  if (loadFirma(false) != 0) {
    tev_err_push(st, -1, "%s: loadFirma() fails", TEV_LOC);
    return 1;
  }
  if (loadCurrentInfo() != 0 || !currentInfo_) {
    tev_err_push(st, -1, "%s: %06d %02d/%04d: no period info", TEV_LOC, currentFKN_,
                 currentMonth_, currentYear_);
    return 1;
  }
  if (loadCurrentNotes() != 0) {
    tev_err_push(st, -1, "%s: loadCurrentNotes() fails", TEV_LOC);
    return 1;
  }
  if (initMxConst() != 0) {
    tev_err_push(st, -1, "%s: initMxConst() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaState::writeRunModePackage() {
  if (runFname_.empty()) return 0;
  tev_el_estack *st = wd_err_anchor();
  if (kePrepareRun(this, runFname_.c_str(), nullptr, 0, 0, true, true, false, nullptr, false,
                   nullptr, false, false) != 0) {
    tev_err_push(st, -1, "%s: kePrepareRun(%s) fails", TEV_LOC, runFname_.c_str());
    return 1;
  }
  // As the run dialog: the files take the eAU status the package carried.
  if (keEauMarkedByRun(currentYear_, currentMonth_) && kePrepareRunSetEauStat(this) != 0) {
    tev_err_push(st, -1, "%s: kePrepareRunSetEauStat() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tevqKesaState::reportWithoutUser(const char *text, const tev_el_estack *estack) {
  const std::string lines = joined(estack);
  fprintf(stderr, "%s\n%s\n", text ? text : "", lines.c_str());
  fflush(stderr);
  log_.error("%s", text ? text : "");
  logEstack(estack);
}
