#pragma once
// The one look of the headings of a window's parts: the title in the
// window's font, bold, with no frame or line drawn around or beside it.
// Only the weight is the heading's own: the title follows the family and
// size of the window's font when those change.

class QGroupBox;
class QWidget;

void tevqMakeHeading(QWidget *title);
// A group box with a title is drawn as its heading: the title bold above
// its part, no frame around it (a box without title keeps its frame).
void tevqMakeHeadingBox(QGroupBox *box);
// A group box without title drawn without its frame: its part stands on the
// page as the parts under headings do (a title given later makes it a
// heading as above).
void tevqMakeFramelessBox(QGroupBox *box);
// The same for every titled group box inside w.
void tevqMakeHeadingBoxes(QWidget *w);
