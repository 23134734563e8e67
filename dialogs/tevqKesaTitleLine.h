#pragma once
// The title that heads a part of a window (a label, or a check box that
// switches the part on): the one heading look of the program (tevqHeading),
// as wide as its text needs in its font, at the left edge of its part, as
// every heading stands. x0 and x1 give the part's width.

class QWidget;

void tevqKesaTitleLine(QWidget *title, int x0, int x1);
