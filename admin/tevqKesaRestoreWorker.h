#pragma once
// The worker of the restore dialog. An open run unpacks the archive into a
// temporary tree (mode 0700 below the data directory's tmp folder), checks
// it, opens its key ring with the backup password and lists its companies; a
// restore run puts the chosen companies into the data directory, each by way
// of a staging folder that takes the old folder's place by rename, and saves
// the user's key ring after each company. It reports only through posted
// tevqKesaBackupEvent's.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "tevqKesaHasCanceled.h"

class QObject;
class tevqKesaPortalState;
struct Globals;
struct ke_xml_config;
struct tev_el_estack;

// One company of the opened archive.
struct tevqKesaRestoreFirma {
  std::string fkn;  // padded to six digits
  std::string name;
  std::string dataKey;
  bool inStock = false;  // the data directory has its data or archive folder
};

class tevqKesaRestoreWorker : public tevqKesaHasCanceled {
 public:
  // Result codes of an open run.
  enum OpenResult {
    OpenOk = 0,
    OpenFailed = 1,
    OpenNoZip = 2,
    OpenNoSpool = 3,
    OpenNoKeyring = 4,
    OpenPasswordDefault = 5,
    OpenPasswordWrong = 6,
  };

  // receiver: the dialog (not owned); globals: the key ring and user file
  // of the logged-in user (not owned; changed under the snapshot lock).
  tevqKesaRestoreWorker(QObject *receiver, const std::string &datHome, Globals *globals,
                        const std::string &defaultPassword);
  ~tevqKesaRestoreWorker() override;

  void setCanceled() { canceled_ = true; }
  // Before each start: a cancel belongs to the run it was given in.
  void clearCanceled() { canceled_ = false; }
  bool hasCanceled() override { return canceled_; }
  void setPassword(const std::string &password) { password_ = password; }
  bool isDefaultPassword() const { return password_ == defaultPassword_; }
  void setOpenMode() { openMode_ = true; }
  void setRestoreMode() { openMode_ = false; }
  bool isOpenMode() const { return openMode_; }
  // The archive to open, and the companies a restore run takes ("%06d").
  void setFname(const std::string &fname) { fname_ = fname; }
  void setChosen(const std::vector<std::string> &fkns) { chosen_ = fkns; }
  // The main window's portal state: no portal pass runs during a restore run.
  // A restore run holds passes off until releasePortal(), which the dialog
  // calls once it has reloaded what went in (also harmless without a hold).
  void setPortalState(tevqKesaPortalState *state) { portal_ = state; }
  void releasePortal();

  const std::vector<tevqKesaRestoreFirma> &companies() const { return companies_; }
  const tevqKesaRestoreFirma *findCompany(const std::string &fkn) const;
  void addCompany(const std::string &fkn, const std::string &name, const std::string &dataKey);

  int open();
  int restore();
  // Removes a tree; progress: one event per file and failure lines. Stops at
  // a cancel.
  int rmDir(const char *path, bool progress, tev_el_estack *estack);
  int countFiles(int *n);
  // Removes the temporary tree of the last open (whatever the cancel flag).
  void removeTmpDir();
  const std::string &tmpDir() const { return tmpDir_; }
  // Tests: a step ("copy", "keyring", "rename") of a company fails when fn
  // says so.
  static void setFailpoint(std::function<bool(const char *step, const std::string &fkn)> fn);

  // After a restore run: how many companies went in, and the text of the
  // archive's "etc/module.xml" (empty when it had none).
  int restoredCount() const { return restored_; }
  const std::string &archiveTail() const { return archiveTail_; }
  tev_el_estack *estack() const { return estack_; }
  QObject *receiver() const { return receiver_; }

 protected:
  void run() override;

 private:
  void readArchiveConfig();

  QObject *receiver_;  // not owned
  std::string datHome_;
  Globals *globals_;  // not owned
  tevqKesaPortalState *portal_ = nullptr;  // not owned
  bool portalHeld_ = false;
  std::atomic<bool> canceled_{false};
  bool openMode_ = false;
  std::string password_;
  std::string defaultPassword_;
  std::string fname_;
  std::string tmpDir_;
  std::vector<std::string> chosen_;
  std::vector<tevqKesaRestoreFirma> companies_;
  int restored_ = 0;
  std::string archiveTail_;
  tev_el_estack *estack_;                   // owned
};
