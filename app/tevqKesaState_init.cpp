// Start-up steps of the working state: reference data, company tree and the
// company and period to start with.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "globals.h"
#include "ke_dat_home_cleanup.h"
#include "ke_spool_staging.h"
#include "ke_xml_keyring.h"
#include "mx_const.h"
#include "mx_const_xgen.h"
#include "ke_xml_user.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_time.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"


int tevqKesaState::loadGlobalData(tev_el_estack *estack) {
  Globals *g = loadGlobals(keHome_.c_str(), keDatHome_.c_str(), estack, debug_, false);
  if (!g) {
    tev_err_push(estack, -1, "%s: loadGlobals() fails", TEV_LOC);
    return 1;
  }
  setGlobals(g);
  return 0;
}

int tevqKesaState::openSpool(tev_el_estack *estack) {
  if (!spool_) spool_ = new tevqKesaSpool(this, nullptr);
  // Periods left half built or half replaced by a crash, temporaries of the
  // atomic writer and the unpacked copies of backups and restores in tmp are
  // cleaned up before the companies are listed, by a start that holds the
  // data directory alone: what another program is writing now looks the
  // same. A failure is shown once the lock is shared; the start goes on.
  startedAlone_ = datHomeLock_.acquire(keDatHome_.c_str());
  if (!datHomeLock_.refusedLink().empty()) {
    std::string text = tev_nofollow_refused_text(datHomeLock_.refusedLink().c_str());
    if (text.empty()) text = tev_nofollow_link_text(datHomeLock_.refusedLink().c_str());
    fprintf(stderr, "%s\n", text.c_str());
    log_.error("%s", text.c_str());
  }
  tev_el_estack *cleanupSt = tev_err_new();
  int cleanupRc = 0;
  if (startedAlone_) {
    std::string stamp;
    keDatHomeOpenToGroup(keDatHome_.c_str(), log_, &stamp);
    if (!stamp.empty()) tellDataDirRefusal(stamp);
    if (keSpoolRecoverStaging(spool_, keDatHome_.c_str(), cleanupSt) != 0) cleanupRc = 1;
    if (keDatHomeCleanupWriteFolders(keDatHome_.c_str(), config_, cleanupSt) < 0) cleanupRc = 1;
    sweepTmpDir(true);
  } else {
    log_.info("data directory in use by another program: the start-up clean-up is left to a "
              "start that holds it alone");
  }
  datHomeLock_.share();
  if (cleanupRc != 0) {
    errMessage("Ooops! interner fehler bei:\nkeSpoolRecoverStaging", cleanupSt);
  } else if (cleanupSt->count > 0) {
    // Folders left alone (a link in place of one): named, the start goes on.
    char *lines = tev_err_join(cleanupSt, "\n");
    log_.warning("%s", lines ? lines : "");
    tev_free(lines);
    if (const std::string refused = tev_nofollow_refusal_on(cleanupSt); !refused.empty())
      tellDataDirRefusal(refused);
  }
  tev_err_free(cleanupSt);
  if (spool_->sync() != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::sync() fails", TEV_LOC);
    return 1;
  }
  // A company or period planted as a link (or anything but a folder): named
  // once, and left out of the list.
  for (const std::string &text : spool_->refused()) log_.warning("%s", text.c_str());
  if (!spool_->refused().empty()) tellDataDirRefusal(spool_->refused().front());
  // Key changes cut off by a crash are finished before any company file is
  // read. A failure is shown; the start goes on (the next start tries again).
  if (glob_ && glob_->keyring && glob_->user) {
    tev_el_estack *st = tev_err_new();
    if (spool_->recoverKeyChanges(st) != 0) {
      tev_err_push(st, -1, "%s: tevqKesaSpool::recoverKeyChanges() fails", TEV_LOC);
      errMessage("Ooops! interner fehler bei:\nrecoverKeyChanges", st);
    }
    tev_err_free(st);
  }
  spool_->syncNames(0);
  return 0;
}

int tevqKesaState::verifyInstallation(bool conversionPending, tev_el_estack *estack) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int rc = 0;
  auto abs = [](const std::string &p) {
    std::error_code e;
    fs::path a = fs::absolute(p, e);
    return e ? p : a.lexically_normal().string();
  };
  const std::string users = usersDir_;
  const struct {
    std::string path;
    bool required;
  } folders[] = {
      {keHome_, true},
      {keDatHome_ + (conversionPending ? "/spool24" : "/spool25"), true},
      {keHome_ + "/etc", true},
      {keDatHome_ + "/etc", true},
      {keDatHome_ + "/tmp", true},
      {users, true},
      {keDatHome_ + "/etc/hilfe", false},
  };
  // An entry planted in the data directory where its folders and files
  // belong is named as what it is, not taken for a damaged installation.
  auto refused = [&](const std::string &text) {
    if (text.empty()) return false;
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, text.c_str());
    rc = 1;
    return true;
  };
  refused(tev_nofollow_refused_folder_text((keDatHome_ + "/spool25").c_str()));
  for (const auto &f : folders) {
    if (refused(tev_nofollow_refused_folder_text(f.path.c_str()))) continue;
    if (fs::is_directory(f.path, ec)) continue;
    if (!f.required) continue;
    tev_err_push(estack, -1, "Verzeichnis '%s' existiert nicht!", abs(f.path).c_str());
    rc = 1;
  }
  const std::string prog = keHome_ + "/etc/", dat = keDatHome_ + "/etc/";
  const std::string files[] = {
      dat + KE_GLOBALS_BANKEN, users + "/ke.xml", users + "/ke." KE_KEYRING_SUFFIX,
      prog + "ke_de.qm", prog + "def_la.xml", prog + KE_GLOBALS_PLZ, prog + "angtt2010.xml",
      prog + KE_GLOBALS_FAMT, dat + KE_GLOBALS_SKR03, dat + KE_GLOBALS_SKR04,
      dat + KE_GLOBALS_KK, dat + KE_GLOBALS_BV, dat + KE_GLOBALS_BG, prog + "tev.pub",
      prog + "cert.pem", prog + "cert.key.pem", prog + "cacert.pem",
  };
  for (const std::string &f : files) {
    if (refused(tev_nofollow_refused_text(f.c_str()))) continue;
    if (fs::exists(f, ec)) continue;
    tev_err_push(estack, -1, "Datei '%s' existiert nicht!", abs(f).c_str());
    rc = 1;
  }
  return rc;
}

int tevqKesaState::loadUserInfo(tev_el_estack *estack) {
  bool none = false;
  std::vector<std::string> skipped;
  int rc = ke_user_list_load(keDatHome_.c_str(), &userInfoList_, &none, estack, &skipped);
  // A user whose key ring is refused (a link, a fifo, ... planted in its
  // place) cannot log in either.
  for (auto it = userInfoList_.begin(); it != userInfoList_.end();) {
    const std::string ring = keyringFname(keDatHome_.c_str(), it->name.c_str());
    if (tev_nofollow_refused_text(ring.c_str()).empty()) {
      ++it;
      continue;
    }
    skipped.push_back(ring);
    it = userInfoList_.erase(it);
  }
  // Why each user file left out could not be read: a link or anything else
  // planted in its place, or a file closed to this user.
  std::vector<std::string> why;
  for (const std::string &f : skipped) {
    log_.warning("user file %s cannot be read; the user is left out of the user list", f.c_str());
    if (std::string text = tev_nofollow_refused_text(f.c_str()); !text.empty()) {
      fprintf(stderr, "%s\n", text.c_str());
      log_.warning("%s", text.c_str());
      why.push_back(std::move(text));
    } else if (faccessat(AT_FDCWD, f.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES) {
      why.push_back(f + "; " + tev_err_errno_text("open()"));
    }
  }
  if (rc != 0 && !none) {
    tev_err_push(estack, -1, "%s: ke_user_list_load() fails", TEV_LOC);
    return 1;
  }
  // Nobody could log in: the data directory cannot be used as it is.
  if (userInfoList_.empty() && !why.empty()) {
    for (const std::string &w : why) tev_err_push(estack, -1, "%s: %s", TEV_LOC, w.c_str());
    return 1;
  }
  return 0;
}

int tevqKesaState::keyringUpdateRoot(tev_el_estack *estack) {
  TEV_ASSERT(glob_ && glob_->user && glob_->keyring);
  TEV_ASSERT(tev_str_coll(glob_->user->name, "ke") == 0);
  ke_xml_keyring *root = glob_->keyring;
  bool added = false;
  for (xml2_list *l = root->user_list; l; l = l->next) {
    auto *pui = static_cast<ke_xml_key_user *>(l->v);
    TEV_ASSERT(pui);
    if (tev_str_coll(pui->name, "ke") == 0) continue;
    ke_xml_keyring *ring = keyringLoad(keDatHome_.c_str(), pui->name, pui->key, glob_->cs_rd,
                                       estack);
    if (!ring) {
      tev_err_push(estack, -1, "%s: keyringLoad('%s') fails", TEV_LOC, pui->name);
      return 1;
    }
    for (xml2_list *f = ring->firma_list; f; f = f->next) {
      auto *fp = static_cast<ke_xml_key_firma *>(f->v);
      TEV_ASSERT(fp);
      if (!fp->fkn || ke_xml_keyring_find_firma(root, atoi(fp->fkn))) continue;
      keyringAddFirma(root, atoi(fp->fkn), fp->data_key, fp->name);
      added = true;
    }
    ke_xml_keyring_free(ring);
  }
  if (!added) return 0;
  const ke_xml_user *u = glob_->user;
  // A user file read in the clear still carries its key at the top level.
  const char *ringKey = u->access ? u->access->keyring_key : u->keyring_key;
  TEV_ASSERT(ringKey);
  if (keyringSave(keDatHome_.c_str(), root, ringKey, glob_->cs_wr, estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaState::curYearMoFallback(int *year, int *month, tev_el_estack *estack) const {
  int todayYear = 0, todayMonth = 0;
  tev_today(&todayYear, &todayMonth, nullptr);
  if (month) *month = currentMonth_ >= 1 ? currentMonth_ : todayMonth;
  if (!year) return 0;
  // A period's year is its own: where this version has no constants for
  // it, initMxConst says so and the work of the period is refused, instead
  // of paying it with another year's figures.
  if (currentYear_ >= 1) {
    *year = currentYear_;
    return 0;
  }
  // Without a period: the latest year with constants up to today's.
  int y = todayYear;
  int earliest = 0;
  for (const mx_const_xml_entry *e = mx_const_xml_tab; e->year; ++e)
    if (!earliest || e->year < earliest) earliest = e->year;
  for (;; --y) {
    if (y < earliest) {
      // Nothing compiled in at or before the year asked: stop instead of
      // stepping back for ever.
      tev_err_push(estack, -1, "%s: no payroll constants at or before %d (earliest %d)", TEV_LOC,
                   todayYear, earliest);
      return 1;
    }
    int missing = 0;
    mx_const *c = mx_const_init(y, &missing, 0);
    if (c) {
      mx_const_free(c);
      break;
    }
    if (!missing) {
      tev_err_push(estack, -1, "%s: mx_const_init_y(%d) fails", TEV_LOC, y);
      return 1;
    }
  }
  *year = y;
  return 0;
}

int tevqKesaState::chooseStartPeriod() {
  accessRefused_ = false;
  if (runMode_ != RUN_MODE_NONE) return 0;
  currentFKN_ = currentYear_ = currentMonth_ = 0;
  const ke_xml_user *u = glob_ ? glob_->user : nullptr;
  if (u && u->last_fkn && *u->last_fkn) {
    currentFKN_ = atoi(u->last_fkn);
    currentYear_ = u->last_year ? atoi(u->last_year) : 0;
    currentMonth_ = u->last_mo ? atoi(u->last_mo) : 0;
    if (!spool_->exists(currentFKN_, currentYear_, currentMonth_)) {
      if (!spool_->exists(currentFKN_, 0, 0)) currentFKN_ = spool_->getFirstFkn(true);
      currentYear_ = currentMonth_ = 0;
    }
  } else {
    currentFKN_ = spool_->getFirstFkn(true);
  }
  if (currentFKN_ > 0 && !isPermitted(TEVQ_KESA_PERM_FKN, currentFKN_)) {
    currentFKN_ = currentYear_ = currentMonth_ = 0;
    accessRefused_ = true;
  }
  if (currentFKN_ > 0 && currentYear_ == 0 && currentMonth_ == 0) {
    if (!spool_->getLastZr(currentFKN_, &currentYear_, &currentMonth_)) return 1;
  }
  return 0;
}

bool tevqKesaState::wantsStartWizard() const {
  if (runMode_ != RUN_MODE_NONE || !importList_.empty()) return false;
  if (currentFKN_ != 0 && currentFKN_ != 299998) return false;
  const ke_xml_keyring *ring = glob_ ? glob_->keyring : nullptr;
  const bool noCompany = !ring || !ring->firma_list;
  return (noCompany && !accessRefused_) || onlySampleFirma();
}

void tevqKesaState::setFirstLoginPassword(std::string password) {
  OPENSSL_cleanse(firstLoginPassword_.data(), firstLoginPassword_.size());
  firstLoginPassword_ = std::move(password);
}

std::string tevqKesaState::takeFirstLoginPassword() {
  std::string p = firstLoginPassword_;
  OPENSSL_cleanse(firstLoginPassword_.data(), firstLoginPassword_.size());
  firstLoginPassword_.clear();
  return p;
}
