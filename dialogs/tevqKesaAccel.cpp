/*
 * Turns key combinations into calls of one handler with a number. insert makes a window-wide
 * QShortcut per id as a child of the owner, and entries_ finds it again for replacing or
 * switching. When Qt reports a key as ambiguous, winner picks one shortcut of the window and its
 * activated signal is emitted in place of Qt's.
 */
#include "tevqKesaAccel.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include "tevqKesaIf.h"

tevqKesaAccel::tevqKesaAccel(QWidget *owner, std::function<void(int)> handler)
    : QObject(owner), owner_(owner), handler_(std::move(handler)) {}

tevqKesaAccel::~tevqKesaAccel() = default;

void tevqKesaAccel::insert(int keyCombo, int id) {
  auto it = entries_.find(id);
  // An id used again replaces its key: the old shortcut is deleted first, or it would go on firing
  // with the same id.
  if (it != entries_.end()) delete it->second;
  auto *sc = new QShortcut(QKeySequence(keyCombo), owner_);
  sc->setContext(Qt::WindowShortcut);
  sc->setEnabled(enabled_);
  connect(sc, &QShortcut::activated, this, [this, id] { handler_(id); });
  connect(sc, &QShortcut::activatedAmbiguously, this, [sc] {
    // The winner may belong to another tevqKesaAccel; emitting its own signal runs the handler
    // connected there.
    if (QShortcut *w = winner(sc)) emit w->activated();
  });
  entries_[id] = sc;
}

void tevqKesaAccel::setEnabled(bool on) {
  enabled_ = on;
  for (auto &e : entries_) e.second->setEnabled(on);
}

QShortcut *tevqKesaAccel::shortcut(int id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second;
}

namespace {
int depthOf(const QWidget *w) {
  int d = 0;
  for (; w; w = w->parentWidget()) ++d;
  return d;
}
}  // namespace

QShortcut *tevqKesaAccel::winner(QShortcut *sc) {
  auto *owner = qobject_cast<QWidget *>(sc->parent());
  if (!owner) return sc;
  QWidget *window = owner->window();
  QWidget *focus = QApplication::focusWidget();
  QShortcut *best = nullptr, *ofWindow = nullptr, *first = nullptr;
  int bestDepth = -1;
  for (QShortcut *c : window->findChildren<QShortcut *>()) {
    auto *w = qobject_cast<QWidget *>(c->parent());
    if (!w || !c->isEnabled() || c->key() != sc->key() || !w->isEnabled()) continue;
    // findChildren also descends into child dialogs, whose shortcuts belong to another window.
    if (w->window() != window) continue;
    if (!first) first = c;
    if (w == window && !ofWindow) ofWindow = c;
    if (focus && (w == focus || w->isAncestorOf(focus))) {
      int d = depthOf(w);
      // With the window at depth 1, a page at 2 and the focus in a field of that page, the page's
      // shortcut beats the window's. At equal depth the one found first stays.
      if (d > bestDepth) {
        bestDepth = d;
        best = c;
      }
    }
  }
  if (best) return best;
  if (ofWindow) return ofWindow;
  return first ? first : sc;
}

tevqKesaAccel *tevqKesaAccel::mainWindowKeys(QWidget *owner, tevqKesaIf *kesa) {
  // The guarded pointer turns the keys into no-ops once the main program object is gone.
  QPointer<tevqKesaIf> target(kesa);
  auto *a = new tevqKesaAccel(owner, [target](int id) {
    if (target) target->hdlAccel(id);
  });
  a->insert(Qt::ALT | Qt::Key_N, TEVQ_KESA_ACCEL_NAV);
  a->insert(Qt::ALT | Qt::Key_F, TEVQ_KESA_ACCEL_FIRMA);
  a->insert(Qt::ALT | Qt::Key_P, TEVQ_KESA_ACCEL_PERS);
  a->insert(Qt::CTRL | Qt::Key_K, TEVQ_KESA_ACCEL_CHECK);
  return a;
}
