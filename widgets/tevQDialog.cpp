/*
 * Links a window or page to the application's close and commit rounds and passes a container's
 * validation round on to its own listeners. In these rounds a caller's bool travels by pointer
 * through the slots, and a slot raises it to object but does not lower it. The dialog also owns a
 * linked list of row tables, newest first, and a fixed array of navigation sequences; its
 * destructor frees both. Its geometry is written back to a hint entry on hiding and on
 * destruction, once setGeometryHints() has attached one.
 */
#include "tevQDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

#include <cstdarg>
#include <cstring>

#include "tevQApplication.h"
#include "tevQPixmap.h"
#include "tevQTabDialog.h"
#include "tevQWizard.h"
#include "tev_estack.h"
#include "tevqButtonRow.h"
#include "tevqDBrowTab.h"
#include "tevqDesignLayout.h"
#include "tevqGeometryHints.h"
#include "tevqHeading.h"
#include "tevqKbdNavigateSeq.h"
#include "tevq_err.h"
#include "tevq_format.h"
#include "tevq_std.h"
#include "tevq_text.h"

tevQDialog::tevQDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), parent_(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  // Without an application object the dialog still works, but takes no part in the close and
  // commit rounds.
  if (tevQApplication *app = tevQApplication::instance()) {
    connect(app, qOverload<bool *>(&tevQApplication::closeAllWindowsOk), this,
            &tevQDialog::hdl_closeOk);
    connect(app, qOverload<bool *>(&tevQApplication::dbCommitOk), this,
            &tevQDialog::hdl_dbCommitOk);
    connect(app, qOverload<bool *>(&tevQApplication::preDBCommit), this,
            &tevQDialog::hdl_preDBCommit);
    if (app->logo()) setWindowIcon(QIcon(*app->logo()));
  }
  // A page joins its container's validation through the parent passed here; a later reparenting
  // does not change these connections.
  if (auto *tab = qobject_cast<tevQTabDialog *>(parent))
    connect(tab, &tevQTabDialog::validate, this, &tevQDialog::on_validate);
  else if (auto *wiz = qobject_cast<tevQWizard *>(parent))
    connect(wiz, &tevQWizard::validate, this, &tevQDialog::on_validate);
}

tevQDialog::~tevQDialog() {
  // A field that still holds the focus leaves it now, while its dialog is
  // whole: its focus-out handling asks the dialog.
  QWidget *f = QApplication::focusWidget();
  if (f && isAncestorOf(f)) f->clearFocus();
  // The dialog remembers its own focus child even while another window is active, a case the
  // application-wide check above does not catch.
  if (QWidget *child = focusWidget(); child && child != this) child->clearFocus();
  storeGeometry();
  for (int i = 0; i < kMaxKbdNavSeq; ++i) {
    delete kbdNavSeq_[i];
    kbdNavSeq_[i] = nullptr;
  }
  kbdNavCount_ = 0;
  // Each node is unlinked before its table is deleted, so a removeDBrowTab() call made meanwhile
  // finds no entry and the rest of the list stays intact.
  while (dbrowTabs_) {
    DBrowNode *n = dbrowTabs_;
    dbrowTabs_ = n->next;
    tevqDBrowTab *tab = n->tab;
    delete n;
    tab->forgetDialog();
    delete tab;
  }
}

void tevQDialog::storeGeometry() {
  if (geometryHint_) geometryHint_->setRect(geometry());
}

void tevQDialog::hdl_closeOk(bool *dont_close) {
  // Once one window has objected, the others are not asked: with *dont_close already true,
  // closeOk() is not called and opens no further question.
  if (dont_close && !*dont_close) *dont_close = !closeOk();
}

void tevQDialog::hdl_dbCommitOk(bool *dont_commit) {
  if (dont_commit && !*dont_commit) *dont_commit = !dbCommitOk();
}

void tevQDialog::hdl_preDBCommit(bool *failure) {
  // The hook returns an int where 0 means success, unlike the bool answers of the two handlers
  // above.
  if (failure && !*failure && preDBCommit() != 0) *failure = true;
}

void tevQDialog::on_validate(bool *fail) { emit validate(fail); }

// Relies on directly connected slots, which have run by the time emit returns. With no listener
// the flag stays false and validation passes.
bool tevQDialog::validateFails() {
  bool fail = false;
  emit validate(&fail);
  return fail;
}

bool tevQDialog::takeValidateFocus() {
  if (!validateFocus_) return false;
  QWidget *w = validateFocus_;
  // Cleared before setFocus(), because focus handling may call back into this dialog; the request
  // is thus served once. The QPointer also makes a widget deleted meanwhile count as no request.
  validateFocus_ = nullptr;
  w->setFocus();
  return true;
}

bool tevQDialog::close() {
  // QWidget::close() returns false when the close event is refused, and closed() is then not
  // emitted.
  if (!QWidget::close()) return false;
  emit closed();
  return true;
}

void tevQDialog::hide() { setVisible(false); }

void tevQDialog::setVisible(bool visible) {
  // Must precede the base call, while the window still has the geometry the user left it with;
  // hiding an already hidden window stores nothing.
  if (!visible && isVisible()) storeGeometry();
  QDialog::setVisible(visible);
}

void tevQDialog::setActiveWindow() {
  if (isVisible())
    activateWindow();
  else
    show();
}

bool tevQDialog::event(QEvent *event) {
  if (event->type() == QEvent::Polish) {
    // A window's buttons along its bottom become one row in the platform's
    // order; a page's stay where its container shows them.
    if (isWindow()) tevqGatherButtonRow(this);
    // Titled group boxes head their parts as every heading does.
    tevqMakeHeadingBoxes(this);
    // Runs last, so that the layout finds the button row and headings already made.
    tevqDesignLayout::install(this);
  }
  return QDialog::event(event);
}

void tevQDialog::keyPressEvent(QKeyEvent *event) {
  // QDialog would reject the dialog on a plain Escape; ignoring the event keeps it open and offers
  // the key to the parent widget.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool tevQDialog::changesClosed(bool pending, const char *what) {
  if (!pending) return true;
  raise();
  // A non-empty what must bring its own trailing space, since "ab" follows directly; null gives
  // "die Änderungen ab!".
  tevq_stdError("Bitte schließen Sie erst die Änderungen %sab!", what ? what : "");
  activateWindow();
  return false;
}

// These tests use the parent from construction, as a QTabWidget moves its pages into an inner
// stack and parentWidget() would no longer name it. They also justify the static casts in
// showPage().
bool tevQDialog::parentIsTabDialog() const {
  return parent_ && parent_->inherits("tevQTabDialog");
}
bool tevQDialog::parentIsWizard() const { return parent_ && parent_->inherits("tevQWizard"); }
bool tevQDialog::parentIsTabWidget() const {
  return parent_ && parent_->inherits("QTabWidget");
}

bool tevQDialog::showPage() {
  if (parentIsTabDialog()) {
    static_cast<tevQTabDialog *>(parent_.data())->showPage(this);
    return true;
  }
  if (parentIsWizard()) {
    static_cast<tevQWizard *>(parent_.data())->showPage(this);
    return true;
  }
  if (parentIsTabWidget()) {
    static_cast<QTabWidget *>(parent_.data())->setCurrentWidget(this);
    return true;
  }
  return false;
}

bool tevQDialog::setGeometryHints(const char *name) {
  tevQApplication *app = tevQApplication::instance();
  tevqGeometryHints *store = app ? app->geometryHints() : nullptr;
  if (!store) return false;
  geometryHint_ = store->entry(name);
  TEVQ_ASSERT(geometryHint_);
  const QRect &r = geometryHint_->rect();
  // An entry without a stored rectangle leaves the current geometry alone, yet stays attached and
  // receives it on the next store.
  if (!geometryHint_->isUnset() && r.width() >= 0 && r.height() >= 0) setGeometry(r);
  return true;
}

void tevQDialog::addDBrowTab(tevqDBrowTab *tab) {
  if (!tab) return;
  dbrowTabs_ = new DBrowNode{tab, dbrowTabs_};
}

// Only unlinks: the table is not deleted, and the destructor will no longer do so. Walking the
// links themselves lets the head be removed like any other node.
void tevQDialog::removeDBrowTab(tevqDBrowTab *tab) {
  for (DBrowNode **p = &dbrowTabs_; *p; p = &(*p)->next) {
    if ((*p)->tab == tab) {
      DBrowNode *n = *p;
      *p = n->next;
      delete n;
      return;
    }
  }
}

tevqDBrowTab *tevQDialog::dbrowTab(const char *name) const {
  if (!name) return nullptr;
  for (DBrowNode *n = dbrowTabs_; n; n = n->next)
    if (strcmp(n->tab->name(), name) == 0) return n->tab;
  return nullptr;
}

// Stops at the first failure and returns 1; tables handled before it, the more recently added
// ones, remain synchronized.
int tevQDialog::DBrowSyncTab2Display() {
  for (DBrowNode *n = dbrowTabs_; n; n = n->next) {
    if (n->tab->syncTab2Display()) {
      tevq_err("%s: syncTab2Display() '%s' fails", TEV_LOC, n->tab->name());
      return 1;
    }
  }
  return 0;
}

int tevQDialog::DBrowSyncDisplay2Tab() {
  for (DBrowNode *n = dbrowTabs_; n; n = n->next) {
    if (n->tab->Display2Tab()) {
      tevq_err("%s: syncDisplay2Tab() '%s' fails", TEV_LOC, n->tab->name());
      return 1;
    }
  }
  return 0;
}

tevqKbdNavigateSeq *tevQDialog::newKbdNavigateSeq(const char *name) {
  // Takes the lowest free slot, so a sequence made after a deletion may come before older ones in
  // the search order. With five in use the result is null.
  for (int i = 0; i < kMaxKbdNavSeq; ++i) {
    if (!kbdNavSeq_[i]) {
      kbdNavSeq_[i] = new tevqKbdNavigateSeq(name);
      ++kbdNavCount_;
      return kbdNavSeq_[i];
    }
  }
  tevq_err("%s: cannot add '%s'; too many KbdNavigateSeq (max: %d)", TEV_LOC, name ? name : "",
           kMaxKbdNavSeq);
  return nullptr;
}

tevqKbdNavigateSeq *tevQDialog::kbdNavigateSeq(const char *name) const {
  if (!name) return nullptr;
  for (tevqKbdNavigateSeq *s : kbdNavSeq_)
    if (s && strcmp(s->name(), name) == 0) return s;
  return nullptr;
}

void tevQDialog::deleteKbdNavigateSeq(tevqKbdNavigateSeq *seq) {
  for (int i = 0; i < kMaxKbdNavSeq; ++i) {
    if (seq && kbdNavSeq_[i] == seq) {
      delete seq;
      kbdNavSeq_[i] = nullptr;
      --kbdNavCount_;
      return;
    }
  }
}

tevqKbdNavigateSeq *tevQDialog::currentKbdNavigateSeq() const {
  QWidget *focus = QApplication::focusWidget();
  for (tevqKbdNavigateSeq *s : kbdNavSeq_)
    if (s && focus && s->contains(focus)) return s;
  return nullptr;
}

bool tevQDialog::kbdNavFirst(tevqKbdNavigateSeq *seq) {
  QWidget *w = seq ? seq->first() : nullptr;
  if (!w) return false;
  w->setFocus();
  return true;
}

bool tevQDialog::isKbdNavKey(int key) const {
  // Without sequences no key counts as navigation, so kbdNavigate() does not emit the block
  // signals either.
  if (kbdNavCount_ == 0) return false;
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown;
}

bool tevQDialog::kbdNavigate(QKeyEvent *event, QWidget *current) {
  if (!event || !isKbdNavKey(event->key())) return false;
  if (event->key() == Qt::Key_PageUp) {
    emit kbdNavPrevBlock();
    // True means that focus was moved here; the page keys only emit a signal and report false.
    return false;
  }
  if (event->key() == Qt::Key_PageDown) {
    emit kbdNavNextBlock();
    return false;
  }
  bool back = event->modifiers() & Qt::ShiftModifier;
  for (tevqKbdNavigateSeq *s : kbdNavSeq_) {
    if (!s) continue;
    // Sequences are asked in slot order, and the first to name a neighbour of current wins; Shift
    // reverses the direction.
    QWidget *w = back ? s->prev(current) : s->next(current);
    if (w) {
      w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

bool tevQDialog::kbdNavNext(QWidget *current) {
  for (tevqKbdNavigateSeq *s : kbdNavSeq_) {
    if (!s) continue;
    if (QWidget *w = s->next(current)) {
      w->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

void tevq_setCaptionf(QWidget *widget, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = tevq_vformat(512, fmt, ap);
  va_end(ap);
  if (widget) widget->setWindowTitle(tevq_l1(text));
}
