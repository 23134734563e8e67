#pragma once
// The body of a fixed-position employee page whose module groups are stacked
// one below the other: with many modules on, the groups need more height
// than the window gives, so the page's widgets move into a scroll area that
// fills the page (each keeping its place), and the page scrolls instead of
// cutting the lowest groups off.

class QWidget;

// Moves every widget of page (made so far) into the scroll area's body;
// call it before the page is first shown. Returns the body.
QWidget *kePersScrollBodyWrap(QWidget *page);
// The body's least size is what its shown widgets take: call this after
// moving, showing or hiding them (the module groups placed); nothing for a
// page without a body.
void kePersScrollBodyFit(QWidget *page);
