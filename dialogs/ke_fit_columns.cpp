/*
 * Takes for each column the larger of the view's hint for its values and the visible header's hint
 * for its title.
 */
#include "ke_fit_columns.h"

#include <QAbstractItemView>
#include <QHeaderView>

#include <algorithm>
#include <vector>

void ke_fit_columns(QAbstractItemView *view, QHeaderView *header,
                    std::initializer_list<int> columns) {
  if (!view || !view->model() || !header) return;
  std::vector<int> which(columns);
  if (which.empty())
    for (int c = 0; c < header->count(); ++c) which.push_back(c);
  for (const int c : which) {
    if (c < 0 || c >= header->count() || header->isSectionHidden(c)) continue;
    int need = view->sizeHintForColumn(c);
    if (!header->isHidden()) need = std::max(need, header->sectionSizeHint(c));
    // With a need of 80, a column of 60 grows to 80 and one of 100 stays.
    if (header->sectionSize(c) < need) header->resizeSection(c, need);
  }
}
