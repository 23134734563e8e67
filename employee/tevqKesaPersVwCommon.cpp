/*
 * Offers the month and short-time-pay counts that fit the current payroll period and ties them,
 * with the certificate flag, to the record through one binder. The two static count functions
 * decide how many items the boxes get, and the constructor fills the boxes before the dialog loads
 * a record. A month picked by the user leaves the page as moSelected, from which the dialog
 * enables or disables other tabs.
 */
#include "tevqKesaPersVwCommon.h"

#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ke_xml_vw.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersVwForm.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {

const char *const kVwCommonInfo =
    "<qt><p>Wenn Sie innerhalb des Jahres mit der Lohnabrechnung über t.e.v. starten, müssen Sie, "
    "um Lohnsteuerbescheinigungen für das gesamte Jahr zu erhalten und die Berechnung von "
    "sonstigen Bezügen (z.B. Urlaubs-, Weihnachtsgeld) korrekt durchführen zu können, die bisher "
    "aufgelaufenen Abrechnungswerte als Summe erfassen.</p><p>Wenn Sie am Anfang des Jahres mit "
    "der Abrechnung beginnen und in den ersten drei Monaten sonstige Bezüge gezahlt werden, "
    "müssen die Vortragswerte für das vergangene Jahr erfasst werden.</p></qt>";

// Items are two-digit texts "01" to n after an empty one that stands for no value; n = 0 leaves
// just the empty item.
void vwCommonFillCounts(tevqKesaComboBox *box, int n) {
  box->clear();
  box->insertItem("");
  for (int i = 1; i <= n; ++i) {
    char buf[8];
    snprintf(buf, sizeof buf, "%02d", i);
    box->insertItem(buf);
  }
}

}  // namespace

// Months completed before the period: in May (5) there are 4, "01" to "04", in January none. The
// upper bound keeps period months above 12 at 11.
int tevqKesaPersVwCommon::moItemCount(int mo) { return std::clamp(mo - 1, 0, 11); }

int tevqKesaPersVwCommon::kugItemCount(int year, int mo) {
  if (year < 2020 || year > 2022) return -1;
  const int a = std::min(mo, 12);
  // Months from March 2020 up to the one before the period. April 2020 gives 4 - 3 = 1; January
  // 2021 gives 1 + 9 = 10, March to December 2020; January 2022 gives 1 + 21 = 22.
  const int n = year == 2020 ? a - 3 : year == 2021 ? a + 9 : a + 21;
  // January 2020 would give -2. It is raised to 0 because -1 is reserved for years in which the
  // field is hidden.
  return std::max(n, 0);
}

tevqKesaPersVwCommon::tevqKesaPersVwCommon(QWidget *container, tevqKesaIf *kesa)
    : tevqKesaDialog(container, kesa, "pers_vw_common", false) {
  initOnlineHelp("pers:vw:common", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_vw_desc);
  auto *nav = new tevqKesaDialogNav(1, this);
  tevqKesaPersVwForm form(this, binder_, nav);
  setMinimumSize(700, 650);

  auto *info = new tevQLabel(this);
  info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  info->setWordWrap(true);
  info->setText(tevq_l1(kVwCommonInfo));
  info->setGeometry(10, 10, 680, 130);

  // Without kesa both are 0, which gives an empty month list and a hidden short-time-pay field.
  const int year = kesa ? kesa->currentYear() : 0;
  const int mo = kesa ? kesa->currentMo() : 0;
  // Stored values the current period does not offer are shown as added
  // items, so that they can be seen, corrected and written back.
  cbxMo_ = form.combo(":cbx_mo", "MO", 0, 0, 380, 160, 60);
  cbxMo_->setInsertUnknown(true);
  vwCommonFillCounts(cbxMo_, moItemCount(mo));
  form.label("Vortragswerte lfd. Jahr bis einschliesslich Monat:", 10, 160, 360, cbxMo_);
  // Uses activated, which reports the user's choice and not changes made by code, so loading a
  // record sends no moSelected.
  connect(cbxMo_, qOverload<int>(&QComboBox::activated), this, &tevqKesaPersVwCommon::on_cbx_mo);

  cbxKugBm_ = form.combo(":cbx_kug_bm", "LJ_KUG_BM", 0, 0, 380, 190, 60);
  cbxKugBm_->setInsertUnknown(true);
  const int kug = kugItemCount(year, mo);
  // The box is created and bound even when it is hidden, so the element stays part of loading and
  // writing back.
  vwCommonFillCounts(cbxKugBm_, std::max(kug, 0));
  if (kug < 0)
    cbxKugBm_->hide();
  else
    form.label("KUG Bezugsmonate (seit 03/2020):", 10, 190, 360, cbxKugBm_);

  cbDisLstb_ = new tevqKesaCheckBox(
      "Vortragswerte bzw. Parallelabrechnungen nicht für Lohnsteuerbescheinigung verwenden", this);
  cbDisLstb_->setObjectName(QStringLiteral(":cb_fl_vwpar_dis_lstb"));
  cbDisLstb_->setGeometry(10, 220, 680, 22);
  cbDisLstb_->setHelp(":cb_fl_vwpar_dis_lstb");
  cbDisLstb_->setNav(nav, 0);
  cbDisLstb_->bindXml(binder_, "FL_VWPAR_DIS_LSTB");

  setInputsEnabled(!readOnly());
}

// Runs before the base class deletes the child widgets, so the bound fields briefly outlive the
// binder and must not use it in their destructors.
tevqKesaPersVwCommon::~tevqKesaPersVwCommon() { delete binder_; }

int tevqKesaPersVwCommon::syncXML2Widgets(const l_xml2_el_personal_vw *vw) {
  // The binder's call takes a non-const record, hence the cast; data flows from the record to the
  // fields here.
  if (binder_->syncXML2Widgets(const_cast<l_xml2_el_personal_vw *>(vw)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

l_xml2_el_personal_vw *tevqKesaPersVwCommon::syncWidgets2XML(l_xml2_el_personal_vw *vw) {
  TEVQ_ASSERT(vw);
  if (binder_->syncWidgets2XML(vw) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return nullptr;
  }
  return vw;
}

void tevqKesaPersVwCommon::onValidate(bool &fail) {
  // An objection already raised by another receiver is kept, and this page's own check is then
  // skipped.
  if (!fail) fail = validateFails();
}

// The index is ignored because an added unknown item need not sit at the position of its month.
// The text decides: "07" gives 7, the empty item -1.
void tevqKesaPersVwCommon::on_cbx_mo(int) {
  const std::string text = tevq_std(cbxMo_->currentText());
  emit moSelected(text.empty() ? -1 : atoi(text.c_str()));
}
