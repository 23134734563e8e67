/*
 * Fills the two employee lists from the files of the current period and keeps them in step with
 * the employee window. init builds the rows in two passes, first the employees and then the
 * recalculation rows below them, and ends by selecting a row. Both lists send their signals here;
 * the slots pass them on to the window or, for a move, put a copy of the employee into the other
 * list. The is_del mark in a record decides which list an employee belongs to.
 */
#include "tevqKesaPersListTabImpl.h"

#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersListTabListDel.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

// Lets a unique_ptr release the error stack on each way out of init, the early return included.
struct EstackDeleter {
  void operator()(tev_el_estack *s) const { tev_err_free(s); }
};

// A missing record or a missing psgrp is checked as group 0, a psgrp of "12" as group 12.
bool permittedFor(tevqKesaIf *kesa, const l_xml2_el_personal *p) {
  return kesa->isPermitted(TEVQ_KESA_PERM_PSGRP, -1, p && p->psgrp ? atoi(p->psgrp) : 0);
}

}  // namespace

tevqKesaPersListTabImpl::tevqKesaPersListTabImpl(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaPersListTab(parent), kesa_(kesa) {
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  lay->addWidget(tabs_);
  dc_ = new tevqKesaPersListTabListCurrent(this, kesa);
  tabs_->addTab(dc_, QStringLiteral("Aktuell"));
  connect(dc_, &tevqKesaPersListTabList::selected, this, &tevqKesaPersListTabImpl::on_selected);
  connect(dc_, &tevqKesaPersListTabList::austr, this, &tevqKesaPersListTabImpl::on_austr);
  connect(dc_, &tevqKesaPersListTabList::swap_is_del, this,
          &tevqKesaPersListTabImpl::on_swap_is_del);
  dd_ = new tevqKesaPersListTabListDel(this, kesa);
  tabs_->addTab(dd_, QStringLiteral("Ausgeschieden"));
  connect(dd_, &tevqKesaPersListTabList::selected, this, &tevqKesaPersListTabImpl::on_selected);
  connect(dd_, &tevqKesaPersListTabList::swap_is_del, this,
          &tevqKesaPersListTabImpl::on_swap_is_del);
  // Connected last: adding the first tab already changes the current tab, and on_current_changed
  // needs both lists to exist.
  connect(tabs_, &QTabWidget::currentChanged, this, &tevqKesaPersListTabImpl::on_current_changed);
}

tevqKesaPersListTab *tevqKesaPersListTabImpl::create(QWidget *parent, tevqKesaIf *kesa) {
  return new tevqKesaPersListTabImpl(parent, kesa);
}

tevqKesaPers *tevqKesaPersListTabImpl::pers() const {
  return qobject_cast<tevqKesaPers *>(parentWidget());
}

// Keeps the name for the warning at the end of init and writes the reason to the log, if there is
// one.
void tevqKesaPersListTabImpl::skip(const std::string &name, const char *why) {
  skipped_.push_back(name);
  if (tevqKesaLog *log = kesa_->log())
    log->warning("employee file %s passed over: %s", name.c_str(), why);
}

int tevqKesaPersListTabImpl::init(int) {
  // Held back while the lists are emptied and filled, so that on_current_changed does not announce
  // a row of a half-built list. An early return lifts the block too.
  QSignalBlocker block(tabs_);
  dc_->clear();
  dd_->clear();
  skipped_.clear();
  const std::string dir = kesa_->currentZrDir();
  std::unique_ptr<tev_el_estack, EstackDeleter> estack(tev_err_new());
  std::vector<std::string> names;
  // On failure both lists stay empty, since they were cleared above.
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, estack.get()) != 0) {
    tevq_err("%s: tevqKesaSpool::listFiles() fails", TEV_LOC);
    return 1;
  }
  // The record of a file, or null (the file is passed over and named).
  auto read = [&](const std::string &name, tev_file_stamp *stamp) -> l_xml2_el_personal * {
    // Cleared for each file, so that the reason logged for one file does not carry lines of an
    // earlier one.
    tev_err_clear(estack.get());
    l_xml2_el_personal *p =
        tevqKesaPersListTabList::readRecord(kesa_, dir + "/" + name, stamp, estack.get());
    if (!p) {
      char *why = tev_err_join(estack.get(), "; ");
      skip(name, why && *why ? why : "unreadable");
      tev_free(why);
    }
    return p;
  };

  // Current employees by number, the parents for the second pass. Left employees are not entered,
  // so a recalculation file of a left employee is passed over.
  std::unordered_map<int, QTreeWidgetItem *> mainRows;
  bool second = false;
  for (const std::string &name : names) {
    const int type = tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()));
    if (type == SPOOL_FT_PERSONAL_NEU || type == SPOOL_FT_PERSONAL_NACH) second = true;
    if (type != SPOOL_FT_PERSONAL) continue;
    tev_file_stamp stamp;
    l_xml2_el_personal *p = read(name, &stamp);
    if (!p) continue;
    pers_userdata *pu = pers_userdata_new();
    pu->stamp = stamp;
    tevqKesaSpool::parseFileName(name.c_str(), &pu->pnr, &pu->month, &pu->year, &pu->type);
    pu->type = SPOOL_FT_PERSONAL;
    pu->p = p;
    pu->cr_by_dat_wizard = ke_xml_same_text(p->cr_by_dat_wizard, "1");
    pu->permitted = permittedFor(kesa_, p);
    if (p->is_del)
      dd_->add(pu);
    else
      mainRows[pu->pnr] = dc_->add(pu);
  }
  // A pass of its own, because a recalculation file may come before its employee's file in names
  // and needs the parent row to exist.
  if (second) {
    for (const std::string &name : names) {
      const int type = tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()));
      if (type != SPOOL_FT_PERSONAL_NEU && type != SPOOL_FT_PERSONAL_NACH) continue;
      int pnr = 0, mo = 0, year = 0, t = 0;
      tevqKesaSpool::parseFileName(name.c_str(), &pnr, &mo, &year, &t);
      // Looked up before the file is read, so no record has to be released when there is no
      // parent.
      auto parent = mainRows.find(pnr);
      if (parent == mainRows.end()) {
        skip(name, "no current employee with this personnel number");
        continue;
      }
      tev_file_stamp stamp;
      l_xml2_el_personal *p = read(name, &stamp);
      if (!p) continue;
      pers_userdata *up_main = tevqKesaPersListTabList::userdataOf(parent->second);
      TEVQ_ASSERT(up_main);
      pers_userdata *pu = pers_userdata_new();
      pu->stamp = stamp;
      pu->pnr = pnr;
      pu->month = mo;
      pu->year = year;
      pu->type = t;
      pu->p = p;
      pu->cr_by_dat_wizard = ke_xml_same_text(p->cr_by_dat_wizard, "1");
      // A recalculation row follows its employee's permission; the group in its own record is not
      // consulted.
      pu->permitted = up_main->permitted;
      dc_->add(parent->second, pu);
    }
  }
  tabs_->setTabEnabled(tabs_->indexOf(dd_), dd_->count() > 0);
  tabs_->setCurrentWidget(dc_);
  dc_->syncControls();
  dd_->syncControls();
  block.unblock();
  if (!skipped_.empty()) {
    std::string list;
    for (const std::string &n : skipped_) list += "<br />" + n;
    tevq_stdWarning(
        "<qt>Folgende Dateien der Abrechnung konnten nicht gelesen werden oder gehören "
        "zu keinem aktuellen Mitarbeiter und wurden übergangen:%s</qt>",
        list.c_str());
  }
  // Signals flow again from here. A current employee is preferred; the left list is opened only
  // when there is none.
  if (dc_->count() > 0)
    dc_->selectFirst();
  else if (dd_->count() > 0) {
    tabs_->setCurrentWidget(dd_);
    dd_->selectFirst();
  }
  return 0;
}

// Employees, not rows: one with two recalculation rows below it counts once.
int tevqKesaPersListTabImpl::count() const { return dc_->count() + dd_->count(); }

tevqKesaPersListTabList *tevqKesaPersListTabImpl::tdVisible() const {
  QWidget *w = tabs_->currentWidget();
  if (w == dc_) return dc_;
  if (w == dd_) return dd_;
  TEVQ_ASSERT(0);
  return dc_;
}

// Without pu it only opens the left list and reports success; no row is chosen. With a record,
// is_del being non-null decides, whatever its text.
bool tevqKesaPersListTabImpl::setSelected(const pers_userdata *pu) {
  if (!pu) {
    tabs_->setCurrentWidget(dd_);
    return true;
  }
  // The record is not needed to find the row: a bare key row goes to the
  // current list unless the left list holds the number.
  const bool left =
      pu->p ? pu->p->is_del != nullptr : (!dc_->findPnr(pu->pnr) && dd_->findPnr(pu->pnr));
  tevqKesaPersListTabList *list = left ? static_cast<tevqKesaPersListTabList *>(dd_)
                                       : static_cast<tevqKesaPersListTabList *>(dc_);
  // When this changes the tab, on_current_changed first announces the row that was current in that
  // list; the row asked for follows from setSelected.
  tabs_->setCurrentWidget(list);
  return list->setSelected(pu);
}

pers_userdata *tevqKesaPersListTabImpl::currentUserdata() const {
  return tdVisible()->currentUserdata();
}

// The record must be there, as its is_del mark picks the list to refresh.
void tevqKesaPersListTabImpl::syncDisplay(pers_userdata *pu) {
  TEVQ_ASSERT(pu && pu->p);
  if (pu->p->is_del)
    dd_->syncDisplay(pu);
  else
    dc_->syncDisplay(pu);
}

void tevqKesaPersListTabImpl::newPnr(int pnr) { dc_->newPnr(pnr); }

void tevqKesaPersListTabImpl::resyncPnrNeuNach(int pnr) {
  if (dc_->resyncPnrNeuNach(pnr) != 0) {
    tevq_err("%s: resyncPnrNeuNach() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Searches the current list only. If the number is not there, the tab still changes and the list
// keeps its row.
void tevqKesaPersListTabImpl::selectPnr(int pnr) {
  tabs_->setCurrentWidget(dc_);
  dc_->selectPnr(pnr);
}

void tevqKesaPersListTabImpl::setFocus() { tdVisible()->listView()->setFocus(); }

// A tab change alone moves no row, so the list shown is asked to announce its current one again,
// or null if it has none.
void tevqKesaPersListTabImpl::on_current_changed(int index) {
  QWidget *w = tabs_->widget(index);
  TEVQ_ASSERT(w == dc_ || w == dd_);
  static_cast<tevqKesaPersListTabList *>(w)->fireSelected();
}

void tevqKesaPersListTabImpl::on_selected(pers_userdata *pu) { emit selected(pu); }

void tevqKesaPersListTabImpl::on_austr() { emit austr(); }

// The row that sent pu keeps owning it, and each row frees its own userdata, so the other list
// gets a new userdata with a new record.
void tevqKesaPersListTabImpl::on_swap_is_del(pers_userdata *pu) {
  pers_userdata *copy = pers_userdata_new();
  copy->pnr = pu->pnr;
  copy->permitted = pu->permitted;
  copy->month = kesa_->currentMo();
  copy->type = SPOOL_FT_PERSONAL;
  // The copy stands for the version just written: a later save still finds
  // out when another program changed the file since.
  copy->stamp = pu->stamp;
  copy->p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy->p, pu->p, l_xml2_el_personal_desc, 0);
  // setAusgeschieden has changed the mark before it emits the signal, so is_del names the target:
  // "1" after leaving leads to the left list, null after a return to the current one.
  if (copy->p->is_del)
    dd_->add(copy);
  else
    dc_->add(copy);
  // The first employee to leave makes the tab usable.
  tabs_->setTabEnabled(tabs_->indexOf(dd_), dd_->count() > 0);
}
