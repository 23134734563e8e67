#pragma once
// A page (of a tab widget, a window's steps) whose content may be taller
// than the room its window has scrolls up and down in an area of its own,
// never sideways: its widgets and its layout move into a body inside a
// scroll area that fills the page. The page keeps its place among its tab
// widget's pages; the tab bar above it and the buttons below it stay in
// view. The body is as wide as the page and as tall as its content asks;
// the page asks for the body's least width (with the scroll bar beside it)
// and for the body's height as the size it would like. The field that
// takes the focus (by a key, a click or the program) is scrolled into view.

class QWidget;

namespace tevqPageScroll {

// Moves everything of page (made so far) into the scroll area's body, once;
// returns the body (the same one on a further call).
QWidget *wrap(QWidget *page);
// The body of a page that scrolls so; null for any other widget.
QWidget *bodyOf(const QWidget *page);
// The page whose body w is; null for any other widget.
QWidget *pageOf(const QWidget *w);
// What holds the page's own widgets and layout: its body, or the page.
QWidget *content(QWidget *page);
// The body asks again for the room of its widgets: after the page's code
// moved, showed or hid some of them (nothing for a page that does not
// scroll so).
void refit(QWidget *page);

}  // namespace tevqPageScroll
