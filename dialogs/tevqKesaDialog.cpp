/*
 * Provides what the dialogs and pages built on this class share: navigation between field groups,
 * locking of inputs, input settings from the configuration, online help and window position. The
 * constructor connects to the container and to configuration changes; I_init() does the rest once
 * the derived page has built its fields. Navigation groups form a linked list behind navHead_, and
 * Return walks within a group, then to the neighbouring group, then to the neighbouring tab.
 * configChanged() reads the flags again and applies them to hints, fields and module groups.
 */
#include "tevqKesaDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "ke_xml_config.h"
#include "tevQLineEdit.h"
#include "tevQPushButton.h"
#include "tevq_err.h"
#include "tevq_kesa_log.h"
#include "tevqKesaAccel.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaMoveOnScreen.h"
#include "tevqKesaPanic.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaWinPos.h"
#include "tevqReadOnlyInput.h"

namespace {
// Only the exact text "1" counts as on; null, empty text and "01" are off.
bool flagOn(const char *v) { return v && std::strcmp(v, "1") == 0; }
}  // namespace

// navHead_ is the list head and no real group; navLast_ starts on it, so appendNavGroup() needs no
// case for an empty list.
tevqKesaDialog::tevqKesaDialog(QWidget *parent, tevqKesaIf *kesa_, const char *name, bool modal,
                               Qt::WindowFlags f)
    : tevQDialog(parent, name, modal, f),
      kesa(kesa_),
      navHead_(this),
      navLast_(&navHead_),
      container_(parent) {
  parentIsWizard_ = parent && parent->inherits("tevQWizard");
  if (kesa) {
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaDialog::configChanged);
    if (ke_xml_config *c = kesa->config()) {
      navOn_ = flagOn(c->fl_in_nav);
      navLeaveAw_ = flagOn(c->fl_in_nav_leave_aw);
    }
  }
  // The containers of this framework, by class name (they live above us in
  // the build order of this folder or in the windows of other folders).
  if (parent && parent->inherits("tevqKesaTabDialog")) {
    // These connections are made by name and checked at run time only. Renaming a signal or slot
    // here or in a container still compiles, but the connection is then not made.
    connect(parent, SIGNAL(navigateTo(tevqKesaEventNav*)), this, SLOT(hdlNav(tevqKesaEventNav*)));
    connect(this, SIGNAL(navigateToNextTab(bool)), parent, SLOT(hdlNavNextTab(bool)));
    if (parent->inherits("tevqKesaFirma")) {
      connect(this, SIGNAL(navLeave()), parent, SLOT(hdlNavLeave()));
      connect(this, SIGNAL(navJump()), parent, SLOT(hdlNavJump()));
    }
  }
  if (parent && parent->inherits("tevqKesaWizard")) {
    connect(this, SIGNAL(navigateToNextTab(bool)), parent, SLOT(hdlNavNextTab(bool)));
    connect(this, SIGNAL(navLeave()), parent, SLOT(hdlNavLeave()));
  }
  restoreWinPos();
  // Runs when control is back in the event loop, normally after the derived constructor has
  // created its widgets. With this as context the call is dropped if the dialog is destroyed
  // first.
  QTimer::singleShot(0, this, &tevqKesaDialog::I_init);
}

tevqKesaDialog::~tevqKesaDialog() {
  for (int i = 0; i < n_mod_field_groups; ++i) delete mod_field_groups[i];
  n_mod_field_groups = 0;
  tevqKesaDialogNav *n = navHead_.next_;
  while (n) {
    tevqKesaDialogNav *next = n->next_;
    delete n;
    n = next;
  }
  navHead_.next_ = nullptr;
  navLast_ = &navHead_;
}

// The dialog takes ownership: the destructor deletes each appended group, so a group has to be on
// the heap and appended once.
void tevqKesaDialog::appendNavGroup(tevqKesaDialogNav *nav) {
  nav->previous_ = navLast_;
  nav->next_ = nullptr;
  navLast_->next_ = nav;
  navLast_ = nav;
}

tevqKesaDialogNav *tevqKesaDialog::lastNavGroup() const {
  return navLast_ != &navHead_ && navLast_->isReal() ? navLast_ : nullptr;
}

// --- set-up -----------------------------------------------------------------------

void tevqKesaDialog::initAccel() {
  if (mainAccel_) {
    mainAccel_->setEnabled(true);
    return;
  }
  mainAccel_ = tevqKesaAccel::mainWindowKeys(this, kesa);
  stdAccel_ = new tevqKesaAccel(this, [this](int id) { hdlDialogStdAccel(id); });
  stdAccel_->insert(Qt::Key_F12, TEVQ_KESA_ACCEL_F12);
}

// A given button is used first; otherwise create makes one 35 above the lower edge, so a dialog
// 400 high gets it at 365 and the size must be set before. A null key clears the help topic.
void tevqKesaDialog::initOnlineHelp(const char *key, QPushButton *button, bool create) {
  if (key) {
    helpKey_ = key;
    if (button) {
      helpButton_ = button;
    } else if (create && !helpButton_) {
      helpButton_ = new tevqKesaPushButtonHelp(this);
      helpButton_->setGeometry(10, height() - 35, 70, 25);
    }
    if (helpButton_)
      connect(helpButton_, &QPushButton::clicked, this, &tevqKesaDialog::on_pb_online_help,
              Qt::UniqueConnection);
  } else {
    helpKey_.clear();
  }
  if (helpButton_ && !(kesa && kesa->hasOnlineHelp())) helpButton_->hide();
}

void tevqKesaDialog::addModileFieldGroup(tevqKesaModuleFieldGroup *group) {
  TEVQ_ASSERT(n_mod_field_groups < TEVQ_KESA_DIALOG_MAX_MODULE_FIELD_GROUPS);
  mod_field_groups[n_mod_field_groups++] = group;
}

// With y at -1 the groups get no row to work from. Otherwise they share one running row, and each
// active group is followed by a gap of 10.
void tevqKesaDialog::placeModuleFieldGroups(int y) {
  int row = y;
  for (int i = 0; i < n_mod_field_groups; ++i) {
    bool active = mod_field_groups[i]->place(y == -1 ? nullptr : &row);
    if (active && y != -1) row += 10;
  }
}

bool tevqKesaDialog::anyModuleFieldGroupActive() const {
  for (int i = 0; i < n_mod_field_groups; ++i)
    if (mod_field_groups[i]->isActive()) return true;
  return false;
}

bool tevqKesaDialog::readOnly() const {
  if (forcedReadOnly_) return true;
  TEVQ_ASSERT(kesa);
  return kesa->isReadOnly();
}

void tevqKesaDialog::setInputsEnabled(bool on) {
  // A page that may only be read, and one that takes only some of its fields
  // (a recalculated month, which opens those again itself), show their
  // values in read-only fields, drawn as text.
  for (QWidget *w : findChildren<QWidget *>()) {
    const bool value = tevqReadOnlyInput::isValueField(w);
    if (!value && !w->inherits("QPushButton")) continue;
    // A setting that does not apply keeps that look on a page that may only
    // be read: it is no value that is missing.
    if (!on && tevqReadOnlyInput::isNotApplicable(w)) continue;
    // A value field stays enabled and is locked by its read-only state, while a button is
    // disabled.
    if (value) tevqReadOnlyInput::set(w, false);
    if (value && !on) tevqReadOnlyInput::set(w, true);
    w->setEnabled(on || value);
  }
}

void tevqKesaDialog::openInput(QWidget *w) {
  if (!w) return;
  tevqReadOnlyInput::set(w, false);
  w->setEnabled(true);
}

// A field that does not apply is marked so whether or not the page is read-only. One that applies
// is opened on a writable page; on a read-only page it is changed only if it carried that mark.
// readOnly() needs kesa unless read-only is forced.
void tevqKesaDialog::setInputApplies(QWidget *w, bool applies) {
  if (!w) return;
  if (!applies) {
    tevqReadOnlyInput::setNotApplicable(w, true);
  } else if (!readOnly()) {
    openInput(w);
  } else if (tevqReadOnlyInput::isNotApplicable(w)) {
    // A page that may only be read shows a value that applies read-only.
    tevqReadOnlyInput::setNotApplicable(w, false);
    if (tevqReadOnlyInput::isValueField(w))
      tevqReadOnlyInput::set(w, true);
    else if (w->inherits("QPushButton"))
      w->setEnabled(false);
  }
}

void tevqKesaDialog::syncNavHints() {
  for (tevqKesaDialogNav *n = firstNavGroup(); n; n = n->next()) {
    if (navOn_)
      n->showHint();
    else
      n->hideHint();
  }
}

bool tevqKesaDialog::isNavigable(QWidget *w, bool needVisible) {
  if (!tevqReadOnlyInput::takesInput(w)) return false;
  return !needVisible || w->isVisible();
}

void tevqKesaDialog::saveWinPos() { tevqKesaSaveWinPos(this, kesa); }

void tevqKesaDialog::restoreWinPos() { tevqKesaRestoreWinPos(this, kesa); }

bool tevqKesaDialog::showPage() {
  QWidget *parent = container_;
  if (!parent || !parent->inherits("tevqKesaPersTab2Sub")) return tevQDialog::showPage();
  // A page of an employee sub tab: bring every tab widget on the way up to
  // the window to the page (the sub tab in the window, the page in the sub tab).
  QWidget *child = this;
  // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the stack's parent
  // and child is the page lying directly in it. The walk goes on upwards to reach outer tab
  // widgets too.
  for (QWidget *w = parentWidget(); w; child = w, w = w->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(w);
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (tabs) tabs->setCurrentWidget(child);
  }
  return true;
}

// --- input settings ------------------------------------------------------------------

void tevqKesaDialog::applyInputSettings() {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (!c) return;
  const bool autoDec = flagOn(c->fl_in_auto_dec);
  for (tevQLineEdit *le : findChildren<tevQLineEdit *>())
    if (le->type() == tevQLineEdit::Amount || le->type() == tevQLineEdit::SAmount)
      le->setAutoDec(autoDec);
  // This flag is inverted: if it is missing from the configuration, auto-skip is on.
  const bool autoSkip = !flagOn(c->fl_in_no_autoskip);
  for (tevqKesaLineEdit *le : findChildren<tevqKesaLineEdit *>())
    if (!le->keepsAutoSkip()) le->setAutoSkip(autoSkip, false);
}

// --- slots ---------------------------------------------------------------------------

void tevqKesaDialog::configChanged() {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  navOn_ = c && flagOn(c->fl_in_nav);
  navLeaveAw_ = c && flagOn(c->fl_in_nav_leave_aw);
  syncNavHints();
  applyInputSettings();
  setModuleFields();
}

// e->taker marks the event as handled, so later receivers of the same signal ignore it. If the
// matching group has no navigable field, the taker stays empty and another page can still take the
// event.
void tevqKesaDialog::hdlNav(tevqKesaEventNav *e) {
  if (!e || e->taker) return;
  const int wanted = std::atoi(e->aw);
  for (tevqKesaDialogNav *n = firstNavGroup(); n; n = n->next()) {
    for (const int *aw = n->aw(); *aw != -1; ++aw) {
      if (*aw != wanted) continue;
      QWidget *w = n->firstNavigable(false);
      if (!w) return;
      w->setFocus(Qt::OtherFocusReason);
      if (auto *pb = qobject_cast<tevqKesaPushButton *>(w)) pb->fire();
      e->taker = this;
      if (kesa) kesa->emitNavChangedAw(*aw, -1, -1);
      return;
    }
  }
}

void tevqKesaDialog::hdlNavLeave() { emit navLeave(); }

void tevqKesaDialog::hdlNavJump() { emit navJump(); }

void tevqKesaDialog::hdlNavReturnPressed(tevqKesaDialogNavWidget *nw, bool back) {
  TEVQ_ASSERT(nw);
  if (back) {
    for (tevqKesaDialogNavWidget *p = nw->previous; p; p = p->previous) {
      if (isNavigable(p->w, true)) {
        p->w->setFocus(Qt::BacktabFocusReason);
        return;
      }
    }
    tevqKesaDialogNav *prev = nw->nav->previous();
    if (prev && prev->isReal()) {
      if (QWidget *w = prev->lastNavigable(true)) {
        w->setFocus(Qt::BacktabFocusReason);
        if (kesa) kesa->emitNavChangedAw(prev->firstAw(), -1, -1);
      }
      return;
    }
    emit navigateToNextTab(false);
    return;
  }
  for (tevqKesaDialogNavWidget *p = nw->next; p; p = p->next) {
    if (isNavigable(p->w, true)) {
      p->w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  // Leaves the page after the last field of a group, before the next group is tried, if both
  // settings are on and the parent is no wizard.
  if (navOn_ && navLeaveAw_ && !parentIsWizard_) {
    hdlNavLeave();
    return;
  }
  tevqKesaDialogNav *next = nw->nav->next();
  if (next && next->isReal()) {
    if (QWidget *w = next->firstNavigable(true)) {
      w->setFocus(Qt::TabFocusReason);
      if (kesa) kesa->emitNavChangedAw(next->firstAw(), -1, -1);
      return;
    }
  }
  // Bit 0 of value keeps the focus on the page: 1 or 3 stays, 0 or 2 asks for the next tab.
  if (!(nw->value & 1)) emit navigateToNextTab(true);
}

void tevqKesaDialog::hdlNavFieldFull(tevqKesaDialogNavWidget *nw) { hdlNavReturnPressed(nw, false); }

void tevqKesaDialog::accept() {
  saveWinPos();
  QDialog::accept();
}

void tevqKesaDialog::reject() {
  saveWinPos();
  QDialog::reject();
}

void tevqKesaDialog::panic() { tevqKesaPanic(kesa); }

void tevqKesaDialog::hdlDialogStdAccel(int id) {
  if (id == TEVQ_KESA_ACCEL_F12 && closeOk()) close();
}

void tevqKesaDialog::on_pb_online_help() {
  if (kesa && !helpKey_.empty()) kesa->onlineHelp(helpKey_.c_str(), isModal());
}

void tevqKesaDialog::I_init() {
  // An embedded page is placed by its container, so only a window of its own is moved.
  if (isWindow()) tevqKesaMoveOnScreen(this);
  // The page is built: its navigation groups show their hints while
  // navigation is on (a group without a position shows none).
  syncNavHints();
  applyInputSettings();
}

// --- events --------------------------------------------------------------------------

void tevqKesaDialog::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Insert:
      // An ignored key event goes on to the parent widget, so an enclosing dialog can react to the
      // same key as well.
      event->ignore();
      emit lvNew();
      return;
    case Qt::Key_Delete:
      event->ignore();
      emit lvDel();
      return;
    case Qt::Key_End:
      event->ignore();
      emit navLeave();
      return;
    case Qt::Key_F1:
      // Delayed by two seconds; nothing happens if the dialog is destroyed in the meantime.
      QTimer::singleShot(2000, this, &tevqKesaDialog::panic);
      return;
    default:
      tevQDialog::keyPressEvent(event);
  }
}

void tevqKesaDialog::closeEvent(QCloseEvent *event) {
  // QDialog's own handler, which calls reject(), is not used here, so the position is saved
  // directly.
  event->accept();
  saveWinPos();
}

void tevqKesaDialog::showEvent(QShowEvent *event) {
  // metaObject() is virtual and names the derived class. spontaneous() tells showing by the window
  // system, as after minimising, from a call in the program.
  tevqKesaLogShown(kesa, "DIALOG", metaObject()->className(), event->spontaneous());
  tevQDialog::showEvent(event);
}

void tevqKesaDialog::hideEvent(QHideEvent *event) {
  tevqKesaLogHidden(kesa, "DIALOG", metaObject()->className(), event->spontaneous());
  tevQDialog::hideEvent(event);
}
