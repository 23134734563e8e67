// Menus, tool bar and caption of the main window, built from the command
// layout and the command rules (ke_cmd_state). Every entry runs through
// runCommand, which asks the rules again before the command acts.
//
// Keys: each key of the menus acts once in the main window.
//  - A key that two entries share (Ctrl+U: "&Pause" and "Datei importieren";
//    Ctrl+L: both "&Listen und Dokumente") is one shortcut of the window that
//    runs the first of its entries, in menu order, whose rule allows it.
//  - Alt+N is the main window's navigation key (always active); the entry
//    "&Navigation" shows it.
//  - Alt+F is also the mnemonic of the menu "&Fenster": the menu bar hands
//    it to "&Firma" of that menu (the company window, as Alt+F does in every
//    window); the menu itself still opens with F10 or the mouse.
//  - The entries show their keys inside their open menu (the text after the
//    tab) but hold no shortcut of their own: Qt fires neither of two
//    shortcuts on one key ("Ambiguous shortcut overload").

#include <map>
#include <string>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QToolBar>
#include <QToolButton>

#include "globals.h"
#include "ke_key_text.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tevqKesa.h"
#include "tevqKesaAbout.h"
#include "tevqKesaState.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_widgets.h"

namespace {

QString latin1(const char *s) { return QString::fromLatin1(s ? s : ""); }

const ke_cmd kToolButtons[] = {KE_CMD_TB_NEW_PNR, KE_CMD_TB_EDIT_PERSONAL, KE_CMD_TB_CHECK};

}  // namespace

void tevqKesa::initCommandHandlers() {
  tevqKesaState *s = state_;
  s->setWindowParent(this);
  handlers_[KE_CMD_NEW_PNR] = handlers_[KE_CMD_TB_NEW_PNR] = [s] { s->on_new_pnr(); };
  handlers_[KE_CMD_EDIT_PERSONAL] = handlers_[KE_CMD_TB_EDIT_PERSONAL] = [s] {
    s->on_edit_personal();
  };
  handlers_[KE_CMD_EDIT_FIRMA] = [s] { s->openFirmaWindow(); };
  handlers_[KE_CMD_K_CHECK] = handlers_[KE_CMD_TB_CHECK] = [s] { s->on_k_check(0); };
  handlers_[KE_CMD_WIN_NAV] = [s] { s->on_win_nav(); };
  handlers_[KE_CMD_WIN_FIRMA] = [s] { s->on_win_firma(); };
  handlers_[KE_CMD_WIN_PERS] = [s] { s->on_win_pers(); };
  handlers_[KE_CMD_PAUSE] = [this] { pause(); };
  handlers_[KE_CMD_COMPLETE] = [this] { complete(); };
  handlers_[KE_CMD_ABOUT] = [this] { about(); };
  handlers_[KE_CMD_EDIT_BANKEN] = [s] { s->on_edit_banken(); };
  handlers_[KE_CMD_ONLINE_HELP] = [s] { s->onlineHelp(nullptr, false); };
  handlers_[KE_CMD_FKN_UNLOCK] = [s] {
    // The entry stays enabled without the lock module; there is no lock then.
    if (!s->isModuleActivate("fkn_lock")) return;
    s->breakFirmaLock();
    s->syncCurrent(false);
  };
  // The company and period commands of the working state.
  s->setCommandParent(this);
  handlers_[KE_CMD_NEW_FIRMA] = [s] { s->on_new_firma(); };
  handlers_[KE_CMD_SELECT_FIRMA] = [s] { s->on_select_firma(); };
  handlers_[KE_CMD_NEW_ABRECHNUNG] = [s] { s->on_new_abrechnung(); };
  handlers_[KE_CMD_CHANGE_ABRECHNUNG] = [s] { s->on_change_abrechnung(); };
  handlers_[KE_CMD_DELETE_FIRMA] = [s] { s->on_delete_firma(); };
  handlers_[KE_CMD_DELETE_ABRECHNUNG] = [s] { s->on_delete_abrechnung(); };
  handlers_[KE_CMD_CLOSE_ABRECHNUNG] = [s] { s->on_close_abrechnung(); };
  handlers_[KE_CMD_RESTORE_ABRECHNUNG] = [s] { s->on_restore_abrechnung(); };
  handlers_[KE_CMD_SEND_AGAIN] = [s] { s->on_send_abrechnung_again(); };
  connect(s, &tevqKesaState::completeRequested, this, &tevqKesa::complete);
  connect(s, &tevqKesaState::pauseRequested, this, &tevqKesa::pause);
  connect(s, &tevqKesaState::commandRequested, this,
          [this](int cmd) { runCommand(static_cast<ke_cmd>(cmd)); });
}

void tevqKesa::setCommandHandler(ke_cmd cmd, std::function<void()> fn) {
  handlers_[cmd] = std::move(fn);
  applyCommandState();
}

void tevqKesa::initToolBar() {
  QToolBar *bar = addToolBar(QStringLiteral("toolBar"));
  bar->setObjectName(QStringLiteral("toolBar"));
  QToolButton **buttons[] = {&tbNewPnr_, &tbEditPersonal_, &tbCheck_};
  for (int i = 0; i < 3; ++i) {
    const ke_cmd_item *row = ke_cmd_describe(kToolButtons[i]);
    auto *tb = new QToolButton(bar);
    tb->setText(latin1(row->text));
    tb->setObjectName(latin1(row->name));
    tb->setEnabled(false);
    ke_cmd cmd = kToolButtons[i];
    connect(tb, &QToolButton::clicked, this, [this, cmd] { runCommand(cmd); });
    bar->addWidget(tb);
    *buttons[i] = tb;
  }
  tbNewDocs_ = new QToolButton(bar);
  tbNewDocs_->setText(QStringLiteral(" Neue Dokumente "));
  tbNewDocs_->setObjectName(QStringLiteral("xret"));
  tbNewDocsAction_ = bar->addWidget(tbNewDocs_);
  tbNewDocsAction_->setVisible(false);
}

QToolButton *tevqKesa::toolButton(ke_cmd cmd) const {
  switch (cmd) {
    case KE_CMD_TB_NEW_PNR: return tbNewPnr_;
    case KE_CMD_TB_EDIT_PERSONAL: return tbEditPersonal_;
    case KE_CMD_TB_CHECK: return tbCheck_;
    default: return nullptr;
  }
}

void tevqKesa::initMenu() {
  QMenuBar *bar = menuBar();
  bar->clear();
  // clear() only takes the menus off the bar: the menus of the last build
  // and their entries leave the window now (a look-up by name finds only
  // the new ones) and go once the event loop is back (one of their entries
  // may be what is running now).
  for (QMenu *old : bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
    old->setParent(nullptr);
    old->deleteLater();
  }
  bar->removeEventFilter(this);
  bar->installEventFilter(this);
  for (QAction *&a : actions_) a = nullptr;
  for (QShortcut *sc : findChildren<QShortcut *>(QStringLiteral("shared key"),
                                                 Qt::FindDirectChildrenOnly))
    delete sc;
  dataImpMenu_ = developMenu_ = nullptr;

  ke_cmd_input in = state_->cmdInput();
  std::map<std::string, std::vector<ke_cmd>> keys;  // key -> commands in menu order
  std::vector<std::string> keyOrder;
  QMenu *current = nullptr, *top = nullptr;
  for (const ke_cmd_item &it : ke_cmd_layout(in)) {
    switch (it.kind) {
      case ke_cmd_item::Menu:
        top = current = bar->addMenu(latin1(it.text));
        // What enables an entry can change without a sync (the navigation
        // window's field, a window opened from the window list): a menu
        // shows the entries as they are when it opens.
        connect(top, &QMenu::aboutToShow, this, &tevqKesa::applyCommandState);
        break;
      case ke_cmd_item::Separator:
        current->addSeparator();
        break;
      case ke_cmd_item::MenuBarSeparator:
        bar->addSeparator();
        break;
      case ke_cmd_item::SubmenuBegin: {
        // Every build makes the submenus anew.
        current = top->addMenu(latin1(it.text));
        current->setObjectName(latin1(it.name));
        actions_[it.cmd] = current->menuAction();
        if (it.cmd == KE_CMD_DATA_IMP) dataImpMenu_ = current;
        if (it.cmd == KE_CMD_DEVELOP) developMenu_ = current;
        break;
      }
      case ke_cmd_item::SubmenuEnd:
        current = top;
        break;
      case ke_cmd_item::Entry: {
        QAction *a = current->addAction(latin1(it.text));
        a->setObjectName(latin1(it.name));
        ke_cmd cmd = static_cast<ke_cmd>(it.cmd);
        connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
        actions_[cmd] = a;
        if (it.key) {
          // The key shows in the open menu (the text after the tab); the
          // entry itself holds no shortcut: the one window-wide shortcut of
          // the key is below, so that Qt never sees a key twice.
          a->setText(a->text() + QLatin1Char('\t') + ke_key_text(it.key));
          if (!keys.count(it.key)) keyOrder.push_back(it.key);
          keys[it.key].push_back(cmd);
        }
        break;
      }
    }
  }
  for (const std::string &key : keyOrder) {
    QKeySequence seq(QString::fromLatin1(key.c_str()));
    // Alt+N: the main window's own navigation key; Alt+F: the menu bar's.
    if (seq == QKeySequence(Qt::ALT | Qt::Key_N) || seq == QKeySequence(Qt::ALT | Qt::Key_F))
      continue;
    std::vector<ke_cmd> cmds = keys[key];
    auto *sc = new QShortcut(seq, this);
    sc->setObjectName(QStringLiteral("shared key"));
    sc->setContext(Qt::WindowShortcut);
    connect(sc, &QShortcut::activated, this, [this, cmds] {
      ke_cmd_state st = state_->cmdState();
      for (ke_cmd c : cmds)
        if (st.enabled[c] && handlers_[c]) {
          runCommand(c);
          return;
        }
      tevq_beep();
    });
  }
  applyCommandState();
}

bool tevqKesa::eventFilter(QObject *watched, QEvent *event) {
  if (watched == menuBar() && event->type() == QEvent::Shortcut) {
    auto *se = static_cast<QShortcutEvent *>(event);
    if (se->key() == QKeySequence(Qt::ALT | Qt::Key_F)) {
      runCommand(KE_CMD_WIN_FIRMA);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool tevqKesa::runCommand(ke_cmd cmd) {
  if (!handlers_[cmd] || !state_->cmdEnabled(cmd)) {
    tevq_beep();
    return false;
  }
  handlers_[cmd]();
  return true;
}

void tevqKesa::applyCommandState() {
  if (!state_) return;
  ke_cmd_state st = state_->cmdState();
  for (int c = 0; c < KE_CMD_COUNT; ++c) {
    bool on = st.enabled[c] && (handlers_[c] || c == KE_CMD_DATA_IMP || c == KE_CMD_DEVELOP);
    if (actions_[c]) actions_[c]->setEnabled(on);
    if (QToolButton *tb = toolButton(static_cast<ke_cmd>(c))) tb->setEnabled(on);
  }
  setWindowTitle(captionText());
}

void tevqKesa::syncCurrent(bool reload) { state_->syncCurrent(reload); }

QString tevqKesa::captionText() const { return QString::fromLatin1(state_->captionText().c_str()); }

void tevqKesa::syncLogoutEntry() {
  QAction *a = actions_[KE_CMD_LOGOUT];
  if (!a) return;
  const Globals *g = state_->globals();
  if (g && g->user) {
    std::string t = std::string("Benutzer '") + (g->user->name ? g->user->name : "") + "' abmelden";
    a->setText(QString::fromLatin1(t.c_str()));
  } else {
    a->setText(QStringLiteral("Benutzer abmelden"));
  }
}

void tevqKesa::about() {
  // The facts of the box come from the global reference data.
  if (!state_->globals()) return;
  tevqKesaAbout box(state_, this);
  tevq_execDialog(&box);
}
