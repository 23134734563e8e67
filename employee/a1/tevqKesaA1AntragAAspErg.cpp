/*
 * Builds one page of an A1 application and moves its data between widgets and record. Three
 * binders share the work: the inherited binder_ covers the application's own fields, the two
 * created here cover one address record each. Both constructors run build(), which creates these
 * two binders before the widgets that are bound through them. Loading feeds all three binders,
 * derives the office tick box from the presence of its address, and then settles which fields are
 * enabled. Storing runs the binders in the same order and lets the address binders fill or clear
 * their slot in the application.
 */
#include "tevqKesaA1AntragAAspErg.h"

#include <utility>

#include "a1_page_widgets.h"
#include "ke_xml_a1.h"
#include "ke_xml_text_value.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

tevqKesaA1AntragAAspErg::tevqKesaA1AntragAAspErg(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(parent, kesa, "a1_asp") {
  build();
}

// Differs from the other constructor in the parent type alone, which selects another base
// constructor; the widgets are the same.
tevqKesaA1AntragAAspErg::tevqKesaA1AntragAAspErg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa)
    : tevqKesaA1AntragPage(dialog, kesa, "a1_asp") {
  build();
}

tevqKesaA1AntragAAspErg::~tevqKesaA1AntragAAspErg() {
  delete binderAsp_;
  delete binderBst_;
}

void tevqKesaA1AntragAAspErg::build() {
  resize(800, 600);
  initOnlineHelp("a1_asp", nullptr, false);
  // Both binders use the same address description, so tags such as NAME may occur for either
  // address. Which record a field belongs to is decided by the binder in its builder, not by its
  // tag.
  binderAsp_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  binderBst_ = new tevqKesaXml(l_xml2_el_a1_antrag_adr_desc);
  auto *nav = new tevqKesaDialogNav(-1, this);
  int y = a1PageContactBlock({this, nav, binderAsp_}, 5);

  const a1PageBuilder bst{this, nav, binderBst_};
  bst.separator(nullptr, y);
  // The box has no tag (nullptr), so its state is not stored as a field; syncXML2Widgets() derives
  // it from the stored address.
  cbAdrBst_ = bst.check("weiterer Schriftwechsel mit bevollmächtigter Stelle:", ":cb_adr_bst",
                        nullptr, QRect(10, y + 20, 400, 20));
  bstBlock_ << bst.label("Name bevollmächtigte Stelle:", QRect(10, y + 50, 175, 15));
  leBstName_ = bst.line(":le_adr_bst_name", tevQLineEdit::Text, 30, "NAME",
                        QRect(190, y + 45, 390, 20));
  bstBlock_ << leBstName_ << bst.label("Straße, Hausnummer:", QRect(10, y + 75, 175, 15))
            << bst.line(":le_adr_bst_strasse", tevQLineEdit::Text, 30, "STR",
                        QRect(190, y + 70, 390, 20))
            << bst.label("PLZ, Ort:", QRect(10, y + 100, 175, 15))
            << bst.line(":le_adr_bst_plz", tevQLineEdit::UInt, 5, "PLZ",
                        QRect(190, y + 95, 50, 20))
            << bst.line(":le_adr_bst_ort", tevQLineEdit::Text, 30, "ORT",
                        QRect(245, y + 95, 335, 20))
            << bst.label("Adresszusatz:", QRect(10, y + 125, 175, 15))
            << bst.line(":le_adr_bst_zus", tevQLineEdit::Text, 30, "ZUS",
                        QRect(190, y + 120, 390, 20));
  // The last office row ends at y + 140 (120 plus a height of 20), which leaves 15 pixels before
  // the next separator.
  y += 155;

  const a1PageBuilder erg{this, nav, binder_};
  erg.separator("Ergänzende Angaben", y);
  erg.label("Aktenzeichen Schriftwechsel:", QRect(10, y + 25, 175, 15));
  erg.line(":le_ea_az", tevQLineEdit::Text, 30, "A_EA_AZ", QRect(190, y + 20, 390, 20));
  cbEaVpflicht_ = erg.noteCheck(
      ":cb_ea_vpflicht", "A_FL_EA_VPFLICHT", y + 50,
      {"Sollte die Ausnahmevereinbarung nicht zustande kommen, stellen wir hiermit vorsorglich "
       "zur Fristwahrung",
       "einen Antrag auf Versicherungspflicht in der deutschen gesetzlichen Rentenversicherung "
       "(§4 SGB VI).",
       "Uns ist bewusst, dass diese Versicherungspflicht auf Antrag für den Fall, dass die "
       "Ausnahmevereinbarung",
       "nicht zustande kommt, zusätzlich beim zuständigen Rentenversicherungsträger zu "
       "beantragen ist."},
      &gme1Hide_);
  // The note starts 50 below the separator, counts 15 for each of its four text lines and leaves a
  // gap of 15, 125 in all. Adding a text line means raising the factor 4, or the next block
  // overlaps.
  y += 50 + 4 * 15 + 15;
  gme1Hide_ << erg.separator("Erklärung des Arbeitnehmers", y);
  cbErkAn_ = erg.noteCheck(":cb_erk_an", "A_FL_ERK_AN", y + 20,
                           {"Die Erklärung des Arbeitnehmers, dass die weitere Anwendung der "
                            "deutschen Rechtsvorschriften",
                            "in seinem Interesse liegt, ist vorhanden."},
                           &gme1Hide_);

  // Qt emits clicked() on user action but not from setChecked(), so ticking or unticking the box
  // while loading does not run the slot that empties the office.
  connect(cbAdrBst_, &QAbstractButton::clicked, this, &tevqKesaA1AntragAAspErg::on_cb_adr_bst);
  syncControls();
}

void tevqKesaA1AntragAAspErg::setGme1Mode(bool hide) {
  for (QWidget *w : gme1Hide_) w->setVisible(!hide);
}

void tevqKesaA1AntragAAspErg::syncControls() {
  // Without this return, a ticked box would enable the office fields again on a read-only page.
  if (readOnly()) return;
  for (QWidget *w : bstBlock_) w->setEnabled(cbAdrBst_->isChecked());
}

void tevqKesaA1AntragAAspErg::on_cb_adr_bst() {
  syncControls();
  // Unticked, it is emptied, so that the next write stores no office.
  a1PageBlockToggled(cbAdrBst_, leBstName_, binderBst_, TEV_LOC);
}

void tevqKesaA1AntragAAspErg::syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  // The lambda passes fail on by reference and does not stop the sequence: after one binder has
  // failed, the following ones still run.
  auto failed = [&fail](int rc) { a1PageSyncFailed(rc, "syncXML2Widgets", TEV_LOC, fail); };
  failed(binder_->syncXML2Widgets(a1));
  failed(binderAsp_->syncXML2Widgets(a1->adr_asp));
  failed(binderBst_->syncXML2Widgets(a1->adr_a_bst));
  cbAdrBst_->setChecked(a1->adr_a_bst != nullptr);
  // The sent state is applied before syncControls(), because that asks readOnly() before it
  // enables anything.
  applySentState(a1);
  syncControls();
}

void tevqKesaA1AntragAAspErg::syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) {
  if (fail) return;
  TEVQ_ASSERT(a1);
  auto failed = [&fail](int rc) { a1PageSyncFailed(rc, "syncWidgets2XML", TEV_LOC, fail); };
  failed(binder_->syncWidgets2XML(a1));
  // Each address is stored only when it holds data, always as number 0;
  // the office whatever the state of its box (unticking empties it).
  for (auto [binder, slot] :
       {std::pair{binderAsp_, &a1->adr_asp}, std::pair{binderBst_, &a1->adr_a_bst}}) {
    // The binder gets the address of the slot, not the record, so it can set or clear the pointer
    // in a1 itself. That is why *slot is tested afresh below.
    failed(binder->syncWidgets2XML(reinterpret_cast<void **>(slot), l_xml2_el_a1_antrag_adr_new,
                                   l_xml2_el_a1_antrag_adr_free, l_xml2_el_a1_antrag_adr_desc));
    if (*slot) ke_xml_set_text(&(*slot)->seqnr, "0");
  }
}
