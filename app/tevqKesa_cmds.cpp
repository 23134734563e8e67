// The main window's side of the other commands: it answers the working
// state's requests and runs the import of the files named on the command line.

#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

void tevqKesa::connectCommands() {
  state_->setMainWidget(this);
  connect(state_, &tevqKesaState::syncCurrentRequested, this, [this](bool) { syncCurrent(); });
  connect(state_, &tevqKesaState::completeRequested, this, &tevqKesa::complete);
  connect(state_, &tevqKesaState::raiseRequested, this, [this] {
    raise();
    activateWindow();
  });
}

void tevqKesa::startImport() {
  if (state_->importList().empty()) return;
  bool quit = false;
  if (state_->import(state_->importList().c_str(), false, &quit) != 0) {
    tevq_err("%s: import() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  if (quit) complete();
}
