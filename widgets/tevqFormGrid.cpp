#include "tevqFormGrid.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>

#include "tevqTextArea.h"

namespace {

// The property that holds the room of a field kept short.
constexpr char kShortRoom[] = "keShortRoom";
// The property of a grid layout that holds the column of its labels.
constexpr char kLabelColumn[] = "keLabelColumn";

// The width a field needs to show text whole: the text's advance, a pixel
// for the cursor after it, and what the field keeps around its text area.
int widthShowing(const QLineEdit *e, const QString &text) {
  const QRect probe(0, 0, 400, std::max(e->sizeHint().height(), e->fontMetrics().height()));
  const int around = probe.width() - tevq_lineEditTextArea(e, probe).width();
  return e->fontMetrics().horizontalAdvance(text) + 1 + around;
}

void fitShort(QLineEdit *e) {
  const QString room = e->property(kShortRoom).toString();
  if (room.isEmpty()) return;
  const int least = widthShowing(e, room);
  e->setMinimumWidth(least);
  e->setMaximumWidth(std::max(least, widthShowing(e, e->displayText())));
}

// Takes a short field's width again when what it depends on changes: its
// font, its style, its frame (read-only or not), its value.
class ShortFit : public QObject {
 public:
  explicit ShortFit(QLineEdit *e) : QObject(e), field_(e) {
    e->installEventFilter(this);
    QObject::connect(e, &QLineEdit::textChanged, this, [this] { fitShort(field_); });
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::ReadOnlyChange:
        if (watched == field_) fitShort(field_);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit *field_;  // the parent
};

// Joins a page's shared label column to the form grid of its window when
// the page is first shown (it is made before it is put into its window).
class JoinOnShow : public QObject {
 public:
  explicit JoinOnShow(QWidget *page) : QObject(page), page_(page) {
    page->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == page_ && event->type() == QEvent::Show) {
      page_->removeEventFilter(this);
      tevqFormGrid::attach(page_->window());
      deleteLater();
    }
    return false;
  }

 private:
  QWidget *page_;  // the parent
};

// The labels of a form's label column; a row that spans the form (a check
// box, a caption above its field) has none.
void formLabels(QFormLayout *form, QList<QLabel *> *labels) {
  for (int row = 0; row < form->rowCount(); ++row) {
    QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
    if (auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr)
      labels->append(label);
  }
}

// The labels in the label column of a grid; a widget spanning that column
// and the next (a section title) is none.
void gridLabels(QGridLayout *grid, int column, QList<QLabel *> *labels) {
  for (int i = 0; i < grid->count(); ++i) {
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(i, &row, &col, &rows, &cols);
    if (col != column || cols != 1) continue;
    if (auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget())) labels->append(label);
  }
}

}  // namespace

tevqFormGrid::tevqFormGrid(QWidget *window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

tevqFormGrid *tevqFormGrid::attach(QWidget *window) {
  if (!window) return nullptr;
  auto *grid = window->findChild<tevqFormGrid *>(QString(), Qt::FindDirectChildrenOnly);
  if (!grid) grid = new tevqFormGrid(window);
  grid->update();
  return grid;
}

void tevqFormGrid::shareLabelColumn(QGridLayout *grid, int column) {
  if (!grid || !grid->parentWidget()) return;
  const bool fresh = !grid->property(kLabelColumn).isValid();
  grid->setProperty(kLabelColumn, column);
  if (fresh) new JoinOnShow(grid->parentWidget());
}

void tevqFormGrid::keepShort(QLineEdit *field, const QString &room) {
  if (!field || room.isEmpty()) return;
  const bool fresh = field->property(kShortRoom).toString().isEmpty();
  field->setProperty(kShortRoom, room);
  if (fresh) new ShortFit(field);
  fitShort(field);
}

void tevqFormGrid::update() {
  pending_ = false;
  if (!window_) return;
  // The labels of the label column of every form of this window and of
  // every grid that shares it.
  QList<QLabel *> labels;
  for (QFormLayout *form : window_->findChildren<QFormLayout *>()) {
    QWidget *owner = form->parentWidget();
    if (owner && owner->window() == window_) formLabels(form, &labels);
  }
  for (QGridLayout *grid : window_->findChildren<QGridLayout *>()) {
    QWidget *owner = grid->parentWidget();
    const QVariant column = grid->property(kLabelColumn);
    if (owner && owner->window() == window_ && column.isValid())
      gridLabels(grid, column.toInt(), &labels);
  }
  labels.removeIf([](const QLabel *label) { return label->isHidden(); });
  int widest = 0;
  // (A label's size hint is what its text needs, whatever its minimum.)
  for (const QLabel *label : labels) widest = std::max(widest, label->sizeHint().width());
  for (QLabel *label : labels) {
    label->installEventFilter(this);
    label->setMinimumWidth(widest);
  }
}

void tevqFormGrid::updateSoon() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, &tevqFormGrid::update);
}

bool tevqFormGrid::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::Show:
      if (watched == window_) update();
      break;
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
      updateSoon();
      break;
    default:
      break;
  }
  return false;
}
