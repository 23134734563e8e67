/*
 * Fetches new documents from the portal for the companies of the key ring and files them in the
 * archive, one pass per thread start. startPass() copies what a pass needs into a Snapshot, and
 * run() works through its companies between beginPass() and endPass(), with the lock file held if
 * there is one. passForCompany() logs in, asks for documents above the stored id and gives each to
 * import() through a temporary file. The stored id moves on only if nothing was reported
 * undelivered and no import failed. Messages gather in results_ under logMutex until getErrors()
 * takes them.
 */
#include "tevqPortalThread.h"

#include <unistd.h>
#include <sys/vfs.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QReadLocker>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tev_file_nofollow.h"
#include "TevPortalConfig.h"
#include "TevPortalConnection.h"
#include "TevPortalDocument.h"
#include "TevPortalDocumentList.h"
#include "TevPortalEasy.h"
#include "common_xml.h"
#include "globals.h"
#include "ke_imp_listpack.h"
#include "ke_imp_open.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tevqKesaIf.h"
#include "tevqKesaPortalState.h"
#include "tevqKesaSpool.h"
#include "tevqPortalLock.h"
#include "tevqPortalResult.h"
#include "tev_file_atomic.h"
#include "ke_xml_config_proxy.h"

namespace {

// Returns a reference to a function-local static, so setNetworkPathCheck() can assign to it and
// isNetworkPath() sees the change. While it is empty, the file system type decides.
std::function<bool(const QString &)> &portalThreadNetworkCheck() {
  static std::function<bool(const QString &)> check;
  return check;
}

// Building a std::string from a null pointer is undefined behaviour, so null becomes an empty
// string here.
std::string portalThreadText(const char *s) { return s ? s : ""; }

// An error stack for one operation, freed at the end of the scope.
struct PortalThreadStack {
  // Must not be copied, as both copies would free the same stack.
  tev_el_estack *s = tev_err_new();
  ~PortalThreadStack() { tev_err_free(s); }
};

bool portalThreadIsMisc(const char *type) {
  return type && (strcmp(type, "misc_pdf") == 0 || strcmp(type, "misc_data") == 0 ||
                  strcmp(type, "misc_csv") == 0);
}

// Names from the portal stay inside their folder: a list type becomes part
// of a file name, the suffix part of a temporary file's name.
const QRegularExpression &portalThreadTypePattern() {
  // Neither dot nor slash is in the set, so "../x" and "a.b" do not match, and an empty type does
  // not either.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
  return re;
}
const QRegularExpression &portalThreadSuffixPattern() {
  // "KE2" matches; "tar.gz" and a suffix of nine letters do not, and passForCompany() then uses
  // "KE2" instead.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
  return re;
}

// Upper and lower limits for the period and run of a package entry. The lower limits of month (1)
// and run (0) stand in the check itself.
constexpr int kPortalThreadYearMin = 1900, kPortalThreadYearMax = 9999;
constexpr int kPortalThreadMoMax = 12, kPortalThreadRunMax = 9999;

const char kPortalThreadPathText[] =
    "Automatische Downloads können nicht durchgeführt werden. Bitte überprüfen Sie die "
    "Schreibberechtigungen innerhalb Ihrer Kesa-Online-Installation.";

}  // namespace

tevqPortalThread::tevqPortalThread(tevqKesaIf *kesa_, tevqPortalLock *lock)
    : kesa(kesa_), lock_(lock) {}

tevqPortalThread::~tevqPortalThread() = default;

// --- result entries ------------------------------------------------------------------

bool tevqPortalThread::isBigError() const {
  QMutexLocker guard(&errorMutex);
  return bigError;
}

void tevqPortalThread::setBigError(bool on) {
  {
    // The inner block releases errorMutex before addError() takes logMutex, so this method never
    // holds both at once.
    QMutexLocker guard(&errorMutex);
    bigError = on;
  }
  addError(TEVQ_PORTAL_RESULT_FILE, QStringLiteral("Schwerwiegender Fehler beim Portalabruf"),
           QStringLiteral("Es ist ein schwerwiegender Fehler beim Portalabruf aufgetreten. Der "
                          "Portalabruf wird für diese Laufzeit angehalten. Starten Sie das "
                          "Programm erneut. Sollte der Fehler weiterhin auftreten, wenden Sie "
                          "sich bitte an uns."));
}

void tevqPortalThread::addError(int code, QString title, const QString &text) {
  // Read once, so that the test and the title use the same number. -1 means that no company is
  // being worked on, and the title then stays without an FKN.
  const int f = fkn_;
  if (f != -1) title += QStringLiteral(" (FKN: %1)").arg(f);
  QMutexLocker guard(&logMutex);
  // The texts are stored as UTF-8. Line and function name are those of this place, not of the
  // caller, so an entry has to be told apart by its title and text.
  results_.add(code, title.toStdString(), text.toStdString(),
               QDateTime::currentSecsSinceEpoch(), __LINE__, "tevq_portal_thread",
               "tevqPortalThread::addError()", __DATE__, __TIME__);
}

TevPortalLog tevqPortalThread::getErrors(bool clear) {
  // Copying and clearing happen under one lock: a message added meanwhile by the pass waits and is
  // still there for the next call, instead of being cleared unseen.
  QMutexLocker guard(&logMutex);
  TevPortalLog copy;
  copy.append(results_);
  if (clear) results_.clear();
  return copy;
}

void tevqPortalThread::clearErrors() {
  QMutexLocker guard(&logMutex);
  results_.clear();
}

void tevqPortalThread::appendLog(const TevPortalLog &log) {
  QMutexLocker guard(&logMutex);
  results_.append(log);
}

// --- paths and the state file --------------------------------------------------------

bool tevqPortalThread::createPath(tevqKesaIf *kesa, int fkn, QString *path) {
  if (!kesa || !kesa->spool() || !path) return false;
  // -1 for year, month and run asks for the company's own folder rather than that of a period.
  const char *dir = kesa->spool()->archiveDir(fkn, -1, -1, -1, false);
  // A null or empty answer counts as failure, and *path is then left as it was.
  if (!dir || !*dir) return false;
  *path = QString::fromLocal8Bit(dir);
  return true;
}

QString tevqPortalThread::createFilename(const QString &folder, const QString &name) {
  // "/a" and "/a/" both give "/a/x" for the name "x". An empty folder gives the bare name, without
  // a slash that would point to the root directory.
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

QString tevqPortalThread::createFilename(tevqKesaIf *kesa, int fkn, const QString &name,
                                         bool *ok) {
  // When the folder is not found it stays empty and the result is only the relative name, so
  // callers have to look at ok before using it.
  QString folder;
  const bool found = createPath(kesa, fkn, &folder);
  if (ok) *ok = found;
  return createFilename(folder, name);
}

bool tevqPortalThread::readPortalThreadData(int fkn, int32_t *value, bool *exists) {
  *value = 0;
  // The two results belong together: false with *exists false means nothing was stored yet, false
  // with *exists true means the file is there but cannot be read. passForCompany() accepts the
  // first and treats the second as a serious error.
  bool ok = false;
  const QString name = createFilename(kesa, fkn, QStringLiteral("portal.data"), &ok);
  QFile f;
  *exists = ok && QFile::exists(name);
  if (!ok) return false;
  const int fd = tev_nofollow_open_read(QFile::encodeName(name).constData(), nullptr);
  if (fd < 0) return false;
  // AutoCloseHandle passes the descriptor to f only if open() succeeds; after a failure it has to
  // be closed by hand.
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  const QByteArray b = f.read(4);
  // A shorter file counts as unreadable instead of giving a wrong id. Bytes after the fourth are
  // ignored.
  if (b.size() != 4) return false;
  // Put together byte by byte, lowest first, so the file reads the same on any host: 02 01 00 00
  // gives 258. Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
  const auto *u = reinterpret_cast<const unsigned char *>(b.constData());
  *value = static_cast<int32_t>(uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 |
                                uint32_t(u[3]) << 24);
  return true;
}

bool tevqPortalThread::writePortalThreadData(int fkn, int32_t value) {
  bool ok = false;
  const QString path = createFilename(kesa, fkn, QStringLiteral("portal.data"), &ok);
  if (!ok) return false;
  // Split as an unsigned value in the order readPortalThreadData() expects: 258 is written as 02
  // 01 00 00.
  const auto v = static_cast<uint32_t>(value);
  const char bytes[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                         char(v >> 24 & 0xFF)};
  // The atomic writer follows no link in a shared data directory.
  const QByteArray name = QFile::encodeName(path);
  return tev_file_write_atomic(name.constData(), bytes, sizeof bytes,
                               tev_file_share_own_file_mode(name.constData()), nullptr) == 0;
}

// --- network paths -------------------------------------------------------------------

bool tevqPortalThread::isNetworkPath(const QString &path) {
  // A check that was set replaces the file system query entirely.
  if (portalThreadNetworkCheck()) return portalThreadNetworkCheck()(path);
  struct statfs st;
  // A path that cannot be queried, for example because it does not exist, counts as local.
  if (statfs(QFile::encodeName(path).constData(), &st) != 0) return false;
  // f_type is a signed type on common platforms; the cast lets the constants with the top bit set
  // compare equal there too.
  switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x5346414FUL:  // AFS (OpenAFS)
    case 0x6B414653UL:  // AFS (kAFS)
      return true;
    default:
      return false;
  }
}

// Passing an empty function brings back the statfs() query.
void tevqPortalThread::setNetworkPathCheck(std::function<bool(const QString &)> check) {
  portalThreadNetworkCheck() = std::move(check);
}

// --- snapshot --------------------------------------------------------------------------

tevqPortalThread::Snapshot tevqPortalThread::takeSnapshot() const {
  Snapshot s;
  // Counterpart of the write lock in tevqKesaConfigSecFirma::complete(): the copy is made either
  // before or after a change of the key ring, not in the middle of one. The pass then works on the
  // copy and does not hold this lock during the slow network calls.
  QReadLocker guard(&keSnapshotLock());
  Globals *g = kesa->globals();
  const ke_xml_config *c = kesa->config();
  // These flags record which level was missing; run() checks them in the same order and reports
  // the first gap.
  s.hasGlobals = g != nullptr;
  s.hasKeyring = g && g->keyring;
  s.hasFirmaList = s.hasKeyring && g->keyring->firma_list;
  s.hasConfig = c != nullptr;
  if (s.hasFirmaList) {
    for (const xml2_list *lp = g->keyring->firma_list; lp; lp = lp->next) {
      const auto *kf = static_cast<const ke_xml_key_firma *>(lp->v);
      Company co;
      if (!kf) {
        co.fkn = 0;  // an empty node: told as such by the pass
        s.companies.push_back(co);
        continue;
      }
      // A company without portal login or data key cannot be fetched or decoded and is left out
      // without a message.
      if (!kf->portal_user || !kf->portal_pass || !kf->data_key || !*kf->data_key) continue;
      co.fkn = kf->fkn ? atoi(kf->fkn) : 0;
      // 0 is reserved for the empty node above, so an entry whose FKN is missing or no number must
      // not get into the list.
      if (co.fkn <= 0) continue;
      co.dataKey = kf->data_key;
      co.portalUser = kf->portal_user;
      co.portalPass = kf->portal_pass;
      s.companies.push_back(co);
    }
  }
  if (c) {
    s.proxyOn = c->fl_dta_proxy && strcmp(c->fl_dta_proxy, "1") == 0;
    if (s.proxyOn) {
      s.proxy = ke_xml_config_proxy(c);
      s.proxyUser = portalThreadText(c->fl_dta_proxy_username);
      s.proxyPass = portalThreadText(c->fl_dta_proxy_userpwd);
    }
    s.timeoutText = portalThreadText(c->dta_timeout);
    s.importWithoutMac = kesa->isModuleActivate("imp_w_mac", -1);
  }
  // Taken while the lock is still held, so address, version, proxy and companies belong to one
  // state.
  s.portalUrl = kesa->portalUrl();
  s.portalVersion = kesa->portalVersion();
  return s;
}

void tevqPortalThread::startPass() {
  // start() does nothing on a running thread, so without this check a fresh snapshot would be left
  // lying in pending_ for a later pass.
  if (isRunning()) return;
  // Made on the caller's thread and handed over through pending_ before start(), so that run()
  // finds it.
  auto snap = std::make_unique<Snapshot>(takeSnapshot());
  {
    QMutexLocker guard(&snapMutex_);
    pending_ = std::move(snap);
  }
  start();
}

// Asked between companies and between documents, so a stop takes effect there and does not cut an
// import in half.
bool tevqPortalThread::keepRunning() const { return kesa->portalState()->isRunning(); }

// --- a pass ----------------------------------------------------------------------------

void tevqPortalThread::run() {
  // A serious error keeps every later pass from starting for as long as the flag is set.
  if (isBigError() || !keepRunning()) return;
  // No pass while a restore changes the key ring and the company folders.
  tevqKesaPortalState *state = kesa->portalState();
  // Refused passes return before PassEnd exists, so endPass() is called only for a pass that
  // really began.
  if (state && !state->beginPass()) return;
  // The destructor ends the pass on every way out, including the many early returns below.
  struct PassEnd {
    tevqKesaPortalState *state;
    ~PassEnd() {
      if (state) state->endPass();
    }
  } passEnd{state};
  std::unique_ptr<Snapshot> snap;
  {
    QMutexLocker guard(&snapMutex_);
    // Moved out, so one snapshot serves one pass and its credentials are not kept in pending_.
    snap = std::move(pending_);
  }
  // Covers a thread started directly with start() instead of startPass().
  if (!snap) snap = std::make_unique<Snapshot>(takeSnapshot());

  const QString uninit = QStringLiteral("Variable nicht initialisiert");
  if (!snap->hasGlobals)
    return addError(TEVQ_PORTAL_RESULT_STATE, uninit, QStringLiteral("kesa->glob ist NULL"));
  if (!snap->hasKeyring)
    return addError(TEVQ_PORTAL_RESULT_STATE, uninit,
                    QStringLiteral("kesa->glob->keyring ist NULL"));
  if (!snap->hasFirmaList)
    return addError(TEVQ_PORTAL_RESULT_STATE, uninit,
                    QStringLiteral("kesa->glob->firma_list ist NULL"));
  if (!snap->hasConfig)
    return addError(TEVQ_PORTAL_RESULT_STATE, uninit, QStringLiteral("kesa->config ist NULL"));

  const QString lockError = QStringLiteral("Lockfehler");
  if (lock_) {
    // The lock belongs to another installation, so the method returns without removing it.
    if (lock_->isLocked()) {
      addError(TEVQ_PORTAL_RESULT_WARNING, QStringLiteral("Lock aktiv"),
               QStringLiteral("Anscheinend ruft gerade ein anderer Client Portalnachrichten ab."));
      return;
    }
    // A file still there at this point has either run out or holds no valid time stamp.
    if (lock_->exists()) {
      addError(TEVQ_PORTAL_RESULT_WARNING, lockError,
               QStringLiteral("Die Lockdatei %1 existiert, es wird versucht, sie zu löschen.")
                   .arg(lock_->path()));
      // The removal itself happens here, inside the building of the message, so this call cannot
      // be dropped as mere logging.
      addError(TEVQ_PORTAL_RESULT_WARNING, lockError,
               (lock_->remove() ? QStringLiteral("Die Lockdatei %1 wurde gelöscht.")
                                : QStringLiteral("Die Lockdatei %1 wurde nicht gelöscht."))
                   .arg(lock_->path()));
    }
    // A lock that cannot be written only brings a warning; the pass goes on without it.
    if (!lock_->lock())
      addError(TEVQ_PORTAL_RESULT_WARNING, lockError,
               QStringLiteral("Locking konnte nicht aktiviert werden. Bitte überprüfen Sie die "
                              "Berechtigungen für die Datei %1")
                   .arg(lock_->path()));
  }

  for (const Company &c : snap->companies) {
    // Breaks instead of returning, so the lock file is still removed below.
    if (!keepRunning()) break;
    // The marker that takeSnapshot() sets for an empty list node.
    if (c.fkn == 0) {
      addError(TEVQ_PORTAL_RESULT_WARNING, QStringLiteral("Variable(n) NULL"),
               QStringLiteral("lp und/oder lp->v"));
      continue;
    }
    passForCompany(*snap, c);
  }

  if (lock_ && !lock_->remove())
    addError(TEVQ_PORTAL_RESULT_WARNING, lockError,
             QStringLiteral("Die Lockdatei %1 konnte nicht gelöscht werden.").arg(lock_->path()));
}

void tevqPortalThread::passForCompany(const Snapshot &snap, const Company &c) {
  // From here on addError() appends this company's FKN to its titles.
  setFkn(c.fkn);
  QString folder;
  if (!createPath(kesa, c.fkn, &folder)) {
    addError(TEVQ_PORTAL_RESULT_FILE,
             QStringLiteral("Das Archiv-Verzeichnis konnte nicht lokalisiert werden."),
             QString::fromLatin1(kPortalThreadPathText));
    // The flag prevents later passes and the storing of ids, but the loop in run() still goes on
    // to the next company.
    setBigError(true);
    return;
  }
  // The folder must exist before the first pass can store portal.data in it.
  if (!QDir(folder).exists() &&
      tev_mkdir(QFile::encodeName(folder).constData(), 0777, nullptr) != 0) {
    addError(TEVQ_PORTAL_RESULT_FILE,
             QStringLiteral("Das Verzeichnis ") + folder + QStringLiteral(" konnte nicht erstellt werden."),
             QString::fromLatin1(kPortalThreadPathText));
    setBigError(true);
    return;
  }
  int32_t minDid = 0;
  bool exists = false;
  // A missing file is normal for a company's first fetch: minDid stays 0 and the request starts at
  // id 1. A file that exists but cannot be read stops here, since starting from 0 would fetch
  // everything again.
  if (!readPortalThreadData(c.fkn, &minDid, &exists) && exists) {
    addError(TEVQ_PORTAL_RESULT_FILE,
             QStringLiteral("Die Datei ") +
                 createFilename(folder, QStringLiteral("portal.data")) +
                 QStringLiteral(" konnte nicht gelesen werden."),
             QStringLiteral("Bitte überprüfen Sie die Berechtigungen für diese Datei. Sie "
                            "benötigen Lese- und Schreibrechte."));
    setBigError(true);
    return;
  }

  // Built the same way as portalConfig() in the settings dialog, but from the snapshot instead of
  // the live configuration.
  TevPortalConfig config(snap.portalVersion, snap.portalUrl, std::string());
  config.setCredentials(c.portalUser, c.portalPass);
  if (snap.proxyOn) config.setProxy(true, snap.proxy, snap.proxyUser, snap.proxyPass);
  config.setTimeoutText(snap.timeoutText.c_str());
  TevPortalEasy easy(config, true);
  easy.setStopFlag(kesa->portalState()->stopFlag());

  int32_t code = 0;
  const bool loggedIn = easy.login(&code);
  // Kept whether or not the login worked, so the last connection code can be told from outside the
  // pass.
  curlCode_ = code;
  if (!loggedIn) {
    // A pass broken off by the program's end is no login failure.
    if (TevPortalConnection::isReachable(code) && keepRunning())
      addError(TEVQ_PORTAL_RESULT_LOGIN, QStringLiteral("Die Anmeldung am Portal schlug fehl"),
               QStringLiteral("Der Benutzer '") + QString::fromLatin1(c.portalUser.c_str()) +
                   QStringLiteral("' konnte sich nicht anmelden. Bitte überprüfen Sie die "
                                  "Zugangsdaten."));
  } else {
    addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("easy.login()"), QStringLiteral("ok"));
    std::vector<int32_t> undelivered;
    bool allRoles = true;
    // With a stored id of 41 the request starts at 42. The list is owned here, and the document
    // pointers are used only while it lives.
    std::unique_ptr<TevPortalDocumentList> documents(
        easy.getDocuments(c.fkn, "KE2", minDid + 1, &undelivered, &allRoles));
    if (!documents) {
      addError(TEVQ_PORTAL_RESULT_WARNING, QStringLiteral("Variable ist NULL"),
               QStringLiteral("Die Variable 'documents' ist NULL. Dies kann bedeuten, dass es "
                              "keine Dokumente gibt oder das ein genereller Fehler aufgetaucht "
                              "ist. Der Programmteil wird übersprungen und fortgesetzt."));
      return;
    }
    addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("documents"), QStringLiteral("found"));
    addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("document count"),
             QString::number(documents->size()));
    tevqPortalResult result;
    // Decides whether the stored id may move. With 41 stored and 42 to 45 offered, a failure at 43
    // keeps 41 on disk; the next pass asks from 42 again and skips the ones already in filed_.
    bool writeData = true;
    // A document the portal offered but could not hand over whole must be
    // asked for again: the stored id may not pass it.
    // A role whose orders or key ring did not come has documents that this
    // pass has not seen: the stored id stays, its documents come next time.
    if (!allRoles) {
      // The documents that did arrive are still filed below; only the id stays.
      writeData = false;
      addError(TEVQ_PORTAL_RESULT_LOGIN,
               QStringLiteral("Die Dokumente einer Rolle konnten nicht abgerufen werden."),
               QStringLiteral("Die Aufträge oder der Schlüsselbund einer Rolle der Firma wurden "
                              "nicht geliefert. Ihre Dokumente werden beim nächsten Abruf erneut "
                              "angefordert."));
    }
    for (int32_t did : undelivered) {
      writeData = false;
      addError(TEVQ_PORTAL_RESULT_LOGIN, QStringLiteral("Ein Dokument konnte nicht abgerufen werden."),
               QStringLiteral("Das Dokument %1 wurde nicht vollständig geliefert und wird beim "
                              "nächsten Abruf erneut angefordert.")
                   .arg(did));
    }
    for (TevPortalDocument *doc : *documents) {
      if (!keepRunning()) {
        // The documents not yet looked at would be lost if the id moved past them.
        writeData = false;
        break;
      }
      if (!doc) {
        addError(TEVQ_PORTAL_RESULT_LOGIN, QStringLiteral("Variable ist NULL"),
                 QStringLiteral("Die Variable 'document' ist NULL. Das Programm wird fortgesetzt."));
        continue;
      }
      // Keeps the highest id, so the order of the list does not matter. It also rises for
      // documents that fail afterwards, which is why such a failure has to clear writeData.
      if (doc->did() > minDid) minDid = doc->did();
      addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("data.documentId"), QString::number(minDid));
      // Filing again would also count the document a second time in the notice. The FKN is part of
      // the key, so equal ids of two companies are kept apart.
      if (filed_.count({c.fkn, doc->did()})) continue;  // filed earlier in this run
      if (!doc->data()) {
        writeData = false;  // told as undelivered above
        continue;
      }
      std::string suffix = doc->suffix();
      // The suffix comes from the portal and ends up in a file name, so anything unusual is
      // replaced.
      if (!portalThreadSuffixPattern().match(QString::fromStdString(suffix)).hasMatch())
        suffix = "KE2";
      // Copied into a string at once, so that later calls to the spool cannot change the name
      // while it is in use.
      const char *made = kesa->spool() ? kesa->spool()->datHomeTmpFname(("." + suffix).c_str())
                                       : nullptr;
      const std::string tmp = made ? made : "";
      addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("tempFilename"), QString::fromLocal8Bit(tmp.c_str()));
      // Switched on before the file is written and off again only after it is removed. Both calls
      // lie in the same loop turn, so no continue or break may be added between them.
      kesa->portalState()->setImporting(true);
      if (!tmp.empty() && doc->saveToFile(tmp)) {
        // Only a successful import marks the document as filed. A refused package is not a serious
        // error: it is asked for again and the remaining documents go on.
        if (import(QString::fromLocal8Bit(tmp.c_str()), c.dataKey.c_str(), c.fkn,
                   snap.importWithoutMac, &result))
          filed_.insert({c.fkn, doc->did()});
        else
          writeData = false;
      } else {
        addError(TEVQ_PORTAL_RESULT_LOGIN, QStringLiteral("Ein Dokument konnte nicht gespeichert werden."),
                 QStringLiteral("Das Dokument '") + QString::fromUtf8(doc->fname().c_str()) +
                     QStringLiteral("' konnte nicht gespeichert werden. Bitte überprüfen Sie die "
                                    "Berechtigungen im entsprechenden Pfad."));
        // Not being able to write a temporary file would hit the following documents too, so this
        // counts as serious.
        setBigError(true);
        writeData = false;
      }
      // Removed after success and failure alike, and also when the save broke off halfway.
      if (!tmp.empty()) tev_unlink(tmp.c_str(), nullptr);
      kesa->portalState()->setImporting(false);
    }
    // The flag may also come from an earlier company of the same pass; then this company's id is
    // not stored either.
    if (!isBigError() && writeData) {
      addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("Info"), QStringLiteral("!isBigError() && writeData"));
      if (writePortalThreadData(c.fkn, minDid)) {
        addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("Info"), QStringLiteral("Data written"));
      } else {
        addError(TEVQ_PORTAL_RESULT_FILE,
                 QStringLiteral("Die Datei ") +
                     createFilename(folder, QStringLiteral("portal.data")) +
                     QStringLiteral(" konnte nicht gespeichert werden."),
                 QStringLiteral("Bitte überprüfen Sie die Berechtigungen im entsprechenden Pfad."));
        setBigError(true);
      }
    }
    // Independent of the stored id: documents filed before a failure are announced all the same.
    if (result.hasCompanies())
      addError(TEVQ_PORTAL_RESULT_NEW_DOCUMENTS, QStringLiteral("Neue Portal-Dokumente"),
               result.html());
  }
  appendLog(easy.simpleLogEntries());
  appendLog(easy.log());
}

// --- filing a package ------------------------------------------------------------------

bool tevqPortalThread::import(const QString &path, const char *dataKey, int fkn,
                              bool allowMissingMac, tevqPortalResult *result) {
  // True means the package is dealt with and the caller enters it in filed_; false means it is
  // asked for again in a later pass.
  const QString decoding = QStringLiteral("Decoding schlug fehl");
  if (!dataKey || !*dataKey) {
    addError(TEVQ_PORTAL_RESULT_FILE, decoding, QStringLiteral("Es wurde kein Datenschlüssel angegeben"));
    return false;
  }
  FILE *f = tev_nofollow_fopen_read(QFile::encodeName(path).constData(), nullptr);
  if (!f) {
    addError(TEVQ_PORTAL_RESULT_FILE, decoding,
             QStringLiteral("Die Datei %1 konnte nicht geöffnet werden.").arg(path));
    return false;
  }
  // Declared right after the open, so the file is closed on every return below.
  struct FileCloser {
    FILE *f;
    ~FileCloser() { fclose(f); }
  } closer{f};

  // Declared before the stream and package guards. Destruction runs backwards, so the error stack
  // given to both is freed after them.
  PortalThreadStack es;
  char type[1024] = "", userdata[1024] = "";
  // The type is read from the head of the file, so a file of another kind is refused before the
  // data key is used.
  if (tev_xml2_cel_main_get_info_f(f, 0, type, sizeof type, userdata, sizeof userdata, es.s) != 0 ||
      strcmp(type, KE_LISTPACK_TYPE) != 0) {
    addError(TEVQ_PORTAL_RESULT_FILE, decoding,
             QStringLiteral("Die Datei ist kein Listenpaket von t.e.v."));
    return false;
  }

  const QString cryptTitle = QStringLiteral("CryptStream konnte nicht initialisiert werden");
  QString cryptText = QStringLiteral("Der CryptStream konnte nicht initialisiert werden.");
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, es.s);
  // The guard for the stream follows only below, so a failed initialisation has to free it here.
  if (!cs || commonInitCS1(cs, dataKey, es.s) != 0) {
    tev_crypt_stream_free(cs);
    addError(TEVQ_PORTAL_RESULT_FILE, cryptTitle, cryptText);
    return false;
  }
  struct StreamFree {
    tev_crypt_stream *cs;
    ~StreamFree() { tev_crypt_stream_free(cs); }
  } streamFree{cs};

  // A package must carry its authentication code; one without is taken only
  // with the feature module "imp_w_mac", and then said so (the rule of the
  // import dialog too).
  auto *pack = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, es.s));
  bool macMissing = false;
  // allowMissingMac decides whether a package without a code is accepted, and macMissing tells
  // afterwards that this was the case.
  if (pack && keImpParsePackage(f, pack, ke_xml_listpack_desc, 0, cs, allowMissingMac,
                                &macMissing, es.s) != 0) {
    // Replaces the general text, so that a missing code is not reported as a failed stream.
    if (tev_err_has_code(es.s, TEV_ERR_CRYPT_NO_MAC))
      cryptText = QStringLiteral("Das Paket trägt keinen Authentifizierungscode; es wird nur mit "
                                 "dem Modul \"Import von Daten ohne MAC\" übernommen.");
    ke_xml_listpack_free(pack);
    // Null leads to the common failure path below, the same one that a failed
    // ke_xml_listpack_new() takes.
    pack = nullptr;
  }
  if (pack && macMissing)
    addError(TEVQ_PORTAL_RESULT_WARNING, QStringLiteral("Paket ohne Authentifizierungscode"),
             QStringLiteral("Das Paket %1 trägt keinen Authentifizierungscode und wurde nur "
                            "wegen des Moduls imp_w_mac übernommen.")
                 .arg(path));
  // Returns true so that the stored id can move past it; otherwise the same empty package would
  // come back with every pass. The guard for pack is not in place yet, hence the free by hand.
  if (pack && !pack->p_list) {
    // Nothing to file: an empty package is done.
    ke_xml_listpack_free(pack);
    return true;
  }
  if (!pack) {
    addError(TEVQ_PORTAL_RESULT_FILE, cryptTitle, cryptText);
    return false;
  }
  struct PackFree {
    ke_xml_listpack *p;
    ~PackFree() { ke_xml_listpack_free(p); }
  } packFree{pack};

  // Every entry is checked before anything is stored or removed: a refused
  // package leaves the archive as it was.
  bool ok = true;
  int n = 0;
  int lastYear = 0, lastMo = 0;
  QString target;
  for (xml2_list *lp = pack->p_list; lp; lp = lp->next) {
    auto *el = static_cast<ke_xml_listpack_el *>(lp->v);
    // Empty nodes are neither checked nor counted. A package made of nothing else leaves target
    // empty and is refused after the loop.
    if (!el) continue;
    char *etype = nullptr;
    int efkn = 0, year = 0, mo = 0, run = 0;
    if (ke_xml_listpack_decode_userdata(el->userdata, &etype, &efkn, &year, &mo, &run, es.s) != 0) {
      // Freed on this path as well, since the type may already have been set when the decoding
      // failed.
      tev_free(etype);
      addError(TEVQ_PORTAL_RESULT_FILE, decoding, QStringLiteral("ke_xml_listpack_decode_userdata() fails"));
      ok = false;
      continue;
    }
    // Copied before the C string is freed. A missing type becomes an empty string, which the type
    // pattern refuses.
    const QString type = QString::fromLatin1(etype ? etype : "");
    tev_free(etype);
    // Every entry must belong to the company fetched, name a valid period and
    // run, and have a type that can be a file name.
    const bool valid = efkn == fkn && year >= kPortalThreadYearMin &&
                       year <= kPortalThreadYearMax && mo >= 1 && mo <= kPortalThreadMoMax &&
                       run >= 0 && run <= kPortalThreadRunMax &&
                       portalThreadTypePattern().match(type).hasMatch();
    // For company 123456, an entry with FKN 654321, month 13 or type "../x" ends here; run 0 is
    // allowed.
    if (!valid) {
      addError(TEVQ_PORTAL_RESULT_FILE, decoding,
               QStringLiteral("Der Paketeintrag '%1' (FKN %2, %3.%4, Lauf %5) passt nicht zur "
                              "abgerufenen Firma oder nennt keinen gültigen Zeitraum.")
                   .arg(type).arg(efkn).arg(mo).arg(year).arg(run));
      // Goes on with the next entry instead of returning, so one pass names all refused entries of
      // the package.
      ok = false;
      continue;
    }
    const QString folder =
        QString::fromLocal8Bit(kesa->spool()->archiveDir(fkn, year, mo, run, false));
    // The first accepted entry sets the folder and later ones must give the same. An entry for
    // 03.2024 followed by one for 04.2024 is refused if the two periods have different folders.
    if (!target.isEmpty() && folder != target) {
      // One package is filed into one folder: entries of several periods or
      // runs cannot all be placed correctly.
      addError(TEVQ_PORTAL_RESULT_FILE, decoding,
               QStringLiteral("Das Paket enthält Einträge verschiedener Zeiträume oder Läufe."));
      ok = false;
      continue;
    }
    target = folder;
    // The period of the last accepted entry stands for the whole package in the notice; it is used
    // only if no entry was refused.
    lastYear = year;
    lastMo = mo;
    ++n;
  }
  // Only a package whose every entry can be placed is filed: a refused entry
  // is never unpacked into some other folder.
  if (!ok || target.isEmpty()) return false;
  addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("archiveDirectory"), target);
  // The folder is created only after all checks, so a refused package leaves no empty one behind.
  if (kesa->spool()->mkdir(QFile::encodeName(target).constData(), es.s) != 0) {
    addError(TEVQ_PORTAL_RESULT_FILE, QStringLiteral("Erstellung des Archiv-Verzeichnisses schlug fehl"),
             QStringLiteral("tevqKesaSpool::mkdir() fails"));
    return false;
  }
  // The entries get their names, are stored, and only then are the copies
  // they replace removed; a stored file without a readable description is
  // not one of those and stays.
  if (ke_imp_listpack_file(pack, QFile::encodeName(target).constData(), dataKey, true, es.s) != 0) {
    addError(TEVQ_PORTAL_RESULT_FILE, QStringLiteral("Entpacken schlug fehl"),
             QStringLiteral("Das Entpacken der ke2-Datei schlug fehl."));
    return false;
  }
  // Comes after the filing, because the entries get their file names there; entries without a name
  // are not listed.
  for (xml2_list *lp = pack->p_list; lp; lp = lp->next)
    if (auto *el = static_cast<ke_xml_listpack_el *>(lp->v); el && el->fname)
      addError(TEVQ_PORTAL_RESULT_INFO, QStringLiteral("exportFilename"), QString::fromLatin1(el->fname));
  // Counted last, so only a fully filed package reaches the notice: three entries for 05.2024 add
  // 3 to that month. A null result skips the counting.
  if (result) result->add(fkn, lastYear, lastMo, n);
  return true;
}
