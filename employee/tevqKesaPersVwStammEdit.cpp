/*
 * Builds a small form for one month range and its value, with the value field chosen by the type.
 * The fields are bound to XML elements through binder_, which fills them from the entry at the end
 * of the constructor and writes them back in syncWidgets2XML(). complete() accepts only after the
 * field checks and the month order have passed; overlaps with other ranges are left to the calling
 * list dialog, which may run this dialog several times.
 */
#include "tevqKesaPersVwStammEdit.h"

#include <QLabel>
#include <cstdio>
#include <cstdlib>

#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "tevQFrame.h"
#include "tevqKesaAccel.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersSteuer.h"
#include "tevqKesaPersVwForm.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tev_num.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

tevqKesaPersVwStammEdit::tevqKesaPersVwStammEdit(const l_xml2_el_personal_vw_stamm *entry,
                                                 const char *type, QWidget *parent,
                                                 tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "pers_vw_stamm_edit", true), type_(type ? type : "") {
  setWindowTitle(QStringLiteral("Vortragswerte bearbeiten"));
  resize(320, 110);
  binder_ = new tevqKesaXml(l_xml2_el_personal_vw_stamm_desc);
  auto *nav = new tevqKesaDialogNav(1, this);
  tevqKesaPersVwForm form(this, binder_, nav);

  // The months run from 1 to 11 and may not be empty, which validateMonths() relies on when it
  // compares them as numbers.
  leMoFrom_ = form.number(":le_mo_from", "MO_FROM", 2, 11, 130, 10);
  leMoFrom_->setMinVal(1);
  leMoFrom_->setAllowEmpty(false);
  leMoTo_ = form.number(":le_mo_to", "MO_TO", 2, 11, 180, 10);
  leMoTo_->setMinVal(1);
  leMoTo_->setAllowEmpty(false);
  form.label("Monat von-bis:", 10, 10, 115, leMoFrom_);

  const char *label = nullptr;
  if (type_ == "stkl" || type_ == "rel" || type_ == "kindfb") {
    const bool stkl = type_ == "stkl", rel = type_ == "rel";
    // The child allowance's stored value ("1.5") is its item's key; the
    // clerk reads "1,5".
    tevqKesaComboBox *c = form.combo(":cbx_le", "VAL",
                                     stkl  ? 1
                                     : rel ? 2
                                           : 1,
                                     stkl  ? 1
                                     : rel ? 2
                                           : 3,
                                     130, 40, 180);
    // A stored value the current lists no longer hold stays visible.
    c->setInsertUnknown(true);
    if (stkl) {
      tevqKesaPersSteuer::initCbxStkl(c);
      label = "Steuerklasse:";
    } else if (rel) {
      // The religions come from the current constants; without them the list is not filled here,
      // and a stored value depends on setInsertUnknown() above to be shown.
      if (kesa && kesa->currentConst()) tevqKesaPersSteuer::initCbxRel(kesa, c);
      label = "Religion:";
    } else {
      c->clear();
      c->setHideKey(true);
      // Twenty steps of one half, from 0.0 to 9.5. For i = 3 the key is "1.5" and the text "1,5".
      for (int i = 0; i < 20; ++i) {
        char buf[8];
        snprintf(buf, sizeof buf, "%2.1f", i * 0.5);
        c->insertStrKeyItem(buf, QString::fromLatin1(tev_str_decimal_comma(buf)));
      }
      c->setTypeAhead(true, false);
      label = "Kinderfreibetrag";
    }
    value_ = c;
  } else if (type_ == "frei" || type_ == "hinzu") {
    value_ = form.amount(":cbx_le", "VAL", 130, 40, 10, 100);
    label = type_ == "frei" ? "Freibetrag:" : "Hinzurechnungsbetrag:";
  } else {
    tevq_err("%s: unsupported type '%s'", TEV_LOC, type_.c_str());
  }
  // For an unknown type both label and value_ are null, so there is no field to attach a label to.
  if (label) form.label(label, 10, 40, 115, value_);

  form.group(nullptr, 62, 10, 300);
  auto *cancel = form.button("Abbruch", ":pb_cancel", 150, 80, 75, 25);
  auto *ok = form.button("Übernehmen", ":pb_ok", 235, 80, 75, 25);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaPersVwStammEdit::reject);
  connect(ok, &QPushButton::clicked, this, &tevqKesaPersVwStammEdit::complete);
  auto *accel = new tevqKesaAccel(this, [this](int id) {
    if (id == 4) complete();
    if (id == 12) reject();
  });
  accel->insert(Qt::Key_F4, 4);
  accel->insert(Qt::Key_F12, 12);
  initOnlineHelp("pers:vw:stamm:edit", nullptr, true);

  // Must follow the creation of the fields and the filling of the lists, so that a stored key can
  // find its item. If it fails, ok_ stays false and the caller discards the dialog.
  if (binder_->syncXML2Widgets(const_cast<l_xml2_el_personal_vw_stamm *>(entry)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  leMoFrom_->setFocus();
  ok_ = true;
}

tevqKesaPersVwStammEdit::~tevqKesaPersVwStammEdit() { delete binder_; }

// A newly made entry belongs to the caller and carries the type but no SEQNR, which the list
// dialog adds. made is set only for an entry created here, so after a binder failure an entry
// passed in stays with its owner.
l_xml2_el_personal_vw_stamm *tevqKesaPersVwStammEdit::syncWidgets2XML(
    l_xml2_el_personal_vw_stamm *entry) {
  l_xml2_el_personal_vw_stamm *made = nullptr;
  if (!entry) {
    made = static_cast<l_xml2_el_personal_vw_stamm *>(
        l_xml2_el_personal_vw_stamm_new(nullptr, nullptr));
    ke_xml_set_text(&made->type, type_.c_str());
    entry = made;
  }
  if (binder_->syncWidgets2XML(entry) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    l_xml2_el_personal_vw_stamm_free(made);
    return nullptr;
  }
  return entry;
}

bool tevqKesaPersVwStammEdit::validateMonths() {
  // Compared as numbers, since as text "10" would sort before "9". Equal months are allowed: 3 to
  // 3 is a single month.
  if (atoi(leMoTo_->valLatin1().c_str()) < atoi(leMoFrom_->valLatin1().c_str())) {
    tevq_validate_err(leMoFrom_, "Monat-Von muss kleiner oder gleich Monat-Bis sein");
    return true;
  }
  return false;
}

void tevqKesaPersVwStammEdit::complete() {
  // The field checks come first, so the months are known to be filled in when their order is
  // tested.
  if (validateFails() || validateMonths()) return;
  accept();
}
