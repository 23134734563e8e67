#pragma once
// The row of buttons along the bottom of a window whose code places its
// buttons at fixed positions (OK, Abbrechen, Hilfe ... side by side below
// everything else). Gathered before the window is first shown, they stand in
// one QDialogButtonBox by their roles, in the order of the platform, each
// with the text its code gave it; the default button and Return and Escape
// stay as the code set them. A button of the left half whose role its text
// does not tell stays at the row's left end, before the box. Buttons beside
// or between the fields of a window stay where they are.

#include <QDialogButtonBox>

class QPushButton;
class QWidget;

// The role of a button of such a row: by its text (OK, Übernehmen, Abbrechen,
// Abbruch, Schließen, Hilfe ...; Übernehmen applies beside an OK), else the
// default button accepts; ActionRole for the others. inRowWithOk: the row
// also holds an OK.
QDialogButtonBox::ButtonRole tevqButtonRowRole(const QPushButton *button, bool inRowWithOk);

// Gathers the bottom row of window's push buttons (its direct children) into
// a row widget at the row's place, which reaches to the window's right edge;
// returns the box, or null when window has a layout or no such row.
QDialogButtonBox *tevqGatherButtonRow(QWidget *window);
