/*
 * Builds the extras page once, then keeps its widgets, the XML binder and the company lists in
 * step. A record comes in through syncXML2Widgets, which fills the bound widgets, matches the
 * cost-centre combo to its field and then sets the enabled states; syncWidgets2XML sends the bound
 * values back. User actions end in small slots that either recompute the states in syncControls or
 * bring one combo in line with its stored key. A company change refills the combos, so the chosen
 * keys must survive outside them: the cost centre in its line edit, the pension institution in
 * vkKey_, the establishment in a local copy.
 */
#include "tevqKesaPersStammExtra.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <QLabel>

#include "ke_pers_dialog_steps.h"
#include "ke_k_nav.h"
#include "ke_pers_page_fields.h"
#include "tevqPageScroll.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQFrame.h"
#include "tevQItem.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaKost.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_widgets.h"

namespace {

// The first row shows the geometry: a label starts at 10 and is 200 - 10 - 5 = 185 wide, so it
// ends at 195, five short of the field column. Each frame title and each field row takes 26.
constexpr int kExtraLabelX = 10;
constexpr int kExtraFieldX = 200;
constexpr int kExtraRow = 26;

// The key of a cost-centre combo item without its padding blanks.
std::string extraKostTrim(const char *text) {
  // A null pointer must become an empty string first, because constructing a std::string from null
  // is undefined.
  std::string s = text ? text : "";
  // Only blanks at the two ends go, inner ones stay. "  4711 " gives a = 2 and a last position of
  // 5, so 5 - 2 + 1 = 4 characters remain: "4711".
  const size_t a = s.find_first_not_of(' ');
  // Text made of blanks alone leaves here as empty; substr with npos as its start would throw.
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}


}  // namespace

// The order matters: build() creates the widgets and groups, the connections need them, and
// setModuleFields() can place the groups only once they exist. This variant hands on_validate to
// the sub tab as its validation slot.
tevqKesaPersStammExtra::tevqKesaPersStammExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, nullptr, false) {
  build();
  tevqKesaPersConnectSub(sub, this, &tevqKesaPersStammExtra::on_validate);
  connectMainWindow();
  setModuleFields();
}

// Same sequence as the sub-tab variant, but the connections are made by the wizard's helper, which
// is given no validation slot here.
tevqKesaPersStammExtra::tevqKesaPersStammExtra(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false) {
  build();
  tevqKesaPersConnectWizard(wizard, this);
  connectMainWindow();
  setModuleFields();
}

// The widgets are children and go with the page through Qt; the binder and the kept key have no Qt
// parent and are released by hand.
tevqKesaPersStammExtra::~tevqKesaPersStammExtra() {
  delete binder_;
  tev_free(vkKey_);
}

// Without a main window there is nothing to listen to, and the page simply stays unconnected.
void tevqKesaPersStammExtra::connectMainWindow() {
  if (!kesa) return;
  connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersStammExtra::on_firma_changed);
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersStammExtra::on_mod_info);
}

// Looks the help key up as the Qt object name. The search is recursive, so widgets nested deeper
// in the page are found as well.
QWidget *tevqKesaPersStammExtra::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

// Lays out all groups top to bottom with one running y, which the lambdas capture by reference:
// each helper places at the current y and only startGroup moves it by itself. Every field row must
// therefore be followed by its own step of y. The first group has its frame at 0 and its field at
// 26, so the second group's frame lands at 52.
void tevqKesaPersStammExtra::build() {
  initOnlineHelp("pers:stamm:extra", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  // Read once here and applied to all amount fields, so a later change of the setting does not
  // reach a page already built.
  const bool autoDec = kePersAutoDec(kesa);
  kePersPageFields fields{this, binder_, absent_.get()};
  int y = 0;

  auto label = [&](const char *text, int x, int w, QWidget *buddy) {
    return fields.label(text, x, y, w, buddy);
  };
  // Must come before the group's fields, since they are added to the group opened last. With a
  // frame it uses up one row for the title.
  auto startGroup = [&](const char *module, int aw, const char *title, bool withFrame) {
    fields.startGroup(module, true, aw);
    if (!withFrame) return;
    fields.frame(kExtraLabelX, y, title);
    y += kExtraRow;
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, int x, int w) {
    return fields.line(help, tag, type, maxLen, x, y, w);
  };
  // A bound line edit set up for numbers: right-aligned, shown empty instead of zero, with the
  // page-wide decimal setting.
  auto amount = [&](const char *help, const char *tag, int type, int maxLen, int x, int w) {
    tevqKesaLineEdit *le = line(help, tag, type, maxLen, x, w);
    le->setAlignment(Qt::AlignRight);
    le->setBlankIfZero(true);
    le->setAutoDec(autoDec);
    return le;
  };
  auto combo = [&](const char *help, const char *tag, int keyLen, int x, int w) {
    tevqKesaComboBox *c = fields.combo(help, tag, keyLen, x, y, w);
    c->setTypeAhead(true, false);
    return c;
  };
  auto check = [&](const char *text, const char *help, const char *tag, int x, int w) {
    return fields.check(new tevqKesaCheckBox(text, this), help, tag, x, y, w);
  };
  const int lw = kExtraFieldX - kExtraLabelX - 5;

  // Establishment.
  startGroup("bs", 11, "Betriebsstätte", true);
  cbxBs_ = combo(":cbx_bs", "BS", 3, kExtraFieldX, 250);
  cbxBs_->setInsertUnknown(true);
  label("Betriebsstätte:", kExtraLabelX, lw, cbxBs_);
  y += kExtraRow;

  // Cost centre and cost unit.
  startGroup("kost", 11, "Kostenstelle/-träger", true);
  leKost_ = line(":le_kost", "KOST", tevQLineEdit::Text, 10, kExtraFieldX, 90);
  leKost_->setInvalidChars(" ");
  leKost_->setUpperCase(true);
  label("Kostenstelle:", kExtraLabelX, lw, leKost_);
  // Gets no tag, unlike the line edit beside it: KOST is read and written through leKost_ alone.
  // The combo is a picker that syncCbxKost() moves to match the field.
  cbxKost_ = combo(":cbx_kost", nullptr, 10, kExtraFieldX + 100, 240);
  cbxKost_->setHideKey(true);
  y += kExtraRow;
  leKotr_ = line(":le_kotr", "KOTR", tevQLineEdit::Text, 10, kExtraFieldX, 90);
  leKotr_->setInvalidChars(" ");
  leKotr_->setUpperCase(true);
  label("Kostenträger:", kExtraLabelX, lw, leKotr_);
  y += kExtraRow;

  // Holiday.
  startGroup("url", 17, "Urlaub", true);
  // The limits follow the field lengths: six characters hold "999,99" for the previous year, five
  // hold "99,99" for the two fields of the current one.
  leUrlVj_ = amount(":le_url_vj", "U_VJ", tevQLineEdit::SAmount, 6, kExtraFieldX, 60);
  leUrlVj_->setMaxValF(999.99);
  label("Anspruch Vorjahr, Jahr:", kExtraLabelX, lw, leUrlVj_);
  leUrlLj_ = amount(":le_url_lj", "U_LJ", tevQLineEdit::SAmount, 5, kExtraFieldX + 70, 60);
  leUrlLj_->setMaxValF(99.99);
  y += kExtraRow;
  leUrlLjAbw_ = amount(":le_url_lj_abw", "U_LJ_ABW", tevQLineEdit::SAmount, 5, kExtraFieldX, 60);
  leUrlLjAbw_->setMaxValF(99.99);
  label("abweichend im laufendem Jahr:", kExtraLabelX, lw, leUrlLjAbw_);
  y += kExtraRow;

  // Wage garnishment.
  startGroup("pf", 58, "Gehaltspfändung", true);
  lePfAbMo_ = line(":le_pf_ab_mo", "PF_AB_MO", tevQLineEdit::UInt, 2, kExtraFieldX, 30);
  lePfAbMo_->setRange(1, 12);
  // The labels of this group are kept in members because syncControls() switches them together
  // with their fields.
  lblPfAb_ = label("ab Monat/Jahr:", kExtraLabelX, lw, lePfAbMo_);
  lePfAbYear_ = line(":le_pf_ab_year", "PF_AB_YEAR", tevQLineEdit::UInt, 4, kExtraFieldX + 40, 50);
  lePfAbYear_->setRange(2024, 3000);
  y += kExtraRow;
  lePfSchuld_ = amount(":le_pf_schuld", "PF_SCHULD", tevQLineEdit::Amount, 10, kExtraFieldX, 90);
  lblPfSchuld_ = label("Schuldbetrag:", kExtraLabelX, lw, lePfSchuld_);
  y += kExtraRow;
  cbxPfUp_ = combo(":cbx_pf_up", "PF_UPFLP", 0, kExtraFieldX, 50);
  for (const char *t : {"", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) cbxPfUp_->insertItem(t);
  lblPfUp_ = label("Anz. unterhaltspfl. Pers.:", kExtraLabelX, lw, cbxPfUp_);
  y += kExtraRow;
  cbPfUnterhalt_ =
      check("Unterhaltspfändung", ":cb_pf_fl_unterhalt", "PF_FL_UNTERHALT", kExtraLabelX, 180);
  y += kExtraRow;
  lePfVnetto_ = amount(":le_pf_unterhalt_vnetto", "PF_UNTERHALT_VNETTO", tevQLineEdit::Amount, 10,
                       kExtraFieldX, 90);
  lblPfVnetto_ = label("verbleibendes Nettoeinkommen:", kExtraLabelX, lw, lePfVnetto_);
  y += kExtraRow;
  cbPfVinsolvenz_ = check("Verbraucherinsolvenz", ":cb_pf_fl_vinsolvenz", "PF_FL_VINSOLVENZ",
                          kExtraLabelX, 180);
  y += kExtraRow;

  // Partial retirement.
  startGroup("atz", 76, nullptr, true);
  cbAtz_ = check("Altersteilzeit", ":cb_atz", "KZ_ATZ", kExtraLabelX, 180);
  y += kExtraRow;
  leAtzPAufstock_ =
      line(":le_atz_p_aufstock", "ATZ_P_AUFSTOCK", tevQLineEdit::UInt, 2, kExtraFieldX, 40);
  leAtzPAufstock_->setBlankIfZero(true);
  lblAtz_[0] = label("Aufstockung -%:", kExtraLabelX, lw, leAtzPAufstock_);
  leAtzEurAufstock_ = amount(":le_atz_eur_aufstock", "ATZ_EUR_AUFSTOCK", tevQLineEdit::Amount, 8,
                             kExtraFieldX + 110, 80);
  lblAtz_[1] = label("-EUR:", kExtraFieldX + 60, 45, leAtzEurAufstock_);
  y += kExtraRow;
  leAtzPRente_ = line(":le_atz_p_rente", "ATZ_P_RENTE", tevQLineEdit::UInt, 3, kExtraFieldX, 40);
  leAtzPRente_->setBlankIfZero(true);
  lblAtz_[2] = label("Rente-%:", kExtraLabelX, lw, leAtzPRente_);
  y += kExtraRow;
  leAtzPNetto_ = line(":le_atz_p_netto", "ATZ_P_NETTO", tevQLineEdit::UInt, 3, kExtraFieldX, 40);
  leAtzPNetto_->setBlankIfZero(true);
  lblAtz_[3] = label("Mind.Netto-%:", kExtraLabelX, lw, leAtzPNetto_);
  y += kExtraRow;
  cbAtzRuhe_ = check("Ruhephase", ":cb_atz_fl_atz_ruhe", "FL_ATZ_RUHE", kExtraLabelX, 180);
  y += kExtraRow;

  // Professional pension institution.
  startGroup("vk", 59, "Berufsständische Versorgungseinrichtung", true);
  cbxVk_ = combo(":cbx_vk_vk", "VK", 3, kExtraFieldX, 280);
  cbxVk_->setInsertUnknown(true);
  label("Versorgungseinrichtung:", kExtraLabelX, lw, cbxVk_);
  y += kExtraRow;
  leVkMnr_ = line(":le_vk_mnr", "VK_MNR", tevQLineEdit::Text, 17, kExtraFieldX, 150);
  leVkMnr_->setValidChars("0123456789./-?VW ");
  leVkMnr_->setBlankIfZero(true);
  label("Mitgliedsnummer:", kExtraLabelX, lw, leVkMnr_);
  y += kExtraRow;
  cbVkFz_ = check("Firmenzahler", ":cb_vk_fl_fz", "VK_FL_SZ", kExtraLabelX, 180);
  y += kExtraRow;

  // Advance payment.
  startGroup("abschlag", 85, "Abschlag", true);
  leAbschlag_ = amount(":le_abschlag", "ABSCHLAG", tevQLineEdit::Amount, 10, kExtraFieldX, 90);
  leAbschlag_->setMaxValF(999999.99);
  label("Abschlag:", kExtraLabelX, lw, leAbschlag_);
  y += kExtraRow;

  // Report for a pension application.
  startGroup("rdat", 83, "SV Meldung für Rentenantrag / Versorgungsausgleich", true);
  leRdatVadat_ = line(":le_rdat_vadat", "VADAT", tevQLineEdit::Date, 10, kExtraFieldX, 90);
  leRdatVadat_->setDateFormat("%d.%m.%Y");
  if (kesa) leRdatVadat_->setDefaultYear(kesa->currentYear());
  label("Meldezeitraum bis:", kExtraLabelX, lw, leRdatVadat_);
  y += kExtraRow;

  // The fillers assert a current company, so they may run only behind this check.
  if (kesa && kesa->currentFirma()) {
    initCbxBs();
    initCbxKost();
    initCbxVk();
  } else {
    // Without a company the combos hold only their empty item.
    cbxBs_->insertStrKeyItem("", QString());
    // This empty item is required, not cosmetic: syncCbxKost() falls back to it and asserts that
    // it exists.
    cbxKost_->insertStrKeyItem("", QString());
  }

  // The connections are made after the combos are filled, so nothing emitted during the fill can
  // reach the slots.
  connect(leKost_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersStammExtra::on_le_kost);
  connect(cbxKost_, qOverload<const tevQItem &>(&tevQComboBox::activated), this,
          &tevqKesaPersStammExtra::on_cbx_kost_activated);
  connect(cbxKost_, &tevqKesaComboBox::new_activated, this,
          &tevqKesaPersStammExtra::on_cbx_kost_new);
  // One slot serves all three fields, because the holiday values are always announced together.
  for (tevqKesaLineEdit *le : {leUrlVj_, leUrlLj_, leUrlLjAbw_})
    connect(le, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersStammExtra::on_le_u);
  connect(cbPfUnterhalt_, &QAbstractButton::clicked, this,
          &tevqKesaPersStammExtra::on_cb_pf_fl_unterhalt);
  connect(cbPfVinsolvenz_, &QAbstractButton::clicked, this,
          &tevqKesaPersStammExtra::on_cb_pf_fl_vinsolvenz);
  connect(cbAtz_, &QAbstractButton::clicked, this, &tevqKesaPersStammExtra::on_cb_atz);
  connect(cbxVk_, &tevqKesaComboBox::new_activated, this,
          &tevqKesaPersStammExtra::on_cbx_vk_vk_new);
  connect(cbxVk_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersStammExtra::on_cbx_vk_vk_item_activated);
  // The minimum width is 200 + 360 = 560; the cost-centre combo, the field reaching furthest
  // right, ends at 300 + 240 = 540.
  setMinimumSize(kExtraFieldX + 360, 400);
  // Many modules on need more height than a window has: the page scrolls.
  tevqPageScroll::wrap(this);
}

// Places the groups from row 10 and then lets the scroll area adapt, as the page height depends on
// which groups are placed.
void tevqKesaPersStammExtra::setModuleFields() {
  placeModuleFieldGroups(10);
  tevqPageScroll::refit(this);
}

// --- combo fillers ---------------------------------------------------------------------

void tevqKesaPersStammExtra::initCbxKost() {
  // Rebuilds the list and loses the selection, so a caller that needs it back runs syncCbxKost()
  // afterwards. The empty item comes first and the entry for creating a cost centre is set after
  // the company's own.
  const l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  TEVQ_ASSERT(firma);
  cbxKost_->clear();
  cbxKost_->insertStrKeyItem("", QString());
  for (const xml2_list *l = firma->kost_list; l; l = l->next) {
    auto *pk = static_cast<const l_xml2_el_firma_kost *>(l->v);
    TEVQ_ASSERT(pk);
    // A cost centre without a name is not offered.
    if (!pk->text || !pk->kost) continue;
    cbxKost_->insertStrKeyItem(pk->kost, QString::fromLatin1(pk->text));
  }
  cbxKost_->setNewItem("<Neu im Firmenstamm anlegen...>");
}

// Keys are numbers here: an establishment "012" is inserted under 12. One without a number is
// skipped, while one without a name stays, with an empty text; cost centres without a name are
// dropped instead.
void tevqKesaPersStammExtra::initCbxBs() {
  const l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  TEVQ_ASSERT(firma);
  cbxBs_->clear();
  cbxBs_->insertStrKeyItem("", QString());
  for (const xml2_list *l = firma->bs_list; l; l = l->next) {
    auto *bs = static_cast<const l_xml2_el_firma_bs *>(l->v);
    TEVQ_ASSERT(bs);
    if (!bs->nr) continue;
    cbxBs_->insertKeyItem(atoi(bs->nr), QString::fromLatin1(bs->name ? bs->name : ""));
  }
}

// Refills only; putting back the selected institution from vkKey_ is left to the caller, as
// on_firma_changed() does.
void tevqKesaPersStammExtra::initCbxVk() {
  tevqKesaPersSv::initCbxKK(kesa, cbxVk_, true, false, false, false);
}

// --- the page protocol ---------------------------------------------------------------

void tevqKesaPersStammExtra::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  absent_->filled(p);
  // The combo has no tag, so the binder did not touch it; it follows the freshly filled field. No
  // question is asked while a record is being loaded.
  syncCbxKost(false);
  bool ro = tevqKesaPersReadOnlyRecord(kesa, p);
  // Must be set before the lines below, which all decide by readOnly().
  setReadOnly(ro);
  if (!readOnly() && pu && pu->type != SPOOL_FT_PERSONAL)
    setInputsEnabled(false);
  else
    setInputsEnabled(!readOnly());
  // Remembers the record's institution so that a later refill or an abandoned "new" entry can
  // restore it.
  setKeptVk(p ? p->vk : nullptr);
  if (pu && pu->type == SPOOL_FT_PERSONAL)
    lockDorvinFields(tevqKesaPersDorvin::dorvinIsImported(pu));
  // Comes last so that the dependent states of the garnishment and retirement groups are set on
  // top of the general switch above.
  syncControls();
}

// The cost-centre combo takes no part in this; its choice has already been copied into the bound
// field by on_cbx_kost_activated().
void tevqKesaPersStammExtra::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
}

// A null page addresses every page, any other pointer only the page it names.
void tevqKesaPersStammExtra::onValidatePage(QWidget *page, bool &fail) {
  if (page && page != this) return;
  on_validate(fail);
}

// A failure already reported is kept: validating again could overwrite it with a success.
void tevqKesaPersStammExtra::on_validate(bool &fail) {
  if (fail) return;
  fail = validateFails();
}

void tevqKesaPersStammExtra::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateField(binder_, this, nav);
}

// --- control states -------------------------------------------------------------------

void tevqKesaPersStammExtra::syncControls() {
  auto state = [](QWidget *w, bool on) {
    if (w) tevq_setWidgetState(w, on ? 2 : 3);
  };
  if (!readOnly() && kesa->isModuleActivate("pf")) {
    // With maintenance garnishment ticked, the remaining net income opens while dependants, debt
    // and the insolvency box close. With insolvency ticked, debt and the maintenance box close but
    // dependants stay open. With neither, all but the net income are open.
    const bool u = cbPfUnterhalt_->isChecked();
    const bool v = cbPfVinsolvenz_->isChecked();
    state(lblPfVnetto_, u);
    state(lePfVnetto_, u);
    state(lblPfUp_, !u);
    state(cbxPfUp_, !u);
    state(lblPfSchuld_, !u && !v);
    state(lePfSchuld_, !u && !v);
    state(cbPfUnterhalt_, !v);
    state(cbPfVinsolvenz_, !u);
    state(lblPfAb_, true);
    state(lePfAbMo_, true);
    state(lePfAbYear_, true);
  }
  if (readOnly()) return;
  if (kesa->isModuleActivate("atz")) {
    const bool on = cbAtz_->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{
             lblAtz_[0], lblAtz_[1], lblAtz_[2], lblAtz_[3], leAtzPAufstock_, leAtzEurAufstock_,
             leAtzPRente_, leAtzPNetto_, cbAtzRuhe_})
      state(w, on);
  }
}

// Works in both directions: true locks the fields, false opens them again. Read-only pages are
// skipped so that nothing on them is opened.
void tevqKesaPersStammExtra::lockDorvinFields(bool imported) {
  if (readOnly() || !kesa->isModuleActivate("kunde_quellmark")) return;
  const int st = imported ? 3 : 2;
  tevqKesaPersDorvin::dorvinLockWidgets(st, binder_, nullptr);
  // Set separately because the combo has no tag through which the binder could know it.
  tevq_setWidgetState(cbxKost_, st);
}

// --- slots -------------------------------------------------------------------------------

void tevqKesaPersStammExtra::on_mod_info(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  if (w && w != getContainer()) return;
  if (kind == TEVQ_KESA_MOD_INFO_DORVIN_IMP && data) lockDorvinFields(*static_cast<bool *>(data));
  syncControls();
}

void tevqKesaPersStammExtra::on_cb_pf_fl_unterhalt() { syncControls(); }
void tevqKesaPersStammExtra::on_cb_pf_fl_vinsolvenz() { syncControls(); }
void tevqKesaPersStammExtra::on_cb_atz() { syncControls(); }

void tevqKesaPersStammExtra::on_le_kost() { syncCbxKost(true); }

// The key is copied, cut to 127 characters and stripped of padding before it goes into the field.
// An empty key, or one starting with a blank, leaves the field as it is.
void tevqKesaPersStammExtra::on_cbx_kost_activated(const tevQItem &item) {
  const char *key = tevqKesaComboBox::itemKey(&item);
  std::string k = key ? key : "";
  if (k.size() > 127) k.resize(127);
  if (k.empty() || k[0] == ' ') return;
  leKost_->setVal(extraKostTrim(k.c_str()).c_str());
}

// The line edit leads and the combo follows. Three outcomes: the key is in the combo and gets
// selected, the user agrees to create it, or the combo goes to its empty item while the field
// keeps its text.
void tevqKesaPersStammExtra::syncCbxKost(bool ask) {
  const std::string kost = extraKostTrim(leKost_->valLatin1().c_str());
  if (!kost.empty() && cbxKost_->getKeyItem(kost.c_str())) {
    cbxKost_->setCurrentKey(kost.c_str());
    return;
  }
  const ke_xml_config *cfg = kesa->config();
  const l_xml2_el_firma *firma = kesa->currentFirma();
  // Searches the company's list rather than the combo, because initCbxKost() leaves out cost
  // centres without a name. If "4711" exists unnamed, the combo lookup misses it, but known
  // becomes true and no question to create it a second time appears.
  bool known = false;  // the company has it, named or not
  for (const xml2_list *l = firma ? firma->kost_list : nullptr; l && !known; l = l->next) {
    auto *pk = static_cast<const l_xml2_el_firma_kost *>(l->v);
    known = pk && extraKostTrim(pk->kost) == kost;
  }
  if (ask && !kost.empty() && !known && firma &&
      !(cfg && ke_xml_same_text(cfg->fl_in_no_ask_kost, "1"))) {
    if (tevq_ask(nullptr, "&Ja, anlegen", "&Nein", 2,
                 "Die Kostenstelle '%s' ist noch nicht im Firmenstamm angelegt.<br><br>Wollen Sie "
                 "die Kostenstelle im Firmenstamm anlegen?",
                 kost.c_str()) == 11) {
      kost_new();
      return;
    }
  }
  tevQItem *it = cbxKost_->getKeyItem("");
  TEVQ_ASSERT(it);
  cbxKost_->setCurrentKey("");
}

// Saves pending work first and gives up if that fails, before any dialog opens. When the user has
// already been told of the failure, no second message follows.
bool tevqKesaPersStammExtra::kost_new() {
  if (kesa->save(true, true, nullptr) != 0) {
    if (tevqKesaIf::saveToldClerk()) return false;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);
  auto *dlg = new tevqKesaKost(kesa, firma->kost_list, nullptr, this);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaKost", TEV_LOC)) {
    delete dlg;
    return false;
  }
  // Starts the editor with what was typed, so a number entered in the field need not be repeated.
  dlg->setKost(leKost_->valLatin1().c_str());
  bool created = false;
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    l_xml2_el_firma_kost *rec = dlg->syncWidgets2XML(nullptr);
    TEVQ_ASSERT(rec);
    // From here the record belongs to the company's list, and saveFirmaXML() writes it along with
    // the rest.
    tev_xml2_el_list_append(&firma->kost_list, rec);
    if (kesa->saveFirmaXML(0) != 0) {
      tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
      if (!tevqKesaIf::saveToldClerk()) tevq_internalError(TEV_LOC);
    }
    leKost_->setVal(rec->kost);
    // Passing false matters: syncCbxKost(true) can call this method, and asking again here could
    // loop. The combo is not refilled at this point; that happens in on_firma_changed().
    syncCbxKost(false);
    created = true;
  }
  delete dlg;
  activateWindow();
  return created;
}

// When nothing was created, the combo still stands on its "new" entry and is moved back to the
// field's cost centre.
void tevqKesaPersStammExtra::on_cbx_kost_new() {
  if (!kost_new()) syncCbxKost(false);
}

// Frees the old text before copying, so vk must never point to vkKey_ itself.
void tevqKesaPersStammExtra::setKeptVk(const char *vk) {
  tev_free(vkKey_);
  vkKey_ = tev_strdup(vk);
}

// Lets the binder turn the selection into its XML text without a record. The old key is released
// only after that has worked, so on failure the last good key stays; on success vkKey_ takes over
// the heap text.
void tevqKesaPersStammExtra::on_cbx_vk_vk_item_activated(const QString &) {
  char *value = nullptr;
  if (binder_->syncWidgets2XML(nullptr, cbxVk_, &value) != 0) {
    tev_free(value);
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tev_free(vkKey_);
  vkKey_ = value;
}

// A newly created institution is handled like a normal choice. Otherwise the combo is set back to
// the kept key.
void tevqKesaPersStammExtra::on_cbx_vk_vk_new() {
  if (tevqKesaPersSv::new_kk(this, cbxVk_, true)) {
    on_cbx_vk_vk_item_activated(QString());
    return;
  }
  if (binder_->syncXML2Widgets(nullptr, cbxVk_, &vkKey_) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Ignores changes flagged with 2, and leaves the combos alone while no company is open.
void tevqKesaPersStammExtra::on_firma_changed(int flags) {
  if (flags & 2) return;
  if (!kesa->currentFirma()) return;
  // Has to be read before initCbxBs() clears the combo, since the establishment is kept nowhere
  // else on the page.
  char *bs = nullptr;
  if (binder_->syncWidgets2XML(nullptr, cbxBs_, &bs) != 0) {
    tev_free(bs);
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  initCbxKost();
  initCbxBs();
  if (binder_->syncXML2Widgets(nullptr, cbxBs_, &bs) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // The cost centre needs no saved copy, as its line edit was not cleared. A number unknown to the
  // new company raises no question here.
  syncCbxKost(false);
  tev_free(bs);
  initCbxVk();
  if (binder_->syncXML2Widgets(nullptr, cbxVk_, &vkKey_) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Sends the values in the fixed order current year, differing current year, previous year;
// receivers depend on these positions.
void tevqKesaPersStammExtra::on_le_u() {
  double u[3];
  tevqKesaLineEdit *fields[3] = {leUrlLj_, leUrlLjAbw_, leUrlVj_};
  for (int i = 0; i < 3; ++i) {
    std::string t = fields[i]->valLatin1();
    // atof expects a point in the C locale: "12,5" becomes "12.5" and then 12.5. An empty field
    // yields 0.
    for (char &c : t)
      if (c == ',') c = '.';
    u[i] = atof(t.c_str());
  }
  // The array is local to this call, so a receiver must not keep the pointer.
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_URLAUB, getContainer(), u);
}
