/*
 * Lists the pension contracts of one employee and lets the user add, change and delete them. A
 * fill copies each contract into a row, edits and deletions change these copies, and the
 * write-back builds the record's list from the rows. A new contract takes another path: the wizard
 * stores it in the employee's file, and rereadContracts() then brings the rows and the record in
 * memory into line with the file. The button states follow the current row and the read-only
 * state.
 */
#include "tevqKesaPersBavFix.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_bav.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_bav_wizard_data.h"
#include "personal_files.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_num.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersBavEdit.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

tevqKesaPersBavFix::tevqKesaPersBavFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, "pers_bav", false) {
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  resize(1045, 720);
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_bav");
  lv_->setColumnCount(6);
  lv_->setHeaderLabels({QStringLiteral("Lfd. Nr."), QStringLiteral("Bezeichnung"),
                        QStringLiteral("Gültig von"), QStringLiteral("Gültig bis"),
                        QStringLiteral("AN-Betrag"), QStringLiteral("AG-Betrag")});
  lv_->setRootIsDecorated(false);
  lv_->setColumnLines(true, 0);
  lv_->setAutoResizeColumn(1);
  lv_->setSortingEnabled(true);
  lv_->sortByColumn(0, Qt::AscendingOrder);
  outer->addWidget(lv_);
  auto *buttons = new QHBoxLayout();
  pbNew_ = new tevqKesaPushButtonPixmap("Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_bav_new"));
  pbEdit_ = new tevqKesaPushButton("Ändern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_bav_change"));
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_bav_delete"));
  buttons->addWidget(pbNew_);
  buttons->addWidget(pbEdit_);
  buttons->addWidget(pbDel_);
  buttons->addStretch();
  outer->addLayout(buttons);
  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaPersBavFix::on_bav_new);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaPersBavFix::on_bav_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPersBavFix::on_bav_del);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_bav_selected(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaPersBavFix::on_bav_selected);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { on_bav_changed(it); });
  // Without a parent page nothing is connected, and the caller has to start fill and write-back
  // itself.
  if (sub) {
    connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncXML2Widgets), this,
            &tevqKesaPersBavFix::syncXML2Widgets);
    connect(sub, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncWidgets2XML), this,
            &tevqKesaPersBavFix::syncWidgets2XML);
  }
  initOnlineHelp("pers:stamm:bav", nullptr, false);
  syncControls();
  QTimer::singleShot(0, this, &tevqKesaPersBavFix::init);
}

tevqKesaPersBavFix::~tevqKesaPersBavFix() { delete binder_; }

void tevqKesaPersBavFix::init() {}

// Null for a null item as well as for a row of another type.
l_xml2_el_personal_bav *tevqKesaPersBavFix::contractOf(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<l_xml2_el_personal_bav *>(row->userData()) : nullptr;
}

void tevqKesaPersBavFix::fmtLvItem(const l_xml2_el_personal_bav *b, QStringList &texts) const {
  TEVQ_ASSERT(b);
  auto t = [](const char *s) { return tevq_l1(s ? s : ""); };
  // The contract type as its code with its meaning ("0 Direktversicherung"),
  // the amounts as a German clerk reads them ("100,00").
  QString kind = t(b->versicherungart);
  const char *name = nullptr;
  // Only a single digit is looked up: "0" gets its name appended, while "10" or a letter is shown
  // as it stands.
  if (b->versicherungart && *b->versicherungart && !b->versicherungart[1] &&
      b->versicherungart[0] >= '0' && b->versicherungart[0] <= '9')
    name = pers_bav_vertragsart_name(b->versicherungart[0] - '0');
  if (name) kind += QLatin1Char(' ') + tevq_l1(name);
  // An empty or missing amount stays empty and is not formatted as a number.
  auto money = [&t](const char *s) { return s && *s ? tevq_l1(tev_str_thousands(s)) : t(s); };
  texts = QStringList{t(b->seqnr),          kind,
                      t(b->vertragsbeginn), t(b->vertragsende),
                      money(b->betrageumwandlungengelt), money(b->arbeitgeberzuschuss)};
}

// The row gets its own copy and frees it with itself, so it does not depend on how long the source
// list lives. Later edits change the copy, not the record.
QTreeWidgetItem *tevqKesaPersBavFix::newLvItem(const l_xml2_el_personal_bav *bav) {
  TEVQ_ASSERT(bav);
  auto *copy = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, bav, l_xml2_el_personal_bav_desc, 0);
  // Created without a tree and added once its texts are set, so that the sorted list receives a
  // finished row.
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  item->setUserData(copy, l_xml2_el_personal_bav_free);
  QStringList texts;
  fmtLvItem(copy, texts);
  for (int i = 0; i < texts.size(); ++i) item->setText(i, texts[i]);
  lv_->addTopLevelItem(item);
  return item;
}

void tevqKesaPersBavFix::fillRows(const xml2_list *list) {
  // Deletes the old rows together with their contracts, so pointers from contractOf() are no
  // longer valid after this.
  lv_->clear();
  for (const xml2_list *l = list; l; l = l->next) {
    const auto *b = static_cast<const l_xml2_el_personal_bav *>(l->v);
    TEVQ_ASSERT(b);  // "ap"
    newLvItem(b);
  }
}

void tevqKesaPersBavFix::syncXML2Widgets(pers_userdata *pu, bool &err) {
  // An error reported by a page before this one ends the fill, and the rows stay as they were.
  if (err) return;
  // Kept, not owned: rereadContracts() updates this record later. With null the list is emptied
  // and the number becomes 0, which makes a re-read fail.
  pu_ = pu;
  pnr_ = pu ? pu->pnr : 0;
  fillRows(pu && pu->p ? pu->p->bav_list : nullptr);
  setInputsEnabled(!readOnly());
  syncControls();
}

void tevqKesaPersBavFix::syncWidgets2XML(pers_userdata *pu, bool &err) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (err) return;
  // The rows are the source here, so a contract whose row was deleted is missing from the list
  // afterwards.
  if (tevqKesaXml::syncLvWidget2XML(lv_, &pu->p->bav_list, l_xml2_el_personal_bav_new,
                                    l_xml2_el_personal_bav_free,
                                    l_xml2_el_personal_bav_desc) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    err = true;
  }
}

void tevqKesaPersBavFix::syncControls() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (cur) TEVQ_ASSERT(contractOf(cur));
  // Both buttons need a row to work on and a period that may be changed.
  const bool on = cur && !readOnly();
  pbEdit_->setEnabled(on);
  pbDel_->setEnabled(on);
}

void tevqKesaPersBavFix::on_bav_changed(QTreeWidgetItem *) { syncControls(); }

int tevqKesaPersBavFix::rereadContracts() {
  // The wizard wrote the new contract into the stored file: the rows and
  // the list row's record follow the file, so that the next write-back
  // keeps the contract.
  if (!kesa || pnr_ <= 0) return 1;
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr_, 0, 0, kesa->currentZrDir());
  tev_el_estack *st = tev_err_new();
  ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st);
  // The collected messages are dropped; whether the file could be read is judged by the result
  // alone.
  tev_err_free(st);
  if (!doc || !doc->personal) {
    // A document can come back without an employee in it and still has to be freed.
    if (doc) ke_xml_personal_free(doc);
    tevq_err("%s: '%s' cannot be read again", TEV_LOC, path.c_str());
    return 1;
  }
  // The rows take copies, so the document can be freed at the end.
  fillRows(doc->personal->bav_list);
  // The record in memory is touched only if it still belongs to the employee whose file was read
  // and has type 0.
  if (pu_ && pu_->p && pu_->pnr == pnr_ && pu_->type == 0) {
    // The old list is freed and its pointer cleared before the copy is made, so that the copy
    // starts from an empty list and not from freed memory.
    tev_xml2_el_list_free(pu_->p->bav_list, l_xml2_el_personal_bav_free);
    pu_->p->bav_list = nullptr;
    tev_xml2_el_list_dup(&pu_->p->bav_list, doc->personal->bav_list, l_xml2_el_personal_bav_desc,
                         l_xml2_el_personal_bav_new, l_xml2_el_personal_bav_free);
  }
  ke_xml_personal_free(doc);
  return 0;
}

void tevqKesaPersBavFix::on_bav_new() {
  if (!tevqKesaPersBavWizard::mayOpen(kesa)) return;
  auto *wizard = new tevqKesaPersBavWizard(kesa, this);
  // A wizard that could not be set up is deleted without being run.
  if (!kePersDialogReady(wizard->isConstructed(), "tevqKesaPersBavWizard", TEV_LOC)) {
    delete wizard;
    return;
  }
  if (tevq_execDialog(wizard) == QDialog::Accepted) {
    // If the file cannot be read again, rows and record keep their old state and the user gets the
    // internal error.
    if (rereadContracts() != 0) tevq_internalError(TEV_LOC);
    syncControls();
  }
  wizard->close();
  delete wizard;
  raise();
  activateWindow();
}

void tevqKesaPersBavFix::on_bav_edit() {
  if (QTreeWidgetItem *cur = lv_->currentItem()) on_bav_selected(cur);
}

// Reached by the button, by double click and by Return. The dialog works on the row's own contract
// and writes to it only after it was accepted, so cancelling leaves the row unchanged.
void tevqKesaPersBavFix::on_bav_selected(QTreeWidgetItem *item) {
  TEVQ_ASSERT(item);  // "p_it"
  l_xml2_el_personal_bav *bavp = contractOf(item);
  TEVQ_ASSERT(bavp);
  auto *dlg = new tevqKesaPersBavEdit(this, kesa, bavp);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersBavEdit", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    if (dlg->syncWidgets2XML(bavp) != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      TEVQ_ASSERT(0);
    }
    QStringList texts;
    // The texts are made anew from the contract, as the row does not follow its record by itself.
    fmtLvItem(bavp, texts);
    for (int i = 0; i < texts.size(); ++i) item->setText(i, texts[i]);
    syncControls();
  }
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
}

void tevqKesaPersBavFix::on_bav_del() {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (!cur || readOnly()) return;
  l_xml2_el_personal_bav *bavp = contractOf(cur);
  TEVQ_ASSERT(bavp);
  // The question can be switched off, in which case the row goes at once.
  const bool noAsk = !kePersAsksBeforeDelete(kesa);
  // Any answer other than 11 keeps the contract.
  if (!noAsk && tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3,
                         "BAV-Vertrag %s löschen - Sicher?", bavp->seqnr ? bavp->seqnr : "") != 11)
    return;
  // Takes the row out of the list and frees its contract, so bavp must not be used after this. The
  // employee record changes only with the next write-back.
  delete cur;
  syncControls();
}
