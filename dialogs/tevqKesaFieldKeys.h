#pragma once
// The keys a field owns: Home, End, the arrows and the page keys act in the
// input field that has the focus; the keys of a wizard or a tab dialog
// (End as cancel or as the next page) apply only where no field takes them.

class QWidget;

// True when the widget, holding the focus, takes the key for itself (a line
// edit open for input, a text field, a selection field, a list, a spin box).
bool tevqKesaFieldTakesKey(const QWidget *w, int key);

// True when the widget lies in a wizard or a tab dialog, whose pages' lists
// keep Home and End for their rows.
bool tevqKesaInPagedWindow(const QWidget *w);
