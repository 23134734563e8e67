// Start-up steps of the working state: reference data, company tree and the
// company and period to start with.

#include <cstdlib>

#include "globals.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

int tevqKesaState::loadGlobalData(tev_el_estack *estack) {
  Globals *g = loadGlobals(keHome_.c_str(), keDatHome_.c_str(), estack, debug_, false);
  if (!g) {
    tev_err_push(estack, -1, "%s: loadGlobals() fails", TEV_LOC);
    return 1;
  }
  setGlobals(g);
  return 0;
}

int tevqKesaState::openSpool(tev_el_estack *estack) {
  if (!spool_) spool_ = new tevqKesaSpool(this, nullptr);
  if (spool_->sync() != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::sync() fails", TEV_LOC);
    return 1;
  }
  spool_->syncNames(0);
  return 0;
}

int tevqKesaState::chooseStartPeriod() {
  if (runMode_ != RUN_MODE_NONE) return 0;
  currentFKN_ = currentYear_ = currentMonth_ = 0;
  const ke_xml_user *u = glob_ ? glob_->user : nullptr;
  if (u && u->last_fkn && *u->last_fkn) {
    currentFKN_ = atoi(u->last_fkn);
    currentYear_ = u->last_year ? atoi(u->last_year) : 0;
    currentMonth_ = u->last_mo ? atoi(u->last_mo) : 0;
    if (!spool_->exists(currentFKN_, currentYear_, currentMonth_)) {
      if (!spool_->exists(currentFKN_, 0, 0)) currentFKN_ = spool_->getFirstFkn(true);
      currentYear_ = currentMonth_ = 0;
    }
  } else {
    currentFKN_ = spool_->getFirstFkn(true);
  }
  if (currentFKN_ > 0 && currentYear_ == 0 && currentMonth_ == 0) {
    if (!spool_->getLastZr(currentFKN_, &currentYear_, &currentMonth_)) return 1;
  }
  return 0;
}
