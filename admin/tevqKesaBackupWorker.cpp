#include "tevqKesaBackupWorker.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <QFileInfo>

#include "ke_dat_home_cleanup.h"
#include "ke_xml_keyring.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tevqKesaBackup.h"
#include "tevqKesaBackupEvent.h"
#include "tevqKesaPortalState.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_zip.h"
#include "tev_file_atomic.h"
#include "tevq_password.h"

namespace {

const char *backupWorkerErrText() { return errno ? strerror(errno) : "-"; }

bool backupWorkerIsDir(const std::string &path) { return QFileInfo(QString::fromLocal8Bit(path.c_str())).isDir(); }

int backupWorkerMkdir(const std::string &path, tev_el_estack *estack) {
  if (backupWorkerIsDir(path)) return 0;
  errno = 0;
  // The folders of the unpacked copy lie in the data directory's tmp folder.
  if (tev_mkdir(path.c_str(), tev_file_share_own_dir_mode(path.c_str()), nullptr) == 0) return 0;
  tev_err_push(estack, -1, "%s: mkdir(%s) fails: %s", TEV_LOC, path.c_str(), backupWorkerErrText());
  return 1;
}

}  // namespace

// The tail of the configuration from its first token holding "<MODULE_LIST>"
// to the end, one token a line (tokens: runs of characters other than blank
// and line feed). Empty when there is no such token.
std::string tevqKesaBackup::configModuleTail(const std::string &text) {
  std::string out;
  bool in = false;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) i++;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n') j++;
    if (j > i) {
      const std::string token = text.substr(i, j - i);
      if (!in && token.find("<MODULE_LIST>") != std::string::npos) in = true;
      if (in) out += token + "\n";
    }
    i = j;
  }
  return out;
}

tevqKesaBackupWorker::tevqKesaBackupWorker(QObject *receiver, const std::string &password)
    : receiver_(receiver), password_(password), estack_(tev_err_new()) {}

void tevqKesaBackupWorker::setPassword(const std::string &password) {
  tevq_password_wipe(&password_);
  password_ = password;
}

tevqKesaBackupWorker::~tevqKesaBackupWorker() {
  if (isRunning()) {
    setCanceled();
    wait();
  }
  // The backup's password goes with the worker, wiped.
  tevq_password_wipe(&password_);
  tev_err_free(estack_);
}

void tevqKesaBackupWorker::run() {
  tev_err_clear(estack_);
  tevqKesaBackupEvent::postStatus(receiver_, "Umfang der zu sichernden Daten ermitteln");
  int n = 0;
  if (countFiles(&n) != 0) {
    tevqKesaBackupEvent::postFinished(receiver_, 1);
    return;
  }
  if (n == 0) {
    tevqKesaBackupEvent::postFinished(receiver_, 0);
    return;
  }
  tevqKesaBackupEvent::postProgress(receiver_, n);
  // A portal pass in progress ends first; none starts until the copy is done.
  if (portal_) {
    while (!portal_->hold(200)) {
      if (hasCanceled()) {
        portal_->release();
        tevqKesaBackupEvent::postFinished(receiver_, 1);
        return;
      }
    }
  }
  const int rc = backup();
  if (portal_) portal_->release();
  tevqKesaBackupEvent::postFinished(receiver_, rc != 0 ? 1 : 0);
}

int tevqKesaBackupWorker::countFiles(int *n) {
  const std::string &dat = job_.datHome;
  for (const tevqKesaBackupCompany &c : job_.companies) {
    const std::string folders[] = {dat + "/spool25/" + c.fkn, dat + "/etc",
                                   job_.archive ? dat + "/archive/" + c.fkn : std::string()};
    for (const std::string &f : folders) {
      if (f.empty() || !backupWorkerIsDir(f)) continue;
      if (tevqKesaBackup::cpDir(f.c_str(), nullptr, n, this, nullptr, estack_) != 0) return 1;
    }
  }
  return 0;
}

int tevqKesaBackupWorker::backup() {
  const std::string &dat = job_.datHome;
  int result = 1;
  tev_crypt_stream *cs = tev_crypt_stream_new(
      TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, estack_);
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  std::string tmp;
  const std::string tmpParent = dat + "/tmp";
  tev_mkdir_p(tmpParent.c_str(), tev_file_share_own_dir_mode(tmpParent.c_str()), nullptr);
  errno = 0;
  if (const char *made = tev_tempdir_new(tmpParent.c_str(), "TEVQKESA_", ".dir")) tmp = made;
  if (!cs) {
    tev_err_push(estack_, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
  } else if (tmp.empty()) {
    tev_err_push(estack_, -1, "%s: mkdir(%s) failed: %s", TEV_LOC, tmpParent.c_str(),
                 backupWorkerErrText());
  } else {
    bool stop = false;
    // The tail is the same for every company: read once.
    std::string tail;
    bool tailRead = false;
    // The companies' folders go into the archive straight from the data
    // directory, grafted into the small tree of the key ring and the
    // module list (entry, folder).
    std::vector<std::pair<std::string, std::string>> grafts;
    for (const tevqKesaBackupCompany &c : job_.companies) {
      if (hasCanceled()) {
        stop = true;
        break;
      }
      if (!c.inKeyring) {
        tev_err_push(estack_, -1, "%s: keyringGetFirma(%s) IS NULL", TEV_LOC, c.fkn.c_str());
        stop = true;
        break;
      }
      if (!tailRead) {
        std::string config;
        if (tev_nofollow_read_text((dat + "/etc/config10.xml").c_str(), &config, estack_) != 0) {
          tev_err_push(estack_, -1, "%s: Fehler beim Öffnen der Dateien", TEV_LOC);
          stop = true;
          break;
        }
        tail = tevqKesaBackup::configModuleTail(config);
        tailRead = true;
        if (backupWorkerMkdir(tmp + "/spool25", estack_) != 0 ||
            backupWorkerMkdir(tmp + "/etc", estack_) != 0 ||
            (job_.archive && backupWorkerMkdir(tmp + "/archive", estack_) != 0)) {
          stop = true;
          break;
        }
        const std::string to = tmp + "/etc/module.xml";
        if (tev_file_write_atomic(to.c_str(), tail.data(), tail.size(),
                                  tev_file_share_own_file_mode(to.c_str()), estack_) != 0) {
          tev_err_push(estack_, -1, "%s: tev_cp(%s -> %s) fails %s", TEV_LOC,
                       (dat + "/etc/config10.xml").c_str(), (tmp + "/etc").c_str(),
                       backupWorkerErrText());
          stop = true;
          break;
        }
      }
      keyringAddFirma(kr, atoi(c.fkn.c_str()), c.dataKey.c_str(), c.name.c_str());
      for (const char *kind : {"spool25", "archive"}) {
        if (!job_.archive && strcmp(kind, "archive") == 0) continue;
        const std::string from = dat + "/" + kind + "/" + c.fkn;
        if (!backupWorkerIsDir(from)) continue;
        const std::string entry = std::string(kind) + "/" + c.fkn;
        for (const auto &g : grafts) {
          if (g.first == entry) {
            tev_err_push(estack_, -1, "%s: destination path (%s/%s) already exists", TEV_LOC,
                         tmp.c_str(), entry.c_str());
            stop = true;
          }
        }
        if (stop) break;
        grafts.emplace_back(entry, from);
      }
      if (stop) break;
    }
    if (!stop && !job_.companies.empty()) {
      const std::string ring = tmp + "/keyring.xml";
      if (keyringSaveFname(ring.c_str(), kr, tev_crypt_stream_md5_str(password_.c_str()), cs,
                           estack_) != 0) {
        tev_err_push(estack_, -1, "%s: keyringSaveFname(%s) failed", TEV_LOC, ring.c_str());
        stop = true;
      }
    }
    if (!stop) {
      // Packed relative to the tree: every member name begins with "./".
      tevqKesaBackupEvent::postStatus(receiver_, "Sicherungsdatei erzeugen");
      // A kill while the archive is written leaves its temporary beside it:
      // outside the backup folder a mark tells the next start where.
      keArchiveWriteMark mark;
      {
        tev_el_estack *own = tev_err_new();
        mark.set(job_.datHome.c_str(), job_.fname.c_str(), own);
        tev_err_free(own);
      }
      std::vector<tev_zip_graft> list;
      for (const auto &g : grafts) list.push_back({g.first.c_str(), g.second.c_str()});
      // One progress step per file of the companies' folders; a cancel ends
      // the archive unwritten.
      auto step = [](void *self) {
        auto *w = static_cast<tevqKesaBackupWorker *>(self);
        tevqKesaBackupEvent::postProgress(w->receiver_, -1);
        return w->hasCanceled() ? 1 : 0;
      };
      errno = 0;
      if (tev_zip_create_grafted(job_.fname.c_str(), tmp.c_str(), ".", list.data(), list.size(),
                                 step, this, estack_) != 0) {
        tev_err_push(estack_, -1, "%s: tev_zip_create(%s, %s) failed: %s", TEV_LOC,
                     job_.fname.c_str(), tmp.c_str(), backupWorkerErrText());
      } else {
        tevqKesaBackupEvent::postProgress(receiver_, -64);
        result = 0;
      }
    }
  }
  // The tree goes in every case, also after a cancel.
  if (!tmp.empty() && backupWorkerIsDir(tmp)) {
    tevqKesaBackupEvent::postStatus(receiver_, "Temporäre Dateien löschen");
    tev_el_estack *own = tev_err_new();
    tev_rmdir(tmp.c_str(), own);
    tev_err_free(own);
  }
  ke_xml_keyring_free(kr);
  if (cs) tev_crypt_stream_free(cs);
  return result;
}
