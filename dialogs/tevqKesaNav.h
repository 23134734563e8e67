#pragma once
// The navigation window "Navigation": a selection field for a selection
// number or a short command, a personnel-number field and a month field.
// Return turns them into a navigation event sent with navigate() (the main
// window connects it to its hdlNav); End closes the employee or company
// window. The main window reports the current selection back through its
// navChanged signal. In the check run mode a check box "automatisches Prüfen
// [F3]" and the keys F2 (check now) and F3 (toggle the box) are added.

#include "tevqKesaDialog.h"

class tevqKesaAccel;
class tevqKesaCheckBox;
class tevqKesaLineEdit;

class tevqKesaNav : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Non-modal; parent is the main window's widget (may be null).
  explicit tevqKesaNav(tevqKesaIf *kesa, QWidget *parent = nullptr);

  // Empties the selection field and gives it the focus (the main window and
  // the company and employee windows call it when navigation leaves them).
  void focusAw();

  tevqKesaLineEdit *awField() const { return aw_; }
  tevqKesaLineEdit *pnrField() const { return pnr_; }
  tevqKesaLineEdit *moField() const { return mo_; }
  // The automatic-check box; null outside the check run mode.
  tevqKesaCheckBox *autoCheckBox() const { return autoCheck_; }

  // Ids of the check run mode's keys (hdlAccel).
  enum { AccelPrf = 7, AccelAutoCheck = 8 };

 public slots:
  // Shows the current selection (pnr -1 and mo -1 keep their fields).
  void hdlNavChanged(const tevqKesaEventNav &e);
  // F2 and F3 of the check run mode; nothing in the other modes.
  void hdlAccel(int id);

 signals:
  void navigate(tevqKesaEventNav *e);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void hdlReturn();
  void hdlEnd();
  // Sends a command text of this window ("!close_pers", ...).
  void sendCommand(const char *text);
  // Asks the open employee window to check its data (information code 10);
  // true when a window took the request; reply[1] passed, reply[2] re-entry.
  bool askPrf(unsigned char reply[4]);
  bool checkMode() const;

  tevqKesaLineEdit *aw_;                 // child
  tevqKesaLineEdit *pnr_;                // child
  tevqKesaLineEdit *mo_;                 // child
  tevqKesaCheckBox *autoCheck_ = nullptr;  // child, check run mode only
  tevqKesaAccel *checkAccel_ = nullptr;    // child, check run mode only
};
