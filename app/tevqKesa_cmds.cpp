// The main window's side of the other commands: it answers the working
// state's requests and runs the import of the files named on the command line.

#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"
#include "tevqKesaWindows.h"
#include "tevq_err.h"

// Fills the command table that runCommand calls through and carries out what the working state
// asks of the window by signal. Most commands go straight to a slot of the state; the lists window
// and the logout entry need the window itself. The two import paths, files from the command line
// and a file handed over by another start, report a failure and end the program through complete()
// when the import asks for it.
void tevqKesa::connectCommands() {
  tevqKesaState *s = state_;
  const struct {
    ke_cmd cmd;
    void (tevqKesaState::*slot)();
  } commands[] = {
      {KE_CMD_IMPORT, &tevqKesaState::on_import},
      {KE_CMD_DATA_IMP_IMP, &tevqKesaState::on_data_imp_imp},
      {KE_CMD_DLS_IMPORT, &tevqKesaState::on_dls_import},
      {KE_CMD_DATA_IMP_DEL, &tevqKesaState::on_data_imp_del},
      {KE_CMD_DATA_IMP_STAMM_DEL, &tevqKesaState::on_data_imp_stamm_del},
      {KE_CMD_DATA_IMP_WIZARD, &tevqKesaState::on_data_imp_wizard},
      {KE_CMD_DATA_IMP_WIZARD_DEL, &tevqKesaState::on_data_imp_wizard_del},
      {KE_CMD_DATA_EXP, &tevqKesaState::on_data_exp},
      {KE_CMD_HIGN, &tevqKesaState::on_hign},
      {KE_CMD_SHOW_DIFF_PROT, &tevqKesaState::on_show_diff_prot},
      {KE_CMD_SHOW_NOTES, &tevqKesaState::on_show_notes},
      {KE_CMD_ABST, &tevqKesaState::on_abst},
      {KE_CMD_PRF, &tevqKesaState::on_prf},
      {KE_CMD_FKN_UNLOCK, &tevqKesaState::on_menu_fkn_unlock},
      {KE_CMD_FKN_RENAME, &tevqKesaState::on_fkn_rename},
      {KE_CMD_ZR_RENAME, &tevqKesaState::on_zr_rename},
      {KE_CMD_MV_DATA, &tevqKesaState::on_mv_data},
      {KE_CMD_START_WIZARD, &tevqKesaState::on_start_wizard},
      {KE_CMD_SEPA_WIZARD, &tevqKesaState::on_sepa_wizard},
      {KE_CMD_TEAM_VIEWER, &tevqKesaState::on_team_viewer},
      {KE_CMD_BACKUP, &tevqKesaState::on_backup},
      {KE_CMD_RESTORE, &tevqKesaState::on_restore},
      {KE_CMD_KE_UPDATE, &tevqKesaState::on_ke_update},
      {KE_CMD_CONFIG, &tevqKesaState::on_config},
      {KE_CMD_DEVELOP_WIKI, &tevqKesaState::on_menu_develop_wiki_load},
  };
  for (const auto &c : commands) {
    // The table is local to this call, so the handler keeps its own copy of the member pointer; a
    // reference to c would dangle once the method returns.
    auto slot = c.slot;
    handlers_[c.cmd] = [s, slot] { (s->*slot)(); };
  }
  // The entry names the user logged in (the one who logged in now).
  handlers_[KE_CMD_LOGOUT] = [this, s] {
    // The logout comes first because syncLogoutEntry() reads the current user from the globals;
    // the other way round the entry would keep the old name.
    s->on_logout();
    syncLogoutEntry();
  };
  handlers_[KE_CMD_LV] = handlers_[KE_CMD_WIN_LV] = [this] { openLists(false); };
  connect(s, &tevqKesaState::documentsRequested, this, [this] { openLists(true); });
  connect(s, &tevqKesaState::raiseRequested, this, [this] {
    raise();
    activateWindow();
  });
}

void tevqKesa::openLists(bool docs) {
  tevqKesaWindowArgs args;
  args.fkn = state_->currentFkn();
  args.year = state_->currentYear();
  args.mo = state_->currentMo();
  args.run = -1;
  args.docs = docs;
  tevqKesaWindowResult r;
  // A return of 0 is not enough: with constructed still false the window counts as failed too.
  if (state_->windows()->open(tevqKesaWindow::Lists, this, args, &r) != 0 || !r.constructed) {
    tevq_err("%s: tevqKesaLV constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesa::startImport() {
  if (state_->importList().empty()) return;
  bool quit = false;
  if (state_->import(state_->importList().c_str(), false, &quit) != 0) {
    tevq_err("%s: import() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // Also reached after a reported failure, so quit must start as false.
  if (quit) complete();
}

void tevqKesa::importHandedOver(const std::string &file) {
  state_->programLog().info("file handed over by another start: %s", file.c_str());
  // Only a minimized window is restored, as showNormal() would also undo a maximized one.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  bool quit = false;
  if (state_->import(file.c_str(), false, &quit) != 0) {
    tevq_err("%s: import() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  if (quit) complete();
}
