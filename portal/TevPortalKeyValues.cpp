/*
 * Turns the scalar members of a JSON object into typed values that the map owns, and looks them up
 * by key. fromJson() feeds set(), which keeps null out of entries_, so toString() can use each
 * value unchecked.
 */
#include "TevPortalKeyValues.h"

#include <cstdint>
#include <ctime>

#include "TevPortalLog.h"

TevPortalKeyValues::TevPortalKeyValues(const std::string &name) : name_(name) {}

TevPortalKeyValues::~TevPortalKeyValues() = default;

TevPortalKeyValues *TevPortalKeyValues::fromJson(const std::string &name, const json_t *object,
                                                 TevPortalLog &log) {
  auto *map = new TevPortalKeyValues(name);
  // A null or non-object input still yields an empty map, so callers need no null check.
  if (!json_is_object(object)) return map;
  const char *key;
  json_t *value;
  // jansson's iteration macro takes a non-const object; it does not change it.
  json_object_foreach(const_cast<json_t *>(object), key, value) {
    switch (json_typeof(value)) {
      case JSON_STRING:
        // The explicit length keeps NUL bytes inside the JSON string.
        map->set(key, new TevPortalStringValue(
                          std::string(json_string_value(value), json_string_length(value))));
        break;
      // For example, 4294967295 is stored as -1 and 4294967301 as 5.
      case JSON_INTEGER:
        // The low 32 bits, read as signed.
        map->set(key, new TevPortalIntValue(static_cast<int32_t>(
                          static_cast<uint32_t>(json_integer_value(value)))));
        break;
      case JSON_TRUE:
      case JSON_FALSE:
        map->set(key, new TevPortalBoolValue(json_is_true(value)));
        break;
      // The member is left out and the loop goes on with the next one.
      default:
        log.add(-4, "Convert error",
                std::string("Incompatible format for (JSON_REAL, JSON_ARRAY, JSON_OBJECT or "
                            "JSON_NULL): Key: ") +
                    key + ", Decription: " + name,
                time(nullptr), TEV_PORTAL_HERE("TevPortalKeyValues::fromJson()"));
        break;
    }
  }
  return map;
}

const TevPortalValue *TevPortalKeyValues::get(const std::string &key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second.get();
}

// reset() deletes the older value, so a pointer obtained from get() for this key becomes invalid.
void TevPortalKeyValues::set(const std::string &key, TevPortalValue *value) {
  if (value) entries_[key].reset(value);
}

std::string TevPortalKeyValues::toString() const {
  std::string s = name_;
  for (const auto &[key, value] : entries_) s += "[" + key + ":" + value->text() + "]";
  return s;
}
