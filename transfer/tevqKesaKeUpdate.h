#pragma once
// The online update of both programs: the comparison of the update index with
// the installed files, the check of each downloaded file, its installation
// with a backup, the clean-up of what earlier installations left behind and
// the tree copy the updater uses to move the data directory.
//
// Names from the index are outside input: a local path is built only from a
// checked relative name, must stay below its root once existing folders and
// links on the way are resolved, and is at most 512 characters long.

#include <functional>
#include <string>
#include <vector>

#include "tevQDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QTextEdit;
class tevqKesaFileTransfer2;
class tevqKesaLog;
namespace tevDocuments {
class HttpTransfer;
}
struct ke_xml_ke_update;
struct ke_xml_ke_update_file;
struct tev_el_estack;

class tevqKesaKeUpdate : public tevQDialog {
  Q_OBJECT

 public:
  enum Status {
    StatusIdle = 1,
    StatusDownloadIndex = 2,
    StatusFinished = 3,
    StatusUpdatesFound = 4,
    StatusInstalling = 5,
    StatusUpdaterNeeded = 6
  };

  // main_program: the main program's check (data files installed here,
  // program files left to the updater); false: the updater's installation,
  // which shows the application's errors itself while it exists.
  explicit tevqKesaKeUpdate(bool main_program, QWidget *parent = nullptr);
  ~tevqKesaKeUpdate() override;
  bool constructed() const { return constructed_; }

  // File-transfer route.
  void setup(bool quiet, const char *upd_url, const char *transfer_url, int timeout_ms,
             const char *proxy_host, int proxy_port, const char *proxy_user,
             const char *proxy_password, const char *ke_home, const char *ke_dat_home,
             const char *fkn_string, int fkn, const char *users_dir);
  // Document-server route over a borrowed transfer object.
  void setupHttp(bool quiet, const char *transfer_url, tevDocuments::HttpTransfer *http,
                 const char *ke_home, const char *ke_dat_home, const char *fkn_string, int fkn);
  // Resets and starts the check; 1 (application error stack) without update URL.
  int start();
  int cleanup();

  int status() const { return status_; }
  bool startUpdater() const { return start_updater; }
  bool isInstalled() const { return installed; }
  bool hasDocuments() const { return documents; }
  // Main program: open the documents afterwards; updater: start the main program.
  bool showDocumentsChecked() const;
  bool startProgramChecked() const;
  // The final message, the text view and the dialog's error stack.
  QString messageText() const;
  QString viewText() const;
  tev_el_estack *errorStack() const { return estack; }
  // Program files that were not taken because the index was not read over HTTPS.
  int refusedProgramFiles() const { return refused_; }

 signals:
  void updatesFound();
  void error();
  void I_downloadIndexComplete();

 public slots:
  void on_complete();
  void on_cancel();
  void on_ft_status_changed(const QString &text);
  void on_ft_complete(bool failed);
  void on_download_index_complete();
  void on_pb_result();
  void on_ft_read_transfer_progress(int done, int total);
  // Updater: an error of the application, shown in the error dialog that
  // can send a report over this dialog's route.
  void on_app_ErrMessage(const char *text, struct tev_el_estack *stack);
  void on_progressChanged(double done, double total);
  void on_started();
  void on_completed(signed request);

 public:
  // Longest local path, URL or backup name the update handles.
  static constexpr int kMaxPath = 512;

  // MD5 of the file as 32 lower-case hexadecimal digits, in a per-thread
  // buffer overwritten by the next call; null with a line pushed on failure.
  static const char *getMd5(const char *path, tev_el_estack *estack);

  // Fills LOCAL_FNAME and FL_UPD of every entry this program handles
  // (main_program: "data/" entries always, program entries only when
  // own_version is older than VERSION; updater: program entries only, under
  // the same version rule). Digests are compared without regard to case.
  // *documents tells whether a "data/doc/" file is among the updates. An
  // empty entry, a name that leaves its root or a path over kMaxPath
  // characters is an error: 1 with lines pushed, else 0.
  static int compareIndex(ke_xml_ke_update *index, bool main_program, const char *ke_home,
                          const char *ke_dat_home, const char *own_version, bool *documents,
                          tev_el_estack *estack);
  // True when an entry has FL_UPD and is not a deletion seen by the main program.
  static bool hasUpdates(const ke_xml_ke_update *index, bool main_program);

  // The local path of an entry below its root, or null with a line pushed
  // (invalid name, a resolved path outside the root, over kMaxPath characters).
  static const char *localPath(const ke_xml_ke_update_file *file, const char *ke_home,
                               const char *ke_dat_home, tev_el_estack *estack);

  // Checks a downloaded (and unpacked) file against the entry: its size must
  // equal SIZE when SIZE is given, and its MD5 must equal MD5 (without regard
  // to case). 0 when it matches, 1 with a line pushed otherwise.
  static int checkDownload(const char *path, const ke_xml_ke_update_file *file,
                           tev_el_estack *estack);

  // Whether this user may create and replace files in folder (for a folder
  // not made yet: in the nearest one that exists). An installation that
  // belongs to the administrator is not writable for its users.
  static bool folderWritable(const char *folder);
  // Replaces the answer of folderWritable (tests: root may write anywhere);
  // null restores the check of the file system.
  using FolderWritableQuery = bool (*)(const char *folder);
  static void setFolderWritableQuery(FolderWritableQuery query);
  // What the user is told when folder is not writable: nothing was changed,
  // and who can install the update.
  static std::string notWritableText(const char *folder);

  // Moves the installed file at local_path to backup (a missing one is fine),
  // then source into its place. When the second move fails the backup is
  // moved back, so the old file stays installed. 0 success, 1 failure.
  static int installFile(const char *source, const char *local_path, const char *backup,
                         tevqKesaLog *log, tev_el_estack *estack);
  // Moves the installed file at local_path aside to backup; a missing file is
  // no error. 0 success, 1 failure.
  static int removeFile(const char *local_path, const char *backup, tevqKesaLog *log,
                        tev_el_estack *estack);

  // The URL of an index file: upd_url, "/", and FNAME with every byte above
  // 127, blank, control and URL-special character percent-encoded ('/' stays).
  static std::string fileUrl(const char *upd_url, const char *fname);

  // Fetches url into the file target: 0 done (HTTP 200), 1 failed (lines
  // pushed), 2 cancelled by the user.
  using Fetch = std::function<int(const std::string &url, const std::string &target,
                                  tev_el_estack *estack)>;
  struct InstallResult {
    bool installed = false;       // at least one file was put in place or removed
    bool updaterNeeded = false;   // program files are left to the updater
    bool cancelled = false;
    int refused = 0;              // program files not taken from an unverified index
    std::string message;          // the final text for the user on failure
  };
  // Installs the entries marked by compareIndex in two passes: first every
  // file is downloaded, unpacked (".gz") and checked against SIZE and MD5;
  // only when all of them match are the installed files moved to their
  // backups in tmp_dir and the new ones put in place. A download, unpack or
  // check failure or a cancel therefore replaces nothing. Program files are
  // taken only from an index read over verified HTTPS (index_verified); from
  // any other they are counted in refused. In the main program changed
  // program files set updaterNeeded instead. A target folder or tmp_dir the
  // user may not write stops the installation before anything is fetched,
  // with notWritableText as the message. 0 success, 1 failure or cancel.
  static int installIndex(ke_xml_ke_update *index, bool main_program, bool index_verified,
                          const char *upd_url, const char *tmp_dir, const Fetch &fetch,
                          tevqKesaLog *log, InstallResult *result, tev_el_estack *estack);

  // Removes the leftovers ".dl", ".dlgz" and ".dlbk" (files and folders, any
  // letter case) below the data directory (in_data_dir) or the program
  // directory, without entering hidden entries, company folders ("spool...")
  // and archives ("archive..."), nor a "data" folder of the program
  // directory. Links are never followed. 0 success, 1 failure (application
  // error stack).
  static int cleanup(bool in_data_dir, const char *ke_home, const char *ke_dat_home,
                     tevqKesaLog *log);

  // The CA file the update trusts besides the system's store: the setting
  // "[transfer]" "CA_BUNDLE" of "<ke_home>/etc/kesa.ini" (relative to etc),
  // else the installation's "<ke_home>/etc/cacert.pem" when it exists; ""
  // for the system's store alone.
  static std::string installationCaFile(const std::string &ke_home);

  // Copies the tree src to dst with a modal progress dialog the user can
  // cancel. A new dst is built as dst + ".build" and renamed into place.
  // Into an existing dst the whole copy is first staged in a folder inside
  // it (".kesa-copy-XXXXXX": where the one who may write dst may make it,
  // also below a parent folder closed to the clerk) and then moved into
  // place, the entries it replaces kept aside there (".kesa-replaced-XXXXXX")
  // until every entry is in place: a failed or cancelled copy leaves an existing dst
  // exactly as it was. Every entry is copied, read-only and hidden ones too,
  // links as links; an entry that cannot be read stops the copy. A failed
  // copy leaves no ".build" or staging folder. The source is never changed.
  // 0 success (also when cancelled, *cancelled set), 1 failure (application
  // error stack).
  static int cpDir(const char *src, const char *dst, const char *what, bool *cancelled,
                   bool into_existing);
  // Without a dialog it counts the entries; with one it copies them. The
  // number of entries visited, or -1. made, when given, receives every path
  // created, in order.
  static int cpDirRec(const char *src, const char *dst, bool *cancelled, QProgressDialog *progress,
                      bool dst_exists, std::vector<std::string> *made = nullptr);

 private:
  void startUpdate();
  void startDownloadIndex();
  void finish(bool failed, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
  // The end of a quiet check that could not reach the server: the message
  // and the error lines go to the program log, nobody is asked.
  void logQuietFailure(const char *text);
  void setStatus(int status);
  void layoutDialog();
  bool httpsRoute() const;
  void releaseHttp();
  bool ensureHttp();
  // Downloads url into target on the route of upd_url, waiting in the event
  // loop: 0 done, 1 failed, 2 cancelled.
  int fetch(const std::string &url, const std::string &target);
  void dropIndexFile();
  std::string refusedText() const;

  bool constructed_ = false;
  bool main_program;
  bool quiet = false;
  bool start_updater = false;
  bool installed = false;
  bool documents = false;
  std::string upd_url, transfer_url, proxy_host, proxy_user, proxy_password;
  bool has_upd_url = false, has_proxy_host = false, has_proxy_user = false,
       has_proxy_password = false;
  int proxy_port = 0;
  int timeout_ms = 0;
  std::string ke_home, ke_dat_home, fkn_string, users_dir, tmp_dir, fname_tmp_index;
  int fkn = 0;
  tev_el_estack *estack = nullptr;
  ke_xml_ke_update *index = nullptr;
  int status_ = StatusIdle;
  int ft_status = 0;
  // "Timeout" or "Fehler" after a failed download over the document-server
  // route, for the final message; empty otherwise.
  const char *http_failure = nullptr;
  int refused_ = 0;
  tevqKesaFileTransfer2 *ft_index2 = nullptr;
  tevDocuments::HttpTransfer *http = nullptr;
  bool http_borrowed = false;
  tevqKesaLog *log = nullptr;

  QTextEdit *te_ = nullptr;
  QLabel *icon_ = nullptr;
  QLabel *message_ = nullptr;
  QPushButton *pbResult_ = nullptr;
  QCheckBox *cb_ = nullptr;
  QProgressBar *bar1_ = nullptr;
  QProgressBar *bar2_ = nullptr;
  QLabel *label1_ = nullptr;
  QLabel *label2_ = nullptr;
  QLabel *label3_ = nullptr;
  QFrame *line_ = nullptr;
  QPushButton *pbCancel_ = nullptr;
  QPushButton *pbComplete_ = nullptr;
};
