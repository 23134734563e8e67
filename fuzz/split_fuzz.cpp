// Feeds arbitrary lines to the field splitter of command-line values and
// import lines. Nothing may end the program; every field lies inside the
// split text.
//
// Input: byte 0 the trim mode and whether a separate buffer is used, byte 1
// the quote character, byte 2 the most fields; then the separators up to the
// first line break, and the text after it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ke_fuzz_util.h"
#include "tev_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3 || size > 8192) return 0;
  const int trim = data[0] & 3;
  const bool own_buffer = data[0] & 4;
  static const char kQuotes[] = {'\'', '"', 0, '|'};
  const int quote = kQuotes[data[1] & 3];
  const int max = 1 + data[2] % 64;
  std::string rest(reinterpret_cast<const char *>(data + 3), size - 3);
  rest = rest.c_str();
  size_t nl = rest.find('\n');
  std::string seps = nl == std::string::npos ? std::string(";") : rest.substr(0, nl);
  std::string text = nl == std::string::npos ? rest : rest.substr(nl + 1);

  std::vector<char> input(text.begin(), text.end()), buffer(text.size() + 1);
  input.push_back('\0');
  std::vector<char *> fields(static_cast<size_t>(max));
  ke_fuzz::Stack st;
  char *base = own_buffer ? buffer.data() : input.data();
  int n = tev_split2(input.data(), own_buffer ? buffer.data() : nullptr, seps.c_str(),
                     fields.data(), max, trim, quote, st);
  if (n > max || n < -1) abort();
  for (int i = 0; i < n; i++) {
    char *f = fields[static_cast<size_t>(i)];
    if (!f || f < base || f > base + text.size() || strlen(f) > text.size()) abort();
  }
  if (n >= 0 && n < max && fields[static_cast<size_t>(n)]) abort();
  return 0;
}
