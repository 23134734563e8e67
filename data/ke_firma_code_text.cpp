/*
 * Turns stored company codes into display text: one function searches a null-terminated table, the
 * other maps character positions to day names.
 */
#include "ke_firma_code_text.h"

#include <cstring>

const char *const ke_firma_kz_uml[][2] = {{"1", "U1 und U2"},
                                          {"2", "nur U2"},
                                          {"0", "ohne Umlage"},
                                          {nullptr, nullptr}};

const char *ke_firma_code_text(const char *const table[][2], const char *code) {
  // A null table or code gives null, like an unknown code.
  if (!table || !code) return nullptr;
  for (int i = 0; table[i][0]; ++i)
    if (std::strcmp(table[i][0], code) == 0) return table[i][1];
  return nullptr;
}

std::string ke_firma_werktage_text(const char *werktage) {
  static const char *const days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  std::string out;
  const size_t n = werktage ? std::strlen(werktage) : 0;
  // Characters past the seventh are ignored: "X X" gives "Mo, Mi".
  for (size_t i = 0; i < 7 && i < n; ++i) {
    if (werktage[i] == ' ') continue;
    if (!out.empty()) out += ", ";
    out += days[i];
  }
  return out.empty() ? std::string("keine") : out;
}
