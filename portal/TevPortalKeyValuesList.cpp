/*
 * Collects key-value maps by raw pointer, builds them from a JSON answer, and searches, joins and
 * filters them. owning_ alone decides whether the destructor deletes the maps, so of the lists
 * sharing a map just one may own it.
 */
#include "TevPortalKeyValuesList.h"

#include "TevPortalJson.h"
#include "TevPortalKeyValues.h"
#include "TevPortalLog.h"

TevPortalKeyValuesList::TevPortalKeyValuesList(bool owning) : owning_(owning) {}

TevPortalKeyValuesList::TevPortalKeyValuesList(const std::string &name, bool owning)
    : name_(name), owning_(owning) {}

TevPortalKeyValuesList::~TevPortalKeyValuesList() {
  if (owning_)
    for (TevPortalKeyValues *m : items_) delete m;
}

void TevPortalKeyValuesList::add(TevPortalKeyValues *map) { items_.push_back(map); }

TevPortalKeyValues *TevPortalKeyValuesList::find(const std::string &name) const {
  for (TevPortalKeyValues *m : items_)
    if (m && m->name() == name) return m;
  return nullptr;
}

std::vector<std::string> TevPortalKeyValuesList::names() const {
  std::vector<std::string> out;
  for (TevPortalKeyValues *m : items_)
    if (m) out.push_back(m->name());
  return out;
}

std::string TevPortalKeyValuesList::toString(const std::string &separator) const {
  std::string s;
  if (!name_.empty()) {
    s = name_ + ":";
    if (!items_.empty()) s += separator;
  }
  // A flag rather than the index decides on the separator, because null maps are skipped. Name
  // "R", maps A and B and separator ", " give "R:, A, B".
  bool first = true;
  for (TevPortalKeyValues *m : items_) {
    if (!m) continue;
    if (!first) s += separator;
    s += m->toString();
    first = false;
  }
  return s;
}

TevPortalKeyValuesList *TevPortalKeyValuesList::fromJson(const std::string &name,
                                                         const json_t *object, TevPortalLog &log,
                                                         bool wholeObject) {
  auto *list = new TevPortalKeyValuesList(name, true);
  if (wholeObject) {
    list->add(TevPortalKeyValues::fromJson(name, object, log));
    return list;
  }
  // Anything but an object gives an empty list here, whereas wholeObject gives a list with one
  // empty map. A member that is not an object still adds an empty map under its key.
  if (!json_is_object(object)) return list;
  const char *key;
  json_t *value;
  json_object_foreach(const_cast<json_t *>(object), key, value) {
    if (!key || !value) break;
    list->add(TevPortalKeyValues::fromJson(key, value, log));
  }
  return list;
}

void TevPortalKeyValuesList::takeFrom(TevPortalKeyValuesList *other, bool takeOwnership,
                                      bool deleteOther) {
  if (!other || other == this) return;
  // This list's own owning_ does not change, so maps taken over are deleted later only if this
  // list is owning.
  other->owning_ = !takeOwnership;
  for (TevPortalKeyValues *m : other->items_)
    if (m) items_.push_back(m);
  if (deleteOther) delete other;
}

TevPortalKeyValuesList *TevPortalKeyValuesList::filter(const std::string &key,
                                                       const std::string &value, bool substring,
                                                       bool ignoreCase) const {
  auto *out = new TevPortalKeyValuesList(false);
  std::string wanted = value;
  if (ignoreCase) toLowerInPlace(wanted);
  for (TevPortalKeyValues *m : items_) {
    if (!m) continue;
    const TevPortalValue *v = m->get(key);
    if (!v) continue;
    std::string text = v->text();
    if (ignoreCase) toLowerInPlace(text);
    // An empty value with substring matches each map that has the key. With ignoreCase, "GMB"
    // finds "GmbH", as both are lowered first.
    bool match = substring ? text.find(wanted) != std::string::npos : text == wanted;
    if (match) out->add(m);
  }
  return out;
}
