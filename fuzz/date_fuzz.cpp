// Feeds arbitrary text and formats to the German date parser. Nothing may end
// the program, and the caller's buffers are never overrun.
//
// Input: byte 0 the pivot year, byte 1 the size of the caller's buffers; then
// the format up to the first line break, and the text after it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tev_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  static bool tz = [] { return setenv("TZ", "Europe/Berlin", 1) == 0; }();
  (void)tz;
  const int pivot = data[0] % 101;
  const int bufsize = data[1] % 40;
  std::string rest(reinterpret_cast<const char *>(data + 2), size - 2);
  rest = rest.c_str();  // up to a zero byte, as a C caller passes it
  size_t nl = rest.find('\n');
  std::string format = nl == std::string::npos ? std::string("%d.%m.%Y") : rest.substr(0, nl);
  std::string text = nl == std::string::npos ? rest : rest.substr(nl + 1);

  // Exactly sized heap buffers, so that a write past their end is reported.
  std::vector<char> normalised(static_cast<size_t>(bufsize) + 1), message(static_cast<size_t>(bufsize) + 1);
  time_t t = 0;
  int y = 0, m = 0, d = 0;
  tev_str2time_ex(text.c_str(), format.c_str(), normalised.data(), bufsize, message.data(),
                  bufsize, &t, pivot);
  tev_str2time_ex(text.c_str(), format.c_str(), nullptr, 0, nullptr, 0, nullptr, pivot);
  if (tev_str2ymd_ex(text.c_str(), format.c_str(), normalised.data(), bufsize, message.data(),
                     bufsize, nullptr, pivot, &y, &m, &d) == 0) {
    if (m < 1 || m > 12 || d < 1 || d > 31) abort();
  }
  tev_date date;
  if (tev_str2date(text.c_str(), &date) == 0) {
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) abort();
  }
  return 0;
}
