#pragma once
// What a person would find unreadable in a window of the company tests: a
// visible label, button, check box, radio button or group-box title with
// less room than its text needs (narrower than the text's advance in its
// font, plus the indicator of a check or radio box, or lower than a line),
// a list column narrower than its title,
// two visible sibling widgets whose rectangles intersect, or a window larger
// than 1280 x 800, a form that scrolls sideways, or a widget that reaches beyond its parent (which cuts
// it off). One line per fault, naming the widget.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace keCompanyLayout {

inline std::string who(const QWidget *w) {
  std::string s = w->metaObject()->className();
  if (!w->objectName().isEmpty()) s += " " + w->objectName().toStdString();
  if (auto *b = qobject_cast<const QAbstractButton *>(w)) s += " \"" + b->text().toStdString() + "\"";
  if (auto *l = qobject_cast<const QLabel *>(w)) s += " \"" + l->text().toStdString() + "\"";
  if (auto *g = qobject_cast<const QGroupBox *>(w)) s += " \"" + g->title().toStdString() + "\"";
  return s;
}

// The widest line of a text as shown (mnemonic marks removed).
inline int advance(const QFontMetrics &fm, QString text) {
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  int w = 0;
  for (const QString &line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

inline void checkText(const QWidget *w, std::vector<std::string> *faults) {
  const QFontMetrics fm(w->font());
  int need = 0;
  int room = w->width();
  if (auto *l = qobject_cast<const QLabel *>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) return;
    need = advance(fm, l->text());
    room = l->contentsRect().width() - 2 * l->margin();
  } else if (auto *cb = qobject_cast<const QCheckBox *>(w)) {
    if (cb->text().isEmpty()) return;
    need = advance(fm, cb->text()) + w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
           w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
  } else if (auto *rb = qobject_cast<const QRadioButton *>(w)) {
    if (rb->text().isEmpty()) return;
    need = advance(fm, rb->text()) +
           w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
           w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
  } else if (auto *pb = qobject_cast<const QPushButton *>(w)) {
    if (pb->text().isEmpty()) return;
    need = advance(fm, pb->text());
  } else if (auto *g = qobject_cast<const QGroupBox *>(w)) {
    if (g->title().isEmpty()) return;
    need = advance(fm, g->title()) +
           (g->isCheckable() ? w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) : 0);
  } else {
    return;
  }
  if (room < need)
    faults->push_back(who(w) + ": " + std::to_string(room) + " wide, its text needs " +
                      std::to_string(need));
  if (!qobject_cast<const QGroupBox *>(w) && w->height() < fm.height())
    faults->push_back(who(w) + ": " + std::to_string(w->height()) + " high, a line needs " +
                      std::to_string(fm.height()));
}

// Widgets whose children are the parts Qt draws them with.
inline bool composite(const QWidget *w) {
  return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
         qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w) ||
         qobject_cast<const QLineEdit *>(w) || qobject_cast<const QToolButton *>(w);
}

inline void walk(const QWidget *w, const QWidget *window, std::vector<std::string> *faults) {
  checkText(w, faults);
  if (auto *tw = qobject_cast<const QTreeWidget *>(w)) {
    // A column title is cut where its column is narrower than the title
    // (the last column takes the rest of the width).
    const QHeaderView *h = tw->header();
    const QFontMetrics fm(h->font());
    for (int i = 0; i + 1 < tw->columnCount(); ++i) {
      if (h->isSectionHidden(i)) continue;
      const int need = fm.horizontalAdvance(tw->headerItem()->text(i));
      if (h->sectionSize(i) < need)
        faults->push_back(who(w) + " column \"" + tw->headerItem()->text(i).toStdString() +
                          "\": " + std::to_string(h->sectionSize(i)) + " wide, its title needs " +
                          std::to_string(need));
    }
  }
  if (auto *sa = qobject_cast<const QScrollArea *>(w)) {
    // A form is read from top to bottom: it does not scroll sideways.
    if (sa->horizontalScrollBar()->isVisible())
      faults->push_back(who(w) + ": its fields need " +
                        std::to_string(sa->widget() ? sa->widget()->width() : 0) + ", it shows " +
                        std::to_string(sa->viewport()->width()));
    if (sa->widget()) walk(sa->widget(), window, faults);
    return;
  }
  if (composite(w)) return;
  std::vector<const QWidget *> shown;
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow() || !c->isVisibleTo(window)) continue;
    shown.push_back(c);
  }
  for (const QWidget *c : shown)
    if (!w->rect().contains(c->geometry()) && !w->isWindow())
      faults->push_back(who(c) + " reaches beyond " + who(w));
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->geometry().intersects(shown[j]->geometry()))
        faults->push_back(who(shown[i]) + " overlaps " + who(shown[j]) + " in " + who(w));
  for (const QWidget *c : shown) walk(c, window, faults);
}

// The faults of a shown window as it looks now.
inline std::vector<std::string> faults(const QWidget *window) {
  std::vector<std::string> f;
  if (window->width() > 1280 || window->height() > 800)
    f.push_back(who(window) + ": " + std::to_string(window->width()) + " x " +
                std::to_string(window->height()) + " does not fit 1280 x 800");
  walk(window, window, &f);
  return f;
}

}  // namespace keCompanyLayout
