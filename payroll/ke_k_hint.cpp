#include "ke_k_hint.h"

#include <cstdlib>

namespace {

struct KeKHint {
  int code;
  const char *text;
};

const KeKHint kHints[] = {
    // The tax number (the check in the company's tax data).
    {39,
     "<p><b>Hinweise zur Steuernummer:</b></p>"
     "<ul><li>Geben Sie die Steuernummer so ein, wie sie auf den Schreiben Ihres Finanzamts "
     "steht, mit den Schrägstrichen zwischen ihren Teilen. Jedes Bundesland schreibt sie in "
     "seinem Format (N steht für eine Ziffer), zum Beispiel Bayern NNN/NNN/NNNNN, Berlin "
     "NN/NNN/NNNNN, Nordrhein-Westfalen NNN/NNNN/NNNN; die Meldung nennt das Format, das "
     "die Prüfung erwartet.</li>"
     "<li>Welches Bundesland und welches Finanzamt gemeint ist, ergibt sich aus der "
     "vierstelligen <i>Finanzamtnummer</i> (BUFA-Nr.) auf der Seite <i>Steuer</i>: sie muss "
     "die Nummer des Finanzamts sein, das die Steuernummer vergeben hat. Mit "
     "<i>Finanzamt suchen</i> wählen Sie das Finanzamt nach seinem Namen.</li>"
     "<li>Meldet die Prüfung, dass das Finanzamt laut Steuernummer nicht zur BUFA-Nr. passt, "
     "ist meist die Finanzamtnummer falsch gewählt, nicht die Steuernummer.</li></ul>"},
};

}  // namespace

const char *keKMsgHint(const char *code) {
  if (!code || !*code) return nullptr;
  char *end = nullptr;
  const long n = std::strtol(code, &end, 10);
  if (!end || *end) return nullptr;
  for (const KeKHint &h : kHints)
    if (h.code == n) return h.text;
  return nullptr;
}
