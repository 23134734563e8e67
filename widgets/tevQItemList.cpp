/*
 * Keeps owned items in the first count_ slots of an array sized once, and checks every new key
 * against the items present before storing it. The sorted_ flag ties the methods together: add(),
 * sort() and clear() set it, and find() trusts it to choose between bisection and a linear scan.
 * An item's index is separate from its slot, so sorting moves items without touching their
 * indexes.
 */
#include "tevQItemList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tevQItem.h"
#include "tev_estack.h"
#include "tevq_err.h"

namespace {
int g_bisections = 0;
}

int tevQItemList::bisections() { return g_bisections; }

// qsort and bsearch pass pointers to array slots, hence the double indirection. The order is
// strcmp's, so case counts.
int tevQItemList::compare(const void *a, const void *b) {
  const tevQItem *x = *static_cast<tevQItem *const *>(a);
  const tevQItem *y = *static_cast<tevQItem *const *>(b);
  return strcmp(x->key(), y->key());
}

tevQItemList::tevQItemList(int capacity, bool numberDuplicates, bool keepSorted)
    : items_(static_cast<size_t>(capacity > 0 ? capacity : 0), nullptr),
      capacity_(capacity > 0 ? capacity : 0),
      numberDuplicates_(numberDuplicates),
      keepSorted_(keepSorted) {}

tevQItemList::~tevQItemList() { clear(); }

bool tevQItemList::holds(const char *key, const tevQItem *self) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i] != self && strcmp(items_[i]->key(), key) == 0) return true;
  return false;
}

// With "A" and "A (2)" held, a further "A" becomes "A (3)". A numbered result lives in a
// per-thread buffer that the next numbering overwrites, so copy it before calling again.
const char *tevQItemList::uniqueText(const char *key, const tevQItem *self) const {
  thread_local char buf[512];
  if (!key) key = "";
  if (!holds(key, self)) return key;
  if (!numberDuplicates_) return nullptr;
  for (int n = 2;; ++n) {
    snprintf(buf, sizeof buf, "%s (%d)", key, n);
    if (!holds(buf, self)) return buf;
  }
}

tevQItem *tevQItemList::add(const char *key, void *data, int id, int index) {
  if (count_ >= capacity_) {
    tevq_err("%s: item overflow in tevQItemList (max: %d)", TEV_LOC, capacity_);
    return nullptr;
  }
  const char *t = uniqueText(key, nullptr);
  if (!t) {
    tevq_err("%s: '%s' not unique in item-list", TEV_LOC, key ? key : "");
    return nullptr;
  }
  // Runs only after the checks above, so a refused add shifts nothing. Inserting at 1 into indexes
  // 0, 1, 2 leaves 0, 2, 3 for the old items.
  if (index != -1)
    for (int i = 0; i < count_; ++i)
      if (items_[i]->index() >= index) items_[i]->setIndex(items_[i]->index() + 1);
  tevQItem *item = new tevQItem(t, data, id, index);
  items_[count_++] = item;
  if (keepSorted_)
    sort();
  else
    sorted_ = false;
  return item;
}

int tevQItemList::position(const tevQItem *item) const {
  if (!item) return -1;
  for (int i = 0; i < count_; ++i)
    if (items_[i] == item) return i;
  return -1;
}

bool tevQItemList::remove(tevQItem *item) {
  int pos = position(item);
  if (pos < 0) return false;
  int index = item->index();
  delete item;
  // Closing the gap in order keeps a sorted list sorted, so sorted_ needs no update.
  for (int i = pos; i + 1 < count_; ++i) items_[i] = items_[i + 1];
  items_[--count_] = nullptr;
  if (index != -1)
    for (int i = 0; i < count_; ++i)
      if (items_[i]->index() > index) items_[i]->setIndex(items_[i]->index() - 1);
  return true;
}

void tevQItemList::clear() {
  for (int i = 0; i < count_; ++i) {
    delete items_[i];
    items_[i] = nullptr;
  }
  count_ = 0;
  // An empty list counts as sorted; without keepSorted_, the next add() clears the flag again.
  sorted_ = true;
}

tevQItem *tevQItemList::find(const char *key) const {
  if (!key) return nullptr;
  if (sorted_) {
    ++g_bisections;
    // compare() expects items on both sides, so the key is wrapped in a temporary one.
    tevQItem probe(key, nullptr, 0, -1);
    const tevQItem *pp = &probe;
    void *hit = bsearch(&pp, items_.data(), static_cast<size_t>(count_), sizeof(tevQItem *),
                        compare);
    return hit ? *static_cast<tevQItem **>(hit) : nullptr;
  }
  for (int i = 0; i < count_; ++i)
    if (strcmp(items_[i]->key(), key) == 0) return items_[i];
  return nullptr;
}

tevQItem *tevQItemList::findId(int id) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i]->id() == id) return items_[i];
  return nullptr;
}

void tevQItemList::sort() {
  if (count_ > 1) qsort(items_.data(), static_cast<size_t>(count_), sizeof(tevQItem *), compare);
  sorted_ = true;
}

tevQItem *tevQItemList::changeItem(tevQItem *item, const char *key, void *data, int id) {
  int pos = position(item);
  if (pos < 0) {
    tevq_err("%s: item 0x%p '%s' not in items", TEV_LOC, static_cast<void *>(item),
             item ? item->key() : "");
    return nullptr;
  }
  const char *t = uniqueText(key, item);
  if (!t) {
    tevq_err("%s: '%s' not unique in item-list", TEV_LOC, key ? key : "");
    return nullptr;
  }
  // Built before the old item is deleted, because t may point into that item's own key.
  tevQItem *fresh = new tevQItem(t, data, id, -1);
  delete item;
  items_[pos] = fresh;
  if (sorted_) sort();
  return fresh;
}
