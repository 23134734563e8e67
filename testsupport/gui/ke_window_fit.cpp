#include "ke_window_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "tevQFrame.h"
#include "tevQLabel.h"

namespace {

// Widgets made of parts of their own: their children are not laid out by the
// window's code, so they are not looked at as siblings.
bool fit_is_compound(const QWidget *w) {
  return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
         qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabWidget *>(w) ||
         qobject_cast<const QTabBar *>(w) || qobject_cast<const QLineEdit *>(w) ||
         qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QCalendarWidget *>(w) ||
         qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenuBar *>(w) ||
         qobject_cast<const QStatusBar *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
         qobject_cast<const QProgressBar *>(w) || qobject_cast<const QLabel *>(w);
}

// The text as drawn: rich text as its plain text, a single '&' as the
// underline of the following letter.
QString fit_shown(const QString &text, bool rich) {
  if (rich) {
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
  }
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text.at(i);
  }
  return out;
}

int fit_advance(const QFontMetrics &fm, const QString &shown, int *lines = nullptr) {
  int w = 0, n = 0;
  for (const QString &line : shown.split(QLatin1Char('\n'))) {
    w = std::max(w, fm.horizontalAdvance(line));
    ++n;
  }
  if (lines) *lines = n;
  return w;
}

std::string fit_name(const QWidget *w) {
  QString text;
  if (auto *l = qobject_cast<const QLabel *>(w))
    text = fit_shown(l->text(), l->textFormat() == Qt::RichText ||
                                   (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())));
  else if (auto *b = qobject_cast<const QAbstractButton *>(w))
    text = fit_shown(b->text(), false);
  else if (auto *g = qobject_cast<const QGroupBox *>(w))
    text = fit_shown(g->title(), false);
  else if (auto *e = qobject_cast<const QLineEdit *>(w))
    text = e->text();
  std::string s = w->metaObject()->className();
  if (!text.isEmpty()) s += " \"" + text.toStdString() + "\"";
  if (!w->objectName().isEmpty()) s += " (" + w->objectName().toStdString() + ")";
  const QRect r = w->geometry();
  s += " [" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
       std::to_string(r.width()) + "x" + std::to_string(r.height()) + "]";
  return s;
}

// A frame drawn as a box around other widgets of the same parent.
bool fit_is_box_frame(const QWidget *w) {
  auto *f = qobject_cast<const QFrame *>(w);
  if (!f || fit_is_compound(w)) return false;
  const QFrame::Shape s = f->frameShape();
  return s == QFrame::Box || s == QFrame::Panel || s == QFrame::StyledPanel || s == QFrame::WinPanel;
}

// The title of a group box (with its check box), in the box's coordinates.
QRect fit_group_title(const QGroupBox *g) {
  if (g->title().isEmpty()) return QRect();
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  if (g->isCheckable())
    title |= g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
  return title;
}

// A box frame (a group box too) may hold a sibling wholly inside it, clear
// of a group box's title.
bool fit_inside_box(const QWidget *box, const QWidget *w) {
  if (!fit_is_box_frame(box) && !qobject_cast<const QGroupBox *>(box)) return false;
  if (!box->geometry().contains(w->geometry())) return false;
  if (auto *g = qobject_cast<const QGroupBox *>(box))
    return !fit_group_title(g).translated(g->pos()).intersects(w->geometry());
  return true;
}

// A frame's caption stands on the frame's border by design.
bool fit_is_caption_of(const QWidget *caption, const QWidget *w) {
  auto *f = qobject_cast<const tevQFrame *>(w);
  return f && static_cast<const QWidget *>(f->label()) == caption;
}

bool fit_siblings_clash(const QWidget *a, const QWidget *b) {
  if (!a->geometry().intersects(b->geometry())) return false;
  if (fit_is_caption_of(a, b) || fit_is_caption_of(b, a)) return false;
  return !fit_inside_box(a, b) && !fit_inside_box(b, a);
}

void fit_check_text(const QWidget *w, KeFitCheck what, std::vector<std::string> *out) {
  const QFontMetrics fm(w->font());
  auto fault = [&](const char *what, int need, int have) {
    out->push_back(fit_name(w) + ": " + what + " " + std::to_string(have) + " < " +
                   std::to_string(need));
  };
  if (auto *l = qobject_cast<const QLabel *>(w)) {
    if (l->text().isEmpty()) return;
    if (l->wordWrap()) {
      if (what != KeFitCheck::All) return;
      const int needH = l->heightForWidth(l->width());
      if (l->height() < needH) fault("height of the wrapped text", needH, l->height());
      return;
    }
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    int lines = 1;
    const int need = fit_advance(fm, fit_shown(l->text(), rich), &lines);
    const QRect c = l->contentsRect();
    const int indent = l->indent() > 0 ? l->indent() : 0;
    const int have = c.width() - 2 * l->margin() - indent;
    if (have < need) fault("width", need, have);
    const int needH = fm.height() + (lines - 1) * fm.lineSpacing();
    if (c.height() - 2 * l->margin() < needH) fault("height", needH, c.height() - 2 * l->margin());
    return;
  }
  if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
    if (b->text().isEmpty() || qobject_cast<const QToolButton *>(w)) return;
    const int need = fit_advance(fm, fit_shown(b->text(), false));
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(w)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton *>(w)) contents = QStyle::SE_RadioButtonContents;
    int have = b->style()->subElementRect(contents, &opt, b).width();
    if (!b->icon().isNull()) have -= b->iconSize().width() + 4;
    if (have < need) fault("width", need, have);
    if (b->height() < fm.height()) fault("height", fm.height(), b->height());
    return;
  }
  if (auto *g = qobject_cast<const QGroupBox *>(w)) {
    if (g->title().isEmpty()) return;
    int need = fit_advance(fm, fit_shown(g->title(), false));
    if (g->isCheckable())
      need += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) +
              g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, g);
    if (g->width() < need) fault("title width", need, g->width());
  }
}

// The children of a group box must keep clear of its title.
void fit_check_group_title(const QGroupBox *g, const std::vector<const QWidget *> &kids,
                           std::vector<std::string> *out) {
  const QRect title = fit_group_title(g);
  if (title.isEmpty()) return;
  for (const QWidget *k : kids)
    if (k->geometry().intersects(title))
      out->push_back(fit_name(k) + " lies over the title of " + fit_name(g));
}

void fit_walk(const QWidget *w, const QWidget *window, KeFitCheck what,
              std::vector<std::string> *out) {
  if (what != KeFitCheck::Placement) fit_check_text(w, what, out);
  std::vector<const QWidget *> kids;
  for (QObject *o : w->children()) {
    auto *k = qobject_cast<QWidget *>(o);
    if (!k || k->isWindow() || !k->isVisibleTo(window)) continue;
    kids.push_back(k);
  }
  if (!fit_is_compound(w)) {
    for (size_t i = 0; i < kids.size(); ++i)
      for (size_t j = i + 1; j < kids.size(); ++j)
        if (fit_siblings_clash(kids[i], kids[j]))
          out->push_back(fit_name(kids[i]) + " overlaps " + fit_name(kids[j]));
    if (auto *g = qobject_cast<const QGroupBox *>(w)) fit_check_group_title(g, kids, out);
  }
  for (const QWidget *k : kids) fit_walk(k, window, what, out);
}

}  // namespace

std::vector<std::string> ke_window_faults(const QWidget *window, KeFitCheck what) {
  std::vector<std::string> out;
  if (!window) return out;
  if (window->width() > 1280 || window->height() > 800)
    out.push_back(fit_name(window) + ": larger than 1280 x 800");
  fit_walk(window, window, what, &out);
  return out;
}

std::string ke_window_fault_text(const QWidget *window, KeFitCheck what) {
  std::string s;
  for (const std::string &f : ke_window_faults(window, what)) s += f + "\n";
  return s;
}

KeAppFontSize::KeAppFontSize(double pointSize) : previous_(QApplication::font().pointSizeF()) {
  QFont f = QApplication::font();
  f.setPointSizeF(pointSize);
  QApplication::setFont(f);
}

KeAppFontSize::~KeAppFontSize() {
  QFont f = QApplication::font();
  f.setPointSizeF(previous_);
  QApplication::setFont(f);
}

std::string ke_window_fit_both(const std::function<std::unique_ptr<QWidget>()> &make) {
  std::string out;
  for (const double pt : {0.0, 11.0}) {
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    std::unique_ptr<QWidget> w = make();
    if (!w) return "no window made\n";
    w->show();
    // What the window does once it is up (timers of zero) comes before a
    // person looks at it.
    QCoreApplication::processEvents();
    const std::string f =
        ke_window_fault_text(w.get(), KeFitCheck::All);
    if (!f.empty()) out += (pt > 0 ? "at 11 pt:\n" : "at the test font:\n") + f;
    w->hide();
  }
  return out;
}

std::string ke_windows_fit_both(const std::vector<KeFitWindow> &windows) {
  std::string out;
  for (const KeFitWindow &w : windows) {
    const std::string f = ke_window_fit_both(w.make);
    if (!f.empty()) out += std::string(w.name) + ":\n" + f;
  }
  return out;
}
