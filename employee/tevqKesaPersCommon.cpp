/*
 * Builds and runs the page for an employee's master data: person group, number, name, address,
 * dates, payment bank and portal use. Both constructors go through build(), which ties the fields
 * to three XML binders, for the person, the address and the bank. syncXML2Widgets() fills the page
 * from a record and sets what may be edited, the validate methods refuse bad input with a message
 * at the field, and syncWidgets2XML() writes the fields back. The notice list has no field here;
 * the page holds its own copy between load and save. Changes travel to and from other pages
 * through the modInfo signal of kesa, sorted by container.
 */
#include "tevqKesaPersCommon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "tevqKesaPersBinderPage.h"
#include "ke_pers_dialog_steps.h"
#include "ke_pers_page_fields.h"
#include "ke_pers_section_title.h"
#include "dc2_iban.h"
#include "keBankCode.h"
#include "keBankFromIban.h"
#include "ke_k_nav.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "mx_common_misc.h"
#include "mx_const_xgen.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_time.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevQItem.h"
#include "tevqFormGrid.h"
#include "tev_xml2_wr.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersDatWizard.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevq_field_caption.h"
#include "tevq_widgets.h"
#include "tevqMandatoryField.h"
#include "tevqReadOnlyInput.h"

namespace {

// A deep copy of a notice list (HIGN_LIST).
xml2_list *persCommonCopyHign(const xml2_list *src) {
  xml2_list *head = nullptr;
  for (const xml2_list *l = src; l; l = l->next) {
    // Nodes without a value are left out, so the copy can be shorter than the source. A null or
    // empty source gives a null head.
    if (!l->v) continue;
    void *copy = l_xml2_el_hign_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(copy, l->v, l_xml2_el_hign_desc, 0);
    tev_xml2_el_list_append(&head, copy);
  }
  return head;
}

// The caller owns the result and frees it with tev_free(). An empty field gives null instead of
// "", so receivers can tell a missing value by the pointer.
char *persCommonHeapText(const QLineEdit *le) {
  const QByteArray text = le->text().toLatin1();
  return text.isEmpty() ? nullptr : tev_strdup(text.constData());
}

// Accepts ASCII digits and nothing else; an empty text does not count as a number. on_plz() relies
// on this to leave codes such as "1234 AB" as typed.
bool persCommonIsDigits(const std::string &s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The two-digit year 80 years before the payroll year: 2024 gives 1944 and so 44. Adding 100
// before the second remainder keeps the result in 0 to 99, because C++ keeps the sign: year 0
// would give -80, and becomes 20.
int persCommonPivot(tevqKesaIf *kesa) { return ((kesa->currentYear() - 80) % 100 + 100) % 100; }

}  // namespace

// The page of an existing employee, or of a recalculation. The locked number also decides which
// checks run: onValidate() looks for a number already in use just where the number is editable.
tevqKesaPersCommon::tevqKesaPersCommon(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa,
                                       bool recalculation)
    : tevqKesaDialog(sub, kesa, nullptr, false), recalc_(recalculation), wizard_(false) {
  // build() reads recalc_ and wizard_, so both must be set in the initialiser list before this
  // call.
  build();
  lePnr_->setEditable(false);
  // The dates change only through the date wizard: shown as read-only values.
  tevqReadOnlyInput::set(leEdat_, true);
  tevqReadOnlyInput::set(leAdat_, true);
  tevqKesaPersConnectSub(sub, this);
  // Comes after build(), because the handlers connected here work on the fields it creates.
  connectKesa();
}

// The page inside the wizard for a new employee. The number can be edited, while the date wizard
// stays off: it works on an employee who has been created completely.
tevqKesaPersCommon::tevqKesaPersCommon(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false), recalc_(false), wizard_(true) {
  build();
  pbDatWizard_->setEnabled(false);
  tevqKesaPersConnectWizard(wizard, this);
  connectKesa();
}

tevqKesaPersCommon::~tevqKesaPersCommon() {
  // A field left while the dialog base goes (the one with the focus) has
  // nothing more to tell this page: its handlers are gone with it.
  for (QObject *child : findChildren<QObject *>())
    QObject::disconnect(child, nullptr, this, nullptr);
  // The page owns its notice list and the three binders. The widgets go later, as children, when
  // the QWidget base is destroyed.
  tev_xml2_el_list_free(hign_, l_xml2_el_hign_free);
  delete xml_;
  delete xmlAdr_;
  delete xmlBank_;
}

void tevqKesaPersCommon::connectKesa() {
  connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersCommon::hdlFirmaChanged);
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersCommon::hdlModInfo);
  setModuleFields();
}

tevqKesaLineEdit *tevqKesaPersCommon::lineEdit(const char *helpKey, int type, int maxLen) {
  return kePersLineEdit(this, helpKey, type, maxLen);
}

// Finds a widget by its object name, at any depth below the page, and gives null if none matches.
// The buttons and the portal box therefore get their ":..." names by hand in build().
QWidget *tevqKesaPersCommon::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

// Lays the page out from top to bottom, with captions in grid column 0 and the fields in column 1.
// The constructors call it once, before any signal of kesa is connected.
void tevqKesaPersCommon::build() {
  // Read here once. The captions, the hidden bank fields, the IBAN check and the target of the
  // bank search all follow this value, so they must agree on it.
  sepa_ = kesa->isSepa();
  initOnlineHelp("pers:stamm:common", nullptr, false);
  xml_ = new tevqKesaXml(l_xml2_el_personal_desc);
  xmlAdr_ = new tevqKesaXml(tev_xml2_cel_adr_desc);
  xmlBank_ = new tevqKesaXml(tev_xml2_cel_bank_desc);

  auto *grid = new QGridLayout(this);
  int row = 0;
  // Places the caption in the current row without moving on; line() below advances the row. A
  // label() call therefore needs its line() call after it, or the next caption lands in the same
  // cell.
  auto label = [&](const char *text) {
    auto *l = new QLabel(tevq_l1(text), this);
    grid->addWidget(l, row, 0);
    return l;
  };
  // Returns the box so that the caller can add a stretch, which keeps short fields at the left
  // instead of spreading them over the row.
  auto line = [&](std::initializer_list<QWidget *> ws) {
    auto *box = new QHBoxLayout();
    for (QWidget *w : ws) box->addWidget(w);
    grid->addLayout(box, row, 1);
    ++row;
    return box;
  };
  // A field for a few characters keeps the width of its longest value (a
  // row of such fields alone then ends where its last one ends).
  const auto shortField = [](QLineEdit *field, const char *room) {
    tevqFormGrid::keepShort(field, QString::fromLatin1(room));
  };
  auto combo = [&](const char *helpKey) { return kePersComboBox(this, helpKey); };

  // Person group (module "psgrp").
  tevqKesaDialogNav *nav = new tevqKesaDialogNav(87, this);
  QLabel *lbPsgrp = label("Gruppe:");
  cbxPsgrp_ = combo(":cbx_psgrp");
  cbxPsgrp_->setKeyMode(1);
  cbxPsgrp_->setKeyLen(3);
  cbxPsgrp_->setInsertUnknown(true);
  cbxPsgrp_->setTypeAhead(true, false);
  cbxPsgrp_->setNav(nav, 0);
  cbxPsgrp_->bindXml(xml_, "PSGRP");
  // Without a current company the box stays empty here; hdlFirmaChanged() fills it once there is
  // one.
  if (kesa->currentFirma()) initCbxPsgrp(kesa, cbxPsgrp_);
  connect(cbxPsgrp_, qOverload<const tevQItem &>(&tevQComboBox::activated), this,
          &tevqKesaPersCommon::cbxPsgrpActivated);
  line({cbxPsgrp_});
  // Caption, box and navigation go into one group, so that setModuleFields() treats them as a unit
  // according to the module.
  mfgPsgrp_ = new tevqKesaModuleFieldGroup("psgrp", this);
  mfgPsgrp_->add(lbPsgrp);
  mfgPsgrp_->add(cbxPsgrp_);
  mfgPsgrp_->add(nav);

  // Number, with the wizard's buttons.
  nav = new tevqKesaDialogNav(20, this);
  label("Pers.Nr.:");
  lePnr_ = lineEdit(":le_pnr", tevQLineEdit::UInt, 6);
  lePnr_->setMinVal(1);
  // validateWizardNumber() asserts that the number is not empty. It can do so because the field
  // checks in onValidate() run first and refuse an empty number here.
  lePnr_->setAllowEmpty(false);
  lePnr_->setBlankIfZero(true);
  // Number 42 shows as 000042. syncWidgets2XML() takes care that this padding does not get into an
  // existing record.
  lePnr_->setPadChar('0');
  lePnr_->setPadLeft();
  lePnr_->setNav(nav, 0);
  lePnr_->bindXml(xml_, "PNR");
  connect(lePnr_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_pnrNameChange);
  // These two buttons are created in the wizard alone, so code that uses them has to look at
  // wizard_ first.
  if (wizard_) {
    pbVorschlag_ = new tevqKesaPushButtonWizard(this);
    pbVorschlag_->setObjectName(QStringLiteral(":pb_vorschlag"));
    connect(pbVorschlag_, &QPushButton::clicked, this, &tevqKesaPersCommon::on_pb_vorschlag);
    pbCopy_ = new tevqKesaPushButton("Kopieren...", this);
    pbCopy_->setObjectName(QStringLiteral(":pb_copy"));
    connect(pbCopy_, &QPushButton::clicked, this, &tevqKesaPersCommon::on_pb_copy);
    line({lePnr_, pbVorschlag_, pbCopy_})->addStretch();
  } else {
    line({lePnr_})->addStretch();
  }
  shortField(lePnr_, "000000");

  label("Name, Vorname:");
  leName_ = lineEdit(":le_name", tevQLineEdit::Text, 30);
  leName_->setAllowEmpty(false);
  leName_->setNav(nav, 0);
  leName_->bindXml(xml_, "NAME");
  connect(leName_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_pnrNameChange);
  leVname_ = lineEdit(":le_vname", tevQLineEdit::Text, 30);
  // The row's caption names the name; a message about this field names it.
  leVname_->setAccessibleName(QStringLiteral("Vorname"));
  leVname_->setAllowEmpty(false);
  leVname_->setNav(nav, 0);
  leVname_->bindXml(xml_, "VNAME");
  connect(leVname_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_pnrNameChange);
  line({leName_, leVname_});

  label("Titel, Namenszusatz:");
  leTitel_ = lineEdit(":le_titel", tevQLineEdit::Text, 15);
  leTitel_->setNav(nav, 0);
  leTitel_->bindXml(xml_, "NAME_TITEL");
  cbxNzus_ = combo(":cbx_nzus");
  cbxNzus_->setInsertUnknown(true);
  cbxNzus_->setNav(nav, 0);
  cbxNzus_->bindXml(xml_, "NAME_ZSATZ");
  cbxVorsw_ = combo(":cbx_vorsw");
  cbxVorsw_->setInsertUnknown(true);
  cbxVorsw_->setNav(nav, 0);
  cbxVorsw_->bindXml(xml_, "NAME_VSATZ");
  // The suffix and prefix lists come from the constants of the current period; without constants
  // the boxes get no entries.
  if (mx_const *c = kesa->currentConst()) {
    kesa->initCbxXMLMxValList(cbxNzus_, c->ke_name_zsatz_list, true, false);
    kesa->initCbxXMLMxValList(cbxVorsw_, c->ke_name_vsatz_list, true, false);
  }
  line({leTitel_, cbxNzus_, cbxVorsw_});

  label("Adresszusatz:");
  leAdrZus_ = lineEdit(":le_adr_zus", tevQLineEdit::Text, 30);
  leAdrZus_->setNav(nav, 0);
  leAdrZus_->bindXml(xml_, "ADR_ZUS");
  line({leAdrZus_});

  nav = new tevqKesaDialogNav(31, this);
  label("Strasse, Hausnr.:");
  leStr_ = lineEdit(":le_str", tevQLineEdit::Text, 30);
  leStr_->setAccessibleName(QStringLiteral("Strasse, Hausnr."));
  leStr_->setNav(nav, 0);
  // Street, country, postal code, town, telephone and e-mail belong to the address element of the
  // record, hence the second binder. The extra address line above is stored with the person
  // itself.
  leStr_->bindXml(xmlAdr_, "STR");
  line({leStr_});

  nav = new tevqKesaDialogNav(41, this);
  label("Landes-KZ, PLZ, Ort:");
  leLkz_ = lineEdit(":le_lkz", tevQLineEdit::Text, 3);
  // on_plz() compares this code with "D", "CH" and others in capitals.
  leLkz_->setUpperCase(true);
  leLkz_->setValidChars("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  leLkz_->setNav(nav, 0);
  leLkz_->bindXml(xmlAdr_, "LKZ");
  lePlz_ = lineEdit(":le_plz", tevQLineEdit::Text, 10);
  // The row's caption names three fields; a message about one names it.
  lePlz_->setAccessibleName(QStringLiteral("PLZ"));
  lePlz_->setUpperCase(true);
  lePlz_->setNav(nav, 0);
  lePlz_->bindXml(xmlAdr_, "PLZ");
  connect(lePlz_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersCommon::on_plz);
  leOrt_ = lineEdit(":le_ort", tevQLineEdit::Text, 30);
  leOrt_->setAccessibleName(QStringLiteral("Ort"));
  leOrt_->setNav(nav, 0);
  leOrt_->bindXml(xmlAdr_, "ORT");
  line({leLkz_, lePlz_, leOrt_});
  shortField(leLkz_, "WWW");
  // (The longest form the postal-code check knows: "1234 AB".)
  shortField(lePlz_, "0000 WW");

  nav = new tevqKesaDialogNav(35, this);
  label("Telefon, Mobil:");
  leTel_ = lineEdit(":le_tel", tevQLineEdit::Text, 20);
  leTel_->setNav(nav, 0);
  leTel_->bindXml(xmlAdr_, "TEL");
  leTel2_ = lineEdit(":le_tel2", tevQLineEdit::Text, 20);
  leTel2_->setNav(nav, 0);
  // The mobile number is stored in the record's FAX element. Binding it to another name would lose
  // the numbers in existing records.
  leTel2_->bindXml(xmlAdr_, "FAX");
  line({leTel_, leTel2_});
  label("E-Mail:");
  leEmail_ = lineEdit(":le_email", tevQLineEdit::Text, 254);
  leEmail_->setNav(nav, 0);
  leEmail_->bindXml(xmlAdr_, "EMAIL");
  line({leEmail_});

  nav = new tevqKesaDialogNav(51, this);
  const int year = kesa->currentYear();
  label("Geburtsdatum:");
  leGdat_ = lineEdit(":le_gdat", tevQLineEdit::Date, 10);
  leGdat_->setDateFormat("%d.%m.%Y");
  // The same pivot serves hdlModInfo() when it takes the birth date from the insurance number, so
  // a two-digit year means the same century both ways.
  leGdat_->setYearPivot(persCommonPivot(kesa));
  leGdat_->setAccessibleName(QStringLiteral("Geburtsdatum"));
  // Refused empty where the clerk can fill it: in the wizard by the field,
  // in the window by the page's check (onValidate).
  leGdat_->setAllowEmpty(!wizard_);
  leGdat_->setNav(nav, 0);
  leGdat_->bindXml(xml_, "GDAT");
  // Both dates on the row of the birth date: the page stays low at a large
  // font.
  auto *lbDates = new QLabel(QStringLiteral("Ein-/Austrittsdatum:"), this);
  leEdat_ = lineEdit(":le_edat", tevQLineEdit::Date, 10);
  leEdat_->setDateFormat("%d.%m.%Y");
  leEdat_->setDefaultYear(year);
  // The row's caption names both dates; a message about this field names it.
  leEdat_->setAccessibleName(QStringLiteral("Eintrittsdatum"));
  leEdat_->setAllowEmpty(!wizard_);
  leEdat_->setNav(nav, 0);
  leEdat_->bindXml(xml_, "EDAT");
  connect(leEdat_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_le_edat);
  leAdat_ = lineEdit(":le_adat", tevQLineEdit::Date, 10);
  leAdat_->setDateFormat("%d.%m.%Y");
  leAdat_->setDefaultYear(year);
  leAdat_->setNav(nav, 0);
  leAdat_->bindXml(xml_, "ADAT");
  connect(leAdat_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_le_adat);
  pbDatWizard_ = new tevqKesaPushButtonWizard(this);
  pbDatWizard_->setObjectName(QStringLiteral(":pb_dat_wizard"));
  connect(pbDatWizard_, &QPushButton::clicked, this, &tevqKesaPersCommon::on_pb_dat_wizard);
  line({leGdat_, lbDates, leEdat_, leAdat_, pbDatWizard_})->addStretch();
  for (QLineEdit *date : {leGdat_, leEdat_, leAdat_}) shortField(date, "00.00.0000");

  grid->addWidget(new kePersSectionTitle(QStringLiteral("Auszahlung"), this), row++, 0, 1, 2);

  nav = new tevqKesaDialogNav(60, this);
  label("Zahlungsart:");
  cbxZa_ = combo(":cbx_za");
  cbxZa_->setTypeAhead(true, false);
  cbxZa_->setKeyLen(1);
  cbxZa_->setKeyMode(2);
  cbxZa_->insertKeyItem(1, QStringLiteral("Überweisung"));
  cbxZa_->insertKeyItem(2, QStringLiteral("Kasse"));
  cbxZa_->setNav(nav, 0);
  // In a recalculation the payment type is not bound: the box neither shows the record's value nor
  // writes one. absent_ then stays null, which is why both sync methods test it.
  if (!recalc_) {
    cbxZa_->bindXml(xml_, "ZA");
    // An existing record keeps an absent payment type until someone chooses;
    // a new employee gets the item the wizard shows.
    absent_ = std::make_unique<tevqKesaPersAbsentFields>(xml_);
    if (!wizard_) absent_->add(cbxZa_, "ZA");
  }
  line({cbxZa_});

  lbKonto_ = label(sepa_ ? "IBAN, abw. Inhaber:" : "Konto, abw. Inhaber:");
  leKonto_ = lineEdit(":le_ausz_konto", tevQLineEdit::UInt, 10);
  leKonto_->setNav(nav, 0);
  // Account number and IBAN are both created and bound, whatever sepa_ says; the same goes for the
  // bank code and the BIC below.
  leKonto_->bindXml(xmlBank_, "KONTO");
  leIban_ = lineEdit(":le_ausz_iban", tevQLineEdit::Text, 34);
  leIban_->setUpperCase(true);
  leIban_->setNav(nav, 0);
  leIban_->bindXml(xmlBank_, "IBAN");
  connect(leIban_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_le_ausz_iban);
  pbIban_ = new tevqKesaPushButtonWizard(this);
  pbIban_->setObjectName(QStringLiteral(":pb_iban"));
  connect(pbIban_, &QPushButton::clicked, this, &tevqKesaPersCommon::on_pb_ausz_iban_wizard);
  leInhaber_ = lineEdit(":le_ausz_konto_inhaber", tevQLineEdit::Text, 30);
  leInhaber_->setNav(nav, 0);
  leInhaber_->bindXml(xmlBank_, "EMPF");
  line({leKonto_, leIban_, pbIban_, leInhaber_});
  shortField(leKonto_, "0000000000");

  lbBlz_ = label(sepa_ ? "BIC, Bank:" : "Bankleitzahl, Bank:");
  leBlz_ = lineEdit(":le_ausz_blz", tevQLineEdit::UInt, 8);
  leBlz_->setNav(nav, 0);
  leBlz_->bindXml(xmlBank_, "BLZ");
  connect(leBlz_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_le_ausz_blz);
  leBic_ = lineEdit(":le_ausz_bic", tevQLineEdit::Text, 11);
  leBic_->setUpperCase(true);
  leBic_->setNav(nav, 0);
  leBic_->bindXml(xmlBank_, "BIC");
  connect(leBic_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersCommon::on_le_ausz_bic);
  pbBankSearch_ = new tevqKesaPushButtonSearch(this);
  pbBankSearch_->setObjectName(QStringLiteral(":pb_ausz_bank_search"));
  connect(pbBankSearch_, &QPushButton::clicked, this,
          &tevqKesaPersCommon::on_pb_ausz_bank_search);
  leBank_ = lineEdit(":le_ausz_bank", tevQLineEdit::Text, 30);
  leBank_->setNav(nav, 0);
  leBank_->bindXml(xmlBank_, "BANK");
  // A field that is never meant to be seen. It carries FL_SEPA_WARN between the record and the
  // IBAN wizard, which gets it as an argument, and the binder saves it like the visible fields.
  leSepaWarn_ = lineEdit(":le_ausz_fl_sepa_warn", tevQLineEdit::Text, 255);
  leSepaWarn_->bindXml(xmlBank_, "FL_SEPA_WARN");
  line({leBlz_, leBic_, pbBankSearch_, leBank_, leSepaWarn_});
  shortField(leBlz_, "00000000");
  leSepaWarn_->hide();
  // Hides the pair that does not fit the payment format. The hidden fields still take part in load
  // and save, so their stored values are carried along.
  if (sepa_) {
    leKonto_->hide();
    leBlz_->hide();
  } else {
    leIban_->hide();
    leBic_->hide();
    pbIban_->hide();
  }

  auto *sepPortal = new kePersSectionTitle(QStringLiteral("Portal"), this);
  grid->addWidget(sepPortal, row++, 0, 1, 2);
  cbPortal_ = new tevqKesaCheckBox("Portalnutzung aktivieren", this);
  cbPortal_->setObjectName(QStringLiteral(":cb_fl_portal"));
  cbPortal_->setHelp(":cb_fl_portal");
  cbPortal_->bindXml(xml_, "FL_PORTAL");
  grid->addWidget(cbPortal_, row++, 1);
  mfgPortal_ = new tevqKesaModuleFieldGroup("portal", this);
  mfgPortal_->add(sepPortal);
  mfgPortal_->add(cbPortal_);
  // The empty row after the last one takes the spare height, so the rows above stay together at
  // the top.
  grid->setRowStretch(row, 1);
  // The label column is the one of the window's other forms.
  tevqFormGrid::shareLabelColumn(grid);
}

void tevqKesaPersCommon::setModuleFields() { placeModuleFieldGroups(-1); }

// Fills a box with the person groups of the current company. The callers here test currentFirma()
// first, as a null company trips the assertion. Clearing the box loses its selection;
// hdlFirmaChanged() saves and restores it around the call.
void tevqKesaPersCommon::initCbxPsgrp(tevqKesaIf *kesa, tevqKesaComboBox *box) {
  l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);
  box->clear();
  for (const xml2_list *l = firma->psgrp_list; l; l = l->next) {
    auto *psp = static_cast<const l_xml2_el_psgrp *>(l->v);
    TEVQ_ASSERT(psp);
    const std::string text =
        std::string(psp->nr ? psp->nr : "") + " " + (psp->name ? psp->name : "");
    // Number "12" with name "Lager" shows as "12 Lager" and gets the id 12, which
    // cbxPsgrpActivated() later passes to the permission check. A group without a number gets the
    // id 0.
    box->insertItem(text.c_str(), nullptr, psp->nr ? std::atoi(psp->nr) : 0);
  }
}

// --- the page protocol --------------------------------------------------------------

void tevqKesaPersCommon::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // The first binder that fails stops the others, but the method goes on, so that the locks and
  // the notice list still match the record.
  if (xml_->syncXML2Widgets(p) != 0 || xmlAdr_->syncXML2Widgets(p ? p->adr : nullptr) != 0 ||
      xmlBank_->syncXML2Widgets(p ? p->ausz_bank : nullptr) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  // Runs after the binders have filled the boxes; restore() is its counterpart when the record is
  // written.
  if (absent_) absent_->filled(p);
  bool ro = tevqKesaPersReadOnlyRecord(kesa, p);
  setReadOnly(ro);
  // Input is taken for the main personal file alone. Recalculation files are shown with the inputs
  // disabled, even if the record is not read-only.
  const bool mainFile = pu && pu->type == SPOOL_FT_PERSONAL;
  setInputsEnabled(!readOnly() && mainFile);
  if (mainFile) kundeQuellmarkDorvinSync(tevqKesaPersDorvin::dorvinIsImported(pu));
  // The locks from the constructors are put on again after each load, since the two calls above
  // have just set the state of the inputs anew.
  if (wizard_) {
    pbDatWizard_->setEnabled(false);
  } else {
    tevqReadOnlyInput::set(leEdat_, true);
    tevqReadOnlyInput::set(leAdat_, true);
  }
  tev_xml2_el_list_free(hign_, l_xml2_el_hign_free);
  hign_ = nullptr;
  // Tells hdlModInfo() whether this page may take a new notice list. Without a main file and a
  // record, hign_ stays null and such messages are ignored.
  holdsHign_ = mainFile && p;
  if (holdsHign_) hign_ = persCommonCopyHign(p->hign_list);
  // Kept for datWizard(), which hands it to the date wizard. A missing is_korr counts as false.
  korr_ = p && p->is_korr && *p->is_korr;
}

// Writes the fields into an existing record; unlike loading, this needs pu and its record. A
// failing binder sets fail, and the remaining parts are still written, so the caller must look at
// fail before it uses the record.
void tevqKesaPersCommon::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (fail) return;
  l_xml2_el_personal *p = pu->p;
  // Copied before the sync, because the binder replaces p->pnr.
  const std::string oldPnr = p->pnr ? p->pnr : "";
  if (xml_->syncWidgets2XML(p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  } else if (absent_) {
    absent_->restore(p);
  }
  // The number shows padded to six digits; the record keeps the text it
  // had for the same number (it is the record's key).
  if (!oldPnr.empty() && p->pnr && std::atoi(p->pnr) == std::atoi(oldPnr.c_str())) {
    tev_free(p->pnr);
    p->pnr = tev_strdup(oldPnr.c_str());
  }
  // The binder needs an element to write to. The address element stays in the record even if its
  // fields are empty, while an empty bank element is dropped again below.
  if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  if (xmlAdr_->syncWidgets2XML(p->adr) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
  if (!p->ausz_bank)
    p->ausz_bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  if (xmlBank_->syncWidgets2XML(p->ausz_bank) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    fail = true;
  }
  // The element may have been created just above for the binder. Without this step a save would
  // leave an empty bank entry in the record of an employee who has none.
  if (!tev_xml2_wr_has_data(p->ausz_bank, tev_xml2_cel_bank_desc, 0)) {
    tev_xml2_cel_bank_free(p->ausz_bank);
    p->ausz_bank = nullptr;
  }
  tev_xml2_el_list_free(p->hign_list, l_xml2_el_hign_free);
  // The record gets a copy of its own, so that page and record can each free their list
  // independently.
  p->hign_list = persCommonCopyHign(hign_);
}

// A null page stands for the check over the whole wizard: the page's own checks run, then the
// address check. When another page is left, the address check alone can run, and just for the page
// with the person group.
void tevqKesaPersCommon::onValidatePage(QWidget *page, bool &fail) {
  if (!page || page == this) onValidate(fail);
  // The wizard asks for the address once the person group is known: when
  // the page that chooses it is left, and at the end.
  if (!fail && wizard_ && (!page || page->findChild<QComboBox *>(QStringLiteral(":cbx_pgrp"))) &&
      validateAddress())
    fail = true;
}

// Goes from the general field checks to dates and address, then the number, then the IBAN. It
// stops at the first failure, so the clerk gets one message at a time.
void tevqKesaPersCommon::onValidate(bool &fail) {
  if (fail) return;
  if (validateFails()) {
    fail = true;
    return;
  }
  if (!wizard_ && !readOnly() && (validateWindowDates() || validateAddress())) {
    fail = true;
    return;
  }
  // An editable number belongs to a new employee. Existing ones must skip this, because their own
  // file would make the number look taken.
  if (lePnr_->isEditable()) {
    validateWizardNumber(fail);
    if (fail) return;
  }
  // An empty IBAN is accepted. Any result of the check other than 1 refuses the input, and without
  // SEPA the hidden field is not looked at.
  if (sepa_ && !leIban_->text().isEmpty() &&
      dc2_iban_check(leIban_->text().toLatin1().constData()) != 1) {
    tevq_validate_err(leIban_, "%s", "Die angegebene IBAN ist ungültig.");
    fail = true;
  }
}

// True means that a date was refused and its message has been shown, not that the dates are fine.
// validateAddress() answers in the same sense.
bool tevqKesaPersCommon::validateWindowDates() {
  // The birth date where the page takes input (a main file; a recalculation
  // is shown without input and changes nothing of it).
  if (tevqMandatoryField::refusesEmpty(leGdat_)) {
    tevq_validate_err(leGdat_, "%s", tevq_empty_field_message(leGdat_).c_str());
    return true;
  }
  // The entry date comes from the date wizard beside it, which takes the
  // focus in the field's stead.
  if (tevqMandatoryField::refusesEmpty(leEdat_, pbDatWizard_)) {
    tevq_validate_err(leEdat_, "%s Es wird &uuml;ber den Datumsassistenten (Zauberstab-Taste "
                      "hinter dem Feld) eingetragen.",
                      tevq_empty_field_message(leEdat_).c_str());
    // The timer fires from the event loop, when the page may already be closed. The guarded
    // pointer turns null if the button is gone, and a button that is no longer visible does not
    // get the focus.
    QPointer<QWidget> button = pbDatWizard_;
    // (Once the click that asked for the save is through.)
    QTimer::singleShot(0, pbDatWizard_, [button] {
      if (button && button->isVisible()) button->setFocus(Qt::OtherFocusReason);
    });
    return true;
  }
  return false;
}

bool tevqKesaPersCommon::addressRequired() const {
  // The person group is chosen on the insurance page beside this one (the
  // window's recalculation pages have one of their own); without one shown,
  // or without the page, the address is asked for.
  const QComboBox *pgrp = nullptr;
  // Climbs from parent to parent and searches everything below each one, so the box in the nearest
  // enclosing container wins.
  for (const QWidget *w = parentWidget(); w && !pgrp; w = w->parentWidget())
    pgrp = w->findChild<const QComboBox *>(QStringLiteral(":cbx_pgrp"));
  if (!pgrp) return true;
  const QString text = pgrp->currentText().trimmed();
  if (text.isEmpty()) return true;
  // The key is the text before the first space: an entry that starts with "999 " gives "999" and
  // needs no address, while "101 ..." does.
  QString key = text.section(QLatin1Char(' '), 0, 0);
  // If the box hides its keys, the text holds the description alone, so the key is looked up
  // through the matching item. No key leaves an empty string, which differs from 999, and the
  // address is asked for.
  if (const auto *keyed = qobject_cast<const tevqKesaComboBox *>(pgrp); keyed && keyed->hideKey()) {
    const QByteArray shown = tevq_latin1(pgrp->currentText());
    const char *k = tevqKesaComboBox::itemKey(keyed->findItem(shown.constData()));
    key = k ? QString::fromLatin1(k).trimmed() : QString();
  }
  return key != QLatin1String("999");
}

bool tevqKesaPersCommon::validateAddress() {
  // Street, postal code and town of an employee the reports name by address
  // (every person group but 999), where the page takes them.
  if (!addressRequired()) return false;
  // Checked in the order of the page; the first empty field is reported and ends the check.
  for (tevqKesaLineEdit *le : {leStr_, lePlz_, leOrt_})
    if (tevqMandatoryField::refusesEmpty(le)) {
      tevq_validate_err(le, "%s Die Meldungen nennen die Anschrift des Mitarbeiters (au&szlig;er "
                        "in der Personengruppe 999).",
                        tevq_empty_field_message(le).c_str());
      return true;
    }
  return false;
}

// Checks that matter for a new employee alone: the number must be free and allowed in the payroll
// year, and the entry date must not lie before the period.
void tevqKesaPersCommon::validateWizardNumber(bool &fail) {
  TEVQ_ASSERT(!lePnr_->text().isEmpty());
  const int pnr = std::atoi(lePnr_->text().toLatin1().constData());
  const char *dir = kesa->currentZrDir();
  // Without a directory for the current period there is nothing to compare with, and the search
  // for a taken number is skipped.
  if (dir && *dir) {
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir);
    // The file's existence alone makes the number taken, also if the employee is marked as
    // deleted; the message then says so.
    if (access(path.c_str(), F_OK) == 0) {
      char name[64] = "", first[64] = "";
      int isDel = 0;
      // The names serve the message only. If they cannot be read, the error is reported, the
      // buffers stay usable from their empty start, and the number is refused all the same.
      if (personalNameXML(path.c_str(), kesa->currentFkn(), name, sizeof name, first,
                          sizeof first, nullptr, &isDel, nullptr, nullptr, wd_err_anchor()) != 0) {
        tevq_err("%s: personalNameXML() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
      if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
      // The box shows rich text: the names as stored, markup characters included.
      tevq_validate_err(lePnr_, "Personalnummer ist bereits vergeben!\n(%s, %s%s)",
                        tevq_html_l1(name).c_str(), tevq_html_l1(first).c_str(),
                        isDel ? " - gelöscht" : "");
      fail = true;
      return;
    }
  }
  // The limit lies between 9999 and 10000: number 10000 is refused in 2007 and accepted in 2008.
  if (pnr > 9999 && kesa->currentYear() < 2008) {
    tevq_validate_err(lePnr_, "%s",
                      "6-stellige Personalnummern sind erst ab Abrechnungszeitraum 01/2008 "
                      "erlaubt.");
    fail = true;
    return;
  }
  const int year = kesa->currentYear(), mo = kesa->currentMo();
  int py = 0, pm = 0;
  // The entry date is compared only if the period has a month and the company has a previous
  // period. The values in py and pm are not used further; the answer of getPrevZr() is what
  // counts.
  if (mo != 0 && !leEdat_->text().isEmpty() && kesa->spool() &&
      kesa->spool()->getPrevZr(kesa->currentFkn(), year, mo, &py, &pm)) {
    int d = 0, m = 0, y = 0;
    mx_common_date_split(leEdat_->text().toLatin1().constData(), &d, &m, &y);
    // Compares year and month, not the day. For period 03/2024, 29.02.2024 is refused and
    // 01.03.2024 passes.
    if (y < year || (y == year && m < mo)) {
      tevq_validate_err(leEdat_, "%s",
                        "Ein Eingabedatum vor dem Abrechnungszeitraum ist nur über den "
                        "Datumsassistent (Zauberstab-Taste hinter dem Eintritt-/Austrittsfeld) "
                        "<b>nach</b> der vollständigen Anlage des Mitarbeiters möglich.");
      fail = true;
    }
  }
}

// --- field handlers ---------------------------------------------------------------

void tevqKesaPersCommon::on_plz() {
  const std::string plz = lePlz_->text().toLatin1().toStdString();
  if (!persCommonIsDigits(plz)) return;
  const QString lkz = leLkz_->text().left(4).toUpper();
  const int number = std::atoi(plz.c_str());
  char buf[32];
  if (lkz.isEmpty() || lkz == QStringLiteral("D")) {
    // An empty country counts as Germany: "1067" becomes "01067". The padded code goes into the
    // field before the lookup, which reads it from there to find the town.
    std::snprintf(buf, sizeof buf, "%05d", number);
    lePlz_->setText(QString::fromLatin1(buf));
    kesa->lookupPlz(this, lePlz_, leOrt_);
  } else if (lkz == QStringLiteral("F")) {
    std::snprintf(buf, sizeof buf, "%05d", number);
    lePlz_->setText(QString::fromLatin1(buf));
  } else if (lkz == QStringLiteral("A") || lkz == QStringLiteral("B") ||
             lkz == QStringLiteral("CH") || lkz == QStringLiteral("DK") ||
             lkz == QStringLiteral("L")) {
    // Pads to four digits, so "950" becomes "0950". The width is a minimum: a longer number is not
    // cut. As for France, no town is looked up.
    std::snprintf(buf, sizeof buf, "%04d", number);
    lePlz_->setText(QString::fromLatin1(buf));
  }
}

void tevqKesaPersCommon::on_pnrNameChange() {
  const QByteArray pnr = lePnr_->text().toLatin1(), name = leName_->text().toLatin1(),
                   vname = leVname_->text().toLatin1();
  char line[512];
  // Gives, for example, "000042 Name, Vorname". The comma is left out while the first name is
  // empty. The container sent along tells the receivers which window the caption belongs to.
  std::snprintf(line, sizeof line, "%s %s%s%s", pnr.constData(), name.constData(),
                vname.isEmpty() ? "" : ", ", vname.constData());
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_CAPTION, getContainer(), line);
}

void tevqKesaPersCommon::cbxPsgrpActivated(const tevQItem &item) {
  // Loading a record can change the box as well; the warning is meant for a choice made by the
  // clerk. The choice itself stays in place.
  if (xml_->isSyncing()) return;
  if (!kesa->isPermitted(TEVQ_KESA_PERM_PSGRP, kesa->currentFkn(), item.id()))
    tevq_stdWarning("%s",
                    "<qt>Sie haben keine Zugriffserlaubnis für diese Personalgruppe.<br>Nach dem "
                    "Schliessen des Personalfensters können Sie keine Änderungen an dieser "
                    "Personalnummer durchführen.</qt>");
}

// An empty number is allowed and is sent as 0. A number that has been typed must pass the field's
// own check first, or nothing is copied.
void tevqKesaPersCommon::on_pb_copy() {
  if (!lePnr_->text().isEmpty()) {
    bool fail = false;
    lePnr_->validateValue(&fail);
    if (fail) return;
  }
  emit copy(lePnr_->text().isEmpty() ? 0 : std::atoi(lePnr_->text().toLatin1().constData()));
}

void tevqKesaPersCommon::on_pb_vorschlag() { emit pnr_vorschlag(); }

void tevqKesaPersCommon::hdlFirmaChanged(int flags) {
  if (flags & 2) return;
  // The fields are saved in a temporary record, because refilling the list would lose a choice
  // that has not been saved yet. Each way out below has to free it.
  auto *tmp = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  if (xml_->syncWidgets2XML(tmp) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    l_xml2_el_personal_free(tmp);
    return;
  }
  if (kesa->currentFirma()) initCbxPsgrp(kesa, cbxPsgrp_);
  // Naming the box limits the reload to it, so the other fields keep what they show.
  if (xml_->syncXML2Widgets(tmp, cbxPsgrp_) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  l_xml2_el_personal_free(tmp);
}

// Follows a navigation path to one of this page's fields. A path that already has a taker is left
// alone; whoever finds the field enters itself as taker. Steps that are taken off the path must be
// freed or pushed back.
void tevqKesaPersCommon::hdlKNavigateTo(tevqKesaKNav *nav) {
  if (!nav || nav->taker) return;
  tevqKesaKNavEl *step = tevqKesaKNavShift(nav);
  if (!step) return;
  QWidget *w = nullptr;
  const char *tag = step->tag ? step->tag : "";
  tevqKesaKNavEl *field = nullptr;
  if (std::strcmp(tag, "ADR") == 0 || std::strcmp(tag, "AUSZ_BANK") == 0) {
    // The second letter is enough to tell "ADR" from "AUSZ_BANK", as no other tag gets here.
    tevqKesaXml *binder = tag[0] == 'A' && tag[1] == 'D' ? xmlAdr_ : xmlBank_;
    field = tevqKesaKNavShift(nav);
    if (field && field->tag) w = binder->lookupWidget(field->tag);
    // If the path names no field, or one the binder does not know, the first field of that block
    // that can take the focus is used.
    if (!w) w = binder->firstFocusable();
  } else {
    w = xml_->lookupWidget(tag);
  }
  if (w) {
    showPage();
    w->setFocus();
    nav->taker = this;
    if (field) tevqKesaKNavElFree(field);
    tevqKesaKNavElFree(step);
    return;
  }
  // Pushed back in reverse order, field before step, so that the path is as it was and another
  // page can try it.
  tevqKesaKNavPush(nav, field);
  tevqKesaKNavPush(nav, step);
}

void tevqKesaPersCommon::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  // A message from another container is not meant for this page; one without a sender is taken as
  // addressed to everybody.
  if (w && w != getContainer()) return;
  switch (kind) {
    case TEVQ_KESA_MOD_INFO_SVNR: {
      auto *le = static_cast<QLineEdit *>(data);
      TEVQ_ASSERT(le);
      const QByteArray svnr = le->text().toLatin1();
      // Acts on a complete number of 12 characters, and a birth date that is already there is
      // kept.
      if (svnr.size() != 12 || !leGdat_->text().isEmpty()) return;
      // Characters 3 to 8 hold day, month and year in two digits each: "010190" is read as 1
      // January, and the pivot settles the century. A part that is no date leaves the field empty.
      const std::string part = svnr.mid(2, 6).toStdString();
      int y = 0, m = 0, d = 0;
      if (tev_str2ymd_ex(part.c_str(), "%d%m%y", nullptr, 0, nullptr, 0, nullptr,
                         persCommonPivot(kesa), &y, &m, &d) != 0)
        return;
      char date[16];
      std::snprintf(date, sizeof date, "%02d.%02d.%04d", d, m, y);
      leGdat_->setText(QString::fromLatin1(date));
      return;
    }
    case TEVQ_KESA_MOD_INFO_PLZ_ORT: {
      // Only the tax page of this page's own container asks, and only an
      // empty pair is filled: nothing is overwritten or leaked.
      TEVQ_ASSERT(data);
      if (!w) return;
      auto *pair = static_cast<char **>(data);
      if (pair[0] || pair[1]) return;
      // The copies now belong to the page that asked. An empty field leaves its entry null.
      pair[0] = persCommonHeapText(lePlz_);
      pair[1] = persCommonHeapText(leOrt_);
      return;
    }
    case TEVQ_KESA_MOD_INFO_DORVIN_IMP:
      if (data) kundeQuellmarkDorvinSync(*static_cast<bool *>(data));
      return;
    case TEVQ_KESA_MOD_INFO_HIGN: {
      auto *h = static_cast<const tevq_kesa_mod_info_hign *>(data);
      if (!h || !holdsHign_) return;
      // The list is taken just for the employee shown here; the padded text and the plain number
      // compare equal through atoi().
      if (h->pnr != std::atoi(lePnr_->text().toLatin1().constData())) return;
      // Replaces the copy made at load. Otherwise the next save would write the old list back over
      // the new one.
      tev_xml2_el_list_free(hign_, l_xml2_el_hign_free);
      hign_ = persCommonCopyHign(h->hign_list);
      return;
    }
    default:
      return;
  }
}

// Sets the lock state of the fields according to whether the record was imported. It does nothing
// on a read-only page or without the module, so the general locks stay in force there.
void tevqKesaPersCommon::kundeQuellmarkDorvinSync(bool imported) {
  if (readOnly() || !kesa->isModuleActivate("kunde_quellmark")) return;
  const int state = imported ? 3 : 2;
  tevqKesaPersDorvin::dorvinLockWidgets(state, xml_, nullptr);
  tevqKesaPersDorvin::dorvinLockWidgets(state, xmlAdr_, "ADR");
  // The bank binder is not handed over as a whole; IBAN, BIC and the wizard button are set one by
  // one, and the account holder and bank name stay out of it.
  tevq_v_setWidgetState(state, leIban_, leBic_, pbIban_, nullptr);
}

// --- dates -------------------------------------------------------------------------

void tevqKesaPersCommon::on_le_edat() { on_le_dat(); }

void tevqKesaPersCommon::on_le_adat() {
  // Sent before the dates, with the field itself, so a receiver can act on the field first;
  // emitDates() reads its text afterwards.
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_ADAT_LEAVE, getContainer(), leAdat_);
  on_le_dat();
}

void tevqKesaPersCommon::on_le_dat() { emitDates(); }

// Tells the other pages the current number and dates. An empty number is sent as -1 and an empty
// date as null. The texts are freed right after the call, so a receiver must copy what it wants to
// keep.
void tevqKesaPersCommon::emitDates() {
  tevq_kesa_mod_info_dates dates;
  dates.pnr = lePnr_->text().isEmpty() ? -1 : std::atoi(lePnr_->text().toLatin1().constData());
  char *edat = persCommonHeapText(leEdat_);
  char *adat = persCommonHeapText(leAdat_);
  dates.edat = edat;
  dates.adat = adat;
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_DATES, getContainer(), &dates);
  tev_free(edat);
  tev_free(adat);
}

// Sets the exit date from code, where null clears it. The field's leave signal belongs to input by
// the clerk, so the new dates are announced by hand.
void tevqKesaPersCommon::setAdat(const char *date) {
  leAdat_->setText(date ? QString::fromLatin1(date) : QString());
  on_le_dat();
}

void tevqKesaPersCommon::setEdat(const char *date) {
  leEdat_->setText(date ? QString::fromLatin1(date) : QString());
  on_le_dat();
}

// Takes a suggested number; 0 means there is none and changes nothing. The page must be the
// wizard's, as the locked number of the window trips the assertion.
void tevqKesaPersCommon::setPnr(int pnr) {
  if (pnr == 0) return;
  TEVQ_ASSERT(lePnr_->isEditable());
  lePnr_->setVal(std::to_string(pnr).c_str());
  // The wizard's caption names the number now given, not one typed before.
  on_pnrNameChange();
  leName_->setFocus();
}

void tevqKesaPersCommon::focusPnr() {
  if (lePnr_->isEditable()) lePnr_->setFocus();
}

// Number and name alone count as input; other fields may be filled without changing the answer.
bool tevqKesaPersCommon::hasInput() const {
  return !lePnr_->text().isEmpty() || !leName_->text().isEmpty();
}

void tevqKesaPersCommon::on_pb_dat_wizard() { datWizard(); }

void tevqKesaPersCommon::datWizard() {
  if (lePnr_->text().isEmpty()) return;
  const int pnr = std::atoi(lePnr_->text().toLatin1().constData());
  // Named variables keep both texts alive until the wizard has been deleted, since it gets bare
  // pointers to them.
  const QByteArray edat = leEdat_->text().toLatin1(), adat = leAdat_->text().toLatin1();
  auto *wiz = new tevqKesaPersDatWizard(kesa, pnr, edat.constData(), adat.constData(), korr_,
                                        window());
  if (!kePersDialogReady(wiz->isValid(), "tevqKesaPersDatWizard", TEV_LOC)) {
    delete wiz;
    return;
  }
  if (tevq_execDialog(wiz) == QDialog::Accepted) {
    bool created = false;
    const int rc = wiz->isMx2() ? wiz->performToDoMx2(this, &created)
                                                 : wiz->performToDo(this, &created);
    // saveToldClerk() says whether the clerk has already seen a message about the failure; a
    // second one is then left out.
    if (rc != 0 && !tevqKesaIf::saveToldClerk()) {
      tevq_err("%s: performToDo() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    // Months made before a failure are there too: the notice and the list
    // rows follow what was done.
    if (created)
      tevq_stdInfo("%s",
                   "<qt><p>Bitte überprüfen Sie die Bruttobezüge in den erstellen Neu- bzw. "
                   "Nachberechnungen.</p><p><b>Achtung:</b> Bitte prüfen Sie, ob ein bereits "
                   "ausgezahlter Betrag als Vorschuss eingetragen ist.</p></qt>");
    // Done after success and failure alike. If the current window is of another type, the cast
    // gives null and there are no rows to refresh.
    if (auto *win = qobject_cast<tevqKesaPers *>(kesa->persWindow())) win->resyncPnrNeuNach(pnr);
  }
  wiz->close();
  delete wiz;
}

// --- bank --------------------------------------------------------------------------

void tevqKesaPersCommon::on_le_ausz_blz() { kesa->lookupBankName(leBlz_, leBank_); }

void tevqKesaPersCommon::on_le_ausz_iban() { keBankFromIban(leIban_, leBic_, leBank_); }

void tevqKesaPersCommon::on_le_ausz_bic() { kesa->lookupBankName(leBic_, leBank_); }

void tevqKesaPersCommon::on_pb_ausz_bank_search() {
  // The code that is found goes into the field that is visible in this payment format, BIC or bank
  // code, and the name into the bank field.
  kesa->selectBank(this, sepa_ ? leBic_ : leBlz_, leBank_, keBankCode(leBlz_, leIban_));
}

void tevqKesaPersCommon::on_pb_ausz_iban_wizard() {
  kesa->ibanWizard(this, leIban_, leBic_, leBank_, leSepaWarn_);
}
