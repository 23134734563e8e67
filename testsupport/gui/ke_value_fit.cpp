/*
 * Finds values that are wider than the room their widget gives them. A walk goes down from the
 * given widget and hands line edits, combo boxes and item views to a check of their own, which
 * asks the widget's style or delegate for sizes instead of reading pixels. The checks append to
 * one shared list of lines, so an empty list means that nothing was found cut. The check over two
 * fonts builds a new window for each size, and shows it before measuring because the sizes depend
 * on the finished layout.
 */
#include "ke_value_fit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTreeView>

#include <algorithm>

#include "ke_gui_app.h"
#include "tevQApplication.h"

namespace {

// QLineEdit keeps this much room on either side of its text.
constexpr int kLineEditMargin = 2;

std::string vf_name(const QWidget *w) {
  std::string s = w->metaObject()->className();
  if (!w->objectName().isEmpty()) s += " (" + w->objectName().toStdString() + ")";
  return s;
}

// Appends one line such as: QLineEdit (name) "abc": needs 120, has 96. The word in what, if given,
// carries its own trailing space.
void vf_fault(const QWidget *w, const QString &what, const QString &text, int need, int have,
              std::vector<std::string> *out) {
  out->push_back(vf_name(w) + " " + what.toStdString() + "\"" + text.toStdString() +
                 "\": needs " + std::to_string(need) + ", has " + std::to_string(have));
}

// Width left for text: the style's contents rectangle less the text margins and the fixed margin
// on both sides. A contents rectangle 100 px wide without text margins leaves 100 - 2 * 2 = 96.
int vf_line_edit_room(const QLineEdit *e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  // The style takes the frame off the contents by this width, so a field without a frame must pass
  // 0 or it would seem narrower than it is.
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  r = r.marginsRemoved(e->textMargins());
  return r.width() - 2 * kLineEditMargin;
}

void vf_line_edit(const QLineEdit *e, std::vector<std::string> *out) {
  // The text as drawn, which for a password field is the mask and not the value.
  const QString text = e->displayText();
  if (text.isEmpty()) return;
  const int need = e->fontMetrics().horizontalAdvance(text);
  const int have = vf_line_edit_room(e);
  if (have < need) vf_fault(e, QString(), text, need, have, out);
}

void vf_combo(const QComboBox *c, std::vector<std::string> *out) {
  // An editable box draws its value in its inner line edit, so that field's room counts.
  if (c->isEditable()) {
    if (c->lineEdit()) vf_line_edit(c->lineEdit(), out);
    return;
  }
  const QString text = c->currentText();
  if (text.isEmpty()) return;
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = false;
  opt.frame = c->hasFrame();
  opt.currentText = text;
  opt.currentIcon = c->itemIcon(c->currentIndex());
  opt.iconSize = c->iconSize();
  const QRect field =
      c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  // The label is drawn 1 px in from either side of the field, after the
  // picture when there is one.
  int have = field.width() - 2;
  // The icon takes its width and a gap of 4 px: a field of 100 px with a 16 px icon leaves 100 - 2
  // - 20 = 78 for the text.
  if (!opt.currentIcon.isNull()) have -= opt.iconSize.width() + 4;
  const int need = c->fontMetrics().horizontalAdvance(text);
  if (have < need) vf_fault(c, QString(), text, need, have, out);
}

void vf_header(const QHeaderView *h, std::vector<std::string> *out) {
  if (!h || h->isHidden() || !h->model()) return;
  // Logical indexes are used throughout, so sections the user has moved still match their model
  // text and size.
  for (int logical = 0; logical < h->count(); ++logical) {
    if (h->isSectionHidden(logical)) continue;
    const QString text = h->model()->headerData(logical, h->orientation()).toString();
    if (text.isEmpty()) continue;
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.section = logical;
    opt.text = text;
    opt.orientation = h->orientation();
    opt.fontMetrics = h->fontMetrics();
    // The sort arrow takes room beside the text, so the section that shows it can need more width
    // than the same text elsewhere.
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() == logical)
      opt.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder
                              ? QStyleOptionHeader::SortDown
                              : QStyleOptionHeader::SortUp;
    const int need =
        h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
    const int have = h->sectionSize(logical);
    if (have < need) vf_fault(h, QStringLiteral("section "), text, need, have, out);
  }
}

// Checks the cells below parent that touch the viewport, then calls itself for child rows. Cells
// scrolled out of sight are not measured, so the result depends on the scroll position.
void vf_cells(const QAbstractItemView *v, const QModelIndex &parent, std::vector<std::string> *out) {
  const QAbstractItemModel *m = v->model();
  const QRect port = v->viewport()->rect();
  const auto *tree = qobject_cast<const QTreeView *>(v);
  for (int r = 0; r < m->rowCount(parent); ++r) {
    for (int c = 0; c < m->columnCount(parent); ++c) {
      const QModelIndex i = m->index(r, c, parent);
      if (tree && tree->isColumnHidden(c)) continue;
      const QRect cell = v->visualRect(i);
      if (cell.isEmpty() || !cell.intersects(port)) continue;
      const QString text = i.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      QStyleOptionViewItem opt;
      opt.initFrom(v);
      opt.font = v->font();
      opt.rect = cell;
      // The delegate's own size hint includes its margins and any decoration, so need is more than
      // the bare width of the text.
      const int need = v->itemDelegateForIndex(i)->sizeHint(opt, i).width();
      // Without a scroll bar across, what lies past the view's edge is cut.
      int have = cell.width();
      // QRect::right() is the last pixel inside, hence the + 1. In a viewport 200 px wide, a cell
      // at 150 that is 80 wide has min(80, 199 + 1 - 150) = 50.
      if (v->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        have = std::min(have, port.right() + 1 - cell.left());
      if (have < need) vf_fault(v, QStringLiteral("cell "), text, need, have, out);
    }
    // Child rows hang on the index in column 0. In a tree, collapsed branches are skipped because
    // their rows are not shown.
    const QModelIndex first = m->index(r, 0, parent);
    if (m->hasChildren(first) && (!tree || tree->isExpanded(first))) vf_cells(v, first, out);
  }
}

void vf_view(const QAbstractItemView *v, std::vector<std::string> *out) {
  if (!v->model()) return;
  if (auto *t = qobject_cast<const QTreeView *>(v)) {
    if (!t->isHeaderHidden()) vf_header(t->header(), out);
  }
  // Starts at the view's root index, which may lie below the model's top, so only what the view
  // presents is checked.
  vf_cells(v, v->rootIndex(), out);
}

// Stops at the first line edit, combo box or item view on a branch, so their inner widgets are not
// checked a second time. A spin box is none of these; its inner line edit is reached as a child.
void vf_walk(const QWidget *w, const QWidget *top, std::vector<std::string> *out) {
  if (auto *e = qobject_cast<const QLineEdit *>(w)) {
    // The line edit of an editable combo box is looked at with its box.
    if (!qobject_cast<const QComboBox *>(e->parentWidget())) vf_line_edit(e, out);
    return;
  }
  if (auto *c = qobject_cast<const QComboBox *>(w)) return vf_combo(c, out);
  if (auto *v = qobject_cast<const QAbstractItemView *>(w)) return vf_view(v, out);
  for (QObject *o : w->children()) {
    auto *k = qobject_cast<QWidget *>(o);
    // Child windows, such as dialogs, are left out. Visibility is judged relative to top, so a
    // widget whose window is not shown yet can still be checked.
    if (k && !k->isWindow() && k->isVisibleTo(top)) vf_walk(k, top, out);
  }
}

}  // namespace

std::vector<std::string> ke_value_faults(const QWidget *w) {
  std::vector<std::string> out;
  // A null widget gives an empty list, the same as no faults; callers who need the widget to exist
  // must check that themselves.
  if (w) vf_walk(w, w, &out);
  return out;
}

// A size of 0 or less leaves the fonts alone, and the destructor then does nothing either.
KeTestFontSize::KeTestFontSize(int pointSize) : set_(pointSize > 0) {
  if (set_) ke_gui_use_test_fonts(ke_gui_app(), pointSize);
}

KeTestFontSize::~KeTestFontSize() {
  // Goes back to the default test fonts, not to a remembered size, so an inner object does not
  // restore the size set by an outer one.
  if (set_) ke_gui_use_test_fonts(ke_gui_app());
}

std::string ke_values_fit_both(const std::function<std::unique_ptr<QWidget>()> &make,
                               const std::vector<const char *> &names) {
  std::string out;
  for (const int pt : {0, 11}) {
    // Must stand before the window: the widgets are then made with this font, and are destroyed
    // before the font is set back.
    KeTestFontSize size(pt);
    std::unique_ptr<QWidget> window = make();
    if (!window) return "no window made\n";
    window->show();
    // Lets pending layout and show events run, so that the widgets have their final sizes when
    // measured.
    QCoreApplication::processEvents();
    std::string f;
    for (const char *name : names) {
      // An empty name stands for the window itself. When several visible widgets share a name, the
      // last one found is checked.
      const QWidget *found = *name ? nullptr : window.get();
      if (*name)
        for (const QWidget *w : window->findChildren<QWidget *>(QString::fromLatin1(name)))
          if (w->isVisible()) found = w;
      if (!found) {
        // A missing or hidden widget counts as a finding, so a renamed field cannot pass
        // unnoticed.
        f += std::string("no visible widget ") + name + "\n";
        continue;
      }
      for (const std::string &line : ke_value_faults(found)) f += line + "\n";
    }
    if (!f.empty()) out += (pt > 0 ? "at 11 pt:\n" : "at the test font:\n") + f;
    window->hide();
  }
  return out;
}
