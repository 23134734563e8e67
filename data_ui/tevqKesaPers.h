#pragma once
// The employee window: the employee list on the left, the pages of the
// selected employee on the right, a close button and, in the check run mode,
// a check button. The window owns the protocol around the pages: which
// employee is shown, when the shown employee is written back (only a changed
// record, and only when its pages accept their input), what a change of
// selection, a close, a navigation jump, a check request or a jump to a check
// message does, and the caption. The main window keeps at most one.

#include <functional>
#include <string>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaWorkWindow.h"
#include "tevqKesaIf.h"
#include "tevqMandatoryField.h"

class QLabel;
class tevqKesaAccel;
class tevqKesaPersListTab;
class tevqKesaPersTab2;
class tevqKesaPushButton;
struct l_xml2_el_personal;

class tevqKesaPers : public tevqKesaDialog, public tevqKesaWorkWindow {
  Q_OBJECT

 public:
  // parent: the main window's widget (may be null).
  tevqKesaPers(QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaPers() override;

  // Writes the shown employee back when it changed (always with force);
  // record: an employee record that receives a copy of the written one, or
  // null. 0 when nothing had to be written or the write succeeded;
  // kSaveConflict when another program changed the employee's file since it
  // was read: nothing was written, the clerk was told who changed it when
  // and chose what becomes of the form (the window stays on the employee).
  int save(bool force, void *record) override;
  static constexpr int kSaveConflict = 2;
  bool closeOk() override;
  // When the pages are shown: whether one rejects its input.
  bool hasInputError() override;
  void fireKNavigateTo(tevqKesaKNav *path) override;
  // Caption for a row (null: none).
  void syncControls(const pers_userdata *row);
  // Shows the pages of a row or the info label; non-zero when the pages
  // failed to take the record.
  int syncTd(pers_userdata *row);
  // Whether the employee is new in the current period.
  bool isNewPnr(int pnr);
  // The check of the shown employee in the check run mode.
  void prf(void *reply);

  // Forwarders to the list.
  int initPersList(int flags);
  void newPers(int flags);
  void resyncPnrNeuNach(int pnr);
  int currentPnr() const;
  int currentType() const;
  int currentMo() const;
  int currentYear() const;
  const char *currentName() const;
  static const char *persName(const l_xml2_el_personal *p);
  // After a write of the employee file at path, read before for employee
  // pnr with the record p (may be null), was refused because another
  // program changed the file since (a line of code TEV_ERR_FILE_CHANGED on
  // the application's error stack): tells the clerk who changed it when, that
  // the other program's version stays and that the own entries stay where
  // they were made, to be saved again. The line stays on the stack, so that
  // the callers stop without an error message (tevqKesaIf::saveToldClerk).
  static void tellChangedElsewhere(const std::string &path, int pnr,
                                   const l_xml2_el_personal *p);
  void resetCurrent() { current_ = nullptr; }
  void showNavHints();

  tevqKesaPersListTab *listTab() const { return list_; }
  tevqKesaPersTab2 *tabWidget() const { return tab_; }
  QLabel *infoLabel() const { return info_; }
  bool initialized() const { return initialized_; }

  // The check dialog of the check run mode (subsystem 11) is made through
  // this hook: (window, mode, reply, pnr, month, year). Null: no dialog.
  using PrfHook = std::function<void(tevqKesaPers *, int, void *, int, int, int)>;
  static void setPrfHook(PrfHook hook);

 public slots:
  void on_pers_list_selected(pers_userdata *row);
  void on_austr();

 private slots:
  void complete();
  void init();
  void on_k();
  void hdlNav(tevqKesaEventNav *e) override;
  void hdlNavLeaveSave();
  void hdlNavJumpList();
  void hdlConfigChanged() {}
  void hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);
  void hdlNotesChanged(int pnr);
  void hdlAccel(int id);
  void prfSlot() { prf(nullptr); }
  void PersChanged();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  int saveDeleted(pers_userdata *pu);
  // After a refused save of the row (pu->p the record read, changes the
  // clerk's changes to it or null): tells the clerk who changed the file at
  // path when, and reloads it with or without the clerk's changes, or leaves
  // the form as it is. 0, or 1 when the file cannot be read again.
  int resolveConflict(pers_userdata *pu, const l_xml2_el_personal *changes,
                      const std::string &path);
  void selectFailed();

  tevqKesaPushButton *closeButton_;          // child
  tevqKesaPushButton *checkButton_ = nullptr;  // child, check run mode only
  pers_userdata *current_ = nullptr;         // row of the list, not owned
  tevqKesaPersListTab *list_;                // child
  tevqKesaPersTab2 *tab_;                    // child
  QLabel *info_;                             // child
  bool initialized_ = false;
  // The empty fields the last check let through (the stored record lacked
  // them); named after a save that stored the clerk's changes.
  tevqMandatoryField::Fields missing_;
  tevqKesaKNav *pendingNav_ = nullptr;       // owned
  tevqKesaAccel *checkAccel_ = nullptr;      // child, check run mode only

  // Guards of the selection slot (one employee window per program).
  static bool busy_;
  static bool reselect_;
};
