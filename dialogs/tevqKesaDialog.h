#pragma once
// Base of every page and of most dialogs of the program: the link to the main
// window, keyboard navigation by selection numbers (navigation groups, Return
// from field to field and group to group, hint pictures), the input settings
// of the configuration, the read-only rule, module field groups, the online
// help, the shared accelerators, the stored window position and the log lines
// when a dialog is shown or hidden.
//
// The page protocol: a container (tab dialog, wizard, employee sub tab)
// declares the signals syncXML2Widgets(R*, bool&), syncWidgets2XML(R*, bool&),
// validate(bool&) and kNavigateTo(tevqKesaKNav*) (wizards also
// validatePage(QWidget*, bool&)); every page connects them in its constructor
// to its slots of the same names (onValidate/on_validate, hdlKNavigateTo,
// onValidatePage). The bool& is one error flag for all receivers of an
// emission: the container clears it, a page returns at once when it is set
// and sets it when it fails (after showing its message).

#include <string>

#include "tevQDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaEventNav.h"

class QPushButton;
class tevqKesaAccel;
class tevqKesaIf;
class tevqKesaModuleFieldGroup;

#define TEVQ_KESA_DIALOG_MAX_MODULE_FIELD_GROUPS 32

class tevqKesaDialog : public tevQDialog {
  Q_OBJECT

 public:
  tevqKesaDialog(QWidget *parent, tevqKesaIf *kesa, const char *name = nullptr, bool modal = false,
                 Qt::WindowFlags f = Qt::WindowFlags());
  ~tevqKesaDialog() override;

  tevqKesaIf *kesaIf() const { return kesa; }

  // Installs the shared accelerators (Alt+N, Alt+F, Alt+P, Ctrl+K to the main
  // window, F12 to this dialog); a second call only enables them again.
  void initAccel();
  // Sets (or with null clears) the online-help key; creates the help button
  // at (10, height - 35) when none is given and create is set, connects it,
  // and hides it when the installation has no online help.
  void initOnlineHelp(const char *key, QPushButton *button = nullptr, bool create = true);
  const char *helpKey() const { return helpKey_.empty() ? nullptr : helpKey_.c_str(); }
  QPushButton *helpButton() const { return helpButton_; }

  // Module field groups (registered by their constructor; owned).
  void addModileFieldGroup(tevqKesaModuleFieldGroup *group);
  // Lays the groups out from row y; y -1 only shows or hides them in place.
  void placeModuleFieldGroups(int y);
  bool anyModuleFieldGroupActive() const;
  int moduleFieldGroupCount() const { return n_mod_field_groups; }

  void setReadOnly(bool on) { forcedReadOnly_ = on; }
  // Forced read-only, else the main window's read-only state.
  virtual bool readOnly() const;
  // Makes every input child (line edits, combo boxes, radio buttons, text
  // fields, check boxes) changeable, or, off, a read-only field that shows
  // its value as text; push buttons are enabled or disabled.
  void setInputsEnabled(bool on);
  // A field changeable again after setInputsEnabled(false) (a page that
  // takes only some of its fields opens them one by one).
  static void openInput(QWidget *w);
  // A field that a rule of the page switches: changeable (openInput) while
  // it applies, else disabled as a setting that does not apply. On a page
  // that may only be read, a field that applies shows its value read-only.
  void setInputApplies(QWidget *w, bool applies);
  QWidget *getContainer() const { return container_; }

  // Navigation groups.
  tevqKesaDialogNav *firstNavGroup() const { return navHead_.next_; }
  // The last group when it is a real one, else null.
  tevqKesaDialogNav *lastNavGroup() const;
  void syncNavHints();
  bool navOn() const { return navOn_; }
  bool navLeaveAw() const { return navLeaveAw_; }
  bool parentIsKesaWizard() const { return parentIsWizard_; }
  // w can take the focus by keyboard navigation.
  static bool isNavigable(QWidget *w, bool needVisible);

  // Window position under the object name (nothing for none or "unnamed").
  void saveWinPos();
  void restoreWinPos();

  bool closeOk() override { return true; }
  bool showPage() override;
  // Empty here; pages show or hide their module-dependent widgets.
  virtual void setModuleFields() {}

 public slots:
  void configChanged();
  virtual void hdlNav(tevqKesaEventNav *e);
  void hdlNavLeave();
  void hdlNavJump();
  void hdlNavReturnPressed(tevqKesaDialogNavWidget *nw, bool back);
  void hdlNavFieldFull(tevqKesaDialogNavWidget *nw);
  void accept() override;
  void reject() override;
  void panic();

 protected slots:
  void hdlDialogStdAccel(int id);
  void on_pb_online_help();

 private slots:
  void I_init();

 signals:
  void navigateToNextTab(bool forward);
  void navJump();
  void navLeave();
  void lvNew();
  void lvDel();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  // The automatic decimal point and automatic skip of the configuration.
  void applyInputSettings();

  tevqKesaIf *kesa;  // the main window, not owned

 private:
  friend class tevqKesaDialogNav;
  void appendNavGroup(tevqKesaDialogNav *nav);

  bool navOn_ = false;
  bool navLeaveAw_ = false;
  bool parentIsWizard_ = false;
  tevqKesaDialogNav navHead_;       // sentinel of the group list
  tevqKesaDialogNav *navLast_;      // last group, the sentinel when none
  QWidget *container_;              // the parent at construction, not owned
  std::string helpKey_;
  QPushButton *helpButton_ = nullptr;  // child, when there is one
  tevqKesaModuleFieldGroup *mod_field_groups[TEVQ_KESA_DIALOG_MAX_MODULE_FIELD_GROUPS] = {};
  int n_mod_field_groups = 0;
  tevqKesaAccel *mainAccel_ = nullptr;  // child
  tevqKesaAccel *stdAccel_ = nullptr;   // child
  bool forcedReadOnly_ = false;
};
