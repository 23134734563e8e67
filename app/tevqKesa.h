#pragma once
// The main window: a thin Qt shell over the working state (tevqKesaState).
// It owns the state, shows the document area, tool bar, menus and status
// line, routes the application's errors, messages and questions, runs the
// start-up sequence from the event loop and ends the program with its exit
// code ("Beenden" 0, "Pause" 2, a cancelled login 4, a failed start 1).

#include <functional>

#include <QMainWindow>

#include "ke_cmd_state.h"
#include "ke_start_params.h"

class QAction;
class QCloseEvent;
class QMenu;
class QMdiArea;
class QToolButton;
class tevqKesaHandoff;
class tevqKesaPortal;
class tevqKesaState;
struct tev_el_estack;

class tevqKesa : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window over a new working state: data-directory check, free
  // space, program log, configuration; schedules init(). exitCode receives
  // the exit code (not owned).
  tevqKesa(const ke_start_params &params, int *exitCode);
  ~tevqKesa() override;

  // Construction finished (also when it ended in a refused data directory).
  bool constructed() const { return constructed_; }
  tevqKesaState *state() const { return state_; }
  // The portal polling and the button " Neue Dokumente " (tevqKesaPortal).
  tevqKesaPortal *portal() const { return portal_; }
  // The files of later starts (null in a run mode and before init).
  tevqKesaHandoff *handoff() const { return handoff_; }
  // Applies the portal settings (start-up and after the settings dialog).
  bool initPortalPolling();
  // --- menus, tool bar and command state (tevqKesa_menu.cpp) ---------------------
  // Switches the working state to its current company and period (with
  // reload the company record too); the menus and the caption follow.
  void syncCurrent(bool reload = false);
  // The caption for the current company and period.
  QString captionText() const;
  // The menu entry or tool button of a command (null while absent).
  QAction *action(ke_cmd cmd) const { return actions_[cmd]; }
  QToolButton *toolButton(ke_cmd cmd) const;
  // Runs a command when its rule allows it at this moment (the rules are
  // asked again, not only the enabled state of the entry); false otherwise.
  bool runCommand(ke_cmd cmd);
  // The work of a command (the company and period commands and the other
  // commands connect theirs); an entry without one stays disabled.
  void setCommandHandler(ke_cmd cmd, std::function<void()> fn);
  // "Benutzer '%s' abmelden" with the logged-in user's name.
  void syncLogoutEntry();

 public slots:
  void complete();
  void pause();
  void init();
  void hdlAccel(int id);
  void hdlConfigChanged();
  void on_app_ErrMessage(const char *text, struct tev_el_estack *estack);
  void on_app_StdDialog(int kind, const char *text);
  void on_app_AskDialog(int *answer, const char *button1, const char *button2,
                        const char *button3, int def, const char *text);

  // --- navigation window (tevqKesa_nav.cpp) -----------------------------------------
  // The user closed the navigation window: navigation is switched off in the
  // configuration, whose notification removes the window.
  void navClosed();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  // Makes or removes the navigation window as the configuration's FL_IN_NAV says.
  void syncNavWindow();
  void initMenu();
  void initToolBar();
  // Sets the enabled state of every entry and tool button and the caption.
  void applyCommandState();
  void initCommandHandlers();
  void about();
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Shows the stack in the error dialog with the report data added.
  int errMessage(const char *text, tev_el_estack *estack);
  // Shows a fatal start-up failure and ends the program with code 1.
  [[noreturn]] void startFailure(const char *what);
  // Where a file or folder of the data directory cannot be used for lack of
  // rights: says which and what to do (a box, the program log, the standard
  // error stream) and ends the program with code 1; else returns
  // (tevqKesa_access.cpp).
  void stopWithoutAccess(const char *datHome);
  // The data directory of the command line, the registry or the default
  // cannot be used (missing, empty, damaged). A fresh installation (no
  // directory named, the default missing) is offered a new data directory;
  // otherwise the question offers to make a missing or empty one new, to
  // change the data directory ("Datenverzeichnis ändern" and the updater,
  // scheduled) or to end. true when a data directory is now set and the
  // construction goes on (tevqKesa_dathome.cpp).
  bool offerDatHome(const ke_start_params &params, bool missing, bool empty,
                    const QString &text);
  // The new data directory: true when it was written (or an existing one
  // chosen) and set.
  bool newDatHome(const ke_start_params &params, const QString &proposed);
  // Ends a start without a data directory (exit code 1) from the event loop.
  void endWithoutDatHome();

  // --- run modes (tevqKesa_runmode.cpp) ------------------------------------------
  // In a run mode: the files named on the command line are imported, then
  // the period of the command line is prepared and made current. A failure
  // ends the program (runModeFailure).
  void startRunMode();
  // "Beenden" in a run mode: mode P needs a successful check, and the run's
  // package goes into the output file. false: the program stays open (in
  // mode R a failure ends it through runModeFailure).
  bool completeRunMode();
  // Ends the program after a run-mode failure with exit code 1: the stack
  // goes to the standard error stream and into the program log, and in the
  // modes with a user into the error dialog as well.
  [[noreturn]] void runModeFailure(const char *what);

  // --- other commands (tevqKesa_cmds.cpp) -------------------------------------------
  // Connects the working state's command requests (synchronise, end, raise).
  void connectCommands();
  // Interactive start: the files named on the command line go through the
  // import dialog; an update package ends the program afterwards.
  void startImport();
  // A file a later start handed over, imported as the command line's are
  // (tevqKesaHandoff says when).
  void importHandedOver(const std::string &file);
  // The lists and documents window at the current period, or at the documents.
  void openLists(bool docs);

  tevqKesaState *state_ = nullptr;  // owned
  QMdiArea *workspace_ = nullptr;   // child
  QToolButton *tbNewPnr_ = nullptr, *tbEditPersonal_ = nullptr, *tbCheck_ = nullptr,
              *tbNewDocs_ = nullptr;  // children of the tool bar
  QAction *tbNewDocsAction_ = nullptr;  // shows or hides tbNewDocs_ on the tool bar
  tevqKesaPortal *portal_ = nullptr;    // owned; ends before the working state
  tevqKesaHandoff *handoff_ = nullptr;  // child
  // --- menus and command state
  QAction *actions_[KE_CMD_COUNT] = {};  // children of their menus, null while absent
  std::function<void()> handlers_[KE_CMD_COUNT];
  QMenu *dataImpMenu_ = nullptr, *developMenu_ = nullptr;  // children of the menus
  bool constructed_ = false;
  bool initDone_ = false;
  bool fknLock_ = false;  // module "fkn_lock" as it was at the start
};
