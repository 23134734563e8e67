/*
 * Shows and edits the accident insurance, hazard tariff, multiple employment, short-time allowance
 * and sick-note fields of an employee, in a sub tab or in the new-employee wizard. Most fields are
 * tied by element name to the binder, which carries them between record and widgets. The hazard
 * tariff and its split go a separate way: the tariff selection is translated by its own pair of
 * sync functions, and the split lives in a private copy until the page is written. Slots end in
 * syncControls, which derives from the shown values what is open. The tariff list's standard entry
 * depends on the selected insurer, so the insurer has to be shown before that list is filled.
 */
#include "tevqKesaPersSv2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>

#include "ke_pers_dialog_steps.h"
#include "globals.h"
#include "ke_k_nav.h"
#include "ke_pers_page_fields.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_misc_bg.h"
#include "pers_userdata.h"
#include "ke_pers_section_title.h"
#include "tevQFrame.h"
#include "tevqDesignLayout.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersBgGtsSplit.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersSvRules.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tev_xml2_desc.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

constexpr int kSv2LabelX = 10;
// The field line of the insurance page: the long label of the eAU row wraps.
constexpr int kSv2FieldX = 155;
// The table of earlier months' adjustments, as wide as its four columns
// at a desktop's font.
constexpr int kSv2TableW = 310;

// Widens a selection field to its longest entry in the font it is shown in;
// the width it grew by.
int sv2FitEntries(QComboBox *c) {
  // A field that is already wide enough gives a negative difference, which counts as 0, so fields
  // are never narrowed. Callers move the widgets to the right by the returned width.
  const int grown = std::max(0, c->sizeHint().width() - c->width());
  if (grown > 0) c->resize(c->width() + grown, c->height());
  return grown;
}
// The rows' pitch as drawn; they stand as far apart as a form's rows.
constexpr int kSv2RowH = 26;
// Row 0 stands at y 10, row 4 at 114 and row 7 at 192.
int sv2RowY(int row) { return 10 + row * kSv2RowH; }

// The eight split elements of PERSONAL.
char *l_xml2_el_personal::*const kSv2SplitFields[] = {
    &l_xml2_el_personal::bg_gts_split1_gts, &l_xml2_el_personal::bg_gts_split1_p,
    &l_xml2_el_personal::bg_gts_split2_gts, &l_xml2_el_personal::bg_gts_split2_p,
    &l_xml2_el_personal::bg_gts_split3_gts, &l_xml2_el_personal::bg_gts_split3_p,
    &l_xml2_el_personal::bg_gts_split4_gts, &l_xml2_el_personal::bg_gts_split4_p,
};

// A missing element counts as off.
bool sv2IsOn(const char *v) { return v && ke_xml_same_text(v, "on"); }

// The caller owns the record and releases it with l_xml2_el_personal_free.
l_xml2_el_personal *sv2NewPersonal() {
  return static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
}

// The catalogue name of a company tariff (empty when the catalogue does
// not know it in the current period).
std::string sv2GtsName(tevqKesaIf *kesa, const l_xml2_el_firma_bg2_gts *gts) {
  Globals *g = kesa->globals();
  if (!g || !g->bg_main || !gts || !gts->bn || !gts->gts) return {};
  // The lookup takes the current year and month, so the same tariff can have another name, or
  // none, after a change of period.
  const mx_misc_bg_gts *found = mx_misc_bg_gts_find(g->bg_main->bg_list, atoi(gts->bn), gts->gts,
                                                    kesa->currentYear(), kesa->currentMo());
  return found && found->name ? found->name : "";
}

// Finds a company insurer by its number; null when the number is empty or unknown. Inactive
// insurers are found too, although initCbxBg does not offer them.
const l_xml2_el_firma_bg2 *sv2FindBg(const l_xml2_el_firma *firma, const char *nr) {
  if (!nr || !*nr) return nullptr;
  for (const xml2_list *l = firma->bg2_list; l; l = l->next) {
    auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    // Compared as integers, so leading zeros do not matter: "07" finds "7".
    if (bg && bg->nr && atoi(bg->nr) == atoi(nr)) return bg;
  }
  return nullptr;
}

// The first 17 characters of an item, the stored form of a tariff.
QString sv2Stored(const QString &text) { return text.left(17); }

}  // namespace

// --- construction ------------------------------------------------------------------------

tevqKesaPersSv2::tevqKesaPersSv2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag)
    : tevqKesaDialog(sub, kesa, nullptr, false), correction_(flag == 1) {
  // build() comes first because setModuleFields() uses the widgets it creates. correction_ is
  // already set by the initialiser list, as build() chooses the form of the allowance fields by
  // it.
  build();
  tevqKesaPersConnectSub(sub, this);
  connectMainWindow();
  setModuleFields();
}

tevqKesaPersSv2::tevqKesaPersSv2(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false), wizard_(true) {
  // wizard_ has to be set by now: build() decides by it which selections are registered with
  // absent_.
  build();
  tevqKesaPersConnectWizard(wizard, this);
  connectMainWindow();
  setModuleFields();
}

tevqKesaPersSv2::~tevqKesaPersSv2() {
  // The widgets are children and go with the page; the split copy, the saved flag and the binder
  // are released by hand.
  l_xml2_el_personal_free(split_);
  tev_free(savedMfb_);
  delete binder_;
}

void tevqKesaPersSv2::connectMainWindow() {
  // Without a main window the page still works, but does not follow company changes or the
  // customer lock.
  if (!kesa) return;
  connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersSv2::hdlFirmaChanged);
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersSv2::hdlModInfo);
}

QLabel *tevqKesaPersSv2::addLabel(const char *text, int x, int y, int w, QWidget *buddy) {
  auto *l = new QLabel(QString::fromLatin1(text), this);
  l->setGeometry(x, y, w, 22);
  // A label may be made before its field; the percent label gets its buddy later.
  if (buddy) l->setBuddy(buddy);
  return l;
}

void tevqKesaPersSv2::build() {
  initOnlineHelp("pers:stamm:sv2", nullptr, false);
  // The binder comes first, since absent_ and the field helpers below take it.
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  split_ = sv2NewPersonal();
  auto *nav = new tevqKesaDialogNav(0, this);
  const int lw = kSv2FieldX - kSv2LabelX - 5;

  const kePersPageFields fields{this, binder_, nullptr, nullptr, nav};

  auto combo = [&](const char *help, const char *tag, int keyLen, int x, int y, int w,
                   bool navigable = true) {
    tevqKesaComboBox *c = fields.combo(help, tag, keyLen, x, y, w, navigable);
    // A default for the selections of this page; the sick-note selection replaces it further down.
    c->setTypeAhead(true, false);
    return c;
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, int x, int y, int w,
                  bool navigable = true) {
    return fields.line(help, tag, type, maxLen, x, y, w, navigable);
  };
  auto check = [&](const char *text, const char *help, const char *tag, int x, int y, int w,
                   bool navigable = true) {
    return fields.check(new tevqKesaCheckBox(text, this), help, tag, x, y, w, navigable);
  };

  cbUv_ = check("unfallversicherungspflichtig", ":cb_fl_uv", "FL_BG", kSv2LabelX, sv2RowY(0), 300);
  // Has no element name and so is not tied to the binder: its list holds entries such as
  // "<Standard>" that must not reach the record as they are. syncGtsXML2Widget and
  // syncGtsWidget2XML move its value instead.
  cbxGts_ = combo(":cbx_bg_gts", nullptr, 0, kSv2FieldX, sv2RowY(1), kSv2TableW);
  lblGts_ = addLabel("Gefahrtarifstelle:", kSv2LabelX, sv2RowY(1), lw, cbxGts_);
  pbSplit_ = new tevqKesaPushButton("Aufteilung", this);
  pbSplit_->setObjectName(QStringLiteral(":pb_bg_gts_split"));
  pbSplit_->setHelp(":pb_bg_gts_split");
  pbSplit_->setGeometry(kSv2FieldX + kSv2TableW + 5, sv2RowY(1), 85, 22);
  leStd_ = line(":le_bg_std", "BG_STD", tevQLineEdit::Dec, 8, kSv2FieldX, sv2RowY(2), 80);
  leStd_->setMaxValF(200);
  leStd_->setMinValF(0);
  leStd_->setAlignment(Qt::AlignRight);
  leStd_->setBlankIfZero(true);
  lblStd_ = addLabel("Arbeitsstunden Monat:", kSv2LabelX, sv2RowY(2), lw, leStd_);
  cbxBg_ = combo(":cbx_bg_bg", "BG_BG", 3, kSv2FieldX, sv2RowY(3), kSv2TableW);
  cbxBg_->setInsertUnknown(true);
  lblBg_ = addLabel("Berufsgenossenschaft:", kSv2LabelX, sv2RowY(3), lw, cbxBg_);

  auto *lv = new tevqKesaListView(this);
  lvVm_ = lv;
  lvVm_->setObjectName(QStringLiteral(":lv_bg_vm"));
  // Two rows and the header at a desktop's font, down to the line below.
  lvVm_->setGeometry(kSv2FieldX, sv2RowY(4), kSv2TableW, sv2RowY(7) + 4 - sv2RowY(4));
  lvVm_->setColumnCount(4);
  lvVm_->setHeaderLabels({QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("BG"),
                          QStringLiteral("Gefahrtarifstelle")});
  // Months and the insurer's number are short: the tariff's title has the
  // rest of the table's width (the columns widen for what they show).
  lvVm_->setColumnWidth(0, 45);
  lvVm_->setColumnWidth(1, 45);
  lvVm_->setColumnWidth(2, 45);
  lvVm_->header()->setStretchLastSection(true);
  addLabel("Anpassung Vormonate:", kSv2LabelX, sv2RowY(4), lw, lvVm_);
  struct {
    const char *text;
    const char *help;
    void (tevqKesaPersSv2::*slot)();
  } vmButtons[] = {{"Neu", ":pb_bg_vm_new", &tevqKesaPersSv2::on_pb_bg_vm_new},
                   {"Ändern", ":pb_bg_vm_edit", &tevqKesaPersSv2::on_pb_bg_vm_edit},
                   {"Löschen", ":pb_bg_vm_del", &tevqKesaPersSv2::on_pb_bg_vm_del}};
  int bx = kSv2FieldX + kSv2TableW + 5;
  // The buttons stand at y 114, 138 and 162, beside the table, which reaches from 114 to 196.
  int by = sv2RowY(4);
  for (auto &b : vmButtons) {
    auto *pb = new tevqKesaPushButton(b.text, this);
    pb->setObjectName(QString::fromLatin1(b.help));
    pb->setGeometry(bx, by, 85, 22);
    connect(pb, &QPushButton::clicked, this, b.slot);
    by += 24;
  }

  // The one separator look of the program: a sunken line, not a black rule.
  auto *sep = new tevQFrame(this);
  sep->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  // At y 202, between the end of the table at 196 and row 8 at 218.
  sep->setGeometry(kSv2LabelX, sv2RowY(7) + 10, 540, 4);
  cbMfb_ = check("Mehrfachbeschäftigung", ":cb_mehr", "KZ_MFB", kSv2LabelX, sv2RowY(8), 300);
  leFremd_ = line(":le_gz_fremd", "GZ_FREMD", tevQLineEdit::Amount, 7, kSv2FieldX, sv2RowY(9), 80);
  leFremd_->setMinValF(0);
  leFremd_->setMaxDecimals(2);
  leFremd_->setAlignment(Qt::AlignRight);
  leFremd_->setBlankIfZero(true);
  leFremd_->setAutoDec(kesa && kesa->config() &&
                       ke_xml_same_text(kesa->config()->fl_in_auto_dec, "1"));
  addLabel("Fremdentgelt:", kSv2LabelX, sv2RowY(9), lw, leFremd_);

  // Module field group "kug", placed from row 310 with the group "eau".
  auto *kug = new tevqKesaModuleFieldGroup("kug", this);
  // Must stay equal to the value setModuleFields() passes to placeModuleFieldGroups. From here the
  // allowance heading is at 310, its rows at 336, 362, 388 and 414, the sick-note heading at 440
  // and its row at 466.
  int y = 310;
  auto *frKug = new kePersSectionTitle(QStringLiteral("Kurzarbeitergeld (KUG)"), this);
  frKug->setGeometry(kSv2LabelX, y + 2, 540, 22);
  kug->add(frKug);
  y += kSv2RowH;
  lblKug_ = addLabel(correction_ ? "Netto Aufstockung %:" : "Netto Aufstockung:", kSv2LabelX, y,
                     lw, nullptr);
  kug->add(lblKug_);
  // The correction form has just the percentage. cbxKugAufstock_ and lblKugPercent_ are not
  // created there, so code that uses them has to check first.
  if (!correction_) {
    cbxKugAufstock_ = combo(":cbx_kug_aufstockung_netto", "FL_KUG_AUFSTOCKUNG_NETTO", 1,
                            kSv2FieldX, y, 200, false);
    cbxKugAufstock_->insertKeyItem(0, QStringLiteral("entsprechend Firmenstamm"));
    cbxKugAufstock_->insertKeyItem(1, QStringLiteral("individuell"));
    cbxKugAufstock_->insertKeyItem(2, QStringLiteral("keine Aufstockung"));
    // The percent label and its field move right by what the selection grew, or they would
    // overlap: with 30 pixels of growth the label goes from x 365 to 395 and the field from 390 to
    // 420.
    const int grown = sv2FitEntries(cbxKugAufstock_);
    kug->add(cbxKugAufstock_);
    lblKugPercent_ = addLabel("%:", kSv2FieldX + 210 + grown, y, 20, nullptr);
    kug->add(lblKugPercent_);
    leKugAufstock_ = line(":le_kug_aufstockung_netto", "KUG_AUFSTOCKUNG_NETTO",
                          tevQLineEdit::UInt, 3, kSv2FieldX + 235 + grown, y, 50, false);
    // The percentage goes with the choice "individuell"; syncControls closes the field for the
    // other two choices.
    leKugAufstock_->setRange(61, 100);
    lblKugPercent_->setBuddy(leKugAufstock_);
  } else {
    leKugAufstock_ = line(":le_kug_aufstockung_netto", "KUG_AUFSTOCKUNG_NETTO",
                          tevQLineEdit::UInt, 3, kSv2FieldX, y, 50, false);
  }
  leKugAufstock_->setAlignment(Qt::AlignRight);
  kug->add(leKugAufstock_);
  y += kSv2RowH;
  cbKugKind_ = check("Steuerklasse V/VI mit Kind bzw. Auslandskind (Leistungssatz 1)",
                     ":cb_kug_fl_kind", "FL_KUG_KIND", kSv2LabelX, y, 500, false);
  kug->add(cbKugKind_);
  y += kSv2RowH;
  cbxPva_ = combo(":cbx_pva_typ", "PVA_TYP", 1, kSv2FieldX, y, 280);
  cbxPva_->insertKeyItem(0, QString());
  cbxPva_->insertKeyItem(1, QStringLiteral("Aufhebungsvertrag geschlossen am"));
  cbxPva_->insertKeyItem(2, QStringLiteral("Kündigung ausgesprochen am"));
  cbxPva_->insertKeyItem(3, QStringLiteral("Altersrente beantragt am"));
  cbxPva_->insertKeyItem(4, QStringLiteral("Quarantäne am"));
  cbxPva_->insertKeyItem(5, QStringLiteral("Weiterbildung seit"));
  sv2FitEntries(cbxPva_);
  lblPva_ = addLabel("Personalveränderung:", kSv2LabelX, y, lw, cbxPva_);
  kug->add(lblPva_);
  kug->add(cbxPva_);
  y += kSv2RowH;
  lePvaDatum_ = line(":le_pva_datum", "PVA_DATUM", tevQLineEdit::Date, 10, kSv2FieldX, y, 90);
  lePvaDatum_->setDateFormat("%d.%m.%Y");
  if (kesa) lePvaDatum_->setDefaultYear(kesa->currentYear());
  lblPvaDatum_ = addLabel("Datum:", kSv2LabelX, y, lw, lePvaDatum_);
  kug->add(lblPvaDatum_);
  kug->add(lePvaDatum_);

  auto *eau = new tevqKesaModuleFieldGroup("eau", this);
  y += kSv2RowH;
  auto *frEau = new kePersSectionTitle(
      QStringLiteral("Elektronische Arbeitsunfähigkeitsbescheinigung (eAU)"), this);
  frEau->setGeometry(kSv2LabelX, y + 2, 540, 22);
  eau->add(frEau);
  y += kSv2RowH;
  cbxEau_ = combo(":cbx_eau_nachweis_ab", "EAU_NACHWEIS_AB", 1, kSv2FieldX, y, 200);
  // Replaces the type-ahead setting the combo helper has just made.
  cbxEau_->setTypeAhead(true, true);
  cbxEau_->setArrowSelect(false);
  cbxEau_->insertKeyItem(0, QStringLiteral("entsprechend Firmenstamm"));
  cbxEau_->insertKeyItem(1, QStringLiteral("ersten Tag"));
  cbxEau_->insertKeyItem(2, QStringLiteral("zweiten Tag"));
  cbxEau_->insertKeyItem(3, QStringLiteral("dritten Tag"));
  cbxEau_->insertKeyItem(4, QStringLiteral("vierten Tag"));
  sv2FitEntries(cbxEau_);
  // The long label wraps within the label column.
  QLabel *lblEau = addLabel("Vorlage/Nachweispflicht AU ab dem:", kSv2LabelX, y, lw, cbxEau_);
  lblEau->setWordWrap(true);
  eau->add(lblEau);
  eau->add(cbxEau_);
  // y is 466 here, which gives 560 by 506. The width takes in the button column, which ends at
  // 555.
  setMinimumSize(kSv2FieldX + kSv2TableW + 95, y + 40);
  tevqDesignLayout::setRowPitch(this, kSv2RowH);

  // Selection fields without an empty item and check boxes: an absent
  // element stays absent until someone chooses.
  if (!wizard_) {  // a new employee gets the items the wizard shows
    if (cbxKugAufstock_) absent_->add(cbxKugAufstock_, "FL_KUG_AUFSTOCKUNG_NETTO");
    absent_->add(cbxEau_, "EAU_NACHWEIS_AB");
    absent_->add(cbxPva_, "PVA_TYP");
  }
  // Unlike the selections above, the check boxes are registered in the wizard as well.
  absent_->add(cbUv_, "FL_BG");
  absent_->add(cbMfb_, "KZ_MFB");
  absent_->add(cbKugKind_, "FL_KUG_KIND");

  if (kesa && kesa->currentFirma()) {
    // Only a first filling. syncXML2Widgets builds the tariff list again once the insurer of a
    // record is shown, while the insurer list stays until the company changes.
    initCbxGts(kesa, cbxGts_, binder_, cbxBg_, false);
    initCbxBg(kesa, cbxBg_);
  }

  // clicked, unlike toggled, is not sent when code sets the box, so filling the page does not
  // start the slot. The same holds for the multiple-employment box below.
  connect(cbUv_, &QAbstractButton::clicked, this, &tevqKesaPersSv2::on_cb_bg_fl_uv);
  connect(cbxGts_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersSv2::on_cbx_bg_gts_item_activated);
  connect(pbSplit_, &QPushButton::clicked, this, &tevqKesaPersSv2::on_pb_bg_gts_split);
  connect(cbxBg_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersSv2::on_cbx_bg_item_activated);
  connect(cbMfb_, &QAbstractButton::clicked, this, &tevqKesaPersSv2::on_cb_mfb);
  if (cbxKugAufstock_)
    connect(cbxKugAufstock_, &tevqKesaComboBox::item_activated, this,
            &tevqKesaPersSv2::on_cbx_kug_aufstock_netto_activated);
  connect(cbxPva_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersSv2::on_cbx_pva_typ_activated);
}

void tevqKesaPersSv2::setModuleFields() {
  TEVQ_ASSERT(kesa);
  TEVQ_ASSERT(kesa->config());
  // Hides the insurer and the hours when their module is off. The widgets stay bound, so the
  // binder still carries their values.
  const bool multi = kesa->isModuleActivate("bg_multi");
  const bool std = kesa->isModuleActivate("bg_std");
  lblBg_->setVisible(multi);
  cbxBg_->setVisible(multi);
  lblStd_->setVisible(std);
  leStd_->setVisible(std);
  // The same start row as in build().
  placeModuleFieldGroups(310);
}

QWidget *tevqKesaPersSv2::boundWidget(const char *tag) const { return binder_->lookupWidget(tag); }

void tevqKesaPersSv2::setState(QWidget *w, bool on) { setInputApplies(w, on); }

// --- hazard-tariff helpers -----------------------------------------------------------------

void tevqKesaPersSv2::initCbxBg(tevqKesaIf *kesa, tevqKesaComboBox *cbx) {
  const bool hasFirma = kesa && kesa->currentFirma();
  TEVQ_ASSERT(hasFirma);
  cbx->clear();
  cbx->insertItem("");
  for (const xml2_list *l = kesa->currentFirma()->bg2_list; l; l = l->next) {
    auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    if (!bg || sv2IsOn(bg->fl_inaktiv)) continue;
    // An insurer without Betriebsnummer is shown without one.
    std::string text = std::string(bg->bn ? bg->bn : "") + " " +
                       (bg->adr && bg->adr->name ? bg->adr->name : "");
    // The key is the insurer's number within the company, which sv2FindBg looks up, while the text
    // shows the Betriebsnummer and name.
    cbx->insertStrKeyItem(bg->nr, QString::fromLatin1(text.c_str()));
  }
}

// Builds the first entry of the tariff list, for example "<Standard: Büro>" when the insurer's
// default tariff is named Büro, or plain "<Standard>" when no insurer, default or name is found.
// The result points to a buffer of the thread that the next call overwrites, so it has to be used
// or copied at once.
const char *tevqKesaPersSv2::buildGtsStandardText(tevqKesaIf *kesa, tevqKesaXml *binder,
                                                  QWidget *bgCombo) {
  thread_local char buf[1024];
  std::string text = "<Standard";
  const l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  const l_xml2_el_firma_bg2 *bg = nullptr;
  bool ok = true;
  // With exactly one insurer the company leaves no choice, so that one is taken whatever the
  // selection shows. With several, the selected one counts.
  if (firma && firma->bg2_list && !firma->bg2_list->next) {
    bg = static_cast<const l_xml2_el_firma_bg2 *>(firma->bg2_list->v);
  } else if (firma && binder && bgCombo) {
    char *nr = nullptr;
    // Reads this one widget into nr without a record; the string is freed below on both paths.
    if (binder->syncWidgets2XML(nullptr, bgCombo, &nr) != 0) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      ok = false;
    } else {
      bg = sv2FindBg(firma, nr);
    }
    tev_free(nr);
  }
  if (ok && bg) {
    for (const xml2_list *l = bg->gts_list; l; l = l->next) {
      auto *gts = static_cast<const l_xml2_el_firma_bg2_gts *>(l->v);
      // The first tariff flagged as default decides, even when the catalogue has no name for it.
      if (!gts || !sv2IsOn(gts->fl_default)) continue;
      const std::string name = sv2GtsName(kesa, gts);
      if (!name.empty()) text += ": " + name;
      break;
    }
  }
  text += ">";
  std::snprintf(buf, sizeof buf, "%s", text.c_str());
  return buf;
}

// Rebuilds the tariff list and loses the selection, so callers save the stored form before and
// restore it after. Listed are the tariffs of all company insurers, not just of the selected one;
// bgCombo only influences the standard entry.
void tevqKesaPersSv2::initCbxGts(tevqKesaIf *kesa, tevqKesaComboBox *cbx, tevqKesaXml *binder,
                                 QWidget *bgCombo, bool splitMode) {
  TEVQ_ASSERT(kesa);
  const l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);
  cbx->clear();
  // Counted over all insurers, as a split may be offered only where there are at least two tariffs
  // to divide between.
  int tariffs = 0;
  for (const xml2_list *l = firma->bg2_list; l; l = l->next)
    if (auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(l->v))
      tariffs += tev_xml2_el_list_count(bg->gts_list);
  if (splitMode) {
    // In split mode the list has neither the standard nor the split entry, only an empty one
    // before the tariffs.
    cbx->insertItem("");
  } else {
    cbx->insertItem(binder && bgCombo ? buildGtsStandardText(kesa, binder, bgCombo) : "");
    if (tariffs > 1) cbx->insertItem("<Aufteilung>");
  }
  for (const xml2_list *l = firma->bg2_list; l; l = l->next) {
    auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    if (!bg) continue;
    for (const xml2_list *t = bg->gts_list; t; t = t->next) {
      auto *gts = static_cast<const l_xml2_el_firma_bg2_gts *>(t->v);
      if (!gts) continue;
      char item[512];
      // The fixed widths make the stored key: 8 characters, a colon and 8 characters are the 17
      // that sv2Stored keeps. Betriebsnummer 12345678 with tariff 0101 gives "12345678:0101" and
      // four blanks, then the name. Changing this format would stop stored tariffs from being
      // found.
      std::snprintf(item, sizeof item, "%8s:%-8s %s", gts->bn ? gts->bn : "",
                    gts->gts ? gts->gts : "", sv2GtsName(kesa, gts).c_str());
      cbx->insertItem(item);
    }
  }
}

// Selects the entry for a stored tariff; 0 when found, 1 when not. An empty value selects the
// empty or the "<Standard" entry, whichever comes first.
int tevqKesaPersSv2::syncGtsXML2Widget(tevqKesaComboBox *cbx, const char *value,
                                       bool addUnlisted) {
  const bool empty = !value || !*value;
  const QString v = QString::fromLatin1(value ? value : "");
  // The second pass runs only after an unlisted value has been added, and then finds that new
  // entry.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < cbx->count(); ++i) {
      const QString text = cbx->itemText(i);
      // The comparison is exact, including the blanks that pad the tariff to eight characters.
      const bool match = empty ? (text.isEmpty() || text.startsWith(QStringLiteral("<Standard")))
                               : sv2Stored(text) == v;
      if (match) {
        cbx->setCurrentIndex(i);
        return 0;
      }
    }
    if (pass > 0 || empty || !addUnlisted) break;
    // Keeps a stored tariff the company does not list, which would otherwise be lost with the next
    // write.
    cbx->insertItem(value);
  }
  tevq_err("%s: unknown combo selection '%s'", TEV_LOC, value ? value : "");
  return 1;
}

// The reverse of syncGtsXML2Widget. The old *out is freed first, so it must be null or a heap
// string; the new one belongs to the caller.
int tevqKesaPersSv2::syncGtsWidget2XML(tevqKesaComboBox *cbx, char **out) {
  tev_free(*out);
  *out = nullptr;
  const QString text = cbx->currentText();
  // The standard and the empty entry are stored as null, so the employee follows the company's
  // default. "<Aufteilung>" has 12 characters and is stored whole.
  if (!text.isEmpty() && !text.startsWith(QStringLiteral("<Standard")))
    *out = tev_strdup(sv2Stored(text).toLatin1().constData());
  return 0;
}

// --- page protocol -------------------------------------------------------------------------

void tevqKesaPersSv2::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  // An earlier receiver has already failed, so the page is left as it is.
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // Without a record an empty one is shown, which clears what the previous employee left in the
  // widgets.
  l_xml2_el_personal *empty = p ? nullptr : sv2NewPersonal();
  if (binder_->syncXML2Widgets(p ? p : empty) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
    l_xml2_el_personal_free(empty);
    return;
  }
  l_xml2_el_personal_free(empty);
  absent_->filled(p);
  if (kesa && kesa->currentFirma()) {
    // Only after the binder has filled the insurer, because the standard entry is made from that
    // selection.
    initCbxGts(kesa, cbxGts_, binder_, cbxBg_, false);
  } else {
    // Without company record the stored tariff is only kept.
    cbxGts_->clear();
    cbxGts_->insertItem("");
  }
  if (syncGtsXML2Widget(cbxGts_, p ? p->bg_gts : nullptr, true) != 0) {
    tevq_err("%s: syncGtsXML2Widget() fails", TEV_LOC);
    fail = true;
  }

  // No record or a deleted one can only be looked at.
  bool ro = !pu || !p || tevqKesaPersSvIsSet(p->is_del);
  if (kesa && kesa->isPlenk() &&
      (kesa->userIsRoot() || !kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED)))
    ro = true;
  setReadOnly(ro);
  // Type 0 opens all inputs. For other types everything is closed first and only the listed fields
  // are opened again; syncControls at the end then applies the dependencies between fields.
  if (readOnly() || !pu || pu->type == 0) {
    setInputsEnabled(!readOnly());
  } else {
    setInputsEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cbUv_, cbxGts_, pbSplit_, leStd_, cbMfb_,
                                                       leFremd_, lblKug_, leKugAufstock_,
                                                       cbKugKind_})
      setState(w, true);
  }

  tev_free(savedMfb_);
  savedMfb_ = nullptr;
  // Follows the general enabling above, which would otherwise undo the lock.
  if (pu && pu->type == 0) kundeQuellmarkDorvinSync(tevqKesaPersDorvin::dorvinIsImported(pu));
  // The split parts are copied out of the record. The split dialog changes this copy, and the
  // record gets it only in syncWidgets2XML.
  l_xml2_el_personal_free(split_);
  split_ = sv2NewPersonal();
  if (p) {
    for (auto f : kSv2SplitFields) ke_xml_set_text(&(split_->*f), p->*f);
    // The value on_cb_mfb returns to when the user declines the change.
    ke_xml_set_text(&savedMfb_, p->kz_mfb);
  }
  lvVm_->clear();
  // Comes last, as it reads the boxes and the tariff selection filled above.
  syncControls();
}

void tevqKesaPersSv2::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  // The lines below use pu->p unchecked and rely on this call to turn away a failed or missing
  // record.
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
  if (syncGtsWidget2XML(cbxGts_, &pu->p->bg_gts) != 0) {
    tevq_err("%s: syncGtsWidget2XML() fails", TEV_LOC);
    fail = true;
    return;
  }
  // Written whatever tariff is selected, so the parts of a split are kept when the selection moves
  // away from "<Aufteilung>".
  for (auto f : kSv2SplitFields) ke_xml_set_text(&(pu->p->*f), split_->*f);
}

void tevqKesaPersSv2::onValidate(bool &fail) {
  // Keeps a failure that another page has already reported.
  if (fail) return;
  fail = validateFails();
}

void tevqKesaPersSv2::onValidatePage(QWidget *page, bool &fail) {
  // A null page addresses every page; a request for another page is ignored.
  if (page && page != this) return;
  onValidate(fail);
}

void tevqKesaPersSv2::syncControls() {
  // A page that may only be read marks what does not apply too.
  const bool uv = cbUv_->isChecked();
  for (QWidget *w : std::initializer_list<QWidget *>{cbxGts_, leStd_, cbxBg_, lblBg_, lblStd_,
                                                     lblGts_, lblPva_, cbxPva_, lblPvaDatum_,
                                                     lePvaDatum_})
    setState(w, uv);
  // Has to match the entry text of initCbxGts letter for letter, or the split button never opens.
  setState(pbSplit_, uv && cbxGts_->currentText() == QStringLiteral("<Aufteilung>"));
  setState(leFremd_, cbMfb_->isChecked());
  // The correction form has no selection to depend on, so its percentage keeps the state it got
  // when the page was filled.
  if (!correction_ && cbxKugAufstock_ && kesa && kesa->isModuleActivate("kug")) {
    const bool own = cbxKugAufstock_->currentText().contains(QStringLiteral("individuell"));
    setState(lblKugPercent_, own);
    setState(leKugAufstock_, own);
  }
}

void tevqKesaPersSv2::kundeQuellmarkDorvinSync(bool imported) {
  // A read-only page is left alone, since unlocking would open fields on it.
  if (readOnly() || !kesa || !kesa->isModuleActivate("kunde_quellmark")) return;
  tevqKesaPersDorvin::dorvinLockWidgets(imported ? 3 : 2, binder_, nullptr);
}

void tevqKesaPersSv2::hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data) {
  // The customer lock comes from the page "Extras 2" without a container.
  const bool mine = w == getContainer() || (info == TEVQ_KESA_MOD_INFO_DORVIN_IMP && !w);
  if (!mine || info != TEVQ_KESA_MOD_INFO_DORVIN_IMP) return;
  // For this message data has to point to a bool: true when the customer was imported.
  TEVQ_ASSERT(data);
  kundeQuellmarkDorvinSync(*static_cast<bool *>(data));
}

void tevqKesaPersSv2::hdlFirmaChanged(int flags) {
  if (flags & 2) return;
  if (!kesa || !kesa->currentFirma()) return;
  char *gts = nullptr;
  char *bg = nullptr;
  // Both selections are saved before the lists are cleared. The order after that matters: refill
  // and restore the insurer, then build the tariff list, whose standard entry reads the insurer,
  // and last restore the tariff.
  syncGtsWidget2XML(cbxGts_, &gts);
  if (binder_->syncWidgets2XML(nullptr, cbxBg_, &bg) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  } else {
    initCbxBg(kesa, cbxBg_);
    if (binder_->syncXML2Widgets(nullptr, cbxBg_, &bg) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    } else {
      initCbxGts(kesa, cbxGts_, binder_, cbxBg_, false);
      if (syncGtsXML2Widget(cbxGts_, gts, true) != 0) {
        tevq_err("%s: syncGtsXML2Widget() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
    }
  }
  // Reached on the failure paths too, so the saved strings are always released and the controls
  // brought up to date.
  tev_free(gts);
  tev_free(bg);
  syncControls();
}

void tevqKesaPersSv2::hdlKNavigateTo(tevqKesaKNav *nav) {
  // A part of the split hazard tariff opens the split dialog.
  bool split = false;
  tevqKesaPersNavigateTo(nav, this, [&](const char *stepTag) -> QWidget * {
    const std::string tag = stepTag ? stepTag : "";
    // Only the tariff elements of the four parts lead to the dialog; the BG_GTS_SPLIT1_P kind goes
    // through the binder lookup like other names.
    split = tag == "BG_GTS_SPLIT1_GTS" || tag == "BG_GTS_SPLIT2_GTS" ||
            tag == "BG_GTS_SPLIT3_GTS" || tag == "BG_GTS_SPLIT4_GTS";
    if (split) return this;
    // The tariff selection is not bound, so it is named here by hand.
    return tag == "BG_GTS" ? cbxGts_ : binder_->lookupWidget(tag.c_str());
  });
  // Opened only after the navigation has returned, not from within its callback.
  if (split) on_pb_bg_gts_split();
}

// --- slots ---------------------------------------------------------------------------------

void tevqKesaPersSv2::on_pb_bg_gts_split() {
  auto *dlg = new tevqKesaPersBgGtsSplit(this, kesa, split_);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersBgGtsSplit", TEV_LOC)) {
    delete dlg;
    return;
  }
  // Only result 1 takes the entries into split_; otherwise the copy stays as it was. The record is
  // not touched here.
  if (tevq_execDialog(dlg) == 1 && dlg->syncWidgets2XML(split_) != 0) {
    tevq_err("%s: unrecoverable Error - abort", TEV_LOC);
    TEVQ_ASSERT(0);
  }
  dlg->close();
  delete dlg;
  raise();
  activateWindow();
}

void tevqKesaPersSv2::on_cb_bg_fl_uv() { syncControls(); }

void tevqKesaPersSv2::on_cbx_bg_gts_item_activated(const QString &) { syncControls(); }

void tevqKesaPersSv2::on_cbx_kug_aufstock_netto_activated(const QString &) { syncControls(); }

void tevqKesaPersSv2::on_cbx_pva_typ_activated(const QString &) { syncControls(); }

void tevqKesaPersSv2::on_cbx_bg_item_activated(const QString &) {
  // Ignores changes the binder makes while it fills the page; syncXML2Widgets rebuilds the tariff
  // list itself.
  if (binder_->isSyncing() || !kesa || !kesa->currentFirma()) return;
  char *gts = nullptr;
  // The tariff is kept across the rebuild. Someone on the standard entry has null here and lands
  // on the standard entry again, now with the default tariff of the new insurer.
  syncGtsWidget2XML(cbxGts_, &gts);
  initCbxGts(kesa, cbxGts_, binder_, cbxBg_, false);
  if (syncGtsXML2Widget(cbxGts_, gts, true) != 0) {
    tevq_err("%s: syncGtsXML2Widget() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  tev_free(gts);
  syncControls();
}

void tevqKesaPersSv2::on_cb_mfb() {
  if (binder_->isSyncing()) return;
  // Without advanced input other fields are not changed; only the enabling follows the box.
  if (!kesa || !kesa->advInputEnabled()) {
    syncControls();
    return;
  }
  // The rule works on a scratch record filled from the page, so nothing shown changes until the
  // user agrees.
  l_xml2_el_personal *scratch = sv2NewPersonal();
  if (binder_->syncWidgets2XML(scratch) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    l_xml2_el_personal_free(scratch);
    return;
  }
  std::string names;
  // Changes the dependent fields in scratch and collects their names for the question; no names
  // means there is nothing to ask.
  tevqKesaPersSv2CascadeMfb(scratch, &names);
  bool apply = true;
  // The wizard applies the changes without asking. Elsewhere only the answer 12 applies them, and
  // any other result puts the box back.
  if (!names.empty() && !wizard_)
    apply = tevq_ask(nullptr, "Abbrechen", "Ja, Felder ändern", 2,
                     "Bei dieser Änderung des Status der Mehrfachbeschäftigung werden auch andere "
                     "Felder (%s) verändert.\n\nSind Sie sicher, dass Sie den Status "
                     "Mehrfachbeschäftigung ändern wollen?",
                     names.c_str()) == 12;
  if (apply) {
    // Without names the page already shows what scratch holds, so it is not filled again.
    if (!names.empty() && binder_->syncXML2Widgets(scratch) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    // The accepted state becomes the one a later refusal returns to.
    ke_xml_set_text(&savedMfb_, scratch->kz_mfb);
  } else {
    // The binder takes the address of a string, so it gets a copy and savedMfb_ stays untouched.
    // Null shows the box as for an absent element.
    char *v = savedMfb_ ? tev_strdup(savedMfb_) : nullptr;
    if (binder_->syncXML2Widgets(nullptr, cbMfb_, &v) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    tev_free(v);
  }
  l_xml2_el_personal_free(scratch);
  // After both outcomes, since the box may have gone back and the Fremdentgelt field depends on
  // it.
  syncControls();
}

void tevqKesaPersSv2::on_pb_bg_vm_new() {}

void tevqKesaPersSv2::on_pb_bg_vm_edit() {}

void tevqKesaPersSv2::on_pb_bg_vm_del() {}
