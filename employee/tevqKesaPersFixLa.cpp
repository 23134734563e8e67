/*
 * Builds the dialog in which one fixed wage-type entry of an employee is created or edited. The
 * constructor lays out the fields and binds them to two binders, one for the entry and one for its
 * bank record, then fills them; a null entry stands for a new one. Each change of wage type goes
 * through syncControls(), which shows or hides the bank and period fields. OK leads through
 * complete() to validate(), which can also ask the page for overlapping rows. Accepting the dialog
 * writes nothing to the entry: that happens when syncWidgets2XML() is called, and a record it
 * creates belongs to the caller.
 */
#include "tevqKesaPersFixLa.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "ke_pers_dialog_steps.h"
#include "dc2_iban.h"
#include "keBankFromIban.h"
#include "keBankCode.h"
#include "ke_k_nav.h"
#include "ke_la_attr_bits.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "laAttrHtmlFirmaLa.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

// Bank wage types: "Nettoabzug", "Direktversicherung", tax-free 3.63 contributions.
constexpr uint64_t kFixLaBankBits =
    LA_ATTR_NETTOABZUG | LA_ATTR_DIREKTVERSICHERUNG | LA_ATTR_STFR_3_63;

bool fixLaGiven(const std::string &s) { return !s.empty(); }

// An empty field and a numeric zero count alike, so "" and "0.00" both mean that no value was
// entered.
bool fixLaZero(const std::string &s) { return s.empty() || atof(s.c_str()) == 0.0; }

// Strips blanks at both ends, no other white space; a text of blanks alone gives an empty string.
// It is needed for keys cut to three characters: "12  Lohn" is cut to "12 " and becomes "12".
std::string fixLaTrim(const std::string &s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// The pointer refers to the text inside s, so s must outlive its use. An empty bound turns into
// null, which conflictLa() reads as no bound.
const char *fixLaOrNull(const std::string &s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

// The page is required, while the entry may be null for a new one. A failed fill returns early,
// before ok_ is set to true on the last line, so isOk-style checks must come before the dialog is
// run. lockValues blocks the value fields of an otherwise editable dialog.
tevqKesaPersFixLa::tevqKesaPersFixLa(tevqKesaPersFix *page, l_xml2_el_personal_la2 *entry,
                                     tevqKesaKNav *nav, bool lockValues)
    : tevqKesaDialog(page, page ? page->kesaIf() : nullptr, "pers_fix_la", true),
      page_(page),
      entry_(entry) {
  TEVQ_ASSERT(page_);
  // Starts from the page's state and can only become stricter. The result also chooses the caption
  // of the OK button, and complete() then treats OK as a plain close.
  bool ro = page_->readOnly();
  if (kesa && kesa->isPlenk() &&
      (kesa->userIsRoot() || !kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED)))
    ro = true;
  setReadOnly(ro);
  resize(590, 300);
  setWindowTitle(entry ? QStringLiteral("Personal - Stammdaten - Lohnart")
                       : QStringLiteral("Personal - Stammdaten - Lohnart (Neu)"));
  // The bank connection is a record of its own behind entry->bank, with its own descriptor, so it
  // needs a second binder. Filling, writing and the lookup by tag must therefore deal with both.
  binder_ = new tevqKesaXml(l_xml2_el_personal_la2_desc);
  bankBinder_ = new tevqKesaXml(tev_xml2_cel_bank_desc);

  auto *outer = new QVBoxLayout(this);
  auto *grid = new QGridLayout();
  int row = 0;
  auto line = [this](const char *name, int type, int maxLen, QLayout *) {
    auto *le = new tevqKesaLineEdit(this, name, type);
    le->setMaxLength(maxLen);
    return le;
  };
  grid->addWidget(new QLabel(QStringLiteral("Lohnart:"), this), row, 0);
  cbxLa_ = new tevqKesaComboBox(false, this, ":cbx_la");
  // The rest of the dialog reads the wage type number as the first three characters of the item
  // text. This width and the substr(0, 3) calls have to change together.
  cbxLa_->setKeyLen(3);
  cbxLa_->setKeyMode(1);
  cbxLa_->setTypeAhead(true, false);
  cbxLa_->setInsertUnknown(true);
  cbxLa_->bindXml(binder_, "LA");
  grid->addWidget(cbxLa_, row, 1, 1, 3);
  pbInfo_ = new tevqKesaPushButton("Details", this);
  pbInfo_->setObjectName(QStringLiteral(":pb_info"));
  grid->addWidget(pbInfo_, row++, 4);

  grid->addWidget(new QLabel(QStringLiteral("Betrag:"), this), row, 0);
  leBetrag_ = line(":le_betrag", tevQLineEdit::Amount, 10, grid);
  leBetrag_->setMaxValF(999999.99);
  leBetrag_->setMaxDecimals(2);
  leBetrag_->setBlankIfZero(true);
  leBetrag_->setAlignment(Qt::AlignRight);
  leBetrag_->bindXml(binder_, "BETRAG");
  grid->addWidget(leBetrag_, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Stundensatz:"), this), row, 0);
  leStdSatz_ = line(":le_std_satz", tevQLineEdit::Amount, 10, grid);
  leStdSatz_->setMaxValF(9999.99);
  leStdSatz_->setMaxDecimals(2);
  leStdSatz_->setBlankIfZero(true);
  leStdSatz_->setAlignment(Qt::AlignRight);
  leStdSatz_->bindXml(binder_, "STD_SATZ");
  grid->addWidget(leStdSatz_, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Zuschlag-%:"), this), row, 0);
  leZuschlag_ = line(":le_zuschlag", tevQLineEdit::UInt, 3, grid);
  leZuschlag_->setBlankIfZero(true);
  leZuschlag_->setAlignment(Qt::AlignRight);
  leZuschlag_->bindXml(binder_, "ZUSCHLAG");
  grid->addWidget(leZuschlag_, row++, 1);
  lblLvPos_ = new QLabel(QStringLiteral("Andruck Abrechnungsliste:"), this);
  grid->addWidget(lblLvPos_, row, 0);
  cbxLvPos_ = new tevqKesaComboBox(false, this, ":cbx_kz_lv_pos");
  cbxLvPos_->setKeyLen(1);
  cbxLvPos_->setKeyMode(1);
  cbxLvPos_->setTypeAhead(true, false);
  // validate() reads the first character of the text as a number: 0 or an empty text means that no
  // print mark is set, any other key counts as one, including 9.
  cbxLvPos_->insertStrKeyItem("0", QString());
  cbxLvPos_->insertStrKeyItem("1", QStringLiteral("Variabel"));
  cbxLvPos_->insertStrKeyItem("2", QStringLiteral("Stundenlöhne"));
  cbxLvPos_->insertStrKeyItem("3", QStringLiteral("Überstunden/Zuschlag"));
  cbxLvPos_->insertStrKeyItem("9", QStringLiteral("kein Andruck"));
  cbxLvPos_->bindXml(binder_, "KZ_LV_POS");
  grid->addWidget(cbxLvPos_, row++, 1, 1, 2);
  lblVon_ = new QLabel(QStringLiteral("Gültig von-bis (MM(.JJJJ)):"), this);
  grid->addWidget(lblVon_, row, 0);
  leVon_ = line(":le_von", tevQLineEdit::Date, 7, grid);
  // Both "MM.JJJJ" and "MM" are accepted, hence the length of 7. validate() tells them apart by
  // the dot.
  leVon_->setDateFormat("%m.%Y|%m");
  leVon_->bindXml(binder_, "VALID_FROM");
  leBis_ = line(":le_bis", tevQLineEdit::Date, 7, grid);
  leBis_->setDateFormat("%m.%Y|%m");
  leBis_->bindXml(binder_, "VALID_TO");
  grid->addWidget(leVon_, row, 1);
  grid->addWidget(leBis_, row++, 2);
  outer->addLayout(grid);

  bankBox_ = new QWidget(this);
  auto *bank = new QGridLayout(bankBox_);
  bank->setContentsMargins(0, 0, 0, 0);
  auto *sep = new QLabel(QStringLiteral("Bankverbindung"), bankBox_);
  bank->addWidget(sep, 0, 0, 1, 4);
  // Without a main window the SEPA form is assumed. bankGiven() and validate() make the same
  // choice, and all three must agree, or the checks would look at fields that the user cannot see.
  const bool sepa = !kesa || kesa->isSepa();
  auto bankLine = [this](const char *name, int type, int maxLen, const char *tag) {
    auto *le = new tevqKesaLineEdit(bankBox_, name, type);
    // A length of 0 leaves the field's own limit as it is.
    if (maxLen > 0) le->setMaxLength(maxLen);
    le->bindXml(bankBinder_, tag);
    return le;
  };
  lblKonto_ = new QLabel(QStringLiteral("Konto-Nr.:"), bankBox_);
  leKonto_ = bankLine(":le_konto", tevQLineEdit::UInt, 10, "KONTO");
  lblBlz_ = new QLabel(QStringLiteral("BLZ:"), bankBox_);
  leBlz_ = bankLine(":le_blz", tevQLineEdit::UInt, 8, "BLZ");
  lblIban_ = new QLabel(QStringLiteral("IBAN:"), bankBox_);
  leIban_ = bankLine(":le_iban", tevQLineEdit::Text, 34, "IBAN");
  leIban_->setUpperCase(true);
  pbIban_ = new tevqKesaPushButtonWizard(bankBox_);
  pbIban_->setObjectName(QStringLiteral(":pb_iban"));
  lblBic_ = new QLabel(QStringLiteral("BIC:"), bankBox_);
  leBic_ = bankLine(":le_bic", tevQLineEdit::Text, 11, "BIC");
  leBic_->setUpperCase(true);
  // Hidden carrier for a flag of the bank record. It is bound like the visible fields, so the flag
  // is filled and written along with them, and the IBAN wizard receives it as one of its fields.
  leSepaWarn_ = bankLine(":le_sepa_warn", tevQLineEdit::Text, 0, "FL_SEPA_WARN");
  leSepaWarn_->hide();
  leBank_ = bankLine(":le_bank", tevQLineEdit::Text, 0, "BANK");
  pbBank_ = new tevqKesaPushButtonSearch(bankBox_);
  pbBank_->setObjectName(QStringLiteral(":pb_bank"));
  leEmpf_ = bankLine(":le_empf", tevQLineEdit::Text, 25, "EMPF");
  leVzweck_ = bankLine(":le_vzweck", tevQLineEdit::Text, 25, "VZWECK");
  int br = 1;
  // Both kinds of account fields exist and stay bound; only one kind goes into the grid. The
  // hidden kind still takes part in filling and writing the bank record.
  if (sepa) {
    bank->addWidget(lblIban_, br, 0);
    bank->addWidget(leIban_, br, 1);
    bank->addWidget(pbIban_, br++, 2);
    bank->addWidget(lblBic_, br, 0);
    bank->addWidget(leBic_, br++, 1);
    lblKonto_->setText(QString());
    lblBlz_->setText(QString());
  } else {
    bank->addWidget(lblKonto_, br, 0);
    bank->addWidget(leKonto_, br++, 1);
    bank->addWidget(lblBlz_, br, 0);
    bank->addWidget(leBlz_, br++, 1);
    lblIban_->setText(QString());
    lblBic_->setText(QString());
  }
  // Widgets outside the layout have to be hidden explicitly, otherwise they would appear in the
  // top left corner of the box over the others.
  for (QWidget *w : {static_cast<QWidget *>(lblKonto_), static_cast<QWidget *>(leKonto_),
                     static_cast<QWidget *>(lblBlz_), static_cast<QWidget *>(leBlz_)})
    w->setVisible(!sepa);
  for (QWidget *w : {static_cast<QWidget *>(lblIban_), static_cast<QWidget *>(leIban_),
                     static_cast<QWidget *>(pbIban_), static_cast<QWidget *>(lblBic_),
                     static_cast<QWidget *>(leBic_)})
    w->setVisible(sepa);
  bank->addWidget(new QLabel(QStringLiteral("Bank:"), bankBox_), br, 0);
  bank->addWidget(leBank_, br, 1);
  bank->addWidget(pbBank_, br++, 2);
  bank->addWidget(new QLabel(QStringLiteral("Empfänger:"), bankBox_), br, 0);
  bank->addWidget(leEmpf_, br++, 1);
  bank->addWidget(new QLabel(QStringLiteral("Verwendungszweck:"), bankBox_), br, 0);
  bank->addWidget(leVzweck_, br++, 1);
  outer->addWidget(bankBox_);

  auto *buttons = new QHBoxLayout();
  pbHelp_ = new tevqKesaPushButtonHelp(this);
  pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbOk_ = new tevqKesaPushButton(ro ? "&Schließen" : "&Übernehmen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  buttons->addWidget(pbHelp_);
  buttons->addStretch();
  buttons->addWidget(pbCancel_);
  buttons->addWidget(pbOk_);
  outer->addStretch();
  outer->addLayout(buttons);
  initOnlineHelp("pers:stamm:la", pbHelp_, false);

  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaPersFixLa::complete);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaPersFixLa::reject);
  // Leaving by navigation acts like a click on OK and so passes the same validation. A disabled
  // button ignores click(), so this way out depends on OK being enabled.
  connect(this, &tevqKesaDialog::navLeave, pbOk_, &QPushButton::click);
  connect(pbInfo_, &QPushButton::clicked, this, &tevqKesaPersFixLa::on_pb_info);
  connect(pbBank_, &QPushButton::clicked, this, &tevqKesaPersFixLa::on_pb_bank);
  connect(pbIban_, &QPushButton::clicked, this, &tevqKesaPersFixLa::on_pb_iban_wizard);
  connect(leBlz_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersFixLa::on_le_blz);
  connect(leBic_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersFixLa::on_le_bic);
  // A typed IBAN brings BIC and bank of its bank code.
  connect(leIban_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          [this] { keBankFromIban(leIban_, leBic_, leBank_); });
  connect(cbxLa_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersFixLa::on_cbx_la_item_activated);
  connect(cbxLa_, &tevqKesaComboBox::new_activated, this, &tevqKesaPersFixLa::on_cbx_la_new);

  // The list has to be built before the fill: initCbxLa() clears the combo box and would drop the
  // wage type that the binder selects.
  initCbxLa();
  if (binder_->syncXML2Widgets(entry_) != 0 ||
      bankBinder_->syncXML2Widgets(entry_ ? entry_->bank : nullptr) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  // The wage type of an existing entry is fixed, since its sequence number counts within that
  // type. Input therefore starts at the amount; a new entry starts at the choice of the wage type.
  if (entry_) {
    leBetrag_->setFocus();
    chosen_ = entry_->la ? entry_->la : "";
    cbxLa_->setInputEnabled(false);
  } else {
    cbxLa_->setFocus();
  }
  // The dialog keeps its own copy of the path because init() runs later, from the event loop. By
  // then the constructor is done, and the focus set by init() replaces the one set above.
  if (nav) {
    nav_ = tevqKesaKNavCopy(nav);
    QTimer::singleShot(0, this, &tevqKesaPersFixLa::init);
  }
  // This general switch comes before the locks below, which would otherwise be undone by it.
  setInputsEnabled(!readOnly());
  // Amounts, period and account fields are locked, while the print mark stays open for input.
  if (lockValues)
    for (QWidget *w : {static_cast<QWidget *>(leBetrag_), static_cast<QWidget *>(leStdSatz_),
                       static_cast<QWidget *>(leZuschlag_), static_cast<QWidget *>(leVon_),
                       static_cast<QWidget *>(leBis_), static_cast<QWidget *>(leKonto_),
                       static_cast<QWidget *>(leBlz_), static_cast<QWidget *>(leIban_),
                       static_cast<QWidget *>(pbIban_), static_cast<QWidget *>(leBic_),
                       static_cast<QWidget *>(leBank_), static_cast<QWidget *>(leVzweck_),
                       static_cast<QWidget *>(leEmpf_)})
      w->setEnabled(false);
  // A read-only dialog still needs its two buttons, as they are the means to close it.
  if (readOnly()) {
    pbOk_->setEnabled(true);
    pbCancel_->setEnabled(true);
  }
  // Comes after the fill because visibility depends on the wage type and the period now in the
  // fields. It also asserts a main window with a configuration.
  syncControls();
  ok_ = true;
}

tevqKesaPersFixLa::~tevqKesaPersFixLa() {
  // The IBAN field left while the dialog base goes has nothing more to tell.
  QObject::disconnect(leIban_, nullptr, this, nullptr);
  // The binders go while the bound widgets still exist; the widgets follow with the base class.
  delete binder_;
  delete bankBinder_;
  tevqKesaKNavFree(nav_);
}

// The entry's tags take precedence over those of the bank record. The result is null for an
// unknown tag and also for a tag bound to something other than a line edit, such as "LA", which
// belongs to the combo box.
tevqKesaLineEdit *tevqKesaPersFixLa::field(const char *tag) const {
  if (QWidget *w = binder_->lookupWidget(tag)) return qobject_cast<tevqKesaLineEdit *>(w);
  return qobject_cast<tevqKesaLineEdit *>(bankBinder_->lookupWidget(tag));
}

// Rebuilds the choice from the company's wage types and loses the current selection, so callers
// select afterwards: the constructor through the binder, la_new() by key.
void tevqKesaPersFixLa::initCbxLa() {
  cbxLa_->clear();
  // The blank item lets a new entry start without a wage type; validate() refuses it if it is
  // still selected.
  cbxLa_->insertItem("");
  if (kesa) kesa->sortFirmaLaList();
  l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  for (xml2_list *l = firma ? firma->la_list : nullptr; l; l = l->next) {
    auto *fla = static_cast<l_xml2_el_firma_la *>(l->v);
    TEVQ_ASSERT(fla && fla->la);
    // Inactive wage types are not offered for selection.
    if (ke_xml_same_text(fla->fl_inaktiv, "on")) continue;
    cbxLa_->insertStrKeyItem(fla->la, tevq_l1(fla->name ? fla->name : ""));
  }
  cbxLa_->setNewItem("<Neue Lohnart im Firmenstamm anlegen>");
}

// Selects a wage type by its number. The comparison is numeric, so "012" finds an item with the
// key "12". If no item matches, the selection, chosen_ and the focus stay as they were.
void tevqKesaPersFixLa::setLa(const char *la) {
  TEVQ_ASSERT(la && *la);
  const int nr = atoi(la);
  for (int i = 0; i < cbxLa_->count(); ++i) {
    const std::string key = fixLaTrim(tevq_std(cbxLa_->itemText(i)).substr(0, 3));
    if (!key.empty() && atoi(key.c_str()) == nr) {
      cbxLa_->setCurrentIndex(i);
      // Keeps the key as the list spells it, not as the caller passed it.
      chosen_ = key;
      syncControls();
      leBetrag_->setFocus();
      return;
    }
  }
}

// Fetches the attribute bits of the selected wage type. A failure is reported here as an internal
// error, so callers just give up. They must rule out an empty selection first, because it would be
// looked up as number 0.
bool tevqKesaPersFixLa::laAttr(int64_t *attr) {
  const std::string nr = fixLaTrim(tevq_std(cbxLa_->currentText()).substr(0, 3));
  if (!kesa || !kesa->getLaVal(atoi(nr.c_str()), attr, nullptr, nullptr)) {
    tevq_err("%s: getLavVal('%s') returns FALSE", TEV_LOC, nr.c_str());
    tevq_internalError(TEV_LOC);
    return false;
  }
  return true;
}

// A failed lookup counts as not being a bank wage type.
bool tevqKesaPersFixLa::isBankLa() {
  int64_t attr = 0;
  if (!laAttr(&attr)) return false;
  return (static_cast<uint64_t>(attr) & kFixLaBankBits) != 0;
}

// One filled field is enough: a recipient alone already counts as a bank connection, and
// validate() then demands the account data as well. The hidden warning flag is not considered.
bool tevqKesaPersFixLa::bankGiven() const {
  const bool sepa = !kesa || kesa->isSepa();
  for (tevqKesaLineEdit *le : {sepa ? leIban_ : leKonto_, sepa ? leBic_ : leBlz_, leBank_, leEmpf_,
                               leVzweck_})
    if (!le->valLatin1().empty()) return true;
  return false;
}

void tevqKesaPersFixLa::syncControls() {
  const std::string nr = fixLaTrim(tevq_std(cbxLa_->currentText()).substr(0, 3));
  // The test for an empty number must come first, otherwise the blank item would raise the
  // internal error of laAttr().
  bankShown_ = !nr.empty() && isBankLa();
  bankBox_->setVisible(bankShown_);
  TEVQ_ASSERT(kesa);
  TEVQ_ASSERT(kesa->config());
  // An existing period stays visible even when the module is off, so that the user can see and
  // change what restricts the entry.
  const bool period = kesa->isModuleActivate("dat_fix_la") || !leVon_->valLatin1().empty() ||
                      !leBis_->valLatin1().empty();
  lblVon_->setVisible(period);
  leVon_->setVisible(period);
  leBis_->setVisible(period);
  const bool lv = kesa->isModuleActivate("lv");
  lblLvPos_->setVisible(lv);
  cbxLvPos_->setVisible(lv);
  // Fits the window to the fields now shown, as the bank box can appear or vanish with each
  // choice.
  adjustSize();
}

// Returns true when something is wrong, as validateFails() does, and stops at the first error with
// a message at the field concerned. The order matters: the attribute rules need a known wage type,
// and the check for missing values needs to know whether a bank connection is given.
bool tevqKesaPersFixLa::validate() {
  if (validateFails()) return true;
  const std::string nr = fixLaTrim(tevq_std(cbxLa_->currentText()).substr(0, 3));
  if (nr.empty()) {
    tevq_validate_err(cbxLa_, "Lohnart muß angegeben werden!");
    return true;
  }
  int64_t attr64 = 0;
  if (!laAttr(&attr64)) return true;
  const uint64_t attr = static_cast<uint64_t>(attr64);
  const std::string von = leVon_->valLatin1();
  const std::string bis = leBis_->valLatin1();
  const std::string lvPos = tevq_std(cbxLvPos_->currentText());
  const bool printMark = !lvPos.empty() && atoi(lvPos.substr(0, 1).c_str()) != 0;
  // With a print mark the restrictions by wage type are skipped, and the check for missing values
  // below is satisfied too, so an entry may exist for its mark alone.
  if (!printMark) {
    if (attr & LA_ATTR_SONSTIGER_BEZUG) {
      // Accepts "12" with an empty end as a yearly payment, and "12.2024" to "12.2024" as a single
      // one. "12.2024" with an empty end fails, because it would have no fixed month.
      const bool ok = fixLaGiven(von) && ((bis.empty() && von.find('.') == std::string::npos) ||
                                          (!bis.empty() && bis == von));
      if (!ok) {
        tevq_validate_err(
            cbxLa_, "%s",
            "<qt>Diese Lohnart ist ein sonstiger Bezug und kann nur für einen fest vorgebenen "
            "Monat als Stammlohnart eingetragen werden!<br/>Für eine einmalige Zahlung "
            "<i>Gültig-von</i> und <i>Gültig-bis</i> mit gleichem Monat und Jahr eintragen, "
            "bzw. für eine jährlich wiederkehrende Zahlung in <i>Gültig-von</i> einen Monat "
            "ohne Jahresangabe eintragen und <i>Gültig-bis</i> leer lassen.<br/>Das Modul "
            "<i>Zeitraumbezogene Lohnarten</i> muss hierfür aktiviert werden.</qt>");
        return true;
      }
    } else if (attr & LA_ATTR_JUBILAEUMSGELD) {
      // A year is mandatory here, unlike in the case above: "05.2024" to "05.2024" passes, "05" to
      // "05" does not.
      const bool ok = fixLaGiven(von) && fixLaGiven(bis) && von == bis &&
                      von.find('.') != std::string::npos;
      if (!ok) {
        tevq_validate_err(
            cbxLa_, "%s",
            "<qt>Diese Lohnart kann als Jubiläumsgeld nur für einen fest vorgebenen Monat als "
            "Stammlohnart eingetragen werden!<br/><i>Gültig-von</i> und <i>Gültig-bis</i> ist "
            "mit dem gleichem Monat und Jahr auszufüllen.<br/>Das Modul <i>Zeitraumbezogene "
            "Lohnarten</i> muss hierfür aktiviert werden.</qt>");
        return true;
      }
    } else if (attr & (LA_ATTR_KUG_IST_ENTGELT | LA_ATTR_ABFINDUNG | LA_ATTR_INTERN)) {
      tevq_validate_err(cbxLa_, "Diese Lohnart kann nicht als Stammlohnart eingetragen werden!");
      return true;
    }
  }
  const bool bankLa = (attr & kFixLaBankBits) != 0;
  // Account data typed for a previously selected bank wage type would remain in the hidden fields
  // and be written with the entry. Filling from null empties them, which also makes the assertion
  // below hold.
  if (!bankLa && bankBinder_->syncXML2Widgets(nullptr) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return true;
  }
  const bool bank = bankGiven();
  if (bank) {
    TEVQ_ASSERT(bankLa);
    if (!kesa || kesa->isSepa()) {
      const std::string iban = leIban_->valLatin1();
      if (iban.empty()) {
        tevq_validate_err(leIban_, "Es wurde keine IBAN angegeben.");
        return true;
      }
      if (dc2_iban_check(iban.c_str()) != 1) {
        tevq_validate_err(leIban_, "Die angegebene IBAN ist ungültig.");
        return true;
      }
      if (leBic_->valLatin1().empty()) {
        tevq_validate_err(leBic_, "Es wurde kein BIC angegeben.");
        return true;
      }
    } else if (leKonto_->valLatin1().empty() || leBlz_->valLatin1().empty()) {
      tevq_validate_err(leKonto_,
                        "Wenn eine Bankverbindung angegeben wird, muss diese die Kontonummer "
                        "und die Bankleitzahl enthalten.");
      return true;
    }
  }
  // An entry must carry at least one of amount, hourly rate, surcharge, print mark or bank
  // connection. The message mentions the bank connection only for wage types that allow one.
  if (fixLaZero(leBetrag_->valLatin1()) && fixLaZero(leStdSatz_->valLatin1()) &&
      fixLaZero(leZuschlag_->valLatin1()) && !printMark && !bank) {
    tevq_validate_err(leBetrag_,
                      "Betrag und/oder Stundensatz, Zuschlags-Prozentsatz %smuß eingegeben werden!",
                      bankLa ? "oder eine Bankverbindung " : "");
    return true;
  }
  // A period open on one side has no order to check. The current year is passed for bounds given
  // without a year. Equal bounds are fine, since a single month is a valid period.
  if (fixLaGiven(von) && fixLaGiven(bis)) {
    l2_range r;
    l_xml2_el_personal_la2_range(von.c_str(), bis.c_str(), &r, kesa->currentYear());
    if (r.from_index > r.to_index) {
      tevq_validate_err(leVon_, "Gültig-von muß vor Gültig-bis liegen!");
      return true;
    }
  }
  TEVQ_ASSERT(page_);
  // Passing entry_ leaves out the row being edited, which would otherwise collide with its own
  // period. For a new entry it is null and no row is skipped.
  if (l_xml2_el_personal_la2 *other =
          page_->conflictLa(nr.c_str(), fixLaOrNull(von), fixLaOrNull(bis), entry_)) {
    std::string what = "ohne Zeitraum";
    if ((other->valid_from && *other->valid_from) || (other->valid_to && *other->valid_to))
      what = std::string("Zeitraum '") + (other->valid_from ? other->valid_from : "") + "-" +
             (other->valid_to ? other->valid_to : "") + "'";
    tevq_validate_err(leVon_, "Zeitraum überschneidet sich mit bereits angelegter Lohnart (%s)!",
                      what.c_str());
    return true;
  }
  return false;
}

// A read-only dialog ends as rejected, so a caller that writes back on acceptance leaves the entry
// alone.
void tevqKesaPersFixLa::complete() {
  if (readOnly()) {
    reject();
    return;
  }
  if (!validate()) accept();
}

// Gives the next number within one wage type: rows of that type numbered 1 and 3 lead to 4, so
// gaps are not refilled, and the first row gets 1. Only rows already in the page's list count, so
// a new entry has to be added there before the next one is numbered.
int tevqKesaPersFixLa::genSeqnr(const l_xml2_el_personal_la2 *pla_gen) const {
  TEVQ_ASSERT(pla_gen && pla_gen->la);
  int max = 0;
  tevqKesaListView *lv = page_->listView();
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    l_xml2_el_personal_la2 *pla = tevqKesaPersFix::entryOf(lv->topLevelItem(i));
    TEVQ_ASSERT(pla && pla->la && pla->seqnr);
    if (atoi(pla->la) == atoi(pla_gen->la)) max = std::max(max, atoi(pla->seqnr));
  }
  return max + 1;
}

// With null it creates the entry and hands it to the caller. On failure it returns null and frees
// just the record it created itself; an entry passed in remains the caller's.
l_xml2_el_personal_la2 *tevqKesaPersFixLa::syncWidgets2XML(l_xml2_el_personal_la2 *entry) {
  const bool created = entry == nullptr;
  if (created)
    entry = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
  // The binder gets the address of entry->bank together with the functions to create and free a
  // bank record, because that record need not exist yet.
  if (binder_->syncWidgets2XML(entry) != 0 ||
      bankBinder_->syncWidgets2XML(reinterpret_cast<void **>(&entry->bank), tev_xml2_cel_bank_new,
                                   tev_xml2_cel_bank_free, tev_xml2_cel_bank_desc) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    if (created) l_xml2_el_personal_la2_free(entry);
    return nullptr;
  }
  // An existing number is kept. The entry must have its wage type by now, since genSeqnr() counts
  // by it, so this step follows the binder.
  if (!entry->seqnr || !*entry->seqnr)
    ke_xml_set_text(&entry->seqnr, std::to_string(genSeqnr(entry)).c_str());
  return entry;
}

// Takes the first step of the navigation path unless someone has already taken it, and focuses the
// field with that tag. Only tags of the entry itself are looked up, not those of the bank record.
// The copy of the path is released in either case, so a second call does nothing.
void tevqKesaPersFixLa::init() {
  if (!nav_) return;
  if (!nav_->taker) {
    if (tevqKesaKNavEl *el = tevqKesaKNavShift(nav_)) {
      QWidget *w = el->tag ? binder_->lookupWidget(el->tag) : nullptr;
      if (w) {
        w->setFocus();
        nav_->taker = this;
        tevqKesaKNavElFree(el);
      } else {
        tevqKesaKNavPush(nav_, el);
      }
    }
  }
  tevqKesaKNavFree(nav_);
  nav_ = nullptr;
}

void tevqKesaPersFixLa::on_pb_info() {
  const std::string nr = fixLaTrim(tevq_std(cbxLa_->currentText()).substr(0, 3));
  if (nr.empty() || !kesa) return;
  const l_xml2_el_firma_la *fla = kesa->getFirmaLa(atoi(nr.c_str()));
  if (!fla) return;
  const std::string html = laAttrHtmlFirmaLa(kesa, fla, kesa->isModuleActivate("atz"));
  if (!html.empty()) tevq_stdInfo("%s", html.c_str());
}

void tevqKesaPersFixLa::on_le_blz() {
  if (kesa) kesa->lookupBankName(leBlz_, leBank_);
}

void tevqKesaPersFixLa::on_le_bic() {
  if (kesa) kesa->lookupBankName(leBic_, leBank_);
}

void tevqKesaPersFixLa::on_pb_bank() {
  if (kesa)
    kesa->selectBank(this, kesa->isSepa() ? leBic_ : leBlz_, leBank_, keBankCode(leBlz_, leIban_));
}

void tevqKesaPersFixLa::on_pb_iban_wizard() {
  if (kesa) kesa->ibanWizard(this, leIban_, leBic_, leBank_, leSepaWarn_);
}

void tevqKesaPersFixLa::on_cbx_la_item_activated(const QString &text) {
  syncControls();
  // Remembers the last real choice, to which on_cbx_la_new() returns when no new wage type comes
  // about.
  chosen_ = fixLaTrim(tevq_std(text).substr(0, 3));
}

// The combo box now stands on the item for creating a wage type, which is no valid choice. If
// la_new() creates nothing, the last chosen number is put back, or none if there was none.
void tevqKesaPersFixLa::on_cbx_la_new() {
  if (la_new()) return;
  char *v = chosen_.empty() ? nullptr : chosen_.data();
  if (binder_->syncXML2Widgets(nullptr, cbxLa_, &v) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Creates a wage type in the company data and selects it here. It returns true once the new type
// is in the list, even if saving the company failed and was reported.
bool tevqKesaPersFixLa::la_new() {
  TEVQ_ASSERT(kesa);
  // Pending changes are saved first, and the editor does not open if that fails. If the user has
  // already been told the reason, no second message follows.
  if (kesa->save(true, true, nullptr) != 0) {
    if (tevqKesaIf::saveToldClerk()) return false;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);
  auto *editor = new tevqKesaLa(kesa, firma->la_list, 0, this);
  if (!kePersDialogReady(editor->isOk(), "tevqKesaLa", TEV_LOC)) {
    delete editor;
    return false;
  }
  bool created = false;
  if (tevq_execDialog(editor) == QDialog::Accepted) {
    // The record is fetched before the editor is deleted, and the company's list takes it over.
    // The number is copied for the selection below.
    l_xml2_el_firma_la *fla = editor->syncWidgets2XML(nullptr);
    TEVQ_ASSERT(fla);
    const std::string la = fla->la ? fla->la : "";
    tev_xml2_el_list_append(&firma->la_list, fla);
    if (kesa->saveFirmaXML(0) != 0) {
      tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
      if (!tevqKesaIf::saveToldClerk()) tevq_internalError(TEV_LOC);
    }
    // The rebuilt list is what contains the new wage type, so selecting by key has to wait for it.
    initCbxLa();
    const bool found = cbxLa_->setCurrentKey(la.c_str());
    TEVQ_ASSERT(found);
    chosen_ = la;
    syncControls();
    created = true;
  }
  editor->close();
  // The editor is a child of this dialog and would otherwise stay until the dialog itself goes,
  // one more for each attempt.
  delete editor;
  raise();
  activateWindow();
  return created;
}
