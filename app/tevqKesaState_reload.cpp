// The reload of the reference tables after an update of the reference data.

#include <utility>

#include "dc2_iban.h"
#include "globals.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tevqKesaState.h"

int tevqKesaState::reloadGlobals(tev_el_estack *estack) {
  Globals *fresh = loadGlobals(keHome_.c_str(), keDatHome_.c_str(), estack, debug_, false);
  if (!fresh) {
    tev_err_push(estack, -1, "%s: loadGlobals() fails", TEV_LOC);
    return 1;
  }
  if (!glob_) {
    setGlobals(fresh);
  } else {
    // The tables change; key ring, user, cipher streams, flags and the
    // charts of accounts stay.
    std::swap(glob_->banken, fresh->banken);
    std::swap(glob_->angtt, fresh->angtt);
    std::swap(glob_->famt, fresh->famt);
    std::swap(glob_->plz, fresh->plz);
    std::swap(glob_->kk2_main, fresh->kk2_main);
    std::swap(glob_->def_la, fresh->def_la);
    std::swap(glob_->bg_main, fresh->bg_main);
    std::swap(glob_->bv_main, fresh->bv_main);
    freeGlobals(fresh);
  }
  // The bank checks hold the bank list: give them the new one (the old one
  // is freed).
  dc2_banken_list_set(glob_->banken ? glob_->banken->bank_list : nullptr);
  return 0;
}
