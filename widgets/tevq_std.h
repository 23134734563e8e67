#pragma once
// Messages and questions of the user interface, through the application's
// routing: error, information and warning boxes and the question box.

// Error box (kind 3).
void tevq_stdError(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Information box (kind 2).
void tevq_stdInfo(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Warning box (kind 1).
void tevq_stdWarning(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Question with up to three buttons (null: no such button); 10, 11 or 12 for
// the button chosen, 13 when the box was closed without one.
int tevq_ask(const char *button1, const char *button2, const char *button3, int def,
             const char *fmt, ...) __attribute__((format(printf, 5, 6)));
// "Ändern abbrechen"? true when the user chose to drop the changes.
bool tevq_askCancelChanges(const char *what);
