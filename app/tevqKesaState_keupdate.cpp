// The working state's share of the online update: the clean-up at start.

#include "tevqKesaKeUpdate.h"
#include "tevqKesaState.h"

int tevqKesaState::keUpdateCleanup() {
  const char *dat = datHome();
  if (!dat || !*dat) return 0;  // no data directory yet: nothing was installed there
  return tevqKesaKeUpdate::cleanup(true, keHome(), dat, log());
}
