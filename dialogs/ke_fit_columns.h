#pragma once
// Columns of a list as wide as what they show: each column named is widened
// to what its title (with its sort mark) and the values of its rows need in
// the view's font; a column is never made narrower than it is.

#include <initializer_list>

class QAbstractItemView;
class QHeaderView;

// header: the view's column titles (null or hidden: the values alone).
// columns: the columns to fit (none given: every column).
void ke_fit_columns(QAbstractItemView *view, QHeaderView *header,
                    std::initializer_list<int> columns = {});
