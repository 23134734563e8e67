/*
 * Creates the list and the pages of the employee window, either through factories set with
 * install() or, where a factory is null, as the two simple widgets defined here. The simple list
 * reads the personnel files of the current period folder into rows it owns and hands out bare
 * pointers to them, through currentUserdata() and the selected signal. Such a pointer is valid
 * until the next init() or the end of the list. The simple pages copy a row's record in
 * syncXML2Widgets() and put that copy back into the row in syncWidgets2XML(), so the first must
 * run before the second has any effect.
 */
#include "tevqKesaPersParts.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ke_xml_personal.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

// Null means that the class defined below is used. The two are independent, so one part can be
// replaced without the other.
tevqKesaPersParts::ListFactory g_list = nullptr;
tevqKesaPersParts::TabFactory g_tab = nullptr;

// Stand-in of the employee list: the employee master files of the current
// period folder in one list, by personnel number.
class PersListStandIn : public tevqKesaPersListTab {
 public:
  PersListStandIn(QWidget *parent, tevqKesaIf *kesa) : tevqKesaPersListTab(parent), kesa_(kesa) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Pers.-Nr."), QStringLiteral("Name")});
    tree_->setRootIsDecorated(false);
    lay->addWidget(tree_);
    // Also fires when the selection is removed; listeners then get a null row.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
      emit selected(item ? rowOf(item) : nullptr);
    });
  }
  ~PersListStandIn() override { clear(); }

  // Reloads from scratch, so all row pointers handed out earlier become invalid. Without a spool
  // the list stays empty and the result is 0. A file that cannot be parsed ends the load with 1,
  // and the rows read before it stay in the list.
  int init(int) override {
    clear();
    tevqKesaSpool *spool = kesa_ ? kesa_->spool() : nullptr;
    if (!spool) return 0;
    std::string dir = spool->dirName(kesa_->currentFkn(), kesa_->currentYear(), kesa_->currentMo());
    std::vector<std::string> names;
    tev_el_estack *estack = wd_err_anchor();
    if (tevqKesaSpool::listFiles(dir.c_str(), &names, estack) != 0) {
      tevq_err("%s: tevqKesaSpool::listFiles() fails", TEV_LOC);
      return 1;
    }
    for (const std::string &n : names) {
      if (tevqKesaSpool::fileType(QString::fromLatin1(n.c_str())) != SPOOL_FT_PERSONAL) continue;
      std::string path = dir + "/" + n;
      ke_xml_personal *doc = personalParse(path.c_str(), kesa_->currentFkn(), estack);
      if (!doc) {
        tevq_err("%s: personalParse() fails", TEV_LOC);
        return 1;
      }
      auto *row = new pers_userdata;
      row->type = SPOOL_FT_PERSONAL;
      row->p = doc->personal;
      // The row has taken over the record; without this reset, freeing the document would free the
      // record with it.
      doc->personal = nullptr;
      ke_xml_personal_free(doc);
      row->pnr = row->p->pnr ? atoi(row->p->pnr) : 0;
      rows_.push_back(row);
      auto *item = new QTreeWidgetItem(tree_);
      item->setData(0, Qt::UserRole, QVariant::fromValue<void *>(row));
      show(item, row);
    }
    return 0;
  }
  int count() const override { return static_cast<int>(rows_.size()); }
  // Looks the row up by its key, not by its address. False means no such row, and the selection
  // stays as it was. A change emits selected before this returns.
  bool setSelected(const pers_userdata *row) override {
    if (!row) {
      tree_->setCurrentItem(nullptr);
      return true;
    }
    QTreeWidgetItem *item = find(row->pnr, row->type, row->month);
    if (!item) return false;
    tree_->setCurrentItem(item);
    return true;
  }
  pers_userdata *currentUserdata() const override {
    QTreeWidgetItem *item = tree_->currentItem();
    return item ? rowOf(item) : nullptr;
  }
  void syncDisplay(pers_userdata *row) override {
    if (QTreeWidgetItem *item = find(row->pnr, row->type, row->month)) show(item, row);
  }
  void newPnr(int) override {}
  void resyncPnrNeuNach(int) override {}
  void selectPnr(int pnr) override {
    if (QTreeWidgetItem *item = find(pnr, SPOOL_FT_PERSONAL, 0)) tree_->setCurrentItem(item);
  }

 private:
  static pers_userdata *rowOf(QTreeWidgetItem *item) {
    return static_cast<pers_userdata *>(item->data(0, Qt::UserRole).value<void *>());
  }
  static void show(QTreeWidgetItem *item, const pers_userdata *row) {
    item->setText(0, QString::asprintf("%06d", row->pnr));
    item->setText(1, QString::fromLatin1(personalFmtName(row->p)));
  }
  // The month counts only for kinds other than SPOOL_FT_PERSONAL, which is why selectPnr() can
  // pass 0. With duplicates the first item wins.
  QTreeWidgetItem *find(int pnr, int kind, int month) const {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      pers_userdata *r = rowOf(tree_->topLevelItem(i));
      if (r->pnr == pnr && r->type == kind && (kind == SPOOL_FT_PERSONAL || r->month == month))
        return tree_->topLevelItem(i);
    }
    return nullptr;
  }
  void clear() {
    // Clearing the tree drops the current item, which would emit selected in the middle of the
    // teardown. Listeners therefore hear nothing, and must drop row pointers they keep themselves.
    QSignalBlocker block(tree_);
    tree_->clear();
    for (pers_userdata *r : rows_) {
      l_xml2_el_personal_free(r->p);
      delete r;
    }
    rows_.clear();
  }

  tevqKesaIf *kesa_;
  QTreeWidget *tree_;                 // child
  std::vector<pers_userdata *> rows_;  // owned, with their records
};

// Stand-in of the employee pages: shows the name and writes back the record
// exactly as it was read, so that nothing is lost and nothing changes.
class PersTabStandIn : public tevqKesaPersTab2 {
 public:
  PersTabStandIn(QWidget *parent, tevqKesaIf *) : tevqKesaPersTab2(parent) {
    auto *lay = new QVBoxLayout(this);
    label_ = new QLabel(this);
    lay->addWidget(label_);
    lay->addStretch();
  }
  ~PersTabStandIn() override { l_xml2_el_personal_free(shown_); }

  int syncXML2Widgets(pers_userdata *row) override {
    l_xml2_el_personal_free(shown_);
    shown_ = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(shown_, row->p, l_xml2_el_personal_desc, 0);
    label_->setText(QString::asprintf("%06d ", row->pnr) +
                    QString::fromLatin1(personalFmtName(row->p)));
    return 0;
  }
  // Refills the record in place, so pointers to row->p stay good. The row must be the one last
  // given to syncXML2Widgets(), as the copy is written without comparing personnel numbers.
  int syncWidgets2XML(pers_userdata *row) override {
    if (!shown_) return 0;
    l_xml2_el_personal *keep = row->p;
    tev_xml2_el_desc_el_free(keep, l_xml2_el_personal_desc);
    // Resets the members just freed, so that the copy starts from an empty record.
    tev_xml2_el_desc_el_init(keep, l_xml2_el_personal_desc);
    tev_xml2_el_desc_el_copy(keep, shown_, l_xml2_el_personal_desc, 0);
    return 0;
  }
  bool validate() override { return false; }
  bool fireKNavigateTo(tevqKesaKNav *) override { return false; }

 private:
  QLabel *label_;                          // child
  l_xml2_el_personal *shown_ = nullptr;    // owned: the record as shown
};

}  // namespace

// This and the accessors below ask currentUserdata() on each call, so they work for any list
// class. Without a selection the number, month and year are 0 and the kind is SPOOL_FT_OTHER.
int tevqKesaPersListTab::persPnr() const {
  const pers_userdata *r = currentUserdata();
  return r ? r->pnr : 0;
}
int tevqKesaPersListTab::persKind() const {
  const pers_userdata *r = currentUserdata();
  return r ? r->type : SPOOL_FT_OTHER;
}
int tevqKesaPersListTab::persMo() const {
  const pers_userdata *r = currentUserdata();
  return r ? r->month : 0;
}
int tevqKesaPersListTab::persYear() const {
  const pers_userdata *r = currentUserdata();
  return r ? r->year : 0;
}
const char *tevqKesaPersListTab::persName() const {
  const pers_userdata *r = currentUserdata();
  return personalFmtName(r ? r->p : nullptr);
}

namespace tevqKesaPersParts {

// Affects only widgets created afterwards; passing null brings the built-in class back.
void install(ListFactory list, TabFactory tab) {
  g_list = list;
  g_tab = tab;
}

tevqKesaPersListTab *newList(QWidget *parent, tevqKesaIf *kesa) {
  return g_list ? g_list(parent, kesa) : new PersListStandIn(parent, kesa);
}

tevqKesaPersTab2 *newTab(QWidget *parent, tevqKesaIf *kesa) {
  return g_tab ? g_tab(parent, kesa) : new PersTabStandIn(parent, kesa);
}

}  // namespace tevqKesaPersParts
