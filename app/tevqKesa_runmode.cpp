// The run modes E, P, A and R in the main window: their start inside init,
// their end at "Beenden", and how a failure ends them. The work itself is
// the working state's (tevqKesaState_runmode.cpp).

#include <cstdio>
#include <cstdlib>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

void tevqKesa::startRunMode() {
  TEVQ_ASSERT(state_->runMode() != RUN_MODE_NONE);
  // The user's right to the company first: nothing is imported, renamed or
  // made for a company the user may not open.
  if (state_->checkRunModeRight() != 0) runModeFailure("checkRunModeRight()");
  if (!state_->importList().empty() &&
      state_->import(state_->importList().c_str(), true, nullptr) != 0) {
    tevq_err("%s: import() fails", TEV_LOC);
    runModeFailure("import()");
  }
  // The results file of the command line ("-r"), read once for the run.
  state_->ldCurrentRet();
  if (state_->prepareRunMode() != 0) runModeFailure("prepareRunMode()");
  state_->programLog().info("run mode %d: %06d %02d/%04d prepared", state_->runMode(),
                            state_->currentFkn(), state_->currentMo(), state_->currentYear());
}

bool tevqKesa::completeRunMode() {
  const int mode = state_->runMode();
  if (mode == RUN_MODE_NONE) return true;
  if (mode == RUN_MODE_P) {
    // The second entry ends only when it matches the first one.
    unsigned char reply[3] = {0, 0, 0};
    if (state_->prf(reply) != 0) {
      tevq_err("%s: prf() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return false;
    }
    if (!reply[1]) return false;
  }
  if (state_->writeRunModePackage() != 0) {
    if (mode == RUN_MODE_R) runModeFailure("writeRunModePackage()");
    tevq_internalError(TEV_LOC);
    return false;
  }
  return true;
}

void tevqKesa::runModeFailure(const char *what) {
  stopWithoutAccess(state_->datHome());
  tev_el_estack *estack = wd_err_anchor();
  tev_err_push(estack, -1, "%s: %s fails", TEV_LOC, what);
  tev_el_estack *copy = tev_err_copy(estack);
  tev_err_clear(estack);
  const char *text = "Ooops! interner fehler bei:\nStart";
  // The caller of a run mode reads the cause from the standard error stream
  // and the log; a user, where there is one, gets the dialog as well. A
  // cause the clerk is told in German (an entry planted in the data
  // directory, a company another program made meanwhile) is no internal
  // error: that message alone.
  if (state_->showToldProblem(copy)) {
    tev_err_clear(copy);
  } else if (state_->runMode() == RUN_MODE_R) {
    state_->reportWithoutUser(text, copy);
  } else {
    char *lines = tev_err_join(copy, "\n");
    fprintf(stderr, "%s\n%s\n", text, lines ? lines : "");
    tev_free(lines);
    errMessage(text, copy);  // writes the stack into the log too
  }
  tev_err_free(copy);
  state_->programLog().error("run mode failed: %s", what);
  fflush(nullptr);
  state_->setExitCode(1);
  if (tevQApplication *app = tevQApplication::instance()) app->exit(1);
  ::exit(1);
}
