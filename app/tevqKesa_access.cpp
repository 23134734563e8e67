// A start that fails for lack of rights on the data directory: the file or
// folder, the missing right and what to do, instead of the internal error.

#include <cstdlib>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"

void tevqKesa::stopWithoutAccess(const char *datHome) {
  // An entry planted in the data directory that the failed step named is
  // its cause; else the first entry closed to this user.
  if (!state_->showToldProblem(wd_err_anchor()) &&
      !state_->reportAccessProblem(datHome, wd_err_anchor()))
    return;
  // Shown: what the failed step pushed on the way is no internal error.
  tev_err_clear(wd_err_anchor());
  fflush(nullptr);
  state_->setExitCode(1);
  if (tevQApplication *app = tevQApplication::instance()) app->exit(1);
  ::exit(1);
}
