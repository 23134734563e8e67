#pragma once
// The re-entry check "t.e.v. KesaOnline - Prüfen" of run mode P: the period
// folder as entered a second time is compared, file by file, with the first
// entry kept in "<period>_e"; the first difference is shown as a short change
// protocol. "&Korrektur" takes the value of the second entry over into the
// first-entry file and moves on to the next difference; "&Prüfen" sends the
// user back to enter the data once more.
//
// Modes: 0 every company and employee file of the period, 1 the company
// file, 2 to 5 one employee's master, new-calculation, back-calculation or
// wage-sum file.
//
// Result bytes (the caller's, three, or null): set to {1, 0, 0} at
// construction; byte 1 becomes 1 when no difference is left; "&Prüfen" gives
// {0, 0, 1}, the correction that removes the last difference {0, 1, 0}.

#include <functional>
#include <string>

#include "tevqKesaDialog.h"

class QWidget;
class tevQTextBrowser;
class tevqKesaAccel;
class tevqKesaIf;
class tevqKesaPushButton;
struct l_xml2_el_personal;
struct tev_el_estack;
struct tev_xml2_el_desc;

// Compare functions of the list entries (records of UMS_LIST and
// ERST_LIST); an unset value sorts before a set one.
int cmp_personal_ums(const void *a, const void *b);
int cmp_personal_erst(const void *a, const void *b);

class tevqKesaPrf : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPrf(tevqKesaIf *kesa, int mode, unsigned char *result, int pnr, int mo, int year,
              QWidget *parent = nullptr);
  ~tevqKesaPrf() override;

  bool isValid() const { return valid_; }
  bool noDifference() const { return !patchData_; }

  // How every caller runs the check: builds the dialog, shows it modally only
  // while a difference is pending (after a beep unless the settings switch
  // beeps off), gives the focus back and deletes it. 0, or 1 with
  // "tevqKesaPrf constructor fails" pushed when the dialog could not be built.
  static int run(tevqKesaIf *kesa, int mode, unsigned char *result, int pnr, int mo, int year,
                 QWidget *parent = nullptr);

  // Sorts UMS_LIST and ERST_LIST and numbers their SEQNR 1, 2, 3 ... in that
  // order, so that the order of entry does not count. 0, or 1 with a line
  // pushed when a list holds an unset entry.
  static int orderLists(l_xml2_el_personal *p, tev_el_estack *estack);

  // For tests.
  tevQTextBrowser *browser() const { return browser_; }
  tevqKesaPushButton *checkButton() const { return pbPrf_; }
  tevqKesaPushButton *patchButton() const { return pbPatch_; }
  tevqKesaPushButton *cancelButton() const { return pbCancel_; }
  const std::string &pendingPath() const { return patchFname_; }
  // Removes a first-entry file (errno set on failure); empty: unlink().
  using Remover = std::function<int(const char *path)>;
  static void setRemover(Remover remover);

 public slots:
  void prf();
  void patch();
  void hdlAccel(int id);

 private:
  int doit();
  int doComplete();
  int doFirma();
  int doPnr(int mode, int pnr, int mo, int year);
  int doPrf(const char *name, int kind, int mo, int year);
  // Compares every entry of dir of the kinds checked, skipping names that
  // exist in skipIn (null: none); stops at the first difference.
  int doFolder(const std::string &dir, const std::string *skipIn);
  void releasePending();
  void setResult(unsigned char b0, unsigned char b1, unsigned char b2);

  bool valid_ = false;
  unsigned char *result_;  // the caller's, or null
  tevQTextBrowser *browser_;
  tevqKesaPushButton *pbPrf_, *pbPatch_, *pbCancel_;
  tevqKesaAccel *accel_;
  void *patchData_ = nullptr;                      // owned: the corrected first entry
  const tev_xml2_el_desc *patchDesc_ = nullptr;    // its document table
  void (*patchFree_)(void *) = nullptr;
  std::string patchFname_;
  int pnr_, mo_, year_, mode_;
};

// Lets the company window (mode 1) and the employee window (modes 2 to 5)
// run the check in run mode P.
void tevqKesaPrfInstall();
