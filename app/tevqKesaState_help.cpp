// The online help of the main window: one viewer over etc/hilfe of the data
// directory, made on the first request and kept until it is reset.

#include <filesystem>
#include <string>

#include "tev_estack.h"
#include "tevq_err.h"
#include "tevqKesaOnlineHelp.h"
#include "tevqKesaState.h"

tevqKesaState::OnlineHelpSlot::~OnlineHelpSlot() { delete dialog.data(); }

bool tevqKesaState::hasOnlineHelp() const {
  std::error_code ec;
  return std::filesystem::is_directory(keDatHome_ + "/etc/hilfe", ec);
}

tevqKesaOnlineHelp *tevqKesaState::helpViewer() const {
  if (help_.dialog) return qobject_cast<tevqKesaOnlineHelp *>(help_.dialog.data());
  if (help_.failed) return nullptr;
  auto *self = const_cast<tevqKesaState *>(this);
  auto *h = new tevqKesaOnlineHelp(self);
  if (!h->ok()) {
    delete h;
    help_.failed = true;
    tevq_err("%s: tevqKesaOnlineHelp() constructor fails", TEV_LOC);
    return nullptr;
  }
  connect(h, &tevqKesaOnlineHelp::closed, self, &tevqKesaState::dhelp_closed);
  help_.dialog = h;
  return h;
}

void tevqKesaState::onlineHelp(const char *key, bool modal) {
  if (!hasOnlineHelp()) return;
  help_.failed = false;  // a help request tries again
  tevqKesaOnlineHelp *h = helpViewer();
  if (!h) {
    tevq_internalError(TEV_LOC);
    return;
  }
  h->setModal(modal);
  h->raise();
  h->showHelp(key);
}

std::string tevqKesaState::onlineHelpTooltip(const char *key) const {
  if (!hasOnlineHelp() || !key) return {};
  if (help_.failed) return key;
  tevqKesaOnlineHelp *h = helpViewer();
  if (!h) return key;
  return h->tooltip(key);
}

void tevqKesaState::resetOnlineHelp() {
  delete help_.dialog.data();
  help_.failed = false;
}
