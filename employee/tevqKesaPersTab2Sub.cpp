/*
 * Frame shared by the sub tabs: a tab widget for the pages above a row of buttons. It does not
 * know what its pages contain; loading, writing and validating go out as signals, and the pages
 * answer through a shared fail flag. The methods turn that flag into the result their caller
 * expects. The Kontrolle button is only passed on as signal k.
 */
#include "tevqKesaPersTab2Sub.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqPageScroll.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

tevqKesaPersTab2Sub::tevqKesaPersTab2Sub(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, nullptr, false), tab2_(parent) {
  // The pages take the room there is; the buttons stay below them, Hilfe
  // at the left, the other two at the right.
  auto *rows = new QVBoxLayout(this);
  rows->setContentsMargins(3, 3, 3, 3);
  rows->setSpacing(6);
  tab_ = new tevqKesaPersTab2SubTab(this);
  rows->addWidget(tab_, 1);
  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(5);
  pbHelp_ = new tevqKesaPushButtonHelp(this);
  pbHelp_->setMinimumSize(90, 28);
  buttons->addWidget(pbHelp_);
  buttons->addStretch(1);
  pbWizard_ = new tevqKesaPushButtonPixmap("Assistenten",
                                           tevqKesaPicturePixmap(tevqKesaPicture::Wizard), this);
  pbWizard_->setMinimumSize(105, 28);
  buttons->addWidget(pbWizard_);
  pbK_ = new tevqKesaPushButtonPixmap("Kontrolle", tevqKesaPicturePixmap(tevqKesaPicture::Search),
                                      this);
  pbK_->setMinimumSize(100, 28);
  buttons->addWidget(pbK_);
  rows->addLayout(buttons);
  connect(pbHelp_, &QPushButton::clicked, this, &tevqKesaPersTab2Sub::on_pb_help);
  connect(pbWizard_, &QPushButton::clicked, this, &tevqKesaPersTab2Sub::on_pb_wizard);
  connect(pbK_, &QPushButton::clicked, this, &tevqKesaPersTab2Sub::on_pb_k);
  if (!kesa || !kesa->hasOnlineHelp()) pbHelp_->hide();
}

void tevqKesaPersTab2Sub::addPage(QWidget *page, const char *title) {
  // A page taller than the room the window has scrolls within its tab.
  tevqPageScroll::wrap(page);
  // The title is read as Latin-1, so an umlaut given in UTF-8 would show as two characters.
  tab_->addTab(page, QString::fromLatin1(title));
}

bool tevqKesaPersTab2Sub::hasPage(QWidget *page) const { return tab_->indexOf(page) >= 0; }

int tevqKesaPersTab2Sub::syncXML2Widgets(pers_userdata *pu) {
  // Starts as false, so a sub tab with no page connected succeeds. The flag is a local passed by
  // reference, so the pages must be connected directly and answer before emit returns.
  bool fail = false;
  emit syncXML2Widgets(pu, fail);
  if (fail) {
    tevq_err("%s: one syncXML2Widgets() handler fails", TEV_LOC);
    return 1;
  }
  // The tests run from left to right, so a null pu or record ends them before is_del is read. The
  // same holds for pu->type below, read only when off is false.
  const bool off = readOnly() || !pu || !pu->p || pu->p->is_del;
  pbK_->setEnabled(!off);
  pbWizard_->setEnabled(!off && pu->type == 0);
  return 0;
}

int tevqKesaPersTab2Sub::syncWidgets2XML(pers_userdata *pu) {
  bool fail = false;
  emit syncWidgets2XML(pu, fail);
  if (fail) {
    tevq_err("%s: one syncWidgets2XML() handler fails", TEV_LOC);
    return 1;
  }
  return 0;
}

bool tevqKesaPersTab2Sub::validate() {
  bool fail = false;
  emit validate(fail);
  // True stands for refused input, the opposite of what the name suggests.
  return fail;
}

void tevqKesaPersTab2Sub::on_pb_help() {
  // The cast gives null when there is no current page or it is not a tevqKesaDialog; the button
  // then does nothing, as it does for a page without a help key.
  auto *page = qobject_cast<tevqKesaDialog *>(tab_->currentWidget());
  if (!page || !page->helpKey() || !kesa) return;
  kesa->onlineHelp(page->helpKey(), false);
}

void tevqKesaPersTab2Sub::on_pb_wizard() {
  if (!kesa) return;
  // Open input is saved before the wizard list appears; if saving fails the list stays closed.
  if (kesa->save(true, true, nullptr) != 0) {
    // A page refused its input, or another program changed the record: the
    // user has been told already.
    if (tevqKesaIf::saveToldClerk()) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  kesa->showWizardList(window());
  window()->raise();
  window()->activateWindow();
}

void tevqKesaPersTab2Sub::on_pb_k() { emit k(); }
