/*
 * Maps the code of a check message, given as text, to a fixed rich-text hint. The lookup turns the
 * code into a number and searches a constant table from the top, so a new hint needs no more than
 * a new entry there.
 */
#include "ke_k_hint.h"

#include <cstdlib>

namespace {

// One hint: the number a message code must equal and the rich text shown for it.
struct KeKHint {
  int code;
  const char *text;
};

// The order of the entries is free, but each code should stand once, since the search stops at the
// first match. Adjacent string pieces are joined with nothing between them, so a piece that ends
// inside a sentence needs its own trailing space, or two words run together. Each text closes the
// tags it opens.
const KeKHint kHints[] = {
    // The tax number (the check in the company's tax data).
    {39,
     "<p><b>Hinweise zur Steuernummer:</b></p>"
     "<ul><li>Geben Sie die Steuernummer so ein, wie sie auf den Schreiben Ihres Finanzamts "
     "steht, mit den Schrägstrichen zwischen ihren Teilen. Jedes Bundesland schreibt sie in "
     "seinem Format (N steht für eine Ziffer), zum Beispiel Bayern NNN/NNN/NNNNN, Berlin "
     "NN/NNN/NNNNN, Nordrhein-Westfalen NNN/NNNN/NNNN; die Meldung nennt das Format, das "
     "die Prüfung erwartet.</li>"
     "<li>Statt der Schrägstriche dürfen Leerzeichen oder Bindestriche stehen, die Ziffern "
     "dürfen auch ohne Trennzeichen folgen (18181508155), und die 13stellige Form für das "
     "ganze Bundesgebiet (BUFA-Nr., eine 0 und acht Ziffern: 9181081508155) gilt ebenso. "
     "Buchstaben, Anführungszeichen und Leerzeichen innerhalb eines Teils nimmt die "
     "Steuernummer nicht auf: ein O steht oft für eine 0.</li>"
     "<li>Welches Bundesland und welches Finanzamt gemeint ist, ergibt sich aus der "
     "vierstelligen <i>Finanzamtnummer</i> (BUFA-Nr.) auf der Seite <i>Steuer</i>: sie muss "
     "die Nummer des Finanzamts sein, das die Steuernummer vergeben hat. Mit "
     "<i>Finanzamt suchen</i> wählen Sie das Finanzamt nach seinem Namen.</li>"
     "<li>Meldet die Prüfung, dass das Finanzamt laut Steuernummer nicht zur BUFA-Nr. passt, "
     "ist meist die Finanzamtnummer falsch gewählt, nicht die Steuernummer.</li></ul>"},
    // The company numbers of the employment agency.
    {40,
     "<p><b>Hinweise zur Betriebsnummer:</b></p>"
     "<ul><li>Die Betriebsnummer hat immer 8 Ziffern, auch führende Nullen werden "
     "eingegeben (01234561); Buchstaben, Leerzeichen und andere Zeichen nimmt sie nicht "
     "auf.</li>"
     "<li>Die letzte Ziffer ist eine Prüfziffer: passt sie nicht, ist meist eine Ziffer "
     "vertauscht oder falsch abgeschrieben. Vergleichen Sie die Nummer mit dem Schreiben "
     "des Betriebsnummern-Service der Bundesagentur für Arbeit.</li></ul>"},
    // The social-insurance number.
    {106,
     "<p><b>Hinweise zur Versicherungsnummer:</b></p>"
     "<ul><li>Die Versicherungsnummer (Sozialversicherungsnummer) hat 12 Stellen, wie sie "
     "der Sozialversicherungsausweis zeigt: die Bereichsnummer (2 Ziffern), das "
     "Geburtsdatum als TTMMJJ (6 Ziffern), den ersten Buchstaben des Geburtsnamens (A bis "
     "Z), die Seriennummer (2 Ziffern, bei Männern 00 bis 49, bei Frauen 50 bis 99) und "
     "eine Prüfziffer, zum Beispiel 12150370M006. Leerzeichen werden nicht mit "
     "eingegeben.</li>"
     "<li>Passt die Prüfziffer nicht, ist meist eine Ziffer vertauscht oder falsch "
     "abgeschrieben, oder statt einer 0 steht ein O. Vergleichen Sie die Nummer mit dem "
     "Ausweis oder dem Schreiben der Rentenversicherung.</li></ul>"},
    // The tax identification number.
    {221,
     "<p><b>Hinweise zur Steueridentifikationsnummer:</b></p>"
     "<ul><li>Die Steueridentifikationsnummer hat 11 Ziffern; die erste ist nie eine 0, "
     "und unter den ersten zehn kommt genau eine Ziffer zwei- oder dreimal vor. Die letzte "
     "ist eine Prüfziffer.</li>"
     "<li>Gedruckt steht sie oft in Gruppen (46 970 121 850): die Leerzeichen nimmt das Feld "
     "auf und lässt sie beim Verlassen weg.</li></ul>"},
    // The IBAN of a bank connection.
    {358,
     "<p><b>Hinweise zur IBAN:</b></p>"
     "<ul><li>Eine IBAN beginnt mit dem Länderkennzeichen und zwei Prüfziffern; ihre Länge "
     "und die Art der folgenden Zeichen legt das Land fest. Eine deutsche IBAN hat 22 "
     "Stellen: DE, zwei Prüfziffern, die Bankleitzahl (8 Ziffern) und die Kontonummer (10 "
     "Ziffern, vorn mit Nullen aufgefüllt).</li>"
     "<li>Die IBAN darf in Vierergruppen eingegeben werden, die Leerzeichen fallen beim "
     "Verlassen des Feldes weg. Ein rot markiertes Feld nennt den Fehler in seinem "
     "Tooltip.</li></ul>"},
};

}  // namespace

// The result points to a string literal: it stays valid for the whole run, and the caller must not
// free it. Null means that there is nothing to show, whether the code is missing, is no number or
// has no entry.
const char *keKMsgHint(const char *code) {
  if (!code || !*code) return nullptr;
  char *end = nullptr;
  // Base 10 keeps leading zeros harmless: "039" is 39 and not read as octal. end must reach the
  // end of the text, so "39a" has no hint instead of the one for 39.
  const long n = std::strtol(code, &end, 10);
  if (!end || *end) return nullptr;
  // A number too large for long is clamped by strtol to its limit and matches no entry.
  for (const KeKHint &h : kHints)
    if (h.code == n) return h.text;
  return nullptr;
}
