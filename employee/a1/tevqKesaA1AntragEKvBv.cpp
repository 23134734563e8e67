/*
 * Moves the choice between statutory and private health insurance, and a separate pension
 * membership, between the widgets and the application record. binder_ serves the fields of the
 * application and binderPkv_ the private insurer's address; the radio choice goes through neither
 * and is translated by hand from and to e_fl_gkv. build() sorts the widgets into three blocks,
 * which syncControls() enables by their radio button or check box after a fill or a click. A click
 * also empties what belongs to the side that was left.
 */
#include "tevqKesaA1AntragEKvBv.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>

#include <cstring>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaXml.h"

namespace {

QFrame *a1KvBvSeparator(QWidget *page, int x, int y, int w, int h) {
  auto *line = new QFrame(page);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(x, y, w, h);
  return line;
}

}  // namespace

tevqKesaA1AntragEKvBv::tevqKesaA1AntragEKvBv(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_e_kvbv") {
  build();
}

// The last argument differs from the wizard form: this page has no check of its own, so only the
// two sync signals of the dialog are wanted.
tevqKesaA1AntragEKvBv::tevqKesaA1AntragEKvBv(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_e_kvbv", false) {
  build();
}

tevqKesaA1AntragEKvBv::~tevqKesaA1AntragEKvBv() {
  delete binderPkv_;
}

void tevqKesaA1AntragEKvBv::build() {
  binderPkv_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  auto *nav = new tevqKesaDialogNav(-1, this);

  const a1PageBuilder b{this, nav, binder_};
  const a1PageBuilder bp{this, nav, binderPkv_};
  auto label = [&b](const char *text, int x, int y, int w, int h) {
    return b.label(text, QRect(x, y, w, h));
  };
  // The insurers' lists keep a stored key they lack as an added item.
  auto combo = [&b](const char *help, const char *tag, QRect g) {
    tevqKesaComboBox *c = b.keyCombo(help, tag, 3, g);
    c->setInsertUnknown(true);
    return c;
  };
  // The id given here is the one that on_rb_kv() switches on: 1 for statutory, 2 for private. The
  // lambda inserts into group_, so the group must exist before the first call.
  auto radio = [&](const char *text, const char *help, int id, QRect g) {
    auto *rb = new tevqKesaRadioButton(text, this);
    rb->setObjectName(tevq_l1(help));
    rb->setGeometry(g);
    rb->setHelp(help);
    rb->setNav(nav, 0);
    group_->insert(rb, id);
    return rb;
  };

  // The group only joins the two radio buttons; it is not shown.
  group_ = new tevqKesaButtonGroup(this, "bg_kv");
  group_->hide();
  // The caption is created after the line and fills its own background, so it covers the line
  // behind its text: the line runs from 15 to 19, the caption from 8 to 23. Created the other way
  // round, the line would cross the text. The collecting office caption and the pension check box
  // below rely on the same order.
  auto *sepKv = a1KvBvSeparator(this, 2, 15, 796, 4);
  auto *capKv = label("Krankenversicherung des Arbeitnehmers", 10, 8, 260, 15);
  capKv->setBuddy(sepKv);
  capKv->setAutoFillBackground(true);
  rbGkv_ = radio("gesetzliche/freiwillige Krankenversicherung oder Familienversicherung",
                 ":rb_kv_gkv", 1, QRect(20, 30, 570, 20));
  gkvBlock_ << label("Krankenkasse:", 40, 60, 125, 15);
  cbxKk_ = combo(":cbx_kk", "E_GKV_KK", QRect(190, 55, 390, 20));
  gkvBlock_ << cbxKk_;
  rbPkv_ = radio("private Krankenversicherung", ":rb_kv_pkv", 2, QRect(20, 90, 570, 20));
  pkvBlock_ << label("Name Versicherung:", 35, 120, 130, 15)
            << bp.line(":le_adr_pkv_name", tevQLineEdit::Text, 30, "NAME",
                       QRect(190, 115, 390, 20))
            << label("Straße, Hausnummer:", 35, 145, 135, 15)
            << bp.line(":le_adr_pkv_strasse", tevQLineEdit::Text, 30, "STR",
                       QRect(190, 140, 390, 20))
            << label("PLZ, Ort:", 35, 170, 85, 15)
            << bp.line(":le_adr_pkv_plz", tevQLineEdit::UInt, 5, "PLZ", QRect(190, 165, 50, 20))
            << bp.line(":le_adr_pkv_ort", tevQLineEdit::Text, 30, "ORT",
                       QRect(245, 165, 335, 20));
  auto *sepEinzug = a1KvBvSeparator(this, 40, 200, 756, 4);
  auto *capEinzug = label("Einzugsstelle gemäß §28i SGB IV", 48, 194, 220, 15);
  capEinzug->setBuddy(sepEinzug);
  capEinzug->setAutoFillBackground(true);
  pkvBlock_ << sepEinzug << capEinzug << label("Krankenkasse:", 40, 220, 100, 15);
  cbxEinzug_ = combo(":cbx_pkv_einzug_sgbiv_kk", "E_PKV_EINZUG_SGBIV_KK",
                     QRect(190, 215, 390, 20));
  pkvBlock_ << cbxEinzug_;

  a1KvBvSeparator(this, 2, 260, 796, 4);
  cbBv_ = b.check("Mitglied in einer berufsständischen Versorgungseinrichtung (BV)", ":cb_bv",
                  "E_FL_BV", QRect(10, 255, 390, 15));
  cbBv_->setAutoFillBackground(true);
  bvBlock_ << label("Versorgungseinrichtung:", 40, 285, 140, 15);
  cbxBv_ = combo(":cbx_bv", "E_BV", QRect(190, 280, 390, 20));
  bvBlock_ << cbxBv_ << label("Mitgliedsnummer:", 40, 310, 100, 15);
  // Membership numbers hold letters and marks too: a text field limited to
  // their characters.
  leBvMnr_ = b.line(":le_bv_mnr", tevQLineEdit::Text, 17, "E_BV_MNR", QRect(190, 305, 140, 20));
  leBvMnr_->setValidChars("0123456789./-?VW ");
  bvBlock_ << leBvMnr_;

  // The insurers can be listed only with a current company. Otherwise each list gets one empty
  // item, so that setCurrentItem(0) in the click handlers still has an item to select.
  if (kesa && kesa->currentFirma()) {
    tevqKesaPersSv::initCbxKK(kesa, cbxKk_, false, true, true, false);
    tevqKesaPersSv::initCbxKK(kesa, cbxEinzug_, false, true, false, false);
    tevqKesaPersSv::initCbxKK(kesa, cbxBv_, true, true, false, false);
  } else {
    for (tevqKesaComboBox *c : {cbxKk_, cbxEinzug_, cbxBv_}) c->insertItem("");
  }

  connect(group_, &tevQButtonGroup::clicked, this, &tevqKesaA1AntragEKvBv::on_rb_kv);
  // QAbstractButton::clicked does not come from setChecked(), so filling the page never runs
  // on_cb_bv() and its clearing; syncXML2Widgets() therefore calls syncControls() itself.
  connect(cbBv_, &QAbstractButton::clicked, this, &tevqKesaA1AntragEKvBv::on_cb_bv);
}

void tevqKesaA1AntragEKvBv::setGme1Mode(bool gme1) {
  if (!kesa || !kesa->currentFirma()) return;
  // The wizard switches after the defaults are shown: the insurer chosen
  // stays chosen over the refill.
  char *chosen = nullptr;
  // With a null record the binder moves just this one list's key through chosen, a string that is
  // freed at the end of this method. If reading it fails, the restore is skipped and the list
  // stays as the refill left it. A key that the new list lacks returns as an added item, because
  // combo() switched that on.
  const bool kept = binder_->syncWidgets2XML(nullptr, cbxKk_, &chosen) == 0;
  tevqKesaPersSv::initCbxKK(kesa, cbxKk_, false, true, !gme1, false);
  if (kept && binder_->syncXML2Widgets(nullptr, cbxKk_, &chosen) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  tev_free(chosen);
}

void tevqKesaA1AntragEKvBv::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // A failed step is noted in fail but does not end the method, so the remaining widgets are still
  // handled.
  auto failed = [&fail](int rc) { a1PageSyncFailed(rc, "syncXML2Widgets", TEV_LOC, fail); };
  failed(binder_->syncXML2Widgets(a1));
  // Neither button is checked while the record holds no choice.
  group_->group()->setExclusive(false);
  // While a group is exclusive, Qt does not let its checked button be unchecked, so an earlier
  // choice would survive a record without one. With the group opened, "on" checks the first
  // button, "off" the second, and null or another text leaves both unchecked.
  rbGkv_->setChecked(a1->e_fl_gkv && std::strcmp(a1->e_fl_gkv, "on") == 0);
  rbPkv_->setChecked(a1->e_fl_gkv && std::strcmp(a1->e_fl_gkv, "off") == 0);
  group_->group()->setExclusive(true);
  failed(binderPkv_->syncXML2Widgets(a1->e_adr_pkv));
  applySentState(a1);
  syncControls();
}

void tevqKesaA1AntragEKvBv::syncControls() {
  // On a read-only page the enabled states are not touched, since the loops below could open
  // fields again. With neither radio button checked, both insurance blocks are disabled.
  if (readOnly()) return;
  for (QWidget *w : gkvBlock_) w->setEnabled(rbGkv_->isChecked());
  for (QWidget *w : pkvBlock_) w->setEnabled(rbPkv_->isChecked());
  for (QWidget *w : bvBlock_) w->setEnabled(cbBv_->isChecked());
}

// Changing sides discards the data of the other side, and clicking back does not restore it. After
// a change to statutory insurance the private address is empty, so the next write leaves no
// e_adr_pkv record.
void tevqKesaA1AntragEKvBv::on_rb_kv(int id) {
  switch (id) {
    case 1:
      a1PageClearBlock(binderPkv_, TEV_LOC);
      cbxEinzug_->setCurrentItem(0);
      break;
    case 2: cbxKk_->setCurrentItem(0); break;
    default: TEVQ_ASSERT(!"0");
  }
  syncControls();
}

void tevqKesaA1AntragEKvBv::on_cb_bv() {
  // The block must be enabled before the focus is set, because a disabled widget does not take the
  // focus.
  syncControls();
  if (cbBv_->isChecked()) {
    cbxBv_->setFocus();
  } else {
    leBvMnr_->clear();
    cbxBv_->setCurrentItem(0);
  }
}

void tevqKesaA1AntragEKvBv::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  auto failed = [&fail](int rc) { a1PageSyncFailed(rc, "syncWidgets2XML", TEV_LOC, fail); };
  failed(binder_->syncWidgets2XML(a1));
  ke_xml_set_text(&a1->e_fl_gkv, rbGkv_->isChecked() ? "on" : "off");
  // The pointer is passed by address, as the binder may create or free the record. It has to be
  // tested again afterwards before the number is set.
  failed(binderPkv_->syncWidgets2XML(reinterpret_cast<void **>(&a1->e_adr_pkv),
                                     l_xml2_el_a1_antrag_adr_new, l_xml2_el_a1_antrag_adr_free,
                                     l_xml2_el_a1_antrag_adr_desc));
  // The insurer's address is stored only when it holds data, as number 0.
  if (a1->e_adr_pkv) ke_xml_set_text(&a1->e_adr_pkv->seqnr, "0");
}
