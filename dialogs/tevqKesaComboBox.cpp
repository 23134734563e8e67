/*
 * Fills a combo box with entries that may carry a key, and finds them again by key or by typed
 * characters. The insert functions build the padded key and pass it to insertKeyed, which keeps it
 * in a node that the item's data points to; itemKey reads it back. Selections by key or type-ahead
 * run through setCurrentItem, whose textActivated reaches hdlActivated and is split there into
 * new_activated and item_activated. The key length must be set before entries are inserted or
 * looked up, as padding and cutting depend on it.
 */
#include "tevqKesaComboBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tev_coll.h"
#include "tevQItem.h"
#include "tevQItemList.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevqKesaComboBoxTextItem.h"
#include "tevqKesaHelpTooltip.h"
#include "tevqKesaPageWidget.h"
#include "tevqKesaXml.h"

tevqKesaComboBox::tevqKesaComboBox(bool rw, QWidget *parent, const char *name, bool unique,
                                   bool sorted, int capacity)
    : tevQComboBox(rw, parent, name, unique, sorted, capacity) {
  tevQComboBox::setAutoSkip(false);
  setArrowSelect(true);
  connect(this, &QComboBox::textActivated, this, &tevqKesaComboBox::hdlActivated);
}

tevqKesaComboBox::~tevqKesaComboBox() {
  // clear() leaves the nodes alone, so the keys of earlier fillings are released here too.
  while (keys_) {
    KeyNode *n = keys_->next;
    delete keys_;
    keys_ = n;
  }
}

void tevqKesaComboBox::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = tevqKesaJoinNav<true>(this, nav, value);
}

void tevqKesaComboBox::bindXml(tevqKesaXml *binder, const char *tag) {
  binder->addComboBox(this, tag);
}

void tevqKesaComboBox::setHelp(const char *key) {
  tevQComboBox::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

// --- keyed items ---------------------------------------------------------------------

const char *tevqKesaComboBox::itemKey(const tevQItem *item) {
  if (!item || !item->data()) return nullptr;
  return static_cast<const KeyNode *>(item->data())->key.c_str();
}

void tevqKesaComboBox::insertKeyed(const std::string &keyText, const QString &text) {
  // Putting the new node in front moves no older one, so the pointers held by earlier items stay
  // valid.
  keys_ = new KeyNode{keyText, keys_};
  QString shown = hideKey_ ? text : tevq_l1(keyText) + QLatin1Char(' ') + text;
  insertItem(tevq_latin1(shown).constData(), keys_);
}

void tevqKesaComboBox::insertKeyItem(int key, const QString &text) {
  char buf[32];
  // The length is a minimum: with 3, key 7 becomes "007" and 1234 stays "1234".
  std::snprintf(buf, sizeof buf, "%0*d", keyLen_ > 0 ? keyLen_ : 1, key);
  insertKeyed(buf, text);
}

void tevqKesaComboBox::insertNoValueKeyItem(int key, const QString &meaning) {
  insertKeyItem(key, meaning);
  setItemData(count() - 1, true, NoValueRole);
}

void tevqKesaComboBox::insertStrKeyItem(const char *key, const QString &text) {
  std::string k = key ? key : "";
  if (static_cast<int>(k.size()) < keyLen_) k.append(keyLen_ - k.size(), ' ');
  insertKeyed(k, text);
}

tevQItem *tevqKesaComboBox::getKeyItem(const char *key) const {
  std::string wanted = key ? key : "";
  // The cap keeps the padding length below from going negative when the key length exceeds 127.
  if (wanted.size() > 127) wanted.resize(127);
  if (static_cast<int>(wanted.size()) < keyLen_)
    wanted.append(std::min(keyLen_, 127) - wanted.size(), ' ');
  for (int i = 0; i < count(); ++i) {
    const QByteArray text = tevq_latin1(itemText(i));
    // A hidden key is missing from the entry's text, so it is read from the item found by that
    // text.
    if (hideKey_) {
      tevQItem *it = findItem(text.constData());
      const char *k = itemKey(it);
      if (k && tev_str_coll(k, wanted.c_str()) == 0) return it;
      continue;
    }
    // Example with length 3: "12" is padded to "12 " and matches "12  Foo" but not "123 Foo". No
    // key at all means the first entry with an empty text, not a key of blanks.
    bool match;
    if (!key || !*key)
      match = text.isEmpty();
    else
      match = text.size() >= keyLen_ &&
              std::memcmp(text.constData(), wanted.data(), std::min<size_t>(keyLen_, wanted.size())) == 0;
    if (match) {
      tevQItem *it = findItem(text.constData());
      TEVQ_ASSERT(it);
      return it;
    }
  }
  return nullptr;
}

// A hit goes through setCurrentItem and so counts as a user's choice; a miss changes nothing.
bool tevqKesaComboBox::setCurrentKey(const char *key) {
  tevQItem *it = getKeyItem(key);
  if (!it) return false;
  setCurrentItem(indexOf(it->key()));
  return true;
}

void tevqKesaComboBox::setCurrentItem(int index) {
  setCurrentIndex(index);
  // Reported as a user's choice: hdlActivated and the item activation of the
  // base (which emits activated(const tevQItem&) once) run.
  emit textActivated(currentText());
}

void tevqKesaComboBox::setNewItem(const char *text) {
  for (int i = 0; i < count(); ++i)
    if (itemData(i, tevqKesaComboBoxTextItem::NewEntryRole).toBool()) {
      QComboBox::removeItem(i);
      break;
    }
  if (!qobject_cast<tevqKesaComboBoxTextItem *>(itemDelegate()))
    setItemDelegate(new tevqKesaComboBoxTextItem(width(), this));
  newItem_ = text ? text : "";
  addItem(tevq_l1(newItem_));
  setItemData(count() - 1, true, tevqKesaComboBoxTextItem::NewEntryRole);
}

void tevqKesaComboBox::sort() {
  // The rebuild goes through clear(), which forgets the text of the "new" entry.
  TEVQ_ASSERT(newItem_.empty());
  struct Pair {
    std::string text;
    bool hasKey;
    std::string key;
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < count(); ++i) {
    Pair p{tevq_std(itemText(i)), false, {}};
    if (tevQItem *it = findItem(p.text.c_str())) {
      if (const char *k = itemKey(it)) {
        p.hasKey = true;
        p.key = k;
      }
    }
    pairs.push_back(std::move(p));
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) {
    return tev_str_coll(a.text.c_str(), b.text.c_str()) < 0;
  });
  clear();
  for (const Pair &p : pairs) {
    if (p.hasKey) {
      // With a visible key of length 2, "07 Foo" is cut to "Foo", as the insertion puts the key in
      // front again.
      size_t skip = static_cast<size_t>(keyLen_) + 1;
      insertStrKeyItem(p.key.c_str(), tevq_l1(p.text.size() > skip ? p.text.substr(skip) : ""));
    } else {
      addItem(tevq_l1(p.text));
    }
  }
}

void tevqKesaComboBox::clear() {
  newItem_.clear();
  tevQComboBox::clear();
}

// --- activation and keys ------------------------------------------------------------

void tevqKesaComboBox::hdlActivated(const QString &text) {
  // The "new" entry is told apart by its text alone.
  if (newItem_.empty() || text.isEmpty() || tevq_std(text) != newItem_)
    emit item_activated(text);
  else
    emit new_activated();
}

bool tevqKesaComboBox::typeAhead(char c) {
  if (!c) {
    prefix_.clear();
    for (int i = 0; i < count(); ++i)
      if (itemText(i).isEmpty()) {
        setCurrentItem(i);
        break;
      }
    // False keeps the caller from moving on to the next field.
    return false;
  }
  const QString s = tevq_l1(prefix_ + c);
  int matches = 0;
  for (int i = 0; i < count(); ++i) {
    const QString text = itemText(i);
    // An entry matches on its start or on the text after key and blank: with length 2, "07 Foo"
    // answers to both "0" and "f".
    bool m = text.startsWith(s, Qt::CaseInsensitive) ||
             (keyLen_ > 0 && text.mid(keyLen_ + 1).startsWith(s, Qt::CaseInsensitive));
    if (!m) continue;
    // The prefix grows only on a match, so a character that fits nothing is dropped: after "0", an
    // "x" leaves "0".
    if (++matches == 1) {
      setCurrentItem(i);
      prefix_ += c;
    }
    // Going on past the first match serves only the uniqueness test. With key length 1 the search
    // stops here, so one fitting character completes the input if finishOnUnique_ is set.
    if (!(finishOnUnique_ && keyLen_ != 1)) break;
  }
  // "99" arises only where the first "9" matched an entry. The prefix becomes "FIX", so typing
  // goes on after it, and matches stays 0, so the field is not left.
  if (matches == 0 && s == QLatin1String("99")) {
    for (int i = 0; i < count(); ++i)
      if (itemText(i).startsWith(QLatin1String("FIX"), Qt::CaseInsensitive)) {
        setCurrentItem(i);
        prefix_ = "FIX";
        break;
      }
  }
  return finishOnUnique_ && matches == 1;
}

void tevqKesaComboBox::wheelEvent(QWheelEvent *event) { event->ignore(); }

void tevqKesaComboBox::keyPressEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool shift = mods & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (isEditable())
        QComboBox::keyPressEvent(event);
      else
        event->ignore();
      // Emitted even for an unchanged selection, so Return confirms what is shown before
      // returnPressed is sent.
      emit textActivated(currentText());
      emit returnPressed(nav_, shift);
      return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The field keeps its keys: the first, the last, the next item.
      tevQComboBox::keyPressEvent(event);
      return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Moves like Up or Down; the original event is then ignored and so offered to the parent as
      // well.
      QKeyEvent moved(QEvent::KeyPress, event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                      Qt::NoModifier);
      tevQComboBox::keyPressEvent(&moved);
      event->ignore();
      return;
    }
    case Qt::Key_Shift:
      event->accept();
      return;
    case Qt::Key_Space:
      tevQComboBox::keyPressEvent(event);
      return;
    case Qt::Key_F5:
    case Qt::Key_F9:
      typeAhead(0);
      event->ignore();
      return;
    default:
      break;
  }
  const QString t = event->text();
  // Type-ahead takes keys without these modifiers only; matching ignores case, so letters need no
  // Shift.
  if (!isEditable() && typeAhead_ && !t.isEmpty() &&
      !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    const QByteArray c = tevq_latin1(t.left(1));
    if (typeAhead(c.isEmpty() ? '?' : c.at(0))) {
      emit textActivated(currentText());
      emit returnPressed(nav_, false);
    }
    // Even without a match the key ends here, so the base's own handling does not run beside
    // type-ahead.
    return;
  }
  tevQComboBox::keyPressEvent(event);
}

void tevqKesaComboBox::focusInEvent(QFocusEvent *event) {
  // A typed prefix counts for one stay in the field only.
  prefix_.clear();
  tevQComboBox::focusInEvent(event);
}
