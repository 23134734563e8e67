#pragma once
// The worker of the backup dialog: a size pass over the chosen companies,
// then the archive: the key ring and the module list written into a small
// temporary tree (mode 0700 below the data directory's tmp folder), the
// companies' folders packed from the data directory as if they stood in
// that tree. It works from the selection the dialog handed over at the start
// and reports only through posted tevqKesaBackupEvent's.

#include <atomic>
#include <string>
#include <vector>

#include "tevqKesaHasCanceled.h"

class QObject;
class tevqKesaPortalState;
struct tev_el_estack;

// One chosen company as the dialog saw it at the start.
struct tevqKesaBackupCompany {
  std::string fkn;      // "%06d"
  std::string name;     // as shown in the list
  std::string dataKey;  // from the user's key ring
  bool inKeyring = false;
};

// What a backup run works from.
struct tevqKesaBackupJob {
  std::string datHome;
  std::string fname;  // the archive to write
  bool archive = true;  // "Listen und Dokumente einschließen"
  std::vector<tevqKesaBackupCompany> companies;
};

class tevqKesaBackupWorker : public tevqKesaHasCanceled {
 public:
  // receiver: the dialog that gets the events (not owned).
  explicit tevqKesaBackupWorker(QObject *receiver, const std::string &password = {});
  ~tevqKesaBackupWorker() override;

  void setCanceled() { canceled_ = true; }
  // Before each start: a cancel belongs to the run it was given in.
  void clearCanceled() { canceled_ = false; }
  // The main window's portal state: no portal pass runs while the archive is written.
  void setPortalState(tevqKesaPortalState *state) { portal_ = state; }
  bool hasCanceled() override { return canceled_; }
  // Only while the worker is not running.
  // The one before is wiped.
  void setPassword(const std::string &password);
  const std::string &password() const { return password_; }
  void setJob(const tevqKesaBackupJob &job) { job_ = job; }
  const tevqKesaBackupJob &job() const { return job_; }

  // Adds the number of files of the run to *n; 0, or 1 (failed or canceled).
  int countFiles(int *n);
  // The archive; 0 success, 1 failure.
  int backup();
  // The lines of the last failure (owned by the worker; read after 1001).
  tev_el_estack *estack() const { return estack_; }

 protected:
  void run() override;

 private:
  QObject *receiver_;  // not owned
  tevqKesaPortalState *portal_ = nullptr;  // not owned
  std::atomic<bool> canceled_{false};
  std::string password_;
  tevqKesaBackupJob job_;
  tev_el_estack *estack_;  // owned
};
