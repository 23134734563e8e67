// Feeds arbitrary texts to the transfer layer's JSON reader and writes what
// it reads: nothing may end the program but the reader's own exception, and
// the writer's text must read back to the same value and the same text
// (write, read, write gives the first text again).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  json::Value value;
  try {
    value = json::read(text);
  } catch (const std::runtime_error &) {
    return 0;  // an escape JSON does not know: the reader's designed failure
  }
  const std::string first = json::write(value);
  json::Value again;
  try {
    again = json::read(first);
  } catch (const std::runtime_error &e) {
    fprintf(stderr, "the writer's text does not read: %s\n%s\n", e.what(), first.c_str());
    abort();
  }
  const std::string second = json::write(again);
  if (second != first) {
    fprintf(stderr, "write, read, write differs:\n%s\n%s\n", first.c_str(), second.c_str());
    abort();
  }
  // A container reads back as the value it was written from; a scalar or a
  // text that is not well formed reads as null and writes "null".
  const json::ValueType t = value.GetType();
  if (t != json::ObjectVal && t != json::ArrayVal && t != json::NullVal) abort();
  if (t == json::NullVal && first != "null") abort();
  return 0;
}
