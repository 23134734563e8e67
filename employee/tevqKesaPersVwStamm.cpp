/*
 * Lists the month ranges of one master-value type and lets the clerk add, change and delete them.
 * The rows own their entries as user data, so nothing reaches the page's list until the caller,
 * after an accept, fetches fresh copies with syncWidgets2XML(). New, Edit, double click and Return
 * all end in edit(), which reopens the entry dialog until validate() finds no overlap or the clerk
 * cancels. Row texts are built from the entry and never read back. The caller must check isOk()
 * before running the dialog.
 */
#include "tevqKesaPersVwStamm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_num.h"
#include "ke_xml_vw.h"
#include "tevQListViewItem.h"
#include "tev_coll.h"
#include "tev_xml2_desc.h"
#include "tevqKesaAccel.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersVwStammEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

struct VwStammType {
  const char *type, *title;
};
// The edit dialog chooses its value field by these same keys, so a type added here without a
// branch there gets no field for its value.
const VwStammType kVwStammTypes[] = {
    {"stkl", "Steuerklasse"}, {"kindfb", "Kinderfreibetrag"},    {"rel", "Religion"},
    {"frei", "Freibetrag"},   {"hinzu", "Hinzurechnungsbetrag"},
};

// The caller owns the copy. Copying on the way in (addLvItem) and on the way out (syncWidgets2XML)
// lets the page's list, the rows and the result be freed independently.
l_xml2_el_personal_vw_stamm *vwStammCopy(const l_xml2_el_personal_vw_stamm *src) {
  auto *c =
      static_cast<l_xml2_el_personal_vw_stamm *>(l_xml2_el_personal_vw_stamm_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(c, src, l_xml2_el_personal_vw_stamm_desc, 0);
  return c;
}

// Null and empty text both count as "not set". The atoi() and strtol() calls below run only on
// texts that passed this test.
bool vwStammSet(const char *v) { return v && *v; }

}  // namespace

const char *tevqKesaPersVwStamm::typeTitle(const char *type) {
  if (!type) return nullptr;
  for (const VwStammType &t : kVwStammTypes)
    if (tev_str_coll(t.type, type) == 0) return t.title;
  return nullptr;
}

tevqKesaPersVwStamm::tevqKesaPersVwStamm(const xml2_list *list, const char *type, int maxSeqnr,
                                         QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "pers_vw_stamm", true), maxSeqnr_(maxSeqnr) {
  TEVQ_ASSERT(type);
  type_ = type;
  resize(300, 215);
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_vw_stamm");
  lv_->setColumnCount(3);
  lv_->setRootIsDecorated(false);
  lv_->setColumnWidth(0, 60);
  lv_->setColumnWidth(1, 25);
  lv_->setAutoResizeColumn(2);
  lv_->setSortingEnabled(true);
  lv_->sortByColumn(0, Qt::AscendingOrder);
  outer->addWidget(lv_);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_select(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaPersVwStamm::on_select);
  // syncControls() uses pbEdit_ and pbDel_, which are created further down; that works because no
  // row is added before initLv() at the end.
  connect(lv_, &QTreeWidget::currentItemChanged, this, [this] { syncControls(); });

  auto *row = new QHBoxLayout();
  pbNew_ = new tevqKesaPushButton("Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbEdit_ = new tevqKesaPushButton("Ändern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  row->addWidget(pbNew_);
  row->addWidget(pbEdit_);
  row->addWidget(pbDel_);
  outer->addLayout(row);
  // The keys go through click(), which does nothing on a disabled button, so they obey read-only
  // mode and the "no current row" state without a check of their own.
  connect(lv_, &tevqKesaListView::keyNew, pbNew_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &QPushButton::click);
  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaPersVwStamm::onPbNew);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaPersVwStamm::onPbEdit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPersVwStamm::onPbDel);

  const char *title = typeTitle(type);
  // An unknown type leaves the constructor with ok_ still false and without OK and Cancel buttons;
  // okButton() and cancelButton() then return null.
  if (!title) {
    tevq_err("%s: type '%s' not supported", TEV_LOC, type);
    return;
  }
  setWindowTitle(QStringLiteral("Vortragswerte - ") + tevq_l1(title));
  lv_->setHeaderLabels({QStringLiteral("Monat von"), QStringLiteral("bis"), tevq_l1(title)});

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  outer->addWidget(line);
  auto *buttons = new QHBoxLayout();
  auto *help = new tevqKesaPushButtonHelp(this);
  buttons->addWidget(help);
  buttons->addStretch();
  const bool ro = readOnly();
  // The ids stand for F4 and F12. F12 cancels while the dialog is editable; in read-only mode,
  // which has no cancel button, it closes the dialog the same way as F4.
  auto *accel = new tevqKesaAccel(this, [this](int id) {
    if (id == 4 || (id == 12 && readOnly())) complete();
    if (id == 12 && !readOnly()) reject();
  });
  if (!ro) {
    pbCancel_ = new tevqKesaPushButton("Abbruch", this);
    pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
    buttons->addWidget(pbCancel_);
    connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaPersVwStamm::reject);
  }
  pbOk_ = new tevqKesaPushButton("Übernehmen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  buttons->addWidget(pbOk_);
  outer->addLayout(buttons);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaPersVwStamm::complete);
  accel->insert(Qt::Key_F4, 4);
  accel->insert(Qt::Key_F12, 12);
  initOnlineHelp("pers:vw:stamm", help, false);

  // The OK button is enabled again because it is also the way out in read-only mode. initLv()
  // comes afterwards so that its syncControls() has the last word on Edit and Delete, which depend
  // on the current row.
  setInputsEnabled(!ro);
  pbOk_->setEnabled(true);
  initLv(list);
  ok_ = true;
}

tevqKesaPersVwStamm::~tevqKesaPersVwStamm() = default;

// Null for a null item or a row that is not a tevQListViewItem. The row keeps ownership of the
// returned entry.
l_xml2_el_personal_vw_stamm *tevqKesaPersVwStamm::entryOf(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<l_xml2_el_personal_vw_stamm *>(row->userData()) : nullptr;
}

void tevqKesaPersVwStamm::fmtLvItem(const l_xml2_el_personal_vw_stamm *entry, std::string *from,
                                    std::string *to, std::string *value) const {
  TEVQ_ASSERT(entry);
  char buf[16];
  from->clear();
  to->clear();
  value->clear();
  // Two digits keep the months in order when the column is sorted as text: "02" comes before "10",
  // whereas "2" would come after it.
  if (vwStammSet(entry->mo_from)) {
    snprintf(buf, sizeof buf, "%02d", atoi(entry->mo_from));
    *from = buf;
  }
  if (vwStammSet(entry->mo_to)) {
    snprintf(buf, sizeof buf, "%02d", atoi(entry->mo_to));
    *to = buf;
  }
  if (!vwStammSet(entry->val)) return;
  if (type_ == "stkl") {
    static const char *const names[] = {"Pauschalsteuer 2% (Minijob)",
                                        "Steuerklasse I",
                                        "Steuerklasse II",
                                        "Steuerklasse III",
                                        "Steuerklasse IV",
                                        "Steuerklasse V",
                                        "Steuerklasse VI",
                                        "Pauschalsteuer 25%",
                                        "Pauschalsteuer 20%"};
    // The stored number is the index into names: "3" gives "Steuerklasse III", "0" the Minijob
    // flat tax. "9" is out of range and "3a" leaves end on the "a", so both fall through to the
    // raw text.
    char *end = nullptr;
    const long k = strtol(entry->val, &end, 10);
    // A value from a file that no tax class matches is shown as it stands.
    *value = (end && *end == 0 && k >= 0 && k <= 8) ? names[k] : entry->val;
  } else if (type_ == "kindfb") {
    *value = tev_str_decimal_comma(entry->val);  // "1,5" as the clerk reads it
  } else {
    *value = entry->val;
  }
}

// Column 0 is the sort column, so new texts can move the row; the item pointer stays valid.
void tevqKesaPersVwStamm::setRowTexts(QTreeWidgetItem *item,
                                      const l_xml2_el_personal_vw_stamm *entry) const {
  std::string from, to, value;
  fmtLvItem(entry, &from, &to, &value);
  item->setText(0, tevq_l1(from));
  item->setText(1, tevq_l1(to));
  item->setText(2, tevq_l1(value));
}

// Stores a copy, so the caller keeps ownership of entry. The item is created outside the tree and
// added once its data and texts are complete, so it is sorted in by its real month.
QTreeWidgetItem *tevqKesaPersVwStamm::addLvItem(const l_xml2_el_personal_vw_stamm *entry) {
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  item->setUserData(vwStammCopy(entry), l_xml2_el_personal_vw_stamm_free);
  setRowTexts(item, entry);
  lv_->addTopLevelItem(item);
  return item;
}

void tevqKesaPersVwStamm::initLv(const xml2_list *list) {
  lv_->clear();
  // Remembers the first match in list order, which need not be the top row after sorting: with
  // 05-06 stored before 01-04, the second row becomes current.
  QTreeWidgetItem *first = nullptr;
  for (const xml2_list *l = list; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_personal_vw_stamm *>(l->v);
    TEVQ_ASSERT(e);
    if (!e->type || tev_str_coll(e->type, type_.c_str()) != 0) continue;
    QTreeWidgetItem *it = addLvItem(e);
    if (!first) first = it;
  }
  if (first) {
    lv_->setCurrentItem(first);
    lv_->scrollToItem(first);
    first->setSelected(true);
  }
  syncControls();
}

// Follows the row order on screen, hence the current sorting, not the order in which the entries
// were read.
xml2_list *tevqKesaPersVwStamm::syncWidgets2XML(bool *error) {
  xml2_list *head = nullptr;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    l_xml2_el_personal_vw_stamm *e = entryOf(lv_->topLevelItem(i));
    TEVQ_ASSERT(e);
    tev_xml2_el_list_append(&head, vwStammCopy(e));
  }
  if (error) *error = false;
  return head;
}

// Compares only against the rows of this dialog, which all have the same type. The months are
// taken as a closed range, so a shared border month is already an overlap.
bool tevqKesaPersVwStamm::validate(const l_xml2_el_personal_vw_stamm *entry,
                                   QTreeWidgetItem *self) {
  // A value without months (written by no version of this dialog) takes no
  // part in the check.
  if (!vwStammSet(entry->mo_from) || !vwStammSet(entry->mo_to)) return false;
  const int from = atoi(entry->mo_from), to = atoi(entry->mo_to);
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    l_xml2_el_personal_vw_stamm *row = entryOf(it);
    TEVQ_ASSERT(row);
    if (it == self) continue;
    // A row with the same SEQNR is the same value, so it is skipped even if self was not given. A
    // new entry has no number yet at this point and is compared with the rows on months alone.
    if (vwStammSet(entry->seqnr) && vwStammSet(row->seqnr) &&
        atoi(row->seqnr) == atoi(entry->seqnr))
      continue;
    if (!vwStammSet(row->mo_from) || !vwStammSet(row->mo_to)) continue;
    // 01-03 against 03-05 overlaps (1 <= 5 and 3 >= 3); 01-03 against 04-06 does not, since 3 >= 4
    // fails.
    if (from <= atoi(row->mo_to) && to >= atoi(row->mo_from)) {
      std::string f, t, v;
      fmtLvItem(row, &f, &t, &v);
      tevq_stdError(
          "Einträge dürfen sich zeitlich nicht überlappen. Der Eintrag überlappt sich mit dem "
          "Eintrag '%s-%s %s'.",
          f.c_str(), t.c_str(), v.c_str());
      return true;
    }
  }
  return false;
}

void tevqKesaPersVwStamm::edit(QTreeWidgetItem *item) {
  l_xml2_el_personal_vw_stamm *orig = nullptr;
  if (item) {
    orig = entryOf(item);
    TEVQ_ASSERT(orig);
  }
  auto *dlg = new tevqKesaPersVwStammEdit(orig, type_.c_str(), this, kesa);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersVwStammEdit", TEV_LOC)) {
    delete dlg;
    return;
  }
  // Each pass reads the fields into a fresh entry. After an overlap that entry is freed and the
  // same dialog runs again, so the clerk's input is still there to correct.
  while (tevq_execDialog(dlg) == QDialog::Accepted) {
    l_xml2_el_personal_vw_stamm *e = dlg->syncWidgets2XML(nullptr);
    if (!e) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      delete dlg;
      return;
    }
    if (item) {
      // A value read without a number gets the next free one.
      if (vwStammSet(orig->seqnr)) {
        // The dialog has no field for SEQNR, so the number must be carried over from the old entry
        // by hand.
        ke_xml_set_text(&e->seqnr, orig->seqnr);
      } else {
        char buf[16];
        snprintf(buf, sizeof buf, "%d", ++maxSeqnr_);
        ke_xml_set_text(&e->seqnr, buf);
      }
    }
    if (validate(e, item)) {
      l_xml2_el_personal_vw_stamm_free(e);
      continue;
    }
    if (item) {
      // The row takes over e itself here and the old entry is freed, so orig must not be used
      // after this. In the other branch addLvItem() stores a copy and e is freed instead.
      setRowTexts(item, e);
      static_cast<tevQListViewItem *>(item)->setUserData(e, l_xml2_el_personal_vw_stamm_free);
      l_xml2_el_personal_vw_stamm_free(orig);
    } else {
      // The number is drawn only once the check has passed. maxSeqnr_ starts at the highest number
      // of all types, so with 7 as the highest the new entry gets 8 even if this type has no rows.
      char buf[16];
      snprintf(buf, sizeof buf, "%d", ++maxSeqnr_);
      ke_xml_set_text(&e->seqnr, buf);
      item = addLvItem(e);
      l_xml2_el_personal_vw_stamm_free(e);
    }
    lv_->setCurrentItem(item);
    lv_->scrollToItem(item);
    item->setSelected(true);
    break;
  }
  dlg->close();
  delete dlg;
  syncControls();
}

void tevqKesaPersVwStamm::syncControls() {
  const bool on = !readOnly() && lv_->currentItem();
  pbEdit_->setEnabled(on);
  pbDel_->setEnabled(on);
}

void tevqKesaPersVwStamm::complete() {
  if (!validateFails()) accept();
}

void tevqKesaPersVwStamm::onPbNew() { edit(nullptr); }

void tevqKesaPersVwStamm::onPbEdit() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) edit(cur);
}

// Double click and Return bypass the Edit button, so read-only mode has to be tested here.
void tevqKesaPersVwStamm::on_select(QTreeWidgetItem *item) {
  if (item && !readOnly()) edit(item);
}

void tevqKesaPersVwStamm::onPbDel() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (!cur) return;
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  if (!noAsk &&
      tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3, "Eintrag löschen - Sicher?") != 11)
    return;
  // Deleting a QTreeWidgetItem also takes it out of its tree; the tree may then have another
  // current row, which is selected so that a further delete has a visible target.
  delete cur;
  if (QTreeWidgetItem *now = lv_->currentItem()) {
    now->setSelected(true);
    lv_->scrollToItem(now);
  }
  syncControls();
}
