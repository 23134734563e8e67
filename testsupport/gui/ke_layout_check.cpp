#include "ke_layout_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QGlyphRun>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtMath>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <map>

#include "ke_frame_edges.h"
#include "ke_layout_known.h"
#include "tevQComboBox.h"
#include "tevQLineEdit.h"
#include "tevqReadOnlyInput.h"
#include "tevqScreenFit.h"
#include "tevqTextArea.h"

namespace {

// Differences up to this are rounding of scaled geometry, not faults.
constexpr int kSlack = 1;

struct LayoutCtx {
  QWidget *window;
  QString head;  // "<title> [<class>] <where>"
  KeFitCheck what = KeFitCheck::All;
  QStringList out;
};

QString layoutSize(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

QString layoutRect(const QRect &r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The widget's place in its window: the names of the widgets from below
// the window down to its parent (Qt's own helpers left out), then its own
// name and class.
QString layoutPath(const QWidget *w, const QWidget *window) {
  QStringList parts;
  for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    const QString name = p->objectName();
    const QString cls = QString::fromLatin1(p->metaObject()->className());
    if (name.startsWith(QLatin1String("qt_"))) continue;
    if (name.isEmpty() && cls.startsWith(QLatin1Char('Q'))) continue;
    parts.prepend(name.isEmpty() ? cls : name);
  }
  const QString cls = QString::fromLatin1(w->metaObject()->className());
  parts << (w->objectName().isEmpty() ? cls : w->objectName() + QLatin1Char(' ') + cls);
  return parts.join(QLatin1Char('/'));
}

QString layoutShort(QString text) {
  text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
}

// "<path> <class> "<text>""
QString layoutWho(const QWidget *w, const LayoutCtx &c, const QString &text) {
  QString s = layoutPath(w, c.window);
  if (!text.isEmpty()) s += QStringLiteral(" \"") + layoutShort(text) + QLatin1Char('"');
  return s;
}

void layoutCut(LayoutCtx &c, const QWidget *w, const QString &text, QSize need, QSize has,
               const QString &what = QString()) {
  c.out << QStringLiteral("%1: text cut%2: %3: needs %4, has %5 at %6")
               .arg(c.head, what.isEmpty() ? QString() : QStringLiteral(" (") + what + QLatin1Char(')'),
                    layoutWho(w, c, text), layoutSize(need), layoutSize(has),
                    layoutRect(w->geometry()));
}

// Checks need against has in both directions; reports once.
void layoutFit(LayoutCtx &c, const QWidget *w, const QString &text, QSize need, QSize has,
               const QString &what = QString()) {
  if (need.width() > has.width() + kSlack || need.height() > has.height() + kSlack)
    layoutCut(c, w, text, need, has, what);
}

// A text drawn with fewer signs than it has letters: the font's shaping
// joins letters into a ligature ("No" into one sign), and the person reads
// another word than the text holds. Compared with the same text laid out
// without shaping, which draws a sign for each letter.
int layoutGlyphCount(const QString &text, const QFont &font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  int n = 0;
  for (const QGlyphRun &run : layout.glyphRuns()) n += static_cast<int>(run.glyphIndexes().size());
  return n;
}

void layoutCheckLigature(LayoutCtx &c, const QWidget *w, const QString &text, const QFont &font,
                         const QString &what = QString()) {
  if (c.what == KeFitCheck::Placement) return;
  const QString plain = text.simplified();
  if (plain.size() < 2 || (font.styleStrategy() & QFont::PreferNoShaping)) return;
  QFont unshaped(font);
  unshaped.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  const int drawn = layoutGlyphCount(plain, font), letters = layoutGlyphCount(plain, unshaped);
  if (drawn >= letters) return;
  c.out << QStringLiteral("%1: ligature: %2%3: drawn with %4 signs for %5 letters")
               .arg(c.head, layoutWho(w, c, plain),
                    what.isEmpty() ? QString() : QLatin1Char(' ') + what)
               .arg(drawn).arg(letters);
}

// Plain text: the widest line's advance, the lines' height.
QSize layoutPlainSize(const QFontMetrics &fm, const QString &text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  int width = 0;
  for (const QString &l : lines) width = std::max(width, fm.horizontalAdvance(l));
  const int height = fm.height() + (static_cast<int>(lines.size()) - 1) * fm.lineSpacing();
  return {width, height};
}

bool layoutIsRich(const QLabel *l) {
  return l->textFormat() == Qt::RichText ||
         (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

void layoutCheckLabel(LayoutCtx &c, QLabel *l) {
  const QString text = l->text();
  if (text.trimmed().isEmpty()) return;
  const int m = l->margin();
  QRect cr = l->contentsRect().adjusted(m, m, -m, -m);
  if (l->indent() > 0) {
    const Qt::Alignment a = l->alignment();
    if (a & (Qt::AlignLeft | Qt::AlignRight)) cr.setWidth(cr.width() - l->indent());
    if (a & (Qt::AlignTop | Qt::AlignBottom)) cr.setHeight(cr.height() - l->indent());
  }
  const bool rich = layoutIsRich(l);
  if (l->wordWrap()) {
    if (c.what != KeFitCheck::All) return;
    // Wrapped: the text at the label's width must end above its bottom.
    QSize need;
    if (rich) {
      QTextDocument doc;
      doc.setDefaultFont(l->font());
      doc.setDocumentMargin(0);
      doc.setHtml(text);
      doc.setTextWidth(cr.width());
      need = QSize(cr.width(), qCeil(doc.size().height()));
    } else {
      const QRect br = l->fontMetrics().boundingRect(
          QRect(0, 0, std::max(cr.width(), 1), 100000), Qt::TextWordWrap | Qt::AlignLeft,
          l->buddy() ? ke_layout_shown_text(text) : text);
      need = QSize(cr.width(), br.height());
    }
    if (need.height() > cr.height() + kSlack)
      layoutCut(c, l, rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text, need,
                cr.size(), QStringLiteral("wrapped"));
    return;
  }
  if (rich) {
    QTextDocument doc;
    doc.setDefaultFont(l->font());
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    const QSize need(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    layoutFit(c, l, doc.toPlainText(), need, cr.size(), QStringLiteral("rich text"));
    layoutCheckLigature(c, l, doc.toPlainText(), l->font());
    return;
  }
  const QString shown = l->buddy() ? ke_layout_shown_text(text) : text;
  layoutFit(c, l, shown, layoutPlainSize(l->fontMetrics(), shown), cr.size());
  layoutCheckLigature(c, l, shown, l->font());
}

void layoutCheckPushButton(LayoutCtx &c, QPushButton *b) {
  const QString shown = ke_layout_shown_text(b->text());
  const bool hasIcon = !b->icon().isNull();
  if (shown.isEmpty() && !hasIcon) return;
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  opt.features = QStyleOptionButton::None;
  if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
  if (b->menu()) opt.features |= QStyleOptionButton::HasMenu;
  if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
  if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
  opt.rect = b->rect();
  const QRect cr = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  const QFontMetrics fm = b->fontMetrics();
  QSize need = shown.isEmpty() ? QSize(0, 0) : layoutPlainSize(fm, shown);
  if (hasIcon) {
    need.setWidth(need.width() + opt.iconSize.width() + (shown.isEmpty() ? 0 : 4));
    need.setHeight(std::max(need.height(), opt.iconSize.height()));
  }
  if (b->menu()) need.rwidth() += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
  layoutFit(c, b, shown, need, cr.size());
  layoutCheckLigature(c, b, shown, b->font());
}

// Check and radio boxes: indicator, spacing and text, as the style sizes them.
void layoutCheckIndicatorButton(LayoutCtx &c, QAbstractButton *b) {
  const QString shown = ke_layout_shown_text(b->text());
  if (shown.trimmed().isEmpty()) return;
  const QSize need(b->sizeHint().width(), b->fontMetrics().height());
  layoutFit(c, b, shown, need, b->size());
  layoutCheckLigature(c, b, shown, b->font());
}

QStyleOptionGroupBox layoutGroupOption(const QGroupBox *g) {
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = Qt::Alignment(g->alignment());
  opt.subControls = QStyle::SC_GroupBoxFrame;
  if (!g->title().isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  opt.rect = g->rect();
  return opt;
}

// The title line of a group box (label and check box), in its own coordinates.
QRect layoutGroupTitle(const QGroupBox *g) {
  const QStyleOptionGroupBox opt = layoutGroupOption(g);
  QRect r;
  if (!g->title().isEmpty())
    r = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  if (g->isCheckable())
    r |= g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
  return r;
}

void layoutCheckGroupBox(LayoutCtx &c, QGroupBox *g) {
  const QString shown = ke_layout_shown_text(g->title());
  if (shown.trimmed().isEmpty()) return;
  const QStyleOptionGroupBox opt = layoutGroupOption(g);
  const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  const QFontMetrics fm = g->fontMetrics();
  // The title keeps the margin it has at the left also at the right.
  const int margin = std::clamp(label.left(), 0, g->width() / 2);
  int width = fm.horizontalAdvance(shown) + 2 * margin;
  if (g->isCheckable()) {
    const QRect box =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
    width += box.width() + g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, g);
  }
  layoutFit(c, g, shown, QSize(width, fm.height()), g->size(), QStringLiteral("group title"));
  layoutCheckLigature(c, g, shown, g->font());
}

void layoutCheckTabBar(LayoutCtx &c, QTabBar *t) {
  // Tabs that do not fit side by side are cut: without scroll arrows the last
  // ones, with them the titles at both ends of what the bar shows.
  if (t->count() < 1) return;
  QStringList texts;
  for (int i = 0; i < t->count(); ++i) {
    texts << ke_layout_shown_text(t->tabText(i));
    layoutCheckLigature(c, t, texts.back(), t->font(), QStringLiteral("tab"));
  }
  // The bar's own need is all tabs side by side (or one above the other).
  const QSize need = t->sizeHint();
  const bool across = t->shape() == QTabBar::RoundedNorth || t->shape() == QTabBar::RoundedSouth ||
                      t->shape() == QTabBar::TriangularNorth ||
                      t->shape() == QTabBar::TriangularSouth;
  QWidget *area = t->parentWidget() ? t->parentWidget() : t;
  const int has = across ? area->width() : area->height();
  const int needs = across ? need.width() : need.height();
  if (needs > has + kSlack)
    layoutCut(c, t, texts.join(QStringLiteral(" | ")), across ? QSize(needs, t->height()) : QSize(t->width(), needs),
              across ? QSize(has, t->height()) : QSize(t->width(), has), QStringLiteral("tabs"));
}

// Qt's own composite widgets: their children are theirs to place.
bool layoutIsComposite(const QWidget *w) {
  return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
         qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QTabBar *>(w) ||
         qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
         qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w) ||
         qobject_cast<const QToolBar *>(w) || qobject_cast<const QStatusBar *>(w) ||
         qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
         qobject_cast<const QLabel *>(w) || qobject_cast<const QProgressBar *>(w) ||
         qobject_cast<const QDialogButtonBox *>(w);
}

// Containers whose children the program places: dialogs and pages, plain
// widgets and frames, group boxes, the program's own container classes.
bool layoutIsPlainContainer(const QWidget *w) {
  if (layoutIsComposite(w) || qobject_cast<const QTabWidget *>(w) ||
      qobject_cast<const QStackedWidget *>(w) || qobject_cast<const QSplitter *>(w) ||
      qobject_cast<const QMainWindow *>(w))
    return false;
  // The viewport of a scroll area is Qt's.
  if (w->parentWidget() && qobject_cast<const QAbstractScrollArea *>(w->parentWidget())) return false;
  if (qobject_cast<const QDialog *>(w) || qobject_cast<const QGroupBox *>(w)) return true;
  const QMetaObject *mo = w->metaObject();
  if (mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject) return true;
  const QByteArray cls(mo->className());
  return cls.startsWith("tevQ") || cls.startsWith("tevq");
}

// A sibling that may hold another inside it: a frame, group box or page
// drawn behind the widgets placed on it.
bool layoutIsBackdrop(const QWidget *w) {
  if (qobject_cast<const QGroupBox *>(w)) return true;
  if (auto *f = qobject_cast<const QFrame *>(w)) {
    if (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine) return false;
    return layoutIsPlainContainer(w);
  }
  return layoutIsPlainContainer(w);
}

QString layoutTextOf(const QWidget *w) {
  if (auto *l = qobject_cast<const QLabel *>(w))
    return layoutIsRich(l) ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
  if (auto *b = qobject_cast<const QAbstractButton *>(w)) return ke_layout_shown_text(b->text());
  if (auto *g = qobject_cast<const QGroupBox *>(w)) return ke_layout_shown_text(g->title());
  if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
  return QString();
}

// The caption of a frame or group box drawn on its upper border: a label
// above the frame, filling its background so that it covers the line where
// it sits, and overlapping the frame only along that border.
bool layoutIsCaption(const QWidget *label, const QWidget *frame) {
  auto *l = qobject_cast<const QLabel *>(label);
  if (!l || !l->autoFillBackground()) return false;
  if (!qobject_cast<const QFrame *>(frame) && !qobject_cast<const QGroupBox *>(frame)) return false;
  if (qobject_cast<const QLabel *>(frame)) return false;
  const QObjectList &order = frame->parentWidget()->children();
  if (order.indexOf(const_cast<QWidget *>(label)) < order.indexOf(const_cast<QWidget *>(frame)))
    return false;  // drawn below the frame
  const QRect rl = l->geometry(), rf = frame->geometry();
  return rl.top() <= rf.top() + kSlack && rl.bottom() >= rf.top() &&
         (rl & rf).bottom() <= rf.top() + rl.height();
}

bool layoutContains(const QRect &outer, const QRect &inner) {
  return inner.left() >= outer.left() - kSlack && inner.top() >= outer.top() - kSlack &&
         inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

// Where a label draws its text, in its parent's coordinates (empty: it
// has none, or more than its room, which is reported as cut).
QRect layoutLabelText(const QLabel *l) {
  if (l->wordWrap() || l->text().trimmed().isEmpty() || !l->pixmap().isNull()) return QRect();
  const int m = l->margin();
  const QRect cr = l->contentsRect().adjusted(m, m, -m, -m);
  QSize need;
  if (layoutIsRich(l)) {
    QTextDocument doc;
    doc.setDefaultFont(l->font());
    doc.setDocumentMargin(0);
    doc.setHtml(l->text());
    need = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
  } else {
    need = layoutPlainSize(l->fontMetrics(), l->buddy() ? ke_layout_shown_text(l->text()) : l->text());
  }
  if (need.width() > cr.width() + kSlack) return QRect();
  const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
  return QStyle::alignedRect(l->layoutDirection(), a, need.boundedTo(cr.size()), cr).translated(l->pos());
}

// A label's text that ends where the next label or field begins in its
// row: the two read as one ("Größe:Art:").
constexpr int kTouchGap = 3;

void layoutCheckTouching(LayoutCtx &c, const QList<QWidget *> &kids) {
  if (c.what != KeFitCheck::All && c.what != KeFitCheck::Captions) return;
  for (QWidget *a : kids) {
    auto *l = qobject_cast<QLabel *>(a);
    if (!l) continue;
    const QRect text = layoutLabelText(l);
    if (text.isEmpty()) continue;
    for (QWidget *b : kids) {
      if (b == a || layoutIsBackdrop(b) || (a->geometry() & b->geometry()).isValid()) continue;
      QRect rb = b->geometry();
      if (auto *lb = qobject_cast<QLabel *>(b)) {
        rb = layoutLabelText(lb);
        if (rb.isEmpty()) continue;
      }
      const int common = std::min(text.bottom(), rb.bottom()) - std::max(text.top(), rb.top());
      if (common <= kSlack || rb.left() <= text.center().x()) continue;
      const int gap = rb.left() - text.right() - 1;
      if (gap >= kTouchGap) continue;
      c.out << QStringLiteral("%1: touching: %2 ends %3 px before %4 at %5")
                   .arg(c.head, layoutWho(a, c, layoutTextOf(a))).arg(gap)
                   .arg(layoutWho(b, c, layoutTextOf(b)), layoutRect(b->geometry()));
    }
  }
}

void layoutCheckChildren(LayoutCtx &c, QWidget *parent) {
  QList<QWidget *> kids;
  for (QObject *o : parent->children()) {
    auto *w = qobject_cast<QWidget *>(o);
    if (w && !w->isWindow() && w->isVisible()) kids << w;
  }
  const QRect inside = parent->rect();
  layoutCheckTouching(c, kids);
  for (int i = 0; i < kids.size(); ++i) {
    QWidget *a = kids[i];
    const QRect ra = a->geometry();
    if (ra.isEmpty()) continue;
    if (!layoutContains(inside, ra)) {
      const QRect seen = ra & inside;
      c.out << QStringLiteral("%1: outside: %2 reaches past its parent %3 %4: %5 of %6 shown")
                   .arg(c.head, layoutWho(a, c, layoutTextOf(a)),
                        QString::fromLatin1(parent->metaObject()->className()),
                        layoutSize(inside.size()), layoutRect(ra),
                        seen.isEmpty() ? QStringLiteral("nothing") : layoutSize(seen.size()));
    }
    for (int j = i + 1; j < kids.size(); ++j) {
      QWidget *b = kids[j];
      const QRect rb = b->geometry();
      if (rb.isEmpty()) continue;
      const QRect both = ra & rb;
      if (both.width() <= kSlack || both.height() <= kSlack) continue;
      if (layoutIsCaption(a, b) || layoutIsCaption(b, a)) continue;
      // One held inside the other, which is drawn behind it: only a group
      // box's title must stay clear.
      QWidget *outer = nullptr, *inner = nullptr;
      if (layoutContains(ra, rb) && layoutIsBackdrop(a)) {
        outer = a;
        inner = b;
      } else if (layoutContains(rb, ra) && layoutIsBackdrop(b)) {
        outer = b;
        inner = a;
      }
      if (outer) {
        auto *g = qobject_cast<QGroupBox *>(outer);
        if (!g) continue;
        const QRect title = layoutGroupTitle(g).translated(g->pos());
        const QRect over = title & inner->geometry();
        if (over.width() <= kSlack || over.height() <= kSlack) continue;
        c.out << QStringLiteral("%1: overlap: %2 %3 lies over the title of %4 %5: %6 in common")
                     .arg(c.head, layoutWho(inner, c, layoutTextOf(inner)),
                          layoutRect(inner->geometry()), layoutWho(g, c, layoutTextOf(g)),
                          layoutRect(title), layoutRect(over));
        continue;
      }
      c.out << QStringLiteral("%1: overlap: %2 %3 and %4 %5: %6 in common")
                   .arg(c.head, layoutWho(a, c, layoutTextOf(a)), layoutRect(ra),
                        layoutWho(b, c, layoutTextOf(b)), layoutRect(rb), layoutRect(both));
    }
  }
}

// A field that shows its value greyed out: a value the person may only
// read is shown in a read-only field, which keeps the colours of a text. A
// box the person switches off greys what it holds as a choice, not as a
// read-only value, and so does a setting marked as not applying (it or the
// container that holds it).
void layoutCheckDisabled(LayoutCtx &c, const QWidget *w, const QString &value) {
  if (c.what != KeFitCheck::All || w->isEnabled() || value.trimmed().isEmpty()) return;
  for (const QWidget *p = w; p && p != c.window; p = p->parentWidget()) {
    if (tevqReadOnlyInput::isNotApplicable(p)) return;
    if (auto *g = qobject_cast<const QGroupBox *>(p); g && g->isCheckable() && !g->isChecked())
      return;
  }
  c.out << QStringLiteral("%1: disabled value: %2 shows its value greyed out at %3")
               .arg(c.head, layoutWho(w, c, value), layoutRect(w->geometry()));
}

// A field that shows nothing: a selection that shows no text while none of
// its entries is blank, so that nothing it offers is what it shows (the
// value in force, or the default that no value stands for, is not found
// among its entries). A blank entry of its own is a choice ("none"), and a
// placeholder says what nothing means; but a box that always has a value in
// force (its entry for "nothing stored" stands for a default that applies)
// is to name that value, not show a blank entry.
void layoutCheckEmpty(LayoutCtx &c, const QComboBox *b) {
  if (c.what != KeFitCheck::All || !b->isEnabled() || !b->currentText().trimmed().isEmpty()) return;
  if (auto *t = qobject_cast<const tevQComboBox *>(b); t && t->showsValueInForce()) {
    c.out << QStringLiteral("%1: empty value: %2 shows a blank entry where a value is in force at %3")
                 .arg(c.head, layoutWho(b, c, QString()), layoutRect(b->geometry()));
    return;
  }
  if (b->isEditable() && b->lineEdit() && !b->lineEdit()->placeholderText().isEmpty()) return;
  if (!b->isEditable() && b->currentIndex() < 0 && !b->placeholderText().isEmpty()) return;
  int offered = 0;
  for (int i = 0; i < b->count(); ++i) {
    if (b->itemText(i).trimmed().isEmpty()) return;
    ++offered;
  }
  if (offered == 0) return;
  c.out << QStringLiteral("%1: empty value: %2 shows nothing of its %3 entries at %4")
               .arg(c.head, layoutWho(b, c, QString())).arg(offered).arg(layoutRect(b->geometry()));
}

// A field's value wider or lower than the field: Qt scrolls it, and the
// person sees part of it without a sign that more is there. A field of ours
// that keeps a stored value longer than it takes says so in its tool tip.
void layoutCheckLineEdit(LayoutCtx &c, QLineEdit *e, const QWidget *shownAs = nullptr) {
  if (auto *t = qobject_cast<const tevQLineEdit *>(e); t && t->keepsStoredValue()) return;
  const QString text = e->displayText();
  if (text.isEmpty()) return;
  layoutCheckDisabled(c, shownAs ? shownAs : e, text);
  if (e->echoMode() == QLineEdit::Normal) layoutCheckLigature(c, shownAs ? shownAs : e, text, e->font());
  const QRect area = tevq_lineEditTextArea(e, e->rect());
  const QFontMetrics fm = e->fontMetrics();
  // The cursor at the end of the text takes its pixel too.
  const QSize need(fm.horizontalAdvance(text) + 1, fm.height());
  if (need.width() > area.width() + kSlack || need.height() > area.height() + kSlack)
    layoutCut(c, shownAs ? shownAs : e, text, need, area.size(), QStringLiteral("value"));
}

// The current text of a combo box in its text area.
void layoutCheckComboBox(LayoutCtx &c, QComboBox *b) {
  if (b->isEditable()) {
    layoutCheckEmpty(c, b);
    if (b->lineEdit() && b->lineEdit()->isVisible()) layoutCheckLineEdit(c, b->lineEdit(), b);
    return;
  }
  layoutCheckEmpty(c, b);
  const QString text = b->currentText();
  if (text.isEmpty()) return;
  layoutCheckDisabled(c, b, text);
  layoutCheckLigature(c, b, text, b->font());
  const QRect area = tevq_comboBoxTextArea(b, b->rect());
  const QFontMetrics fm = b->fontMetrics();
  layoutFit(c, b, text, QSize(fm.horizontalAdvance(text), fm.height()), area.size(),
            QStringLiteral("value"));
}

// A text that begins at "at" in a list that scrolls sideways and needs
// "need" is cut at the list's visible right edge ("length"), where a person
// would widen the window to read it, and a window within the largest size
// would show it whole: the list is narrower than its contents only because
// its window is.
bool layoutCutAtEdge(const QAbstractItemView *v, int at, int need, int length) {
  if (at + need <= length + kSlack || at >= length) return false;
  // All columns side by side, as far as they reach to the right.
  int wide = at + need;
  if (auto *t = qobject_cast<const QTreeView *>(v))
    wide = std::max(wide, t->header()->length() - t->header()->offset());
  else if (auto *t = qobject_cast<const QTableView *>(v))
    wide = std::max(wide, t->horizontalHeader()->length() - t->horizontalHeader()->offset());
  const int room = tevq_screenArea(v->window()).width() - tevq_frameMargins(v->window()).left() -
                   tevq_frameMargins(v->window()).right() - v->window()->width();
  return wide - length <= room;
}

// The sections of a header that the view shows: each has the room Qt gives
// a section sized to its contents (text, margins, sort arrow, icon), or the
// style elides its title.
void layoutCheckHeader(LayoutCtx &c, QAbstractItemView *v, QHeaderView *h) {
  if (!h || !h->isVisible() || !h->model()) return;
  const int length = h->orientation() == Qt::Horizontal ? h->width() : h->height();
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i)) continue;
    const int at = h->sectionViewportPosition(i);
    const int size = h->sectionSize(i);
    // A column of no width is the code's way to hide one.
    if (size <= 0 || at >= length || at + size <= 0) continue;
    const QString text = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty()) continue;
    const int need = h->sectionSizeHint(i);
    const bool scrolls =
        v->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || h->orientation() == Qt::Vertical;
    const int shown = scrolls ? size : std::min(size, length - at);
    if (need > shown + kSlack) {
      c.out << QStringLiteral("%1: text cut (header): %2 column %3 \"%4\": needs %5, has %6")
                   .arg(c.head, layoutWho(v, c, QString())).arg(i).arg(layoutShort(text))
                   .arg(need).arg(shown);
    } else if (scrolls && h->orientation() == Qt::Horizontal &&
               layoutCutAtEdge(v, at, need, length)) {
      c.out << QStringLiteral("%1: text cut (edge): %2 column %3 \"%4\": needs %5, shows %6 up to "
                              "the list's right edge")
                   .arg(c.head, layoutWho(v, c, QString())).arg(i).arg(layoutShort(text))
                   .arg(need).arg(length - at);
    }
    layoutCheckLigature(c, v, text, h->font(), QStringLiteral("header"));
  }
}

// One cell: its text, picture and check box as its delegate sizes them, in
// the cell's rectangle (the delegate elides what does not fit).
void layoutCheckCell(LayoutCtx &c, QAbstractItemView *v, const QModelIndex &ix, int *reported) {
  const QString text = ix.data(Qt::DisplayRole).toString();
  if (text.trimmed().isEmpty()) return;
  const QRect r = v->visualRect(ix);
  if (r.isEmpty() || !v->viewport()->rect().intersects(r)) return;
  // A view that never scrolls sideways never shows what lies beyond its edge.
  int has = r.width();
  const bool scrolls =
      !qobject_cast<QListView *>(v) && v->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
  if (!scrolls) has = std::min(has, v->viewport()->width() - r.left());
  const int need = v->sizeHintForIndex(ix).width();
  const QVariant font = ix.data(Qt::FontRole);
  if (*reported < 3)
    layoutCheckLigature(c, v, text, font.isValid() ? font.value<QFont>() : v->font(),
                        QStringLiteral("row %1 column %2").arg(ix.row()).arg(ix.column()));
  if (need <= has + kSlack) {
    // A person scrolls a list sideways only where its window cannot grow.
    if (!scrolls || !layoutCutAtEdge(v, r.left(), need, v->viewport()->width())) return;
    if (++*reported > 3) return;
    c.out << QStringLiteral("%1: text cut (edge): %2 row %3 column %4 \"%5\": needs %6, shows %7 "
                            "up to the list's right edge")
                 .arg(c.head, layoutWho(v, c, QString())).arg(ix.row()).arg(ix.column())
                 .arg(layoutShort(text)).arg(need).arg(v->viewport()->width() - r.left());
    return;
  }
  // A long list cut in one column: the first cells tell enough.
  if (++*reported > 3) return;
  c.out << QStringLiteral("%1: text cut (cell): %2 row %3 column %4 \"%5\": needs %6, has %7")
               .arg(c.head, layoutWho(v, c, QString())).arg(ix.row()).arg(ix.column())
               .arg(layoutShort(text)).arg(need).arg(has);
}

// The height of a row of the view.
int layoutRowHeight(QAbstractItemView *v) {
  if (auto *t = qobject_cast<QTableView *>(v)) {
    const int first = t->rowAt(0);
    return first >= 0 ? t->rowHeight(first) : t->verticalHeader()->defaultSectionSize();
  }
  int h = v->model() && v->model()->rowCount(v->rootIndex()) > 0 ? v->sizeHintForRow(0) : 0;
  return h > 0 ? h : v->fontMetrics().height() + 2;
}

// Free height below w in its parent: up to the next visible sibling below
// it (side by side with it) or the parent's bottom.
int layoutRoomBelow(const QWidget *w) {
  const QWidget *p = w->parentWidget();
  if (!p) return 0;
  const QRect r = w->geometry();
  int limit = p->height();
  for (QObject *o : p->children()) {
    auto *s = qobject_cast<QWidget *>(o);
    if (!s || s == w || s->isWindow() || !s->isVisible()) continue;
    const QRect q = s->geometry();
    if (q.top() <= r.bottom() - kSlack || q.right() < r.left() || q.left() > r.right()) continue;
    if (layoutContains(q, r)) continue;  // a frame it lies on
    limit = std::min(limit, q.top());
  }
  return limit - r.bottom() - 1;
}

// A list or table that shows fewer rows than it holds while its window
// has room below it, or while it is lower than two rows: the person
// scrolls through a slit. (A row of totals that holds its one row is whole.)
void layoutCheckRows(LayoutCtx &c, QAbstractItemView *v) {
  if (c.what != KeFitCheck::All || qobject_cast<QListView *>(v)) return;
  const int row = layoutRowHeight(v);
  const int port = v->viewport()->height();
  const int held = v->model()->rowCount(v->rootIndex());
  if (row <= 0) return;
  if (port < 2 * row - kSlack && held * row > port + kSlack) {
    c.out << QStringLiteral("%1: squeezed: %2 shows %3 px of rows, less than two rows of %4 px")
                 .arg(c.head, layoutWho(v, c, QString())).arg(port).arg(row);
    return;
  }
  if (held * row <= port + kSlack) return;
  for (const QWidget *w = v; w && w != c.window && !w->isWindow(); w = w->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea *>(w->parentWidget())) return;  // a viewport
    if (w->parentWidget() && qobject_cast<const QAbstractScrollArea *>(w->parentWidget()->parentWidget()))
      return;  // a form that scrolls
    const int room = layoutRoomBelow(w);
    if (room >= 2 * row) {
      c.out << QStringLiteral("%1: squeezed: %2 shows %3 of %4 rows with %5 px free below %6")
                   .arg(c.head, layoutWho(v, c, QString())).arg(port / row).arg(held).arg(room)
                   .arg(layoutWho(w, c, QString()));
      return;
    }
  }
}

void layoutCheckItemView(LayoutCtx &c, QAbstractItemView *v) {
  if (!v->model()) return;
  layoutCheckRows(c, v);
  QAbstractItemModel *m = v->model();
  const QRect port = v->viewport()->rect();
  std::map<int, int> reported;  // per column: cells reported
  if (auto *tv = qobject_cast<QTreeView *>(v)) {
    layoutCheckHeader(c, v, tv->isHeaderHidden() ? nullptr : tv->header());
    for (QModelIndex row = tv->indexAt(QPoint(1, 1)); row.isValid(); row = tv->indexBelow(row)) {
      const QRect r = tv->visualRect(row);
      if (r.top() > port.bottom()) break;
      for (int col = 0; col < m->columnCount(row.parent()); ++col) {
        if (tv->isColumnHidden(col)) continue;
        const QModelIndex ix = row.siblingAtColumn(col);
        layoutCheckCell(c, v, ix, &reported[col]);
        if (tv->isFirstColumnSpanned(row.row(), row.parent())) break;
      }
    }
    return;
  }
  if (auto *t = qobject_cast<QTableView *>(v)) {
    layoutCheckHeader(c, v, t->horizontalHeader());
    layoutCheckHeader(c, v, t->verticalHeader());
    const int top = t->rowAt(0), left = t->columnAt(0);
    if (top < 0 || left < 0) return;
    int bottom = t->rowAt(port.bottom()), right = t->columnAt(port.right());
    if (bottom < 0) bottom = m->rowCount(t->rootIndex()) - 1;
    if (right < 0) right = m->columnCount(t->rootIndex()) - 1;
    for (int row = top; row <= bottom; ++row)
      for (int col = left; col <= right; ++col)
        if (!t->isRowHidden(row) && !t->isColumnHidden(col) && t->columnSpan(row, col) == 1)
          layoutCheckCell(c, v, m->index(row, col, t->rootIndex()), &reported[col]);
    return;
  }
  if (auto *l = qobject_cast<QListView *>(v)) {
    if (l->wordWrap() || l->viewMode() != QListView::ListMode) return;
    for (int row = 0; row < m->rowCount(l->rootIndex()); ++row) {
      if (l->isRowHidden(row)) continue;
      const QModelIndex ix = m->index(row, l->modelColumn(), l->rootIndex());
      if (l->visualRect(ix).top() > port.bottom()) break;
      layoutCheckCell(c, v, ix, &reported[0]);
    }
  }
}

// A form in a scroll area is read from top to bottom: a bar to scroll it
// sideways hides the part of each line beyond the visible width.
void layoutCheckScrollArea(LayoutCtx &c, QScrollArea *sa) {
  if (!sa->widget() || !sa->horizontalScrollBar()->isVisible()) return;
  // A window larger than its screen scrolls as a whole, both ways.
  if (sa->parentWidget() == sa->window() && tevq_scrollsOnScreen(sa->window())) return;
  c.out << QStringLiteral("%1: outside: %2 scrolls sideways: its form %3, it shows %4")
               .arg(c.head, layoutWho(sa, c, QString()), layoutSize(sa->widget()->size()),
                    layoutSize(sa->viewport()->size()));
}

// The pixels a button draws besides its plain face with text: a picture a
// class paints on its own. Returns the picture's rectangle (empty: none).
QRect layoutOwnPicture(QPushButton *b) {
  if (!b->icon().isNull() || b->size().isEmpty()) return QRect();
  const QString text = b->text();
  const QSignalBlocker block(b);
  b->QAbstractButton::setText(QString());
  // Both faces at the screen's device pixels: the style draws its frame
  // from pictures made for them.
  const qreal dpr = b->devicePixelRatioF();
  const QSize device = (QSizeF(b->size()) * dpr).toSize();
  QImage drawn(device, QImage::Format_ARGB32);
  drawn.setDevicePixelRatio(dpr);
  drawn.fill(Qt::magenta);
  b->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  b->QAbstractButton::setText(text);
  QImage plain(device, QImage::Format_ARGB32);
  plain.setDevicePixelRatio(dpr);
  plain.fill(Qt::magenta);
  {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.features = QStyleOptionButton::None;
    if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (b->menu()) opt.features |= QStyleOptionButton::HasMenu;
    if (b->autoDefault() || b->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (b->isDown() || b->isChecked()) opt.state |= QStyle::State_Sunken;
    else if (!b->isFlat()) opt.state |= QStyle::State_Raised;
    opt.rect = b->rect();
    QPainter p(&plain);
    b->style()->drawControl(QStyle::CE_PushButton, &opt, &p, b);
  }
  QRect r;
  for (int y = 0; y < drawn.height(); ++y) {
    const QRgb *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
    const QRgb *p = reinterpret_cast<const QRgb *>(plain.constScanLine(y));
    for (int x = 0; x < drawn.width(); ++x)
      if (a[x] != p[x]) r |= QRect(x, y, 1, 1);
  }
  if (r.isEmpty() || dpr == 1.0) return r;
  return QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
}

// A picture the button draws itself must keep clear of its text, which the
// style centres in the button's contents.
void layoutCheckButtonPicture(LayoutCtx &c, QPushButton *b) {
  const QString shown = ke_layout_shown_text(b->text());
  if (shown.trimmed().isEmpty()) return;
  const QRect pic = layoutOwnPicture(b);
  if (pic.isEmpty()) return;
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.rect = b->rect();
  const QRect cr = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  const QFontMetrics fm = b->fontMetrics();
  const QRect text = QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter,
                                         QSize(fm.horizontalAdvance(shown), fm.height()), cr);
  const QRect both = text & pic;
  if (both.width() <= kSlack || both.height() <= kSlack) return;
  c.out << QStringLiteral("%1: overlap: %2 draws its picture %3 over its text %4")
               .arg(c.head, layoutWho(b, c, shown), layoutRect(pic), layoutRect(text));
}

// What a field or list shows; true when w is one.
bool layoutCheckValues(LayoutCtx &c, QWidget *w) {
  if (auto *e = qobject_cast<QLineEdit *>(w)) layoutCheckLineEdit(c, e);
  else if (auto *cb = qobject_cast<QComboBox *>(w)) layoutCheckComboBox(c, cb);
  else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
    if (auto *e = sb->findChild<QLineEdit *>(); e && e->isVisible()) layoutCheckLineEdit(c, e, sb);
  } else if (auto *v = qobject_cast<QAbstractItemView *>(w))
    layoutCheckItemView(c, v);
  else if (auto *pt = qobject_cast<QPlainTextEdit *>(w))
    layoutCheckDisabled(c, pt, pt->toPlainText().left(60));
  else if (auto *te = qobject_cast<QTextEdit *>(w))
    layoutCheckDisabled(c, te, te->toPlainText().left(60));
  else
    return false;
  return true;
}

void layoutCheckTexts(LayoutCtx &c, QWidget *w) {
  if (layoutCheckValues(c, w)) return;
  if (auto *l = qobject_cast<QLabel *>(w)) layoutCheckLabel(c, l);
  else if (auto *pb = qobject_cast<QPushButton *>(w)) {
    layoutCheckPushButton(c, pb);
    layoutCheckButtonPicture(c, pb);
  } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
    layoutCheckIndicatorButton(c, static_cast<QAbstractButton *>(w));
  else if (auto *g = qobject_cast<QGroupBox *>(w)) layoutCheckGroupBox(c, g);
  else if (auto *t = qobject_cast<QTabBar *>(w)) layoutCheckTabBar(c, t);
}

void layoutWalk(LayoutCtx &c, QWidget *w) {
  if (c.what == KeFitCheck::Values) {
    if (layoutCheckValues(c, w)) return;
    if (auto *sa = qobject_cast<QScrollArea *>(w)) {
      if (sa->widget() && sa->widget()->isVisible()) layoutWalk(c, sa->widget());
      return;
    }
    if (layoutIsComposite(w)) return;
    for (QObject *o : w->children()) {
      auto *k = qobject_cast<QWidget *>(o);
      if (k && !k->isWindow() && k->isVisible()) layoutWalk(c, k);
    }
    return;
  }
  if (c.what != KeFitCheck::Placement) layoutCheckTexts(c, w);

  // Inside Qt's composites only what the program put there: the pages of
  // a tab widget or stack, the contents of a scroll area.
  if (auto *sa = qobject_cast<QScrollArea *>(w)) {
    layoutCheckScrollArea(c, sa);
    if (sa->widget() && sa->widget()->isVisible()) layoutWalk(c, sa->widget());
    return;
  }
  if (layoutIsComposite(w)) return;
  if (layoutIsPlainContainer(w)) layoutCheckChildren(c, w);
  for (QObject *o : w->children()) {
    auto *k = qobject_cast<QWidget *>(o);
    if (k && !k->isWindow() && k->isVisible()) layoutWalk(c, k);
  }
}

// Two visible buttons of one text side by side in one row of the window
// (two "Weiter" of a wizard): the person cannot tell which one acts. Buttons
// of one text in different rows belong to different fields ("...", "Test").
void layoutCheckDoubled(LayoutCtx &c) {
  QList<QPushButton *> seen;
  for (QPushButton *b : c.window->findChildren<QPushButton *>()) {
    if (!b->isVisible() || b->window() != c.window) continue;
    const QString text = ke_layout_shown_text(b->text()).trimmed();
    if (text.isEmpty()) continue;
    const QRect rb(b->mapTo(c.window, QPoint(0, 0)), b->size());
    for (QPushButton *o : seen) {
      const QRect ro(o->mapTo(c.window, QPoint(0, 0)), o->size());
      const bool oneRow = std::min(rb.bottom(), ro.bottom()) - std::max(rb.top(), ro.top()) > kSlack;
      if (oneRow && ke_layout_shown_text(o->text()).trimmed() == text) {
        c.out << QStringLiteral("%1: doubled: %2 at %3 and %4 at %5")
                     .arg(c.head, layoutWho(o, c, text), layoutRect(o->geometry()),
                          layoutWho(b, c, text), layoutRect(b->geometry()));
        break;
      }
    }
    seen << b;
  }
}

// The window on its screen: within the screen's available area (after the
// desktop's panels, in Qt's units: a screen of 1280 x 800 at 117 dpi is
// 1050 x 656 of them), the frame the window system draws around it too.
void layoutCheckOnScreen(LayoutCtx &c, QWidget *window) {
  const QRect area = tevq_screenArea(window);
  if (area.isEmpty()) return;
  const QMargins m = tevq_frameMargins(window);
  const QSize s = window->size();
  const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
  if (s.width() > room.width() + kSlack || s.height() > room.height() + kSlack) {
    c.out << QStringLiteral("%1: too large: window %2, the screen's area %3")
                 .arg(c.head, layoutSize(s), layoutSize(room));
    return;
  }
  const QRect frame = window->geometry().marginsAdded(m);
  if (!layoutContains(area, frame))
    c.out << QStringLiteral("%1: outside: window %2 lies off the screen's area %3")
                 .arg(c.head, layoutRect(frame), layoutRect(area));
}

// A list, text box, field or frame that runs past the visible area of the
// containers it lies in (a tab page, a stack, a splitter's part): its
// border and what lies beyond are cut off. What lies in a scroll area is
// scrolled into view, not cut; a child of a plain container that reaches
// past its parent is reported as outside already.
bool layoutDrawsBorder(const QWidget *w) {
  if (qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w) ||
      qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
      qobject_cast<const QGroupBox *>(w) || qobject_cast<const QPushButton *>(w))
    return true;
  auto *f = qobject_cast<const QFrame *>(w);
  return f && f->frameShape() != QFrame::NoFrame &&
         f->frameShape() != QFrame::HLine && f->frameShape() != QFrame::VLine;
}

void layoutCutByView(LayoutCtx &c, QWidget *w, const QRect &visible) {
  const QRect own(w->mapTo(c.window, QPoint(0, 0)), w->size());
  const bool plain = layoutIsPlainContainer(w);
  for (QObject *o : w->children()) {
    auto *k = qobject_cast<QWidget *>(o);
    if (!k || k->isWindow() || !k->isVisible() || k->geometry().isEmpty()) continue;
    const QRect r(k->mapTo(c.window, QPoint(0, 0)), k->size());
    // Past its own plain container: reported as outside already.
    const bool reported = plain && !layoutContains(own, r);
    if (!reported && layoutDrawsBorder(k) && !layoutContains(visible, r)) {
      const QRect seen = r & visible;
      c.out << QStringLiteral("%1: outside: %2 runs past the visible area of %3 %4: %5 of %6 shown")
                   .arg(c.head, layoutWho(k, c, layoutTextOf(k)), layoutWho(w, c, QString()),
                        layoutRect(visible),
                        seen.isEmpty() ? QStringLiteral("nothing") : layoutSize(seen.size()),
                        layoutSize(r.size()));
      continue;
    }
    // What lies in a scroll area is whole once scrolled to.
    if (auto *sa = qobject_cast<QScrollArea *>(k)) {
      if (QWidget *body = sa->widget(); body && body->isVisible())
        layoutCutByView(c, body, QRect(body->mapTo(c.window, QPoint(0, 0)), body->size()));
      continue;
    }
    // Qt's own composites place their parts.
    if (layoutIsComposite(k)) continue;
    layoutCutByView(c, k, r & visible);
  }
}

void layoutCheckCutByView(LayoutCtx &c, QWidget *window) {
  layoutCutByView(c, window, window->rect());
}

// A list, text box, field or panel whose frame the window's picture shows
// without the line of one of its edges: the style put the line beside the
// widget's pixels or under its viewport (at a scale of the screen that is
// not a whole number), so the person sees an open box.
void layoutFramesIn(LayoutCtx &c, const QImage &picture, qreal dpr, QWidget *w) {
  for (QObject *o : w->children()) {
    auto *k = qobject_cast<QWidget *>(o);
    if (!k || k->isWindow() || !k->isVisible() || k->geometry().isEmpty()) continue;
    if (ke_frame_along_rect(k)) {
      const QStringList missing = ke_frame_missing_edges(picture, dpr, c.window, k);
      if (!missing.isEmpty())
        c.out << QStringLiteral("%1: frame cut: %2: no line along its %3 at %4")
                     .arg(c.head, layoutWho(k, c, layoutTextOf(k)),
                          missing.join(QStringLiteral(", ")),
                          layoutRect(QRect(k->mapTo(c.window, QPoint(0, 0)), k->size())));
    }
    if (auto *sa = qobject_cast<QScrollArea *>(k)) {
      if (QWidget *body = sa->widget(); body && body->isVisible()) layoutFramesIn(c, picture, dpr, body);
      continue;
    }
    if (!layoutIsComposite(k)) layoutFramesIn(c, picture, dpr, k);
  }
}

void layoutCheckFrames(LayoutCtx &c, QWidget *window) {
  const QImage picture = window->grab().toImage();
  if (picture.isNull()) return;
  layoutFramesIn(c, picture, window->devicePixelRatioF(), window);
}

}  // namespace

QString ke_layout_shown_text(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

QStringList ke_layout_check(QWidget *window, const QString &where, KeFitCheck what,
                            QStringList *known) {
  LayoutCtx c;
  c.window = window;
  c.what = what;
  c.head = QStringLiteral("'%1' [%2]").arg(window->windowTitle(),
                                            QString::fromLatin1(window->metaObject()->className()));
  if (!where.isEmpty()) c.head += QLatin1Char(' ') + where;
  if (!window->isVisible()) return {};
  if (window->isWindow() && what != KeFitCheck::Values) layoutCheckOnScreen(c, window);
  layoutWalk(c, window);
  if (what != KeFitCheck::Values) layoutCheckCutByView(c, window);
  if (what == KeFitCheck::All || what == KeFitCheck::Placement) layoutCheckFrames(c, window);
  if (what == KeFitCheck::All || what == KeFitCheck::Captions) layoutCheckDoubled(c);
  QStringList out;
  for (const QString &f : c.out) {
    const char *why = ke_layout_known(f);
    if (!why) {
      out << f;
    } else if (known) {
      *known << f;
    } else {
      fprintf(stderr, "layout warning (known: %s): %s\n", why, f.toUtf8().constData());
    }
  }
  return out;
}
