#pragma once
// Every window lies within the screen it opens on: within the screen's
// available area (after the desktop's panels), in Qt's units (a screen of
// 1280 x 800 at 117 dpi is 1050 x 656 of them). A window whose least size is
// larger than that area shows its pages in a scroll area, the buttons along
// its bottom staying below it, opens at the area's size and can be resized;
// a window whose width is not fixed opens as wide as its title bar needs to
// show its title whole (tevq_titleBarWidth), as far as the area has room;
// a window placed partly off the area (a stored position of a larger screen,
// a window centred over a larger one) is moved onto it, smaller if need be.
//
// The application fits every window it shows (tevq_fitWindowsOnScreen, set
// up by tevQApplication); code that places a window itself after it is
// shown calls tevq_fitOnScreen again. A window of several pages (tabs,
// wizard steps) is laid out with all of them from the start: it has the size
// of its largest page on each.

#include <QMargins>
#include <QRect>

class QWidget;

// The available area of the screen that holds the window's centre (the
// window's own screen, else the primary screen).
QRect tevq_screenArea(const QWidget *window);

// The frame the window system draws around the window: its own once it is
// shown, else that of another shown window (none before the first).
QMargins tevq_frameMargins(const QWidget *window);

// Brings a top-level window within its screen's area, as described above.
void tevq_fitOnScreen(QWidget *window);

// True when the window shows its pages in a scroll area of its own because
// its design is larger than the screen.
bool tevq_scrollsOnScreen(const QWidget *window);

// Fits each window the application shows from now on, before it is mapped;
// safe to call more than once.
void tevq_fitWindowsOnScreen();
