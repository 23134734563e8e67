// The online help of the main window: one viewer over etc/hilfe of the data
// directory, or of the program folder where the data directory has none,
// made on the first request and kept until it is reset.

#include <string>

#include <QFile>
#include <QString>

#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevqKesaOnlineHelp.h"
#include "tevqKesaState.h"

tevqKesaState::OnlineHelpSlot::~OnlineHelpSlot() { delete dialog.data(); }

bool tevqKesaState::hasOnlineHelp() const {
  return !tevqKesaOnlineHelp::helpFolder(keDatHome_.c_str(), keHome_.c_str()).empty();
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
  if (!hasOnlineHelp()) {
    // Asked for all the same (a "Hilfe" button): said why nothing comes.
    const QString text =
        QStringLiteral("<qt>Für diese Installation sind keine Hilfeseiten vorhanden: weder das "
                       "Datenverzeichnis (<i>%1/etc/hilfe</i>) noch das Programmverzeichnis "
                       "(<i>%2/etc/hilfe</i>) enthält sie.<br>Bitte wenden Sie sich an den "
                       "Administrator Ihrer Installation.</qt>")
            .arg(QFile::decodeName(keDatHome_.c_str()).toHtmlEscaped(),
                 QFile::decodeName(keHome_.c_str()).toHtmlEscaped());
    tevq_stdInfo("%s", text.toLatin1().constData());
    return;
  }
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
