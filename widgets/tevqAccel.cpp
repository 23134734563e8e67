/*
 * Keeps a map from id to key and QShortcut, with every shortcut of one object calling the same
 * handler. The handler is not told which id fired.
 */
#include "tevqAccel.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "tevq_widgets.h"

tevqAccel::tevqAccel(QWidget *owner, std::function<void()> activated)
    : owner_(owner), activated_(std::move(activated)) {}

tevqAccel::~tevqAccel() {
  // Deleting the shortcuts also ends their connections, whose lambdas hold this object's pointer.
  for (auto &e : entries_) delete e.second.shortcut;
}

int tevqAccel::insert(int keyCombo, int id) {
  // Automatic ids skip those taken explicitly: with 1 and 2 in use, the first one given is 3.
  if (id == -1) {
    while (entries_.count(nextId_)) ++nextId_;
    id = nextId_++;
  } else {
    // Deletes the old shortcut first; overwriting the entry alone would leave it active on the
    // owner.
    remove(id);
  }
  auto *sc = new QShortcut(QKeySequence(keyCombo), owner_);
  sc->setContext(Qt::WindowShortcut);
  QObject::connect(sc, &QShortcut::activated, owner_, [this] { activated_(); });
  // Two widgets on one key: Qt reports the clash; the first asked answers.
  QObject::connect(sc, &QShortcut::activatedAmbiguously, owner_, [this] { activated_(); });
  entries_[id] = Entry{keyCombo, sc};
  return id;
}

int tevqAccel::findKey(int keyCombo) const {
  for (const auto &e : entries_)
    if (e.second.key == keyCombo) return e.first;
  return -1;
}

void tevqAccel::remove(int id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  delete it->second.shortcut;
  entries_.erase(it);
}

int tevqAccel::key(int id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? 0 : it->second.key;
}

int tevq_altKey(char ch) {
  int k = tevq_accelKey(ch);
  return k ? (k | Qt::ALT) : 0;
}
