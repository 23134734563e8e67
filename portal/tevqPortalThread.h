#pragma once
// The background worker that fetches the new portal documents of every
// key-ring company with a portal login and files them in the company's
// archive as list packages. One object lives for the whole program run; each
// pass (run) works through the companies once. It never touches a widget:
// what it has to say becomes a result entry (level = result code, message =
// title, detail = text) that the main window collects with getErrors.
//
// A pass works from a snapshot of the key ring, the configuration and the
// feature modules, taken under the shared snapshot lock (startPass takes it
// on the calling thread, a pass without one takes it itself). It stops
// between companies and between documents when the main window's run flag
// is cleared, and the same flag breaks off a transfer in progress.

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TevPortalLog.h"

class tevqKesaIf;
class tevqPortalLock;
class tevqPortalResult;

// Codes of the result entries.
enum tevqPortalResultCode : int {
  TEVQ_PORTAL_RESULT_NEW_DOCUMENTS = 5,
  TEVQ_PORTAL_RESULT_INFO = 3,
  TEVQ_PORTAL_RESULT_WARNING = 2,
  TEVQ_PORTAL_RESULT_STATE = -7,
  TEVQ_PORTAL_RESULT_LOGIN = -12,
  TEVQ_PORTAL_RESULT_FILE = -13,
};

class tevqPortalThread : public QThread {
  Q_OBJECT

 public:
  // What a pass needs of the working state, copied at its start.
  struct Company {
    int fkn = 0;
    std::string dataKey;
    std::string portalUser;
    std::string portalPass;
  };
  struct Snapshot {
    bool hasGlobals = false, hasKeyring = false, hasFirmaList = false, hasConfig = false;
    std::vector<Company> companies;  // with data key and portal login, in key-ring order
    int skippedNodes = 0;            // empty list nodes met before the first company
    bool proxyOn = false;
    std::string proxy, proxyUser, proxyPass;
    std::string timeoutText;         // DTA_TIMEOUT
    bool importWithoutMac = false;   // feature module "imp_w_mac"
    std::string portalUrl;
    int portalVersion = 16;
  };

  tevqPortalThread(tevqKesaIf *kesa, tevqPortalLock *lock);
  ~tevqPortalThread() override;

  // Takes the snapshot here, then starts a pass (QThread::start).
  void startPass();
  // The snapshot of the working state as it stands (under the read lock).
  Snapshot takeSnapshot() const;

  bool isBigError() const;
  void setBigError(bool on);
  void addError(int code, QString title, const QString &text);
  // Copies of the result entries; with clear the entries are taken.
  TevPortalLog getErrors(bool clear);
  void clearErrors();
  int curlCode() const { return curlCode_; }
  int fkn() const { return fkn_; }
  void setFkn(int fkn) { fkn_ = fkn; }

  // The company's archive folder (fkn -1: the archive folder itself).
  static bool createPath(tevqKesaIf *kesa, int fkn, QString *path);
  static QString createFilename(const QString &folder, const QString &name);
  static QString createFilename(tevqKesaIf *kesa, int fkn, const QString &name, bool *ok);
  // The company's "portal.data" (4 bytes, little-endian): value 0 when
  // nothing is read; false when the file exists but cannot be read whole.
  bool readPortalThreadData(int fkn, int32_t *value, bool *exists);
  // Replaces the file in one step.
  bool writePortalThreadData(int fkn, int32_t value);
  // Files the package at path (a "KE_PACK2" enciphered with the company's
  // data key) in the company's archive; true when it was filed completely.
  // allowMissingMac: the feature module "imp_w_mac" (a package without
  // authentication code is filed, and said so).
  bool import(const QString &path, const char *dataKey, int fkn, bool allowMissingMac,
              tevqPortalResult *result);

  // Whether path lies on a network file system (NFS, SMB/CIFS, AFS).
  static bool isNetworkPath(const QString &path);
  // Tests: replaces the file-system question (null: the real one).
  static void setNetworkPathCheck(std::function<bool(const QString &)> check);

 protected:
  void run() override;

 private:
  bool keepRunning() const;
  void passForCompany(const Snapshot &snap, const Company &company);
  // Appends a portal class's log (entries as they are).
  void appendLog(const TevPortalLog &log);

  tevqKesaIf *kesa;  // not owned
  mutable QMutex errorMutex;
  QMutex logMutex;
  QMutex snapMutex_;  // guards pending_
  TevPortalLog results_;
  std::atomic<int> curlCode_{0};
  std::atomic<int> fkn_{-1};
  tevqPortalLock *lock_;  // not owned, may be null
  bool bigError = false;
  std::unique_ptr<Snapshot> pending_;  // handed by startPass
  // Documents (company, id) filed in this program run: never filed or
  // announced twice, even while "portal.data" could not move past them.
  std::set<std::pair<int, int32_t>> filed_;
};
