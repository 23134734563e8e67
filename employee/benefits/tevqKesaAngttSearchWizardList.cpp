#include "tevqKesaAngttSearchWizardList.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QList>
#include <QTreeWidgetItem>

#include <algorithm>
#include <string>

#include "globals.h"
#include "ke_xml_angtt.h"
#include "tevQApplication.h"
#include "tevQLineEdit.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_str.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevqColumnFit.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSearchHint.h"

namespace {

// The wait cursor for the lifetime of the object.
struct AngttListWaitCursor {
  AngttListWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~AngttListWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A row with its sort key made once: sorting 25,000 rows compares often,
// and the list row's own key is made anew for every comparison.
class AngttListRow : public tevQListViewItem {
 public:
  AngttListRow(const QString &key, const QString &name)
      : tevQListViewItem(static_cast<QTreeWidget *>(nullptr), {key, name}),
        keys_{key.toUpper(), name.toUpper()} {}
  bool operator<(const QTreeWidgetItem &other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const auto *row = dynamic_cast<const AngttListRow *>(&other);
    if (!row || column < 0 || column > 1) return tevQListViewItem::operator<(other);
    return keys_[column] < row->keys_[column];
  }

 private:
  QString keys_[2];
};

}  // namespace

tevqKesaAngttSearchWizardList::tevqKesaAngttSearchWizardList(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "angtt2010_search_list") {
  setFixedSize(500, 285);
  initOnlineHelp("angtt_search_wizard_list", nullptr, false);
  lvText_ = makeView();
  lvAll_ = makeView();
  lvAll_->hide();
  // The list has the room of the longest name from the start: the wizard
  // has that size on both its pages instead of growing with what a search
  // finds. A table that cannot be read is reported when it is searched.
  if (ldAngTT() == 0) {
    const int room = nameRoom(lvText_);
    lvText_->setMinimumWidth(room);
    lvAll_->setMinimumWidth(room);
  }

  // What a search found, below the list; over an empty list, why a name
  // search may find nothing.
  hint_ = new tevqKesaSearchHint(this, QStringLiteral("Tätigkeit"), QStringLiteral("Tätigkeiten"),
                                 QStringLiteral("keine Tätigkeit gefunden"));
  hint_->setGeometry(10, 231, 480, 20);
  why_ = new QLabel(this);
  why_->setObjectName(QStringLiteral(":lb_search_why"));
  why_->setWordWrap(true);
  why_->setTextFormat(Qt::PlainText);
  why_->setAlignment(Qt::AlignCenter);
  why_->setGeometry(30, 60, 440, 120);
  why_->hide();

  auto *icon = new QLabel(this);
  icon->setGeometry(10, 255, 20, 20);
  icon->setPixmap(tevqKesaPicturePixmap(tevqKesaPicture::Search)
                      .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  leSearch_ = new tevqKesaLineEdit(this, ":le_search", tevQLineEdit::Text);
  leSearch_->setGeometry(35, 255, 455, 20);
  leSearch_->setMaxLength(40);
  leSearch_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  connect(leSearch_, &QLineEdit::textChanged, this, &tevqKesaAngttSearchWizardList::on_le_search);
  connect(leSearch_, &tevqKesaLineEdit::keyDown, this,
          [this] { currentView()->down(); });
  connect(leSearch_, &tevqKesaLineEdit::keyUp, this, [this] { currentView()->up(); });
  connect(leSearch_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaAngttSearchWizardList::on_le_search_return);
}

void tevqKesaAngttSearchWizardList::on_le_search_return() {
  tevqKesaListView *view = currentView();
  if (view->currentItem()) {
    view->simulateKeyReturn();
    return;
  }
  // No row holds the word (a name search that found nothing shows no rows
  // at all): Return searches the names for it anew.
  const QString text = leSearch_->text().trimmed();
  if (mode_ != 1 || text.isEmpty()) return;
  initLv(lvText_, text);
  showFound(text, lvText_->topLevelItemCount());
}

int tevqKesaAngttSearchWizardList::nameRoom(tevqKesaListView *view) const {
  const ke_xml_angtt *table = kesa && kesa->globals() ? kesa->globals()->angtt : nullptr;
  if (!table) return 0;
  // The widest name in the view's font, measured once a table and font.
  static QString fontKey;
  static const ke_xml_angtt *measured = nullptr;
  static QString widest;
  const QFontMetrics fm(view->font());
  if (measured != table || fontKey != view->font().key()) {
    int most = 0;
    widest.clear();
    for (const xml2_list *l = table->e_list; l; l = l->next) {
      const auto *e = static_cast<const ke_xml_angtt_el *>(l->v);
      if (!e || !e->k || !e->n) continue;
      const QString name = QString::fromLatin1(e->n);
      if (const int w = fm.horizontalAdvance(name); w > most) {
        most = w;
        widest = name;
      }
    }
    measured = table;
    fontKey = view->font().key();
  }
  // A cell of that name as the view's style draws it, beside the key's
  // column, within the list's frame and beside its scroll bar.
  QStyleOptionViewItem cell;
  cell.initFrom(view);
  cell.font = view->font();
  cell.fontMetrics = fm;
  cell.text = widest;
  cell.features = QStyleOptionViewItem::HasDisplay;
  const int name = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), view).width();
  const int key = std::max(view->columnWidth(0), view->header()->sectionSizeHint(0));
  return key + name + 2 * view->frameWidth() +
         view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 2;
}

tevqKesaListView *tevqKesaAngttSearchWizardList::makeView() {
  auto *lv = new tevqKesaListView(this);
  lv->setGeometry(10, 10, 480, 218);
  lv->setColumnCount(2);
  lv->setHeaderLabels({QStringLiteral("Schlüssel"), QStringLiteral("Tätigkeit")});
  lv->setColumnWidth(0, 50);
  lv->setAutoResizeColumn(1);
  lv->setRootIsDecorated(false);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setAllColumnsShowFocus(true);
  lv->setStyleSheet(QStringLiteral("QTreeView::item { padding: 2px; }"));
  lv->header()->setSortIndicatorShown(true);
  lv->setSortingEnabled(true);
  lv->sortByColumn(1, Qt::AscendingOrder);
  // The end of a long name (Fachkraft, Helfer) tells entries apart: the
  // window grows until the names show whole.
  tevq_growWindowWithColumns(lv);
  connect(lv, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { on_lv_select(item); });
  connect(lv, &tevqKesaListView::returnPressed, this,
          &tevqKesaAngttSearchWizardList::on_lv_select);
  // A row clicked (or reached with the keys) is the choice.
  connect(lv, &QTreeWidget::currentItemChanged, this, [this, lv] {
    if (lv == currentView()) emitSelectable();
  });
  return lv;
}

tevqKesaListView *tevqKesaAngttSearchWizardList::currentView() const {
  return mode_ == 2 ? lvAll_ : lvText_;
}

void tevqKesaAngttSearchWizardList::setLvType(int mode, const QString &text) {
  mode_ = mode;
  switch (mode) {
    case 1:
      lvAll_->hide();
      lvText_->show();
      initLv(lvText_, text);
      showFound(text, lvText_->topLevelItemCount());
      return;
    case 2:
      lvText_->hide();
      lvAll_->show();
      if (lvAll_->topLevelItemCount() == 0) {
        ++allBuilds_;
        initLv(lvAll_, QString());
      } else {
        emitSelectable();
      }
      showFound(QString(), lvAll_->topLevelItemCount());
      return;
    default:
      TEVQ_ASSERT(0);
  }
}

int tevqKesaAngttSearchWizardList::initLv(tevqKesaListView *view, const QString &text) {
  view->clear();
  int rc = 0;
  {
    AngttListWaitCursor wait;
    if (ldAngTT() != 0) {
      tevq_err("%s: ldAngTT() fails", TEV_LOC);
      rc = 1;
    } else {
      const std::string piece = text.isNull() ? std::string() : tevq_std(text);
      const ke_xml_angtt *table = kesa->globals()->angtt;
      QList<QTreeWidgetItem *> rows;
      for (const xml2_list *l = table->e_list; l; l = l->next) {
        const auto *e = static_cast<const ke_xml_angtt_el *>(l->v);
        TEVQ_ASSERT(e);
        // Entries without key or name were reported when the file was read.
        if (!e->k || !e->n) continue;
        if (!text.isNull() && !tev_str_find_nocase(e->n, piece.c_str())) continue;
        rows.append(new AngttListRow(QString::fromLatin1(e->k), QString::fromLatin1(e->n)));
      }
      // Sorting once after the bulk insert keeps large tables quick.
      view->setSortingEnabled(false);
      view->addTopLevelItems(rows);
      view->setSortingEnabled(true);
      view->sortByColumn(1, Qt::AscendingOrder);
    }
  }
  if (rc != 0) tevq_internalError(TEV_LOC);
  if (QTreeWidgetItem *first = view->topLevelItem(0)) view->selectItem(first);
  emitSelectable();
  return rc;
}

int tevqKesaAngttSearchWizardList::ldAngTT() {
  Globals *g = kesa ? kesa->globals() : nullptr;
  TEVQ_ASSERT(g);
  if (g->angtt) return 0;
  char path[4096];
  snprintf(path, sizeof path, "%s/etc/%s", kesa->keHome(), KE_ANGTT_FILE);
  tevQApplication *app = tevQApplication::instance();
  tev_el_estack *own = app && app->estack() ? nullptr : tev_err_new();
  tev_el_estack *st = own ? own : app->estack();
  ke_xml_angtt *table = ke_xml_angtt_load(path, st);
  if (!table) {
    tev_err_push(st, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    if (own) tev_err_free(own);
    return 1;
  }
  if (own) tev_err_free(own);
  // The file comes from outside the program: entries without key or name
  // are left out of every list, and the user hears of them once.
  int incomplete = 0;
  for (const xml2_list *l = table->e_list; l; l = l->next) {
    const auto *e = static_cast<const ke_xml_angtt_el *>(l->v);
    if (!e || !e->k || !*e->k || !e->n || !*e->n) ++incomplete;
  }
  g->angtt = table;
  if (incomplete > 0)
    tevq_stdWarning("Die Datei \"%s\" enthält %d Einträge ohne Schlüssel oder Bezeichnung; sie "
                    "werden nicht angezeigt.",
                    KE_ANGTT_FILE, incomplete);
  return 0;
}

void tevqKesaAngttSearchWizardList::on_le_search(const QString &text) {
  tevqKesaListView *view = currentView();
  if (text.isEmpty()) {
    view->markMatches(QString());
    view->clearSelection();
    view->setCurrentItem(nullptr);
    hint_->showResult(QString(), 0);
  } else {
    view->lookup(text);
    if (view->selectedItems().isEmpty()) view->setCurrentItem(nullptr);
    hint_->showResult(text, view->lastHits());
  }
  emitSelectable();
}

void tevqKesaAngttSearchWizardList::showFound(const QString &text, int rows) {
  hint_->showResult(text, rows);
  // An empty list of a name search: the names are those of occupational
  // groups ("Berufe in der ..."), which a job title is not.
  const bool empty = !text.isEmpty() && rows == 0 && kesa && kesa->globals() && kesa->globals()->angtt;
  if (empty)
    why_->setText(QStringLiteral("Für „%1“ wurde keine Tätigkeit gefunden.\n\nGesucht wird in den "
                                 "Bezeichnungen der Berufsgruppen des Tätigkeitsschlüssels (etwa "
                                 "„Berufe in der Buchhaltung“), nicht nach einzelnen Berufen. "
                                 "Versuchen Sie ein Wort des Fachgebiets oder die Gesamtliste.")
                      .arg(text));
  why_->setVisible(empty);
  if (empty) why_->raise();
}

void tevqKesaAngttSearchWizardList::on_lv_select(QTreeWidgetItem *) { emit selected(); }

QString tevqKesaAngttSearchWizardList::getSelected() const {
  QTreeWidgetItem *cur = currentView()->currentItem();
  return cur ? cur->text(0) : QString();
}

void tevqKesaAngttSearchWizardList::emitSelectable() {
  emit selectable(currentView()->currentItem() != nullptr);
}
