#pragma once
// Columns of a list or table that are never narrower than what they show:
// each column at least as wide as Qt's size for its header section (title,
// margins, sort arrow) and its delegate's size for the cells (Qt looks at the
// rows shown and a bounded number beyond them). A column is only widened,
// never narrowed below the width the code gave it; a column of width 0 (the
// code's way to hide one) stays hidden. The view is fitted again before it
// paints after its font changed, and as soon as the event loop turns after
// its rows, its cells or its titles changed or a tree's rows were expanded or
// collapsed (also before it paints).

#include <initializer_list>

class QAbstractItemView;
class QHeaderView;
class QWidget;

// Keeps the view's columns fitted for its life; safe to call more than once.
void tevq_keepColumnsFitted(QAbstractItemView *view);

// The width column needs (0 when the view does not keep its columns fitted
// or has not been fitted yet): for a view that sizes one column itself.
int tevq_fittedColumnNeed(const QAbstractItemView *view, int column);

// Widens the given columns (none given: every column) once, now, to what
// their titles (with the sort mark) and the values of their rows need in the
// view's font; header: the view's column titles (null: nothing is fitted;
// hidden: the values alone). A column is never made narrower than it is.
void tevq_fitColumns(QAbstractItemView *view, QHeaderView *header,
                     std::initializer_list<int> columns = {});

// Lets the view's window grow by what the view's fitted columns need beyond
// the view's visible width, so that a person reads them without scrolling
// sideways: as the view is first shown, and again when its rows change
// (not when it is only shown again). The window never grows past 1280 px
// nor the width its screen has free, is never made narrower, and is left
// alone once the person has sized it by hand. A view in one of Qt's layouts
// widens with its window; a view placed at a fixed rectangle of a
// tevqDesignLayout asks that layout for the room (tevq_columnsRoom), and its
// window grows with it as with a longer text. Keeps the columns fitted too
// (tevq_keepColumnsFitted); safe to call more than once.
void tevq_growWindowWithColumns(QAbstractItemView *view);

// The width a view that grows with its columns asks of a layout that places
// it at a fixed rectangle (0: it asks for nothing).
int tevq_columnsRoom(const QWidget *view);
