// The start-up sequence of the main window, run once from the event loop.

#include <QRect>

#include "globals.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"

void tevqKesa::init() {
  if (initDone_) return;
  initDone_ = true;
  tev_el_estack *estack = wd_err_anchor();
  {
    tevqBusy busy;
    if (state_->loadGlobalData(estack) != 0) startFailure("loadGlobals()");
  }
  if (state_->openSpool(estack) != 0) startFailure("openSpool()");
  if (state_->loadWinlist(estack) != 0) tevq_internalError(TEV_LOC);
  QRect r;
  if (state_->getWinPos("main", &r)) {
    resize(r.size());
    move(r.topLeft());
  } else {
    resize(790, 550);
  }
  if (state_->chooseStartPeriod() != 0) {
    tevq_err("%s: the company %d has no payroll period", TEV_LOC, state_->currentFkn());
    tevq_internalError(TEV_LOC);
    state_->setCurrent(0, 0, 0);
  }
  if (tevQApplication *app = tevQApplication::instance()) app->setFkn(state_->currentFkn());
  state_->programLog().info("--- MONTH: %02d --- YEAR: %04d --- FKN: %d ---", state_->currentMo(),
                            state_->currentYear(), state_->currentFkn());
  syncCurrent();
  if (!state_->startMessage().empty() && state_->runMode() != RUN_MODE_R)
    tevq_stdInfo("%s", state_->startMessage().c_str());
  if (state_->runMode() == RUN_MODE_R) complete();
}
