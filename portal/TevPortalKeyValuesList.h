#pragma once
// The result of a portal data command: a named list of key-value maps, one
// per answer object, with lookup and filtering. An owning list deletes its
// maps; a filtered list does not and must not outlive its source.

#include <string>
#include <vector>

#include <jansson.h>

class TevPortalKeyValues;
class TevPortalLog;

class TevPortalKeyValuesList {
 public:
  explicit TevPortalKeyValuesList(bool owning);
  TevPortalKeyValuesList(const std::string &name, bool owning);
  ~TevPortalKeyValuesList();
  TevPortalKeyValuesList(const TevPortalKeyValuesList &) = delete;
  TevPortalKeyValuesList &operator=(const TevPortalKeyValuesList &) = delete;

  void setOwning(bool owning) { owning_ = owning; }
  bool isOwning() const { return owning_; }
  void setName(const std::string &name) { name_ = name; }
  const std::string &name() const { return name_; }

  void add(TevPortalKeyValues *map);
  size_t size() const { return items_.size(); }
  // Valid for index < size().
  TevPortalKeyValues *at(size_t index) const { return items_[index]; }
  // The first map of that name; null when none.
  TevPortalKeyValues *find(const std::string &name) const;
  std::vector<std::string> names() const;
  // "name:" (and the separator when there are maps) unless the name is
  // empty, then the maps joined by the separator.
  std::string toString(const std::string &separator) const;

  // A new owning list (owned by the caller): with wholeObject one map of the
  // whole object, else one map per member, named by its key.
  static TevPortalKeyValuesList *fromJson(const std::string &name, const json_t *object,
                                          TevPortalLog &log, bool wholeObject);
  // Appends the other list's maps (null ones skipped); the other list owns
  // them afterwards unless takeOwnership; with deleteOther it is deleted.
  void takeFrom(TevPortalKeyValuesList *other, bool takeOwnership, bool deleteOther);
  // A new, not owning, unnamed list of the maps whose value under key equals
  // value (or contains it, with substring), compared without case when
  // ignoreCase.
  TevPortalKeyValuesList *filter(const std::string &key, const std::string &value,
                                 bool substring, bool ignoreCase) const;

 private:
  std::string name_;
  std::vector<TevPortalKeyValues *> items_;  // owned when owning_
  bool owning_;
};
