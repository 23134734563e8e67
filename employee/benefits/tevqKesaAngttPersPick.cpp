/*
 * Lists the employees of the current period with their activity codes and hands back the code of
 * the row taken. The constructor builds the widgets and fills the list once, so the rows show the
 * folder as it was at that moment. The code is kept in the third column of each row, from which
 * selectedAngtt1() reads it back. choose() covers a whole run, from creating the dialog to
 * deleting it.
 */
#include "tevqKesaAngttPersPick.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <cstdlib>
#include <vector>

#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevQListViewItem.h"
#include "tevq_execDialog.h"
#include "tevq_text.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

tevqKesaAngttPersPick::tevqKesaAngttPersPick(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "angtt2010_pers_select", true) {
  setWindowTitle(QStringLiteral("Mitarbeiter auswählen"));
  setFixedSize(420, 330);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 400, 250);
  lv_->setColumnCount(3);
  lv_->setHeaderLabels(
      {QStringLiteral("Nr."), QStringLiteral("Name"), QStringLiteral("Tätigkeit")});
  lv_->setColumnWidth(0, 60);
  lv_->setColumnWidth(1, 250);
  lv_->setRootIsDecorated(false);
  lv_->setAllColumnsShowFocus(true);
  auto *cancel = new tevqKesaPushButton("Abbrechen", this);
  cancel->setGeometry(240, 295, 80, 25);
  ok_ = new tevqKesaPushButton("Übernehmen", this);
  ok_->setGeometry(330, 295, 80, 25);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaAngttPersPick::reject);
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (lv_->currentItem()) accept();
  });
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { accept(); });
  connect(lv_, &tevqKesaListView::returnPressed, this, [this](QTreeWidgetItem *) { accept(); });
  // Comes last because it fills lv_ and switches ok_, so both must exist.
  fill();
}

void tevqKesaAngttPersPick::fill() {
  const char *dir = kesa ? kesa->currentZrDir() : nullptr;
  std::vector<std::string> names;
  tev_el_estack *st = tev_err_new();
  int unreadable = 0;
  if (dir && *dir && tevqKesaSpool::listFiles(dir, &names, st) == 0) {
    for (const std::string &n : names) {
      int kind = -1, pnr = 0;
      tevqKesaSpool::parseFileName(n.c_str(), &pnr, nullptr, nullptr, &kind);
      // Other kinds of file, and names without a personnel number of at least 1, are passed over
      // and do not count as unreadable.
      if (kind != SPOOL_FT_PERSONAL || pnr < 1) continue;
      const std::string path = std::string(dir) + "/" + n;
      ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st);
      if (!doc || !doc->personal) {
        ++unreadable;
        // A document can exist without its personal record; it still has to be freed here, since
        // the continue skips the free below.
        if (doc) ke_xml_personal_free(doc);
        continue;
      }
      const l_xml2_el_personal *p = doc->personal;
      // is_del may be null; null and 0 both mean the employee is listed. p points into doc, so the
      // row is built before doc is freed.
      if (!(p->is_del && *p->is_del)) {
        QString name = tevq_l1(p->name);
        if (p->vname && *p->vname) name += QStringLiteral(", ") + tevq_l1(p->vname);
        new tevQListViewItem(lv_, {QString::number(pnr), name, tevq_l1(p->ang_tt1_2010)});
      }
      ke_xml_personal_free(doc);
    }
  }
  tev_err_free(st);
  if (unreadable > 0) {
    auto *note = new QLabel(this);
    note->setGeometry(10, 265, 400, 20);
    note->setText(QStringLiteral("%1 Mitarbeiterdatei(en) konnten nicht gelesen werden.")
                      .arg(unreadable));
  }
  if (QTreeWidgetItem *first = lv_->topLevelItem(0)) lv_->selectItem(first);
  ok_->setEnabled(lv_->topLevelItemCount() > 0);
}

std::string tevqKesaAngttPersPick::selectedAngtt1() const {
  QTreeWidgetItem *cur = lv_->currentItem();
  return cur ? tevq_std(cur->text(2)) : std::string();
}

bool tevqKesaAngttPersPick::choose(QWidget *parent, tevqKesaIf *kesa, int, std::string *angtt1) {
  auto *dlg = new tevqKesaAngttPersPick(parent, kesa);
  // Double click and Return accept without looking at the current row, so it is checked again
  // here. On false, angtt1 keeps its old value; on true it may be empty, when the employee has no
  // code.
  const bool ok = tevq_execDialog(dlg) == QDialog::Accepted && dlg->listView()->currentItem();
  if (ok && angtt1) *angtt1 = dlg->selectedAngtt1();
  dlg->close();
  delete dlg;
  return ok;
}
