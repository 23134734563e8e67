/*
 * Keeps widgets in a doubly linked list sorted by id and walks it as a ring to find where the
 * focus goes next. The ring object is itself the list's head: its nextEl is the first element and
 * its prevEl the last, while the first element's prevEl points back to the head and the last one's
 * nextEl is null. An element leaves the list by itself when its widget is destroyed.
 */
#include "tevqKbdNavigateSeq.h"

#include <QWidget>

namespace {
// isVisible() is false as well when a parent is hidden, so widgets on a page not shown are passed
// over.
bool usable(const QWidget *w) {
  return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}
}  // namespace

void I_tevqKbdNavigateSeqEl::widgetDestroyed() {
  widget = nullptr;
  // unlink() deletes this element, so no member may be touched afterwards.
  if (owner) owner->unlink(this);
}

tevqKbdNavigateSeq::tevqKbdNavigateSeq(const char *name) : name_(name ? name : "") {
  owner = this;
}

tevqKbdNavigateSeq::~tevqKbdNavigateSeq() {
  I_tevqKbdNavigateSeqEl *e = nextEl;
  while (e) {
    I_tevqKbdNavigateSeqEl *n = e->nextEl;
    delete e;
    e = n;
  }
  nextEl = prevEl = nullptr;
}

void tevqKbdNavigateSeq::add(QWidget *w, int elementId) {
  auto *el = new I_tevqKbdNavigateSeqEl;
  el->widget = w;
  el->owner = this;
  el->id = elementId;
  // Starting at the head spares a special case for the front. With ids 10, 20 and 30, a new 20
  // stops at the old 20 and goes in between 10 and it.
  I_tevqKbdNavigateSeqEl *after = this;
  for (I_tevqKbdNavigateSeqEl *e = nextEl; e && e->id < elementId; e = e->nextEl) after = e;
  el->nextEl = after->nextEl;
  el->prevEl = after;
  if (after->nextEl)
    after->nextEl->prevEl = el;
  else
    prevEl = el;  // new last element
  after->nextEl = el;
  if (w) connect(w, &QObject::destroyed, el, &I_tevqKbdNavigateSeqEl::widgetDestroyed);
}

void tevqKbdNavigateSeq::unlink(I_tevqKbdNavigateSeqEl *el) {
  if (!el || el == this) return;
  el->prevEl->nextEl = el->nextEl;
  if (el->nextEl)
    el->nextEl->prevEl = el->prevEl;
  else
    prevEl = el->prevEl == this ? nullptr : el->prevEl;
  // The head is no element, so prevEl becomes null when the last one goes.
  el->owner = nullptr;
  delete el;
}

bool tevqKbdNavigateSeq::remove(QWidget *w) {
  I_tevqKbdNavigateSeqEl *el = find(w);
  if (!el) return false;
  unlink(el);
  return true;
}

I_tevqKbdNavigateSeqEl *tevqKbdNavigateSeq::find(QWidget *w) const {
  for (I_tevqKbdNavigateSeqEl *e = nextEl; e; e = e->nextEl)
    if (e->widget == w) return e;
  return nullptr;
}

int tevqKbdNavigateSeq::count() const {
  int n = 0;
  for (I_tevqKbdNavigateSeqEl *e = nextEl; e; e = e->nextEl) ++n;
  return n;
}

QWidget *tevqKbdNavigateSeq::next(QWidget *w) const {
  I_tevqKbdNavigateSeqEl *start = find(w);
  if (!start) return nullptr;
  // The walk ends on coming back to start, which is not tested itself: a ring whose one usable
  // widget is w gives null.
  for (I_tevqKbdNavigateSeqEl *e = start->nextEl ? start->nextEl : nextEl; e != start;
       e = e->nextEl ? e->nextEl : nextEl) {
    if (usable(e->widget)) return e->widget;
  }
  return nullptr;
}

QWidget *tevqKbdNavigateSeq::prev(QWidget *w) const {
  I_tevqKbdNavigateSeqEl *start = find(w);
  if (!start) return nullptr;
  auto before = [this](I_tevqKbdNavigateSeqEl *e) {
    // The first element's prevEl is the head, whose own prevEl is the last element; this is where
    // the walk wraps.
    return e->prevEl == this ? prevEl : e->prevEl;
  };
  for (I_tevqKbdNavigateSeqEl *e = before(start); e != start; e = before(e)) {
    if (usable(e->widget)) return e->widget;
  }
  return nullptr;
}

// The first usable widget from the start of the ring (walking on from the
// last element would stop before the last one itself).
QWidget *tevqKbdNavigateSeq::first() const {
  for (I_tevqKbdNavigateSeqEl *e = nextEl; e; e = e->nextEl)
    if (usable(e->widget)) return e->widget;
  return nullptr;
}
