#pragma once
// The run dialog "t.e.v. KesaOnline - Abrechnung erstellen": runs the control
// check over the current period of the current company and shows its
// result; when the check allows it the user chooses a provisional or final
// run, the contribution estimate, an express order, the return address and
// a message to the service. "Aus&werten" builds the transfer package into
// the run's archive folder, hands it to the installed run transmission
// (keRunSend), and after a successful hand-over records the run in the
// period info, marks the eAU queries and A1 applications as sent.

#include <QString>

#include "ke_run_state.h"
#include "tevqKesaDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class tevQTextBrowser;
class tevqKesaK;
class tevqKesaLineEdit;
class tevqKesaPushButton;

class tevqKesaRun : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Ids of the run kinds in their button group.
  enum RunKind : int { RunProvisional = 0, RunFinal = 1 };

  tevqKesaRun(QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaRun() override;

  // Takes a check result: the counts (hints, errors, errors allowed for a
  // provisional run), the status line and the message list (rich text);
  // then updates the options.
  void setCheckResult(int hints, int errors, int allowed, const QString &status,
                      const QString &text);
  int hints() const { return hints_; }
  int errors() const { return errors_; }
  int allowed() const { return allowed_; }

  // The widgets, for the opener and tests.
  tevqKesaLineEdit *resultField() const { return leKResult_; }
  tevqKesaLineEdit *returnMailField() const { return leReturnMail_; }
  QCheckBox *ignoreBox() const { return cbIgnK_; }
  QCheckBox *estimateBox() const { return cbPreBa_; }
  QCheckBox *expressBox() const { return cbEil_; }
  QRadioButton *provisionalButton() const { return rbRunTest_; }
  QRadioButton *finalButton() const { return rbRunComplete_; }
  QPlainTextEdit *messageEdit() const { return teMsg_; }
  tevQTextBrowser *checkList() const { return tbK_; }
  tevqKesaPushButton *runButton() const { return pbRun_; }
  tevqKesaPushButton *repeatButton() const { return pbRepeat_; }
  tevqKesaPushButton *printButton() const { return pbPrint_; }

 public slots:
  void init();
  void on_pb_run();
  void on_cb_eil();
  void on_cb_k_ignore(bool on);
  void on_rb_run(int id);
  void tbActivated(const QString &href);
  void do_k();
  void doPrint();

 protected:
  // The control check over the period; hands its result to setCheckResult.
  virtual void runCheck();
  // Leads a message link to its window: 0 or 1 (failure pushed); *target
  // receives the window reached, or null.
  virtual int checkNav(const QString &href, QWidget **target);
  virtual void printCheck();

  void keyPressEvent(QKeyEvent *event) override;

 private:
  void updateState();
  // The run itself; false when it stopped before the hand-over.
  void run();
  // Records the handed-over run in the period info (a failing write is
  // offered again; the run stays in the period info kept in memory).
  void recordRun(bool isFinal, bool estimate, const char *returnMail);
  int markA1Send();
  void showRunInfo(bool isFinal);

  int hints_ = -1;
  int errors_ = -1;
  int allowed_ = 0;
  tevqKesaK *k_ = nullptr;  // child, made by the first check
  tevqKesaLineEdit *leKResult_;      // children
  tevqKesaPushButton *pbRepeat_;
  QCheckBox *cbIgnK_;
  tevQTextBrowser *tbK_;
  QButtonGroup *bgRun_;
  QRadioButton *rbRunTest_;
  QRadioButton *rbRunComplete_;
  QCheckBox *cbPreBa_;
  tevqKesaLineEdit *leReturnMail_;
  QCheckBox *cbEil_;
  QGroupBox *gbMsg_;
  QPlainTextEdit *teMsg_;
  tevqKesaPushButton *pbPrint_;
  tevqKesaPushButton *pbCancel_;
  tevqKesaPushButton *pbRun_;
};
