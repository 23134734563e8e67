#pragma once
// Which run options the run dialog offers after a control check: a pure
// function of the check's counts and the user's choices, so the dialog only
// applies the answer to its widgets.

#include <string>

struct keRunStateIn {
  int hints = -1;        // hints found (type "W"); -1 before the first check
  int errors = -1;       // errors found (types "A" and "F"); -1 before the first check
  int allowed = 0;       // errors whose code allows a provisional run
  bool ignoreHints = false;  // "Hinweise ignorieren" ticked
  bool finalTicked = false;  // the final run chosen
};

struct keRunState {
  bool ignoreEnabled = false;    // "Hinweise ignorieren"
  bool optionsEnabled = false;   // run kind, "Aus&werten", express, return address, message
  bool finalEnabled = false;     // "endgültige Abrechnung"
  bool provisionalTicked = false;  // the provisional run is (now) the chosen one
  bool estimateTicked = false;   // "für Kassenvorlauf (Beitragsschätzung) nutzen"
  bool estimateEnabled = false;
  bool repeatEnabled = false;    // "Wiederholen"
  bool printEnabled = false;     // "Drucken"
};

keRunState keRunStateOf(const keRunStateIn &in);

// The check of a return e-mail address: empty when it passes (an empty
// address passes), else the message for the user (ISO-8859-1).
std::string keRunMailFault(const char *address);
