/*
 * Reads typed values out of jansson objects through one shared lookup, and converts texts. A value
 * of the wrong type gives the same empty result as a missing one; only the found flag tells them
 * apart.
 */
#include "TevPortalJson.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const json_t *member(const json_t *object, const std::string &key, bool *found) {
  const json_t *v = nullptr;
  if (object && !key.empty()) v = json_object_get(object, key.c_str());
  // Reports presence, not type: for {"a": 5}, jsonGetString() returns an empty text with *found
  // true.
  if (found) *found = v != nullptr;
  return v;
}

}  // namespace

std::string jsonGetString(const json_t *object, const std::string &key, bool *found) {
  const json_t *v = member(object, key, found);
  if (!json_is_string(v)) return std::string();
  // The explicit length keeps NUL characters inside the string.
  return std::string(json_string_value(v), json_string_length(v));
}

int32_t jsonGetInt(const json_t *object, const std::string &key, bool *found) {
  const json_t *v = member(object, key, found);
  if (!json_is_integer(v)) return 0;
  // Going through uint32_t keeps the low 32 bits: 4294967297 becomes 1.
  return static_cast<int32_t>(static_cast<uint32_t>(json_integer_value(v)));
}

bool jsonGetBool(const json_t *object, const std::string &key, bool *found) {
  return json_is_true(member(object, key, found));
}

json_t *jsonGetPath(json_t *object, const std::string &path, char separator) {
  json_t *node = object;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(separator, start);
    if (end == std::string::npos) end = path.size();
    // json_object_get returns null for a node that is no object, so a path leading through an
    // array or number ends here. The result is a borrowed reference.
    node = json_object_get(node, path.substr(start, end - start).c_str());
    if (!node) return nullptr;
    start = end + 1;
  }
  return node;
}

std::vector<int32_t> stringsToInts(const std::vector<std::string> &texts) {
  std::vector<int32_t> out;
  for (const std::string &t : texts) {
    const char *s = t.c_str();
    char *end = nullptr;
    errno = 0;
    long v = strtol(s, &end, 10);
    // Skipped texts leave no gap, so positions in the result may differ from those in texts.
    if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) continue;
    out.push_back(static_cast<int32_t>(v));
  }
  return out;
}

void toLowerInPlace(std::string &text) {
  // tolower is undefined for negative values other than EOF, which a signed char above 127 would
  // become.
  for (char &c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
}

char *newCString(const std::string &text) {
  char *s = new char[text.size() + 1];
  memcpy(s, text.data(), text.size());
  s[text.size()] = '\0';
  return s;
}
