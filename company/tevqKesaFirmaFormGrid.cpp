#include "tevqKesaFirmaFormGrid.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>

#include "tevqTextArea.h"

namespace {

// The property that holds the room of a field kept short.
constexpr char kShortRoom[] = "keShortRoom";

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

}  // namespace

tevqKesaFirmaFormGrid::tevqKesaFirmaFormGrid(QWidget *window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

tevqKesaFirmaFormGrid *tevqKesaFirmaFormGrid::attach(QWidget *window) {
  if (!window) return nullptr;
  auto *grid = window->findChild<tevqKesaFirmaFormGrid *>(QString(), Qt::FindDirectChildrenOnly);
  if (!grid) grid = new tevqKesaFirmaFormGrid(window);
  grid->update();
  return grid;
}

void tevqKesaFirmaFormGrid::keepShort(QLineEdit *field, const QString &room) {
  if (!field || room.isEmpty()) return;
  const bool fresh = field->property(kShortRoom).toString().isEmpty();
  field->setProperty(kShortRoom, room);
  if (fresh) new ShortFit(field);
  fitShort(field);
}

void tevqKesaFirmaFormGrid::update() {
  pending_ = false;
  if (!window_) return;
  // The labels of the label column of every form of this window; a row
  // that spans the form (a check box, a caption above its field) has none.
  QList<QLabel *> labels;
  int widest = 0;
  for (QFormLayout *form : window_->findChildren<QFormLayout *>()) {
    QWidget *owner = form->parentWidget();
    if (!owner || owner->window() != window_) continue;
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
      auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
      if (!label || label->isHidden()) continue;
      labels.append(label);
      // (A label's size hint is what its text needs, whatever its minimum.)
      widest = std::max(widest, label->sizeHint().width());
    }
  }
  for (QLabel *label : labels) {
    label->installEventFilter(this);
    label->setMinimumWidth(widest);
  }
}

void tevqKesaFirmaFormGrid::updateSoon() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, &tevqKesaFirmaFormGrid::update);
}

bool tevqKesaFirmaFormGrid::eventFilter(QObject *watched, QEvent *event) {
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
