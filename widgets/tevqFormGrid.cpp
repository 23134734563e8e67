#include "tevqFormGrid.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>

#include "tevqDesignLayout.h"
#include "tevqPageScroll.h"
#include "tevqTextArea.h"

namespace {

// The property that holds the room of a field kept short.
constexpr char kShortRoom[] = "keShortRoom";
// The property of a field that holds the longest value it shows whole.
constexpr char kLeastRoom[] = "keLeastRoom";
// The property of a field whose width follows its font.
constexpr char kFitted[] = "keFitted";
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
  if (const QString least = e->property(kLeastRoom).toString(); !least.isEmpty())
    e->setMinimumWidth(widthShowing(e, least));
  const QString room = e->property(kShortRoom).toString();
  if (room.isEmpty()) return;
  const int least = widthShowing(e, room);
  e->setMinimumWidth(least);
  e->setMaximumWidth(std::max(least, widthShowing(e, e->displayText())));
}

// Takes a field's width again when what it depends on changes: its font,
// its style, its frame (read-only or not), its value.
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
// the page is polished (with its window, before the window is first laid
// out) and again when it is first shown (it is made before it is put into
// its window).
class JoinOnShow : public QObject {
 public:
  explicit JoinOnShow(QWidget *page) : QObject(page), page_(page) {
    page->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == page_ && event->type() == QEvent::Polish) {
      tevqFormGrid::attach(page_->window());
    } else if (watched == page_ && event->type() == QEvent::Show) {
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

// A caption of more characters than this wraps within the column the
// shorter captions of the window ask for: beside them, it would move every
// field of the window away from its caption.
constexpr int kLongLabel = 24;
// The property of a label wrapped so.
constexpr char kWrapped[] = "keWrappedLabel";

bool isLongLabel(const QLabel *label) {
  if (label->property(kWrapped).toBool()) return true;
  const QString text = label->text();
  if (label->wordWrap() || text.contains(QLatin1Char('\n')) ||
      label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
    return false;
  return text.size() > kLongLabel;
}

// The room of the longest word of a label: it wraps at its blanks only.
int longestWord(const QLabel *label) {
  int widest = 0;
  for (const QString &word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    widest = std::max(widest, label->fontMetrics().horizontalAdvance(word));
  return widest + 2 * label->margin() + 2 * label->frameWidth();
}

// A page of a stacked widget laid out by a form (or a grid sharing its
// label column): where its labels start and how far its fields stand after
// them.
struct FormPage {
  int labelX = -1;
  int spacing = 0;
};

FormPage formPage(QWidget *page) {
  FormPage f;
  QLayout *layout = tevqPageScroll::content(page)->layout();
  if (auto *form = qobject_cast<QFormLayout *>(layout)) {
    f.spacing = form->horizontalSpacing();
  } else if (auto *grid = qobject_cast<QGridLayout *>(layout);
             grid && grid->property(kLabelColumn).isValid() &&
             grid->property(kLabelColumn).toInt() == 0) {
    f.spacing = grid->horizontalSpacing();
  } else {
    return f;
  }
  f.labelX = layout->contentsMargins().left();
  return f;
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
  field->setProperty(kShortRoom, room);
  if (!field->property(kFitted).toBool()) new ShortFit(field);
  field->setProperty(kFitted, true);
  fitShort(field);
}

void tevqFormGrid::giveRoom(QLineEdit *field, const QString &longest) {
  if (!field || longest.isEmpty()) return;
  field->setProperty(kLeastRoom, longest);
  if (!field->property(kFitted).toBool()) new ShortFit(field);
  field->setProperty(kFitted, true);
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
  // Long captions wrap where there are short ones beside them.
  QList<QLabel *> wrapped;
  for (QLabel *label : labels)
    if (isLongLabel(label)) wrapped.append(label);
  if (wrapped.size() == labels.size()) wrapped.clear();
  int widest = 0;
  // (A label's size hint is what its text needs, whatever its minimum.)
  for (const QLabel *label : labels)
    widest = std::max(widest, wrapped.contains(label) ? longestWord(label) : label->sizeHint().width());
  // Pages of one stacked widget (a tab widget's, a wizard's steps) laid out
  // at fixed positions beside pages laid out by forms: one field line for
  // all, as far on as the furthest of them asks.
  struct Stack {
    QList<QWidget *> placed;
    int placedLine = -1;
    FormPage form;
  };
  QList<Stack> stacks;
  for (QStackedWidget *stack : window_->findChildren<QStackedWidget *>()) {
    if (stack->window() != window_) continue;
    Stack s;
    for (int i = 0; i < stack->count(); ++i) {
      QWidget *page = stack->widget(i);
      if (const FormPage f = formPage(page); f.labelX >= 0) {
        if (s.form.labelX < 0 || f.labelX + f.spacing > s.form.labelX + s.form.spacing) s.form = f;
      } else if (const int line = tevqDesignLayout::ownFieldLine(page); line >= 0) {
        s.placed.append(page);
        s.placedLine = std::max(s.placedLine, line);
      }
    }
    if (s.form.labelX < 0 || s.placed.isEmpty()) continue;
    widest = std::max(widest, s.placedLine - s.form.labelX - s.form.spacing);
    stacks.append(s);
  }
  for (const Stack &s : stacks)
    for (QWidget *page : s.placed)
      tevqDesignLayout::followForms(page, s.form.labelX + widest + s.form.spacing);
  for (QLabel *label : labels) {
    label->installEventFilter(this);
    label->setMinimumWidth(widest);
  }
  // (A form gives a caption the height of one line: a wrapped one asks for
  // its lines.)
  for (QLabel *label : wrapped) {
    label->setProperty(kWrapped, true);
    label->setWordWrap(true);
    label->setMaximumWidth(widest);
    label->setMinimumHeight(label->heightForWidth(widest));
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
