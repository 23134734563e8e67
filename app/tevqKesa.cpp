#include "tevqKesa.h"

#include "tevqKesaPortal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tevqAskDialog.h"
#include "tevqKesaSepaWizardIban.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaWinPos.h"
#include "tevqStdDialog.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_widgets.h"

namespace {

constexpr const char *kTitle = "t.e.v. KesaOnline";
constexpr unsigned long long kMinFreeBytes = 32ull << 20;

}  // namespace

tevqKesa::tevqKesa(const ke_start_params &params, int *exitCode) : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("KesaOnline main window"));
  setAttribute(Qt::WA_DeleteOnClose);
  state_ = new tevqKesaState(params, exitCode);
  // The IBAN button of the bank fields: the IBAN/BIC calculator, preset
  // from the IBAN on the page.
  state_->setIbanAssistant([this](const char *blz, const char *account,
                                  tevqKesaState::ibanAssistant_result *r) {
    tevqKesaSepaWizardIban dlg(this);
    if (blz && *blz) dlg.setBlz(blz);
    if (account && *account) dlg.setKto(account);
    if (tevq_execDialog(&dlg) != QDialog::Accepted) return false;
    r->iban = dlg.iban().toLatin1().toStdString();
    r->bic = dlg.bic().toLatin1().toStdString();
    r->bank = dlg.bank().toLatin1().toStdString();
    r->warning = dlg.warning().toLatin1().toStdString();
    return true;
  });

  // The application's dialogs come here.
  if (tevQApplication *app = tevQApplication::instance()) {
    app->setEmitErrMessage(true);
    app->setEmitStdDialog(true);
    app->setEmitAskDialog(true);
    connect(app, &tevQApplication::errMessage, this, &tevqKesa::on_app_ErrMessage);
    connect(app, &tevQApplication::stdDialog, this, &tevqKesa::on_app_StdDialog);
    connect(app, &tevQApplication::askDialog, this, &tevqKesa::on_app_AskDialog);
  }
  setWindowTitle(QString::fromLatin1(kTitle));

  workspace_ = new QMdiArea(this);
  workspace_->setObjectName(QStringLiteral("workspace"));
  workspace_->setBackground(QColor(Qt::gray).darker(125));
  setCentralWidget(workspace_);
  setMinimumSize(790, 550);

  auto *altN = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_N), this);
  connect(altN, &QShortcut::activated, this, [this] { hdlAccel(0); });
  auto *end = new QShortcut(QKeySequence(Qt::Key_End), this);
  connect(end, &QShortcut::activated, this, [this] { hdlAccel(5); });

  bool missing = false, empty = false;
  QString text;
  QString dir = QString::fromLocal8Bit(params.ke_dat_home.c_str());
  if (state_->setDatHome(dir, &missing, &empty, &text) != 0) {
    if (!missing) stopWithoutAccess(params.ke_dat_home.c_str());
    if (!offerDatHome(params, missing, empty, text)) {
      constructed_ = true;
      return;
    }
  }

  // A shared data directory of a group that this account is not in: told
  // now, not at the first file the program makes there.
  if (!tev_file_share_is_member()) stopWithoutAccess(params.ke_dat_home.c_str());

  unsigned long long freeBytes = 0, totalMb = 0;
  if (state_->checkKeDataFreeSpace(kMinFreeBytes, &freeBytes, &totalMb) != 0) {
    QByteArray d = dir.toLatin1();
    state_->userHintExit(
        wd_err_anchor(), "Sie haben zu wenig freien Speicher. Das Programm wird beendet.",
        "Das Laufwerk mit dem Datenverzeichnis <i><pre>%s</pre></i> hat nur noch <i>%llu Mb "
        "(%llu b)</i> von <i>%llu Mb</i> freien Speicher. Bitte führen Sie eine Bereinigung "
        "durch.",
        d.constData(), freeBytes >> 20, freeBytes, totalMb);
  }

  state_->programLog().open(state_->datHome());
  state_->tellLogRefusal();

  initCommandHandlers();
  connectCommands();  // the other commands (tevqKesa_cmds.cpp)
  initToolBar();
  portal_ = new tevqKesaPortal(state_, this, tbNewDocs_,
                               [this](bool on) { tbNewDocsAction_->setVisible(on); });
  initMenu();
  statusBar()->showMessage(QStringLiteral("Bereit"), 2000);

  tev_el_estack *estack = wd_err_anchor();
  if (state_->loadSettings(estack) != 0) startFailure("loadSettings()");
  if (state_->loadConfig(estack) != 0) startFailure("loadConfig()");
  // Again with the configuration: the entries of the feature modules.
  initMenu();
  fknLock_ = state_->isModuleActivate("fkn_lock");

  QTimer::singleShot(0, this, &tevqKesa::init);
  connect(state_, &tevqKesaState::configChanged, this, &tevqKesa::hdlConfigChanged);
  connect(state_, &tevqKesaState::currentSynced, this, &tevqKesa::applyCommandState);

  const ke_xml_config *c = state_->config();
  if (!ke_xml_same_text(c->ke_version, "25.0.4"))
    state_->programLog().info("%s: config differs KE: '%s', config: '%s'", TEV_LOC, "25.0.4",
                              c->ke_version ? c->ke_version : "");
  constructed_ = true;
}

tevqKesa::~tevqKesa() {
  tev_el_estack *estack = tev_err_new();
  if (state_->writeOnClose(estack) != 0) {
    char *t = tev_err_join(estack, "\n");
    fprintf(stderr, "%s\n", t ? t : "");
    tev_free(t);
  }
  tev_err_free(estack);
  // A portal pass still running reads the working state: it ends first.
  delete portal_;
  portal_ = nullptr;
  if (tevQApplication *app = tevQApplication::instance()) {
    app->setEmitErrMessage(false);
    app->setEmitStdDialog(false);
    app->setEmitAskDialog(false);
  }
  delete state_;
}

void tevqKesa::startFailure(const char *what) {
  stopWithoutAccess(state_->datHome());
  tev_el_estack *estack = wd_err_anchor();
  tev_err_push(estack, -1, "%s: %s fails", TEV_LOC, what);
  tev_el_estack *copy = tev_err_copy(estack);
  tev_err_clear(estack);
  errMessage("Ooops! interner fehler bei:\nStart", copy);
  tev_err_free(copy);
  state_->programLog().error("start failed: %s", what);
  fflush(nullptr);
  if (tevQApplication *app = tevQApplication::instance()) app->exit(1);
  ::exit(1);
}

void tevqKesa::hdlAccel(int id) { state_->hdlAccel(id); }

void tevqKesa::hdlConfigChanged() {
  syncNavWindow();
  if (tevQApplication *app = tevQApplication::instance())
    app->setBeep(!ke_xml_same_text(state_->config()->fl_in_no_beep, "1"));
  initMenu();
  // The company lock is taken as it was at the start.
  if (state_->isModuleActivate("fkn_lock") != fknLock_)
    tevq_stdWarning("<qt>Die Wirksamkeit der Änderung des Modules 'Datenspeicherung auf "
                    "Netzwerklaufwerk' wird erst nach Neustart von KesaOnline aktiv.</qt>");
  syncCurrent(false);
  if (initDone_) initPortalPolling();
}

bool tevqKesa::initPortalPolling() { return portal_ && portal_->initPortalPolling(); }

void tevqKesa::complete() {
  // The company and employee windows are asked first; one that refuses
  // (unsaved or wrong input) keeps the program open.
  if (!state_->closeWorkWindows()) {
    tevq_beep();
    return;
  }
  // Run modes: the check of mode P and the run's package (tevqKesa_runmode.cpp).
  if (initDone_ && !completeRunMode()) return;
  state_->setExitCode(0);
  state_->setQuitRequested(true);
  close();
}

void tevqKesa::pause() {
  state_->setExitCode(2);
  state_->setQuitRequested(true);
  close();
}

void tevqKesa::closeEvent(QCloseEvent *event) {
  if (state_->runMode() != RUN_MODE_NONE && !state_->isQuitRequested()) {
    tevq_stdWarning("<qt>Bitte beenden Sie KesaOnline über das Menü mit Pause oder Beenden.</qt>");
    event->ignore();
    return;
  }
  // "Pause", the close button and a close after "Beenden" alike: the open
  // company and employee windows are asked, and the program stays open when
  // one refuses, so no input is lost with them.
  if (!state_->closeWorkWindows()) {
    tevq_beep();
    event->ignore();
    return;
  }
  // The portal thread is asked to stop (a transfer in progress is broken
  // off) and given up to 10 s; one still running is waited for before the
  // working state goes (destructor), never terminated.
  if (portal_ && !portal_->stop(10000))
    state_->programLog().warning("Portal: the portal thread is still running at close");
  const QRect inner = tevqKesaInnerGeometry(this);
  state_->saveWinPos("main", inner.topLeft(), inner.size());
  state_->closeCleanup();
  event->accept();
  emit closed();
}

int tevqKesa::errMessage(const char *text, tev_el_estack *estack) {
  state_->errMessage(text, estack);
  return 0;
}

void tevqKesa::on_app_ErrMessage(const char *text, tev_el_estack *estack) {
  errMessage(text, estack);
}

void tevqKesa::on_app_StdDialog(int kind, const char *text) {
  tevqStdDialog *dlg = new tevqStdDialog(kind, text);
  tevq_execDialog(dlg);
  delete dlg;
}

void tevqKesa::on_app_AskDialog(int *answer, const char *button1, const char *button2,
                                const char *button3, int def, const char *text) {
  tevqAskDialog *dlg = new tevqAskDialog(button1, button2, button3, def, text);
  int r = tevq_execDialog(dlg);
  delete dlg;
  if (answer) *answer = r;
}
