#pragma once
// Fixed-capacity list of keyed items with unique keys: a duplicate key is
// refused or numbered "%s (%d)"; a sorted list is searched by bisection.

#include <vector>

class tevQItem;

class tevQItemList {
 public:
  tevQItemList(int capacity, bool numberDuplicates, bool keepSorted);
  ~tevQItemList();
  tevQItemList(const tevQItemList &) = delete;
  tevQItemList &operator=(const tevQItemList &) = delete;

  // Null (with the reason pushed) when the list is full or the key not unique.
  tevQItem *add(const char *key, void *data, int id, int index);
  bool remove(tevQItem *item);
  bool removeText(const char *key) { return remove(find(key)); }
  void clear();
  tevQItem *find(const char *key) const;
  tevQItem *findId(int id) const;
  void sort();
  bool isSorted() const { return sorted_; }
  // The key itself when no item other than self holds it; else a numbered
  // text (static buffer) or null without numbering.
  const char *uniqueText(const char *key, const tevQItem *self) const;
  tevQItem *changeItem(tevQItem *item, const char *key, void *data, int id);
  int count() const { return count_; }
  int capacity() const { return capacity_; }
  tevQItem *at(int i) const { return i >= 0 && i < count_ ? items_[i] : nullptr; }
  // How many lookups bisected (for tests of the search path).
  static int bisections();
  static int compare(const void *a, const void *b);

 private:
  bool holds(const char *key, const tevQItem *self) const;
  int position(const tevQItem *item) const;

  std::vector<tevQItem *> items_;  // owned, capacity entries, dense from 0
  int count_ = 0;
  int capacity_;
  bool numberDuplicates_;
  bool keepSorted_;
  bool sorted_ = true;
};
