#pragma once
// Small helpers the transfer tests share.

#include <string>

// Lowercase hexadecimal digits of the bytes.
inline std::string ke_hex(const std::string &bytes) {
  static const char d[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Whether the text ends with the location suffix " [<file>#<line>]".
inline bool ke_ends_with_location(const std::string &text, const std::string &file) {
  std::string head = " [" + file + "#";
  size_t at = text.rfind(head);
  if (at == std::string::npos || text.back() != ']') return false;
  std::string line = text.substr(at + head.size(), text.size() - 1 - at - head.size());
  return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}
