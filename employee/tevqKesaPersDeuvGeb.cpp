/*
 * Edits birth name, place and country of an employee record in a fixed-size dialog. The
 * constructor ties three widgets to their tags through binder_ and fills them from the record, and
 * isOk() turns true when that has worked. "Übernehmen" closes the dialog as accepted if validation
 * passes; the record is not written by that, so the caller fetches the values with getData
 * afterwards.
 */
#include "tevqKesaPersDeuvGeb.h"

#include <QLabel>

#include "ke_xml_personal.h"
#include "mx_const.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

tevqKesaPersDeuvGeb::tevqKesaPersDeuvGeb(QWidget *parent, tevqKesaIf *kesa,
                                         const l_xml2_el_personal *p)
    : tevqKesaDialog(parent, kesa, "deuv_geb", true),
      binder_(new tevqKesaXml(l_xml2_el_personal_desc)) {
  setWindowTitle(QStringLiteral("Geburtsdaten"));
  setFixedSize(270, 190);
  auto *nav = new tevqKesaDialogNav(80, this);

  // Each label is 18 high and its field starts right below it: label at 48, field at 48 + 18 = 66.
  auto label = [this](const char *text, int y) {
    auto *l = new QLabel(tevq_l1(text), this);
    l->setGeometry(10, y, 250, 18);
  };
  auto line = [&](const char *help, const char *tag, int y) {
    auto *le = new tevqKesaLineEdit(this, help, tevQLineEdit::Text);
    le->setObjectName(tevq_l1(help));
    le->setGeometry(10, y, 250, 20);
    le->setMaxLength(30);
    le->setHelp(help);
    le->setNav(nav, 0);
    le->bindXml(binder_, tag);
    return le;
  };
  label("Geburtsname:", 5);
  leName_ = line(":le_gebname", "GEB_NAME", 23);
  label("Geburtsort:", 48);
  lePlace_ = line(":le_gebort", "GEB_ORT", 66);
  label("Nationalität (Geburtsland):", 91);
  cbxCountry_ = new tevqKesaComboBox(false, this, ":cbx_gebland");
  cbxCountry_->setObjectName(QStringLiteral(":cbx_gebland"));
  cbxCountry_->setGeometry(10, 109, 250, 20);
  cbxCountry_->setKeyLen(3);
  cbxCountry_->setKeyMode(1);
  cbxCountry_->setTypeAhead(true, false);
  cbxCountry_->setInsertUnknown(true);
  cbxCountry_->setHelp(":cbx_gebland");
  cbxCountry_->setNav(nav, 0);
  cbxCountry_->bindXml(binder_, "GEB_LAND");
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  // Stays null when kesa, the current constants or their description are missing.
  const xml2_list *values = c && c->deuv_svm_desc ? c->deuv_svm_desc->lkz_list : nullptr;
  if (kesa) {
    // The country list is filled before the record is synced below, so that the stored GEB_LAND
    // meets its entries.
    kesa->initCbxXMLMxValList(cbxCountry_, values, true, true);
  } else {
    cbxCountry_->addItem(QString());
  }

  auto *cancel = new tevqKesaPushButton("Abbruch", this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  cancel->setGeometry(100, 150, 75, 28);
  cancel->setNav(nav, 0);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto *ok = new tevqKesaPushButton("Übernehmen", this);
  ok->setObjectName(QStringLiteral(":pb_ok"));
  ok->setGeometry(185, 150, 75, 28);
  ok->setDefault(true);
  ok->setNav(nav, 0);
  connect(ok, &QPushButton::clicked, this, &tevqKesaPersDeuvGeb::complete);
  initOnlineHelp("pers:deuv:geb");

  // Without a record, a temporary empty one feeds the widgets; it is needed for the sync alone and
  // freed right after it.
  l_xml2_el_personal *empty =
      p ? nullptr : static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // The cast only meets the binder's parameter type: this direction reads the record into the
  // widgets.
  const int rc = binder_->syncXML2Widgets(p ? const_cast<l_xml2_el_personal *>(p) : empty);
  l_xml2_el_personal_free(empty);
  // On failure ok_ stays false, which tells the caller not to run the dialog.
  if (rc != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  leName_->setFocus();
  initAccel();
  ok_ = true;
}

// The binder goes here, while the widgets bound to it still exist; Qt deletes those later, in the
// base class destructor.
tevqKesaPersDeuvGeb::~tevqKesaPersDeuvGeb() { delete binder_; }

// A failed validation keeps the dialog open with its input.
void tevqKesaPersDeuvGeb::complete() {
  if (validateFails()) return;
  accept();
}

// p must not be null; it may be another record than the one the constructor read. Returns 1 if the
// sync fails.
int tevqKesaPersDeuvGeb::getData(l_xml2_el_personal *p) {
  TEVQ_ASSERT(p);
  if (binder_->syncWidgets2XML(p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
