// The two run-results objects of the working state: the results of the last
// run before the current period and those of the current period, and what a
// new period takes over from them.

#include "ke_new_zr.h"
#include "tev_estack.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

tevqKesaRet *tevqKesaState::makeRet(std::unique_ptr<tevqKesaRet> &slot) {
  if (!slot) {
    slot = std::make_unique<tevqKesaRet>(this, [this] { return currentInfo_; });
    // A run mode takes its results from the plain file of the command line.
    slot->setBatch(runMode_ != RUN_MODE_NONE, retFname_);
  }
  return slot.get();
}

namespace {

bool keStateRetSync(tevqKesaRet *ret, bool current) {
  if (ret->sync(current, wd_err_anchor()) != 0) {
    tevq_err("%s: sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  return ret->isLoaded();
}

}  // namespace

bool tevqKesaState::ldCurrentRet() { return keStateRetSync(makeRet(ret_), false); }

bool tevqKesaState::ldCurrentMoRet() { return keStateRetSync(makeRet(moRet_), true); }

void tevqKesaState::newZrRunResults(int newMo, keNewZrArgs *args) {
  if (newMo == 1) {
    // A new year counts the vacation days of the whole year left: the
    // latest run of the period being left.
    keStateRetSync(makeRet(ret_), true);
    moRet_.reset();
    args->prevRet = ret_->results();
    args->curRet = nullptr;
    return;
  }
  args->prevRet = ldCurrentRet() ? ret_->results() : nullptr;
  args->curRet = ldCurrentMoRet() ? moRet_->results() : nullptr;
}
