#pragma once
// The change protocol "t.e.v. KesaOnline - Änderungsprotokoll": what would
// change for the computing service if the current company's current period
// were run now, against the previous period, as the run builder computes it.
// Attendances can be shown or hidden; the protocol is printed, and with the
// module "develop" exported as CSV. Modal; closes only with "&Schließen"
// (the result is always Rejected).

#include "tevqKesaDialog.h"

class tevQCheckBox;
class tevQPushButton;
class tevQTextBrowser;
class tevqKesaIf;
struct tev_xml2_diff_prot;

class tevqKesaDiffProt : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Builds the window; the protocol is computed once it is shown (init()
  // through a zero-delay timer).
  explicit tevqKesaDiffProt(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaDiffProt() override;

  // For tests.
  tevQTextBrowser *textView() const { return text_; }
  tevQCheckBox *attendanceBox() const { return cbAttendance_; }
  tevQPushButton *closeButton() const { return pbClose_; }
  tevQPushButton *printButton() const { return pbPrint_; }
  tevQPushButton *csvButton() const { return pbCsv_; }
  const tev_xml2_diff_prot *protocol() const { return prot_; }

 public slots:
  // Computes and shows the protocol (also when the check box is clicked).
  void init();
  // Prints the protocol of the last computation.
  void print();
  // Computes the protocol again and exports it into a file the user chooses.
  void print_csv();
  // Writes the CSV text of the current protocol to path; 0, or 1 with lines
  // on the application's error stack.
  int csv_export(const char *path);

 private:
  // A fresh protocol in place of the old one; 0, or 1 after the failure was
  // shown and the dialog rejected.
  int compute();

  tevQTextBrowser *text_;
  tevQCheckBox *cbAttendance_;
  tevQPushButton *pbCsv_, *pbPrint_, *pbClose_;
  struct tev_xml2_diff_prot *prot_ = nullptr;  // owned
};
