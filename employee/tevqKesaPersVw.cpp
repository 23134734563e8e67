/*
 * Runs the modal editing of one carry-forward record across four tabs. The constructor builds the
 * tabs and fills them from the record, and edit() shows the dialog only if that succeeded. Apply
 * button and F4 both lead to complete(), which asks the connected tabs through the validate signal
 * and accepts when none objects. After acceptance, edit() has the tabs write their fields back and
 * then deletes the dialog. The month chosen on the first tab decides whether the second and third
 * can be opened.
 */
#include "tevqKesaPersVw.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QTimer>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_vw.h"
#include "tevQPushButton.h"
#include "tevqKesaAccel.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersVwCommon.h"
#include "tevqKesaPersVwLj.h"
#include "tevqKesaPersVwSteuer.h"
#include "tevqKesaPersVwVj.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

tevqKesaPersVw::tevqKesaPersVw(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal_vw *vw)
    : tevqKesaTabDialog(parent, kesa, "pers_vw", true) {
  setWindowTitle(vw ? QStringLiteral("Vortragswerte") : QStringLiteral("Vortragswerte (neu)"));
  common_ = new tevqKesaPersVwCommon(this, kesa);
  addTab(common_, QStringLiteral("Allgemein"));
  connect(common_, &tevqKesaPersVwCommon::moSelected, this, &tevqKesaPersVw::onCommonMoSelected);
  steuer_ = new tevqKesaPersVwSteuer(this, kesa);
  addTab(steuer_, QStringLiteral("Steuer"));
  lj_ = new tevqKesaPersVwLj(this, kesa);
  addTab(lj_, QStringLiteral("Sozialversicherung / Sonstiges"));
  vj_ = new tevqKesaPersVwVj(this, kesa);
  addTab(vj_, QStringLiteral("Sozialversicherung Vorjahr"));
  connect(this, &tevqKesaPersVw::validate, steuer_, &tevqKesaPersVwSteuer::onValidate);
  connect(this, &tevqKesaPersVw::validate, lj_, &tevqKesaPersVwLj::onValidate);
  connect(this, &tevqKesaPersVw::validate, vj_, &tevqKesaPersVwVj::onValidate);

  // Filling the month box from code does not emit its activated signal, so the state for a record
  // without a month is set by hand here.
  if (!vw || !vw->mo) onCommonMoSelected(-1);

  if (common_->syncXML2Widgets(vw) != 0 || steuer_->syncXML2Widgets(vw) != 0 ||
      lj_->syncXML2Widgets(vw) != 0 || vj_->syncXML2Widgets(vw) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    // Leaves ok_ false, which is how edit() learns that the dialog must not be run.
    return;
  }
  if (kesa && kesa->hasOnlineHelp()) {
    pbHelp_ = new tevqKesaPushButtonHelp(this);
    connect(pbHelp_, &QPushButton::clicked, this, &tevqKesaPersVw::on_pb_help);
  }
  setOkButton(QString());
  setCancelButton(QString());
  setApplyButton(QStringLiteral("Übernehmen"));
  connect(this, &tevQTabDialog::applyButtonPressed, this, &tevqKesaPersVw::complete);

  // Deferred to the event loop, so init() runs after this constructor has finished, with the
  // accelerator and any help button in place.
  QTimer::singleShot(0, this, &tevqKesaPersVw::init);
  initAccel();
  accel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
  accel_->insert(Qt::Key_F4, 4);
  ok_ = true;
}

tevqKesaPersVw::~tevqKesaPersVw() = default;

void tevqKesaPersVw::init() {
  // The abort button doubles as the mark that init() has run; a second call would add another
  // button.
  if (pbAbort_) return;
  // Both join the dialog's row of buttons with their roles, so that a wider
  // text moves its neighbour and the platform orders them.
  pbAbort_ = new tevQPushButton("Abbruch", this, nullptr);
  pbAbort_->setMinimumWidth(70);
  buttonBox()->addButton(pbAbort_, QDialogButtonBox::RejectRole);
  pbAbort_->show();
  connect(pbAbort_, &QPushButton::clicked, this, &tevqKesaPersVw::reject);
  steuer_->focusFirst();
  if (pbHelp_) {
    pbHelp_->setMinimumWidth(80);
    buttonBox()->addButton(pbHelp_, QDialogButtonBox::HelpRole);
  }
}

void tevqKesaPersVw::complete() {
  if (validateFails()) return;
  bool fail = false;
  // The slots run before emit returns, as these are direct connections within one thread, so fail
  // already holds their verdict. A queued connection would break this.
  emit validate(fail);
  if (!fail) accept();
}

// month is -1 when none is chosen. The previous-year tab stays reachable, since its values do not
// depend on a month of the running year.
void tevqKesaPersVw::onCommonMoSelected(int month) {
  setTabEnabled(steuer_, month > 0);
  setTabEnabled(lj_, month > 0);
}

void tevqKesaPersVw::on_pb_help() {
  auto *page = qobject_cast<tevqKesaDialog *>(currentPage());
  if (page && kesa && page->helpKey()) kesa->onlineHelp(page->helpKey(), true);
}

void tevqKesaPersVw::hdlAccel(int id) {
  if (id == 4) complete();
}

l_xml2_el_personal_vw *tevqKesaPersVw::syncWidgets2XML(l_xml2_el_personal_vw *vw) {
  // Stays null when the caller passed a record, so a failure never frees the caller's own. The
  // chain stops at the first failing tab, and by then earlier tabs may have written into vw.
  l_xml2_el_personal_vw *made = nullptr;
  if (!vw) {
    made = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
    vw = made;
  }
  if (!common_->syncWidgets2XML(vw) || !steuer_->syncWidgets2XML(vw) || !lj_->syncWidgets2XML(vw) ||
      !vj_->syncWidgets2XML(vw)) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    l_xml2_el_personal_vw_free(made);
    return nullptr;
  }
  return vw;
}

// With a copy given, *out is that same record after acceptance; with null it is a new one that
// passes to the caller. On cancel, or if the dialog could not be built, 0 is returned and *out is
// left untouched.
int tevqKesaPersVw::edit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_personal_vw *copy,
                         l_xml2_el_personal_vw **out) {
  auto *dlg = new tevqKesaPersVw(parent, kesa, copy);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersVw", TEV_LOC)) {
    delete dlg;
    return 0;
  }
  int rc = 0;
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    *out = dlg->syncWidgets2XML(copy);
    TEVQ_ASSERT(*out);
    rc = 1;
  }
  // Must follow syncWidgets2XML(), which still reads the values from the tabs' widgets.
  delete dlg;
  return rc;
}
