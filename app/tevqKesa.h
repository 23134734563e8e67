#pragma once
// The main window: a thin Qt shell over the working state (tevqKesaState).
// It owns the state, shows the document area, tool bar, menus and status
// line, routes the application's errors, messages and questions, runs the
// start-up sequence from the event loop and ends the program with its exit
// code ("Beenden" 0, "Pause" 2, a cancelled login 4, a failed start 1).

#include <QMainWindow>

#include "ke_start_params.h"

class QAction;
class QCloseEvent;
class QMdiArea;
class QToolButton;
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
  // Sets the caption from the current company and period.
  void syncCurrent();
  // The caption for the current company and period.
  QString captionText() const;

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

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  void initMenu();
  void initToolBar();
  // Shows the stack in the error dialog with the report data added.
  int errMessage(const char *text, tev_el_estack *estack);
  // Shows a fatal start-up failure and ends the program with code 1.
  [[noreturn]] void startFailure(const char *what);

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

  tevqKesaState *state_ = nullptr;  // owned
  QMdiArea *workspace_ = nullptr;   // child
  QToolButton *tbNewPnr_ = nullptr, *tbEditPersonal_ = nullptr, *tbCheck_ = nullptr,
              *tbNewDocs_ = nullptr;  // children of the tool bar
  QAction *actPause_ = nullptr, *actComplete_ = nullptr;  // children of the menu
  bool constructed_ = false;
  bool initDone_ = false;
};
