#pragma once
// A fake main window for the tests of windows and pages: the working state
// lives in a fresh data directory (etc, spool25, archive, tmp) with its
// manager and its program log (etc/ke.log); modules, rights, read-only state,
// run mode, online help and stored window positions are set by the test;
// what the windows asked of the main window is recorded.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ke_tempdir.h"
#include "tev_file_stamp.h"
#include "tevqKesaIf.h"
#include "tevqKesaPortalState.h"

class keFakeKesa : public tevqKesaIf {
  Q_OBJECT

 public:
  keFakeKesa();
  // Works on an existing data directory instead of a fresh one.
  explicit keFakeKesa(const std::string &datHome);
  ~keFakeKesa() override;

  // --- what the test sets ----------------------------------------------------------
  // Current company and period (default: 1, 2025, 1).
  void setCurrent(int fkn, int year, int mo);
  // A module on or off, whatever the configuration says; clearModule
  // returns it to the configuration's module list.
  void setModule(const char *module, bool on) { modules_[module] = on; }
  void clearModule(const char *module) { modules_.erase(module); }
  // A right granted or refused (default: every right granted).
  void setPermitted(int right, bool on);
  void setReadOnly(bool on) { readOnly_ = on; }
  // Result of the next save calls (0: success); saves counts them.
  void setSaveResult(int r) { saveResult_ = r; }
  int saves = 0;
  // The windows the last save call asked for (company, employee).
  bool savedFirma = false, savedPers = false;
  // Called by a successful save with the caller's record copy (may be null),
  // as the employee window fills it with the record it saved.
  std::function<void(void *record)> onSave;
  void setRunMode(int mode) { runMode_ = mode; }
  void setOnlineHelp(bool on) { onlineHelp_ = on; }
  void setHelpText(const std::string &key, const std::string &text) { helpTexts_[key] = text; }
  void setRoot(bool on) { root_ = on; }
  // The employee shown in the employee window (default 0: none).
  void setCurrentPnr(int pnr) { pnr_ = pnr; }
  // Not owned: the test keeps them alive while the fake uses them.
  void setGlobals(Globals *g) { globals_ = g; }
  void setCurrentInfo(ke_xml_info *info) { info_ = info; }
  void setCurrentNotes(ke_xml_note_box *notes) { notes_ = notes; }
  // The record of the current company (not owned); its stamp is then empty
  // (saves check nothing) until a test gives it one through currentFirmaStamp.
  void setCurrentFirma(l_xml2_el_firma *firma) {
    firma_ = firma;
    firmaStamp_ = tev_file_stamp();
  }
  void setCurrentConst(mx_const *c) { const_ = c; }
  void setFirmaWindow(QWidget *w) { firmaWindow_ = w; }
  void setPersWindow(QWidget *w) { persWindow_ = w; }
  void setNavWindow(QWidget *w) { navWindow_ = w; }
  // Result of the next wrConfig calls (0: success).
  void setWrConfigResult(int r) { wrConfigResult_ = r; }
  // Called by hdlNav after the event was recorded (default: nothing).
  void setNavHandler(std::function<void(tevqKesaEventNav *)> fn) { navHandler_ = std::move(fn); }
  // Answer of AskDialogConditional (default 12).
  void setAskAnswer(int a) { askAnswer_ = a; }
  // The run-results objects of the last run and of the current period (not
  // owned; null: none made yet).
  void setRet(tevqKesaRet *ret, tevqKesaRet *moRet) {
    ret_ = ret;
    moRet_ = moRet;
  }
  // Postal-code look-ups asked by the pages.
  int plzLookups = 0;

  // --- what the windows did -----------------------------------------------------
  std::vector<int> accels;                     // hdlAccel ids
  std::vector<std::string> navs;               // hdlNav selection texts
  std::vector<std::string> helpCalls;          // onlineHelp keys
  std::vector<std::string> errors;             // errMessage texts, with the stack
  std::map<std::string, QRect> winPos;         // stored window positions
  int wrConfigCalls = 0;
  int checks = 0;                              // on_k_check calls
  // --- periods and runs: the conditional information boxes shown (id, text) ---
  std::vector<std::pair<int, std::string>> infos;

  const KeTempDir &dir() const { return dir_; }

  // --- tevqKesaSpoolOwner --------------------------------------------------------
  const char *datHome() const override { return home_.c_str(); }
  const char *spoolDir() const override { return spoolDir_.c_str(); }
  long processId() const override { return pid_; }
  int currentFkn() const override { return fkn_; }
  int currentYear() const override { return year_; }
  int currentMo() const override { return mo_; }
  tevqKesaSpool *spool() const override { return spool_; }
  tevqKesaLog *log() const override { return log_; }
  void errMessage(const tev_el_estack *stack) override;

  // --- tevqKesaIf ------------------------------------------------------------------
  ke_xml_config *config() const override { return config_; }
  void replaceConfig(ke_xml_config *config) override;
  Globals *globals() const override { return globals_; }
  ke_xml_info *currentInfo() const override { return info_; }
  ke_xml_note_box *currentNotes() const override { return notes_; }
  l_xml2_el_firma *currentFirma() const override { return firma_; }
  tev_file_stamp *currentFirmaStamp() override { return &firmaStamp_; }
  mx_const *currentConst() const override { return const_; }
  int runMode() const override { return runMode_; }
  const char *keHome() const override { return keHome_.c_str(); }
  QWidget *firmaWindow() const override { return firmaWindow_; }
  QWidget *persWindow() const override { return persWindow_; }
  QWidget *navWindow() const override { return navWindow_; }
  int currentPnr() const override { return pnr_; }
  int currentPersMo() const override { return 0; }
  const char *currentZrDir() const override;
  const char *mailDir() const override { return mailDir_.c_str(); }
  const char *backupDir() const override { return backupDir_.c_str(); }
  const char *usersDir() const override { return usersDir_.c_str(); }
  const char *localeName() const override { return nullptr; }

  bool isModuleActivate(const char *module, int fkn = -1) const override;
  int activateModule(const char *module, bool global, int fkn) override;
  bool isPermitted(int right, int fkn = -1, int psgrp = -1, int *psgrpOut = nullptr) const override;
  bool userIsRoot() const override { return root_; }
  bool isReadOnly() const override { return readOnly_; }
  // As the main window: off with FL_IN_DIS_ADV_INPUT "1" or module "kunde_quellmark".
  bool advInputEnabled() const override;
  int isFirmaLocked(int fkn, int *pid) const override;
  int noteCount(int pnr) const override;

  void saveWinPos(const char *name, QPoint pos, QSize size) override;
  bool getWinPos(const char *name, QRect *rect) const override;
  bool hasOnlineHelp() const override { return onlineHelp_; }
  void onlineHelp(const char *key, bool modal) override;
  std::string onlineHelpTooltip(const char *key) const override;

  ke_xml_config *defaultConfig() const override;
  int wrConfig(bool notify) override;
  int wrCurrentNotes() override { return 0; }
  int AskDialogConditional(int id, const char *button1, const char *button2, const char *button3,
                           int defaultButton, int answerIfOff, const char *text) override {
    return askAnswer_;
  }
  void showConditionalInfo(int id, bool flag, const char *text) override {
    infos.emplace_back(id, text ? text : "");
  }
  void askConfigDirPermanent(const char *what, char **flagField, char **dirField,
                             const char *dir) override {}
  void showReadOnlyInfo() override {}

  int save(bool firma, bool pers, void *record) override {
    ++saves;
    savedFirma = firma;
    savedPers = pers;
    if (saveResult_ == 0 && onSave) onSave(record);
    return saveResult_;
  }
  void navigateTo(tevqKesaKNav *path) override {}
  int prf(void *reply) override { return 0; }
  void selectBank(QWidget *page, QLineEdit *codeField, QLineEdit *nameField,
                  const std::string &bankCode) override {
    ++selectBankCalls;
    selectBankCode = bankCode;
  }
  // What the pages asked of the bank chooser.
  int selectBankCalls = 0;
  std::string selectBankCode;
  // With globals holding a key ring: the company's key is added (or changed)
  // through the data-directory manager, as the main program does; else nothing.
  int setNewKey(int fkn, const char *key, const char *name, bool *created) override;
  Globals *ldFinanzamt() override { return globals_; }
  std::string newTmpFile(const char *suffix, const char *prefix) override;

  std::string defKeUpdateUrl() const override {
    return noUpdateServer ? std::string() : std::string("https://127.0.0.1/ke/update/win");
  }
  std::string defTransferUrl() const override;
  std::string defTransferUrlHttp() const override;
  int portalVersion() const override { return 16; }
  tevDocuments::HttpTransfer *httpTransfer() override;

  // --- notes and conditional boxes (main window III) -----------------------------
  const char *cinfoName(int id) const override { return "?"; }
  void showAbbucherInfo(QComboBox *box, int index, const char *text1,
                        const char *text2) override {}
  ke_xml_note_personal *lookupPersonalNote(int pnr) const override;
  int delPersonalNotes(int pnr) override { return 0; }

  // --- employee pages and lists ----------------------------------------------------
  // Test settings: the customer-list answer, a person group refused for
  // right 1, the result of saveFirmaXML.
  void setPlenk(bool on) { plenk_ = on; }
  void refusePsgrp(int psgrp) { refusedPsgrp_.insert(psgrp); }
  void setSaveFirmaResult(int r) { saveFirmaResult_ = r; }
  std::vector<int> firmaSaves;  // flags of saveFirmaXML
  bool noTransferServer = false;  // an installation without the transfer service's address
  bool noUpdateServer = false;    // an installation without the update server's address
  int wizardLists = 0;          // showWizardList calls
  bool isPlenk() const override { return plenk_; }
  bool isSepa() const override;
  int saveFirmaXML(int flags) override;
  l_xml2_el_firma_la *getFirmaLa(int la) const override;
  const char *getLaText(int la) const override;
  const l_xml2_el_firma_la_def *lookupDefLa(int la, int year = -1) const override;
  bool getLaVal(int la, int64_t *attr, int *base, double *value,
                const l_xml2_el_firma *firma = nullptr) const override;
  void sortFirmaLaList() override {}
  int laSortSelect(int byNumber, int byText) const override;
  void lookupPlz(QWidget *page, QLineEdit *plz, QLineEdit *ort) override { ++plzLookups; }
  // With a bank directory in the globals: its name for the code (the BIC
  // with SEPA), emptied when unknown; without one nothing happens.
  void lookupBankName(QLineEdit *code, QLineEdit *name) override;
  bool ibanWizard(QWidget *page, QLineEdit *iban, QLineEdit *bic, QLineEdit *bank,
                  QLineEdit *warning) override {
    return false;
  }
  ke_xml_famt_el *lookupFamt(const char *text, bool &partly) override { return nullptr; }
  void initCbxXMLMxValList(QComboBox *box, const xml2_list *values, bool empty,
                           bool keyed) override;
  void initCbxBula(QComboBox *box, bool empty) override;
  void initCbxPgrp(QComboBox *box, bool plain) override;
  // The run results handed by setRet (loaded or not); false without.
  bool ldCurrentRet() override;
  bool ldCurrentMoRet() override;
  tevqKesaRet *currentRet() const override { return ret_; }
  tevqKesaRet *currentMoRet() const override { return moRet_; }
  void on_angtt(QWidget *page, int pnr, QLineEdit *part1, QLineEdit *part2,
                const char *oldPart2, int psgrp) override {}
  ke_xml_note_box *ensureCurrentNotes() override;
  void showWizardList(QWidget *parent) override { ++wizardLists; }

  // --- DLS import: the insurer table and the tax offices of the globals;
  // syncCurrent is counted (syncReloads: how many asked to read the company again).
  mx_misc_kk2 *kkLookupCurrentSa(int bn, int *code, int year, int mo) const override;
  ke_xml_famt_el *lookupFamtNum(const char *text, bool &partly) override;
  void syncCurrent(bool reload) override {
    ++syncCalls;
    if (reload) ++syncReloads;
  }
  int syncCalls = 0, syncReloads = 0;

  // --- person groups: the answers the test sets (group -> text)
  std::string isPsgrpUsed(int psgrp) override {
    auto it = psgrpUsers.find(psgrp);
    return it != psgrpUsers.end() ? it->second : std::string();
  }
  std::map<int, std::string> psgrpUsers;

  // --- web portal: the address is set by the test (a loopback stand-in)
  std::string portalUrl() const override { return portalUrl_; }
  void setPortalUrl(const std::string &url) { portalUrl_ = url; }
  tevqKesaPortalState *portalState() override { return &portalState_; }

 public slots:
  void hdlAccel(int id) override { accels.push_back(id); }
  void hdlNav(tevqKesaEventNav *e) override;
  void errMessage(const char *text, tev_el_estack *estack) override;
  void on_k_check(int kind = 0) override { ++checks; }

 private:
  KeTempDir dir_;
  std::string keHome_, home_, spoolDir_, mailDir_, backupDir_, usersDir_;
  long pid_;
  int fkn_ = 1, year_ = 2025, mo_ = 1;
  int runMode_ = 0;
  bool readOnly_ = false;
  int saveResult_ = 0;
  bool onlineHelp_ = false;
  bool root_ = false;
  int wrConfigResult_ = 0;
  int askAnswer_ = 12;
  int tmpSeq_ = 0;
  std::map<std::string, bool> modules_;
  std::set<int> refused_;
  std::map<std::string, std::string> helpTexts_;
  std::function<void(tevqKesaEventNav *)> navHandler_;
  ke_xml_config *config_;   // owned
  tevqKesaSpool *spool_;    // owned
  tevqKesaLog *log_;        // owned
  Globals *globals_ = nullptr;
  ke_xml_info *info_ = nullptr;
  ke_xml_note_box *notes_ = nullptr;
  l_xml2_el_firma *firma_ = nullptr;
  tev_file_stamp firmaStamp_;
  mx_const *const_ = nullptr;
  // --- employee pages and lists
  bool plenk_ = false;
  int saveFirmaResult_ = 0;
  std::set<int> refusedPsgrp_;
  ke_xml_note_box *ownNotes_ = nullptr;  // owned: the box ensureCurrentNotes made
  QWidget *firmaWindow_ = nullptr;
  QWidget *persWindow_ = nullptr;
  QWidget *navWindow_ = nullptr;
  int pnr_ = 0;
  tevqKesaRet *ret_ = nullptr;    // not owned
  std::string portalUrl_ = "https://127.0.0.1/api";
  tevqKesaPortalState portalState_;
  tevqKesaRet *moRet_ = nullptr;  // not owned
};
