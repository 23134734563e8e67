#pragma once
// Base of the program's wizards: German button texts ("&Zurück", "&Weiter",
// "&Speichern", "&Abbrechen" at the left end), the program's help button
// (the online help at the current page's help key, else at the wizard's),
// F12 (cancel), F4 (next, or save on the last page) and End (cancel, where
// no field takes the key: tevqKesaFieldKeys.h), a page
// validation that every page answers before the wizard moves on, keyboard
// navigation from the pages and the stored window position. Its pages are
// tevqKesaDialog pages built with the wizard as parent; they connect
// validatePage(QWidget*, bool&) to their onValidatePage slot and check only
// when the page handed is themselves (or null) and the flag is still clear.
// "&Speichern" is off on every page until the wizard enables it
// (setFinishEnabled): a wizard enables it on its last page, and on a page
// that may finish early.

#include <QByteArray>

#include "tevQWizard.h"

class QPushButton;
class tevqKesaAccel;
class tevqKesaIf;
class tevqKesaPushButtonHelp;

class tevqKesaWizard : public tevQWizard {
  Q_OBJECT

 public:
  tevqKesaWizard(QWidget *parent, tevqKesaIf *kesa, const char *name = nullptr, bool modal = true);
  ~tevqKesaWizard() override;

  tevqKesaIf *kesaIf() const { return kesa; }
  // Adds a page; the page added last is the finish page.
  void addPage(QWidget *page, const QString &title);
  QWidget *finishPage() const { return finishPage_; }
  // Clicks "&Abbrechen" (animated).
  void cancel();
  QPushButton *cancelButton() const { return cancel_; }
  tevqKesaPushButtonHelp *helpButton() const { return help_; }
  // The help key of the wizard, for its pages without a key of their own:
  // the wizard's name unless one is set (null: the start page of the help).
  void setHelpKey(const char *key);
  const char *helpKey() const { return helpKey_.isEmpty() ? nullptr : helpKey_.constData(); }
  void saveWinPos();
  void restoreWinPos();

 public slots:
  void hdlNavNextTab(bool forward);
  void accept() override;
  void reject() override;

 protected slots:
  void next() override;
  void hdlNavLeave();
  void I_init();

 private slots:
  void hdlAccel(int id);
  void on_pb_help();

 signals:
  void validatePage(QWidget *page, bool &error);

 protected:
  void closeEvent(QCloseEvent *event) override;

  tevqKesaIf *kesa;  // the main window, not owned

 private:
  QPushButton *cancel_;                  // the base's help button, relabelled
  tevqKesaPushButtonHelp *help_ = nullptr;  // child, only with online help
  QWidget *finishPage_ = nullptr;
  QByteArray helpKey_;  // the wizard's name unless set; empty: none
  tevqKesaAccel *accel_;                 // child
};
