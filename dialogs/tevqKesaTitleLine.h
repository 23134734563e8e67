#pragma once
// A sunken line that heads a part of a window, with its title (a label or a
// check box that switches the part on) standing in it: the line runs from x0
// to x1 at the height of the title's middle and is broken where the title
// stands, so that it is never drawn through the title's text. The title
// takes the width its text needs in its font.

class QWidget;

void tevqKesaTitleLine(QWidget *title, int x0, int x1);
