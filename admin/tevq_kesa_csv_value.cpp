#include "tevq_kesa_csv_value.h"

std::string tevq_kesa_csv_value(const char *value, char separator, bool apostrophes) {
  const std::string text = value ? value : "";
  char quote = '\'';
  if (!apostrophes) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
      return text;
    quote = '"';
  }
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}
