#pragma once
// The navigation event: a selection made in the navigation window, on its way
// through the main window to the company or employee window and on to the page
// that owns the selection number. Built by the sender on its stack.

#include <cstdio>

class tevqKesaDialog;

struct tevqKesaEventNav {
  // Selection text: a selection number in decimal ("%d"), or a command of the
  // navigation window ("!open_pers", "!close_pers", "!close_firma").
  char aw[256] = {};
  int pnr = -1;  // personnel number; -1 keeps the current one, 0 clears it
  int mo = -1;   // month; -1 keeps the current one
  // The page that took the event; null until one did. A page does nothing
  // with an event that already has a taker.
  tevqKesaDialog *taker = nullptr;

  tevqKesaEventNav() = default;
  tevqKesaEventNav(const char *text, int pnr_, int mo_) : pnr(pnr_), mo(mo_) { setAw(text); }

  // Stores the selection text, cut to the buffer.
  void setAw(const char *text) { std::snprintf(aw, sizeof aw, "%s", text ? text : ""); }
  void setAw(int number) { std::snprintf(aw, sizeof aw, "%d", number); }
};
