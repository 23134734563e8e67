#pragma once
// Layout check of a shown window as a person reads it: the one check of the
// GUI tests (the window walk and the tests of single windows). Looks at every
// visible widget and returns one line a finding:
//  - "text cut": a label, push button, check box, radio button or group-box
//    title with less room than its text needs in its own font (the text's
//    advance without the "&" of mnemonics, plus the indicator of a check or
//    radio box, the icon of a button), or lower than the font's height; a
//    word-wrapped label whose text runs past its bottom; a tab bar narrower
//    than its tabs (also where it scrolls them);
//  - "text cut (value)": a line edit (also of a spin box or an editable combo
//    box) whose text is wider or higher than its text area, unless the field
//    says in its tool tip that it keeps a stored value longer than it takes
//    (tevQLineEdit::keepsStoredValue); a combo
//    box whose current entry is wider than its text area;
//  - "text cut (header)", "text cut (cell)": a visible header section of an
//    item view narrower than Qt's size for its contents (text, margins, sort
//    arrow), a cell of a visible row narrower than its delegate's size for it
//    (the delegate elides the text);
//  - "overlap": two visible sibling widgets of a plain container (dialog,
//    page, frame, group box, the program's own containers) whose rectangles
//    intersect; a frame or group box may hold a sibling inside it, but not
//    over the group box's title; a frame's caption (a label drawn above it
//    that fills its background) may cover the frame's upper border; a push
//    button that paints a picture of its own over its text;
//  - "outside": a child of a plain container that reaches past its parent; a
//    list, text box, field, button or framed panel that runs past the visible
//    area of the containers it lies in (a tab page larger than its tab
//    widget, a splitter's part), so that its border is cut off; a form in a
//    scroll area that scrolls sideways (a window larger than its screen
//    scrolls both ways); a window that lies partly off its screen's area;
//  - "text cut (edge)": a cell or header section of a list that scrolls
//    sideways cut at the list's visible right edge, where a window as wide
//    as its screen would show it whole (the person would have to widen it);
//  - "squeezed": a table or tree that shows fewer rows than it holds while
//    it is lower than two rows or has room below it in its window;
//  - "disabled value": a field (line edit, selection, spin box, text box)
//    that shows a value greyed out as disabled (a value to read only is a
//    read-only field; a checkable group box switched off is a choice, and
//    a setting marked as not applying, tevqReadOnlyInput::setNotApplicable,
//    is greyed as one);
//  - "empty value": a selection that shows nothing while none of its
//    entries is blank (the value in force is not among them), unless a
//    placeholder says what nothing means; a selection that shows a blank
//    entry while a value is in force (tevQComboBox::showsValueInForce);
//  - "touching": a label whose drawn text ends less than 3 px before the
//    next label's text or field in its row;
//  - "ligature": a text (label, button, title, tab, header, cell, value)
//    drawn with fewer signs than letters: the font's shaping joins letters
//    ("No" as one sign);
//  - "too large": a top-level window larger than its screen's available
//    area (tevq_screenArea, in Qt's units: a screen of 1280 x 800 at 117 dpi
//    is 1050 x 656 of them), the window system's frame included;
//  - "doubled": two visible push buttons of one text in the window;
//  - "frame cut": a list, text box, field or panel whose frame the window's
//    picture (QWidget::grab) shows without the line along one of its edges
//    (ke_frame_edges.h), where no container or sibling hides that edge.
// Qt's own composite widgets (combo boxes, spin boxes, scroll areas, tab
// widgets, calendars ...) are not looked into beyond their values.
// Differences of 1 px are rounding and not reported.
//
// A line: "<where>: <kind>: <path> <class> "<text>": needs WxH, has WxH at
// (x,y)" with the window's title and class first; where (may be empty) names
// the page of the window that is shown.
//
// Findings on the list of known ones (ke_layout_known.h) are not returned:
// they go to known, or to the standard error as warnings when known is null.

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// The smallest screen the design is made for (a small laptop's), in pixels.
inline constexpr QSize ke_layout_max_window{1280, 800};

// What is looked at: All; Captions leaves out the height of word-wrapped
// texts (a window that grows with a larger font cannot give it); Placement
// only overlaps, what reaches outside, frames and the window's size; Values only what
// fields and lists show (field values, combo texts, list headers and cells),
// also of a part of a window.
enum class KeFitCheck { All, Captions, Placement, Values };

QStringList ke_layout_check(QWidget *window, const QString &where = QString(),
                            KeFitCheck what = KeFitCheck::All, QStringList *known = nullptr);

// The text as it is drawn: a single "&" marks a mnemonic and is not shown,
// "&&" shows one "&".
QString ke_layout_shown_text(const QString &text);
