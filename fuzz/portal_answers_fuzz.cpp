// Feeds arbitrary answers to the readers of the portal's JSON answers: the
// key-value maps and lists, their filter, the path lookup and the result log
// on an error stack. Nothing may end the program; every map holds only the
// scalar members of its object.
//
// Input: byte 0 the options (whole object, substring, ignore case, path
// separator), then a line with the filter key and value ("key=value"), a line
// with the path, and the JSON text after them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <jansson.h>

#include "TevPortalJson.h"
#include "TevPortalJsonError.h"
#include "TevPortalKeyValues.h"
#include "TevPortalKeyValuesList.h"
#include "TevPortalLog.h"
#include "tev_estack.h"

namespace {

std::string takeLine(std::string &rest) {
  size_t nl = rest.find('\n');
  std::string line = rest.substr(0, nl);
  rest = nl == std::string::npos ? std::string() : rest.substr(nl + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const int options = data[0];
  std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  std::string filterLine = takeLine(rest);
  std::string path = takeLine(rest);
  size_t eq = filterLine.find('=');
  std::string key = filterLine.substr(0, eq);
  std::string value = eq == std::string::npos ? std::string() : filterLine.substr(eq + 1);

  json_error_t error;
  json_t *root = json_loadb(rest.data(), rest.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &error);
  TevPortalLog log;
  if (!root) {
    log.addJsonError("no JSON", TevPortalJsonError(error), 0, TEV_PORTAL_HERE("fuzz"));
  } else {
    std::unique_ptr<TevPortalKeyValuesList> list(
        TevPortalKeyValuesList::fromJson("fuzz", root, log, options & 1));
    for (size_t i = 0; i < list->size(); ++i) {
      TevPortalKeyValues *m = list->at(i);
      for (const auto &[k, v] : m->entries()) {
        if (!v) abort();
        v->intValue();
        v->stringValue();
      }
      m->toString();
    }
    std::unique_ptr<TevPortalKeyValuesList> f(list->filter(key, value, options & 2, options & 4));
    if (f->size() > list->size() || f->isOwning()) abort();
    list->toString(";");
    json_t *node = jsonGetPath(root, path, (options & 8) ? '.' : '/');
    if (path.empty() && node != root) abort();
    bool found = false;
    jsonGetString(node, key, &found);
    jsonGetInt(node, key, &found);
    jsonGetBool(node, key, &found);
    json_decref(root);
  }
  stringsToInts({key, value, path});
  tev_el_estack *stack = log.toEstack();
  log.toEstack(stack);
  tev_err_free(stack);
  return 0;
}
