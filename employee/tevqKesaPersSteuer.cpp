/*
 * Edits an employee's tax features through widgets bound by tag to a PERSONAL record, with the tax
 * class as the centre. syncControls() reads the widgets into a temporary record and decides from
 * class and marks which inputs apply, and it runs after loading and after the handlers that change
 * those values. Handlers whose change would wipe other fields ask first and use the saved class or
 * allowance kind to go back on refusal. Loading also shows the ELSTAM text held for the month. The
 * tax-card fields are created for payroll years before 2013 only, so code using them tests their
 * pointers.
 */
#include "tevqKesaPersSteuer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>

#include "keNumberForm.h"
#include "ke_pers_mandatory_choice.h"
#include "ke_pers_dialog_steps.h"
#include "ke_pers_page_fields.h"
#include "globals.h"
#include "ke_k_nav.h"
#include "ke_personal_code_text.h"
#include "ke_ret_held.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_ret.h"
#include "mx_const_access.h"
#include "mx_const_bula_xgen.h"
#include "mx_const_rel_xgen.h"
#include "mx_const_xgen.h"
#include "plz_ags.h"
#include "ke_pers_section_title.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_xml2_cel.h"
#include "tevqFormGrid.h"
#include "tevqWrapRow.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaFamt.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

namespace {

// Written as HTML because showElstam() passes it to setHtml().
const char *const kPersSteuerNoElstam =
    "<font color='grey'>(Daten ggf. erst nach der nächsten Abrechnung verfügbar)</font>";

// Null and the empty text both count as not set.
bool persSteuerSet(const char *v) { return v && *v; }

// A null value equals nothing, so an absent element is not mistaken for "0" or "off".
bool persSteuerIs(const char *v, const char *what) { return v && std::strcmp(v, what) == 0; }

// The pointer is set to null as well, so that the field reads as not set and freeing the record
// later does not release the text twice.
void persSteuerClear(char **field) {
  tev_free(*field);
  *field = nullptr;
}

// The old text is freed before the copy is made, so text must not point into the field itself; the
// callers here pass literals.
void persSteuerSetText(char **field, const char *text) {
  tev_free(*field);
  *field = tev_strdup(text);
}

// A temporary PERSONAL record, freed at the end of the scope.
struct PersSteuerTmp {
  // The destructor frees the record on every return path of the handlers. Do not copy the struct:
  // both copies would free the same record.
  l_xml2_el_personal *p =
      static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ~PersSteuerTmp() { l_xml2_el_personal_free(p); }
};

// An unset class gives -1 and a text that does not start with a number gives 0; both lie outside 1
// to 6 and are treated as no wage tax class.
int persSteuerClass(const char *stkl) { return persSteuerSet(stkl) ? std::atoi(stkl) : -1; }

}  // namespace

// kesa must not be null here: build() already asks it for constants, modules and the year.
tevqKesaPersSteuer::tevqKesaPersSteuer(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, nullptr, false), wizard_(false) {
  build();
  tevqKesaPersConnectSub(sub, this);
  connectKesa();
}

// wizard_ has to be set before build() runs, which uses it to choose the elements that are tracked
// as absent.
tevqKesaPersSteuer::tevqKesaPersSteuer(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false), wizard_(true) {
  build();
  tevqKesaPersConnectWizard(wizard, this);
  connectKesa();
}

tevqKesaPersSteuer::~tevqKesaPersSteuer() { delete xml_; }

void tevqKesaPersSteuer::connectKesa() {
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersSteuer::hdlModInfo);
  connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersSteuer::on_firma_changed);
  // Decides the module-dependent visibility for the first time and, through syncControls(), the
  // first enabled states.
  setModuleFields();
}

tevqKesaLineEdit *tevqKesaPersSteuer::lineEdit(const char *helpKey, int type, int maxLen) {
  return kePersLineEdit(this, helpKey, type, maxLen);
}

tevqKesaComboBox *tevqKesaPersSteuer::combo(const char *helpKey) {
  return kePersComboBox(this, helpKey);
}

// The help key doubles as the object name, which is what widget() searches for.
tevqKesaCheckBox *tevqKesaPersSteuer::checkBox(const char *helpKey, const char *text) {
  auto *c = new tevqKesaCheckBox(text, this);
  c->setObjectName(QString::fromLatin1(helpKey));
  c->setHelp(helpKey);
  return c;
}

QWidget *tevqKesaPersSteuer::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

QString tevqKesaPersSteuer::elstamText() const { return tvElstam_->toPlainText(); }

// Fills a grid of two columns from top to bottom. label() writes into column 0 without moving on,
// while line() and wrapLine() fill column 1 and then advance row, so each caption must be made
// directly before its line. A separator spans both columns and takes a row of its own.
void tevqKesaPersSteuer::build() {
  initOnlineHelp("pers:stamm:steuer", nullptr, false);
  xml_ = new tevqKesaXml(l_xml2_el_personal_desc);
  auto *nav = new tevqKesaDialogNav(42, this);
  auto *grid = new QGridLayout(this);
  int row = 0;
  auto separator = [&](const char *text) {
    auto *f = new kePersSectionTitle(text ? tevq_l1(text) : QString(), this);
    grid->addWidget(f, row++, 0, 1, 2);
    return f;
  };
  auto label = [&](const char *text) {
    auto *l = new QLabel(tevq_l1(text), this);
    grid->addWidget(l, row, 0);
    return l;
  };
  auto line = [&](std::initializer_list<QWidget *> ws) {
    auto *box = new QHBoxLayout();
    for (QWidget *w : ws) box->addWidget(w);
    grid->addLayout(box, row++, 1);
    return box;
  };
  // A row of several fields, each with its caption but the first: where the
  // page is narrower than the row, it goes on below (each caption with its
  // field).
  auto wrapLine = [&](std::initializer_list<std::initializer_list<QWidget *>> groups) {
    auto *wrap = new tevqWrapRow();
    for (const auto &g : groups) wrap->addGroup(g);
    grid->addLayout(wrap, row++, 1);
    return wrap;
  };
  // The caption of a field that shares its row with the one before it: the
  // short fields go side by side, so that the page stays low at a large font.
  auto caption = [&](const char *text) { return new QLabel(tevq_l1(text), this); };

  separator("Elektronische Steuerkarte / ELSTAM");
  label("Identifikationsnummer:");
  leStidnr_ = lineEdit(":le_stidnr", tevQLineEdit::UInt, 11);
  // Typed as printed, in groups, and marked when its form is wrong.
  keStidnrForm(leStidnr_);
  leStidnr_->setNav(nav, 0);
  leStidnr_->bindXml(xml_, "STIDNR");
  // Eleven digits, in the groups of their printed form: the field keeps
  // their width.
  line({leStidnr_})->addStretch();
  tevqFormGrid::keepShort(leStidnr_, QStringLiteral("00 000 000 000"));
  label("ELSTAM verwenden:");
  cbxElstam_ = combo(":cbx_kz_elstam");
  cbxElstam_->setKeyMode(1);
  cbxElstam_->setKeyLen(1);
  cbxElstam_->setTypeAhead(true, false);
  kePersFillCodeItems(cbxElstam_, ke_personal_kz_elstam);
  // Older records hold "1" for yes: shown as it stands, not refused.
  cbxElstam_->setInsertUnknown(true);
  cbxElstam_->setNav(nav, 0);
  cbxElstam_->bindXml(xml_, "KZ_ELSTAM");
  line({cbxElstam_});
  // Where the data come from, below the caption: beside the view it stood
  // at the page's right edge, where a narrow screen cut it.
  label("ELSTAM Daten:\n(von Finanzamt)");
  tvElstam_ = new QTextBrowser(this);
  tvElstam_->setObjectName(QStringLiteral(":tv_elstam"));
  tvElstam_->setReadOnly(true);
  tvElstam_->setMaximumHeight(70);
  line({tvElstam_});

  separator("Steuermerkmale (wenn ELSTAM (noch) nicht verwendet)");
  label("Steuerklasse:");
  cbxStkl_ = combo(":cbx_stkl");
  cbxStkl_->setKeyMode(1);
  cbxStkl_->setKeyLen(1);
  cbxStkl_->setTypeAhead(true, false);
  initCbxStkl(cbxStkl_);
  cbxStkl_->setNav(nav, 0);
  cbxStkl_->bindXml(xml_, "STKL");
  cbxStkl_->setAccessibleName(QStringLiteral("Steuerklasse"));
  connect(cbxStkl_, &tevqKesaComboBox::item_activated, this, &tevqKesaPersSteuer::on_cbx_stkl);
  cbNeben_ = checkBox(":cb_fl_neben", "Nebenbeschäftigung");
  cbNeben_->setNav(nav, 0);
  cbNeben_->bindXml(xml_, "FL_ST_NEBEN");
  wrapLine({{cbxStkl_}, {cbNeben_}});
  label("Faktor:");
  leFaktor_ = lineEdit(":le_faktor", tevQLineEdit::Dec, 5);
  leFaktor_->setMaxDecimals(3);
  leFaktor_->setMinValF(0.001);
  leFaktor_->setMaxValF(0.999);
  leFaktor_->setNav(nav, 0);
  leFaktor_->bindXml(xml_, "FAKTOR");
  // A factor of three decimals: the field keeps their width.
  tevqFormGrid::keepShort(leFaktor_, QStringLiteral("0,000"));
  QLabel *lbKind = caption("Kinderfreibeträge:");
  cbxKind_ = combo(":cbx_kind");
  cbxKind_->setTypeAhead(true, false);
  // The stored value ("0.5") is the item's key; the clerk reads "0,5".
  cbxKind_->setKeyMode(1);
  cbxKind_->setKeyLen(3);
  cbxKind_->setHideKey(true);
  // Twenty entries from 0.0 to 9.5. Steps of 0.5 are exact in binary, so the loop gathers no
  // rounding error and the keys match texts such as "1.5".
  for (double d = 0.0; d < 10.0; d += 0.5) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2.1f", d);
    cbxKind_->insertStrKeyItem(buf, QString::fromLatin1(tev_str_decimal_comma(buf)));
  }
  cbxKind_->setNav(nav, 0);
  cbxKind_->bindXml(xml_, "KINDFB");
  connect(cbxKind_, &tevqKesaComboBox::item_activated, this, &tevqKesaPersSteuer::on_cbx_kindfb);
  QLabel *lbFamStd = caption("Familienstand:");
  cbxFamStd_ = combo(":cbx_fam_std");
  cbxFamStd_->setKeyLen(1);
  cbxFamStd_->setKeyMode(2);
  // on_cbx_stkl() selects these two entries by their keys 0 and 1, so the keys must stay as they
  // are.
  cbxFamStd_->insertKeyItem(0, QStringLiteral("Ledig"));
  cbxFamStd_->insertKeyItem(1, QStringLiteral("Verheiratet"));
  cbxFamStd_->setNav(nav, 0);
  cbxFamStd_->bindXml(xml_, "FAMSTD");
  wrapLine({{leFaktor_}, {lbKind, cbxKind_}, {lbFamStd, cbxFamStd_}});
  label("Kirchensteuerabzug:");
  cbxRel_ = combo(":cbx_rel");
  cbxRel_->setKeyLen(2);
  cbxRel_->setKeyMode(2);
  // A stored denomination that the state's list does not offer stays visible.
  cbxRel_->setInsertUnknown(true);
  // initCbxRel() asserts loaded constants; without them the list is left unfilled here.
  if (kesa->currentConst()) initCbxRel(kesa, cbxRel_);
  cbxRel_->setNav(nav, 0);
  cbxRel_->bindXml(xml_, "REL");
  // As wide as its longest entry, not as the row.
  line({cbxRel_})->addStretch();
  label("Steuerfreibetrag:");
  cbxKz_ = combo(":cbx_kz");
  cbxKz_->setKeyLen(1);
  cbxKz_->setKeyMode(2);
  // The blank entry means no allowance; on_cbx_kz_fh() recognises it by its empty text.
  cbxKz_->insertItem("");
  cbxKz_->insertKeyItem(1, QStringLiteral("Steuerfreibetrag"));
  cbxKz_->insertKeyItem(2, QStringLiteral("Steuerhinzurechnungsbetrag"));
  cbxKz_->setNav(nav, 0);
  cbxKz_->bindXml(xml_, "KZ_JMBTR");
  connect(cbxKz_, &tevqKesaComboBox::item_activated, this, &tevqKesaPersSteuer::on_cbx_kz_fh);
  line({cbxKz_});
  label("Jahresbetrag:");
  leFbj_ = lineEdit(":le_fbj", tevQLineEdit::UInt, 6);
  leFbj_->setMinVal(1);
  leFbj_->setAlignment(Qt::AlignRight);
  leFbj_->setNav(nav, 0);
  leFbj_->bindXml(xml_, "JBTR");
  QLabel *lbFbm = caption("Monatsbetrag:");
  leFbm_ = lineEdit(":le_fbm", tevQLineEdit::UInt, 5);
  leFbm_->setMinVal(1);
  leFbm_->setAlignment(Qt::AlignRight);
  leFbm_->setNav(nav, 0);
  leFbm_->bindXml(xml_, "MBTR");
  wrapLine({{leFbj_}, {lbFbm, leFbm_}})->addStretch();
  // Amounts in whole euros: each field as wide as its digits.
  tevqFormGrid::keepShort(leFbj_, QStringLiteral("000000"));
  tevqFormGrid::keepShort(leFbm_, QStringLiteral("00000"));
  lbFr_ = label("Französischer Grenzgänger:");
  cbFr_ = checkBox(":cb_fr", "");
  cbFr_->bindXml(xml_, "FL_FR");
  connect(cbFr_, &QCheckBox::clicked, this, &tevqKesaPersSteuer::on_cb_fl_fr);
  line({cbFr_});
  // Settled once when the page is built; the other module-dependent inputs are updated in
  // setModuleFields().
  const bool stOptions = kesa->isModuleActivate("st_options");
  lbFr_->setVisible(stOptions);
  cbFr_->setVisible(stOptions);

  separator("Steuerberechnung");
  cbLstja_ = checkBox(":cb_lstja", "Lohnsteuer-Jahresausgleich durchführen");
  cbLstja_->setNav(nav, 0);
  cbLstja_->bindXml(xml_, "KZ_LSTJA");
  cbBeslst_ = checkBox(":cb_beslst", "Besondere-Lohnsteuertabelle");
  cbBeslst_->bindXml(xml_, "KZ_BESLST");
  // Hidden but still bound, so the stored value is loaded and saved with the rest.
  cbBeslst_->hide();
  cbLsttabA_ = checkBox(":cb_lsttab_a", "allgemeine Lst.Tabelle");
  cbLsttabA_->setNav(nav, 0);
  cbLsttabA_->bindXml(xml_, "FL_LSTTAB_A");
  wrapLine({{cbLstja_}, {cbBeslst_}, {cbLsttabA_}});
  sepVbez_ = separator(nullptr);
  cbVbez_ = checkBox(":cb_vbez", "Versorgungsbezug");
  cbVbez_->setNav(nav, 0);
  cbVbez_->bindXml(xml_, "KZ_VBEZ");
  connect(cbVbez_, &QCheckBox::clicked, this, &tevqKesaPersSteuer::on_cb_vbez);
  lbVbezJahr_ = new QLabel(QStringLiteral("ab Jahr:"), this);
  leVbezJahr_ = lineEdit(":le_vbez_start_jahr", tevQLineEdit::Text, 4);
  leVbezJahr_->setValidChars("0123456789");
  leVbezJahr_->setNav(nav, 0);
  leVbezJahr_->bindXml(xml_, "VBEZ_START_JAHR");
  wrapLine({{cbVbez_}, {lbVbezJahr_, leVbezJahr_}});

  // Showing a record without these elements must not add them.
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(xml_);
  if (!wizard_) {  // a new employee gets the items the wizard shows
    // Neither combo has a blank entry, so the display alone cannot show that the element was
    // missing.
    absent_->add(cbxKind_, "KINDFB");
    absent_->add(cbxFamStd_, "FAMSTD");
  }
  // An unticked box looks the same whether the element is "off" or missing, so the difference has
  // to be remembered here.
  for (auto [cb, tag] : std::initializer_list<std::pair<tevqKesaCheckBox *, const char *>>{
           {cbNeben_, "FL_ST_NEBEN"}, {cbFr_, "FL_FR"}, {cbBeslst_, "KZ_BESLST"},
           {cbLsttabA_, "FL_LSTTAB_A"}, {cbVbez_, "KZ_VBEZ"}})
    absent_->add(cb, tag);

  // 2012 still gets these rows, 2013 does not. The year is tested when the page is built.
  if (kesa->currentYear() < 2013) {
    separator("Steuerkartenangaben (bis Ende 2012)");
    label("Gemeinde:");
    leGemeinde_ = lineEdit(":le_gemeinde", tevQLineEdit::Text, 60);
    leGemeinde_->setNav(nav, 0);
    leGemeinde_->bindXml(xml_, "GEMEINDE");
    connect(leGemeinde_, qOverload<>(&tevQLineEdit::leaveChanged), this,
            &tevqKesaPersSteuer::on_gemeinde);
    line({leGemeinde_});
    label("AGS:");
    leAgs_ = lineEdit(":le_ags", tevQLineEdit::UInt, 8);
    leAgs_->setPadChar('0');
    leAgs_->setPadLeft();
    leAgs_->setNav(nav, 0);
    leAgs_->bindXml(xml_, "AGS");
    line({leAgs_});
    label("Finanzamt:");
    leFamt_ = lineEdit(":le_famt", tevQLineEdit::Text, 60);
    leFamt_->setNav(nav, 0);
    leFamt_->bindXml(xml_, "FAMT");
    connect(leFamt_, qOverload<>(&tevQLineEdit::leaveChanged), this,
            &tevqKesaPersSteuer::on_famt);
    pbFamt_ = new tevqKesaPushButtonSearch(this);
    pbFamt_->setObjectName(QStringLiteral(":pb_famt"));
    connect(pbFamt_, &QPushButton::clicked, this, &tevqKesaPersSteuer::on_pb_famt);
    line({leFamt_, pbFamt_});
  }
  // row is now one past the last line; giving it the stretch keeps the rows together at the top.
  grid->setRowStretch(row, 1);
  // Its fields start on the line of the general page's fields.
  tevqFormGrid::shareLabelColumn(grid);
}

// Hiding an input does not unbind it, so values of a module that is switched off still pass
// through load and save.
void tevqKesaPersSteuer::setModuleFields() {
  const bool vbez = kesa->isModuleActivate("vbez");
  sepVbez_->setVisible(vbez);
  cbVbez_->setVisible(vbez);
  lbVbezJahr_->setVisible(vbez);
  leVbezJahr_->setVisible(vbez);
  cbLsttabA_->setVisible(kesa->isModuleActivate("lsttab_a"));
  syncControls();
}

// Adds to what is there without clearing, so it expects an empty box. The blank entry stands for
// no choice, which onValidate() refuses.
void tevqKesaPersSteuer::initCbxStkl(tevqKesaComboBox *box) {
  box->insertItem("");
  kePersFillCodeItems(box, ke_personal_stkl);
}

// Needs loaded constants. Rebuilding drops the current selection, so a caller with a record on
// show has to carry it across, as on_firma_changed() does.
void tevqKesaPersSteuer::initCbxRel(tevqKesaIf *kesa, tevqKesaComboBox *box) {
  mx_const *c = kesa->currentConst();
  TEVQ_ASSERT(c);
  box->clear();
  // The key without church tax reads as such, as every other key does.
  box->insertNoValueKeyItem(0, QStringLiteral("keine Kirchensteuer"));
  l_xml2_el_firma *firma = kesa->currentFirma();
  mx_const_bula *bula = firma && persSteuerSet(firma->bula)
                            ? mx_const_bula_lookup_name(c->bula_list, firma->bula)
                            : nullptr;
  // Without a company, without its federal state or with a state the constants do not know, three
  // general entries with keys 1 to 3 are offered. Otherwise the list comes from that state.
  if (!bula) {
    box->insertKeyItem(1, QStringLiteral("Katholisch"));
    box->insertKeyItem(2, QStringLiteral("Evangelisch"));
    box->insertKeyItem(3, QStringLiteral("Gemischt (Kath./Evang.)"));
    return;
  }
  for (const xml2_list *lp = bula->rel_list; lp; lp = lp->next) {
    TEVQ_ASSERT(lp->v);
    // The list element serves as a search key, and the entry found in the constants supplies key
    // and name. Entries without a ke_name are left out.
    const mx_const_rel *rel = mx_const_rel_lookup(c, static_cast<const mx_const_rel *>(lp->v));
    if (rel && persSteuerSet(rel->ke_name)) box->insertKeyItem(rel->key, tevq_l1(rel->ke_name));
  }
}

// --- the page protocol --------------------------------------------------------------

void tevqKesaPersSteuer::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // A failed fill sets fail, yet the rest still runs, so states and saved values belong to this
  // record.
  if (xml_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  absent_->filled(p);
  bool ro = tevqKesaPersReadOnlyRecord(kesa, p);
  setReadOnly(ro);
  const bool mainFile = pu && pu->type == SPOOL_FT_PERSONAL;
  if (!readOnly() && pu && !mainFile) {
    // A recalculation month: only the tax features that may differ.
    setInputsEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbLsttabA_, cbNeben_, cbxElstam_, leVbezJahr_, cbVbez_, cbLstja_, cbxFamStd_,
             cbxKz_, leFbj_, leFbm_, cbxRel_, cbxKind_, cbBeslst_, leStidnr_, cbxStkl_})
      openInput(w);
  } else {
    setInputsEnabled(!readOnly());
    // The identification number is opened in the main personnel file even when this record is
    // read-only, unless the whole program is.
    if (!kesa->isReadOnly() && mainFile) openInput(leStidnr_);
  }
  // Must be set before syncControls() below, which leaves the states alone for such an employee.
  dorvinPnr_ = p && persSteuerSet(p->kunde_quellmark_dorvin_pnr);
  // Follows the general enabling above, which would undo the lock on imported fields.
  if (mainFile) kundeQuellmarkDorvinSync(tevqKesaPersDorvin::dorvinIsImported(pu));
  // Presence is kept apart from the text, so that a refused change can bring back a missing
  // element as missing and not as an empty one.
  savedKzSet_ = p && p->kz_jmbtr;
  savedKz_ = savedKzSet_ ? p->kz_jmbtr : "";
  savedStklSet_ = p && p->stkl;
  savedStkl_ = savedStklSet_ ? p->stkl : "";
  showElstam(pu);
  syncControls();
}

void tevqKesaPersSteuer::showElstam(const pers_userdata *pu) {
  tvElstam_->clear();
  const l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // The mark "0" leaves the view empty. A record without any mark goes on and shows the text or
  // the grey note.
  if (!p || persSteuerIs(p->kz_elstam, "0")) return;
  const bool mainFile = pu->type == SPOOL_FT_PERSONAL;
  // The main personnel file has no month of its own and uses the current one; a recalculation
  // record uses its own month.
  const int mo = mainFile ? kesa->currentMo() : pu->month;
  const tevqKesaRet *ret = keRetHeld(kesa);
  const ke_xml_ret_personal_mo_elstam *e = nullptr;
  if (ret) {
    e = ret->personalMoElstam(pu->pnr, mo);
    // For the main file the month before serves as fallback: month 5 falls back to 4, and 1 to 12.
    // A recalculation month shows just its own data.
    if (!e && mainFile) e = ret->personalMoElstam(pu->pnr, mo == 1 ? 12 : mo - 1);
  }
  // The text is passed on as HTML; without an entry or without a text the grey note appears.
  if (e && e->text)
    tvElstam_->setHtml(tevq_l1(e->text));
  else
    tvElstam_->setHtml(tevq_l1(kPersSteuerNoElstam));
}

void tevqKesaPersSteuer::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (!tevqKesaPersWriteFields(xml_, absent_.get(), pu, fail)) return;
}

void tevqKesaPersSteuer::onValidate(bool &fail) {
  // An earlier failure is kept, and the tax class is checked only when nothing else has failed, so
  // one problem is reported at a time.
  if (!fail) fail = validateFails();
  // The tax class decides the tax: a save without one is refused.
  if (!fail && kePersRefuseEmptyChoice(cbxStkl_)) fail = true;
}

void tevqKesaPersSteuer::onValidatePage(QWidget *page, bool &fail) {
  // A null page addresses every page; otherwise just the page named is validated.
  if (!page || page == this) onValidate(fail);
}

// --- enabling rules ---------------------------------------------------------------

void tevqKesaPersSteuer::syncControls() {
  // A page that may only be read marks what does not apply too.
  if (!kesa->advInputEnabled()) return;
  // The rules work on what the page shows now, not on the stored record, so they also hold for
  // input that is not saved yet.
  PersSteuerTmp tmp;
  if (xml_->syncWidgets2XML(tmp.p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // An imported employee keeps what the customer system delivered.
  if (dorvinPnr_) return;
  // For class "4" the factor and the annual adjustment apply and the secondary-job mark does not;
  // for "6" it is the other way round. A blank class gives -1, and none of the inputs tied to the
  // class applies.
  const int k = persSteuerClass(tmp.p->stkl);
  const bool class16 = k >= 1 && k <= 6;
  // A field the tax class or a mark makes meaningless is a setting that does
  // not apply.
  const bool vbez = persSteuerIs(tmp.p->kz_vbez, "on");
  setInputApplies(leVbezJahr_, vbez);
  tevq_setWidgetState(lbVbezJahr_, vbez ? 2 : 3);
  // The amounts need both an allowance kind and a class from 1 to 6; choosing the kind alone is
  // not enough.
  const bool amounts = persSteuerSet(tmp.p->kz_jmbtr) && class16;
  setInputApplies(leFbj_, amounts);
  setInputApplies(leFbm_, amounts);
  for (QWidget *w : std::initializer_list<QWidget *>{cbxKind_, cbxKz_, cbBeslst_})
    setInputApplies(w, class16);
  if (leGemeinde_)
    for (QWidget *w : std::initializer_list<QWidget *>{leGemeinde_, leAgs_, leFamt_, pbFamt_})
      setInputApplies(w, class16);
  setInputApplies(cbLstja_, k >= 1 && k <= 4);
  setInputApplies(leFaktor_, k == 4);
  setInputApplies(cbNeben_, k == 6);
}

// --- handlers ----------------------------------------------------------------------

void tevqKesaPersSteuer::on_cbx_stkl(const QString &) {
  // Filling the combo from a record also passes through here and must not be taken for a user's
  // choice.
  if (xml_->isSyncing()) return;
  PersSteuerTmp tmp;
  l_xml2_el_personal *p = tmp.p;
  if (xml_->syncWidgets2XML(p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  const int k = persSteuerClass(p->stkl);
  // Classes 1 and 2 select key 0 (Ledig), classes 3 to 5 key 1 (Verheiratet); class 6 and anything
  // else leave the marital status alone.
  if (k == 1 || k == 2 || (k >= 3 && k <= 5)) {
    cbxFamStd_->setCurrentKey(k <= 2 ? "0" : "1");
    // Takes the new marital status into the temporary record. Otherwise filling the page from that
    // record further down would bring back the old one.
    xml_->syncWidgets2XML(p, cbxFamStd_);
  }
  if (!kesa->advInputEnabled()) return;

  // Collects the names of the fields that really change, for the question below; an empty list
  // means there is nothing to ask.
  std::string changed;
  auto note = [&](const char *name) {
    if (!changed.empty()) changed += ", ";
    changed += name;
    if (changed.size() > 511) changed.resize(511);
  };
  // Without a class from 1 to 6, a blank one included, the tax features lose their meaning. Each
  // line tests first, so a field that is already empty is not named; the comma keeps the change
  // and its note under one condition.
  if (k < 1 || k > 6) {
    if (persSteuerSet(p->gemeinde)) persSteuerClear(&p->gemeinde), note("Gemeinde");
    if (persSteuerSet(p->ags)) persSteuerClear(&p->ags), note("AGS");
    if (persSteuerSet(p->famt)) persSteuerClear(&p->famt), note("Finanzamt");
    // Compared as a number, so "0" and "0.0" count as nothing to lose, while "1.5" is set to "0.0"
    // and named.
    if (persSteuerSet(p->kindfb) && std::strtod(p->kindfb, nullptr) != 0.0)
      persSteuerSetText(&p->kindfb, "0.0"), note("Kinderfreibträge");
    if (persSteuerSet(p->kz_jmbtr))
      persSteuerClear(&p->kz_jmbtr), note("Steuerfrei-/Hinzurechnungsbetrag");
    if (persSteuerSet(p->jbtr)) persSteuerClear(&p->jbtr), note("Jahresfreibetrag");
    if (persSteuerSet(p->mbtr)) persSteuerClear(&p->mbtr), note("Monatsfreibetrag");
    if (persSteuerSet(p->kz_elstam) && !persSteuerIs(p->kz_elstam, "0"))
      persSteuerSetText(&p->kz_elstam, "0"), note("ELSTAM Kennzeichen");
  } else {
    // A factor belongs to class 4 and the secondary-job mark to class 6. Changing from 4 to 5 with
    // factor "0.900" therefore clears the factor and asks.
    if (persSteuerSet(p->faktor) && k != 4) persSteuerClear(&p->faktor), note("Faktor");
    if (persSteuerIs(p->fl_st_neben, "on") && k != 6)
      persSteuerSetText(&p->fl_st_neben, "off"), note("Nebenbeschäftigung");
    // Undoes what the other branch sets: back in a class from 1 to 6, the mark goes from "0" to
    // "2". An unset mark stays unset.
    if (persSteuerIs(p->kz_elstam, "0"))
      persSteuerSetText(&p->kz_elstam, "2"), note("ELSTAM Kennzeichen");
  }
  if (!changed.empty()) {
    // The wizard takes the changes without asking. Elsewhere 12 is the yes answer, and any other
    // answer keeps the previous class.
    const bool take =
        wizard_ || tevq_ask(nullptr, "Abbrechen", "Ja, Felder ändern", 2,
                            "Bei dieser Änderung der Steuerklasse werden auch andere Felder (%s) "
                            "verändert.\nSind Sie sicher, dass Sie die Steuerklasse ändern "
                            "wollen?",
                            changed.c_str()) == 12;
    if (!take) {
      // The fields named in the question were changed in the temporary record alone, so refilling
      // the class combo is enough to take those changes back. If no class was set before, the
      // element stays null.
      persSteuerClear(&p->stkl);
      if (savedStklSet_) p->stkl = tev_strdup(savedStkl_.c_str());
      if (xml_->syncXML2Widgets(p, cbxStkl_) != 0) {
        tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
        return;
      }
    } else if (xml_->syncXML2Widgets(p) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return;
    }
  }
  // Remembers the class now on show, after a refusal the old one again, as the value the next
  // refusal returns to.
  savedStklSet_ = p->stkl != nullptr;
  savedStkl_ = p->stkl ? p->stkl : "";
  syncControls();
}

void tevqKesaPersSteuer::on_cbx_kindfb(const QString &text) {
  if (xml_->isSyncing()) return;
  double n = text.isEmpty() ? 0.0 : QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  // Addressed to this page's container. n is a local variable, so receivers have to read it during
  // the call.
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_KFB, getContainer(), &n);
}

void tevqKesaPersSteuer::on_cbx_kz_fh(const QString &text) {
  if (!kesa->advInputEnabled() || xml_->isSyncing()) return;
  // Amounts have no meaning without a kind, so choosing the blank entry while one is filled asks
  // whether to delete them.
  if (text.trimmed().isEmpty() && (!leFbj_->text().isEmpty() || !leFbm_->text().isEmpty())) {
    if (tevq_ask(nullptr, "Abbrechen", "Ja, Felder löschen", 2, "%s",
                 "Beim Deaktivieren des Steuerfreibetrages werden auch die Felder für den "
                 "Jahres- und Monatsbetrag gelöscht.\nSind Sie sicher?") == 12) {
      leFbj_->clear();
      leFbm_->clear();
    } else {
      // On refusal the previous kind is put back through the binder; a null value stands for a
      // kind that was not set.
      char *value = savedKzSet_ ? tev_strdup(savedKz_.c_str()) : nullptr;
      const int rc = xml_->syncXML2Widgets(nullptr, cbxKz_, &value);
      tev_free(value);
      if (rc != 0) {
        tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
    }
  }
  // Reads back what the combo shows now, so the saved value is right whether the change was
  // accepted, refused or needed no question.
  char *value = nullptr;
  if (xml_->syncWidgets2XML(nullptr, cbxKz_, &value) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  } else {
    savedKzSet_ = value != nullptr;
    savedKz_ = value ? value : "";
  }
  // The binder hands over a text that this page has to free, also after a failure.
  tev_free(value);
  syncControls();
}

void tevqKesaPersSteuer::on_cb_vbez() {
  if (!kesa->advInputEnabled() || xml_->isSyncing()) return;
  // Removing the mark would leave a start year without meaning, so it is deleted after a yes;
  // otherwise the tick is set again. setChecked() does not emit clicked(), so this handler is not
  // entered a second time.
  if (!cbVbez_->isChecked() && !leVbezJahr_->text().isEmpty()) {
    if (tevq_ask(nullptr, "Abbrechen", "Ja, Felder löschen", 2, "%s",
                 "Beim Deaktivieren des Versorgungsbezugs-Kennzeichens wird auch das "
                 "Versorgungsbezugs-Startjahr gelöscht.\nSind Sie sicher?") == 12)
      leVbezJahr_->clear();
    else
      cbVbez_->setChecked(true);
  }
  syncControls();
}

void tevqKesaPersSteuer::on_cb_fl_fr() {}

void tevqKesaPersSteuer::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateTo(nav, this, [this](const char *tag) -> QWidget * {
    QWidget *w = tag ? xml_->lookupWidget(tag) : nullptr;
    // The page comes to the front only if the tag belongs to one of its inputs.
    if (w) showPage();
    return w;
  });
}

void tevqKesaPersSteuer::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  // Notices for another container are ignored; a null widget addresses all pages.
  if (w && w != getContainer()) return;
  if (kind == TEVQ_KESA_MOD_INFO_DORVIN_IMP && data)
    kundeQuellmarkDorvinSync(*static_cast<bool *>(data));
}

void tevqKesaPersSteuer::kundeQuellmarkDorvinSync(bool imported) {
  // A read-only page is locked already, and state 2 would release some of its inputs.
  if (readOnly() || !kesa->isModuleActivate("kunde_quellmark")) return;
  const int state = imported ? 3 : 2;
  tevqKesaPersDorvin::dorvinLockWidgets(state, xml_, nullptr);
  // Two more inputs are locked or released along with the imported fields. The closing nullptr
  // ends the variable argument list and must stay last.
  tevq_v_setWidgetState(state, cbxKz_, cbNeben_, nullptr);
}

void tevqKesaPersSteuer::on_firma_changed(int flags) {
  if (flags & 2) return;
  PersSteuerTmp tmp;
  // Just the denomination is saved, since the rebuild below empties that combo and leaves the
  // others alone. If reading fails, the list is not rebuilt, so the choice is kept.
  if (xml_->syncWidgets2XML(tmp.p, cbxRel_) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (kesa->currentConst()) initCbxRel(kesa, cbxRel_);
  // A denomination that the new company's state does not offer is still shown through the
  // insert-unknown setting.
  if (xml_->syncXML2Widgets(tmp.p, cbxRel_) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// --- tax-card data (payroll years up to 2012) ---------------------------------------

void tevqKesaPersSteuer::on_gemeinde() {
  if (!leGemeinde_) return;
  if (leGemeinde_->text().isEmpty()) {
    // The key number belongs to the municipality and is cleared with it.
    leAgs_->clear();
    return;
  }
  // A number already entered is not replaced by a looked-up one.
  if (!leAgs_->text().isEmpty()) return;
  // Asked of the general page of this page's own container only.
  char *pair[2] = {nullptr, nullptr};
  // A receiver places two heap texts in the slots, and this page frees them below. If nobody
  // answers, both stay null and no lookup takes place.
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_PLZ_ORT, getContainer(), pair);
  Globals *g = kesa->globals();
  if (pair[0] && g && g->plz) {
    if (const char *ags = plz_ags(g->plz, pair[0], pair[1])) leAgs_->setText(tevq_l1(ags));
  }
  tev_free(pair[0]);
  tev_free(pair[1]);
}

void tevqKesaPersSteuer::on_famt() {
  if (!leFamt_) return;
  // The list of tax offices has to be loaded before lookupFamt() can search it.
  kesa->ldFinanzamt();
  if (leFamt_->text().isEmpty()) return;
  bool partly = false;
  // Kept in a variable so that the pointer from constData() stays valid for the lookup and for
  // chooseFamt().
  const QByteArray text = leFamt_->text().toLatin1();
  ke_xml_famt_el *famt = kesa->lookupFamt(text.constData(), partly);
  if (!famt) return;
  // A full match replaces the typed text with the name from the list, and a partial one opens the
  // selection with the text as search term. Without a match the text stays as typed.
  if (!partly) {
    if (famt->adr && famt->adr->name) leFamt_->setText(tevq_l1(famt->adr->name));
    return;
  }
  chooseFamt(text.constData());
}

void tevqKesaPersSteuer::on_pb_famt() {
  if (!leFamt_) return;
  // Null opens the selection without a search term.
  chooseFamt(nullptr);
}

void tevqKesaPersSteuer::chooseFamt(const char *search) {
  auto *dlg = new tevqKesaFamt(kesa, nullptr);
  // A dialog that could not be set up is deleted at once, and the field keeps its text.
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaFamt", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (search) dlg->setSearch(search);
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    // Accepting without a selected office changes nothing. The name is taken over before the
    // dialog is deleted below.
    if (ke_xml_famt_el *p = dlg->currentFamt()) {
      TEVQ_ASSERT(p->adr);
      leFamt_->setText(tevq_l1(p->adr->name ? p->adr->name : ""));
    }
  }
  dlg->close();
  delete dlg;
  // Brings the page's window back to the front after the dialog has closed.
  raise();
  activateWindow();
}
