#include "tevqColumnFit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

constexpr const char *kColumnFitter = "tevq_column_fitter";
constexpr const char *kColumnsRoom = "tevq_columns_room";
constexpr const char *kSizedByHand = "tevq_sized_by_hand";
constexpr const char *kHandSizeWatched = "tevq_hand_size_watched";

// The widest a window grows with its lists: the smallest screen the windows
// are made for.
constexpr int kLargestWindowWidth = 1280;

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

// Marks its window once the window system resizes it while it is shown:
// the person has sized it (a size the program gives it comes from Qt, not
// from the window system).
class tevqHandSizeWatch : public QObject {
 public:
  static void watch(QWidget *window) {
    if (!window || window->property(kHandSizeWatched).toBool()) return;
    window->setProperty(kHandSizeWatched, true);
    window->installEventFilter(new tevqHandSizeWatch(window));
  }

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (o == parent() && e->type() == QEvent::Resize && e->spontaneous() &&
        static_cast<QWidget *>(o)->isVisible())
      o->setProperty(kSizedByHand, true);
    return false;
  }

 private:
  explicit tevqHandSizeWatch(QWidget *window) : QObject(window) {}
};

// The widest the window may become: within the largest width and what its
// screen has free beside the frame the window system adds (none before it
// framed the window).
int largestWindowWidth(const QWidget *window) {
  int most = kLargestWindowWidth;
  if (const QScreen *s = window->screen()) {
    const int frame = std::max(0, window->frameGeometry().width() - window->width());
    most = std::min(most, s->availableGeometry().width() - frame);
  }
  return most;
}

// How much wider the view would have to be to show columns of the given
// width side by side (0 or less: they show), with the vertical scroll bar
// its rows need. Qt shows the bar only once the event loop turns: where its
// width matters, the rows are laid out now to tell whether they need it.
int columnsBeyondView(QAbstractItemView *v, int columns) {
  int around = v->width() - v->viewport()->width();
  const QScrollBar *bar = v->verticalScrollBar();
  const Qt::ScrollBarPolicy policy = v->verticalScrollBarPolicy();
  const int barWidth = bar->sizeHint().width();
  if (policy != Qt::ScrollBarAlwaysOff && !bar->isVisibleTo(v) &&
      columns + around + barWidth > v->width()) {
    v->doItemsLayout();
    if (policy == Qt::ScrollBarAlwaysOn || bar->maximum() > bar->minimum()) around += barWidth;
  }
  return columns + around - v->width();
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

  // From now on the view's window grows with the columns.
  void growWindow() {
    grows_ = true;
    tevqHandSizeWatch::watch(view_->window());
    if (!view_->isVisible()) return;
    fit();
    growIfDue();
  }

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (o == view_ && e->type() == QEvent::Polish && grows_) {
      // The window the view is shown in (a page becomes part of its
      // window before its window is shown).
      tevqHandSizeWatch::watch(view_->window());
    } else if (o == view_ && e->type() == QEvent::Show) {
      fit();  // as it first shows, not only once it paints
      growIfDue();
    } else if (o == view_ && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)) {
      dirty_ = true;
    } else if (o != view_ && e->type() == QEvent::Paint && dirty_) {
      fit();
      // Not while it paints: the window grows once the event loop turns.
      if (grows_ && growDue_) queue();
    }
    return false;
  }

 private:
  // What changes the columns' contents: fitted once the changes of this
  // turn of the event loop are done (not only when the view paints).
  void mark() {
    dirty_ = true;
    growDue_ = true;  // its rows or cells changed
    queue();
  }

  void queue() {
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          queued_ = false;
          if (dirty_) fit();
          growIfDue();
        },
        Qt::QueuedConnection);
  }

  // The window grows with the columns as the view is first shown and after
  // its rows changed, as far as the window may.
  void growIfDue() {
    if (!grows_ || !growDue_ || !view_->isVisible()) return;
    growDue_ = false;
    QWidget *window = view_->window();
    tevqHandSizeWatch::watch(window);
    if (window->property(kSizedByHand).toBool()) return;
    QWidget *parent = view_->parentWidget();
    QLayout *placing = parent ? parent->layout() : nullptr;
    if (!placing) return;
    const int beyond = columnsBeyondView(view_, columnsWidth());
    const int more = std::min(beyond, largestWindowWidth(window) - window->width());
    if (more <= 0) return;
    if (!placing->inherits("tevqDesignLayout")) {
      window->resize(window->width() + more, window->height());
      return;
    }
    // Placed at a fixed rectangle: the layout gives the view the room, and
    // the window grows as the layout asks.
    const int room = view_->width() + more;
    if (room <= view_->property(kColumnsRoom).toInt()) return;
    view_->setProperty(kColumnsRoom, room);
    placing->invalidate();
    placing->activate();
    if (window != parent && window->layout()) window->layout()->activate();
  }

  // The columns side by side: each as wide as it is. A column that Qt
  // stretches over the rest of the view is as wide as it needs while it
  // fills the view (it shrinks with the view then), and as it is while the
  // columns reach past the view (Qt keeps it no narrower then).
  int columnsWidth() const {
    QHeaderView *h = columnFitHeader(view_);
    if (!h) return 0;
    const bool fills = h->length() <= view_->viewport()->width();
    int width = 0;
    const int last = lastVisual(h);
    for (int v = 0; v < h->count(); ++v) {
      const int i = h->logicalIndex(v);
      if (h->isSectionHidden(i)) continue;
      const bool stretched = (h->stretchLastSection() && v == last) ||
                             h->sectionResizeMode(i) == QHeaderView::Stretch;
      width += stretched && fills ? need(i) : std::max(h->sectionSize(i), need(i));
    }
    return width;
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
  bool grows_ = false;        // the window grows with the columns
  bool growDue_ = true;       // not grown since the view was made or its rows changed
  bool treeWatched_ = false;  // expanding and collapsing are watched
};

tevqColumnFitter *columnFitterOf(const QAbstractItemView *view) {
  if (!view) return nullptr;
  for (QObject *o : view->children())
    if (auto *f = dynamic_cast<tevqColumnFitter *>(o)) return f;
  return nullptr;
}

}  // namespace

void tevq_keepColumnsFitted(QAbstractItemView *view) {
  if (!view || view->property(kColumnFitter).toBool()) return;
  view->setProperty(kColumnFitter, true);
  new tevqColumnFitter(view);  // a child of the view
}

int tevq_fittedColumnNeed(const QAbstractItemView *view, int column) {
  const tevqColumnFitter *f = columnFitterOf(view);
  return f ? f->need(column) : 0;
}

void tevq_growWindowWithColumns(QAbstractItemView *view) {
  if (!view) return;
  tevq_keepColumnsFitted(view);
  if (tevqColumnFitter *f = columnFitterOf(view)) f->growWindow();
}

int tevq_columnsRoom(const QWidget *view) {
  return view ? view->property(kColumnsRoom).toInt() : 0;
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
