#pragma once
// Layout check of a shown window as a person reads it. Looks at every visible
// widget and returns one line a finding:
//  - "text cut": a label, push button, check box, radio button or group-box
//    title with less room than its text needs in its own font (the text's
//    advance without the "&" of mnemonics, plus the indicator of a check or
//    radio box, the icon of a button), or lower than the font's height; a
//    word-wrapped label whose text runs past its bottom; a tab bar narrower
//    than its tabs;
//  - "overlap": two visible sibling widgets of a plain container (dialog,
//    page, frame, group box, the program's own containers) whose rectangles
//    intersect; a frame or group box may hold a sibling inside it, but not
//    over the group box's title; a frame's caption (a label drawn above it
//    that fills its background) may cover the frame's upper border;
//  - "outside": a child of a plain container that reaches past its parent;
//  - "too large": a top-level window larger than 1280 x 800;
//  - "doubled": two visible push buttons of one text in the window.
// Qt's own composite widgets (combo boxes, spin boxes, scroll areas, tab
// widgets, calendars ...) are not looked into. Differences of 1 px are
// rounding and not reported.
//
// A line: "<where>: <kind>: <path> <class> "<text>": needs WxH, has WxH at
// (x,y)" with the window's title and class first; where (may be empty) names
// the page of the window that is shown.

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// The largest window the design allows (a small laptop's screen).
inline constexpr QSize ke_layout_max_window{1280, 800};

QStringList ke_layout_check(QWidget *window, const QString &where = QString());

// The text as it is drawn: a single "&" marks a mnemonic and is not shown,
// "&&" shows one "&".
QString ke_layout_shown_text(const QString &text);
