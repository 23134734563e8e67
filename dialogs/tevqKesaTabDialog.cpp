/*
 * Navigation runs through signals: the dialog emits an event, whoever accepts it is left in the
 * event's taker, and the dialog raises the taker if it is one of its own pages. The page list is
 * built anew from the tabs on each call, so a page added later needs no registration. The stored
 * position is restored during construction and written on close, while fitting to the screen waits
 * for the event loop.
 */
#include "tevqKesaTabDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "tevq_kesa_log.h"
#include "tevqKesaAccel.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaMoveOnScreen.h"
#include "tevqKesaPanic.h"
#include "tevqKesaWinPos.h"

tevqKesaTabDialog::tevqKesaTabDialog(QWidget *parent, tevqKesaIf *kesa_, const char *name,
                                     bool modal, Qt::WindowFlags f)
    : tevQTabDialog(parent, name, modal, f), kesa(kesa_) {
  if (kesa) connect(kesa, &tevqKesaIf::showPage, this, &tevqKesaTabDialog::hdlShowPage);
  restoreWinPos();
  // With a delay of 0 init runs from the event loop, after the constructors of derived classes
  // have had the chance to add their tabs.
  QTimer::singleShot(0, this, &tevqKesaTabDialog::init);
}

tevqKesaTabDialog::~tevqKesaTabDialog() = default;

void tevqKesaTabDialog::initAccel() {
  if (mainAccel_) {
    mainAccel_->setEnabled(true);
    return;
  }
  mainAccel_ = tevqKesaAccel::mainWindowKeys(this, kesa);
  stdAccel_ = new tevqKesaAccel(this, [this](int id) { hdlDialogStdAccel(id); });
  stdAccel_->insert(Qt::Key_F12, TEVQ_KESA_ACCEL_F12);
}

QList<tevqKesaDialog *> tevqKesaTabDialog::pages() const {
  // By the order of the tabs: the stacked widget under the tabs reorders its
  // children whenever it raises the current page.
  QList<tevqKesaDialog *> all;
  QTabWidget *tabs = tabWidget();
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget *w = tabs->widget(i);
    if (auto *d = qobject_cast<tevqKesaDialog *>(w)) all.append(d);
    all.append(w->findChildren<tevqKesaDialog *>());
  }
  return all;
}

bool tevqKesaTabDialog::isPage(QWidget *w) const {
  auto *d = qobject_cast<tevqKesaDialog *>(w);
  return d && pages().contains(d);
}

void tevqKesaTabDialog::syncNavHints() {
  for (tevqKesaDialog *p : pages()) p->syncNavHints();
}

void tevqKesaTabDialog::fireKNavigateTo(tevqKesaKNav *k) {
  emit kNavigateTo(k);
  // The taker is read straight after the emit, so a receiver has to set it during the emit; a
  // queued connection would come too late.
  if (k && isPage(k->taker)) showPage(k->taker);
}

void tevqKesaTabDialog::saveWinPos() { tevqKesaSaveWinPos(this, kesa); }

void tevqKesaTabDialog::restoreWinPos() { tevqKesaRestoreWinPos(this, kesa); }

// --- slots ---------------------------------------------------------------------------

void tevqKesaTabDialog::hdlNav(tevqKesaEventNav *e) {
  emit navigateTo(e);
  if (e && e->taker && isPage(e->taker)) showPage(e->taker);
}

void tevqKesaTabDialog::hdlNavNextTab(bool forward) {
  const QList<tevqKesaDialog *> all = pages();
  const int i = all.indexOf(qobject_cast<tevqKesaDialog *>(currentPage()));
  tevqKesaDialog *to = nullptr;
  // There is no wrap-around: with three pages, forward from index 2 stops here because 3 >= 3. A
  // current tab that is not itself a page gives index -1 and stops both directions.
  if (forward) {
    if (i < 0 || i + 1 >= all.size()) return;
    to = all.at(i + 1);
  } else {
    if (i <= 0) return;
    to = all.at(i - 1);
  }
  showPage(to);
  // Moving forward enters the new page at its first field, moving back at its last, so the focus
  // carries on in the same direction.
  tevqKesaDialogNav *g = forward ? to->firstNavGroup() : to->lastNavGroup();
  if (!g) return;
  QWidget *w = forward ? g->firstNavigable(false) : g->lastNavigable(false);
  if (!w) return;
  w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  if (kesa) kesa->emitNavChangedAw(g->firstAw(), -1, -1);
}

void tevqKesaTabDialog::hdlShowPage(tevqKesaDialog *page) {
  if (isPage(page)) showPage(page);
}

void tevqKesaTabDialog::panic() { tevqKesaPanic(kesa); }

void tevqKesaTabDialog::init() {
  tevqKesaMoveOnScreen(this);
  // Pages are widened only when the tab bar outgrows the dialog. With a dialog of 600 and a bar of
  // 704, w is 700 and each page narrower than that is fixed at 700.
  const int w = tabWidget()->tabBar()->width() - 4;
  if (w < width()) return;
  for (tevqKesaDialog *p : pages())
    if (p->width() < w) p->setFixedWidth(w);
}

void tevqKesaTabDialog::hdlDialogStdAccel(int id) {
  if (id == TEVQ_KESA_ACCEL_F12 && closeOk()) close();
}

// --- events --------------------------------------------------------------------------

void tevqKesaTabDialog::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1) {
    // The dialog is the timer's context object, so the delayed call is dropped if the dialog is
    // destroyed within the two seconds.
    QTimer::singleShot(2000, this, &tevqKesaTabDialog::panic);
    return;
  }
  tevQTabDialog::keyPressEvent(event);
}

void tevqKesaTabDialog::closeEvent(QCloseEvent *event) {
  event->accept();
  saveWinPos();
}

void tevqKesaTabDialog::showEvent(QShowEvent *event) {
  tevqKesaLogShown(kesa, "TABDLG", metaObject()->className(), event->spontaneous());
  tevQTabDialog::showEvent(event);
}

void tevqKesaTabDialog::hideEvent(QHideEvent *event) {
  tevqKesaLogHidden(kesa, "TABDLG", metaObject()->className(), event->spontaneous());
  tevQTabDialog::hideEvent(event);
}
