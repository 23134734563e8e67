#pragma once
// The dialog "t.e.v. KesaOnline - Daten importieren": opens a package file
// (".ke2") with the company key, typed or tried from the user's key ring,
// shows what it holds and imports it: a list package into the company's
// archive, a data package as a period of the company. The static functions
// import data packages without the dialog (the files named at start).
//
// After the dialog was accepted the caller reads type(), fkn(), year(),
// mo() and n(): "exp5" for a data package (switch to that company and
// period), "listpack" or "listpack_kkpre" (show the lists of that run).

#include <string>
#include <vector>

#include "ke_imp_env.h"
#include "ke_imp_open.h"
#include "tevqKesaDialog.h"

class QString;
class tevQFrame;
class tevqKesaLineEdit;
class tevqKesaPushButton;
struct ke_xml_pack;

class tevqKesaImp : public tevqKesaDialog {
  Q_OBJECT

 public:
  // owner: the main window (also the parent); fname: the file to open (null:
  // none yet); listsOnly: only list packages may be imported; fnameFixed:
  // the file cannot be changed.
  tevqKesaImp(tevqKesaIf *owner, const char *fname, bool listsOnly, bool fnameFixed);
  ~tevqKesaImp() override;

  const std::string &type() const { return type_; }
  int fkn() const { return fkn_; }
  int year() const { return year_; }
  int mo() const { return mo_; }
  int n() const { return n_; }

  // Imports the data packages named in files (";"-separated, at most 30,
  // single quotes quote) into the current company, with a progress dialog.
  // 0 when all were imported, 1 at the first failure (lines on the
  // application's error stack).
  static int imp(tevqKesaIf *owner, const char *files);
  // The names of such a list (at most 30; a name with ";" in single quotes,
  // as tev_split_quote writes it); 0, or 1 with lines pushed.
  static int splitFiles(const char *files, std::vector<std::string> *names,
                        tev_el_estack *estack);
  // Imports a data package (see doImp of the stored-data layer): 0 done,
  // 1 failure (lines on the application's error stack), 2 refused with a
  // message shown.
  static int doImp(tevqKesaIf *owner, ke_xml_pack *pack, const char *key, const char *type,
                   int fkn);
  static int setModules(tevqKesaIf *owner, ke_xml_pack *pack);
  // What the import asks of the main window.
  static keImpEnv envOf(tevqKesaIf *owner);
  // The rich text of the contents window of a list package: the description
  // of each entry, escaped file text for an entry without one. false when a
  // USERDATA cannot be read (a line on the application's error stack).
  static bool contentsText(const ke_xml_listpack *pack, QString *text);

  // The widgets, for the tests.
  tevqKesaLineEdit *fnameField() const { return leFname_; }
  tevqKesaLineEdit *keyField() const { return leKey_; }
  tevqKesaLineEdit *fknField() const { return leFkn_; }
  tevqKesaLineEdit *firmaField() const { return leFirma_; }
  tevqKesaLineEdit *zraumField() const { return leZraum_; }
  tevqKesaLineEdit *contentsField() const { return leContents_; }
  tevqKesaPushButton *tryKeyButton() const { return pbTryKey_; }
  tevqKesaPushButton *openButton() const { return pbOpen_; }
  tevqKesaPushButton *impButton() const { return pbImp_; }
  tevqKesaPushButton *contentsInfoButton() const { return pbContentsInfo_; }

 public slots:
  void open();
  void tryKey();
  void imp();

 private slots:
  void leTextChanged(const QString &text);
  void searchFname();
  void on_le_fname();
  void on_contents_info();

 private:
  // Opens the file of the file field with key; 0 when the outputs describe
  // the outcome, 1 on failure (lines on the application's error stack).
  int tryOpen(const char *key, bool *keyWrong, bool *notExists, int *fileError);
  // 0 done, 1 failure, 2 the company name is still needed, 3 declined.
  int imp_listpack();
  // True when the key field's input is not acceptable (message shown).
  bool validateKey();
  void reset();
  std::string firmaName(int fkn) const;
  static const char *errText(int code);
  bool keyringHasFirmas() const;
  // Shows the failure report for what lies on the application's error stack.
  void internalError(const char *what);

  tevqKesaIf *owner_;  // the main window, not owned
  int fkn_ = 0, year_ = 0, mo_ = 0, n_ = 0;
  std::string type_;
  keImpOpened opened_;  // the opened package (owned through it)
  bool listsOnly_;
  bool keyFromKeyring_ = false;  // the key field holds a stored key

  tevqKesaLineEdit *leFname_;              // child
  tevqKesaPushButton *pbFnameSearch_;      // child
  tevqKesaLineEdit *leKey_;                // child
  tevqKesaPushButton *pbTryKey_;           // child
  tevqKesaLineEdit *leFkn_;                // child
  tevqKesaLineEdit *leFirma_;              // child
  tevqKesaLineEdit *leZraum_;              // child
  tevqKesaLineEdit *leContents_;           // child
  tevqKesaPushButton *pbContentsInfo_;     // child
  tevQFrame *separator_;                   // child
  tevqKesaPushButton *pbCancel_;           // child
  tevqKesaPushButton *pbOpen_;             // child
  tevqKesaPushButton *pbImp_;              // child
};
