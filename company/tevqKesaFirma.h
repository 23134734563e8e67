#pragma once
// The company window: a tab dialog over the company record of the current
// period with one page per group of the record (company and address, tax
// office, bank, payroll settings, levies) and one page per list of the
// record (health insurers, wage types, cost centres, accident insurers,
// pension institutions, person groups, establishments, working-time
// models), plus the company's pay-slip texts and notes. "Assistenten..."
// opens the wizard list of the company window. Saving goes one way: a fresh record is
// made, every page writes its fields into it, it is compared with the
// stored record, and only a changed record is written to the company file.
// The main window keeps at most one.

#include <functional>

#include "tevqKesaTabDialog.h"
#include "tevqMandatoryField.h"
#include "tevqKesaWorkWindow.h"

class QLabel;
class tevqKesaFirmaListPage;
class tevqKesaFirmaNote;
class tevqKesaFirmaPage;
class tevqKesaFirmaText;
class tevqKesaPushButton;
struct l_xml2_el_firma;

class tevqKesaFirma : public tevqKesaTabDialog, public tevqKesaWorkWindow {
  Q_OBJECT

 public:
  // parent: the main window's widget (may be null). The pages show the
  // main window's record of the current company (currentFirma).
  tevqKesaFirma(QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaFirma() override;

  // The main window's factory: a new window, or null (after showing the
  // error) when there is no company record to show.
  static QWidget *create(QWidget *parent, tevqKesaIf *kesa);
  // Whether the construction found a company record.
  bool isOk() const { return ok_; }

  // True when a page reports an input error (it shows its message), such
  // as a mandatory field the clerk emptied; never for a company that may
  // only be read, nor for a field the stored company lacked already.
  bool validateAll();
  bool hasInputError() override { return validateAll(); }
  // Writes the pages into a fresh record and writes it to the company file
  // of the current period when it differs from the stored record (always
  // with force); the main window's record then holds it. record: a company
  // record that receives a copy, or null. 0 on success (also when nothing
  // changed), else 1 with lines on the application's error stack; the
  // pages keep what was typed. kSaveConflict when another program changed
  // the company file since it was read: nothing was written, the clerk was
  // told who changed it when and chose to reload it (dropping the entries)
  // or to go back to the form.
  int save(bool force, void *record) override;
  static constexpr int kSaveConflict = 2;
  // Hands a check-message path to the pages; the page that takes it is shown.
  void fireKNavigateTo(tevqKesaKNav *path) override;
  // Asks about unsaved changes (an unchanged company closes without a
  // word): "Ja, speichern" checks and saves them, "Nein, verwerfen" shows
  // the stored record again; false keeps the window open.
  bool closeOk() override;
  // The current period must not be changed: the pages only show the record.
  bool readOnly() const;

  // A copy of the stored record with the values of the pages (the caller
  // frees it), or null with lines pushed.
  l_xml2_el_firma *workingRecord();
  // Whether the pages hold values that differ from the stored record; 0, or
  // 1 with lines pushed.
  int pendingChanges(bool *changed);
  // Fills the pages from the stored record again.
  int reload();
  // After a refused save: tells the clerk who changed the company file at
  // path when and, as the clerk chooses, reads it again into the stored
  // record and the pages. 0, or 1 when it cannot be read.
  int resolveConflict(const std::string &path);

  // The check of a second data entry (run mode 2): saves the window and
  // hands over to the check dialog of company mode 1 through the hook;
  // input a page refuses stops both.
  void prf(void *reply);
  // The check dialog is made through this hook: (window, mode, reply).
  using PrfHook = std::function<void(tevqKesaFirma *, int, void *)>;
  static void setPrfHook(PrfHook hook);
  // "Assistenten..." opens the wizard list of the company window through
  // this hook (the list lies in a folder above): (window, main window).
  using WizardListHook = std::function<void(QWidget *, tevqKesaIf *)>;
  static void setWizardListHook(WizardListHook hook);

  // The pages, for the main window's navigation and for tests.
  tevqKesaFirmaPage *fieldPage(const char *name) const;
  tevqKesaFirmaListPage *listPage(const char *list) const;
  tevqKesaFirmaNote *notePage() const { return note_; }
  tevqKesaFirmaText *textPage() const { return text_; }
  tevqKesaPushButton *wizardButton() const { return wizardButton_; }

 public slots:
  void accept() override;
  void reject() override;
  // Keyboard navigation left a page: the record is saved first (input a
  // page refuses keeps the window).
  void hdlNavLeave();
  void hdlNavJump();

 private slots:
  void on_famt();
  void on_bank();
  // Leaving the IBAN field: bank code, BIC and bank of a German IBAN from the
  // bank directory.
  void on_bank_iban();
  void on_wizard();

 signals:
  void syncXML2Widgets(l_xml2_el_firma *firma, bool &error);
  void syncWidgets2XML(l_xml2_el_firma *firma, bool &error);
  // The window closed (after its close was allowed).
  void closed();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  void buildPages();
  void setCaption();
  // A closed period: a line above the tabs says so.
  void showClosedLine();

  bool ok_ = false;
  bool closing_ = false;                        // a save already ran for this close
  tevqKesaFirmaNote *note_ = nullptr;           // child page
  tevqKesaFirmaText *text_ = nullptr;           // child page
  tevqKesaPushButton *wizardButton_ = nullptr;  // child
  tevqKesaPushButton *checkButton_ = nullptr;   // child, run mode 2 only
  QLabel *closedLine_ = nullptr;                // child, in a closed period only
  // The empty fields the last check let through (the stored record lacked
  // them); named after a save that stored the clerk's changes.
  tevqMandatoryField::Fields missing_;
};
