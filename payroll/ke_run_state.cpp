#include "ke_run_state.h"

#include <cctype>
#include <cstring>

#include "tevq_format.h"

keRunState keRunStateOf(const keRunStateIn &in) {
  keRunState s;
  const int h = in.hints, e = in.errors, a = in.allowed;
  s.ignoreEnabled = (h > 0 && e == 0) || (e > 0 && e == a);
  const bool ignore = in.ignoreHints && s.ignoreEnabled;
  s.optionsEnabled = e <= a && ((h == 0 && e == 0) || ignore);
  s.provisionalTicked = !in.finalTicked;
  if (s.optionsEnabled) {
    s.finalEnabled = e == 0 && (h == 0 || ignore);
    s.provisionalTicked = !in.finalTicked || !s.finalEnabled || (a != 0 && e == a);
  }
  s.estimateTicked = s.provisionalTicked && e == 0;
  s.estimateEnabled = s.optionsEnabled && s.provisionalTicked && e == 0;
  s.repeatEnabled = h > 0 || e > 0;
  s.printEnabled = s.repeatEnabled;
  return s;
}

std::string keRunMailFault(const char *address) {
  if (!address || !*address) return {};
  bool at = false, dotAfterAt = false;
  for (const char *p = address; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (std::isspace(c)) return "Die E-Mail Adresse darf keine Leerzeichen oder Tabs enthalten.";
    if (std::strchr("(),;<>", c))
      return tevq_format(128, "Die E-Mail Adresse enthält ein unerlaubtes Zeichen: '%c'.", c);
    if (c == '@') {
      if (at) return "Die E-Mail Adresse darf nur ein '@' enthalten.";
      if (p == address)
        return "Die E-Mail Adresse muß mindestens ein Zeichen vor dem '@' Zeichen haben.";
      at = true;
    } else if (c == '.' && at) {
      dotAfterAt = true;
    }
  }
  if (!at) return "Die E-Mail Adresse muß genau ein '@' Zeichen enthalten.";
  if (!dotAfterAt)
    return "Die E-Mail Adresse muß mindestens einen Punkt '.' nach dem '@' Zeichen enthalten.";
  return {};
}
