#pragma once
// The dialog "Tätigkeitsschlüssel": composes the nine-digit activity key of
// 2010 from the five-digit activity code (typed, found with the search wizard
// or copied from another employee) and four combo boxes for digits 6 to 9
// (school degree, vocational degree, temporary agency work, contract form).
// The main window keeps one dialog and starts every use with set().

#include <functional>
#include <string>

#include <QString>

#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"

class QWidget;
class tevqKesaAccel;
class tevqKesaAngttSearchWizard;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaPushButtonSearch;
class tevqKesaXml;

// The dialog's values between its binder and itself; absent fields are null.
struct tevqKesaAngttValues {
  char *tt1;             // tt1: activity code, digits 1 to 5
  char *tt2_abschluss;   // tt2_abschluss: digit 6
  char *tt2_ausbildung;  // tt2_ausbildung: digit 7
  char *tt2_anueb;       // tt2_anueb: digit 8
  char *tt2_vertrag;     // tt2_vertrag: digit 9
};
extern const tev_xml2_el_desc tevqKesaAngttValues_desc[];
TEV_XML2_DECLARE_RECORD(tevqKesaAngttValues);

class tevqKesaAngtt : public tevqKesaDialog {
  Q_OBJECT

 public:
  // The employee chooser behind "wie Mitarbeiter ...": given the dialog as
  // parent, the main window and the mode handed to set(), it lets the user
  // choose an employee and gives true with that employee's ANG_TT1_2010 (an
  // empty text when the employee has none), or false when nothing was chosen.
  using PersChooser =
      std::function<bool(QWidget *parent, tevqKesaIf *kesa, int mode, std::string *angtt1)>;

  explicit tevqKesaAngtt(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaAngtt() override;

  bool isConstructed() const { return constructed_; }
  // Refills the boxes and shows tt1 and the four digits of tt2 (a tt2 not of
  // four characters leaves the boxes empty); 0, or 1 when the binder fails.
  int set(int mode, const QString &tt1, const QString &tt2);
  // The activity code (null text when empty) and the four digits, "?" for an
  // empty box; 0, or 1 when the binder fails.
  int getSelected(QString *tt1, QString *tt2);
  // The code and all four digits are given.
  bool isComplete();
  void syncControls();
  // Stores the window's geometry under "angtt2010".
  void saveWinPos();
  // Fills the four boxes with their items, each after an empty entry.
  void initCbx();
  // Replaces the employee chooser (null: the default, tevqKesaPersSelect in mode 0).
  static void setPersChooser(PersChooser chooser);

  tevqKesaLineEdit *activityField() const { return leTt1_; }
  tevqKesaComboBox *schoolBox() const { return cbx_[0]; }
  tevqKesaComboBox *trainingBox() const { return cbx_[1]; }
  tevqKesaComboBox *agencyBox() const { return cbx_[2]; }
  tevqKesaComboBox *contractBox() const { return cbx_[3]; }
  tevqKesaPushButton *okButton() const { return pbOk_; }
  tevqKesaPushButton *cancelButton() const { return pbCancel_; }
  tevqKesaPushButtonSearch *searchButton() const { return pbSearch_; }
  tevqKesaPushButton *copyButton() const { return pbCopy_; }
  tevqKesaAngttSearchWizard *searchWizard() const { return wizard_; }
  int mode() const { return mode_; }

 public slots:
  void complete();
  void on_angtt1_search();
  void on_angtt1_copy();
  void on_le_angtt1(const QString &text);
  void on_cbx_angtt2(const QString &text);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  // The fields' own checks, then completeness; true when something refused.
  bool checkInput();
  void applyReadOnly();
  void hdlAngttAccel(int id);

  tevqKesaXml *binder_;                       // owned
  tevqKesaLineEdit *leTt1_;                   // child
  tevqKesaPushButtonSearch *pbSearch_;        // child
  tevqKesaPushButton *pbCopy_;                // child
  tevqKesaComboBox *cbx_[4];                  // children
  tevqKesaPushButton *pbCancel_;              // child
  tevqKesaPushButton *pbOk_;                  // child
  tevqKesaAccel *keys_;                       // child
  tevqKesaAngttSearchWizard *wizard_ = nullptr;  // child, made at the first search
  int mode_ = 0;
  bool constructed_ = false;
};
