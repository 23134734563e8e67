#pragma once
// One keyed entry of a combo box: unique key text, caller's data and id.

#include <string>

class tevQItem {
 public:
  tevQItem(const char *key, void *data, int id, int index)
      : key_(key ? key : ""), data_(data), id_(id), index_(index) {}

  const char *key() const { return key_.c_str(); }
  void *data() const { return data_; }
  int id() const { return id_; }
  int index() const { return index_; }
  void setIndex(int index) { index_ = index; }

 private:
  std::string key_;
  void *data_;  // not owned
  int id_;
  int index_;  // position in the combo box, -1 when none
};
