/*
 * Builds the sub tabs of the employee window and passes each request on to those enabled for the
 * current row. syncXML2Widgets comes first: it enables the sub tabs by the kind of row and fills
 * them, and writing, validating and navigating then skip the disabled ones. Optional sub tabs
 * leave a null slot, which the loops pass over.
 */
#include "tevqKesaPersTab2Impl.h"

#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "keClosedPeriodLine.h"
#include "ke_pers_combo_room.h"
#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubA1.h"
#include "tevqKesaPersTab2SubEAU.h"
#include "tevqKesaPersTab2SubMo.h"
#include "tevqKesaPersTab2SubNb.h"
#include "tevqKesaPersTab2SubStamm.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevq_err.h"

tevqKesaPersTab2Impl::tevqKesaPersTab2Impl(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaPersTab2(parent), kesa_(kesa) {
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  // In a closed period the fields take no key: the line above them says why
  // and how the period is opened again.
  if (QLabel *closed = keClosedPeriodLine(this, kesa)) {
    closed->setText(
        QStringLiteral("Die Abrechnung %1.%2 ist abgeschlossen: die Mitarbeiterdaten werden nur "
                       "angezeigt. Um sie zu ändern, öffnen Sie die Abrechnung über "
                       "„Datei > Abrechnung wieder öffnen“.")
            .arg(kesa->currentMo(), 2, 10, QLatin1Char('0'))
            .arg(kesa->currentYear(), 4, 10, QLatin1Char('0')));
    lay->addWidget(closed);
  }
  tabs_ = new QTabWidget(this);
  lay->addWidget(tabs_);

  auto *mo = new tevqKesaPersTab2SubMo(this, kesa);
  auto *stamm = new tevqKesaPersTab2SubStamm(this, kesa);
  auto *nb = new tevqKesaPersTab2SubNb(this, kesa);
  d_[kMo] = mo;
  d_[kStamm] = stamm;
  d_[kNb] = nb;
  tabs_->addTab(mo, QStringLiteral("Monatsdaten"));
  tabs_->addTab(stamm, QStringLiteral("Stammdaten"));
  tabs_->addTab(nb, QStringLiteral("Korrektur"));
  // The module test is made once: a module switched on later shows its sub
  // tab in the next employee window.
  if (kesa && kesa->isModuleActivate("a1")) {
    d_[kA1] = new tevqKesaPersTab2SubA1(this, kesa);
    tabs_->addTab(d_[kA1], QStringLiteral("A1-Verfahren"));
  }
  if (kesa && kesa->isModuleActivate("eau")) {
    d_[kEau] = new tevqKesaPersTab2SubEAU(this, kesa);
    tabs_->addTab(d_[kEau], QStringLiteral("eAU"));
  }
  kePersGiveEntriesRoom(this);
  // The two sub tabs use a page of each other, so the links can be made only when both exist.
  stamm->linkFixPage(mo->lgPage());
  mo->linkUfzPage(stamm->svPage());
  for (tevqKesaPersTab2Sub *s : d_)
    if (s) connect(s, &tevqKesaPersTab2Sub::k, this, &tevqKesaPersTab2Impl::on_k);
  // The inner tab widgets ask for the size of the largest of them, which
  // pages of another sub tab may have changed while this one was hidden.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    // Dropping the cached layout and announcing a new size makes Qt measure the sub tab again as
    // it is shown.
    if (QWidget *shown = tabs_->currentWidget()) {
      if (QLayout *l = shown->layout()) l->invalidate();
      if (auto *s = qobject_cast<tevqKesaPersTab2Sub *>(shown)) s->tabWidget()->updateGeometry();
    }
  });
}

tevqKesaPersTab2 *tevqKesaPersTab2Impl::create(QWidget *parent, tevqKesaIf *kesa) {
  return new tevqKesaPersTab2Impl(parent, kesa);
}

// False for an empty slot too, so callers may use d_[slot] after this test without checking for
// null.
bool tevqKesaPersTab2Impl::isSubEnabled(int slot) const {
  return d_[slot] && tabs_->isTabEnabled(tabs_->indexOf(d_[slot]));
}

int tevqKesaPersTab2Impl::syncXML2Widgets(pers_userdata *pu) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  const bool left = pu->p->is_del != nullptr;
  const bool main = pu->type == 0;
  // In slot order Monatsdaten, Stammdaten, Korrektur, A1, eAU: a main file of a current employee
  // opens all but Korrektur, and a recalculation file opens Korrektur alone. For an employee who
  // left, Stammdaten, A1 and eAU open whatever the type.
  const bool on[kSlots] = {!left && main, left || main, !left && !main, left || main, left || main};
  for (int i = 0; i < kSlots; ++i) {
    if (!d_[i]) continue;
    tabs_->setTabEnabled(tabs_->indexOf(d_[i]), on[i]);
    // A disabled sub tab is not filled and may still show an earlier row; syncWidgets2XML must
    // therefore skip it, or those values would go into this record.
    if (!on[i]) continue;
    if (d_[i]->syncXML2Widgets(pu) != 0) {
      tevq_err("%s: d[%d] syncXML2Widgets()", TEV_LOC, i);
      return 1;
    }
  }
  // The sub tab in front stays there from row to row while it is enabled; otherwise the first
  // enabled one comes forward.
  if (tabs_->isTabEnabled(tabs_->currentIndex())) return 0;
  for (int i = 0; i < kSlots; ++i) {
    if (d_[i] && on[i]) {
      tabs_->setCurrentWidget(d_[i]);
      break;
    }
  }
  return 0;
}

int tevqKesaPersTab2Impl::syncWidgets2XML(pers_userdata *pu) {
  for (int i = 0; i < kSlots; ++i) {
    if (!isSubEnabled(i)) continue;
    // The first failure ends the loop, and what earlier sub tabs wrote into pu stays there.
    if (d_[i]->syncWidgets2XML(pu) != 0) {
      tevq_err("%s: d[%d] syncWidgets2XML()", TEV_LOC, i);
      return 1;
    }
  }
  return 0;
}

bool tevqKesaPersTab2Impl::validate() {
  // True means that a page refused its input; the sub tabs after it are not asked.
  for (int i = 0; i < kSlots; ++i)
    if (isSubEnabled(i) && d_[i]->validate()) return true;
  return false;
}

bool tevqKesaPersTab2Impl::fireKNavigateTo(tevqKesaKNav *knav) {
  if (!knav) return false;
  // The first page that enters itself as taker ends the search, so slot order decides between
  // several candidates.
  for (int i = 0; i < kSlots && !knav->taker; ++i)
    if (isSubEnabled(i)) d_[i]->emitKNavigateTo(knav);
  if (!knav->taker) return false;
  // The page that took the path comes forward: its sub tab, then the page.
  for (tevqKesaPersTab2Sub *s : d_) {
    if (!s) continue;
    // The index is -1 in a sub tab that does not hold the taker, which leaves that one untouched.
    int page = s->tabWidget()->indexOf(knav->taker);
    if (page < 0) continue;
    tabs_->setCurrentWidget(s);
    s->tabWidget()->setCurrentIndex(page);
  }
  return true;
}

void tevqKesaPersTab2Impl::datWizard() {
  // The cast holds because the constructor puts a tevqKesaPersTab2SubStamm into this slot without
  // any condition.
  static_cast<tevqKesaPersTab2SubStamm *>(d_[kStamm])->datWizard();
}

void tevqKesaPersTab2Impl::on_k() { emit k(); }
