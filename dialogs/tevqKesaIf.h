#pragma once
// The main window as every window and run of the program sees it: the working
// state (configuration, reference data, current company and period, program
// log, data-directory manager), the module and right questions, window
// positions, online help, the shared accelerators and the signals by which the
// main window and the windows talk to each other.
//
// The main program's working state implements it; tests hand the fake of
// testsupport/dialogs (keFakeKesa). A window never includes the main window's
// own header, only this one.
//
// Anyone who needs a further service adds a pure virtual at the end, in its
// own commented group, and implements it in the fake and the main program.

#include <cstdint>
#include <string>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "tevqKesaEventNav.h"
#include "tevqKesaSpoolOwner.h"

class QComboBox;
class QLineEdit;
class tevqKesaDialog;
class tevqKesaLog;
class tevqKesaPortalState;
class tevqKesaRet;
class tevqKesaSpool;
struct Globals;
struct ke_xml_config;
struct ke_xml_famt_el;
struct l_xml2_el_firma_la;
struct l_xml2_el_firma_la_def;
struct xml2_list;
struct ke_xml_info;
struct ke_xml_note_box;
struct ke_xml_note_personal;
struct l_xml2_el_firma;
struct mx_const;
struct mx_misc_kk2;
struct tev_el_estack;
struct tev_file_stamp;
struct tevqKesaKNav;
namespace tevDocuments {
class HttpTransfer;
}

// Kinds of the notices that the main window's modInfo signal carries between
// the pages of a window (the data pointer's meaning depends on the kind).
enum tevq_kesa_mod_info : int {
  TEVQ_KESA_MOD_INFO_FIRMA_LIST = 7,  // company list changed (import, new number)
  TEVQ_KESA_MOD_INFO_PRF = 10,        // check request of the navigation window
  // --- control check -----------------------------------------------------------
  // An employee's suppressed hints changed (data: tevq_kesa_mod_info_hign*).
  TEVQ_KESA_MOD_INFO_HIGN = 20,
  // --- employee pages ------------------------------------------------------------
  TEVQ_KESA_MOD_INFO_SVNR = 0,         // insurance number changed (the field)
  TEVQ_KESA_MOD_INFO_ADAT_LEAVE = 1,   // exit date field left (the field)
  TEVQ_KESA_MOD_INFO_FIX_LA = 2,       // fixed wage types changed (their list view)
  TEVQ_KESA_MOD_INFO_UMS = 5,          // monthly wage list changed (the list view)
  TEVQ_KESA_MOD_INFO_CAPTION = 8,      // number or name changed (the display text)
  TEVQ_KESA_MOD_INFO_DATES = 12,       // entry or exit date changed (tevq_kesa_mod_info_dates*)
  TEVQ_KESA_MOD_INFO_UFZ_TAGE = 13,    // day counts of the shown month (pers_ufz_tage*)
  TEVQ_KESA_MOD_INFO_PLZ_ORT = 14,     // postal code and town wanted (char*[2], heap copies)
  TEVQ_KESA_MOD_INFO_UMLAGE = 16,      // levy flag toggled (bool*)
  TEVQ_KESA_MOD_INFO_KFB = 17,         // number of child allowances chosen (double*)
  TEVQ_KESA_MOD_INFO_DORVIN_IMP = 18,  // customer import state (bool*)
  TEVQ_KESA_MOD_INFO_URLAUB = 19,      // holiday figures U_LJ, U_LJ_ABW, U_VJ (double[3])
};

// --- employee pages ----------------------------------------------------------------
// Data of TEVQ_KESA_MOD_INFO_DATES: the personnel number (-1 while the field
// is empty) and the entry and exit date texts ("dd.mm.yyyy" or empty).
struct tevq_kesa_mod_info_dates {
  int pnr;
  const char *edat;
  const char *adat;
};

// --- control check ---------------------------------------------------------------
// Data of TEVQ_KESA_MOD_INFO_HIGN: the employee and the new list of its
// suppressed hints (HIGN_LIST, valid while the notice is delivered).
struct tevq_kesa_mod_info_hign {
  int pnr;
  const struct xml2_list *hign_list;
};

// Rights asked of isPermitted.
enum tevq_kesa_perm : int {
  TEVQ_KESA_PERM_FKN = 0,
  TEVQ_KESA_PERM_PSGRP = 1,
  TEVQ_KESA_PERM_PSGRP_ANY = 2,
  TEVQ_KESA_PERM_K_ALL = 3,
  TEVQ_KESA_PERM_RUN = 4,
  TEVQ_KESA_PERM_NEW_ZR = 5,
  TEVQ_KESA_PERM_DEL_FIRMA = 6,
  TEVQ_KESA_PERM_REOPEN_ZR = 7,
  TEVQ_KESA_PERM_DEL_ZR = 8,
  TEVQ_KESA_PERM_DIFF_PROT = 9,
  TEVQ_KESA_PERM_SUMS = 10,
  TEVQ_KESA_PERM_LV = 11,
  TEVQ_KESA_PERM_RESTRICTED = 12,
};

// Ids of the accelerators shared by all windows (hdlAccel; 1 is the window's
// own F12).
enum tevq_kesa_accel : int {
  TEVQ_KESA_ACCEL_NAV = 0,       // Alt+N: navigation window (switches navigation on)
  TEVQ_KESA_ACCEL_F12 = 1,       // F12: close the window
  TEVQ_KESA_ACCEL_PERS = 2,      // Alt+P: employee window
  TEVQ_KESA_ACCEL_FIRMA = 3,     // Alt+F: company window
  TEVQ_KESA_ACCEL_NAV_SHOW = 5,  // navigation window, when there is one
  TEVQ_KESA_ACCEL_CHECK = 6,     // Ctrl+K: control check
};

// Conditional boxes that the user may switch off for good (AskDialogConditional,
// showConditionalInfo); the number is kept in the configuration's CINFO_LIST.
enum tevqKesaCinfoId : int {
  TEVQ_KESA_CINFO_RUN_DONE = 1,
  TEVQ_KESA_CINFO_REOPEN = 2,
  TEVQ_KESA_CINFO_EXPRESS = 3,
  TEVQ_KESA_CINFO_NEW_ZR = 4,
  TEVQ_KESA_CINFO_DEL_ZR = 5,
  TEVQ_KESA_CINFO_CHANGE_ZR = 6,
  TEVQ_KESA_CINFO_CHANGE_FIRMA = 7,
  TEVQ_KESA_CINFO_BACKUP = 8,
  TEVQ_KESA_CINFO_BACKUP_PLAIN = 9,
  TEVQ_KESA_CINFO_RESTORE = 10,
  TEVQ_KESA_CINFO_LIST_IMPORT = 11,
  TEVQ_KESA_CINFO_ZR_RENAME = 12,
  TEVQ_KESA_CINFO_FKN_RENAME = 13,
  TEVQ_KESA_CINFO_ABBUCHER = 14,
  TEVQ_KESA_CINFO_CAR_WIZARD = 15,
  TEVQ_KESA_CINFO_READ_ONLY = 16,
  TEVQ_KESA_CINFO_NEW_FIRMA = 17,
  TEVQ_KESA_CINFO_COPY_PERSONAL = 18,
  TEVQ_KESA_CINFO_EXPORT = 19,
  TEVQ_KESA_CINFO_USER_EXPORT = 20,
  TEVQ_KESA_CINFO_USER_EXPORT_NOT_ROOT = 21,
  TEVQ_KESA_CINFO_BB_WIZARD = 22,
  TEVQ_KESA_CINFO_NEW_ZR_NO_RET = 23,
};

// Run modes of the program (command-line option -m).
enum tevq_kesa_run_mode : int {
  TEVQ_KESA_RUN_INTERACTIVE = 0,
  TEVQ_KESA_RUN_E = 1,
  TEVQ_KESA_RUN_P = 2,  // check of a second data entry
  TEVQ_KESA_RUN_A = 3,
  TEVQ_KESA_RUN_R = 4,
};

class tevqKesaIf : public QObject, public tevqKesaSpoolOwner {
  Q_OBJECT

 public:
  explicit tevqKesaIf(QObject *parent = nullptr);
  ~tevqKesaIf() override;

  // --- working state -----------------------------------------------------------
  // From tevqKesaSpoolOwner: datHome() (data directory), spoolDir(),
  // processId(), currentFkn() (0: none), currentYear(), currentMo(), spool(),
  // log() (program log, null while none is open), isPlenkFkn().

  // The working configuration (owned by the main window; null before it is loaded).
  virtual ke_xml_config *config() const = 0;
  // Replaces the working configuration by one the caller hands over (the
  // settings dialog); the old one is freed. Does not write it.
  virtual void replaceConfig(ke_xml_config *config) = 0;
  // The global reference data (null before they are loaded).
  virtual Globals *globals() const = 0;
  // The period info of the current period (null when none).
  virtual ke_xml_info *currentInfo() const = 0;
  // The notes of the current company (null when none are loaded).
  virtual ke_xml_note_box *currentNotes() const = 0;
  // The record of the current company (null when none is loaded).
  virtual l_xml2_el_firma *currentFirma() const = 0;
  // The stamp of the version of the company file that currentFirma() was
  // read from or last written as (tev_file_stamp.h), which a save of the
  // record checks; null when none is kept.
  virtual tev_file_stamp *currentFirmaStamp() { return nullptr; }
  // The payroll constants of the current year (null when none are loaded).
  virtual mx_const *currentConst() const = 0;
  // tevq_kesa_run_mode.
  virtual int runMode() const = 0;
  // The program directory (KE_HOME).
  virtual const char *keHome() const = 0;
  // The open company window, employee window and navigation window (null when closed).
  virtual QWidget *firmaWindow() const = 0;
  virtual QWidget *persWindow() const = 0;
  virtual QWidget *navWindow() const = 0;
  // Personnel number and month selected in the open employee window (0 when none).
  virtual int currentPnr() const = 0;
  virtual int currentPersMo() const = 0;
  // The folder of the current company and period (per-thread buffer).
  virtual const char *currentZrDir() const = 0;
  // The folders "mail", "backup" and "etc/users10" of the data directory.
  virtual const char *mailDir() const = 0;
  virtual const char *backupDir() const = 0;
  virtual const char *usersDir() const = 0;
  // The locale name the C runtime gave for "de-DE" (null when none).
  virtual const char *localeName() const = 0;

  // --- questions ---------------------------------------------------------------
  // Whether a feature module is on for a company (0 or below: the current one).
  virtual bool isModuleActivate(const char *module, int fkn = -1) const = 0;
  // Switches a module on (for all companies with global) and writes the
  // configuration; 0, or 1 with a line on the application's error stack.
  virtual int activateModule(const char *module, bool global, int fkn) = 0;
  // The right test (tevq_kesa_perm); fkn -1: the current company; psgrp: the
  // person group of right 1; *psgrpOut: the group found for rights 1 and 2.
  virtual bool isPermitted(int right, int fkn = -1, int psgrp = -1, int *psgrpOut = nullptr) const = 0;
  // The logged-in user is the built-in administrator.
  virtual bool userIsRoot() const = 0;
  // The current period must not be changed (another instance holds the
  // company's lock, or the period is completed or imported).
  virtual bool isReadOnly() const = 0;
  // The extended input helpers of the employee pages are on.
  virtual bool advInputEnabled() const = 0;
  // 0 with *pid the process id in the company's lock file (-1: no lock file),
  // or non-zero with a line on the application's error stack.
  virtual int isFirmaLocked(int fkn, int *pid) const = 0;
  // Number of open notes of the current period (of one employee, 0: all).
  virtual int noteCount(int pnr) const = 0;

  // --- window positions and online help -----------------------------------------
  virtual void saveWinPos(const char *name, QPoint pos, QSize size) = 0;
  // The stored rectangle of that window; false when there is none.
  virtual bool getWinPos(const char *name, QRect *rect) const = 0;
  // The installation has its online help.
  virtual bool hasOnlineHelp() const = 0;
  virtual void onlineHelp(const char *key, bool modal) = 0;
  // The help text under a key (empty when none).
  virtual std::string onlineHelpTooltip(const char *key) const = 0;

  // --- configuration, notes and messages ----------------------------------------
  // A new configuration with the defaults (owned by the caller).
  virtual ke_xml_config *defaultConfig() const = 0;
  // Writes the configuration; with notify emits configChanged(). 0, or
  // non-zero with a line on the application's error stack.
  virtual int wrConfig(bool notify) = 0;
  // Writes the notes of the current period; 0 on success. kSaveConflict
  // when another program changed the notes file since it was read: nothing
  // was written, the clerk was told who changed it when (saveToldClerk).
  virtual int wrCurrentNotes() = 0;
  // Question box that the user can switch off (id kept in the configuration);
  // returns answerIfOff when switched off, else the box's answer (10 to 13).
  virtual int AskDialogConditional(int id, const char *button1, const char *button2,
                                   const char *button3, int defaultButton, int answerIfOff,
                                   const char *text) = 0;
  // Information box that the user can switch off (id kept in the configuration).
  virtual void showConditionalInfo(int id, bool flag, const char *text) = 0;
  // Asks whether the default folder for `what` is to become dir from now on.
  virtual void askConfigDirPermanent(const char *what, char **flagField, char **dirField,
                                     const char *dir) = 0;
  // The notice that the chosen period cannot be changed.
  virtual void showReadOnlyInfo() = 0;

  // --- actions -------------------------------------------------------------------
  // Validates and saves the open company and/or employee window (record: a
  // copy of the employee record to save, or null); 0, or 1 on failure.
  // kSaveConflict when another program changed a record since the window
  // read it: nothing of it was written, the window told the clerk who
  // changed it when and kept the clerk's input (a line of code
  // TEV_ERR_FILE_CHANGED stays on the application's error stack, for callers
  // that pass the failure on as 1).
  virtual int save(bool firma, bool pers, void *record) = 0;
  static constexpr int kSaveConflict = 2;
  // After a failed save, whether the clerk has been told why already:
  // another program's change (the conflict box) or a page that refused its
  // input (code 200). Then those lines are taken off the application's error
  // stack and the caller stops without an error message of its own.
  static bool saveToldClerk();
  // Leads a check-result path to its window and field (the caller keeps it).
  virtual void navigateTo(tevqKesaKNav *path) = 0;
  // The plausibility check of a second data entry; 0 when it ran.
  virtual int prf(void *reply) = 0;
  // Lets the user choose a bank and writes its code (or BIC) and name into
  // the fields; bankCode (the account's bank code, keBankCode, or empty)
  // chooses the bank shown first, before the BIC of the code field.
  virtual void selectBank(QWidget *page, QLineEdit *codeField, QLineEdit *nameField,
                          const std::string &bankCode) = 0;
  // Adds or changes a company's data key in the key ring; 0 on success.
  virtual int setNewKey(int fkn, const char *key, const char *name, bool *created) = 0;
  // The global reference data with the tax-office table loaded (null on failure).
  virtual Globals *ldFinanzamt() = 0;
  // A fresh temporary file name in the data directory's tmp folder.
  virtual std::string newTmpFile(const char *suffix, const char *prefix) = 0;

  // --- transfer ------------------------------------------------------------------
  virtual std::string defKeUpdateUrl() const = 0;
  virtual std::string defTransferUrl() const = 0;
  virtual std::string defTransferUrlHttp() const = 0;
  virtual int portalVersion() const = 0;
  // The shared HTTPS transfer object, made on first use; throws a text when
  // it cannot be made.
  virtual tevDocuments::HttpTransfer *httpTransfer() = 0;

  // --- notes and conditional boxes (main window III) ----------------------------
  // The name of a conditional box in the settings list ("?" for unknown ids).
  virtual const char *cinfoName(int id) const = 0;
  // Box 14 when the payment-method item at index mentions "Abbucher": text1
  // names whom the direct-debit mandate goes to, text2 (null: text1) who
  // has the form.
  virtual void showAbbucherInfo(QComboBox *box, int index, const char *text1,
                                const char *text2) = 0;
  // The notes entry of an employee (null when none or no notes are loaded).
  virtual ke_xml_note_personal *lookupPersonalNote(int pnr) const = 0;
  // Removes an employee's notes and writes the notes; 0, or 1 on failure.
  virtual int delPersonalNotes(int pnr) = 0;

  // --- employee pages and lists -------------------------------------------------
  // The current company is one of the customer list.
  virtual bool isPlenk() const = 0;
  // No company loaded, or the company works with IBAN and BIC (FL_SEPA "on").
  virtual bool isSepa() const = 0;
  // Writes the company record of the current period and emits
  // firmaChanged(flags); 0, or 1 with a line on the application's error stack.
  virtual int saveFirmaXML(int flags) = 0;
  // The company's wage type of that number (null: none).
  virtual l_xml2_el_firma_la *getFirmaLa(int la) const = 0;
  // Text of a wage type for lists (per-thread buffer; empty when unknown).
  virtual const char *getLaText(int la) const = 0;
  // The default wage type of a year (-1: the current one), null when none.
  virtual const l_xml2_el_firma_la_def *lookupDefLa(int la, int year = -1) const = 0;
  // Attributes, base wage type and default value of a wage type (company:
  // null for the current one); false when neither table knows it.
  virtual bool getLaVal(int la, int64_t *attr, int *base, double *value,
                        const l_xml2_el_firma *firma = nullptr) const = 0;
  virtual void sortFirmaLaList() = 0;
  // byText when the wage types are shown by name, else byNumber.
  virtual int laSortSelect(int byNumber, int byText) const = 0;
  // The town of a postal code (a chooser when several match).
  virtual void lookupPlz(QWidget *page, QLineEdit *plz, QLineEdit *ort) = 0;
  // The bank name of a bank code (the BIC with SEPA); empty when unknown.
  virtual void lookupBankName(QLineEdit *code, QLineEdit *name) = 0;
  // The IBAN assistant; true when it was accepted.
  virtual bool ibanWizard(QWidget *page, QLineEdit *iban, QLineEdit *bic, QLineEdit *bank,
                          QLineEdit *warning) = 0;
  // The tax office of a name (partly: only a part matched), null when none.
  virtual ke_xml_famt_el *lookupFamt(const char *text, bool &partly) = 0;
  // Fills a combo box with a value list of the payroll constants (an empty
  // item first when asked; keyed: "key text" items, else the texts).
  virtual void initCbxXMLMxValList(QComboBox *box, const xml2_list *values, bool empty,
                                   bool keyed) = 0;
  // The federal states of the current constants as plain items.
  virtual void initCbxBula(QComboBox *box, bool empty) = 0;
  // An empty item, then the person groups of the current constants (keyed
  // "nnn name" items, or with plain the bare numbers).
  virtual void initCbxPgrp(QComboBox *box, bool plain) = 0;
  // The run results of the last run and of the current month; true when
  // they are loaded.
  virtual bool ldCurrentRet() = 0;
  virtual bool ldCurrentMoRet() = 0;
  // The activity-key chooser; writes the chosen parts into the fields.
  virtual void on_angtt(QWidget *page, int pnr, QLineEdit *part1, QLineEdit *part2,
                        const char *oldPart2, int psgrp) = 0;
  // The notes of the current company, an empty box made first when there
  // is none (null without a current company).
  virtual ke_xml_note_box *ensureCurrentNotes() = 0;
  // The dialog "Assistenten" with the list of the benefit wizards.
  virtual void showWizardList(QWidget *parent) = 0;
  // Called after the maternity-benefit-supplement wizard saved an employee's
  // figures; a place for follow-up work of the main window. 0 on success.
  virtual int setMsWizardUmKa(int pnr) {
    (void)pnr;
    return 0;
  }
  // The run-results objects behind ldCurrentRet and ldCurrentMoRet, as they
  // stand (null before their first use; nothing is loaded here).
  virtual tevqKesaRet *currentRet() const = 0;
  virtual tevqKesaRet *currentMoRet() const = 0;

  // --- person groups ---------------------------------------------------------------
  // Before a person group is deleted: the employee of the current period who
  // belongs to it ("<PNR> <NAME>, <VNAME>" of the first in file order), the
  // text "internal error" when an employee file cannot be read (shown), or
  // the empty text when nobody belongs to it.
  virtual std::string isPsgrpUsed(int psgrp) = 0;

  // --- web portal ------------------------------------------------------------------
  // The portal's API address every portal connection of the program uses (the
  // configured DTA_PORTAL_URL when set, else the installation's).
  virtual std::string portalUrl() const = 0;
  // The portal thread's run and import flags (lives as long as the main window).
  virtual tevqKesaPortalState *portalState() = 0;

  // --- DLS import ------------------------------------------------------------------
  // The health insurer bn as valid in month mo of year (-1: the current
  // period); *code 0 valid, 2 unknown, 3 not valid then. The caller frees a
  // non-null result with mx_misc_kk2_free.
  virtual mx_misc_kk2 *kkLookupCurrentSa(int bn, int *code, int year, int mo) const = 0;
  // The tax office of a number (partly: only a part matched), null when none.
  virtual ke_xml_famt_el *lookupFamtNum(const char *text, bool &partly) = 0;
  // Switches the working state to the current company and period again
  // (with reload the company record is read from its file).
  virtual void syncCurrent(bool reload) = 0;

  // --- signals sent on behalf of the windows ------------------------------------
  // Tells the navigation window the current selection.
  void emitNavChangedAw(int aw, int pnr, int mo);
  void emitNotesChanged(int pnr);
  void emitModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);
  void emitModInfo(int code) override;
  void emitShowPage(tevqKesaDialog *page);
  // Tells the open employee windows that the employee files changed on disk.
  void emitPersChanged();

  using tevqKesaSpoolOwner::errMessage;

 public slots:
  // The shared accelerators (tevq_kesa_accel).
  virtual void hdlAccel(int id) = 0;
  // A navigation request: opens the company or employee window and hands it on.
  virtual void hdlNav(tevqKesaEventNav *e) = 0;
  // The application's error routing: logs the stack and shows the error dialog.
  virtual void errMessage(const char *text, tev_el_estack *estack) = 0;
  // The control check (kind 2: the open employee window).
  virtual void on_k_check(int kind = 0) = 0;

 signals:
  void configChanged();
  void showPage(tevqKesaDialog *page);
  void navChanged(const tevqKesaEventNav &e);
  void navigateToFirma(tevqKesaEventNav *e);
  void navigateToPnr(tevqKesaEventNav *e);
  void notesChanged(int pnr);
  void modInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);
  void persChanged();
  // The company record was written (flags of saveFirmaXML).
  void firmaChanged(int flags);
  // FL_KNK (reduction by calendar days) switched on (non-zero) or off.
  void knkChanged(int on);
};
