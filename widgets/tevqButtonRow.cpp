#include "tevqButtonRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "tevqDesignLayout.h"
#include "tevq_text.h"

namespace {

QString plain_text(const QPushButton *b) {
  QString t = b->text();
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return t.trimmed();
}

// The room the button's text needs: its advance, the style's margins and
// the picture beside it.
int text_width(const QPushButton *b) {
  const QString text = plain_text(b);
  if (text.isEmpty()) return 0;
  const QStyle *s = b->style();
  int need = b->fontMetrics().horizontalAdvance(text) +
             2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
             2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
  if (!b->icon().isNull()) need += b->iconSize().width() + 4;
  return need;
}

// A box that leaves the default button as the window's code set it: a
// QDialogButtonBox makes its first accepting button the default when it is
// shown, which would let Return close windows that take Return for moving
// from field to field.
class KeepDefaultBox : public QDialogButtonBox {
 public:
  explicit KeepDefaultBox(QWidget *parent) : QDialogButtonBox(parent) {}

 protected:
  bool event(QEvent *event) override {
    if (event->type() != QEvent::Show) return QDialogButtonBox::event(event);
    std::vector<std::pair<QPointer<QPushButton>, bool>> before;
    QWidget *w = window();
    for (QPushButton *b : w->findChildren<QPushButton *>()) before.emplace_back(b, b->isDefault());
    const bool handled = QDialogButtonBox::event(event);
    for (auto &[b, on] : before)
      if (b && b->isDefault() != on) b->setDefault(on);
    return handled;
  }
};

// The row follows where the window's code moves one of its buttons later
// (below a part it shows): the code speaks in the window's coordinates, which
// lie outside the row, while the row's own layout keeps the buttons in it.
class RowFollower : public QObject {
 public:
  RowFollower(QWidget *strip, const QRect &design)
      : QObject(strip), strip_(strip), design_(design) {}
  void follow(QPushButton *b) {
    offset_[b] = b->y() - design_.y();
    b->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() != QEvent::Move && e->type() != QEvent::Resize) return false;
    auto *b = static_cast<QPushButton *>(o);
    auto at = offset_.find(b);
    QWidget *holder = b->parentWidget();
    if (at == offset_.end() || !holder || holder->rect().contains(b->geometry())) return false;
    // A move within the row's height reads the button's place in the row
    // (its right neighbour's width): the row places it again.
    if (b->y() >= holder->height() && b->y() - at->second != design_.y()) {
      design_.moveTop(b->y() - at->second);
      strip_->setGeometry(design_);
      if (QWidget *w = strip_->parentWidget(); w && w->layout()) w->layout()->invalidate();
    }
    // Back into the row.
    for (QWidget *w = holder; w; w = w == strip_ ? nullptr : w->parentWidget())
      if (w->layout()) w->layout()->invalidate();
    return false;
  }

 private:
  QWidget *strip_;
  QRect design_;
  std::map<QPushButton *, int> offset_;  // a button's top below the row's
};

}  // namespace

QDialogButtonBox::ButtonRole tevqButtonRowRole(const QPushButton *b, bool inRowWithOk) {
  const QString t = plain_text(b).toLower();
  auto is = [&t](std::initializer_list<const char *> texts) {
    for (const char *s : texts)
      if (t == tevq_l1(s)) return true;
    return false;
  };
  if (is({"ok"})) return QDialogButtonBox::AcceptRole;
  if (is({"übernehmen"}))
    return inRowWithOk ? QDialogButtonBox::ApplyRole : QDialogButtonBox::AcceptRole;
  if (is({"speichern", "fertigstellen", "fertig"})) return QDialogButtonBox::AcceptRole;
  if (is({"abbrechen", "abbruch", "schließen", "beenden", "ende"}))
    return QDialogButtonBox::RejectRole;
  if (is({"ja"})) return QDialogButtonBox::YesRole;
  if (is({"nein"})) return QDialogButtonBox::NoRole;
  if (is({"hilfe"})) return QDialogButtonBox::HelpRole;
  if (b->isDefault()) return QDialogButtonBox::AcceptRole;
  return QDialogButtonBox::ActionRole;
}

QDialogButtonBox *tevqGatherButtonRow(QWidget *window) {
  if (!window || window->layout()) return nullptr;
  std::vector<QPushButton *> buttons;
  int othersBottom = INT_MIN, hiddenBottom = INT_MIN;
  for (QObject *o : window->children()) {
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w->isWindow() || tevqDesignLayout::isLeftAlone(w)) continue;
    if (auto *b = qobject_cast<QPushButton *>(w)) {
      buttons.push_back(b);
      continue;
    }
    if (w->isHidden())
      hiddenBottom = std::max(hiddenBottom, w->geometry().bottom());
    else
      othersBottom = std::max(othersBottom, w->geometry().bottom());
  }
  // The lowest shown button gives the row; the others of its height join it,
  // hidden ones too (shown later, they stand in the row).
  QPushButton *lowest = nullptr;
  for (QPushButton *b : buttons)
    if (!b->isHidden() && (!lowest || b->y() > lowest->y())) lowest = b;
  if (!lowest || lowest->y() <= othersBottom) return nullptr;
  // A window that shows a part below or beside its buttons later moves them
  // itself.
  if (hiddenBottom >= lowest->y()) return nullptr;
  // So does a window of fixed size that holds a hidden part: it changes its
  // size and moves its buttons when it shows it.
  if (hiddenBottom != INT_MIN && window->minimumSize() == window->maximumSize()) return nullptr;
  const int top = lowest->y(), bottom = lowest->geometry().bottom();
  std::vector<QPushButton *> row;
  for (QPushButton *b : buttons) {
    if (b->y() > bottom || b->geometry().bottom() < top) continue;
    // A shown button that reaches up beside the fields is not of the row.
    if (!b->isHidden() && b->y() <= othersBottom) return nullptr;
    row.push_back(b);
  }
  std::stable_sort(row.begin(), row.end(),
                   [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });

  // The window's design size, as its layout will take it.
  QSize design = window->size();
  if (!window->testAttribute(Qt::WA_Resized)) {
    const QRect r = window->childrenRect();
    design = QSize(r.right() + 1 + std::max(r.left(), 0), r.bottom() + 1 + std::max(r.top(), 0));
    window->resize(design);
  }
  int left = INT_MAX, right = INT_MIN, rowTop = INT_MAX, rowBottom = INT_MIN;
  for (QPushButton *b : row) {
    left = std::min(left, b->x());
    right = std::max(right, b->geometry().right());
    if (b->isHidden()) continue;
    rowTop = std::min(rowTop, b->y());
    rowBottom = std::max(rowBottom, b->geometry().bottom());
  }
  const bool withOk = std::any_of(row.cbegin(), row.cend(), [](const QPushButton *b) {
    return plain_text(b).compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
  });

  // Moving a button takes the focus from it: it goes back where it was.
  QWidget *focus = window->focusWidget();

  auto *strip = new QWidget(window);
  strip->setObjectName(QStringLiteral("tevq_button_row"));
  auto *lay = new QHBoxLayout(strip);
  lay->setContentsMargins(0, 0, std::max(0, design.width() - 1 - right), 0);
  auto *box = new KeepDefaultBox(strip);
  const QRect at(left, rowTop, std::max(1, design.width() - left), rowBottom - rowTop + 1);
  auto *follower = new RowFollower(strip, at);
  for (QPushButton *b : row) {
    follower->follow(b);
    // As wide as drawn where its text fits, narrower than the style's
    // least button only where it was drawn so.
    b->setMinimumWidth(std::max({b->minimumWidth(), b->width(), text_width(b)}));
    b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
    const QDialogButtonBox::ButtonRole role = tevqButtonRowRole(b, withOk);
    const bool leftHalf = b->x() + b->width() / 2 < design.width() / 2;
    const bool hidden = b->isHidden();
    if (role == QDialogButtonBox::ActionRole && leftHalf) {
      b->setParent(strip);
      lay->addWidget(b);
    } else {
      box->addButton(b, role);
    }
    b->setHidden(hidden);
  }
  lay->addWidget(box, 1);
  if (focus && std::find(row.cbegin(), row.cend(), focus) != row.cend()) focus->setFocus();
  strip->setGeometry(at);
  return box;
}
