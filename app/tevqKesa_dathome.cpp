// A start whose data directory cannot be used: a new data directory for a
// fresh installation, or the question what to do.

#include <QFile>
#include <QTimer>

#include "ke_dat_home_new.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesa.h"
#include "tevqKesaDatHomeNew.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "win32_registry.h"

namespace {

// tevq_ask: the answers by button.
constexpr int kAskNew = 10, kAskChange = 11;

}  // namespace

bool tevqKesa::offerDatHome(const ke_start_params &params, bool missing, bool empty,
                            const QString &text) {
  const QString dir = QString::fromLocal8Bit(params.ke_dat_home.c_str());
  // A fresh installation: nothing names a data directory, and the program
  // directory has none. A run mode's calling program gets no new one.
  const bool interactive = params.run_mode == RUN_MODE_NONE;
  if (interactive && params.dat_home_default && missing)
    return newDatHome(params, QString::fromLocal8Bit(keDatHomeDefault().c_str()));
  const QString reason = missing ? QStringLiteral("fehlt")
                         : empty ? QStringLiteral("ist leer")
                         : !text.isEmpty() ? text
                                           : QStringLiteral("kann nicht gesetzt werden");
  const QByteArray r = reason.toLatin1();
  const QByteArray d = dir.toLatin1();
  // A missing or empty folder may become a new data directory; one with
  // other contents is never written to.
  const bool canMake = interactive && (missing || empty);
  const int answer = tevq_ask(canMake ? "&Neu anlegen" : nullptr, "&Ja, ändern",
                              "Programm &beenden", 3,
                              "<qt><p>Das Datenverzeichnis <i><pre>%s</pre></i> %s. Möchten Sie "
                              "das Datenverzeichnis ändern?</p></qt>",
                              d.constData(), r.constData());
  if (canMake && answer == kAskNew) return newDatHome(params, dir);
  if (answer == kAskChange) {
    // The data-directory dialog on a window that loaded nothing: it starts
    // the updater, which sets the new directory and starts the program
    // again; this start then ends. A dialog left without a choice ends the
    // start like "Programm beenden".
    QTimer::singleShot(10, this, [this] {
      bool handedOver = false;
      QMetaObject::Connection c = connect(state_, &tevqKesaState::completeRequested, this,
                                          [&handedOver] { handedOver = true; });
      state_->on_mv_data();
      disconnect(c);
      if (!handedOver) {
        endWithoutDatHome();
        return;
      }
      state_->setExitCode(0);
      state_->setQuitRequested(true);
      close();
    });
    return false;
  }
  QTimer::singleShot(10, this, &tevqKesa::endWithoutDatHome);
  return false;
}

bool tevqKesa::newDatHome(const ke_start_params &params, const QString &proposed) {
  tevqKesaDatHomeNew dlg(params.ke_home.c_str(), proposed, this);
  if (tevq_execDialog(&dlg) != QDialog::Accepted) {
    QTimer::singleShot(10, this, &tevqKesa::endWithoutDatHome);
    return false;
  }
  const std::string chosen = dlg.datHome();
  if (dlg.created()) state_->setFirstLoginPassword(dlg.password());
  dlg.forget();
  tev_el_estack *estack = wd_err_anchor();
  // Without -O the registry names it from now on, as after "Datenverzeichnis
  // ändern"; a start with -O names its folder itself.
  if (params.dat_home_default && win32RegSetKeRegVal("KE_DAT_HOME", chosen.c_str(), estack) != 0) {
    tevq_err("%s: win32RegSetKeRegVal() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  bool missing = false, empty = false;
  QString text;
  if (state_->setDatHome(QFile::decodeName(chosen.c_str()), &missing, &empty, &text) != 0) {
    tevq_err("%s: setDatHome(%s) fails", TEV_LOC, chosen.c_str());
    tevq_internalError(TEV_LOC);
    QTimer::singleShot(10, this, &tevqKesa::endWithoutDatHome);
    return false;
  }
  return true;
}

void tevqKesa::endWithoutDatHome() {
  // No data directory: the start failed.
  state_->setExitCode(1);
  state_->setQuitRequested(true);
  close();
}
