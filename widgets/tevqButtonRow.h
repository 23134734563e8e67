#pragma once
// The row of buttons along the bottom of a window whose code places its
// buttons at fixed positions (OK, Abbrechen, Hilfe ... side by side below
// everything else). Gathered before the window is first shown, they stand in
// one QDialogButtonBox by their roles, in the order of the platform ("Hilfe"
// at the row's left end in every order), each with the text its code gave
// it; the default button and Return and Escape stay as the code set them. A
// button of the left half whose role its text does not tell stays at the
// row's left end, before the box. Buttons beside or between the fields of a
// window stay where they are.

#include <QDialogButtonBox>

class QPushButton;
class QWidget;

// The role of a button of such a row: by its text (OK, Übernehmen, Abbrechen,
// Abbruch, Schließen, Hilfe ...; Übernehmen applies beside an OK, Schließen
// closes with what was done beside an Abbrechen that drops it), else the
// default button accepts; ActionRole for the others. inRowWithOk: the row
// also holds an OK; inRowWithCancel: it also holds an Abbrechen or Abbruch.
QDialogButtonBox::ButtonRole tevqButtonRowRole(const QPushButton *button, bool inRowWithOk,
                                               bool inRowWithCancel = false);

// Gathers the bottom row of window's push buttons into one box in the
// platform's order and returns it, or null when the window has no such row.
// A window placed at fixed positions: its direct children along its bottom
// (widgets beside them at the left, a check box, stay there) go into a row
// widget at the row's place, which reaches to the window's right edge also
// when the code gives the window another size later. A window with a layout
// from top to bottom: its last part, a row of buttons and spaces (a layout,
// or a widget of its own that holds only such a row), becomes the box.
// The line a window draws above its buttons goes: no window draws one.
QDialogButtonBox *tevqGatherButtonRow(QWidget *window);

// "Hilfe" has one place in every row of the program: its left end, where the
// desktops' dialogs and the program's own settings show it, whatever order
// the platform gives the other buttons. The box's buttons of the help role
// leave it for the start of the row layout that holds the box (shown or
// hidden as they were), now and whenever the code gives the box another;
// a box outside a row layout keeps them.
void tevqPlaceHelpAtRowStart(QDialogButtonBox *box);
