#pragma once
// The room a message or question box gives its text: the read-only text box
// shows the whole text without a scroll bar, the box growing lower with it
// and, where the screen's available area is not high enough, wider, never
// beyond that area (the window system's frame included). A text longer than
// even that scrolls in its box.

#include <QSize>

class QTextEdit;

// How much wider and higher the box (of the size it has now) must grow so
// that text shows its text whole; (0, 0) where it does already. Where the
// text then fits, text shows no scroll bar.
QSize tevq_boxTextGrowth(QTextEdit *text);
