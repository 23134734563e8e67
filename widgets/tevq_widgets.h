#pragma once
// Widget helpers of the application module: visibility and enabled state of
// widget groups, buddy labels that follow their widget, accelerator keys.

class QMoveEvent;
class QWidget;

// 0 show, 1 hide, 2 enable, 3 disable; other values do nothing.
void tevq_setWidgetState(QWidget *widget, int state);
// The same for a null-terminated list of widgets.
void tevq_v_setWidgetState(int state, ...);
// Moves a buddy label by the move offset of its widget.
void tevq_moveBuddy(const QWidget *moved, QWidget *buddy, const QMoveEvent *event);
// Moves up to 128 widgets (null-terminated list) vertically so that the
// topmost lands on y, keeping their offsets; the largest new y goes to lowest.
void tevq_v_setWidgetYPosRelOffset(int y, int *lowest, ...);
// Key code of an accelerator character: letters and digits upper-cased, "+"
// and "-" as they are, anything else 0.
int tevq_accelKey(char ch);
// The character after the first "&" of text, 0 when there is none.
char tevq_accelChar(const char *text);
// The font weight of the design's scale (Qt 3: 25 light, 50 normal, 63
// demi-bold, 75 bold, 87 black) on Qt 6's scale (100 to 900, 400 normal), as
// a QFont::Weight value: the nearest named weight.
int tevq_fontWeight(int designWeight);
// The system beep; counted so that tests can see refused keys.
void tevq_beep();
int tevq_beepCount();
// The width a window needs for its title bar to show its title whole: the
// title in the program's font bold (as window systems draw it) and room for
// the window icon and the three title-bar buttons.
int tevq_titleBarWidth(const QWidget *window);
