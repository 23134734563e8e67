/*
 * Re-sorts a tree widget by discarding its rows and building new ones: the rows' data pointers are
 * collected, sorted and handed one by one to a maker. The pointers outlive the old rows only
 * because each row gives its pointer up before the view is cleared. Painting goes through a
 * delegate that reads the colour a row stores under its highlight role.
 */
#include "tevQListView.h"

#include <QStyledItemDelegate>

#include <cstdlib>
#include <vector>

#include "tevQApplication.h"
#include "tevQListViewItem.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {
// Paints a cell with the row's own text and highlight colours when it has them.
class RowColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    paintCell(option, index);
  }

 private:
  static void paintCell(QStyleOptionViewItem *option, const QModelIndex &index) {
    QVariant h = index.data(tevQListViewItem::HighlightRole);
    // A row without a colour yields an empty variant here and keeps the highlight the base class
    // put into the palette.
    if (h.canConvert<QColor>() && h.value<QColor>().isValid())
      option->palette.setColor(QPalette::Highlight, h.value<QColor>());
  }
};
}  // namespace

tevQListView::tevQListView(QWidget *parent, const char *name) : QTreeWidget(parent) {
  if (name) setObjectName(tevq_l1(name));
  setRootIsDecorated(false);
  setItemDelegate(new RowColourDelegate(this));
}

void tevQListView::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQListView::sortUserdata(CompareFn compare, void *context, ItemMaker maker,
                                tevQListViewItem *current) {
  int n_d = topLevelItemCount();
  if (n_d == 0) return;
  void *d_highlight = nullptr;
  // Remembers the data, not the row, because clear() deletes the row current points to.
  if (current) {
    d_highlight = current->userData();
    TEVQ_ASSERT(d_highlight);
  }
  std::vector<void *> d_v;
  d_v.reserve(static_cast<size_t>(n_d));
  for (int i = 0; i < n_d; ++i) {
    auto *it = dynamic_cast<tevQListViewItem *>(topLevelItem(i));
    TEVQ_ASSERT(it && it->userData());
    d_v.push_back(it->userData());
    // Without this, clear() would destroy the row and its free function would release data the new
    // rows need.
    it->setUserData(nullptr, nullptr);
  }
  // compare receives the addresses of two vector elements, so it must dereference once to reach
  // the data.
  qsort(d_v.data(), d_v.size(), sizeof(void *), compare);
  clear();
  for (void *d : d_v) {
    // Nothing here inserts the new row or gives it its data, so maker must do both; a null result
    // is skipped.
    tevQListViewItem *item = maker(context, d);
    if (item && d == d_highlight) {
      setCurrentItem(item);
      scrollToItem(item);
    }
  }
}
