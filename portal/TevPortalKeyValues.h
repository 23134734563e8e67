#pragma once
// One JSON object of a portal answer as a named map from member key to a
// scalar value (strings, integers, booleans); other members are refused with
// a log entry.

#include <map>
#include <memory>
#include <string>

#include <jansson.h>

#include "TevPortalValue.h"

class TevPortalLog;

class TevPortalKeyValues {
 public:
  explicit TevPortalKeyValues(const std::string &name);
  ~TevPortalKeyValues();
  TevPortalKeyValues(const TevPortalKeyValues &) = delete;
  TevPortalKeyValues &operator=(const TevPortalKeyValues &) = delete;

  // A new map (owned by the caller) of the object's scalar members; each
  // real, array, object or null member adds a level -4 "Convert error" to
  // log. Anything but an object gives an empty map.
  static TevPortalKeyValues *fromJson(const std::string &name, const json_t *object,
                                      TevPortalLog &log);

  const std::string &name() const { return name_; }
  void setName(const std::string &name) { name_ = name; }
  // The value under key; null when there is none.
  const TevPortalValue *get(const std::string &key) const;
  // Stores a value under key (the map owns it), replacing an older one; null
  // is ignored.
  void set(const std::string &key, TevPortalValue *value);
  const std::map<std::string, std::unique_ptr<TevPortalValue>> &entries() const {
    return entries_;
  }
  // The name, then "[key:text]" per entry in key order.
  std::string toString() const;

 private:
  std::map<std::string, std::unique_ptr<TevPortalValue>> entries_;  // in byte order of the keys
  std::string name_;
};
