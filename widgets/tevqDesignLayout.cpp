#include "tevqDesignLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVariant>
#include <QWidgetItem>

#include <algorithm>
#include <climits>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tevQLineEdit.h"
#include "tevqColumnFit.h"
#include "tevqPageScroll.h"
#include "tevqTextArea.h"

namespace {

constexpr const char *kLeftAlone = "tevq_design_left_alone";
constexpr const char *kPlacedAt = "tevq_design_placed_at";
constexpr const char *kRoomFor = "tevq_design_room_for";
constexpr const char *kRightEdge = "tevq_design_right_edge";
// Set on a page by followForms: the field line of the form pages beside it.
constexpr const char *kFormLine = "tevq_design_form_line";
// Set on a page by setRowPitch: the pitch its rows are drawn at.
constexpr const char *kRowPitch = "tevq_design_row_pitch";
// Set on a page by setSecondColumn: where its second column starts.
constexpr const char *kSecondColumn = "tevq_design_second_column";
// In the least arrangement, the distance two lines keep where nothing
// between them asks for more (a little indent stays an indent).
constexpr int kLeastStep = 12;
// Between the first column and the second one below it.
constexpr int kColumnGap = 10;
// In one column, a gap between rows taller than this is a row left empty
// (its children hidden): it closes up to the gap between two rows.
constexpr int kEmptyRow = 20;
constexpr int kRowGap = 4;

QString without_mnemonics(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

int line_height(const QWidget *w) { return w->fontMetrics().height(); }

// The room of a wrapped text's longest word.
int longest_word(const QLabel *l) {
  int widest = 0;
  for (const QString &word : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    widest = std::max(widest, l->fontMetrics().horizontalAdvance(word));
  return widest + 2 * l->margin() + 2 * l->frameWidth();
}

bool left_alone(const QWidget *w) { return w->property(kLeftAlone).toBool(); }

// The page a layout's widget is the design of: the widget itself, or the
// page whose scrolling body it is (tevqPageScroll).
const QWidget *design_page(const QWidget *w) {
  if (const QWidget *page = tevqPageScroll::pageOf(w)) return page;
  return w;
}

// The design layout of a page, in the page itself or in its scrolling body.
tevqDesignLayout *page_layout(QWidget *page) {
  return page ? qobject_cast<tevqDesignLayout *>(tevqPageScroll::content(page)->layout()) : nullptr;
}

// A field made for a few characters (a postal code, a month, a year, a
// number of a few digits): the longest value it takes has so many
// characters, digits only or not. length 0: a field for texts of any length.
struct ShortForm {
  int length = 0;
  bool digits = false;
  // Its values have this length (a mask, a pattern, a range, a date, a
  // code of a few characters): room for the longest even while empty. A
  // field limited to up to ten characters only (an amount, hours) takes a
  // value of a few characters as often and keeps the room its design gives.
  bool exact = true;
};

constexpr int kShortLength = 10;
// A field limited to this many characters holds a code of its own length
// (a postal code, a year, a month).
constexpr int kCodeLength = 6;

bool digits_only(const QString &chars) {
  for (QChar c : chars)
    if (!c.isDigit() && !QStringLiteral(".,:/-+ ").contains(c)) return false;
  return !chars.isEmpty();
}

// The longest text an input mask takes, its characters digits only or not.
ShortForm mask_form(const QString &mask) {
  ShortForm f{0, true};
  const QString body = mask.section(QLatin1Char(';'), 0, 0);
  for (int i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
    } else if (QStringLiteral("AaNnXx").contains(c)) {
      f.digits = false;
    }
    ++f.length;
  }
  return f;
}

// The longest text a simple pattern matches (a postal code's "\\d{5}");
// length 0 where it has no bound or is not that simple.
ShortForm pattern_form(const QString &pattern) {
  ShortForm f{0, true};
  QString p = pattern;
  if (p.startsWith(QLatin1Char('^'))) p.remove(0, 1);
  if (p.endsWith(QLatin1Char('$'))) p.chop(1);
  int i = 0;
  while (i < p.size()) {
    bool digit = false;
    const QChar c = p[i];
    if (c == QLatin1Char('\\') && i + 1 < p.size()) {
      const QChar e = p[i + 1];
      digit = e == QLatin1Char('d') || !e.isLetter();
      i += 2;
    } else if (c == QLatin1Char('[')) {
      const int end = p.indexOf(QLatin1Char(']'), i + 1);
      if (end < 0) return {};
      const QString set = p.mid(i + 1, end - i - 1);
      digit = digits_only(QString(set).remove(QLatin1Char('-')));
      i = end + 1;
    } else if (QStringLiteral("()|*+?{").contains(c)) {
      return {};
    } else {
      digit = !c.isLetter();
      ++i;
    }
    int count = 1;
    if (i < p.size() && p[i] == QLatin1Char('?')) {
      ++i;
    } else if (i < p.size() && p[i] == QLatin1Char('{')) {
      const int end = p.indexOf(QLatin1Char('}'), i);
      if (end < 0) return {};
      bool ok = false;
      count = p.mid(i + 1, end - i - 1).section(QLatin1Char(','), -1).toInt(&ok);
      if (!ok) return {};
      i = end + 1;
    } else if (i < p.size() && (p[i] == QLatin1Char('*') || p[i] == QLatin1Char('+'))) {
      return {};
    }
    f.length += count;
    f.digits = f.digits && digit;
  }
  return f;
}

int number_length(double v) {
  return static_cast<int>(QString::number(static_cast<long long>(std::fabs(v))).size()) +
         (v < 0 ? 1 : 0);
}

ShortForm short_form(const QLineEdit *e) {
  ShortForm f;
  auto take = [&f](ShortForm g) {
    if (g.length <= 0) return;
    f.exact = f.length > 0 ? (f.exact || g.exact) : g.exact;
    f.length = f.length > 0 ? std::min(f.length, g.length) : g.length;
    f.digits = f.digits || g.digits;
  };
  if (!e->inputMask().isEmpty()) take(mask_form(e->inputMask()));
  if (auto *v = qobject_cast<const QIntValidator *>(e->validator())) {
    take({std::max(number_length(v->bottom()), number_length(v->top())), true});
  } else if (auto *v = qobject_cast<const QDoubleValidator *>(e->validator())) {
    if (std::fabs(v->top()) < 1e10 && std::fabs(v->bottom()) < 1e10 && v->decimals() < 10)
      take({std::max(number_length(v->bottom()), number_length(v->top())) +
                (v->decimals() > 0 ? v->decimals() + 1 : 0),
            true});
  } else if (auto *v = qobject_cast<const QRegularExpressionValidator *>(e->validator())) {
    take(pattern_form(v->regularExpression().pattern()));
  }
  if (e->maxLength() <= kShortLength) {
    bool digits = false;
    if (auto *t = qobject_cast<const tevQLineEdit *>(e))
      digits = t->isNumeric() || t->type() == tevQLineEdit::Date ||
               (t->validChars() && digits_only(QString::fromLatin1(t->validChars())));
    take({e->maxLength(), digits, e->maxLength() <= kCodeLength});
  }
  return f.length <= kShortLength ? f : ShortForm{};
}

// A date field's longest value in its display format ("%d.%m.%Y":
// "00.00.0000"); empty where the field is no date field of a known format.
QString date_value(const QLineEdit *e) {
  auto *t = qobject_cast<const tevQLineEdit *>(e);
  if (!t || t->type() != tevQLineEdit::Date || !t->dateFormat()) return {};
  QString value;
  for (const char *c = t->dateFormat(); *c; ++c) {
    if (*c != '%') {
      value += QLatin1Char(*c);
    } else if (c[1] == 'd' || c[1] == 'm' || c[1] == 'y' || c[1] == 'H' || c[1] == 'M') {
      value += QStringLiteral("00");
      ++c;
    } else if (c[1] == 'Y') {
      value += QStringLiteral("0000");
      ++c;
    } else {
      return {};
    }
  }
  return value.size() <= e->maxLength() ? value : QString();
}

// The advance of the longest value of a field for a few characters in its
// font; 0 for a field for texts of any length.
int short_value_advance(const QLineEdit *e) {
  const ShortForm f = short_form(e);
  if (f.length <= 0) return 0;
  const QFontMetrics fm = e->fontMetrics();
  if (const QString date = date_value(e); !date.isEmpty()) return fm.horizontalAdvance(date);
  if (!f.exact) return 0;
  int widest = 0;
  for (char c = '0'; c <= '9'; ++c) widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(c)));
  if (!f.digits) {
    const auto *t = qobject_cast<const tevQLineEdit *>(e);
    if (t && t->validChars()) {
      for (const char *c = t->validChars(); *c; ++c)
        widest = std::max(widest, fm.horizontalAdvance(QChar::fromLatin1(*c)));
    } else {
      widest = std::max(widest, fm.averageCharWidth());
    }
  }
  return f.length * widest;
}

bool is_short_field(const QWidget *w) {
  auto *e = qobject_cast<const QLineEdit *>(w);
  return e && short_form(e).length > 0;
}

// The room a child needs in its own font to show its text whole; 0 where the
// child asks for nothing in that direction. A container laid out at fixed
// positions asks for the room of its design (least: the least room it
// takes, its fields shrunk, its second column below the first).
QSize text_need(QWidget *w, const QSize &design, bool least = false) {
  // A list that grows with its columns asks for their room.
  if (qobject_cast<QAbstractItemView *>(w)) {
    // Or the least width its code gave it for the values it will hold.
    const int room = std::max(tevq_columnsRoom(w), w->minimumWidth());
    return room > 0 ? QSize(room, 0) : QSize();
  }
  if (!least && qobject_cast<tevqDesignLayout *>(w->layout()))
    return w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(QSize(0, 0));
  if (qobject_cast<QTabWidget *>(w) || qobject_cast<QStackedWidget *>(w) || w->layout())
    return w->minimumSizeHint().expandedTo(QSize(0, 0));
  if (auto *l = qobject_cast<QLabel *>(w)) {
    if (l->text().isEmpty()) return {};
    // A wrapped text takes the lines it needs at the width it was drawn
    // with (least: at the width of its longest word).
    if (l->wordWrap()) {
      const int width = least ? std::min(longest_word(l), design.width()) : design.width();
      return {0, width > 0 ? l->heightForWidth(width) : 0};
    }
    const QSize hint = l->sizeHint();
    const bool one_line = !l->text().contains(QLatin1Char('\n')) &&
                          !l->text().contains(QLatin1String("<br"), Qt::CaseInsensitive);
    // A rich text's line is as high as its document lays it out, which may
    // be more than the font's line.
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    return {hint.width(), one_line && !rich ? line_height(l) : hint.height()};
  }
  if (auto *b = qobject_cast<QPushButton *>(w)) {
    const QString text = without_mnemonics(b->text());
    if (text.isEmpty()) return {};
    const QStyle *s = b->style();
    int need = b->fontMetrics().horizontalAdvance(text) +
               2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
               2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    return {need, line_height(b) + 2};
  }
  if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
    auto *b = static_cast<QAbstractButton *>(w);
    if (b->text().isEmpty()) return {};
    const bool check = qobject_cast<QCheckBox *>(w) != nullptr;
    const int indicator = b->style()->pixelMetric(
        check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight, nullptr, b);
    return {b->sizeHint().width(), std::max(line_height(b), indicator)};
  }
  if (auto *g = qobject_cast<QGroupBox *>(w)) {
    const QString title = without_mnemonics(g->title());
    if (title.isEmpty()) return {};
    int need = g->fontMetrics().horizontalAdvance(title) + 16;
    if (g->isCheckable()) need += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) + 4;
    return {need, 0};
  }
  // A field shows its value whole: the value's advance (a pixel more for
  // the cursor after it) with what the field keeps around its text area.
  // A field given the room of a value of its form, and a field for a few
  // characters, have the room of their longest value even empty.
  if (auto *e = qobject_cast<QLineEdit *>(w)) {
    const QString value = e->displayText();
    const QString room = e->property(kRoomFor).toString();
    const int longest = room.isEmpty() ? short_value_advance(e) : 0;
    if ((value.isEmpty() && room.isEmpty() && longest == 0) || design.width() <= 0)
      return {0, line_height(w) + 4};
    const QRect rect(QPoint(), design);
    const int around = design.width() - tevq_lineEditTextArea(e, rect).width();
    const int advance = std::max({e->fontMetrics().horizontalAdvance(value),
                                  e->fontMetrics().horizontalAdvance(room), longest});
    return {advance + 1 + around, line_height(w) + 4};
  }
  // A selection whose room is given in characters (Qt's minimum contents
  // length) has that room for its entries up front, whichever is chosen: a
  // longer entry is elided rather than widening the window on choice.
  if (auto *b = qobject_cast<QComboBox *>(w)) {
    const bool byLength =
        b->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon;
    const QString value = b->currentText();
    if (b->isEditable() || (!byLength && value.isEmpty()) || design.width() <= 0)
      return {0, line_height(w) + 4};
    const QRect rect(QPoint(), design);
    const int around = design.width() - tevq_comboBoxTextArea(b, rect).width();
    const QFontMetrics fm = b->fontMetrics();
    if (!byLength) return {fm.horizontalAdvance(value) + around, line_height(w) + 4};
    int widest = 0;
    for (int i = 0; i < b->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(b->itemText(i)));
    const int room = b->minimumContentsLength() * fm.horizontalAdvance(QLatin1Char('x'));
    return {std::min(widest, room) + around, line_height(w) + 4};
  }
  if (qobject_cast<QAbstractSpinBox *>(w)) return {0, line_height(w) + 4};
  return {};
}

// The fewest characters a field for texts of any length keeps room for
// where its window is narrower than its design (its value, when longer,
// still has its room).
constexpr int kLeastFieldChars = 10;

// How narrow a child may become where its window is narrower than its
// design: the room of its text or value (need), a field for texts at least
// that of a few characters; a child without text of its own (a picture, a
// text box, a table that does not grow with its columns) keeps its design.
int least_width(QWidget *w, const QRect &design, int need) {
  if (auto *l = qobject_cast<QLabel *>(w); l && l->wordWrap() && !l->text().isEmpty())
    return std::min(longest_word(l), design.width());
  // A container is as narrow as its own layout lets it be.
  if (w->layout() || qobject_cast<QTabWidget *>(w) || qobject_cast<QStackedWidget *>(w))
    return std::max(need, 0);
  // A list as narrow as its columns' titles and values let it be.
  if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
    const QHeaderView *h = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(v)) h = tree->header();
    if (auto *table = qobject_cast<QTableView *>(v)) h = table->horizontalHeader();
    if (!h || !v->model()) return std::max(need, design.width());
    int columns = 0;
    for (int c = 0; c < h->count(); ++c)
      if (!h->isSectionHidden(c))
        columns += std::max({h->sectionSizeHint(c), v->sizeHintForColumn(c),
                             h->isHidden() ? 0 : h->minimumSectionSize()});
    const int around = 2 * static_cast<const QFrame *>(v)->frameWidth() +
                       v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    return std::max(need, std::min(design.width(), columns + around));
  }
  if (need <= 0 && !qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w))
    return design.width();
  if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w))
    return need;
  int around = 0;
  if (auto *e = qobject_cast<QLineEdit *>(w)) {
    if (is_short_field(e)) return std::max(need, 1);
    around = design.width() - tevq_lineEditTextArea(e, QRect(QPoint(), design.size())).width();
  } else if (auto *b = qobject_cast<QComboBox *>(w)) {
    around = design.width() - tevq_comboBoxTextArea(b, QRect(QPoint(), design.size())).width();
  } else {
    return design.width();
  }
  const int few = w->fontMetrics().averageCharWidth() * kLeastFieldChars + std::max(around, 0);
  return std::max(need, std::min(design.width(), few));
}

bool is_plain_container(const QWidget *w) {
  if (qobject_cast<const QGroupBox *>(w)) return true;
  if (w->inherits("tevQDialog") || w->inherits("tevQFrame")) return true;
  const char *cls = w->metaObject()->className();
  return strcmp(cls, "QWidget") == 0 || strcmp(cls, "QFrame") == 0;
}

bool has_placed_children(const QWidget *w) {
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (c && !c->isWindow() && !left_alone(c)) return true;
  }
  return false;
}

}  // namespace

void tevqDesignLayout::install(QWidget *w) {
  if (!w) return;
  if (!w->layout() && has_placed_children(w)) new tevqDesignLayout(w);
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow()) continue;
    if (is_plain_container(c)) {
      install(c);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(c)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (is_plain_container(tabs->widget(i))) install(tabs->widget(i));
    } else if (auto *stack = qobject_cast<QStackedWidget *>(c)) {
      for (int i = 0; i < stack->count(); ++i)
        if (is_plain_container(stack->widget(i))) install(stack->widget(i));
    } else if (auto *area = qobject_cast<QScrollArea *>(c)) {
      if (area->widget() && is_plain_container(area->widget())) install(area->widget());
    }
  }
}

void tevqDesignLayout::setLeftAlone(QWidget *child) {
  if (!child) return;
  child->setProperty(kLeftAlone, true);
  if (QWidget *p = child->parentWidget())
    if (auto *l = qobject_cast<tevqDesignLayout *>(p->layout())) {
      for (int i = 0; i < l->items_.size(); ++i)
        if (l->items_[i].item->widget() == child) {
          delete l->takeAt(i);
          break;
        }
    }
}

bool tevqDesignLayout::isLeftAlone(const QWidget *child) { return child && left_alone(child); }

void tevqDesignLayout::setReachesRightEdge(QWidget *child) {
  if (child) child->setProperty(kRightEdge, true);
}

QRect tevqDesignLayout::designOf(const QWidget *child) {
  if (!child) return QRect();
  if (QWidget *p = child->parentWidget())
    if (auto *l = qobject_cast<tevqDesignLayout *>(p->layout()))
      for (const Item &i : l->items_)
        if (i.item->widget() == child) return i.design;
  return child->geometry();
}

void tevqDesignLayout::setRoomFor(QLineEdit *field, const QString &value) {
  if (!field) return;
  field->setProperty(kRoomFor, value);
  if (QWidget *p = field->parentWidget())
    if (QLayout *l = p->layout()) l->invalidate();
}

bool tevqDesignLayout::placedHere(const QWidget *w, const QPoint &pos) {
  const QVariant at = w->property(kPlacedAt);
  return at.isValid() && at.toPoint() == pos;
}

int tevqDesignLayout::ownFieldLine(const QWidget *page) {
  const tevqDesignLayout *l = page_layout(const_cast<QWidget *>(page));
  if (!l) return -1;
  const std::map<int, int> &columns = l->fieldColumns();
  if (columns.empty()) return -1;
  // Only a page whose first column of fields has its labels on the page's
  // left edge, as a form has (fields after a table, or below a list on the
  // page's left edge, are none).
  const int first = columns.begin()->first;
  int left = INT_MAX;
  for (const Item &i : l->items_)
    if (const QWidget *w = i.item->widget(); w && !w->isHidden() && !left_alone(w))
      left = std::min(left, i.design.x());
  bool labelled = false;
  for (const Item &i : l->items_)
    if (const QWidget *w = i.item->widget();
        w && !w->isHidden() && qobject_cast<const QAbstractItemView *>(w) && i.design.x() == left)
      return -1;
  for (const Item &f : l->items_) {
    const QWidget *w = f.item->widget();
    if (!w || w->isHidden() || !isGridField(w) || f.design.x() != first) continue;
    for (const Item &i : l->items_)
      if (auto *label = qobject_cast<const QLabel *>(i.item->widget());
          label && !label->isHidden() && i.design.x() == left && i.design.y() == f.design.y())
        labelled = true;
  }
  return labelled ? first + columns.begin()->second : -1;
}

void tevqDesignLayout::followForms(QWidget *page, int fieldLine) {
  if (!page || page->property(kFormLine).toInt() == fieldLine) return;
  page->setProperty(kFormLine, fieldLine);
  if (tevqDesignLayout *l = page_layout(page)) l->invalidate();
}

void tevqDesignLayout::setRowPitch(QWidget *page, int designPitch) {
  if (!page || page->property(kRowPitch).toInt() == designPitch) return;
  page->setProperty(kRowPitch, designPitch);
  if (tevqDesignLayout *l = page_layout(page)) l->invalidate();
}

void tevqDesignLayout::setSecondColumn(QWidget *page, int designX) {
  if (!page || page->property(kSecondColumn).toInt() == designX) return;
  page->setProperty(kSecondColumn, designX);
  if (tevqDesignLayout *l = page_layout(page)) l->invalidate();
}

int tevqDesignLayout::formRowPitch(const QWidget *w) {
  if (!w) return 0;
  QStyle *style = w->style();
  // A form gives a row of a field the field's size hint: a line edit's,
  // as its style draws it in w's font (taken once a font and style).
  static std::map<std::pair<QString, QString>, int> fields;
  const std::pair<QString, QString> key(w->font().key(),
                                        QString::fromLatin1(style->metaObject()->className()));
  auto known = fields.find(key);
  if (known == fields.end()) {
    QLineEdit probe;
    probe.setFont(w->font());
    probe.setStyle(style);
    known = fields.emplace(key, probe.sizeHint().height()).first;
  }
  const int field = known->second;
  int spacing = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, w);
  if (spacing < 0)
    spacing = style->combinedLayoutSpacing(QSizePolicy::LineEdit, QSizePolicy::LineEdit,
                                           Qt::Vertical, nullptr, const_cast<QWidget *>(w));
  return field + std::max(spacing, 0);
}

tevqDesignLayout::tevqDesignLayout(QWidget *parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSizeConstraint(QLayout::SetDefaultConstraint);
  if (parent->testAttribute(Qt::WA_Resized)) {
    design_ = parent->size();
  } else {
    const QRect r = parent->childrenRect();
    design_ = QSize(r.right() + 1 + std::max(r.left(), 0), r.bottom() + 1 + std::max(r.top(), 0));
  }
  // A window given a fixed size keeps it as its least size only: it grows
  // with its texts.
  const bool fixed = parent->minimumSize() == parent->maximumSize() && parent->minimumWidth() > 0;
  if (fixed) {
    // Kept fixed at the size the texts need (see setGeometry).
    fixed_ = true;
    lastFixed_ = parent->minimumSize();
  } else if (parent->minimumWidth() > 0 || parent->minimumHeight() > 0) {
    design_ = design_.expandedTo(parent->minimumSize());
    parent->setMinimumSize(0, 0);
  }
  for (QObject *o : parent->children())
    if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow() && !left_alone(c)) adopt(c);
  // Pages and group boxes laid out before this one follow its field columns
  // too.
  for (tevqDesignLayout *s : gridPeers()) s->invalidate();
}

tevqDesignLayout::~tevqDesignLayout() {
  for (Item &i : items_) delete i.item;
  items_.clear();
}

void tevqDesignLayout::adopt(QWidget *child) {
  QRect design = child->geometry();
  // A child never sized would have been given its size hint when shown.
  if (!child->testAttribute(Qt::WA_Resized)) {
    const QSize hint = child->sizeHint();
    if (hint.isValid()) design.setSize(hint);
  }
  items_.append(Item{new QWidgetItem(child), design, child->geometry(), design});
  if (auto *v = qobject_cast<QAbstractItemView *>(child)) tevq_keepColumnsFitted(v);
  // A value the code sets after the window is laid out asks for its room
  // too (setText clears the modified flag); what the user types scrolls as
  // in any field.
  if (auto *e = qobject_cast<QLineEdit *>(child))
    connect(e, &QLineEdit::textChanged, this, [this, e] {
      if (!e->isModified()) invalidate();
    });
  if (auto *b = qobject_cast<QComboBox *>(child)) {
    connect(b, &QComboBox::currentTextChanged, this, [this] { invalidate(); });
    // The room of a selection given in characters is that of its entries.
    connect(b->model(), &QAbstractItemModel::rowsInserted, this, [this, b] {
      if (b->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon) invalidate();
    });
  }
}

void tevqDesignLayout::adoptNewChildren() {
  QWidget *p = parentWidget();
  if (!p) return;
  for (QObject *o : p->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow() || left_alone(c)) continue;
    const bool known = std::any_of(items_.cbegin(), items_.cend(),
                                   [c](const Item &i) { return i.item->widget() == c; });
    if (!known) {
      adopt(c);
      linesValid_ = false;
    }
  }
}

void tevqDesignLayout::addItem(QLayoutItem *item) {
  QWidget *w = item->widget();
  const QRect g = w ? w->geometry() : QRect();
  items_.append(Item{item, g, g, g});
  invalidate();
}

QLayoutItem *tevqDesignLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index].item : nullptr;
}

QLayoutItem *tevqDesignLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem *item = items_.takeAt(index).item;
  invalidate();
  return item;
}

int tevqDesignLayout::count() const { return static_cast<int>(items_.size()); }

void tevqDesignLayout::invalidate() {
  linesValid_ = false;
  columnsValid_ = false;
  QLayout::invalidate();
}

int tevqDesignLayout::Axis::map(int v, size_t placedLines) const {
  int shift = 0;
  for (size_t i = 0; i < std::min(placedLines, lines.size()) && lines[i] <= v; ++i)
    shift = shifts[i];
  return v + shift;
}

int tevqDesignLayout::Axis::mapRight(int v) const {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] >= v) return v + shifts[i];
  return map(v);
}

// One direction of the design: every left (upper) edge of a child is a
// line, and the design's width (height) is the last one. A line moves on as
// far as the children before it, each as wide as its text needs, ask, and
// never less far than the line before it: the columns (rows) keep their
// order and their alignment, and a row with no long text is left as drawn.
// In the least arrangement (across only) each child is as narrow as it
// lets, and a line moves back towards the line before it as far as the
// children before it let: the columns close up, keeping their order, each
// as far from the one before as the widest child between them asks.
void tevqDesignLayout::computeAxis(Axis &axis, bool across, Mode mode,
                                   const std::map<int, int> *floors) const {
  axis.lines.clear();
  axis.shifts.clear();
  const bool leastMode = mode == Least || mode == WrapLeast;
  const bool least = across && leastMode;
  const QSize ext = extentIn(mode);
  const int extent = across ? ext.width() : ext.height();
  struct Span {
    int from, to, need;
  };
  std::vector<Span> spans;
  int furthest = 0;
  for (const Item &i : items_) {
    QWidget *w = i.item->widget();
    const QRect &d = designIn(i, mode);
    if (!w || w->isHidden() || d.width() <= 0 || d.height() <= 0) continue;
    const QSize need = text_need(w, d.size(), leastMode);
    const int from = across ? d.x() : d.y();
    const int size = across ? d.width() : d.height();
    int want = across ? need.width() : need.height();
    if (least) want = is_short_field(w) ? std::max(want, 1) : least_width(w, d, want);
    spans.push_back({from, from + size, want});
    axis.lines.push_back(from);
    furthest = std::max(furthest, from + size);
  }
  axis.lines.push_back(extent);
  std::sort(axis.lines.begin(), axis.lines.end());
  axis.lines.erase(std::unique(axis.lines.begin(), axis.lines.end()), axis.lines.end());
  axis.shifts.assign(axis.lines.size(), 0);
  // The least arrangement keeps the design's margin at the far edge.
  const int margin = std::max(extent - furthest, 0);
  for (size_t l = 0; l < axis.lines.size(); ++l) {
    const int line = axis.lines[l];
    int shift = l > 0 ? axis.shifts[l - 1] : 0;
    if (least && l > 0) {
      const int before = axis.lines[l - 1];
      shift = before + axis.shifts[l - 1] + std::min(line - before, kLeastStep) - line;
    }
    // Only the lines before this one are placed yet.
    for (const Span &sp : spans) {
      if (sp.from >= line) continue;
      const int start = axis.map(sp.from, l);
      if (sp.to > line) {
        // A child drawn past the window's edge is cut there; only its text
        // moves the edge on.
        if (line == extent) shift = std::max(shift, start + sp.need - line);
        continue;
      }
      int gap = line == extent ? line - sp.to : std::min(line - sp.to, 6);
      if (least && line == extent) gap = std::min(gap, margin);
      const int size = least ? sp.need
                             : std::max({sp.need, sp.to - sp.from, axis.map(sp.to, l) - start});
      shift = std::max(shift, start + size + gap - line);
    }
    if (floors)
      if (auto f = floors->find(line); f != floors->end()) shift = std::max(shift, f->second);
    axis.shifts[l] = shift;
  }
}

bool tevqDesignLayout::isGridField(const QWidget *w) {
  return qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
         qobject_cast<const QAbstractSpinBox *>(w);
}

bool tevqDesignLayout::holds(const QWidget *w, QRect *design) const {
  for (const Item &i : items_)
    if (i.item->widget() == w) {
      if (design) *design = i.design;
      return true;
    }
  return false;
}

// The widget whose design the design of this layout's widget is a part of:
// going up through the containers the layouts of their parents place, up to
// a page of a stacked widget or a window (the page a scrolling body is of).
QWidget *tevqDesignLayout::gridRoot() const {
  QWidget *w = parentWidget();
  while (w && !w->isWindow()) {
    if (QWidget *page = tevqPageScroll::pageOf(w)) return page;
    QWidget *p = w->parentWidget();
    if (!p || qobject_cast<QStackedWidget *>(p)) break;
    auto *l = qobject_cast<tevqDesignLayout *>(p->layout());
    if (!l || !l->holds(w)) break;
    w = p;
  }
  return w;
}

QList<tevqDesignLayout *> tevqDesignLayout::gridPeers() const {
  QList<tevqDesignLayout *> all;
  QWidget *root = gridRoot();
  if (!root) return all;
  QList<QWidget *> roots{root};
  if (auto *stack = qobject_cast<QStackedWidget *>(root->parentWidget()))
    for (int i = 0; i < stack->count(); ++i)
      if (stack->widget(i) != root) roots.append(stack->widget(i));
  for (QWidget *r : roots) {
    auto take = [&](QWidget *w) {
      auto *l = qobject_cast<tevqDesignLayout *>(w->layout());
      if (l && l != this && (w == r || l->gridRoot() == r)) all.append(l);
    };
    take(r);
    for (QWidget *w : r->findChildren<QWidget *>()) take(w);
  }
  return all;
}

int tevqDesignLayout::gridOrigin(int *shift) const {
  int origin = 0, moved = 0;
  const QWidget *root = gridRoot();
  for (const QWidget *w = parentWidget(); w && w != root; w = w->parentWidget()) {
    auto *l = qobject_cast<const tevqDesignLayout *>(w->parentWidget()->layout());
    QRect design;
    if (!l || !l->holds(w, &design)) break;
    origin += design.x();
    moved += w->x() - design.x();
  }
  if (shift) *shift = moved;
  return origin;
}

const std::map<int, int> &tevqDesignLayout::fieldColumns(bool least) const {
  // Asked again while computing (a container's least size asks its own
  // layout, which asks the grid): what was computed last.
  if (columnsValid_ || inColumns_) return fieldColumns_[least];
  inColumns_ = true;
  for (const bool narrow : {false, true}) {
    Axis alone;
    computeAxis(alone, true, narrow ? Least : Pref);
    std::map<int, int> &columns = fieldColumns_[narrow];
    columns.clear();
    for (const Item &i : items_) {
      const QWidget *w = i.item->widget();
      if (!w || w->isHidden() || !isGridField(w) || left_alone(w) || i.design.width() <= 0) continue;
      columns[i.design.x()] = alone.map(i.design.x()) - i.design.x();
    }
  }
  columnsValid_ = true;
  inColumns_ = false;
  return fieldColumns_[least];
}

std::map<int, int> tevqDesignLayout::gridColumns(bool least) const {
  int moved = 0;
  const int origin = gridOrigin(&moved);
  std::map<int, int> columns;
  for (const auto &[line, shift] : fieldColumns(least)) columns[origin + line] = moved + shift;
  return columns;
}

bool tevqDesignLayout::computeWrap() const {
  const QWidget *p = parentWidget();
  const int column = p ? design_page(p)->property(kSecondColumn).toInt() : 0;
  if (column <= 0) return false;
  // The first column (and what stands below both), the second one.
  int left = INT_MAX, firstField = INT_MAX, secondLeft = INT_MAX, secondField = INT_MAX;
  int top = INT_MAX, bottom = 0;
  for (const Item &i : items_) {
    const QWidget *w = i.item->widget();
    if (!w || w->isHidden() || left_alone(w)) continue;
    const bool second = i.design.x() >= column;
    int &edge = second ? secondLeft : left;
    int &field = second ? secondField : firstField;
    edge = std::min(edge, i.design.x());
    if (isGridField(w)) field = std::min(field, i.design.x());
    if (second) {
      top = std::min(top, i.design.y());
      bottom = std::max(bottom, i.design.y() + i.design.height());
    }
  }
  if (left == INT_MAX || secondLeft == INT_MAX) return false;
  int firstBottom = 0;
  for (const Item &i : items_) {
    const QWidget *w = i.item->widget();
    if (w && !w->isHidden() && !left_alone(w) && i.design.x() < column && i.design.y() < bottom)
      firstBottom = std::max(firstBottom, i.design.y() + i.design.height());
  }
  // The second column's fields on the first one's field line, its labels
  // not left of the first one's.
  const int dx = firstField != INT_MAX && secondField != INT_MAX ? firstField - secondField
                                                                 : left - secondLeft;
  const int dy = firstBottom + kColumnGap - top;
  int right = 0, furthest = 0;
  for (const Item &i : items_) {
    QRect r = i.design;
    furthest = std::max(furthest, r.x() + r.width());
    if (r.x() >= column) {
      r.translate(dx, dy);
      if (r.x() < left) r.setLeft(left);
    } else if (r.y() >= bottom) {
      r.translate(0, dy);
    }
    i.wrapped = r;
    if (r.x() + r.width() <= column) right = std::max(right, r.x() + r.width());
  }
  // What spanned both columns spans the one column now.
  for (const Item &i : items_)
    if (i.wrapped.x() < right && i.wrapped.x() + i.wrapped.width() > right)
      i.wrapped.setRight(right - 1);
  // Rows of one column whose children are all hidden (beside the other
  // column they were covered) close up.
  std::vector<std::pair<int, int>> bands;
  for (const Item &i : items_)
    if (const QWidget *w = i.item->widget(); w && !w->isHidden() && !left_alone(w))
      bands.emplace_back(i.wrapped.y(), i.wrapped.y() + i.wrapped.height());
  std::sort(bands.begin(), bands.end());
  std::vector<std::pair<int, int>> cuts;  // (from where, by how much)
  int reached = bands.empty() ? 0 : bands.front().second;
  for (const auto &[from, to] : bands) {
    if (from - reached > kEmptyRow) cuts.emplace_back(from, from - reached - kRowGap);
    reached = std::max(reached, to);
  }
  int lowest = 0;
  for (const Item &i : items_) {
    int up = 0;
    for (const auto &[from, by] : cuts)
      if (i.wrapped.y() >= from) up += by;
    i.wrapped.translate(0, -up);
    lowest = std::max(lowest, i.wrapped.y() + i.wrapped.height());
  }
  int deepest = 0;
  for (const Item &i : items_) deepest = std::max(deepest, i.design.y() + i.design.height());
  wrapDesign_ = QSize(right + std::max(design_.width() - furthest, 0),
                      lowest + std::max(design_.height() - deepest, 0));
  return true;
}

void tevqDesignLayout::computeLines() const {
  if (linesValid_ || inLines_) return;
  inLines_ = true;
  wraps_ = computeWrap();
  // A column of fields that the other group boxes of the page, or the other
  // pages of the window and their group boxes, start on the same line of
  // the page's design starts as far on as the furthest of them.
  // (Where the children are as narrow as they let, as far on as the
  // furthest of them asks there.)
  std::map<int, int> floors, leastFloors;
  const std::map<int, int> own = fieldColumns();
  int moved = 0;
  const int origin = gridOrigin(&moved);
  for (const tevqDesignLayout *s : gridPeers())
    for (const bool least : {false, true}) {
      std::map<int, int> &f = least ? leastFloors : floors;
      for (const auto &[line, shift] : s->gridColumns(least))
        if (own.count(line - origin)) {
          auto [at, fresh] = f.emplace(line - origin, shift - moved);
          if (!fresh) at->second = std::max(at->second, shift - moved);
        }
    }
  // A page among form pages starts its first column of fields on their
  // field line.
  if (const QWidget *p = parentWidget(); p && !own.empty()) {
    const int line = design_page(p)->property(kFormLine).toInt();
    const int first = own.begin()->first;
    if (line > 0)
      for (std::map<int, int> *f : {&floors, &leastFloors}) {
        auto [at, fresh] = f->emplace(first, line - first);
        if (!fresh) at->second = std::max(at->second, line - first);
      }
  }
  for (int m = 0; m < kModes; ++m) {
    const Mode mode = static_cast<Mode>(m);
    if ((mode == WrapPref || mode == WrapLeast) && !wraps_) continue;
    Arrangement &a = arr_[m];
    computeAxis(a.down, false, mode);
    // Rows drawn at one pitch stand as far apart as a form's rows: every
    // line of the design moves on as far as its rows before it ask.
    if (const QWidget *p = parentWidget()) {
      const int drawn = design_page(p)->property(kRowPitch).toInt();
      const int pitch = drawn > 0 ? formRowPitch(p) : 0;
      if (pitch > drawn) {
        std::map<int, int> rows;
        for (const int line : a.down.lines)
          rows[line] = static_cast<int>(std::lround(double(line) * (pitch - drawn) / drawn));
        computeAxis(a.down, false, mode, &rows);
      }
    }
    const std::map<int, int> &f = mode == Least || mode == WrapLeast ? leastFloors : floors;
    computeAxis(a.across, true, mode, f.empty() ? nullptr : &f);
  }
  linesValid_ = true;
  inLines_ = false;
}

QSize tevqDesignLayout::placedSize(Mode mode) const {
  computeLines();
  if ((mode == WrapPref || mode == WrapLeast) && !wraps_) mode = mode == WrapPref ? Pref : Least;
  const Arrangement &a = arr_[mode];
  const QSize ext = extentIn(mode);
  QSize size(a.across.map(ext.width()), a.down.map(ext.height()));
  // The design counts from the widget's corner; Qt adds the widget's own
  // margins (a group box's title) to what a layout asks for.
  if (const QWidget *p = parentWidget()) {
    const QMargins m = p->contentsMargins();
    size -= QSize(m.left() + m.right(), m.top() + m.bottom());
  }
  return size.expandedTo(QSize(0, 0));
}

void tevqDesignLayout::modesFor(int width, Mode *from, Mode *to, double *t) const {
  computeLines();
  const int pref = placedSize(Pref).width(), least = placedSize(Least).width();
  auto between = [&](Mode lo, Mode hi, int loW, int hiW) {
    *from = lo;
    *to = hi;
    *t = width >= hiW ? 1.0 : width <= loW || hiW <= loW ? 0.0 : double(width - loW) / (hiW - loW);
  };
  if (width >= least || !wraps_) {
    between(Least, Pref, least, pref);
    return;
  }
  between(WrapLeast, WrapPref, placedSize(WrapLeast).width(), placedSize(WrapPref).width());
}

QSize tevqDesignLayout::minimumSize() const {
  computeLines();
  const QSize least = placedSize(wraps_ ? WrapLeast : Least);
  // As low as the widest arrangement is (heightForWidth tells the rest).
  return {least.width(), std::max(placedSize(Pref).height(), placedSize(Least).height())};
}

QSize tevqDesignLayout::sizeHint() const { return placedSize(Pref); }

bool tevqDesignLayout::hasHeightForWidth() const {
  computeLines();
  return wraps_;
}

int tevqDesignLayout::heightForWidth(int width) const {
  Mode from, to;
  double t;
  modesFor(width, &from, &to, &t);
  return placedSize(t < 1.0 ? from : to).height();
}

QRect tevqDesignLayout::placed(const Item &i, Mode mode, const QSize &need, bool keepWidth) const {
  const Arrangement &a = arr_[mode];
  const QRect &d = designIn(i, mode);
  const QSize ext = extentIn(mode);
  const int x = a.across.map(d.x()), y = a.down.map(d.y());
  int w;
  if (mode == Least || mode == WrapLeast) {
    // As narrow as it lets, or up to where the line after it moved; a part
    // with children of its own (a calendar, a list) that does not reach the
    // far edge as narrow as they let it.
    QWidget *c = i.item->widget();
    const int least = keepWidth ? std::max(need.width(), 1) : least_width(c, d, need.width());
    const bool part = c->layout() || qobject_cast<QAbstractItemView *>(c) ||
                      qobject_cast<QTabWidget *>(c) || qobject_cast<QStackedWidget *>(c);
    const bool reaches = d.x() + d.width() >= ext.width() - kLeastStep;
    // (A part that asks for no width of its own keeps its distance to the
    // line after it.)
    w = keepWidth || (part && !reaches && least > 0)
            ? least
            : std::max(least, a.across.mapRight(d.x() + d.width()) - x);
  } else {
    // A field for a few characters keeps the width its longest value needs
    // where the columns it spans move apart.
    w = keepWidth ? std::max(need.width(), d.width())
                  : std::max({need.width(), d.width(), a.across.map(d.x() + d.width()) - x});
  }
  int h = std::max({need.height(), d.height(), a.down.map(d.y() + d.height()) - y});
  // Drawn past the window's edge: cut at the edge, which its text moved on.
  if (d.x() < ext.width() && d.x() + d.width() > ext.width())
    w = std::max(need.width(), a.across.map(ext.width()) - x);
  if (d.y() < ext.height() && d.y() + d.height() > ext.height())
    h = std::max(need.height(), a.down.map(ext.height()) - y);
  return QRect(x, y, std::max(w, 1), std::max(h, 1));
}

// Fields that end on one line in the design keep ending on one line: one
// that grew for its value takes the others of that edge with it (the lines
// to the right of the edge moved on as far as the widest asked). Fields for
// a few characters keep to their own kind: a name field's edge does not
// widen them. A list that grows with its columns is one of them.
void tevqDesignLayout::alignRightEdges() {
  auto isField = [](const QWidget *w) { return isGridField(w) || tevq_columnsRoom(w) > 0; };
  // (design right edge, short): the right edge placed furthest
  std::map<std::pair<int, bool>, int> rightOf;
  for (const Item &i : items_) {
    const QWidget *w = i.item->widget();
    if (!w || w->isHidden() || !isField(w) || left_alone(w)) continue;
    const std::pair<int, bool> edge(i.design.x() + i.design.width(), is_short_field(w));
    auto [it, fresh] = rightOf.emplace(edge, w->geometry().right());
    if (!fresh) it->second = std::max(it->second, w->geometry().right());
  }
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w || w->isHidden() || !isField(w) || left_alone(w)) continue;
    const int right = rightOf[{i.design.x() + i.design.width(), is_short_field(w)}];
    if (right <= w->geometry().right()) continue;
    QRect g = w->geometry();
    g.setRight(right);
    w->setGeometry(g);
    i.seen = g;
  }
}

// A line under a heading spans its column: a text below it in the
// column's width that grew past the line's end keeps within it.
void tevqDesignLayout::extendLines() {
  for (Item &line : items_) {
    auto *f = qobject_cast<QFrame *>(line.item->widget());
    if (!f || f->isHidden() || f->frameShape() != QFrame::HLine) continue;
    int right = f->geometry().right();
    for (const Item &o : items_) {
      const QWidget *w = o.item->widget();
      if (!w || w == f || w->isHidden() || left_alone(w)) continue;
      if (o.design.y() < line.design.y() || o.design.x() < line.design.x() ||
          o.design.x() >= line.design.x() + line.design.width())
        continue;
      right = std::max(right, w->geometry().right());
    }
    // Never into what stands beside it in its row (a caption on the line).
    const QRect at = f->geometry();
    for (const Item &o : items_) {
      const QWidget *w = o.item->widget();
      if (!w || w == f || w->isHidden() || w->geometry().left() <= at.right()) continue;
      if (w->geometry().intersects(QRect(at.topLeft(), QPoint(right, at.bottom()))))
        right = std::min(right, w->geometry().left() - 1);
    }
    if (right <= at.right()) continue;
    QRect g = at;
    g.setRight(right);
    f->setGeometry(g);
    line.seen = g;
  }
}

void tevqDesignLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  if (placing_) return;
  placing_ = true;
  adoptNewChildren();
  // Moved or resized by the window's own code since the last placing: the
  // code speaks in design coordinates, as when it built the window.
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w || w->geometry() == i.seen) continue;
    i.design = w->geometry();
    linesValid_ = false;
  }
  // A window of fixed size that its code gives another one (a part shown or
  // hidden): that is its design size now.
  QWidget *p = parentWidget();
  if (fixed_ && p && p->minimumSize() == p->maximumSize() && p->minimumSize() != lastFixed_) {
    design_ = p->minimumSize();
    for (Item &i : items_)
      if (QWidget *w = i.item->widget(); w && w->property(kRightEdge).toBool())
        i.design.setRight(std::max(i.design.left(), design_.width() - 1));
    linesValid_ = false;
    grownFor_ = QSize();
  }
  computeLines();
  // The other pages and group boxes follow where this one's field columns
  // start now.
  if (auto columns = std::make_pair(gridColumns(), gridColumns(true)); columns != published_) {
    published_ = std::move(columns);
    for (tevqDesignLayout *s : gridPeers()) s->invalidate();
  }
  // The arrangement the width takes, or one between two of them.
  Mode from, to;
  double t;
  modesFor(fixed_ ? placedSize(Pref).width() : rect.width(), &from, &to, &t);
  auto at = [this, &t](const Item &i, Mode mode, QWidget *w) {
    const bool least = mode == Least || mode == WrapLeast;
    const QSize need = w->isHidden() ? QSize() : text_need(w, designIn(i, mode).size(), least);
    return placed(i, mode, need, is_short_field(w));
  };
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w) continue;
    QRect target = at(i, to, w);
    if (t < 1.0) {
      // Across between the two, down as the narrower one (a wrapped text
      // has the lines it needs there).
      const QRect a = at(i, from, w);
      auto mix = [t](int p, int q) { return p + static_cast<int>(std::lround((q - p) * t)); };
      target = QRect(QPoint(mix(a.left(), target.left()), a.top()),
                     QPoint(mix(a.right(), target.right()), a.bottom()));
    }
    if (w->geometry() != target) {
      const bool across = w->x() != target.x();
      w->setProperty(kPlacedAt, target.topLeft());
      w->setGeometry(target);
      // A group box moved sideways: where its columns stand in the page's
      // grid moved with it.
      if (across && !w->isHidden()) {
        if (auto *l = qobject_cast<tevqDesignLayout *>(w->layout())) l->invalidate();
        for (QWidget *c : w->findChildren<QWidget *>())
          if (auto *l = qobject_cast<tevqDesignLayout *>(c->layout())) l->invalidate();
      }
    }
    i.seen = w->geometry();
  }
  alignRightEdges();
  extendLines();
  placing_ = false;
  if (fixed_ && p) {
    const QMargins m = p->contentsMargins();
    QSize need = placedSize(Pref) + QSize(m.left() + m.right(), m.top() + m.bottom());
    // A part hidden or a shorter value shown (a record's pages while nobody
    // is chosen) leaves the window at the size it grew to: it keeps its size
    // while the clerk works in it.
    if (grownFor_ == design_) need = need.expandedTo(lastFixed_);
    grownFor_ = design_;
    lastFixed_ = need;
    if (p->minimumSize() != lastFixed_ || p->maximumSize() != lastFixed_) p->setFixedSize(lastFixed_);
  }
}
