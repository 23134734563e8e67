/*
 * Edits cost-centre splits that live in the rows of a list view: initLv copies the incoming
 * records, one to a row, and from then on the rows are the working data. Adding and changing go
 * through tevqKesaPersLaKostLa, whose accepted input is written to a row's record and then shown
 * by setRowTexts. syncWidgets2XML collects the records again; the list passed in is not touched
 * before that, so cancelling costs nothing. syncControls brings the wage-type field and the
 * buttons in line with the current row. Read-only mode blocks adding, editing and deleting but
 * leaves the dialog closable.
 */
#include "tevqKesaPersLaKost.h"

#include <cstdio>
#include <cstdlib>

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_config.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersLaKostLa.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// Compares by number, not by text, so a typed "7" finds a row stored as "007". hdlAw gets this
// function from on_le_la; userdata is a row's record, which must have a wage type.
bool persLaKost_cmpLa(const char *text, void *userdata) {
  auto *rec = static_cast<l_xml2_el_personal_la_kost *>(userdata);
  TEVQ_ASSERT(text && rec && rec->la);
  return atoi(text) == atoi(rec->la);
}

}  // namespace

// ok_ becomes true in the last step, so an early return leaves isOk false and callers can drop the
// dialog before running it.
tevqKesaPersLaKost::tevqKesaPersLaKost(tevqKesaDialog *page, xml2_list *list)
    : tevqKesaDialog(page, page ? page->kesaIf() : nullptr, "pers_la_kost", true), page_(page) {
  setWindowTitle(list ? QStringLiteral("Lohnarten Kostenstellenaufteilung")
                      : QStringLiteral("Lohnarten Kostenstellenaufteilung (Neu)"));
  resize(700, 400);
  binder_ = new tevqKesaXml(l_xml2_el_personal_la_kost_desc);
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_la_kost");
  lv_->setColumnCount(7);
  QStringList headers{QStringLiteral("LA"), QStringLiteral("Bezeichnung")};
  for (int i = 0; i < 5; ++i) headers << QStringLiteral("KST / %");
  lv_->setHeaderLabels(headers);
  lv_->setRootIsDecorated(false);
  lv_->setAutoResizeColumn(1);
  lv_->setColumnWidth(0, 45);
  for (int i = 2; i < 7; ++i) lv_->setColumnWidth(i, 100);
  const int sortCol = kesa ? kesa->laSortSelect(0, 1) : 0;
  lv_->setSortingEnabled(true);
  lv_->sortByColumn(sortCol, Qt::AscendingOrder);
  outer->addWidget(lv_);
  auto *row = new QHBoxLayout();
  lblLa_ = new QLabel(QStringLiteral("LA:"), this);
  leLa_ = new tevqKesaLineEdit(this, ":le_la", tevQLineEdit::UInt);
  leLa_->setMaxLength(3);
  leLa_->setPadChar('0');
  leLa_->setPadLeft();
  leLa_->setAutoSkip(false, true);
  leLa_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  leLa_->setFixedWidth(50);
  pbNew_ = new tevqKesaPushButton("Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbEdit_ = new tevqKesaPushButton("Ändern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  row->addWidget(lblLa_);
  row->addWidget(leLa_);
  row->addWidget(pbNew_);
  row->addWidget(pbEdit_);
  row->addWidget(pbDel_);
  row->addStretch();
  outer->addLayout(row);
  auto *buttons = new QHBoxLayout();
  auto *help = new tevqKesaPushButtonHelp(this);
  buttons->addWidget(help);
  buttons->addStretch();
  const bool ro = readOnly();
  pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setVisible(!ro);
  pbOk_ = new tevqKesaPushButton(ro ? "&Schließen" : "&Übernehmen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  buttons->addWidget(pbCancel_);
  buttons->addWidget(pbOk_);
  outer->addLayout(buttons);
  initOnlineHelp("lakost", help, false);

  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_select(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaPersLaKost::on_select);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvCurrentChanged(it); });
  // on_new has two overloads, so the member pointer must name one. The list's signal brings a wage
  // type to preselect, while the "Neu" button below uses the overload without one.
  connect(lv_, &tevqKesaListView::lvNew, this,
          qOverload<const char *>(&tevqKesaPersLaKost::on_new));
  connect(lv_, &tevqKesaListView::navLeave, this, &tevqKesaDialog::hdlNavLeave);
  connect(lv_, &tevqKesaListView::keyNew, pbNew_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &QPushButton::click);
  connect(leLa_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaPersLaKost::on_le_la);
  connect(pbNew_, &QPushButton::clicked, this, qOverload<>(&tevqKesaPersLaKost::on_new));
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaPersLaKost::on_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPersLaKost::on_del);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaPersLaKost::reject);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaPersLaKost::complete);
  connect(this, &tevqKesaDialog::navLeave, pbOk_, &QPushButton::click);

  if (initLv(list) != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    return;
  }
  leLa_->setFocus();
  QTimer::singleShot(0, this, &tevqKesaPersLaKost::init);
  // Disables the inputs in read-only mode, so the next line must come after it: the OK button,
  // labelled "Schließen" there, is then the visible button for leaving, as cancel is hidden.
  setInputsEnabled(!ro);
  pbOk_->setEnabled(true);
  // After the inputs: "Ändern" and "Löschen" wait for a row.
  syncControls();
  setModuleFields();
  ok_ = true;
}

tevqKesaPersLaKost::~tevqKesaPersLaKost() { delete binder_; }

void tevqKesaPersLaKost::init() {}

// Yields null for a null item or one that is not a tevQListViewItem. The cast from the untyped
// user data relies on rows being filled with this record type, as initLv and on_new do.
l_xml2_el_personal_la_kost *tevqKesaPersLaKost::recordOf(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<l_xml2_el_personal_la_kost *>(row->userData()) : nullptr;
}

void tevqKesaPersLaKost::setRowTexts(QTreeWidgetItem *item) const {
  l_xml2_el_personal_la_kost *r = recordOf(item);
  TEVQ_ASSERT(r);
  item->setText(0, tevq_l1(r->la ? r->la : ""));
  item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(1, kesa && r->la ? tevq_l1(kesa->getLaText(atoi(r->la))) : QString());
  char *const kost[] = {r->kost1, r->kost2, r->kost3, r->kost4, r->kost5};
  char *const p[] = {r->p1, r->p2, r->p3, r->p4, r->p5};
  // A pair keeps its column even when an earlier one is empty, so column 2 + i stands for pair i +
  // 1.
  for (int i = 0; i < 5; ++i) {
    if (!kost[i] || !*kost[i]) {
      // Clearing matters when an edited row is written again: a pair that was removed would
      // otherwise keep its old text.
      item->setText(2 + i, QString());
      continue;
    }
    char buf[160];
    // The number is right-aligned to ten characters, so "4711" with "60" gives six blanks and then
    // "4711 / 60". A missing percentage leaves the part after the slash empty.
    snprintf(buf, sizeof buf, "%10s / %s", kost[i], p[i] ? p[i] : "");
    item->setText(2 + i, tevq_l1(buf));
  }
}

// Clears the view first, so a null list gives an empty one. The return value is 0 for any list.
int tevqKesaPersLaKost::initLv(xml2_list *list) {
  lv_->clear();
  for (xml2_list *l = list; l; l = l->next) {
    TEVQ_ASSERT(l->v);
    auto *copy = static_cast<l_xml2_el_personal_la_kost *>(
        l_xml2_el_personal_la_kost_new(nullptr, nullptr));
    // The row gets its own copy, since on_select later writes into the row's record directly and
    // the caller's list must not change with it.
    tev_xml2_el_desc_el_copy(copy, l->v, l_xml2_el_personal_la_kost_desc, 0);
    auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
    // The free function goes along with the record, so the record belongs to the row and is not
    // freed by hand anywhere here.
    item->setUserData(copy, l_xml2_el_personal_la_kost_free);
    // The texts are set before the row is added, because the view has sorting switched on and
    // sorts by column text.
    setRowTexts(item);
    lv_->addTopLevelItem(item);
  }
  return 0;
}

bool tevqKesaPersLaKost::syncWidgets2XML(xml2_list **list) {
  if (tevqKesaXml::syncLvWidget2XML(lv_, list, l_xml2_el_personal_la_kost_new,
                                    l_xml2_el_personal_la_kost_free,
                                    l_xml2_el_personal_la_kost_desc) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return true;
  }
  return false;
}

// Shows the current row's wage type, or an empty field without a row. Editing and deleting need
// both a current row and write access.
void tevqKesaPersLaKost::syncControls() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (cur) {
    l_xml2_el_personal_la_kost *r = recordOf(cur);
    TEVQ_ASSERT(r);
    leLa_->setVal(r->la ? r->la : "");
  } else {
    leLa_->clear();
  }
  const bool on = cur && !readOnly();
  pbEdit_->setEnabled(on);
  pbDel_->setEnabled(on);
}

void tevqKesaPersLaKost::setModuleFields() {
  TEVQ_ASSERT(kesa);
  TEVQ_ASSERT(kesa->config());
  // The configuration flag shows or hides the wage-type field with its label; the list and its
  // buttons work without them.
  const bool on = ke_xml_same_text(kesa->config()->fl_in_ausw_edit, "1");
  lblLa_->setVisible(on);
  leLa_->setVisible(on);
}

void tevqKesaPersLaKost::lvCurrentChanged(QTreeWidgetItem *) { syncControls(); }

// The pairs are not checked again here. Splits entered in this dialog passed validateSplit of the
// detail dialog, and stored ones are taken as they were loaded.
void tevqKesaPersLaKost::complete() {
  if (!validateFails()) accept();
}

void tevqKesaPersLaKost::on_select(QTreeWidgetItem *item) {
  TEVQ_ASSERT(item);
  if (readOnly()) return;
  l_xml2_el_personal_la_kost *r = recordOf(item);
  TEVQ_ASSERT(r);
  auto *dlg = new tevqKesaPersLaKostLa(this, r);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersLaKost", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    // Writes into the record the row already owns, so the row needs no new user data, only fresh
    // texts. A cancelled dialog leaves the record as it was.
    l_xml2_el_personal_la_kost *res = dlg->syncWidgets2XML(r);
    TEVQ_ASSERT(res);
    setRowTexts(item);
    // Editing does not change the current row, so currentItemChanged does not bring this update
    // about.
    syncControls();
  }
  dlg->close();
  delete dlg;
  activateWindow();
}

void tevqKesaPersLaKost::on_edit() {
  if (readOnly()) return;
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_select(cur);
}

void tevqKesaPersLaKost::on_new() { on_new(nullptr); }

// Opens the detail dialog without a record and adds a row when it is accepted. If no wage type is
// left to split, that dialog still reports isOk but rejects itself once it runs, so no row is
// added.
void tevqKesaPersLaKost::on_new(const char *la) {
  if (readOnly()) return;
  auto *dlg = new tevqKesaPersLaKostLa(this, nullptr);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersLaKost", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (la && *la) dlg->setLa(la);
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    // Passing null makes the detail dialog create the record; the new row takes it over two lines
    // further on.
    l_xml2_el_personal_la_kost *r = dlg->syncWidgets2XML(nullptr);
    TEVQ_ASSERT(r);
    auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
    item->setUserData(r, l_xml2_el_personal_la_kost_free);
    setRowTexts(item);
    lv_->addTopLevelItem(item);
    lv_->setCurrentItem(item);
    syncControls();
  }
  dlg->close();
  delete dlg;
  activateWindow();
}

void tevqKesaPersLaKost::on_del() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (readOnly() || !cur) return;
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  if (!noAsk) {
    l_xml2_el_personal_la_kost *r = recordOf(cur);
    TEVQ_ASSERT(r && r->la);
    // Any answer other than 11 keeps the row. The question is skipped when kePersAsksBeforeDelete
    // says so.
    if (tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3,
                 "Kostenstellenaufteilung Lohnart %s löschen - Sicher?", r->la) != 11)
      return;
  }
  // Deleting a QTreeWidgetItem also takes it out of its tree. Nothing may use the row or its
  // record afterwards, so the question above reads the wage type first.
  delete cur;
  syncControls();
}

void tevqKesaPersLaKost::on_le_la() {
  // An empty field starts no search; without this check the comparison would read it as number 0.
  if (leLa_->valLatin1().empty()) return;
  lv_->hdlAw(kesa, leLa_, persLaKost_cmpLa, "Lohnart");
}
