/*
 * Bytes below 0x80 pass unchanged; others become two, so 0xE4 gives 0xC3 0xA4.
 */
#include "tev_utf8.h"

std::string tev_latin1_to_utf8(const std::string &latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
