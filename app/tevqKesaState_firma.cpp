// The current company record and the company write lock: a file "lock" in
// the company folder holds the process id of the program that writes the
// company; every other program sees the company as locked and opens its
// period read-only. Also the replacement of a company's data key.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tev_file_nofollow.h"
#include "tevq_std.h"

namespace {

// The state that holds a company lock now (files of the older cipher are
// written back only by it).
tevqKesaState *lock_holder = nullptr;

// The process id in a company's lock file: 1 with *pid set, 0 when there
// is no lock file (*pid = -1), -1 with the reason in *why.
// Below a shared data directory anything but the lock's own file (a link,
// a fifo that would never answer) is refused with its German message.
int read_lock_pid(const std::string &path, int *pid, std::string *why) {
  *pid = -1;
  tev_el_estack *refused = tev_err_new();
  int fd = tev_nofollow_open_read(path.c_str(), refused);
  if (fd < 0) {
    const int e = errno;
    char *lines = e == ELOOP ? tev_err_join(refused, "\n") : nullptr;
    const char *mark = lines ? strstr(lines, tev_nofollow_link_mark) : nullptr;
    *why = mark ? std::string(mark, strcspn(mark, "\n"))
                : path + "; " + (errno = e, tev_err_errno_text("open()"));
    tev_free(lines);
    tev_err_free(refused);
    return e == ENOENT ? 0 : -1;
  }
  tev_err_free(refused);
  int rc = -1;
  char text[128];
  ssize_t n = tev_read_all(fd, text, sizeof text - 1);
  if (n < 0) {
    *why = tev_err_errno_text("read()");
  } else if (n == 0) {
    *why = path + "; unexpected EOF";
  } else {
    text[n] = 0;
    *pid = atoi(text);
    rc = 1;
  }
  if (close(fd) != 0 && rc == 1) {
    *why = tev_err_errno_text("close()");
    rc = -1;
  }
  return rc;
}

}  // namespace

bool tevqKesaState::mayWriteFkn(int fkn) {
  if (!lock_holder || lock_holder->fknLocked_ <= 0) return false;
  // -3: a period-info file of the company whose lock is held.
  return fkn == lock_holder->fknLocked_ || fkn == KE_COMMON_READWRITE_PARSE_FKN_INFO;
}

void tevqKesaState::setFknLocked(int fkn) {
  fknLocked_ = fkn;
  if (fkn > 0) {
    lock_holder = this;
    commonSetMayWrite(&tevqKesaState::mayWriteFkn);
  } else if (lock_holder == this) {
    lock_holder = nullptr;
    commonSetMayWrite(nullptr);
  }
}

const char *tevqKesaState::lockFilePath(int fkn) const {
  thread_local std::string buf;
  buf.clear();
  if (!spool_) return buf.c_str();
  std::string dir = spool_->dirName(fkn, 0, 0);
  buf = tevqKesaSpool::fileName(SPOOL_FT_LOCK, 0, 0, 0, dir.c_str());
  return buf.c_str();
}

const char *tevqKesaState::currentFirmaPath() const {
  thread_local std::string buf;
  std::string dir = currentZrDir();
  buf = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  return buf.c_str();
}

int tevqKesaState::isFirmaLocked(int fkn, int *pid) const {
  *pid = -1;
  if (!spool_) return 0;
  std::string path = lockFilePath(fkn);
  std::string why;
  if (read_lock_pid(path, pid, &why) < 0) {
    tevq_err("%s: %s", TEV_LOC, why.c_str());
    return 1;
  }
  return 0;
}

int tevqKesaState::lockFirma(int fkn) {
  std::string path = lockFilePath(fkn);
  char text[32];
  snprintf(text, sizeof text, "%ld", processId());
  // Readable by the other users of a shared data directory: they read the
  // holder from it (a file of the owner alone locks them out of the company).
  // The other clerks of a shared data directory lift it ("Sperre aufheben"):
  // theirs in its group (a link in its place is refused).
  int fd = tev_nofollow_open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644, wd_err_anchor());
  if (fd < 0) {
    tevq_err("%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("open()"));
    return 1;
  }
  size_t len = strlen(text);
  if (tev_write_all(fd, text, len) != static_cast<ssize_t>(len)) {
    tevq_err("%s: %s", TEV_LOC, tev_err_errno_text("write()"));
    close(fd);
    // A lock file without the whole id would keep the company locked.
    tev_nofollow_unlink(path.c_str());
    return 1;
  }
  if (close(fd) != 0) {
    tevq_err("%s: %s", TEV_LOC, tev_err_errno_text("close()"));
    tev_nofollow_unlink(path.c_str());
    return 1;
  }
  return 0;
}

int tevqKesaState::unlockFirma(int fkn, bool force) {
  if (!force) TEVQ_ASSERT(fknLocked_ > 0);
  std::string path = lockFilePath(fkn);
  if (!force) {
    // Only this program's own lock goes: a file that names another program
    // (ours was removed and the other took the company since) stays.
    int holder = -1;
    if (isFirmaLocked(fkn, &holder) != 0) {
      tevq_err("%s: isFirmaLocked() fails", TEV_LOC);
      return 1;
    }
    if (holder != processId()) {
      if (holder != -1)
        log_.info("lock of company %d is held by process %d: left in place", fkn, holder);
      return 0;
    }
  }
  if (tev_nofollow_unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  // A lock file that stays (also when the system refuses the removal) is
  // not released: the company would stay locked for everyone else.
  tevq_err("%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("tev_unlink()"));
  return 1;
}

void tevqKesaState::dropFirmaLock() {
  if (fknLocked_ > 0) {
    // At the end of the program: no message, and only a file naming us goes.
    int holder = -1;
    std::string why, path = lockFilePath(fknLocked_);
    if (read_lock_pid(path, &holder, &why) == 1 && holder == processId())
      tev_nofollow_unlink(path.c_str());
  }
  setFknLocked(-1);
}

void tevqKesaState::breakFirmaLock() {
  if (currentFKN_ <= 0) return;
  if (unlockFirma(currentFKN_, true) != 0) {
    tevq_err("%s: unlockFirma() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  setFknLocked(-1);
}

void tevqKesaState::freeFirma() {
  l_xml2_el_firma_free(firma_);
  firma_ = nullptr;
  firmaStamp_ = tev_file_stamp();
  if (fknLocked_ > 0) {
    if (unlockFirma(fknLocked_, false) != 0) {
      // The file stays: the lock counts as still held by this program
      // until a later release succeeds.
      tevq_err("%s: unlockFirma() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return;
    }
  }
  setFknLocked(-1);
}

int tevqKesaState::loadFirma(bool busy) {
  freeFirma();
  if (fknLocked_ > 0 && fknLocked_ != currentFKN_) {
    // The lock of the previous company could not be released.
    tevq_err("%s: the lock of company %d is still held", TEV_LOC, fknLocked_);
    return 1;
  }
  if (isModuleActivate("fkn_lock") && currentFKN_ > 0) {
    int holder = -1;
    if (fknLocked_ == currentFKN_) {
      holder = static_cast<int>(processId());
    } else if (isFirmaLocked(currentFKN_, &holder) != 0) {
      tevq_err("%s: isFirmaLocked() fails", TEV_LOC);
      return 1;
    }
    if (holder == -1) {
      if (lockFirma(currentFKN_) != 0) {
        tevq_err("%s: lockFirma() fails", TEV_LOC);
        return 1;
      }
      setFknLocked(currentFKN_);
    } else if (holder == processId()) {
      setFknLocked(currentFKN_);
    } else {
      setFknLocked(0);
    }
  } else {
    setFknLocked(-1);
  }
  std::string path = currentFirmaPath();
  ke_xml_firma *doc = nullptr;
  {
    std::unique_ptr<tevqBusy> cursor(busy ? new tevqBusy : nullptr);
    doc = parseFirmaStamped(path.c_str(), currentFKN_, &firmaStamp_, wd_err_anchor());
  }
  if (!doc) {
    tevq_err("%s: parseFirma() fails", TEV_LOC);
    return 1;
  }
  log_.fileLoaded(path.c_str());
  TEVQ_ASSERT(doc->firma);
  firma_ = doc->firma;
  doc->firma = nullptr;
  ke_xml_firma_free(doc);
  return 0;
}

int tevqKesaState::saveFirmaXML(int n) {
  TEVQ_ASSERT(firma_);
  std::string path = currentFirmaPath();
  // Another program holds the company: its period is read-only here, and no
  // write of this program may reach it.
  if (fknLocked_ == 0) {
    tevq_err("%s: %s; the company %06d is locked by another program", TEV_LOC, path.c_str(),
             currentFKN_);
    return 1;
  }
  tev_el_estack *estack = wd_err_anchor();
  if (::saveFirmaXMLChecked(firma_, path.c_str(), currentFKN_, &firmaStamp_, estack) != 0) {
    if (tev_err_has_code(estack, TEV_ERR_FILE_CHANGED)) {
      // The record in memory keeps this program's changes; another save
      // is refused as well until the company is read again.
      tev_file_stamp now;
      tev_file_stamp_take(path.c_str(), false, &now, estack);
      tev_err_clear(estack);
      tevq_stdError("<qt>Die Firmendaten von %06d wurden nicht gespeichert: sie wurden "
                    "inzwischen in einem anderen Programm geändert, %s.<br>Die Daten des "
                    "anderen Programms bleiben gespeichert; wechseln Sie die Firma, um sie neu "
                    "zu laden.</qt>",
                    currentFKN_, tev_file_stamp_change_text(now).c_str());
      // The callers stop without a message of their own (saveToldClerk).
      tevq_errCode(TEV_ERR_FILE_CHANGED, "%s: company changed by another program", TEV_LOC);
      return 1;
    }
    tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  log_.fileSaved(path.c_str());
  emit firmaChanged(n);
  return 0;
}

void tevqKesaState::closeCleanup() {
  tev_el_estack *estack = tev_err_new();
  if (saveState(estack) != 0) errMessage("Ooops! interner fehler bei:\nsaveState", estack);
  tev_err_free(estack);
  if (spool_) {
    // The files named in the data directory's tmp folder (the lists, sends
    // and transfers of the module "dat_home_tmp") go at close; those of
    // other programs on a shared data directory stay.
    spool_->cleanupOwnDatHomeTmpFiles();
    cleanTmpFiles(false);
  }
  freeFirma();
}

int tevqKesaState::setNewKey(int fkn, const char *key, const char *name, bool *created) {
  TEVQ_ASSERT(glob_ && glob_->keyring && glob_->user);
  TEVQ_ASSERT(spool_);
  if (created) *created = false;
  tev_el_estack *estack = wd_err_anchor();
  ke_xml_key_firma *entry = keyringGetFirma(glob_->keyring, fkn);
  if (entry) {
    if (keyringSameKey(entry->data_key, key)) return 0;
    // All or nothing: every file and the key ring change together, or none.
    if (spool_->setNewKey(fkn, nullptr, key, estack) != 0) {
      tevq_err("%s: setNewKey() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  if (spool_->addFirstKey(fkn, key, name, estack) != 0) {
    tevq_err("%s: addFirstKey() fails", TEV_LOC);
    return 1;
  }
  if (created) *created = true;
  return 0;
}
