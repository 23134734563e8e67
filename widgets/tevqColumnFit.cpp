#include "tevqColumnFit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

constexpr const char *kColumnFitter = "tevq_column_fitter";

QHeaderView *columnFitHeader(const QAbstractItemView *v) {
  if (auto *t = qobject_cast<const QTreeView *>(v)) return t->header();
  if (auto *t = qobject_cast<const QTableView *>(v)) return t->horizontalHeader();
  return nullptr;
}

// What column needs: its header section's size (when the header shows) and
// its cells'.
int columnFitNeed(const QAbstractItemView *view, const QHeaderView *h, int column) {
  const int title = h->isHidden() ? 0 : h->sectionSizeHint(column);
  return std::max(title, view->sizeHintForColumn(column));
}

class tevqColumnFitter : public QObject {
 public:
  explicit tevqColumnFitter(QAbstractItemView *view) : QObject(view), view_(view) {
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    watch();
  }

  int need(int column) const {
    return column >= 0 && column < static_cast<int>(need_.size()) ? need_[column] : 0;
  }

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (o == view_ && e->type() == QEvent::Show) {
      fit();  // as it first shows, not only once it paints
    } else if (o == view_ && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)) {
      dirty_ = true;
    } else if (o != view_ && e->type() == QEvent::Paint && dirty_) {
      fit();
    }
    return false;
  }

 private:
  // What changes the columns' contents: fitted once the changes of this
  // turn of the event loop are done (not only when the view paints).
  void mark() {
    dirty_ = true;
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          queued_ = false;
          if (dirty_) fit();
        },
        Qt::QueuedConnection);
  }

  // The model's signals that change what the columns show, and a tree's
  // rows shown or hidden under their parent.
  void watch() {
    if (auto *t = qobject_cast<QTreeView *>(view_); t && !treeWatched_) {
      treeWatched_ = true;
      connect(t, &QTreeView::expanded, this, [this] { mark(); });
      connect(t, &QTreeView::collapsed, this, [this] { mark(); });
    }
    QAbstractItemModel *m = view_->model();
    if (!m || m == model_) return;
    model_ = m;
    auto mark = [this] { this->mark(); };
    connect(m, &QAbstractItemModel::rowsInserted, this, mark);
    connect(m, &QAbstractItemModel::columnsInserted, this, mark);
    connect(m, &QAbstractItemModel::modelReset, this, mark);
    connect(m, &QAbstractItemModel::layoutChanged, this, mark);
    connect(m, &QAbstractItemModel::dataChanged, this, mark);
    connect(m, &QAbstractItemModel::headerDataChanged, this, mark);
  }

  void fit() {
    dirty_ = false;
    watch();
    QHeaderView *h = columnFitHeader(view_);
    if (!h || !view_->model()) return;
    need_.assign(h->count(), 0);
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
      need_[i] = columnFitNeed(view_, h, i);
      const QHeaderView::ResizeMode mode = h->sectionResizeMode(i);
      if (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed) continue;
      if (h->sectionSize(i) >= need_[i]) continue;
      // The last column stretched over the rest of the width is narrower
      // than it needs: it takes its need, and the view scrolls.
      if (h->stretchLastSection() && h->visualIndex(i) == lastVisual(h)) h->setStretchLastSection(false);
      h->resizeSection(i, need_[i]);
    }
  }

  // The fitter is the view's child: the view outlives it. Events that come
  // while the view is torn down are only compared by address.
  static int lastVisual(const QHeaderView *h) {
    for (int v = h->count() - 1; v >= 0; --v)
      if (!h->isSectionHidden(h->logicalIndex(v))) return v;
    return -1;
  }

  QAbstractItemView *view_;
  QPointer<QAbstractItemModel> model_;
  std::vector<int> need_;
  bool dirty_ = true;
  bool queued_ = false;       // a fit is posted
  bool treeWatched_ = false;  // expanding and collapsing are watched
};

}  // namespace

void tevq_keepColumnsFitted(QAbstractItemView *view) {
  if (!view || view->property(kColumnFitter).toBool()) return;
  view->setProperty(kColumnFitter, true);
  new tevqColumnFitter(view);  // a child of the view
}

int tevq_fittedColumnNeed(const QAbstractItemView *view, int column) {
  if (!view) return 0;
  for (QObject *o : view->children())
    if (auto *f = dynamic_cast<const tevqColumnFitter *>(o)) return f->need(column);
  return 0;
}

void tevq_fitColumns(QAbstractItemView *view, QHeaderView *header,
                     std::initializer_list<int> columns) {
  if (!view || !view->model() || !header) return;
  std::vector<int> which(columns);
  if (which.empty())
    for (int c = 0; c < header->count(); ++c) which.push_back(c);
  for (const int c : which) {
    if (c < 0 || c >= header->count() || header->isSectionHidden(c)) continue;
    const int need = columnFitNeed(view, header, c);
    if (header->sectionSize(c) < need) header->resizeSection(c, need);
  }
}
