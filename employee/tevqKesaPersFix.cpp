/*
 * Shows and edits an employee's fixed wage types, with the general hourly rate, the EPP mark and
 * the cost centre split. syncXML2Widgets copies a record into the page: each row owns a copy of
 * its entry, and kost_ is a copy of the split. The dialogs change these copies, and
 * syncWidgets2XML writes them back. After a change to the rows, fireModInfo announces it, and
 * hdlModInfo answers such a notice from its own container by marking anew which rows apply in the
 * current month. The page serves both the sub tab and the new-employee wizard.
 */
#include "tevqKesaPersFix.h"

#include "ke_pers_dialog_steps.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersPageConnect.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "ke_k_nav.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqColumnFit.h"
#include "tev_num.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersFixLa.h"
#include "tevqKesaPersLaKost.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPreviewLv.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// Colour of rows that are not the entry in force for their wage type, see markCurrentLa.
const QColor kPersFixGrey(170, 170, 170);

// Quick entry: the typed number and the entry's wage type as numbers.
bool persfix_cmpLa(const char *aw, void *userdata) {
  auto *pla = static_cast<l_xml2_el_personal_la2 *>(userdata);
  TEVQ_ASSERT(pla && aw && pla->la);
  // Compared as numbers, leading zeros do not matter: "7" finds "007".
  return atoi(aw) == atoi(pla->la);
}

bool persFixGiven(const char *s) { return s && *s; }

// One validity bound against reference year y: "MM.JJJJ" or "MM"; the month
// index year * 12 + month (months above 12 as 12), 0 for an empty bound.
struct PersFixBound {
  // Tells an empty bound from a given one, which index 0 alone leaves to the caller to interpret:
  // as a start it means open, as an end it must be replaced by kPersFixOpenEnd.
  bool given = false;
  bool bare = false;  // month without year
  int year = 0;
  int index = 0;
};

PersFixBound persFixBound(const char *text, int y) {
  PersFixBound b;
  if (!persFixGiven(text)) return b;
  b.given = true;
  const char *dot = strchr(text, '.');
  // atoi stops at the dot, so the month is read from the whole text. With y = 2022, "03" gives
  // 2022 * 12 + 3 = 24267, while "03.2021" ignores y and gives 24255.
  const int mo = atoi(text);
  b.bare = dot == nullptr;
  b.year = dot ? atoi(dot + 1) : y;
  b.index = l_xml2_el_mo_index(b.year, mo);
  return b;
}

// Index 36001, used as the end of an entry without "valid to", so that the comparisons need no
// special case.
const int kPersFixOpenEnd = 3000 * 12 + 1;  // January 3000

}  // namespace

tevqKesaPersFix::tevqKesaPersFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaPersFix(sub, sub, kesa) {}

// The wizard is the container and there is no sub tab; the page's signals are connected to the
// wizard here, after construction.
tevqKesaPersFix *tevqKesaPersFix::newWizardPage(tevqKesaPersNew *wizard, tevqKesaIf *kesa) {
  auto *page = new tevqKesaPersFix(wizard, nullptr, kesa);
  tevqKesaPersConnectWizard(wizard, page);
  return page;
}

// Shared by both ways to create the page; sub is null in the wizard. The binder is made first
// because the fields below bind to it.
tevqKesaPersFix::tevqKesaPersFix(QWidget *container, tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(container, kesa, "pers_fix", false) {
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  resize(1045, 720);
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_la");
  lv_->setColumnCount(8);
  // The amount's title stands right, over its amounts (blanks before it
  // stood for that, and widened the column past the page).
  lv_->setHeaderLabels({QStringLiteral("LA"), QStringLiteral("Bezeichnung"),
                        QStringLiteral("Betrag"), QStringLiteral("Std-Satz"),
                        QStringLiteral("%"), QStringLiteral("Bank"), QStringLiteral("Gültig von"),
                        QStringLiteral("bis")});
  lv_->setRootIsDecorated(false);
  lv_->setColumnLines(true, 0);
  // The text takes the width left over; no empty column after the last.
  lv_->setAutoResizeColumn(1);
  lv_->header()->setStretchLastSection(false);
  // -1 leaves out the text column, which resizes itself. The others get 20 on top, so the first
  // one starts at 45.
  const int widths[] = {25, -1, 70, 50, 30, 50, 60, 60};
  for (int i = 0; i < 8; ++i)
    if (widths[i] > 0) lv_->setColumnWidth(i, widths[i] + 20);
  for (int c : {2, 3}) lv_->headerItem()->setTextAlignment(c, Qt::AlignRight);
  // Titles whole with the sort mark.
  tevq_fitColumns(lv_, lv_->header(), {0, 1, 2, 3, 4, 5});
  outer->addWidget(lv_);

  auto *buttons = new QHBoxLayout();
  pbNew_ = new tevqKesaPushButton("Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_fix_new"));
  pbEdit_ = new tevqKesaPushButton("Ändern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_fix_change"));
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_fix_delete"));
  lblLa_ = new QLabel(QStringLiteral("LA:"), this);
  leLa_ = new tevqKesaLineEdit(this, ":le_la_nr", tevQLineEdit::UInt);
  leLa_->setMaxLength(3);
  leLa_->setPadChar('0');
  leLa_->setPadLeft();
  leLa_->setUpperCase(true);
  leLa_->setAutoSkip(false, true);
  leLa_->setWhatsThis(QStringLiteral("pers:fixla"));
  leLa_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  leLa_->setFixedWidth(50);
  buttons->addWidget(pbNew_);
  buttons->addWidget(pbEdit_);
  buttons->addWidget(pbDel_);
  buttons->addSpacing(20);
  buttons->addWidget(lblLa_);
  buttons->addWidget(leLa_);
  buttons->addStretch();
  pbKost_ = new tevqKesaPushButton("Kostenstellen-Aufteilung anlegen", this);
  pbKost_->setObjectName(QStringLiteral(":pb_la_kost"));
  pbKost_->setWhatsThis(QStringLiteral("pers_la:la_kost"));
  pbPreview_ = new tevqKesaPushButton("Vorschau Abrechnungsliste", this);
  pbPreview_->setObjectName(QStringLiteral(":pb_preview_lv"));
  outer->addLayout(buttons);
  // The two long buttons in a row of their own: with the list's buttons they
  // take more than the page's width at a larger font.
  auto *more = new QHBoxLayout();
  more->addStretch();
  more->addWidget(pbKost_);
  more->addWidget(pbPreview_);
  outer->addLayout(more);

  auto *bottom = new QGridLayout();
  bottom->addWidget(new QLabel(QStringLiteral("Allgemeiner Stundensatz:"), this), 0, 0);
  leStdSatz_ = new tevqKesaLineEdit(this, ":le_std_stdsatz", tevQLineEdit::Amount);
  leStdSatz_->setMaxLength(10);
  leStdSatz_->setMaxValF(9999.99);
  leStdSatz_->setMaxDecimals(2);
  leStdSatz_->setBlankIfZero(true);
  leStdSatz_->setAlignment(Qt::AlignRight);
  leStdSatz_->setFixedWidth(90);
  // This rate and FL_EPP below are the two fields the binder carries; wage types and cost centre
  // split are copied by hand in the sync methods.
  leStdSatz_->bindXml(binder_, "STD_STDSATZ");
  bottom->addWidget(leStdSatz_, 0, 1);
  cbEpp_ = new tevqKesaCheckBox("Energiepreispauschale (EPP) einmalig in 09/2022", this);
  cbEpp_->setObjectName(QStringLiteral(":cb_fl_epp"));
  cbEpp_->bindXml(binder_, "FL_EPP");
  bottom->addWidget(cbEpp_, 1, 0, 1, 2);
  bottom->setColumnStretch(2, 1);
  outer->addLayout(bottom);

  connect(pbNew_, &QPushButton::clicked, this, qOverload<>(&tevqKesaPersFix::on_la_new));
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaPersFix::on_la_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPersFix::on_la_del);
  connect(pbKost_, &QPushButton::clicked, this, &tevqKesaPersFix::on_la_kost);
  connect(pbPreview_, &QPushButton::clicked, this, &tevqKesaPersFix::on_pb_preview_lv);
  connect(cbEpp_, &QAbstractButton::clicked, this, &tevqKesaPersFix::on_cb_fl_epp);
  // Double click and Return open the entry on a read-only page too; editRow then drops the result.
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_la_selected(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaPersFix::on_la_selected);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvLaCurrentChanged(it); });
  connect(lv_, &tevqKesaListView::lvNew, this, qOverload<const char *>(&tevqKesaPersFix::on_la_new));
  // Keys go through the buttons' click(), which does nothing on a disabled button, so the keyboard
  // obeys the same locks as the mouse.
  connect(lv_, &tevqKesaListView::keyNew, pbNew_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::navLeave, this, &tevqKesaDialog::hdlNavLeave);
  connect(lv_, &tevqKesaListView::navJump, this, &tevqKesaDialog::hdlNavJump);
  connect(leLa_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaPersFix::on_le_la);
  connect(leLa_, &tevqKesaLineEdit::keyNew, pbNew_, &QPushButton::click);
  connect(leLa_, &tevqKesaLineEdit::keyDel, pbDel_, &QPushButton::click);
  connect(leLa_, &tevqKesaLineEdit::keyUp, lv_, &tevqKesaListView::up);
  connect(leLa_, &tevqKesaLineEdit::keyDown, lv_, &tevqKesaListView::down);

  tevqKesaPersConnectSub(sub, this);
  if (kesa) {
    connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersFix::hdlFirmaChanged);
    connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersFix::hdlModInfo);
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaPersFix::hdlConfigChanged);
  }
  initOnlineHelp("pers:stamm:fix", nullptr, false);
  sortList();
  setModuleFields();
  syncControls();
  QTimer::singleShot(0, this, &tevqKesaPersFix::init);
}

tevqKesaPersFix::~tevqKesaPersFix() {
  delete binder_;
  // kost_ is the page's own copy and is freed here, not with the record.
  tev_xml2_el_list_free(kost_, l_xml2_el_personal_la_kost_free);
}

void tevqKesaPersFix::init() {}

void tevqKesaPersFix::sortList() {
  // The user's setting picks the sort column; without kesa it is the number. Sorting stays
  // switched on, so a new row moves to its place and a row index must not be kept across changes.
  const int col = kesa ? kesa->laSortSelect(0, 1) : 0;
  lv_->setSortingEnabled(true);
  lv_->sortByColumn(col, Qt::AscendingOrder);
}

// Gives null for a null item or a row of another class. The entry still belongs to the row.
l_xml2_el_personal_la2 *tevqKesaPersFix::entryOf(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<l_xml2_el_personal_la2 *>(row->userData()) : nullptr;
}

// Turns an entry into the eight column texts without changing it. Null fields become empty texts,
// and the name stays empty without kesa or without a number.
void tevqKesaPersFix::fmtLvItem(const l_xml2_el_personal_la2 *pla, QString &c0, QString &c1,
                                QString &c2, QString &c3, QString &c4, QString &c5, QString &c6,
                                QString &c7) const {
  TEVQ_ASSERT(pla);
  auto t = [](const char *s) { return tevq_l1(s ? s : ""); };
  c0 = t(pla->la);
  c1 = kesa && pla->la ? t(kesa->getLaText(atoi(pla->la))) : QString();
  // The amounts as a German clerk reads them; the entry keeps the stored form.
  auto money = [&t](const char *s) { return s && *s ? tevq_l1(tev_str_thousands(s)) : t(s); };
  c2 = money(pla->betrag);
  c3 = money(pla->std_satz);
  c4 = t(pla->zuschlag);
  // Bank counts as given as soon as the pointer is set; its content is not looked at.
  c5 = pla->bank ? QStringLiteral("Ja") : QString();
  c6 = t(pla->valid_from);
  c7 = t(pla->valid_to);
}

// The entry must already hang on the item, since the texts are made from it. Serves new rows and,
// after an edit, existing ones.
static void persFixSetTexts(const tevqKesaPersFix *page, QTreeWidgetItem *item) {
  QString c[8];
  page->fmtLvItem(tevqKesaPersFix::entryOf(item), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  for (int i = 0; i < 8; ++i) item->setText(i, c[i]);
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

// pla is copied and stays the caller's; the copy is handed to the row together with its free
// function.
QTreeWidgetItem *tevqKesaPersFix::newLvItem(const l_xml2_el_personal_la2 *pla) {
  TEVQ_ASSERT(pla);
  auto *copy = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, pla, l_xml2_el_personal_la2_desc, 0);
  // Created without a tree and added last, so that the list sorts it in with its entry and texts
  // in place.
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  item->setUserData(copy, l_xml2_el_personal_la2_free);
  persFixSetTexts(this, item);
  lv_->addTopLevelItem(item);
  tevq_fitColumns(lv_, lv_->header(), {0, 1, 2, 3, 4, 5, 6, 7});
  return item;
}

// --- current entries and overlaps ------------------------------------------------

l_xml2_el_personal_la2 *tevqKesaPersFix::getCurrentLa(const char *la, xml2_list *list, int mo,
                                                      int year) {
  // The search takes the year before the month, the reverse of this method's own order.
  return l_xml2_el_personal_la2_find(list, la, year, mo);
}

l_xml2_el_personal_la2 *tevqKesaPersFix::getCurrentLa(const char *la) const {
  // The rows in display order as a list of their entries: the same rule as
  // the stored list's, so that the grey marks and the copy into a new
  // period agree.
  const int n = lv_->topLevelItemCount();
  // Sized once and never grown, so the next pointers into the vector stay valid. The nodes are
  // temporary, but the entries they point to are the rows' own, so the result outlives this call.
  std::vector<xml2_list> nodes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    nodes[i].v = entryOf(lv_->topLevelItem(i));
    TEVQ_ASSERT(nodes[i].v);
    nodes[i].next = i + 1 < n ? &nodes[i + 1] : nullptr;
  }
  // An empty page or a missing kesa, and with it a missing current month, means no current entry.
  if (!kesa || n == 0) return nullptr;
  return getCurrentLa(la, nodes.data(), kesa->currentMo(), kesa->currentYear());
}

// Returns the first row of the same wage type whose validity shares at least one month with
// from..to, or null. self is the entry being edited, which must not clash with itself; null
// compares against all rows.
l_xml2_el_personal_la2 *tevqKesaPersFix::conflictLa(const char *la, const char *from,
                                                    const char *to,
                                                    const l_xml2_el_personal_la2 *self) const {
  TEVQ_ASSERT(kesa);
  const int y = kesa->currentYear();
  const PersFixBound nf = persFixBound(from, y);
  const PersFixBound nt = persFixBound(to, y);
  // An empty start has index 0 and so lies before every real month.
  const int a = nf.index;
  const int b = nt.given ? nt.index : kPersFixOpenEnd;
  // Year for the rows' bare months. With a new start of "03.2021" in the year 2022, a row's start
  // "05" is read as 05.2021, index 24257.
  const int refYear = nf.given ? nf.year : y;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    l_xml2_el_personal_la2 *pla = entryOf(lv_->topLevelItem(i));
    TEVQ_ASSERT(pla);
    if (pla == self || !ke_xml_same_text(pla->la, la)) continue;
    const bool rowFrom = persFixGiven(pla->valid_from);
    const bool rowTo = persFixGiven(pla->valid_to);
    // Two entries without any bound both cover every month, so they clash without further
    // arithmetic.
    if (!nf.given && !nt.given && !rowFrom && !rowTo) return pla;
    // A year in the row's own text wins over the reference year, which fills in for bare months
    // only. If the new entry's bound is bare as well, both are read in the current year.
    int c = persFixBound(pla->valid_from, nf.bare ? y : refYear).index;
    int d = rowTo ? persFixBound(pla->valid_to, nt.bare ? y : refYear).index : kPersFixOpenEnd;
    // Both ends count as inside. The new start lies in the row, the new end does, or the row lies
    // wholly in the new period. New 03.2022 to 06.2022 (24267 to 24270) clashes with a row
    // starting 06.2022 (24270); new 04.2022 to 06.2022 (24268 to 24270) does not clash with
    // 01.2022 to 03.2022 (24265 to 24267).
    if ((c <= a && a <= d) || (c <= b && b <= d) || (a <= c && b >= d)) return pla;
  }
  return nullptr;
}

bool tevqKesaPersFix::laMatchCurrentMonth(const l_xml2_el_personal_la2 *pla) const {
  // Compares pointers, not numbers: of several entries with the same wage type, just the one in
  // force matches.
  return pla && pla->la && getCurrentLa(pla->la) == pla;
}

void tevqKesaPersFix::markCurrentLa() {
  // Every row is set again, since a change to one entry can turn another of the same wage type
  // current or grey.
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    auto *row = static_cast<tevQListViewItem *>(lv_->topLevelItem(i));
    l_xml2_el_personal_la2 *pla = entryOf(row);
    TEVQ_ASSERT(pla);
    row->setColor(laMatchCurrentMonth(pla) ? QColor() : kPersFixGrey);
  }
}

// --- page protocol -------------------------------------------------------------------

bool tevqKesaPersFix::restricted() const {
  return kesa && kesa->isPlenk() &&
         (kesa->userIsRoot() || !kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED));
}

int tevqKesaPersFix::syncLvLaXML2Widgets(const l_xml2_el_personal *p) {
  // The old rows go with their entries, so a pointer from entryOf or getCurrentLa must not be kept
  // across a refill.
  lv_->clear();
  bool anyValidity = false;
  if (p) {
    for (xml2_list *l = p->la2_list; l; l = l->next) {
      auto *pla = static_cast<l_xml2_el_personal_la2 *>(l->v);
      if (!pla) {
        tevq_err("%s: LA2_LIST entry without record", TEV_LOC);
        // Rows read up to here remain in the list; the caller reports the error through err.
        return 1;
      }
      newLvItem(pla);
      anyValidity = anyValidity || persFixGiven(pla->valid_from) || persFixGiven(pla->valid_to);
    }
  }
  // The validity's columns with their titles while a validity is used or
  // may be given, else none (no column without a heading).
  const bool show = anyValidity || (kesa && kesa->isModuleActivate("dat_fix_la"));
  lv_->headerItem()->setText(6, QStringLiteral("Gültig von"));
  lv_->headerItem()->setText(7, QStringLiteral("bis"));
  lv_->setColumnHidden(6, !show);
  lv_->setColumnHidden(7, !show);
  tevq_fitColumns(lv_, lv_->header(), {6, 7});
  return 0;
}

// err is shared along the chain of pages: if it is already set the page does nothing, and a
// failure here sets it. A null pu or record empties the list and makes the page read-only.
void tevqKesaPersFix::syncXML2Widgets(pers_userdata *pu, bool &err) {
  if (err) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    err = true;
    return;
  }
  if (syncLvLaXML2Widgets(p) != 0) {
    tevq_err("%s: syncLvLaXML2Widgets() fails", TEV_LOC);
    err = true;
    return;
  }
  // The old copy is freed and the pointer cleared first, so that without a record the page holds
  // no split of the previous employee.
  tev_xml2_el_list_free(kost_, l_xml2_el_personal_la_kost_free);
  kost_ = nullptr;
  if (p)
    tev_xml2_el_list_dup(&kost_, p->la_kost_list, l_xml2_el_personal_la_kost_desc,
                         l_xml2_el_personal_la_kost_new, l_xml2_el_personal_la_kost_free);
  // Editing needs an existing record that is not marked deleted, in a file of type 0.
  bool ro = !pu || !p || p->is_del || pu->type != 0;
  if (restricted()) ro = true;
  // The read-only state must be set before the next two calls, which both depend on it.
  setReadOnly(ro);
  setInputsEnabled(!readOnly());
  syncControls();
  fireModInfo();
  markCurrentLa();
  // Comes after setInputsEnabled, which would undo it: a read-only page may still open an existing
  // split to view it.
  pbKost_->setEnabled(!readOnly() || (p && p->la_kost_list && pu->type == 0));
  fileType_ = pu ? pu->type : 10;
  // The import's lock has to follow the general enabling above, or its fields would be open again.
  if (pu && pu->type == 0) lockDorvinFields(tevqKesaPersDorvin::dorvinIsImported(pu));
  const int y = kesa ? kesa->currentYear() : 0;
  const int m = kesa ? kesa->currentMo() : 0;
  // The mark is offered in 2022 up to September: visible in 09/2022, hidden in 10/2022 and in
  // 09/2021.
  cbEpp_->setVisible(y == 2022 && m <= 9);
}

int tevqKesaPersFix::syncLvLaWidgets2XML(l_xml2_el_personal *p) {
  if (tevqKesaXml::syncLvWidget2XML(lv_, &p->la2_list, l_xml2_el_personal_la2_new,
                                    l_xml2_el_personal_la2_free,
                                    l_xml2_el_personal_la2_desc) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// pu and its record must exist, unlike in the opposite direction. An err already set by another
// page leaves the record untouched.
void tevqKesaPersFix::syncWidgets2XML(pers_userdata *pu, bool &err) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (err) return;
  l_xml2_el_personal *p = pu->p;
  if (binder_->syncWidgets2XML(p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    err = true;
  } else if (syncLvLaWidgets2XML(p) != 0) {
    tevq_err("%s: syncLvLaWidgets2XML() fails", TEV_LOC);
    err = true;
  }
  // The record gets its own copy of the split, so later edits of kost_ do not reach it and each
  // side frees its own list.
  tev_xml2_el_list_free(p->la_kost_list, l_xml2_el_personal_la_kost_free);
  p->la_kost_list = nullptr;
  tev_xml2_el_list_dup(&p->la_kost_list, kost_, l_xml2_el_personal_la_kost_desc,
                       l_xml2_el_personal_la_kost_new, l_xml2_el_personal_la_kost_free);
}

void tevqKesaPersFix::onValidate(bool &err) {
  // Once a page has failed, the following ones do not validate and err stays set.
  if (!err) err = validateFails();
}

void tevqKesaPersFix::onValidatePage(QWidget *page, bool &err) {
  // A null page addresses all pages; otherwise only the page named validates.
  if (!page || page == this) onValidate(err);
}

// --- controls --------------------------------------------------------------------------

void tevqKesaPersFix::syncControls() {
  // Brings number field, buttons and split caption in line with the current row, the read-only
  // state and kost_. Call it after a change to any of the three.
  QTreeWidgetItem *cur = lv_->currentItem();
  if (cur) {
    l_xml2_el_personal_la2 *pla = entryOf(cur);
    TEVQ_ASSERT(pla);
    leLa_->setVal(pla->la ? pla->la : "");
  } else {
    leLa_->clear();
  }
  const bool ro = readOnly();
  pbEdit_->setEnabled(cur && !ro);
  pbDel_->setEnabled(cur && !ro);
  // No split yet offers to create one; an existing one is offered for viewing or changing,
  // depending on the read-only state.
  const char *text = !kost_ ? "Kostenstellen-Aufteilung anlegen"
                     : ro   ? "Kostenstellen-Aufteilung ansehen"
                            : "Kostenstellen-Aufteilung ändern";
  pbKost_->setText(text);
}

void tevqKesaPersFix::fireModInfo() {
  // The container goes along as sender, because hdlModInfo uses it to tell this window's notices
  // from those of others.
  if (kesa) kesa->emitModInfo(TEVQ_KESA_MOD_INFO_FIX_LA, getContainer(), lv_);
}

// Needs kesa and its configuration, and the constructor already calls it. Hides what the active
// modules or the input settings do not provide, and is repeated when the configuration changes.
void tevqKesaPersFix::setModuleFields() {
  TEVQ_ASSERT(kesa);
  TEVQ_ASSERT(kesa->config());
  pbKost_->setVisible(kesa->isModuleActivate("la_kost"));
  const bool ausw = ke_xml_same_text(kesa->config()->fl_in_ausw_edit, "1");
  lblLa_->setVisible(ausw);
  leLa_->setVisible(ausw);
  pbPreview_->setVisible(kesa->isModuleActivate("lv"));
  leStdSatz_->setAutoDec(ke_xml_same_text(kesa->config()->fl_in_auto_dec, "1"));
}

void tevqKesaPersFix::lvLaCurrentChanged(QTreeWidgetItem *) { syncControls(); }

// --- actions ---------------------------------------------------------------------------

void tevqKesaPersFix::on_le_la() {
  // Return in the empty field does nothing; otherwise the list looks up the typed number by
  // persfix_cmpLa.
  if (leLa_->valLatin1().empty()) return;
  lv_->hdlAw(kesa, leLa_, persfix_cmpLa, "Lohnart");
}

void tevqKesaPersFix::on_la_new() { on_la_new(nullptr); }

// la presets the dialog's wage type; null or empty leaves it open. Nothing is added unless the
// dialog is accepted.
void tevqKesaPersFix::on_la_new(const char *la) {
  auto *dlg = new tevqKesaPersFixLa(this, nullptr, nullptr, false);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersFixLa", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (la && *la) dlg->setLa(la);
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    // Given null, the dialog makes a new record that belongs to this method. newLvItem copies it
    // for the row, so it is freed right after.
    l_xml2_el_personal_la2 *pla = dlg->syncWidgets2XML(nullptr);
    TEVQ_ASSERT(pla);
    lv_->setCurrentItem(newLvItem(pla));
    l_xml2_el_personal_la2_free(pla);
    syncControls();
    fireModInfo();
  }
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
}

void tevqKesaPersFix::on_la_selected(QTreeWidgetItem *item) { editRow(item, nullptr); }

// item must be a row with an entry. nav carries the rest of a navigation path into the dialog and
// is null for an ordinary edit.
void tevqKesaPersFix::editRow(QTreeWidgetItem *item, tevqKesaKNav *nav) {
  TEVQ_ASSERT(item);
  l_xml2_el_personal_la2 *pla = entryOf(item);
  TEVQ_ASSERT(pla);
  auto *dlg = new tevqKesaPersFixLa(this, pla, nav, false);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersFixLa", TEV_LOC)) {
    delete dlg;
    return;
  }
  // The dialog also opens for viewing, so acceptance alone is not enough to write.
  if (tevq_execDialog(dlg) == QDialog::Accepted && !readOnly()) {
    // Here the dialog writes into the row's own entry. Row and pointer stay the same, and only the
    // texts have to be made again.
    l_xml2_el_personal_la2 *res = dlg->syncWidgets2XML(pla);
    TEVQ_ASSERT(res);
    persFixSetTexts(this, item);
    tevq_fitColumns(lv_, lv_->header(), {0, 1, 2, 3, 4, 5, 6, 7});
    syncControls();
    fireModInfo();
  }
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
}

void tevqKesaPersFix::on_la_edit() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_la_selected(cur);
}

void tevqKesaPersFix::on_la_del() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (!cur || readOnly()) return;
  l_xml2_el_personal_la2 *pla = entryOf(cur);
  TEVQ_ASSERT(pla);
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  // Only the answer 11 goes on to delete. The question is skipped if kePersAsksBeforeDelete says
  // so.
  if (!noAsk && tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3, "Lohnart %s löschen - Sicher?",
                         pla->la ? pla->la : "") != 11)
    return;
  // Deleting the item takes it out of the list, so cur and pla must not be used after this.
  delete cur;
  syncControls();
  fireModInfo();
}

// Works on kost_ alone; the record gets the new split with the next syncWidgets2XML. On a
// read-only page the dialog's result is dropped.
void tevqKesaPersFix::on_la_kost() {
  auto *dlg = new tevqKesaPersLaKost(this, kost_);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersLaKost", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted && !readOnly()) {
    const bool failed = dlg->syncWidgets2XML(&kost_);
    TEVQ_ASSERT(!failed);
    syncControls();
  }
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
}

void tevqKesaPersFix::on_pb_preview_lv() { tevqKesaPreviewLv::run(kesa, this); }

void tevqKesaPersFix::on_cb_fl_epp() {
  // The box is visible in earlier months of 2022 too, but a click is announced in September 2022
  // only.
  if (kesa && kesa->currentYear() == 2022 && kesa->currentMo() == 9) fireModInfo();
}

// --- notices from other windows ------------------------------------------------------

void tevqKesaPersFix::hdlFirmaChanged(int flags) {
  // A notice with bit 2 set leaves the names as they are.
  if (flags & 2) return;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *row = lv_->topLevelItem(i);
    // The name is looked up by the number shown in the row; a row without one has no name to
    // fetch.
    if (row->text(0).isEmpty()) continue;
    row->setText(1, tevq_l1(kesa->getLaText(row->text(0).toInt())));
  }
}

void tevqKesaPersFix::hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data) {
  // The customer lock comes from the page "Extras 2" without a container.
  if (info == TEVQ_KESA_MOD_INFO_DORVIN_IMP && !w) {
    // For this notice data points to a bool, true for an imported employee.
    if (data) lockDorvinFields(*static_cast<bool *>(data));
    return;
  }
  // Notices from another container belong to another window and must not change this one.
  if (w != getContainer()) return;
  if (info == TEVQ_KESA_MOD_INFO_FIX_LA) markCurrentLa();
  if (info == TEVQ_KESA_MOD_INFO_DORVIN_IMP && data) lockDorvinFields(*static_cast<bool *>(data));
}

void tevqKesaPersFix::lockDorvinFields(bool imported) {
  // A read-only page is left alone, since state 2 would enable fields that have to stay locked.
  if (readOnly() || !kesa || !kesa->isModuleActivate("kunde_quellmark")) return;
  // Which of the page's fields the customer import delivers is the import's
  // own list.
  tevqKesaPersDorvin::dorvinLockWidgets(imported ? 3 : 2, binder_, nullptr);
}

void tevqKesaPersFix::hdlConfigChanged() {
  // Sort column, module buttons and number entry all depend on the configuration; the record's
  // data is not read again.
  markCurrentLa();
  sortList();
  setModuleFields();
}

// Follows a navigation path to a wage type, the split or a bound field. taker marks a path that a
// page has claimed, so the first to match wins. The element is taken off the path here, and each
// branch has to free it, push it back or pass it on.
void tevqKesaPersFix::hdlKNavigateTo(tevqKesaKNav *nav) {
  if (!nav || nav->taker) return;
  tevqKesaKNavEl *el = tevqKesaKNavShift(nav);
  if (!el) return;
  const char *tag = el->tag ? el->tag : "";
  if (strcmp(tag, "LA2_LIST:LA") == 0) {
    QTreeWidgetItem *hit = nullptr;
    // Numbers are compared, so the key "30" finds the row "030". Without a key there is no hit.
    for (int i = 0; el->key && i < lv_->topLevelItemCount() && !hit; ++i) {
      l_xml2_el_personal_la2 *pla = entryOf(lv_->topLevelItem(i));
      if (pla && pla->la && atoi(pla->la) == atoi(el->key)) hit = lv_->topLevelItem(i);
    }
    nav->taker = this;
    if (!hit) {
      // No such wage type: its number is put into the entry field and the element goes back on the
      // path, as the target was not reached.
      leLa_->setVal(el->key ? el->key : "");
      leLa_->setFocus();
      tevqKesaKNavPush(nav, el);
      return;
    }
    lv_->setCurrentItem(hit);
    lv_->scrollToItem(hit);
    tevqKesaKNavElFree(el);
    // Further elements lead into the entry, so its dialog opens and receives the rest of the path.
    if (nav->first)
      editRow(hit, nav);
    else
      leLa_->setFocus();
    return;
  }
  if (strcmp(tag, "LA_KOST_LIST:LA_KOST") == 0) {
    nav->taker = this;
    // Pushed back before click(), because the dialog runs inside that call.
    tevqKesaKNavPush(nav, el);
    pbKost_->setFocus();
    pbKost_->click();
    return;
  }
  // Any other tag is looked up among the widgets bound to the binder, such as STD_STDSATZ.
  tevqKesaPersNavTake(nav, this, el, binder_->lookupWidget(tag));
}
