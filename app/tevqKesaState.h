#pragma once
// The working state of the main program: start-up parameters, configuration
// and window list, global reference data with the logged-in user, current
// company and period, data-directory manager and program log. The main
// window tevqKesa is a thin shell over it; every window reaches it through
// the main-window interface. It holds no widgets itself, so its logic runs
// in tests without a window.
//
// The methods are grouped by concern into files:
//   tevqKesaState.cpp          construction, accessors, last company and period
//   tevqKesaState_config.cpp   configuration defaults, load, write, window list
//   tevqKesaState_datadir.cpp  data-directory check and free space
//   tevqKesaState_init.cpp     start-up steps
//   tevqKesaState_errors.cpp   error routing, user hints, company-number list,
//                              service addresses
//   tevqKesaState_rights.cpp   feature modules and access rights
//   tevqKesaState_services.cpp the further services of the main-window interface
//   tevqKesaState_reload.cpp   reload of the reference tables
//   tevqKesaState_firma.cpp    current company record, company lock, data keys
//   tevqKesaState_tmp.cpp      temporary files
//   tevqKesaState_zr.cpp       company and period commands

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "ke_cmd_state.h"
#include "ke_dat_home_lock.h"
#include "ke_service_urls.h"
#include "ke_start_params.h"
#include "ke_user_list.h"
#include "tev_file_stamp.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPortalState.h"
#include "tevqKesaRet.h"
#include "tevqKesaWindows.h"

class QComboBox;
class QLineEdit;
class QString;
struct ke_xml_famt_el;
struct l_xml2_el_firma_la;
struct l_xml2_el_firma_la_def;
struct mx_misc_kk2;
class tevqKesaSpool;
struct Globals;
struct ke_xml_config;
struct ke_xml_info;
struct ke_xml_note;
struct ke_xml_note_box;
struct ke_xml_note_personal;
struct xml2_list;
struct ke_xml_winlist;
struct l_xml2_el_firma;
struct mx_const;
struct tev_el_estack;
struct tev_profile;

class tevqKesaAngtt;
class tevqKesaKeUpdate;
class tevqKesaOnlineHelp;

class tevqKesaState : public tevqKesaIf {
  Q_OBJECT

 public:
  // Copies the start-up parameters; exitCode is where the exit code goes
  // (not owned, may be null). Nothing is loaded yet.
  tevqKesaState(const ke_start_params &params, int *exitCode, QObject *parent = nullptr);
  // Frees the working state; the configuration and window list are written
  // by close() before.
  ~tevqKesaState() override;

  // --- tevqKesaSpoolOwner --------------------------------------------------------
  const char *datHome() const override;
  const char *spoolDir() const override;
  long processId() const override;
  int currentFkn() const override { return currentFKN_; }
  int currentYear() const override { return currentYear_; }
  int currentMo() const override { return currentMonth_; }
  tevqKesaSpool *spool() const override { return spool_; }
  tevqKesaLog *log() const override { return log_.isOpen() ? &log_ : nullptr; }
  void errMessage(const tev_el_estack *stack) override;
  bool isPlenkFkn(int fkn) const override;

  // --- start-up parameters and working state --------------------------------------
  const char *keHome() const override { return keHome_.c_str(); }
  int runMode() const override { return runMode_; }
  int flags() const { return flags_; }
  int debug() const { return debug_; }
  bool openDocs() const { return openDocs_; }
  const std::string &importList() const { return importList_; }
  const std::string &configFname() const { return configFname_; }
  const std::string &runFname() const { return runFname_; }
  const std::string &retFname() const { return retFname_; }
  const std::string &startMessage() const { return startMessage_; }
  int runFkn() const { return runFkn_; }
  int runYear() const { return runYear_; }
  int runMonth() const { return runMonth_; }
  void setCurrent(int fkn, int year, int month);
  // Takes over the record of the current company (null: none).
  void setCurrentFirma(l_xml2_el_firma *firma);
  // Takes over the period info of the current period (null: none).
  void setCurrentInfo(ke_xml_info *info);
  ke_xml_config *config() const override { return config_; }
  void replaceConfig(ke_xml_config *config) override;
  ke_xml_winlist *winlist() const { return winlist_; }
  Globals *globals() const override { return glob_; }
  ke_xml_info *currentInfo() const override { return currentInfo_; }
  ke_xml_note_box *currentNotes() const override { return notes_; }
  l_xml2_el_firma *currentFirma() const override { return firma_; }
  tev_file_stamp *currentFirmaStamp() override { return &firmaStamp_; }
  mx_const *currentConst() const override { return mxConst_; }
  QWidget *firmaWindow() const override { return firmaWin_.data(); }
  QWidget *persWindow() const override { return persWin_.data(); }
  QWidget *navWindow() const override { return navWin_.data(); }
  int currentPnr() const override;
  int currentPersMo() const override;
  const char *currentZrDir() const override;
  const char *localeName() const override { return localeName_.c_str(); }
  void setLocaleName(const char *name) { localeName_ = name ? name : ""; }
  // Takes over the global reference data (published as glob as well).
  void setGlobals(Globals *g);
  // The program log (open once the data directory is known).
  tevqKesaLog &programLog() const { return log_; }
  void setExitCode(int code);
  bool isQuitRequested() const { return quitRequested_; }
  void setQuitRequested(bool on) { quitRequested_ = on; }

  // Folders of the data directory ("etc/users10", "mail", "backup").
  const char *usersDir() const override { return usersDir_.c_str(); }
  const char *mailDir() const override { return mailDir_.c_str(); }
  const char *backupDir() const override { return backupDir_.c_str(); }

  // Reads the installation settings of the program directory (passphrases,
  // default password, service addresses). 0, or 1 with lines on estack.
  int loadSettings(tev_el_estack *estack);

  // --- data directory (tevqKesaState_datadir.cpp) -----------------------------------
  // 0 when dir is a usable data directory (etc and spool25 or spool24), else
  // 1 with missing / empty / the damage text (rich text) set. With create the
  // folders tmp, backup, mail and (outside a run mode) archive are made.
  int checkKeData(const QString &dir, bool *missing, bool *empty, QString *text,
                  bool create) const;
  // checkKeData with creation; on success dir becomes the data directory.
  int setDatHome(const QString &dir, bool *missing, bool *empty, QString *text);
  // 0 when the drive of the data directory has minBytes free, else 1 with
  // the free bytes and total megabytes (a failing query pushes a line).
  int checkKeDataFreeSpace(unsigned long long minBytes, unsigned long long *freeBytes,
                           unsigned long long *totalMb) const;
  // A hint for the clerk in the error dialog (tevqKesaState_errors.cpp): the
  // detail (printf format, below 32768 characters) goes on estack as
  // "user hint: ...", the short hint (may be null) as "simple user hint: ..."
  // and after the dialog's marker, where the dialog shows it in place of its
  // internal-error sentence.
  void userHint(tev_el_estack *estack, const char *hint, const char *fmt, ...)
      __attribute__((format(printf, 4, 5)));
  // The same, then the program ends with code 0 (too little free space on
  // the data directory's drive at start).
  [[noreturn]] void userHintExit(tev_el_estack *estack, const char *hint, const char *fmt, ...)
      __attribute__((format(printf, 4, 5)));
  // Test hook: answers the free and total bytes of a folder instead of the
  // file system (null: the file system).
  using FreeSpaceQuery = void (*)(const char *dir, unsigned long long *freeBytes,
                                  unsigned long long *totalBytes);
  static void setFreeSpaceQuery(FreeSpaceQuery query);

  // --- configuration (tevqKesaState_config.cpp) ---------------------------------------
  std::string configPath() const;
  std::string winlistPath() const;
  // A new configuration with the defaults (owned by the caller).
  ke_xml_config *defaultConfig() const override;
  // Loads the configuration file, or creates it with the defaults. 0, or 1
  // with lines on estack.
  int loadConfig(tev_el_estack *estack);
  // Stamps (version, last user, UUID) and writes the configuration; with
  // notify emits configChanged(). 0, or 1 with lines on estack.
  int wrConfig(bool notify, tev_el_estack *estack);
  // The same with the lines on the application's error stack.
  int wrConfig(bool notify) override;
  int loadWinlist(tev_el_estack *estack);
  int wrWinlist(tev_el_estack *estack);
  void saveWinPos(const char *name, QPoint pos, QSize size) override;
  bool getWinPos(const char *name, QRect *rect) const override;

  // --- modules and rights (tevqKesaState_rights.cpp) -----------------------------
  // Whether a feature module is on for a company (0 or below: the current one).
  bool isModuleActivate(const char *module, int fkn = -1) const override;
  int activateModule(const char *module, bool global, int fkn) override;
  bool isPermitted(int right, int fkn = -1, int psgrp = -1,
                   int *psgrpOut = nullptr) const override;
  bool userIsRoot() const override;
  bool isReadOnly() const override;
  bool advInputEnabled() const override;
  // The customer companies with their own read-only rules (ended by -1).
  static const int *plenkFknList();
  bool isPlenk() const { return isPlenkFkn(currentFKN_); }
  std::string isPsgrpUsed(int psgrp) override;

  // --- errors, report data, service addresses (tevqKesaState_errors.cpp) ----------
  // The lines that go with every error report: "", "keTmp: %s",
  // "keDatHome: %s", "keHome: %s".
  void pushEnvironment(tev_el_estack *estack) const;
  // Writes the stack into the program log, one line per entry from the top.
  void logEstack(const tev_el_estack *estack);
  // Prepares an error for the error dialog: environment lines, program log,
  // log dump into the mail folder's tmp. Returns the folder for the report
  // (empty when there is none).
  std::string prepareErrorReport(tev_el_estack *estack);
  // The company numbers of the data directory for reports: "000100, 000200*"
  // (the current company marked).
  std::string fknString() const;
  // Sender address of a report (the user's, else the configured reply address).
  std::string reportSender() const;
  // Address for reports: the configured one unless the default is chosen.
  std::string reportUrl() const;
  std::string defKeUpdateUrl() const override;
  std::string defTransferUrl() const override;
  std::string defTransferUrlHttp() const override;
  std::string portalUrl() const override;
  tevqKesaPortalState *portalState() override { return &portalState_; }
  int portalVersion() const override { return 16; }
  int portalPollInterval() const;

  // --- start-up steps (tevqKesaState_init.cpp) ----------------------------------
  // The global reference data of the program and data directories.
  int loadGlobalData(tev_el_estack *estack);
  // Creates the data-directory manager, scans the company tree and reads the
  // company names. 0, or 1 with lines on estack. Takes the lock of the data
  // directory (held until the state goes): a start that holds it alone
  // first cleans up what crashed runs left (staging folders, temporaries of
  // the atomic writer in the company tree and where archives and exports
  // are written, every leftover of tmp); then the lock turns shared.
  int openSpool(tev_el_estack *estack);
  // Whether this start held the data directory alone and cleaned it up.
  bool startedAlone() const { return startedAlone_; }
  // Interactive start: the user's last company and period, else the first
  // company with a period; a company without a period given is completed by
  // its last period. 1 when a chosen company has no period at all.
  int chooseStartPeriod();
  // Pushes one line per missing folder or file of the installation ("Verzeichnis
  // '%s' existiert nicht!", "Datei '%s' existiert nicht!"); 0 when complete.
  int verifyInstallation(bool conversionPending, tev_el_estack *estack);
  // The installation's users; 1 when the list cannot be read.
  int loadUserInfo(tev_el_estack *estack);
  const std::vector<ke_user_info> &userInfoList() const { return userInfoList_; }
  // After the administrator logged in: the keys of every user's key ring go
  // into the administrator's. 0, or 1 with lines on estack.
  int keyringUpdateRoot(tev_el_estack *estack);
  // The year (and month) to work in: the current period's; without one the
  // calendar's (tev_today), the year then stepped back to the latest year
  // whose payroll constants are compiled in (a year before the earliest
  // compiled one fails with a line on estack, 1). A period's year is never
  // stepped back. Either pointer may be null.
  int curYearMoFallback(int *year, int *month, tev_el_estack *estack) const;
  // Whether the user lacked the right to the stored company at start.
  bool accessRefused() const { return accessRefused_; }
  // Whether the start-up offers the first-start wizard: no company (or the
  // sample company) is current, no files are to be imported, and the key
  // ring holds no company (unless access to the stored one was refused) or
  // only the sample company.
  bool wantsStartWizard() const;
  // The administrator's password set when the data directory was made at
  // this start: the login takes it instead of asking again. Taken once.
  void setFirstLoginPassword(std::string password);
  std::string takeFirstLoginPassword();

  // --- further services (tevqKesaState_services.cpp) -------------------------------
  bool hasOnlineHelp() const override;
  void onlineHelp(const char *key, bool modal) override;
  std::string onlineHelpTooltip(const char *key) const override;
  // Drops the help viewer; the next request reads the help folder anew.
  void resetOnlineHelp();
  int save(bool firma, bool pers, void *record) override;
  void navigateTo(tevqKesaKNav *path) override;
  int prf(void *reply) override;
  tevDocuments::HttpTransfer *httpTransfer() override;
  // Address, time-out and proxy of the configuration into the transfer object.
  void applyTransferConfig(tevDocuments::HttpTransfer *t);
  // After a change of the configuration (configChanged): the transfer object,
  // once made and while idle, takes the new settings; a refused setting is
  // shown and logged, the configuration stays.
  void hdlTransferConfig();

  // --- current period, command state, windows and navigation (menus) ------------
  // (tevqKesaState_sync.cpp, tevqKesaState_nav.cpp)
  // Switches the working state to the company and period set by setCurrent:
  // with reload the company record is read again; then the period info, the
  // notes and the payroll constants of the year; emits currentSynced() so
  // that the main window sets its menus and caption. A failing load leaves
  // no company current (outside a run mode, after the error dialog).
  void syncCurrent(bool reload);
  // The period info and the notes of the current period; 0, or 1 with a line
  // on the application's error stack (a missing notes file gives no notes).
  int loadCurrentInfo();
  int loadCurrentNotes();
  // Replaces the notes of the current period (the state owns them).
  void setCurrentNotes(ke_xml_note_box *notes);
  // The payroll constants of the current year (kept while the year stays).
  // 0, 1 on a failure (lines on the application's error stack), 2 when this
  // version has no constants for the year (said once to the clerk; the
  // current constants are then none).
  int initMxConst();
  // Where the current period's year has no constants in this version: says
  // so in German, that the window named (\"Firma\") does not open for the
  // period, and returns true.
  bool refuseWindowWithoutConstants(const char *window);
  // What the command rules look at now, and their result.
  ke_cmd_input cmdInput() const;
  ke_cmd_state cmdState() const { return ke_cmd_state_compute(cmdInput()); }
  // Whether a command may run now; the commands ask before they act.
  bool cmdEnabled(ke_cmd cmd) const { return cmdState().enabled[cmd]; }
  // The caption for the current company and period (Latin-1).
  std::string captionText() const;
  // A working window is open (company, employee, or navigation window with
  // an empty selection field).
  bool isWindowOpen() const { return ke_cmd_window_open(cmdInput()); }
  bool noWindowOpen() const { return !isWindowOpen(); }
  // The navigation window (made by the main window; the state only keeps it).
  void setNavWindow(QWidget *w) { navWin_ = w; }
  // Makes the company window (null: the company layer's tevqKesaFirma).
  using WindowFactory = QWidget *(*)(QWidget *parent, tevqKesaIf *kesa);
  static void setFirmaWindowFactory(WindowFactory f);
  // Makes the employee window (null: the frame of the stored-data layer).
  static void setPersWindowFactory(WindowFactory f);
  // Parent of the windows the state opens (the main window; may be null).
  void setWindowParent(QWidget *w) { windowParent_ = w; }
  // Open or raise the windows; the slots of "&Fenster" and "&Bearbeiten".
  void on_edit_personal();
  void on_new_pnr();
  void openFirmaWindow();
  void on_win_nav() { hdlAccel(TEVQ_KESA_ACCEL_NAV); }
  void on_win_pers() { hdlAccel(TEVQ_KESA_ACCEL_PERS); }
  void on_win_firma() { hdlAccel(TEVQ_KESA_ACCEL_FIRMA); }
  void persClosed();
  void firmaClosed();
  // True when an open window reports an input error.
  bool validateWindows();
  // Before the program ends: asks the company and the employee window to
  // close (each agrees through its closeOk, which saves or asks about its
  // input, or refuses) and closes the lists window. True when neither of
  // the two is open any more.
  bool closeWorkWindows();
  // The control-check dialog (null while closed).
  QWidget *checkWindow() const { return kWin_.data(); }
  // The control-check dialog closed.
  void dk_closed();

 signals:
  // The current company or period was synchronised: menus and caption follow.
  void currentSynced();
  // The control check was started (pnr and month of the scope).
  void checkStarted(int scope, int pnr, int month);
  // A navigation command asks the main window to end ("ende") or pause ("p").
  void completeRequested();
  void pauseRequested();
  // A command of the main window's menus is asked for (ke_cmd).
  void commandRequested(int cmd);

 public:
  // --- company record and company lock (tevqKesaState_firma.cpp) -------------------
  // Reads the company file of the current period into firma; with module
  // "fkn_lock" the company's lock is taken first (or found held by another
  // program: the period is read-only then). 0, or 1 with a line on the
  // application's error stack.
  int loadFirma(bool busy);
  // Frees the company record and releases the lock this program holds. A
  // lock file that cannot be removed is reported and stays counted as held.
  void freeFirma();
  // Writes firma to the company file of the current period and emits
  // firmaChanged(n). 0, or 1 with a line on the application's error stack.
  int saveFirmaXML(int n);
  // "<period folder>/000000f.xml" of the current period (per-thread buffer).
  const char *currentFirmaPath() const;
  // 0 with *pid the process id in the company's lock file (-1: no lock file),
  // or 1 with a line on the application's error stack.
  int isFirmaLocked(int fkn, int *pid) const override;
  // Creates the company's lock file exclusively with this program's id.
  int lockFirma(int fkn);
  // Removes the company's lock file (force: also a lock this program does
  // not hold). A missing file counts as removed.
  int unlockFirma(int fkn, bool force);
  // "<company folder>/lock" (per-thread buffer; empty without a data directory).
  const char *lockFilePath(int fkn) const;
  // -1: no lock (module off or no company), 0: another program holds the
  // current company's lock, else the company whose lock this program holds.
  int fknLocked() const { return fknLocked_; }
  // The write check of the data layer while a lock is held: the company
  // whose lock this program holds (and its period-info files) only.
  static bool mayWriteFkn(int fkn);
  // Removes the lock of the current company whoever holds it (the user's
  // "Schreibsperre aufheben").
  void breakFirmaLock();
  // When the main window closes: last company and period, window position,
  // temporary files, company record and lock.
  void closeCleanup();
  // The temporary files at start: with the module "dat_home_tmp" the data
  // directory's tmp folder is emptied (only by a start that holds the data
  // directory alone: beside another program its files are in use), else
  // the leftovers of ended programs are swept.
  void cleanupTmpAtStart();
  // Removes what an earlier program update left below the data directory
  // (downloads and backups); 0, or 1 with lines on the application's stack.
  int keUpdateCleanup();

  // --- online update and updater start (tevqKesaState_keupdate.cpp) -------------------
  // Sets up the one update dialog (made on first use) for the route of the
  // configuration and starts the check. Quiet: the dialog stays hidden and
  // reports through its signals; else it runs modally and its result is
  // evaluated. 0, or 1 with lines on the application's error stack.
  int keUpdate(bool quiet);
  // After the update dialog closed: a program update starts the updater and
  // ends the program; updated reference data are reloaded; the documents are
  // shown when asked for.
  void ke_update_complete();
  // After the update dialog closed with result: accepted, its results are
  // acted on; else only reference data it installed are reloaded.
  void ke_update_closed(int result);
  void reloadUpdatedGlobals();
  // Starts the updater: to install a downloaded program update, or to move
  // the data directory to newDir (copying it when copy is set). 0 when it
  // was started, 1 with a line on the application's error stack.
  int startKeUpdate();
  int startKeUpdate(const std::string &newDir, bool copy);
  // The update address: the configured one unless the default is chosen.
  std::string keUpdateUrl() const;
  // The update dialog (null before the first check).
  tevqKesaKeUpdate *keUpdateDialog() const;

 public slots:
  void on_ke_update_found_updates();
  void on_ke_update_error();

 signals:
  // The lists window is asked for at its documents.
  void documentsRequested();

 public:
  // Gives the company a new data key (all its files are re-enciphered, all
  // or nothing); a company without key-ring entry gets its first one
  // (*created set). 0, or 1 with lines on the application's error stack.
  int setNewKey(int fkn, const char *key, const char *name, bool *created) override;

  // --- temporary files (tevqKesaState_tmp.cpp) -----------------------------------------
  // A new, exclusively created file in this program's own folder of the
  // data directory's tmp (the system's without data directory); prefix
  // default "TEVQKESA_". Empty with a line on the error stack on failure.
  std::string newTmpFile(const char *suffix, const char *prefix) override;
  // sweep (at start): removes the folders of programs that no longer run,
  // and loose "TEV_"/"TEVQKESA_" names while no other program runs.
  // Otherwise (at close): removes the names handed out and the own folder.
  void cleanTmpFiles(bool sweep);
  // This program's folder for temporary files (empty before the first name).
  const std::string &instanceTmpDir() const { return instanceTmpDir_; }

  // --- notes (tevqKesaState_notes.cpp) ------------------------------------------------
  // Whether a note concerns the current period (open, and of this period,
  // this year or without period).
  bool noteMatch(const ke_xml_note *np) const;
  // The open notes of the current period of an employee (0: of all and of
  // the company).
  int noteCount(int pnr) const override;
  // The notes window by itself (open notes of the current period only),
  // when the settings ask for it (FL_DISP_NOTES_START) and the current
  // period has open notes: after the start, a change of company or period,
  // a new company or period, and before a run is sent. Interactive work only.
  void showStartNotes();
  ke_xml_note_personal *lookupPersonalNote(int pnr) const override;
  int wrCurrentNotes() override;
  // After a write of the notes file at path refused for another program's
  // change: tells the clerk who changed it when and reloads the notes or
  // leaves them unsaved, as the clerk chooses; kSaveConflict with a line of
  // code TEV_ERR_FILE_CHANGED, or 1 when they cannot be read again.
  int notesChangedElsewhere(const std::string &path);
  int delPersonalNotes(int pnr) override;

  // --- employee pages and lists (tevqKesaState_pers.cpp) ---------------------------------
  // The look-ups and company services the pages use (getFirmaLa, getLaText,
  // lookupDefLa, getLaVal, laSortSelect, sortFirmaLaList, lookupFamt, isSepa,
  // lookupBankName, ibanWizard, lookupPlz, isPlenk, saveFirmaXML) are those
  // declared with their own groups; these are the remaining ones.
  void initCbxXMLMxValList(QComboBox *box, const xml2_list *values, bool empty,
                           bool keyed) override;
  void initCbxBula(QComboBox *box, bool empty) override;
  void initCbxPgrp(QComboBox *box, bool plain) override;
  // --- run results (tevqKesaState_ret.cpp) ---------------------------------------
  // Each made on first use and synchronised with the current company and
  // period; a failure is shown. True when results are loaded.
  bool ldCurrentRet() override;
  bool ldCurrentMoRet() override;
  tevqKesaRet *currentRet() const override { return ret_.get(); }
  tevqKesaRet *currentMoRet() const override { return moRet_.get(); }
  // The results a new period of month newMo takes over from the period being
  // left (borrowed from the two objects; null when not loaded). For a new
  // January the last-run object is moved to the latest run of the period
  // being left and the current-period object is dropped.
  void newZrRunResults(int newMo, struct keNewZrArgs *args);
  // tevqKesaState_angtt.cpp: the activity-key dialog, kept for the run;
  // digits 6 to 9 are proposed from the old key when part2 is empty.
  void on_angtt(QWidget *page, int pnr, QLineEdit *part1, QLineEdit *part2,
                const char *oldPart2, int psgrp) override;
  // The kept activity-key dialog (null before the first use).
  tevqKesaAngtt *angttDialog() const;
  ke_xml_note_box *ensureCurrentNotes() override;
  void showWizardList(QWidget *parent) override;

  // --- conditional boxes (tevqKesaState_boxes.cpp) -------------------------------------
  const char *cinfoName(int id) const override;
  // Shows the box unless its number is switched off; a ticked check box
  // switches it off (CINFO entry, configuration written).
  void showConditionalInfo(int id, bool flag, const char *text) override;
  // The question unless switched off (then answerIfOff). The check box is
  // stored only together with answerIfOff, the answer that goes on.
  int AskDialogConditional(int id, const char *button1, const char *button2, const char *button3,
                           int defaultButton, int answerIfOff, const char *text) override;
  void showAbbucherInfo(QComboBox *box, int index, const char *text1,
                        const char *text2) override;
  // Box 16 while the current period is read-only.
  void showReadOnlyInfo() override;
  void askConfigDirPermanent(const char *what, char **flagField, char **dirField,
                             const char *dir) override;

  // --- reference lookups (tevqKesaState_lookup.cpp) ---------------------------------
  l_xml2_el_firma_la *getFirmaLa(int la) const;
  const char *getLaText(int la) const;
  const l_xml2_el_firma_la_def *lookupDefLa(int la, int year = -1) const;
  bool getLaVal(int la, int64_t *attr, int *base, double *value,
                const l_xml2_el_firma *firma = nullptr) const;
  int laSortSelect(int byNumber, int byText) const;
  // Sorts the company's wage types by number or by name (laSortSelect).
  void sortFirmaLaList();
  mx_misc_kk2 *kkLookup(int bn) const;
  mx_misc_kk2 *kkLookupCurrentSa(int bn, int *code, int year, int mo) const;
  // Loads the tax-office table on first use (an unreadable table is
  // reported; the next call tries again).
  Globals *ldFinanzamt() override;
  ke_xml_famt_el *lookupFamt(const char *text, bool &partly);
  ke_xml_famt_el *lookupFamtNum(const char *text, bool &partly);

  // --- bank, postal-code and IBAN aids (tevqKesaState_bank.cpp) ----------------------
  bool isSepa() const;
  void lookupBankName(QLineEdit *code, QLineEdit *name);
  void selectBank(QWidget *page, QLineEdit *codeField, QLineEdit *nameField,
                  const std::string &bankCode) override;
  bool ibanWizard(QWidget *page, QLineEdit *iban, QLineEdit *bic, QLineEdit *bank,
                  QLineEdit *warning);
  void lookupPlz(QWidget *page, QLineEdit *plz, QLineEdit *ort);
  // What the IBAN assistant gives back.
  struct ibanAssistant_result {
    std::string iban, bic, bank, warning;
  };
  // The IBAN assistant (bank code and account of the IBAN given, empty for
  // none); true when it was accepted. Unset: the bank directory fills BIC
  // and bank name of a valid German IBAN.
  using IbanAssistant = std::function<bool(const char *blz, const char *account,
                                           ibanAssistant_result *result)>;
  void setIbanAssistant(IbanAssistant fn) { ibanAssistant_ = std::move(fn); }

  // --- company and period commands (tevqKesaState_zr.cpp) ---------------------------
  // Writes the current period info with a history entry for the action: 0, or
  // 1 with the failure reported to the user (the program goes on).
  int wrCurrentInfo(const char *action);
  bool isFirmaDeletable() const;
  // Reopening, deleting and creating periods allowed (the commands' state).
  bool isZRRestoreable() const;
  bool isZRDeletable() const;
  // Reads the info of every period of the current company; a file that
  // cannot be read is reported each time (the command "Neu
  // Abrechnungszeitraum" asks this).
  bool isReadyForNewAbrechnung() const;
  // The same, as the last syncCurrent found it (the menu state): there an
  // unreadable info file is reported once, not at every refresh.
  bool readyForNewAbrechnungAtSync() const { return readyForNewZr_; }
  // Deletes a period, or with year and month 0 the company (asking about its
  // archive); the current period moves on. 0, or 1 with lines pushed.
  int doDelete(int fkn, int year, int month);
  // The info of the latest final run of the current company (periods ranked
  // by year and month, further periods after December included); owned by
  // the caller; null when there is none.
  ke_xml_info *mostRecentFinalInfo() const;
  static bool isPersonalFile(const QString &name);
  // The window the commands put their dialogs over (the main window; null: none).
  void setCommandParent(QWidget *w) { cmdParent_ = w; }

 public slots:
  // --- company commands (tevqKesaState_company.cpp) ---------------------------------
  // "Neu &Firma": the new-company wizard; the new company becomes current.
  void on_new_firma();
  // "Firma &wechseln": the company chooser; the chosen company's last period
  // becomes current.
  void on_select_firma();

  void on_new_abrechnung();
  void on_change_abrechnung();
  void on_delete_firma();
  void on_delete_abrechnung();
  void on_close_abrechnung();
  void on_restore_abrechnung();
  void on_send_abrechnung_again();

 public:
  // --- shut-down (tevqKesaState.cpp) -------------------------------------------------
  // Stores the user's last company and period in the user file (not when
  // started with -t). 0, or 1 with lines on estack.
  int saveState(tev_el_estack *estack);
  // Writes the configuration (without notification) and the window list.
  int writeOnClose(tev_el_estack *estack);

  // --- run modes E, P, A, R (tevqKesaState_runmode.cpp) ------------------------------
  // Prepares the period of the command line by the run mode: E and R
  // prepareRunModeErf, P prepareRunModePrf, A prepareRunModeAbst; then the
  // period becomes current with its company record, period info, notes and
  // payroll constants (a period without its info fails). 0, or 1 with lines
  // on the application's error stack.
  int prepareRunMode();
  // The period exists: generated allowance entries are removed. Else it is
  // made from the previous period, or (mode E, P) as a new company "(neu)".
  int prepareRunModeErf();
  // The period as it was is kept in "<period folder>_e" (only the first
  // time), then prepared afresh with prepareRunModeErf; when that fails the
  // kept folder is renamed back.
  int prepareRunModePrf();
  // The logged-in user holds the right to the run's company. 0, or 1 with a
  // line on the application's error stack.
  int checkRunModeRight();
  // The period must exist; generated allowance entries are removed.
  int prepareRunModeAbst();
  // Loads company record, period info, notes and payroll constants of the
  // current period (a missing period info fails). 0, or 1 with lines on the
  // application's error stack.
  int loadRunModePeriod();
  // Mode P: the period folder built in place of the kept one goes, and
  // "<dir>_e" is renamed back to dir (failures stay on the application's stack).
  void restorePrfPeriod(const std::string &dir, const std::string &kept);
  // The end of a run mode with an output file (-m): the run's transfer
  // package is written into it and the eAU queries are marked as sent. 0
  // (also without an output file), or 1 with lines on the application's
  // error stack.
  int writeRunModePackage();
  // A run-mode failure where no dialog can be answered: the stack goes to the
  // standard error stream and into the program log.
  void reportWithoutUser(const char *text, const tev_el_estack *estack);
  // Where a file or folder of the data directory datHome cannot be used for
  // lack of rights: says which, the missing right and what to do (the
  // standard error stream, a box where there is a user, the program log)
  // and returns true; false when every entry can be used
  // (tevqKesaState_access.cpp). failure, the stack of the failed step (may
  // be null), names the entry to look at first.
  bool reportAccessProblem(const char *datHome, const tev_el_estack *failure);
  // Writes a problem of the data directory to the standard error stream and
  // the log, and shows it (html: the box's paragraphs) unless in run mode R.
  void tellDataDirProblem(const std::string &text, const QString &html);
  // Writes the user file of the login again when it was read in an older
  // form (in the clear, or keyed with the password itself instead of a
  // derived key), with the password of the login. Called after every login.
  // 0, or 1 with lines on estack.
  int secureUserFile(tev_el_estack *estack);

  // --- other commands of the main window (tevqKesaState_cmds.cpp) ------------------
  // The windows of other parts that the commands open (owned; a stand-in
  // until those parts are built). setWindows takes the new one over.
  tevqKesaWindows *windows();
  void setWindows(tevqKesaWindows *windows);
  // Imports files (";"-separated, or null): quiet and with files without a
  // dialog, else through the import dialog, which may make the imported
  // company current or ask to end the program (*completeAfter, may be null)
  // for an update package. 0, or 1 with lines on the application's error stack.
  int import(const char *files, bool quiet, bool *completeAfter);
  void start_wizard();
  // "mit Musterdaten arbeiten" without the sample company: the sample
  // company 299998 with two employees in 01/2025 is written with the
  // program's own writers, its key goes into the user's key ring, and it
  // becomes current (tevqKesaState_sample.cpp). 0, or 1 with lines on estack.
  int writeSampleFirma(tev_el_estack *estack);
  void import_wizard();
  // The key ring holds exactly one company, the sample company 299998.
  bool onlySampleFirma() const;

 public slots:
  void on_show_diff_prot();
  void on_import();
  void on_config();
  void on_show_notes();
  void on_abst();
  void on_prf();
  void on_data_imp_imp();
  // "&DLS Import" (module "dls_imp"): a DLS export into the current company.
  void on_dls_import();
  void on_data_imp_del();
  void on_data_imp_stamm_del();
  void on_data_imp_wizard();
  void on_data_imp_wizard_del();
  void on_data_exp();
  void on_hign();
  void on_menu_develop_wiki_load();
  void on_online_help();
  void on_ke_update();
  void on_backup();
  void on_restore();
  void on_start_wizard();
  void on_sepa_wizard();
  void on_team_viewer();
  void on_logout();
  void on_fkn_rename();
  void on_zr_rename();
  void on_menu_fkn_unlock();
  void on_mv_data();
  void on_focusNav();
  void on_debug_help();
  void on_online_documents();
  void dhelp_closed();

 signals:
  // The main window raises and activates itself.
  void raiseRequested();

 private:
  // A window's failed save (saved) of save(): kSaveConflict with a line of
  // code TEV_ERR_FILE_CHANGED when another program changed the record, else
  // 1 with the failure's line.
  int saveFailed(int saved, const char *call);
  // wrConfig's stamps and write, under the snapshot write lock.
  int writeConfigLocked(tev_el_estack *estack);
  // Runs a window; false when it failed or could not be built (then the
  // lines are pushed and, with show, the error is shown).
  bool runWindow(tevqKesaWindow which, const tevqKesaWindowArgs &args,
                 tevqKesaWindowResult *result, bool show = true);
  // Nothing of the data-import submenu runs on a period that cannot be
  // changed, with a window open, or without a company.
  bool importGuard() const;
  // "--- MONTH: %02d --- YEAR: %04d --- FKN: %d ---" into the log.
  void logPeriodLine();
  // Whether every period of the current company is final and completed or
  // imported; a file that cannot be read gives false, its path in
  // *unreadable and its lines on estack.
  bool readyForNewAbrechnung(std::string *unreadable, tev_el_estack *estack) const;
  // The menu state's copy, evaluated by syncCurrent.
  void syncReadyForNewAbrechnung();
  std::unique_ptr<tevqKesaWindows> windows_;

 public:
  // --- reference data (engineer imp) ------------------------------------------------
  // tevqKesaState_reload.cpp: loads a fresh set of reference tables and
  // swaps them in (banks, postal codes, insurer tables, default wage types,
  // the lazily loaded tables); key ring, user, cipher streams, flags and the
  // charts of accounts stay. 0, or 1 with lines on estack.
  int reloadGlobals(tev_el_estack *estack);

 public slots:
  void hdlAccel(int id) override;
  void hdlNav(tevqKesaEventNav *e) override;
  // Prepares the report data and shows the error dialog; the stack shown is
  // cleared.
  void errMessage(const char *text, tev_el_estack *estack) override;
  // A failure whose stack says its cause in German to the clerk (rights
  // missing on the data directory, an entry planted there, a record that
  // another program made or changed meanwhile): that message is shown
  // (written out and logged in mode R) instead of the error dialog; false
  // when the stack holds none.
  bool showToldProblem(const tev_el_estack *estack);
  // Tells the clerk once, in a box, why the data directory's program log
  // is not written and where this run's lines go instead (nothing when it
  // is written).
  void tellLogRefusal();
  void on_k_check(int kind = 0) override;
  // "&Bankenverzeichnis": shows the bank directory.
  void on_edit_banken();

 private:
  void showErrMessage(const char *text, tev_el_estack *estack);
  void userHintV(tev_el_estack *estack, const char *hint, const char *fmt, va_list ap);
  // A failure refused for lack of rights on the data directory: its message
  // instead of the error dialog (reportAccessProblem); false otherwise.
  bool showAccessProblem(const tev_el_estack *estack);
  // A write refused for a link in the data directory where the program
  // expects its own file or folder: the message that names it is shown
  // (written out and logged in mode R) instead of the error dialog; false
  // when the stack holds none.
  bool showLinkProblem(const tev_el_estack *estack);
  // The message for an entry planted in the data directory, in a box
  // (written out and logged; in mode R only that).
  void tellDataDirRefusal(const std::string &text);
  // A record or folder that another program made or changed meanwhile (a
  // line of code TEV_ERR_FILE_CHANGED): its German line; false otherwise.
  bool showChangedProblem(const tev_el_estack *estack);
  std::string keHome_;
  std::string keDatHome_;
  std::string spoolDir_;
  std::string usersDir_, mailDir_, backupDir_;
  std::string localeName_;
  std::string importList_, configFname_, runFname_, retFname_, startMessage_;
  int runMode_ = 0;
  int runFkn_ = 0, runYear_ = 0, runMonth_ = 0;
  int currentFKN_ = 0, currentYear_ = 0, currentMonth_ = 0;
  int *exitCode_ = nullptr;  // not owned
  int flags_ = 0;
  int debug_ = 0;
  bool openDocs_ = false;
  bool quitRequested_ = false;
  ke_xml_config *config_ = nullptr;    // owned
  ke_xml_winlist *winlist_ = nullptr;  // owned
  Globals *glob_ = nullptr;            // owned; also the process-wide glob
  tevqKesaSpool *spool_ = nullptr;     // owned
  ke_xml_info *currentInfo_ = nullptr;  // owned
  ke_xml_note_box *notes_ = nullptr;    // owned
  tev_file_stamp notesStamp_;           // the version of the notes file notes_ was read from
  l_xml2_el_firma *firma_ = nullptr;    // owned
  tev_file_stamp firmaStamp_;           // the version of the company file firma_ holds
  mx_const *mxConst_ = nullptr;         // owned
  int constMissingYear_ = 0;            // the year without constants reported last
  tev_profile *profile_ = nullptr;      // owned: the profile of module "profile"
  std::unique_ptr<tevqKesaRet> ret_;    // results of the last run before the period
  std::unique_ptr<tevqKesaRet> moRet_;  // results of the current period
  tevqKesaRet *makeRet(std::unique_ptr<tevqKesaRet> &slot);
  int fknLocked_ = -1;
  // company record and lock
  void setFknLocked(int fkn);
  void dropFirmaLock();
  // notes and boxes
  int countMatching(const xml2_list *notes) const;
  bool isCinfoOff(int id) const;
  void storeCinfo(int id);
  // input aids
  bool ibanFromBankDirectory(const std::string &iban, const char *blz,
                             ibanAssistant_result *r) const;
  IbanAssistant ibanAssistant_;
  // temporary files
  std::string tmpRoot() const;
  bool openInstanceTmpDir();
  // alone: no other program works on the data directory, so that every
  // leftover goes, young ones and folders without a lock too.
  void sweepTmpDir(bool alone = false);
  std::string instanceTmpDir_;
  int instanceLockFd_ = -1;
  std::vector<std::string> tmpFiles_;  // newest first
  keDatHomeLock datHomeLock_;  // held from openSpool on
  bool startedAlone_ = false;
  bool accessRefused_ = false;
  std::string firstLoginPassword_;  // wiped once taken
  std::vector<ke_user_info> userInfoList_;
  QPointer<QWidget> firmaWin_, persWin_, navWin_;  // not owned
  ke_service_urls urls_;
  tevqKesaPortalState portalState_;
  // --- current period, command state, windows (menus)
  QPointer<QWidget> kWin_;          // the control check, child of the window parent
  QPointer<QWidget> windowParent_;  // not owned
  int lockOwner_ = -1;  // holder of the current company's lock at the last sync
  bool readyForNewZr_ = false;  // isReadyForNewAbrechnung at the last sync
  std::set<std::string> unreadableInfos_;  // info files reported unreadable by a sync
  mutable tevqKesaLog log_;
  // The one shared HTTPS transfer object, made on first use; declared after
  // the log so that it ends before the log its trace writes into.
  std::unique_ptr<tevDocuments::HttpTransfer, void (*)(tevDocuments::HttpTransfer *)> httpTransfer_{
      nullptr, nullptr};
  // --- company and period commands -------------------------------------------------
  QPointer<QWidget> cmdParent_;  // not owned
  // --- activity-key dialog (tevqKesaState_angtt.cpp) ---------------------------------
  struct AngttSlot {
    QPointer<QWidget> dialog;  // owned (a tevqKesaAngtt)
    ~AngttSlot();
  };
  AngttSlot angtt_;
  // The update dialog, kept from the first check on.
  struct KeUpdateSlot {
    QPointer<QWidget> dialog;  // owned (a tevqKesaKeUpdate)
    ~KeUpdateSlot();
  };
  KeUpdateSlot keUpdate_;
  // The help viewer, made on the first help request (tevqKesaState_help.cpp).
  struct OnlineHelpSlot {
    QPointer<QWidget> dialog;  // owned (a tevqKesaOnlineHelp)
    bool failed = false;       // its construction failed once
    ~OnlineHelpSlot();
  };
  mutable OnlineHelpSlot help_;
  // The viewer, made when needed; null when it cannot be built.
  tevqKesaOnlineHelp *helpViewer() const;
  // Sets the update dialog up for the configured route (proxy values of the
  // configuration also when its proxy flag is off, with anyProxy). 0, or 1
  // with lines on the application's error stack.
  int keUpdateSetup(bool quiet, bool anyProxy, const char *where);
  // Makes (fkn, year, month) current and synchronises the working state.
  void zrMakeCurrent(int fkn, int year, int month);
  void zrLogPeriod();
};
