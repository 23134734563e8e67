#include "tevqKesaRestoreWorker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QWriteLocker>

#include "globals.h"
#include "ke_restore_staging.h"
#include "ke_snapshot_lock.h"
#include "tev_file_share.h"
#include "tevqKesaPortalState.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevqKesaBackup.h"
#include "tevqKesaBackupEvent.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_zip.h"
#include "tev_file_nofollow.h"

namespace {

bool restoreWorkerIsDir(const std::string &path) {
  return QFileInfo(QString::fromLocal8Bit(path.c_str())).isDir();
}
bool restoreWorkerExists(const std::string &path) {
  return QFileInfo::exists(QString::fromLocal8Bit(path.c_str()));
}

// A company number of the archive key ring: one to six digits.
bool restoreWorkerFknValid(const char *fkn) {
  if (!fkn) return false;
  size_t n = strlen(fkn);
  if (n < 1 || n > 6) return false;
  for (size_t i = 0; i < n; i++)
    if (fkn[i] < '0' || fkn[i] > '9') return false;
  return atoi(fkn) > 0;
}

std::string restoreWorkerPad(const char *fkn) {
  std::string s = fkn;
  while (s.size() < 6) s.insert(s.begin(), '0');
  return s;
}

// Both folders of one company on their way in: the staging folder with the
// archive's copy, and where the old folder was moved aside.
struct restoreWorkerSwap {
  std::string live;   // DAT/<kind>/FKN
  std::string stage;  // the staging folder (holds FKN, later old-FKN)
  std::string fresh;  // stage/FKN
  std::string old;    // stage/old (empty when there was no old folder)
  bool swapped = false;
};

// Leaves below path what a copy of it would take (folders and regular
// files whose names do not begin with "."), and adds the number of files to
// *n. false when something else could not be removed, and for a path that
// is no folder: each folder is opened without following a link (below a
// shared data directory walked from its top), and what is dropped is removed
// by name the same way.
bool restoreWorkerPrune(const std::string &path, int *n) {
  const int fd = tev_nofollow_open_dir(path.c_str());
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return false;
  }
  std::vector<std::string> dirs, drop;
  bool ok = true;
  while (struct dirent *e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ok = false;
        continue;
      }
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
    }
    const std::string sub = path + "/" + e->d_name;
    if (e->d_name[0] == '.' || (type != DT_DIR && type != DT_REG))
      drop.push_back(sub);
    else if (type == DT_DIR)
      dirs.push_back(sub);
    else
      ++*n;
  }
  closedir(d);
  for (const std::string &sub : drop) {
    struct stat st;
    if (tev_nofollow_lstat(sub.c_str(), &st) != 0) {
      ok = false;
    } else if (S_ISDIR(st.st_mode)) {
      tev_el_estack *own = tev_err_new();
      if (tev_rmdir(sub.c_str(), own) != 0) ok = false;
      tev_err_free(own);
    } else if (tev_nofollow_unlink(sub.c_str()) != 0) {
      ok = false;
    }
  }
  for (const std::string &sub : dirs) ok = restoreWorkerPrune(sub, n) && ok;
  return ok;
}

// Removes a tree on a stack of its own: 0, or 1 (lines dropped).
int restoreWorkerRmdir(const char *path) {
  tev_el_estack *own = tev_err_new();
  const int rc = tev_rmdir(path, own);
  tev_err_free(own);
  return rc;
}

}  // namespace

tevqKesaRestoreWorker::tevqKesaRestoreWorker(QObject *receiver, const std::string &datHome,
                                             Globals *globals, const std::string &defaultPassword)
    : receiver_(receiver),
      datHome_(datHome),
      globals_(globals),
      password_(defaultPassword),
      defaultPassword_(defaultPassword),
      estack_(tev_err_new()) {}

tevqKesaRestoreWorker::~tevqKesaRestoreWorker() {
  if (isRunning()) {
    setCanceled();
    wait();
  }
  tev_err_free(estack_);
}

const tevqKesaRestoreFirma *tevqKesaRestoreWorker::findCompany(const std::string &fkn) const {
  for (const auto &c : companies_)
    if (c.fkn == fkn) return &c;
  return nullptr;
}

void tevqKesaRestoreWorker::addCompany(const std::string &fkn, const std::string &name,
                                       const std::string &dataKey) {
  tevqKesaRestoreFirma c;
  c.fkn = fkn;
  c.name = name;
  c.dataKey = dataKey;
  c.inStock = restoreWorkerIsDir(datHome_ + "/spool25/" + fkn) ||
              restoreWorkerIsDir(datHome_ + "/archive/" + fkn);
  companies_.push_back(std::move(c));
}


void tevqKesaRestoreWorker::releasePortal() {
  if (portal_ && portalHeld_) portal_->release();
  portalHeld_ = false;
}

void tevqKesaRestoreWorker::removeTmpDir() {
  if (!tmpDir_.empty() && restoreWorkerExists(tmpDir_)) restoreWorkerRmdir(tmpDir_.c_str());
  tmpDir_.clear();
}

void tevqKesaRestoreWorker::run() {
  tev_err_clear(estack_);
  if (openMode_) {
    const int code = open();
    tevqKesaBackupEvent::postFinished(receiver_, code);
    return;
  }
  tevqKesaBackupEvent::postStatus(receiver_, "Umfang der einzulesenden Daten ermitteln");
  int n = 0;
  if (countFiles(&n) != 0) {
    removeTmpDir();
    tevqKesaBackupEvent::postFinished(receiver_, 1);
    return;
  }
  if (n == 0) {
    tevqKesaBackupEvent::postFinished(receiver_, 0);
    return;
  }
  tevqKesaBackupEvent::postProgress(receiver_, n);
  // A portal pass in progress ends first; none starts until the run is over.
  // The hold ends in the dialog once it has taken in what went in
  // (releasePortal()).
  if (portal_) {
    portalHeld_ = true;
    while (!portal_->hold(200)) {
      if (hasCanceled()) {
        releasePortal();
        removeTmpDir();
        tevqKesaBackupEvent::postFinished(receiver_, 1);
        return;
      }
    }
  }
  const int rc = restore();
  tevqKesaBackupEvent::postFinished(receiver_, rc != 0 ? 1 : 0);
}

int tevqKesaRestoreWorker::countFiles(int *n) {
  for (const std::string &fkn : chosen_) {
    for (const std::string &f :
         {tmpDir_ + "/spool25/" + fkn, datHome_ + "/spool25/" + fkn, tmpDir_ + "/archive/" + fkn,
          datHome_ + "/archive/" + fkn}) {
      if (!restoreWorkerIsDir(f)) continue;
      if (tevqKesaBackup::cpDir(f.c_str(), nullptr, n, this, nullptr, estack_) != 0) return 1;
    }
  }
  return 0;
}

int tevqKesaRestoreWorker::open() {
  int result = OpenFailed;
  companies_.clear();
  removeTmpDir();  // an earlier open that no restore followed
  const std::string tmpParent = datHome_ + "/tmp";
  tev_mkdir_p(tmpParent.c_str(), tev_file_share_own_dir_mode(tmpParent.c_str()), nullptr);
  errno = 0;
  const char *made = tev_tempdir_new(tmpParent.c_str(), "TEVQKESA_", ".dir");
  ke_xml_keyring *kr = nullptr;
  tev_crypt_stream *cs = nullptr;
  if (!made) {
    tev_err_push(estack_, -1, "%s: mkdir(%s) failed: %s", TEV_LOC, tmpParent.c_str(),
                 errno ? strerror(errno) : "-");
  } else {
    tmpDir_ = made;
    tev_el_estack *zipStack = tev_err_new();
    if (hasCanceled()) {
    } else if (tev_zip_extract_new(fname_.c_str(), tmpDir_.c_str(), 0777, zipStack) != 0) {
      result = OpenNoZip;
    } else if (!restoreWorkerIsDir(tmpDir_ + "/spool25")) {
      result = OpenNoSpool;
    } else if (!restoreWorkerExists(tmpDir_ + "/keyring.xml")) {
      result = OpenNoKeyring;
    } else if (!(cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, estack_))) {
      tev_err_push(estack_, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    } else {
      tev_el_estack *st = tev_err_new();
      kr = keyringLoadFname((tmpDir_ + "/keyring.xml").c_str(),
                            tev_crypt_stream_md5_str(password_.c_str()), cs, st);
      if (!kr) {
        if (tev_err_has_code(st, TEV_ERR_CRYPT_KEY) || tev_err_has_code(st, TEV_ERR_CRYPT_BAD_MAC)) {
          result = isDefaultPassword() ? OpenPasswordDefault : OpenPasswordWrong;
        } else {
          char *lines = tev_err_join(st, "\n");
          tev_err_push(estack_, -1, "%s", lines ? lines : "");
          tev_free(lines);
          tev_err_push(estack_, -1, "%s: keyringLoadFname() fails", TEV_LOC);
        }
      } else {
        result = OpenOk;
        std::vector<std::string> names;
        for (xml2_list *lp = kr->firma_list; lp; lp = lp->next) {
          if (hasCanceled()) {
            result = OpenFailed;
            break;
          }
          const auto *kf = static_cast<const ke_xml_key_firma *>(lp->v);
          // A number that is not one to six digits could name any path: refused.
          if (!kf || !restoreWorkerFknValid(kf->fkn)) continue;
          std::string name = kf->name && *kf->name ? kf->name : "";
          if (name.empty() && globals_) {
            QReadLocker guard(&keSnapshotLock());
            if (globals_->keyring)
              if (const ke_xml_key_firma *own = keyringGetFirma(globals_->keyring, atoi(kf->fkn)))
                if (own->name) name = own->name;
          }
          addCompany(restoreWorkerPad(kf->fkn), name, kf->data_key ? kf->data_key : "");
        }
      }
      tev_err_free(st);
    }
    tev_err_free(zipStack);
  }
  if (result != OpenOk) removeTmpDir();
  if (kr) ke_xml_keyring_free(kr);
  if (cs) tev_crypt_stream_free(cs);
  return result;
}

namespace {

// Test hook: a step that fails on request ("copy" or "keyring", with the FKN).
std::function<bool(const char *, const std::string &)> &restoreWorkerFailpoint() {
  static std::function<bool(const char *, const std::string &)> fn;
  return fn;
}

bool restoreWorkerFails(const char *step, const std::string &fkn) {
  return restoreWorkerFailpoint() && restoreWorkerFailpoint()(step, fkn);
}

}  // namespace

void tevqKesaRestoreWorker::setFailpoint(std::function<bool(const char *, const std::string &)> fn) {
  restoreWorkerFailpoint() = std::move(fn);
}

// The archive's configuration tail, kept as text: it is read with the
// configuration reader on the GUI thread, which owns the shared streams.
void tevqKesaRestoreWorker::readArchiveConfig() {
  archiveTail_.clear();
  std::string text;
  if (tev_nofollow_read_text((tmpDir_ + "/etc/module.xml").c_str(), &text, nullptr) != 0) return;
  archiveTail_ = text;
}

int tevqKesaRestoreWorker::restore() {
  int result = 1;
  restored_ = 0;
  tev_crypt_stream *cs = tev_crypt_stream_new(
      TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, estack_);
  std::string ringKey, ringUser;
  {
    QReadLocker guard(&keSnapshotLock());
    // Key rings are per user: the staging markers name the one saved here.
    if (globals_ && globals_->keyring && globals_->keyring->user_name)
      ringUser = globals_->keyring->user_name;
    // The key-ring key of the user file (in its access block, or plain in
    // files written before there was one).
    if (globals_ && globals_->user && globals_->user->access &&
        globals_->user->access->keyring_key)
      ringKey = globals_->user->access->keyring_key;
    else if (globals_ && globals_->user && globals_->user->keyring_key)
      ringKey = globals_->user->keyring_key;
  }
  bool stop = false;
  bool flushed = false;  // the unpacked copies, once before the first key ring save
  bool skipped = false;  // a company was refused, the others went on
  if (!cs) {
    tev_err_push(estack_, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    stop = true;
  } else if (ringKey.empty() || ringUser.empty() || !globals_ || !globals_->keyring) {
    tev_err_push(estack_, -1, "%s: need r->kesa->glob->user->access", TEV_LOC);
    stop = true;
  }
  readArchiveConfig();
  for (size_t i = 0; !stop && i < chosen_.size(); i++) {
    const std::string &fkn = chosen_[i];
    const tevqKesaRestoreFirma *a = findCompany(fkn);
    if (!a) {
      tev_err_push(estack_, -1, "%s: findCompany(%s) IS NULL", TEV_LOC, fkn.c_str());
      stop = true;
      break;
    }
    // Nothing to put in: the key ring stays as it is (a new key would make
    // the live folders unreadable). Likewise when the key changes and a live
    // folder that the archive has no copy of would stay under the old key.
    {
      std::string ownKey;
      {
        QReadLocker guard(&keSnapshotLock());
        if (const ke_xml_key_firma *e = keyringGetFirma(globals_->keyring, atoi(fkn.c_str())))
          ownKey = e->data_key ? e->data_key : "";
      }
      const bool keyChanges = !ownKey.empty() && ownKey != a->dataKey;
      bool any = false, strands = false;
      for (const char *kind : {"spool25", "archive"}) {
        const bool inArchive = restoreWorkerIsDir(tmpDir_ + "/" + kind + "/" + fkn);
        any = any || inArchive;
        if (!inArchive && keyChanges && restoreWorkerExists(datHome_ + "/" + kind + "/" + fkn))
          strands = true;
      }
      if (!any || strands) {
        tev_err_push(estack_, -1,
                     !any ? "%s: company %s: the archive holds no data of it; not restored"
                          : "%s: company %s: the archive lacks folders that are kept under "
                            "another key; not restored",
                     TEV_LOC, fkn.c_str());
        skipped = true;
        continue;
      }
    }
    // 1. The archive's copies go into staging folders beside the live ones;
    //    ".key" in each names the company and its key once the copy is whole.
    std::vector<restoreWorkerSwap> swaps;
    for (const char *kind : {"spool25", "archive"}) {
      const std::string src = tmpDir_ + "/" + kind + "/" + fkn;
      if (!restoreWorkerIsDir(src)) continue;
      restoreWorkerSwap s;
      s.live = datHome_ + "/" + kind + "/" + fkn;
      const std::string parent = datHome_ + "/" + kind;
      tev_mkdir_p(parent.c_str(), 0777, nullptr);
      const char *stage = tev_tempdir_new(parent.c_str(), keRestoreStagingPrefix, "");
      if (!stage) {
        tev_err_push(estack_, -1, "%s: mkdir(%s) fails: %s", TEV_LOC, parent.c_str(),
                     errno ? strerror(errno) : "-");
        stop = true;
        break;
      }
      s.stage = stage;
      s.fresh = s.stage + "/" + fkn;
      swaps.push_back(s);
      tevqKesaBackupEvent::postStatus(
          receiver_, std::string(strcmp(kind, "spool25") == 0
                                     ? "Erfasste Daten in den Bestand aufnehmen (FKN "
                                     : "Auswertungen in den Bestand aufnehmen (FKN ") +
                         fkn + ")");
      if (restoreWorkerFails("copy", fkn)) {
        tev_err_push(estack_, -1, "%s: copy of %s failed (test)", TEV_LOC, fkn.c_str());
        stop = true;
        break;
      }
      // The unpacked folder, cleared of what a copy would leave out, moves
      // into the staging folder in one step; a copy where that cannot be
      // (another file system, or the company is chosen once more further on).
      const bool again = std::find(chosen_.begin() + static_cast<long>(i) + 1, chosen_.end(),
                                   fkn) != chosen_.end();
      int files = 0;
      const bool whole = !again && restoreWorkerPrune(src, &files);
      errno = 0;
      const bool moved = whole && tev_nofollow_rename(src.c_str(), s.fresh.c_str(), nullptr) == 0;
      if (whole && !moved && errno != EXDEV) {
        tev_err_push(estack_, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, src.c_str(),
                     s.fresh.c_str(), strerror(errno));
        stop = true;
        break;
      }
      if (moved) {
        if (files > 0) tevqKesaBackupEvent::postProgress(receiver_, -files);
      } else if (tevqKesaBackup::cpDir(src.c_str(), s.stage.c_str(), nullptr, this, receiver_,
                                       estack_, 0777) != 0) {
        stop = true;
        break;
      }
      // Unpacked with the umask's modes: the other clerks of a shared data
      // directory work on the restored company too.
      if (tev_file_share_tree(s.stage.c_str(), nullptr, estack_) != 0) {
        stop = true;
        break;
      }
      if (keRestoreWriteStageKey(s.stage.c_str(), fkn.c_str(), a->dataKey.c_str(),
                                 ringUser.c_str(), estack_) != 0) {
        stop = true;
        break;
      }
    }
    // The unpacked copies are on the disk before the first key ring that
    // names their keys: after a power loss no company comes back empty under
    // its new key. One flush of the file system covers them all.
    if (!stop && !flushed) {
      const int fd = ::open(datHome_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0 || ::syncfs(fd) != 0) {
        tev_err_push(estack_, -1, "%s: syncfs(%s) fails: %s", TEV_LOC, datHome_.c_str(),
                     strerror(errno));
        stop = true;
      }
      if (fd >= 0) ::close(fd);
      flushed = true;
    }
    // 2. The key ring gets the company's key and is saved: from here on the
    //    copy goes in, also at the next start after a crash.
    std::string oldKey, oldName;
    bool added = false;
    // Puts the company's entry back as it was before step 2 (under the lock).
    auto revertEntry = [&] {
      if (added) {
        keyringDelFirma(globals_->keyring, atoi(fkn.c_str()));
      } else if (ke_xml_key_firma *e = keyringGetFirma(globals_->keyring, atoi(fkn.c_str()))) {
        ke_xml_set_secret(&e->data_key, oldKey.c_str());
        tev_free(e->name);
        e->name = tev_strdup(oldName.c_str());
      }
    };
    if (!stop) {
      QWriteLocker guard(&keSnapshotLock());
      ke_xml_key_firma *e = keyringGetFirma(globals_->keyring, atoi(fkn.c_str()));
      if (e) {
        oldKey = e->data_key ? e->data_key : "";
        oldName = e->name ? e->name : "";
        ke_xml_set_secret(&e->data_key, a->dataKey.c_str());
        tev_free(e->name);
        e->name = tev_strdup(a->name.c_str());
      } else {
        keyringAddFirma(globals_->keyring, atoi(fkn.c_str()), a->dataKey.c_str(), a->name.c_str());
        added = true;
      }
      if (restoreWorkerFails("keyring", fkn) ||
          keyringSave(datHome_.c_str(), globals_->keyring, ringKey.c_str(), cs, estack_) != 0) {
        tev_err_push(estack_, -1, "%s: keyringSave(%s) failed", TEV_LOC, datHome_.c_str());
        revertEntry();
        stop = true;
      }
    }
    if (stop) {
      // Nothing of this company has moved: the staging folders go.
      for (auto &s : swaps) restoreWorkerRmdir(s.stage.c_str());
      break;
    }
    // 3. Each copy takes the live folder's place; the old one waits aside.
    for (restoreWorkerSwap &s : swaps) {
      if (restoreWorkerExists(s.live)) {
        s.old = s.stage + "/old";
        if (restoreWorkerFails("rename", fkn) || tev_nofollow_rename(s.live.c_str(), s.old.c_str(), nullptr) != 0) {
          tev_err_push(estack_, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, s.live.c_str(),
                       s.old.c_str(), strerror(errno));
          s.old.clear();
          stop = true;
          break;
        }
      }
      if (tev_nofollow_rename(s.fresh.c_str(), s.live.c_str(), nullptr) != 0) {
        tev_err_push(estack_, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, s.fresh.c_str(),
                     s.live.c_str(), strerror(errno));
        // The old folder back to its place.
        if (!s.old.empty() && tev_nofollow_rename(s.old.c_str(), s.live.c_str(), nullptr) == 0) s.old.clear();
        stop = true;
        break;
      }
      s.swapped = true;
    }
    if (stop) {
      bool untouched = true;
      for (const restoreWorkerSwap &s : swaps)
        if (s.swapped || !s.old.empty()) untouched = false;
      if (untouched) {
        // No folder has moved: the key ring goes back, and the staging
        // folders with it.
        QWriteLocker guard(&keSnapshotLock());
        revertEntry();
        if (keyringSave(datHome_.c_str(), globals_->keyring, ringKey.c_str(), cs, estack_) == 0) {
          for (auto &s : swaps) restoreWorkerRmdir(s.stage.c_str());
          tev_err_push(estack_, -1, "%s: company %s is not restored", TEV_LOC, fkn.c_str());
          break;
        }
        tev_err_push(estack_, -1, "%s: keyringSave(%s) failed", TEV_LOC, datHome_.c_str());
      }
      // The key ring on disk has the new key: what did not move goes in at
      // the next start.
      tev_err_push(estack_, -1, "%s: company %s is completed at the next start", TEV_LOC,
                   fkn.c_str());
      break;
    }
    // 4. The old data goes last.
    for (auto &s : swaps) {
      if (!s.old.empty()) {
        tevqKesaBackupEvent::postStatus(
            receiver_, std::string(s.live.find("/spool25/") != std::string::npos
                                       ? "Erfasste Daten aus dem Bestand entfernen (FKN "
                                       : "Auswertungen aus dem Bestand entfernen (FKN ") +
                           fkn + ")");
        rmDir(s.old.c_str(), true, estack_);
      }
      restoreWorkerRmdir(s.stage.c_str());
    }
    restored_++;
  }
  if (!stop && !skipped) result = 0;
  if (!tmpDir_.empty() && restoreWorkerExists(tmpDir_))
    tevqKesaBackupEvent::postStatus(receiver_, "Temporäre Dateien löschen");
  removeTmpDir();
  if (cs) tev_crypt_stream_free(cs);
  return result;
}
