/*
 * Builds the social-insurance page of an employee and keeps its fields consistent with one
 * another. A binder ties the fields to tags of the employee record, fills them from it and writes
 * them back; birth details have no field here and travel beside it as strings. When a choice
 * affects others, a slot writes the fields into a scratch record, lets a rule function work on
 * that, asks the clerk where needed and then takes over the result or restores the last accepted
 * value. Most slots ignore changes the binder makes while it is filling, and the enabling rules
 * run again after a cascade. New insurers go into the company record, which is saved at once and
 * rolled back if that fails.
 */
#include "tevqKesaPersSv.h"

#include <QFontMetrics>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <QLabel>

#include "ke_pers_combo_room.h"
#include "ke_pers_mandatory_choice.h"
#include "ke_pers_dialog_steps.h"
#include "keNumberForm.h"
#include "ke_k_nav.h"
#include "ke_personal_code_text.h"
#include "ke_pers_page_fields.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "pers_userdata.h"
#include "ke_pers_section_title.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersDeuvGeb.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersSvRules.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevqDesignLayout.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_widgets.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_xml2_desc.h"

namespace {

// Layout of the page: two columns of labelled rows, below the person group,
// which has a row of its own across both (its texts are long). The right
// column starts with its title beside the insurer; its rows follow the
// person group (svRightRowY).
constexpr int kSvRowH = 26;
constexpr int kSvLeftLabelX = 10;
constexpr int kSvLeftFieldX = 155;
constexpr int kSvLeftW = 130;
constexpr int kSvRightLabelX = 315;
constexpr int kSvRightFieldX = 495;
constexpr int kSvRightW = 155;
// Row 0 starts at y = 10 and each further one 26 lower, so row 2 is at 62.
int svRowY(int row) { return 10 + row * kSvRowH; }
// One row lower than the left column's row of the same number, because the person group takes left
// row 1 across both columns. Right row 1 is thus left row 2, at y = 62, and the last one used, 16,
// is left row 17, at y = 452.
int svRightRowY(int row) { return svRowY(row + 1); }
// A label longer than the others of its column wraps within the column's
// label width: its field stands on the column's field line and the label
// does not move the other fields on.
QLabel *svWrapped(QLabel *label) {
  label->setWordWrap(true);
  return label;
}

// The keys of a contribution group that the year and the modules offer.
void svFillKeyItems(tevqKesaIf *kesa, tevqKesaComboBox *cbx, const ke_personal_sv_key *items) {
  const int year = kesa ? kesa->currentYear() : 0;
  for (const ke_personal_sv_key *it = items; it->text; ++it) {
    // The limit is exclusive: an item with beforeYear 2005 is offered for 2004 but not for 2005,
    // and 0 means no limit. Without a kesa the year is 0, so no item is dropped for its year,
    // while items bound to a module are.
    if (it->beforeYear && year >= it->beforeYear) continue;
    if (it->module && !(kesa && kesa->isModuleActivate(it->module))) continue;
    cbx->insertKeyItem(it->key, QString::fromLatin1(it->text));
  }
}

// An absent element counts as off.
bool svIsOn(const char *v) { return v && ke_xml_same_text(v, "on"); }

// Replaces an owned string by a copy. An empty source is stored as null, so later tests need not
// tell empty from absent. The old string is freed before the source is read: src must not point
// into it.
void svReplace(char **dst, const char *src) {
  tev_free(*dst);
  *dst = (src && *src) ? tev_strdup(src) : nullptr;
}

// A scratch employee record freed with the scope.
struct SvScratch {
  // The record belongs to this object. It must not be copied, since both copies would free the
  // same record; it is used as a local or behind a unique_ptr.
  l_xml2_el_personal *p =
      static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ~SvScratch() { l_xml2_el_personal_free(p); }
};

}  // namespace

// --- construction ------------------------------------------------------------------------

tevqKesaPersSv::tevqKesaPersSv(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, nullptr, false) {
  // build() comes first because setModuleFields() dereferences fields that are created there.
  // setModuleFields() also asserts a kesa with its configuration, although build() itself copes
  // without one.
  build();
  tevqKesaPersConnectSub(sub, this);
  connectMainWindow();
  setModuleFields();
}

tevqKesaPersSv::tevqKesaPersSv(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false), wizard_(true) {
  // wizard_ is already set by the initializer list at this point. build() needs it, as it decides
  // whether the selection fields are registered as possibly absent.
  build();
  tevqKesaPersConnectWizard(wizard, this);
  connectMainWindow();
  setModuleFields();
}

tevqKesaPersSv::~tevqKesaPersSv() {
  // These strings are owned by the page. A further saved string needs its place in this list, or
  // it leaks with the page.
  for (char **c : {&savedKk_, &savedKk2_, &savedPgrp_, &savedKv_, &savedMinvors_, &gebName_,
                   &gebOrt_, &gebLand_}) {
    tev_free(*c);
    *c = nullptr;
  }
  delete binder_;
}

void tevqKesaPersSv::connectMainWindow() {
  if (!kesa) return;
  connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersSv::hdlFirmaChanged);
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersSv::hdlModInfo);
}

QLabel *tevqKesaPersSv::addLabel(const char *text, int x, int y, int w, QWidget *buddy) {
  auto *l = new QLabel(QString::fromLatin1(text), this);
  l->setGeometry(x, y, w, 22);
  if (buddy) {
    l->setBuddy(buddy);
    // setState() finds the label here and greys it together with its field. Most check boxes carry
    // their own text and have no entry.
    labels_.insert(buddy, l);
  }
  return l;
}

void tevqKesaPersSv::build() {
  initOnlineHelp("pers:stamm:sv", nullptr, false);
  // The binder has to exist before the first field, because the helpers below register each field
  // with it under its tag. absent_ works on the same binder and is therefore made after it.
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  auto *nav = new tevqKesaDialogNav(23, this);
  // The year is read once, so the layout stays that of the year in which the page was built.
  // Without a kesa it is 0 and the page takes its oldest form: pension keys from before 2005, the
  // levy as a text field and no number of children.
  const int year = kesa ? kesa->currentYear() : 0;
  auto module = [this](const char *m) { return kesa && kesa->isModuleActivate(m); };

  const kePersPageFields fields{this, binder_, nullptr, nullptr, nav};

  auto combo = [&](const char *help, const char *tag, int keyLen, int keyMode, bool addUnknown,
                   int x, int y, int w, bool navigable = true) {
    tevqKesaComboBox *c = fields.combo(help, tag, keyLen, x, y, w, navigable);
    c->setKeyMode(keyMode);
    c->setInsertUnknown(addUnknown);
    return c;
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, int x, int y, int w,
                  bool navigable = true) {
    return fields.line(help, tag, type, maxLen, x, y, w, navigable);
  };
  auto check = [&](const char *text, const char *help, const char *tag, int x, int y, int w) {
    return fields.check(new tevqKesaCheckBox(text, this), help, tag, x, y, w);
  };
  // An amount from 0 to max with two decimals. The seven characters are just what 9999.99 needs
  // with its separator, so a larger maximum needs a longer field as well.
  auto amount = [&](const char *help, const char *tag, double max, int x, int y) {
    tevqKesaLineEdit *le = line(help, tag, tevQLineEdit::Amount, 7, x, y, 80);
    le->setMaxValF(max);
    le->setMinValF(0);
    le->setMaxDecimals(2);
    le->setBlankIfZero(true);
    le->setAlignment(Qt::AlignRight);
    le->setAutoDec(kePersAutoDec(kesa));
    return le;
  };
  // Label widths that end 5 pixels before the field column: 155 - 10 - 5 = 140 on the left and 495
  // - 315 - 5 = 175 on the right.
  const int lw = kSvLeftFieldX - kSvLeftLabelX - 5;
  const int rw = kSvRightFieldX - kSvRightLabelX - 5;

  // Left column: insurer, person group, identity and activity.
  cbxKk_ = combo(":cbx_kk", "KK", 3, 1, true, kSvLeftFieldX, svRowY(0), kSvLeftW);
  cbxKk_->setTypeAhead(true, false);
  addLabel("Krankenkasse:", kSvLeftLabelX, svRowY(0), lw, cbxKk_);
  cbxPgrp_ = combo(":cbx_pgrp", "PGRP", 3, 1, true, kSvLeftFieldX, svRowY(1),
                   kSvRightFieldX + kSvRightW - kSvLeftFieldX);
  cbxPgrp_->setTypeAhead(true, false);
  addLabel("Personengruppe:", kSvLeftLabelX, svRowY(1), lw, cbxPgrp_);
  // Wide enough for the twelve characters of the number at a large font too.
  leSvnr_ = line(":le_sv_nummer", "SVNR", tevQLineEdit::Text, 12, kSvLeftFieldX, svRowY(2), kSvLeftW);
  leSvnr_->setUpperCase(true);
  // A number of the wrong form or check digit is marked when it is left.
  keSvnrForm(leSvnr_);
  addLabel("Versicherungsnummer:", kSvLeftLabelX, svRowY(2), lw, leSvnr_);
  pbOhneSvnr_ = new tevqKesaPushButton("bei unbekannter Versicherungsnummer ...", this);
  pbOhneSvnr_->setObjectName(QStringLiteral(":pb_ohne_svnr"));
  pbOhneSvnr_->setGeometry(kSvLeftLabelX, svRowY(3), kSvLeftFieldX + kSvLeftW - kSvLeftLabelX, 22);
  cbxNation_ = combo(":cbx_nation", "NATION", 3, 1, true, kSvLeftFieldX, svRowY(4), kSvLeftW);
  cbxNation_->setTypeAhead(true, false);
  addLabel("Staatsangehörigkeit:", kSvLeftLabelX, svRowY(4), lw, cbxNation_);
  cbxSex_ = combo(":cbx_sex", "SEX", 1, 2, false, kSvLeftFieldX, svRowY(5), 60);
  // No sex chosen yet: an empty item (the record holds "", as for key 9).
  cbxSex_->insertItem("");
  // on_le_svnr() selects by these keys, so 0 has to stay M and 1 has to stay W.
  cbxSex_->insertKeyItem(0, QStringLiteral("M"));
  cbxSex_->insertKeyItem(1, QStringLiteral("W"));
  addLabel("Geschlecht:", kSvLeftLabelX, svRowY(5), lw, cbxSex_);
  leAngtt1_ =
      line(":le_angtt1", "ANG_TT1_2010", tevQLineEdit::UInt, 5, kSvLeftFieldX, svRowY(6), 60);
  leAngtt2_ =
      line(":le_angtt2", "ANG_TT2_2010", tevQLineEdit::UInt, 4, kSvLeftFieldX + 65, svRowY(6), 50);
  for (tevqKesaLineEdit *le : {leAngtt1_, leAngtt2_}) {
    le->setPadLeft();
    le->setPadChar('0');
  }
  addLabel("Tätigkeitsschlüssel:", kSvLeftLabelX, svRowY(6), lw, leAngtt1_);
  pbAngtt_ = new tevqKesaPushButtonWizard(this);
  pbAngtt_->setObjectName(QStringLiteral(":pb_angtt"));
  pbAngtt_->setGeometry(kSvLeftFieldX + 120, svRowY(6), 26, 22);
  pbAngtt_->setHelp(":pb_angtt");
  leTaet1Alt_ =
      line(":le_taet1_alt", "ANG_TT1", tevQLineEdit::UInt, 3, kSvLeftFieldX, svRowY(7), 40, false);
  leTaet2Alt_ = line(":le_taet2_alt", "ANG_TT2", tevQLineEdit::UInt, 2, kSvLeftFieldX + 45,
                     svRowY(7), 30, false);
  for (tevqKesaLineEdit *le : {leTaet1Alt_, leTaet2Alt_}) {
    le->setPadLeft();
    le->setPadChar('0');
    le->setEditable(false);
  }
  QLabel *alt = addLabel("alt:", kSvLeftLabelX, svRowY(7), lw, leTaet1Alt_);
  // Hidden but still created and bound: ANG_TT1 and ANG_TT2 keep their fields in the binder in the
  // later years too.
  if (year >= 2012) {
    alt->hide();
    leTaet1Alt_->hide();
    leTaet2Alt_->hide();
  }
  leAngttText_ = line(":le_angtt_text", "ANG_TT_TEXT", tevQLineEdit::Text, 30, kSvLeftFieldX,
                      svRowY(8), kSvLeftW, false);
  lblAngttText_ = addLabel("Tätigkeit:", kSvLeftLabelX, svRowY(8), lw, leAngttText_);
  cbxStatus_ = combo(":cbx_deuv_status_kz", "DEUV_STATUS_KZ", 1, 1, false, kSvLeftFieldX,
                     svRowY(9), kSvLeftW);
  // Key 0 with its meaning: the clerk reads what is chosen.
  kePersFillCodeItems(cbxStatus_, ke_personal_deuv_status_kz);
  addLabel("Status-Kennzeichen:", kSvLeftLabelX, svRowY(9), lw, cbxStatus_);
  cbRent_ = check("Rentner", ":cb_rent", "KZ_RENTNER", kSvLeftFieldX, svRowY(10), kSvLeftW);
  cbxKk2_ = combo(":cbx_kk2", "KK2", 3, 1, true, kSvLeftFieldX, svRowY(11), kSvLeftW);
  cbxKk2_->setTypeAhead(true, false);
  addLabel("Krankenkasse eAU:", kSvLeftLabelX, svRowY(11), lw, cbxKk2_);

  // Right column: contribution keys.
  const int rightW = kSvRightFieldX + kSvRightW - kSvRightLabelX;
  auto *frSv = new kePersSectionTitle(QStringLiteral("SV-Berechnung"), this);
  frSv->setGeometry(kSvRightLabelX, svRowY(0), rightW, 22);
  // The table holds the addresses of the member pointers, so that the loop can create each box and
  // store it in its member. The items are filled in after the loop, when all four exist.
  struct {
    tevqKesaComboBox **cbx;
    const char *label;
    const char *help;
    const char *tag;
  } keys[] = {{&cbxKv_, "Krankenversicherung:", ":cbx_kv", "KV"},
              {&cbxRv_, "Rentenversicherung:", ":cbx_rv", "RV"},
              {&cbxAv_, "Arbeitslosenversich.:", ":cbx_av", "AV"},
              {&cbxPv_, "Pflegeversicherung:", ":cbx_pv", "PV"}};
  int r = 1;
  for (auto &k : keys) {
    // A stored key the year no longer offers is shown as it is, so that the
    // employee opens and a valid key can be chosen.
    *k.cbx = combo(k.help, k.tag, 1, 2, true, kSvRightFieldX, svRightRowY(r), kSvRightW);
    (*k.cbx)->setTypeAhead(true, true);
    (*k.cbx)->setArrowSelect(false);
    addLabel(k.label, kSvRightLabelX, svRightRowY(r), rw, *k.cbx);
    ++r;
  }
  svFillKeyItems(kesa, cbxKv_, ke_personal_sv_kv);
  // Payroll year 2004 still gets the older list of pension keys, 2005 the current one.
  svFillKeyItems(kesa, cbxRv_, year < 2005 ? ke_personal_sv_rv_before_2005 : ke_personal_sv_rv);
  svFillKeyItems(kesa, cbxAv_, ke_personal_sv_av);
  svFillKeyItems(kesa, cbxPv_, ke_personal_sv_pv);
  // The common value of the unemployment insurance is shown whole.
  kePersRoomForEntry(cbxAv_, cbxAv_->itemText(cbxAv_->findText(
                                 QStringLiteral(" Arbeitslosenversicherung"), Qt::MatchEndsWith)));
  // Wider than the field column: it starts below the labels.
  cbPvKzK_ = check("Kinder (kein PV Zuschlag)", ":cb_pv_kz_k", "PV_KZ_K", kSvRightLabelX,
                   svRightRowY(5), rightW);
  cbxAnzKinder_ = combo(":cbx_pv_anz_kinder", "PV_ANZ_KINDER", 0, 0, true, kSvRightFieldX,
                        svRightRowY(6), 60);
  cbxAnzKinder_->setArrowSelect(false);
  // The empty item has to stay first: on_cb_pv_kz_k() clears the number by choosing index 0. That
  // slot also reads the number from the item's text, so the items must remain plain digits.
  for (const char *n : {"", "0", "1", "2", "3", "4", "5"}) cbxAnzKinder_->insertItem(n);
  lblAnzKinder_ = svWrapped(
      addLabel("Anzahl (PV Beitragsabschlag):", kSvRightLabelX, svRightRowY(6), rw, cbxAnzKinder_));
  // As with the old activity key, the field is hidden for earlier years and stays bound to its
  // tag.
  if (year < 2023) {
    lblAnzKinder_->hide();
    cbxAnzKinder_->hide();
  }
  cbxGz_ = combo(":cbx_gz", "KZ_GZ", 1, 1, false, kSvRightFieldX, svRightRowY(7), kSvRightW);
  cbxGz_->setTypeAhead(true, false);
  // With module "itsg" an existing case, else yes except the pension insurance.
  kePersFillCodeItems(cbxGz_, ke_personal_kz_gz, module("itsg") ? "2" : "3");
  addLabel("Übergangsbereich:", kSvRightLabelX, svRightRowY(7), rw, cbxGz_);
  // The tag UML has one field, whose kind depends on the year: text up to 2005, a check box from
  // 2006. The other pointer stays null, which is why setState(), the list of absent elements and
  // the connection below allow for a null field.
  if (year < 2006) {
    leUml_ = line(":le_uml", "UML", tevQLineEdit::Text, 10, kSvRightFieldX, svRightRowY(8), 60,
                  false);
  } else {
    cbUml_ = check("umlagepflichtig", ":cb_uml", "UML", kSvRightFieldX, svRightRowY(8), kSvRightW);
  }

  // Private or voluntary health insurance.
  auto *frPriv =
      new kePersSectionTitle(QStringLiteral("privat/freiwillig gesetzlich Krankenversicherte"), this);
  frPriv->setGeometry(kSvRightLabelX, svRightRowY(9), rightW, 22);
  leFreiwb_ = amount(":le_freiwb", "KV_FREIW", 9999.99, kSvRightFieldX, svRightRowY(10));
  addLabel("privater KV-Beitrag:", kSvRightLabelX, svRightRowY(10), rw, leFreiwb_);
  leAbwPv_ = amount(":le_abw_pv", "PV_ERST", 9999.99, kSvRightFieldX, svRightRowY(11));
  addLabel("privater PV-Beitrag:", kSvRightLabelX, svRightRowY(11), rw, leAbwPv_);
  // Check boxes without a label start below the labels, as the children's
  // box above: their texts do not push the column further right.
  cbPkvOkt_ = check("ohne Krankentagegeld", ":cb_fl_pkv_okt", "FL_PKV_OKT", kSvRightLabelX,
                    svRightRowY(12), rightW);
  cbKvSz_ = check("Selbstzahler", ":cb_fl_kv_sz", "FL_KV_SZ", kSvRightLabelX, svRightRowY(13),
                  rightW);
  cbZuschEntgelt_ = check("Zuschuss nach Entgelt", ":cb_fl_kvpv_zusch_entgelt",
                          "FL_KVPV_ZUSCH_ENTGELT", kSvRightLabelX, svRightRowY(14), rightW);
  cbMinvors_ = check("Mindestpauschale", ":cb_fl_pkv_minvors", "FL_PKV_MINVORS", kSvRightFieldX,
                     svRightRowY(15), kSvRightW);
  addLabel("Vorsorgepauschale:", kSvRightLabelX, svRightRowY(15), rw, cbMinvors_);
  lePkvBasis_ = amount(":le_pkv_basis", "PKV_BASIS", 1999.99, kSvRightFieldX, svRightRowY(16));
  svWrapped(
      addLabel("Basissicherung (KV+PV):", kSvRightLabelX, svRightRowY(16), rw, lePkvBasis_));

  // Immediate reports, below both columns: the check box's text is longer
  // than a column.
  const int fullW = kSvRightFieldX + kSvRightW - kSvLeftLabelX;
  frSm_ = new kePersSectionTitle(QStringLiteral("Sofortmeldungen"), this);
  frSm_->setGeometry(kSvLeftLabelX, svRowY(18), fullW, 22);
  cbDmDisable_ = check("keine Sofortmeldung bei vorläufiger Abrechnung erstellen",
                       ":cb_fl_sm_disable", "FL_DM_DISABLE", kSvLeftLabelX, svRowY(19), fullW);

  // Selection fields without an empty item and check boxes: an absent
  // element stays absent until someone chooses.
  // (A new employee gets the items the wizard shows.)
  if (!wizard_) {
    // The tags must be those the fields were created with. KZ_GZ is the final else of the chain,
    // so a further field in this list needs a branch of its own or it would be registered as
    // KZ_GZ.
    for (tevqKesaComboBox *c : {cbxPgrp_, cbxStatus_, cbxKv_, cbxRv_, cbxAv_, cbxPv_, cbxGz_})
      absent_->add(c, c == cbxPgrp_     ? "PGRP"
                      : c == cbxStatus_ ? "DEUV_STATUS_KZ"
                      : c == cbxKv_     ? "KV"
                      : c == cbxRv_     ? "RV"
                      : c == cbxAv_     ? "AV"
                      : c == cbxPv_     ? "PV"
                                        : "KZ_GZ");
    // Depends on the same module that initCbxNation() passes on when it fills the list; the two
    // conditions have to change together.
    if (!module("itsg")) absent_->add(cbxNation_, "NATION");
  }
  // Unlike the selection fields, the check boxes are registered in the wizard too. cbUml_ is null
  // before 2006 and is skipped.
  for (auto [cb, tag] : std::initializer_list<std::pair<tevqKesaCheckBox *, const char *>>{
           {cbRent_, "KZ_RENTNER"}, {cbPvKzK_, "PV_KZ_K"}, {cbUml_, "UML"},
           {cbPkvOkt_, "FL_PKV_OKT"}, {cbKvSz_, "FL_KV_SZ"},
           {cbZuschEntgelt_, "FL_KVPV_ZUSCH_ENTGELT"}, {cbMinvors_, "FL_PKV_MINVORS"},
           {cbDmDisable_, "FL_DM_DISABLE"}})
    if (cb) absent_->add(cb, tag);

  // Comes to 655 by 532: the right edge of the right column plus 5, and the start of the unused
  // row 20 (10 + 20 * 26 = 530) plus 2.
  setMinimumSize(kSvRightFieldX + kSvRightW + 5, svRowY(20) + 2);
  // The rows stand as far apart as those of the form pages beside it.
  tevqDesignLayout::setRowPitch(this, kSvRowH);
  // The contribution keys and what follows them go below the insurer's
  // column where the page is narrower than both.
  tevqDesignLayout::setSecondColumn(this, kSvRightLabelX);

  // initCbxKK() asserts a company, so without one the insurers stay empty until hdlFirmaChanged()
  // fills them. The eAU insurer alone offers the private entry; refillKk() has to be called with
  // the same distinction.
  if (kesa && kesa->currentFirma()) {
    initCbxKK(kesa, cbxKk_, false, false, false, false);
    initCbxKK(kesa, cbxKk2_, false, false, false, true);
    roomForInsurers(cbxKk_);
    roomForInsurers(cbxKk2_);
  }
  initCbxPgrp(kesa, cbxPgrp_, false);
  initCbxNation(kesa, cbxNation_);

  // Connected after the lists are filled, so that none of these slots runs during construction.
  connect(cbxKk_, &tevqKesaComboBox::new_activated, this, &tevqKesaPersSv::on_cbx_kk_new_activated);
  connect(cbxKk_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersSv::on_cbx_kk_item_activated);
  connect(cbxKk2_, &tevqKesaComboBox::new_activated, this,
          &tevqKesaPersSv::on_cbx_kk2_new_activated);
  connect(cbxKk2_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersSv::on_cbx_kk2_item_activated);
  connect(cbxPgrp_, &tevqKesaComboBox::item_activated, this, &tevqKesaPersSv::on_cbx_pgrp);
  connect(cbxKv_, &tevqKesaComboBox::item_activated, this, &tevqKesaPersSv::on_cbx_kv);
  connect(cbxRv_, &tevqKesaComboBox::item_activated, this, &tevqKesaPersSv::on_cbx_rv);
  connect(leSvnr_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersSv::on_le_svnr);
  connect(leAbwPv_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersSv::on_le_pv_freiw);
  connect(pbOhneSvnr_, &QPushButton::clicked, this, &tevqKesaPersSv::on_pb_ohne_svnr);
  connect(pbAngtt_, &QPushButton::clicked, this, &tevqKesaPersSv::on_angtt);
  // toggled is also emitted when code changes the box, as hdlModInfo() does, and then the
  // dependent number of children follows as well. The slot therefore has to tell the binder's
  // filling from a real change itself.
  connect(cbPvKzK_, &QAbstractButton::toggled, this, &tevqKesaPersSv::on_cb_pv_kz_k);
  if (cbUml_) connect(cbUml_, &QAbstractButton::toggled, this, &tevqKesaPersSv::on_cb_uml);
  // clicked and not toggled: syncControls() sets this box by setChecked(), which emits no clicked.
  // With toggled, every such correction would start the cascade and possibly its question.
  connect(cbMinvors_, &QAbstractButton::clicked, this, &tevqKesaPersSv::on_cb_fl_pkv_minvors);
  connect(lePkvBasis_, &QLineEdit::textChanged, this, &tevqKesaPersSv::on_le_pkv_basis);
}

// Changes only what is visible. The fields keep their binding, so a module that is off does not
// take its tags out of filling and writing.
void tevqKesaPersSv::setModuleFields() {
  TEVQ_ASSERT(kesa);
  TEVQ_ASSERT(kesa->config());
  const bool zusch = kesa->isModuleActivate("fwkvpventg");
  const bool text = kesa->isModuleActivate("angtt_text");
  const bool sm = kesa->isModuleActivate("svan20");
  cbZuschEntgelt_->setVisible(zusch);
  lblAngttText_->setVisible(text);
  leAngttText_->setVisible(text);
  frSm_->setVisible(sm);
  cbDmDisable_->setVisible(sm);
}

QWidget *tevqKesaPersSv::boundWidget(const char *tag) const { return binder_->lookupWidget(tag); }

// Accepts null, because one of the two levy fields does not exist in any given year. The label is
// greyed along with its field if addLabel() recorded one.
void tevqKesaPersSv::setState(QWidget *w, bool on) {
  if (!w) return;
  setInputApplies(w, on);
  if (QLabel *l = labels_.value(w, nullptr)) l->setEnabled(on);
}

// --- combo fillers -------------------------------------------------------------------------

void tevqKesaPersSv::initCbxKK(tevqKesaIf *kesa, tevqKesaComboBox *cbx, bool pension,
                               bool noNewEntry, bool noMinijob, bool addPrivate) {
  // Fills the list from the company's pension institutions or its insurers. A company is a
  // precondition, so callers test for it first. Clearing the box loses the current choice;
  // refillKk() shows how to bring it back.
  const bool hasFirma = kesa && kesa->currentFirma();
  TEVQ_ASSERT(hasFirma);
  const l_xml2_el_firma *firma = kesa->currentFirma();
  cbx->clear();
  cbx->insertItem("");
  if (pension) {
    for (const xml2_list *l = firma->bv_list; l; l = l->next) {
      auto *bv = static_cast<const l_xml2_el_firma_bv *>(l->v);
      // Inactive entries are not offered for a new choice. An employee who still has one relies on
      // build() having allowed unknown keys in the box.
      if (!bv || svIsOn(bv->fl_inaktiv)) continue;
      // An institution without address is shown without name.
      const char *name = bv->adr && bv->adr->name ? bv->adr->name : "";
      cbx->insertStrKeyItem(bv->nr, QString::fromLatin1(name));
    }
  } else {
    for (const xml2_list *l = firma->kk_list; l; l = l->next) {
      auto *kk = static_cast<const l_xml2_el_firma_kk *>(l->v);
      if (!kk || svIsOn(kk->fl_inaktiv)) continue;
      if (noMinijob && kk->bn) {
        const long bn = atol(kk->bn);
        // Compared as numbers, so that leading zeros do not matter: "00000006" reads as 6 and is
        // left out. An insurer without a number in bn stays in the list.
        if (bn == 6 || bn == 98000006) continue;
      }
      cbx->insertStrKeyItem(kk->nr, QString::fromLatin1(kk->name ? kk->name : ""));
    }
  }
  // Sorting comes before the two fixed entries are added; otherwise they would be sorted in among
  // the insurers.
  cbx->sort();
  // The private entry stands before the "new" entry, which closes the list.
  if (addPrivate) cbx->insertStrKeyItem("999", QStringLiteral("privat/anderweitig versichert"));
  if (!noNewEntry) {
    std::string text = std::string("<Neue ") + (pension ? "Versorgungskasse" : "Krankenkasse") +
                       " im Firmenstamm anlegen...>";
    // The text has to begin with '<', since roomForInsurers() recognises this entry by it and
    // leaves it out of the width.
    cbx->setNewItem(text.c_str());
  }
}

// With plainText the items are bare numbers after an empty one, otherwise key and description
// without an empty one. If the year's table is missing, the list holds no group at all.
void tevqKesaPersSv::initCbxPgrp(tevqKesaIf *kesa, tevqKesaComboBox *cbx, bool plainText) {
  cbx->clear();
  if (plainText) cbx->insertItem("");
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  if (!c || !c->deuv_svm_desc) return;
  const bool itsg = kesa->isModuleActivate("itsg");
  const bool vbez = kesa->isModuleActivate("vbez");
  const l_xml2_el_firma *firma = kesa->currentFirma();
  const bool sm = firma && svIsOn(firma->fl_sm);
  for (const xml2_list *l = c->deuv_svm_desc->pgrp_list; l; l = l->next) {
    auto *v = static_cast<const mx_val *>(l->v);
    if (!v) continue;
    if (itsg && (v->id == 107 || v->id == 111 || v->id == 116 || v->id == 118)) continue;
    if (v->id == 998 && !vbez) continue;
    // Group 990 needs the fl_sm mark of the current company; without a company it is not offered.
    if (v->id == 990 && !sm) continue;
    if (plainText) {
      cbx->insertItem(std::to_string(v->id).c_str());
    } else {
      QString name = QString::fromLatin1(v->val ? v->val : "");
      // The descriptions contain a backslash followed by the letter n as two characters, not a
      // real line break. Replacing the pair by a space gives an entry of one line.
      cbx->insertKeyItem(v->id, name.replace(QStringLiteral("\\n"), QStringLiteral(" ")));
    }
  }
}

void tevqKesaPersSv::initCbxNation(tevqKesaIf *kesa, tevqKesaComboBox *cbx) {
  const mx_const *c = kesa ? kesa->currentConst() : nullptr;
  const xml2_list *values = c && c->deuv_svm_desc ? c->deuv_svm_desc->lkz_list : nullptr;
  if (kesa) kesa->initCbxXMLMxValList(cbx, values, kesa->isModuleActivate("itsg"), true);
}

bool tevqKesaPersSv::pgrpAllowsGz(int pgrp) { return tevqKesaPersSvPgrpAllowsGz(pgrp); }

// --- page protocol -------------------------------------------------------------------------

void tevqKesaPersSv::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  // Without a record the fields are filled from an empty scratch record, so that nothing of the
  // employee shown before remains. A binder error is passed on in fail, but the rest still runs,
  // so that saved values and enabling match this record.
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  std::unique_ptr<SvScratch> empty;
  if (!p) {
    empty = std::make_unique<SvScratch>();
    p = empty->p;
  }
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  // Gets the real record or null, not the scratch one, and has to come before the isAbsent()
  // questions that follow.
  absent_->filled(pu ? pu->p : nullptr);
  // A person group or contribution key the record lacks is shown empty, as
  // it is stored, not as the first entry: the clerk sees what to choose.
  for (tevqKesaComboBox *c : {cbxPgrp_, cbxKv_, cbxRv_, cbxAv_, cbxPv_})
    if (absent_->isAbsent(c)) c->setCurrentIndex(-1);
  if (wizard_ && pu && pu->p) showNewEmployeeKeys(pu->p);

  // The page is read-only without a record and for one marked as deleted. Where isPlenk() holds,
  // input is left to users who are not root and have the restricted permission.
  bool ro = !pu || !pu->p || tevqKesaPersSvIsSet(pu->p->is_del);
  if (kesa && kesa->isPlenk() &&
      (kesa->userIsRoot() || !kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED)))
    ro = true;
  setReadOnly(ro);

  recalcInputs_ = false;
  if (readOnly() || !pu || pu->type == 0) {
    setInputsEnabled(!readOnly());
  } else {
    // For types other than 0 the logic is reversed: everything is closed and the fields listed
    // here are opened again. A new field thus stays closed in such files until it is added.
    // syncControls() runs later and may close some of them; recalcInputs_ keeps it from opening
    // the two it would otherwise set.
    setInputsEnabled(false);
    recalcInputs_ = true;
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbxKk_, cbxKv_, cbxRv_, cbxAv_, cbxPv_, cbPvKzK_, leFreiwb_, cbPkvOkt_, leAbwPv_,
             cbRent_, cbxPgrp_, cbxGz_, cbUml_, leUml_, cbxNation_, cbMinvors_, lePkvBasis_,
             leAngtt1_, leAngtt2_, pbAngtt_, cbxAnzKinder_, cbKvSz_, cbZuschEntgelt_})
      setState(w, true);
  }

  type_ = pu ? pu->type : 10;
  pnr_ = pu ? pu->pnr : 0;
  const l_xml2_el_personal *rec = pu ? pu->p : nullptr;
  // Copies of the record's values, to which a refused question or a refilled insurer list returns.
  // They must be renewed with every fill, or a refusal would bring back the value of the previous
  // employee.
  svReplace(&savedKk_, rec ? rec->kk : nullptr);
  svReplace(&savedKk2_, rec ? rec->kk2 : nullptr);
  svReplace(&savedPgrp_, rec ? rec->pgrp : nullptr);
  svReplace(&savedKv_, rec ? rec->kv : nullptr);
  svReplace(&savedMinvors_, rec ? rec->fl_pkv_minvors : nullptr);
  svReplace(&gebName_, rec ? rec->geb_name : nullptr);
  svReplace(&gebOrt_, rec ? rec->geb_ort : nullptr);
  svReplace(&gebLand_, rec ? rec->geb_land : nullptr);

  if (pu && pu->type == 0) kundeQuellmarkDorvinSync(tevqKesaPersDorvin::dorvinIsImported(pu));
  syncControls();
}

void tevqKesaPersSv::showNewEmployeeKeys(const l_xml2_el_personal *p) {
  // A new employee of the person group shown first (101, employees liable
  // to social insurance) pays full contributions to all four branches
  // (key 1111) until someone chooses otherwise.
  const bool pgrp101 = !p->pgrp || !*p->pgrp || ke_xml_same_text(p->pgrp, "101");
  // One stored key is enough to leave all four fields as the record has them. With no group and no
  // keys the four fields show 1, 1, 1, 1; with group 109 nothing is changed here.
  const bool noKeys = (!p->kv || !*p->kv) && (!p->rv || !*p->rv) && (!p->av || !*p->av) &&
                      (!p->pv || !*p->pv);
  if (pgrp101 && noKeys) showGroupKeys(101);
}

void tevqKesaPersSv::showGroupKeys(int pgrp) {
  // The fresh object supplies the full contributions, which the lookup replaces by those of the
  // group. If there is a table but the lookup fails, the fields keep what they show; the defaults
  // are used just where there is no table.
  tevqKesaPersSvKeys keys;
  const mx_const *pc = kesa ? kesa->currentConst() : nullptr;
  // Without the year's table the full contributions are shown, as before.
  if (!tevqKesaPersSvGroupKeys(pgrp, kesa ? kesa->currentYear() : 0, pc, &keys) && pc) return;
  const std::pair<tevqKesaComboBox *, int> shown[] = {
      {cbxKv_, keys.kv}, {cbxRv_, keys.rv}, {cbxAv_, keys.av}, {cbxPv_, keys.pv}};
  for (const auto &[c, key] : shown) {
    // Shown only: no cascade runs for a value nobody chose. A key the
    // selection does not offer (an agricultural one without its module)
    // leaves the field as it is.
    const std::string k = std::to_string(key);
    if (tevQItem *it = c->getKeyItem(k.c_str())) c->setCurrentIndex(c->indexOf(it->key()));
  }
}

void tevqKesaPersSv::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
  // The binder knows no fields for the birth details, so they are written here. This happens after
  // the fields were written successfully, so a failed write leaves them unchanged in the record as
  // well.
  ke_xml_set_text(&pu->p->geb_name, gebName_);
  ke_xml_set_text(&pu->p->geb_ort, gebOrt_);
  ke_xml_set_text(&pu->p->geb_land, gebLand_);
}

void tevqKesaPersSv::onValidate(bool &fail) {
  if (fail) return;
  // The general check of the page runs first, and the required choices follow only if it passes.
  // The first empty one ends the check, so the clerk deals with one field at a time. A null passed
  // to kePersRefuseEmptyChoice() stands for a field that is not required.
  fail = validateFails();
  if (fail) return;
  // The selections the check cannot do without, in the page's order: the
  // health insurer unless nothing is insured (person group 999 without
  // contributions or levies), the person group and the four contribution
  // keys.
  if (kePersRefuseEmptyChoice(needsInsurer() ? cbxKk_ : nullptr)) {
    fail = true;
    return;
  }
  for (tevqKesaComboBox *c : {cbxPgrp_, cbxKv_, cbxRv_, cbxAv_, cbxPv_})
    if (kePersRefuseEmptyChoice(c)) {
      fail = true;
      return;
    }
}

bool tevqKesaPersSv::needsInsurer() const {
  const int year = kesa ? kesa->currentYear() : 0;
  if (year <= 2007) return true;
  SvScratch scratch;
  // If the fields cannot be read, the insurer counts as required: the stricter answer.
  if (binder_->syncWidgets2XML(scratch.p) != 0) return true;
  const l_xml2_el_personal *p = scratch.p;
  const auto is = [](const char *v, const char *want) { return v && ke_xml_same_text(v, want); };
  const char *none = "kein Beitrag";
  // Compares the texts of the record, not the keys of the boxes. Group 999 with "kein Beitrag"
  // four times and the levy "off" needs no insurer; if just the levy is absent instead of "off",
  // the insurer is still required.
  return !(is(p->pgrp, "999") && is(p->kv, none) && is(p->rv, none) && is(p->av, none) &&
           is(p->pv, none) && is(p->uml, "off"));
}

void tevqKesaPersSv::onValidatePage(QWidget *page, bool &fail) {
  // A null page means the check is for all pages; a request for another page is left to that one.
  if (page && page != this) return;
  onValidate(fail);
}

void tevqKesaPersSv::hdlKNavigateTo(tevqKesaKNav *nav) {
  // A birth detail opens the dialog of the details without an insurance number.
  bool birth = false;
  // Finds the field for the tag of a step. The birth tags have no field, so the page itself is the
  // target and birth remembers the case. The variable is captured by reference and holds the
  // result of the last tag asked for.
  tevqKesaPersNavigateTo(nav, this, [&](const char *stepTag) -> QWidget * {
    const char *tag = stepTag ? stepTag : "";
    birth = !strcmp(tag, "GEB_NAME") || !strcmp(tag, "GEB_ORT") || !strcmp(tag, "GEB_LAND");
    return birth ? this : binder_->lookupWidget(tag);
  });
  // Opened after the navigation has finished, because the dialog runs its own event loop and would
  // otherwise hold up the step.
  if (birth) on_pb_ohne_svnr();
}

void tevqKesaPersSv::hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data) {
  // The customer lock comes from the page "Extras 2" without a container.
  const bool mine =
      w == getContainer() ||
      (modInfoPage_ && qobject_cast<tevqKesaDialog *>(modInfoPage_) &&
       w == static_cast<tevqKesaDialog *>(modInfoPage_)->getContainer()) ||
      (info == TEVQ_KESA_MOD_INFO_DORVIN_IMP && !w);
  // The signal reaches every connected page, so messages from other employees' containers are
  // dropped here. Accepted are the page's own container, that of the page in modInfoPage_, and the
  // customer lock sent without a container.
  if (!mine) return;
  if (info == TEVQ_KESA_MOD_INFO_KFB) {
    TEVQ_ASSERT(data);  // "userdata"
    // A value other than 0 ticks the children's box; 0 leaves it alone, so a box ticked by hand is
    // not cleared from here. syncControls() is called in any case, as a box that is already ticked
    // emits nothing.
    if (!tev_dbl_equal(*static_cast<double *>(data), 0.0)) cbPvKzK_->setChecked(true);
    syncControls();
  } else if (info == TEVQ_KESA_MOD_INFO_DORVIN_IMP) {
    TEVQ_ASSERT(data);
    kundeQuellmarkDorvinSync(*static_cast<bool *>(data));
  }
}

void tevqKesaPersSv::hdlFirmaChanged(int flags) {
  if (flags & 2) return;
  if (!kesa || !kesa->currentFirma()) return;
  // Refilling clears both boxes, so each gets its saved choice back. savedKk_ and savedKk2_ follow
  // every choice of the clerk, so a choice not yet stored survives too.
  refillKk(cbxKk_, false, savedKk_);
  refillKk(cbxKk2_, true, savedKk2_);
}

void tevqKesaPersSv::roomForInsurers(tevqKesaComboBox *cbx) {
  // Every insurer of the company reads whole, whichever is chosen; the entry
  // that offers a new one may be elided.
  const QFontMetrics fm = cbx->fontMetrics();
  QString longest;
  for (int i = 0; i < cbx->count(); ++i) {
    const QString t = cbx->itemText(i);
    if (t.startsWith(QLatin1Char('<'))) continue;
    // Measured in pixels of the box's own font, since the entry with the most characters need not
    // be the widest.
    if (fm.horizontalAdvance(t) > fm.horizontalAdvance(longest)) longest = t;
  }
  kePersRoomForEntry(cbx, longest);
}

void tevqKesaPersSv::refillKk(tevqKesaComboBox *cbx, bool addPrivate, const char *saved) {
  initCbxKK(kesa, cbx, false, false, false, addPrivate);
  roomForInsurers(cbx);
  if (!restoreWidget(cbx, saved)) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

bool tevqKesaPersSv::restoreWidget(QWidget *w, const char *value) {
  // The binder takes the address of a string. It gets a copy, so that the saved value stays
  // untouched and in the page's ownership.
  char *v = value ? tev_strdup(value) : nullptr;
  const int rc = binder_->syncXML2Widgets(nullptr, w, &v);
  tev_free(v);
  return rc == 0;
}

// --- dependent fields ----------------------------------------------------------------------

void tevqKesaPersSv::syncControls() {
  // A page that may only be read changes no value but marks what does not
  // apply too.
  const bool ro = readOnly();
  const bool anyBirth = tevqKesaPersSvIsSet(gebName_) || tevqKesaPersSvIsSet(gebOrt_) ||
                        tevqKesaPersSvIsSet(gebLand_);
  if (!ro) {
    if (kesa && kesa->isModuleActivate("a1"))
      pbOhneSvnr_->setText(anyBirth ? "Geburtsangaben (bearbeiten)" : "Geburtsangaben");
    else
      pbOhneSvnr_->setText(anyBirth ? "bei unbekannter SV-Nummer (bearbeiten) ..."
                                    : "bei unbekannter Versicherungsnummer ...");
  }
  // Without the advanced input the page stops here: the button's text is up to date, but no field
  // is opened or closed by the rules.
  if (!kesa || !kesa->advInputEnabled()) return;
  // The rules look at a scratch record made from the fields, so they judge what is on the screen
  // now, including changes not yet stored.
  SvScratch scratch;
  if (binder_->syncWidgets2XML(scratch.p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  const tevqKesaPersSvStates s = tevqKesaPersSvControls(scratch.p);
  if (s.dmUncheck && !ro) cbDmDisable_->setChecked(false);
  setState(cbxGz_, s.gz);
  setState(cbxKv_, s.kv);
  setState(cbxRv_, s.rv);
  setState(cbxAv_, s.av);
  setState(cbxPv_, s.pv);
  setState(cbKvSz_, s.sz);
  setState(cbZuschEntgelt_, s.sz);
  setState(leFreiwb_, s.priv);
  setState(leAbwPv_, s.priv);
  setState(cbPkvOkt_, s.priv);
  setState(cbMinvors_, s.minvors);
  setState(lePkvBasis_, s.pkvBasis);
  setState(cbxAnzKinder_, s.anzKinder);
  // A recalculation file keeps the eAU insurer and the report flag closed,
  // shown read-only.
  if (!recalcInputs_) {
    setState(cbxKk2_, s.kk2);
    setState(cbDmDisable_, s.dm);
  }
  // Three cases: a negative value leaves the box as it is, 1 ticks it and 0 clears it.
  if (s.minvorsCheck >= 0 && !ro) cbMinvors_->setChecked(s.minvorsCheck == 1);
}

void tevqKesaPersSv::kundeQuellmarkDorvinSync(bool imported) {
  if (readOnly() || !kesa || !kesa->isModuleActivate("kunde_quellmark")) return;
  // Called for both cases, so that state 2 takes back what state 3 did for the previous employee.
  const int state = imported ? 3 : 2;
  tevqKesaPersDorvin::dorvinLockWidgets(state, binder_, nullptr);
  // Set one by one in addition to the binder's fields. The button of the activity key has no tag,
  // so the binder could not reach it.
  for (QWidget *w : std::initializer_list<QWidget *>{cbxKv_, cbxRv_, cbxAv_, cbxPv_, leAngtt1_,
                                                    leAngtt2_, pbAngtt_})
    tevq_setWidgetState(w, state);
}

void tevqKesaPersSv::runCascade(int (*rule)(l_xml2_el_personal *, std::string *), QWidget *w,
                                char *l_xml2_el_personal::*field, char **saved,
                                const char *question) {
  // Common course of the choices that change other fields. While the binder is filling, nothing
  // may happen: the values come from a record, and a question or a follow-up change would alter
  // data nobody touched.
  if (!kesa || !kesa->advInputEnabled() || binder_->isSyncing()) return;
  SvScratch scratch;
  if (binder_->syncWidgets2XML(scratch.p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  std::string names;
  // The rule changes the scratch record and collects the names of the fields it affects. The
  // widgets are still unchanged, so a refusal has only the chosen field to put back.
  rule(scratch.p, &names);
  bool apply = true;
  // Without affected fields there is nothing to ask, and the wizard applies the consequences
  // directly. 12 is the answer that agrees; any other counts as a refusal.
  if (!names.empty() && !wizard_)
    apply = tevq_ask(nullptr, "Abbrechen", "Ja, Felder ändern", 2, question, names.c_str()) == 12;
  if (apply) {
    // Written back only if other fields changed, as the chosen field already shows its new value.
    // The binder counts as syncing meanwhile, which keeps the slots of the changed fields quiet.
    if (!names.empty() && binder_->syncXML2Widgets(scratch.p) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    // The accepted value becomes the one to return to. If group 101 is changed to 109 and
    // accepted, a later refused change goes back to 109, not to 101.
    svReplace(saved, scratch.p->*field);
  } else {
    ke_xml_set_text(&(scratch.p->*field), *saved);
    if (!restoreWidget(w, *saved)) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return;
    }
  }
  syncControls();
}

void tevqKesaPersSv::on_cbx_pgrp(const QString &) {
  runCascade(tevqKesaPersSvCascadePgrp, cbxPgrp_, &l_xml2_el_personal::pgrp, &savedPgrp_,
             "Bei dieser Änderung der Personengruppe werden auch andere Felder (%s) "
             "verändert.\nSind Sie sicher, dass Sie die Personengruppe ändern wollen?");
  // A new employee takes the contribution keys of the chosen group.
  if (wizard_ && savedPgrp_ && *savedPgrp_ && kesa && kesa->advInputEnabled() &&
      !binder_->isSyncing()) {
    // Runs after the cascade, whose accepted group is now in savedPgrp_. The new keys change what
    // applies, hence the second syncControls().
    showGroupKeys(atoi(savedPgrp_));
    syncControls();
  }
}

void tevqKesaPersSv::on_cbx_kv(const QString &) {
  runCascade(tevqKesaPersSvCascadeKv, cbxKv_, &l_xml2_el_personal::kv, &savedKv_,
             "Bei dieser Änderung der Krankenversicherung werden auch andere Felder (%s) "
             "verändert.\n\nSind Sie sicher, dass Sie die Krankenversicherung ändern wollen?");
}

void tevqKesaPersSv::on_cb_fl_pkv_minvors() {
  if (!cbMinvors_->isChecked()) return;
  runCascade(tevqKesaPersSvCascadeMinvors, cbMinvors_, &l_xml2_el_personal::fl_pkv_minvors,
             &savedMinvors_,
             "Bei der Änderung auf die Anwendung der Mindestvorsorgepauschale werden auch andere "
             "Felder (%s) verändert.\n\nSind Sie sicher, dass Sie  Mindestvorsorgepauschale "
             "anwenden wollen?");
}

void tevqKesaPersSv::on_cb_pv_kz_k(bool on) {
  if (binder_->isSyncing()) return;
  if (!on && kesa && kesa->advInputEnabled()) {
    // An empty text gives 0, so no question is asked when no number was entered.
    const int count = atoi(cbxAnzKinder_->currentText().toLatin1().constData());
    bool clear = true;
    if (!wizard_ && count > 0) {
      const int answer = tevq_ask(
          nullptr, "Abbrechen", "Ja, Felder ändern", 2, "%s",
          "Bei dieser Änderung werden auch andere Felder (Anzahl der Kinder für PV "
          "Beitragsabschlag) verändert.\n\nSind Sie sicher, dass Sie das Kinder-Kennzeichen für "
          "die Pflegeversicherung ändern wollen?");
      if (answer != 12) {
        clear = false;
        // Without the blocker, ticking the box again would emit toggled and enter this slot a
        // second time. If the number is 2 and the clerk cancels, the box is ticked again and the 2
        // stays; on agreement the number becomes empty.
        const QSignalBlocker block(cbPvKzK_);
        cbPvKzK_->setChecked(true);
      }
    }
    if (clear) cbxAnzKinder_->setCurrentIndex(0);
  }
  syncControls();
}

void tevqKesaPersSv::on_le_pv_freiw() {
  // An own amount for the nursing insurance sets its key to 0. Emptying the amount does not bring
  // the earlier key back.
  if (!leAbwPv_->text().isEmpty()) cbxPv_->setCurrentKey("0");
}

void tevqKesaPersSv::on_cbx_rv(const QString &) {
  if (binder_->isSyncing()) return;
  char *rv = nullptr;
  // Form of the binder for a single field: no record, but the address of a string that receives
  // the field's record text. The string belongs to the caller and is freed on the error path too.
  if (binder_->syncWidgets2XML(nullptr, cbxRv_, &rv) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    tev_free(rv);
    return;
  }
  const bool refund = rv && ke_xml_same_text(rv, KE_SV_RV_ERST);
  tev_free(rv);
  // Only the refund key needs the module. If it is already active, the clerk gets no message, so
  // repeated choices stay silent.
  if (!refund || !kesa || kesa->isModuleActivate("vk")) return;
  if (kesa->activateModule("vk", false, kesa->currentFkn()) != 0) {
    tevq_err("%s: activateModule() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tevq_stdInfo("%s",
               "Bei der Erstattung der Rentenversicherung muss die berufsständische "
               "Versorgungseinrichtung des Mitarbeiters unter 'Stammdaten>Extras' eingetragen "
               "werden.\nDas entsprechende Modul wurde automatisch aktiviert.");
}

void tevqKesaPersSv::on_le_pkv_basis(const QString &) {
  if (binder_->isSyncing()) return;
  syncControls();
}

void tevqKesaPersSv::on_cb_uml(bool on) {
  // The receivers get the address of a local variable. They must read it during the signal; a
  // queued connection would find it gone. There is no test for syncing, so other pages also learn
  // of the value when a record is filled.
  if (kesa) kesa->emitModInfo(TEVQ_KESA_MOD_INFO_UMLAGE, getContainer(), &on);
}

// --- insurance number, birth data, activity key ------------------------------------------

void tevqKesaPersSv::on_le_svnr() {
  // Sent before the checks below, so that the others also hear of an empty or incomplete number.
  // They receive the field itself, not its text.
  if (kesa) kesa->emitModInfo(TEVQ_KESA_MOD_INFO_SVNR, getContainer(), leSvnr_);
  const std::string nr = leSvnr_->valLatin1();
  if (nr.size() != 12) return;
  // Characters 10 and 11 are the serial number, which is below 50 for men and 50 or more for
  // women. The digits 5 and 2 give 52 and select key 1 (W), 0 and 7 give 7 and select key 0 (M).
  // With anything but digits there, the sex stays as it is.
  const char a = nr[9], b = nr[10];
  if (a < '0' || a > '9' || b < '0' || b > '9') return;
  const int serial = (a - '0') * 10 + (b - '0');
  cbxSex_->setCurrentKey(serial >= 50 ? "1" : "0");
}

void tevqKesaPersSv::on_pb_ohne_svnr() {
  SvScratch scratch;
  // The dialog starts from the page's strings and not from the record, so details entered earlier
  // but not yet stored appear again. The scratch record is declared before the dialog and outlives
  // it.
  ke_xml_set_text(&scratch.p->geb_name, gebName_);
  ke_xml_set_text(&scratch.p->geb_ort, gebOrt_);
  ke_xml_set_text(&scratch.p->geb_land, gebLand_);
  auto *dlg = new tevqKesaPersDeuvGeb(this, kesa, scratch.p);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersDeuvGeb", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (tevq_execDialog(dlg) == 1) {
    if (dlg->getData(scratch.p) != 0) {
      tevq_err("%s: getData() fails", TEV_LOC);
      TEVQ_ASSERT(0);
    }
  }
  // Kept in the page for now; syncWidgets2XML() takes them into the record with the other fields.
  // The final syncControls() adapts the button's text to whether any detail is present.
  svReplace(&gebName_, scratch.p->geb_name);
  svReplace(&gebOrt_, scratch.p->geb_ort);
  svReplace(&gebLand_, scratch.p->geb_land);
  dlg->close();
  delete dlg;
  syncControls();
}

void tevqKesaPersSv::on_angtt() {
  SvScratch scratch;
  // Reads the fields instead of the stored record, so a person group just chosen counts. A missing
  // group is passed on as 0.
  if (binder_->syncWidgets2XML(scratch.p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (kesa)
    kesa->on_angtt(this, pnr_, leAngtt1_, leAngtt2_, scratch.p->ang_tt2,
                   scratch.p->pgrp ? atoi(scratch.p->pgrp) : 0);
}

// --- insurers ------------------------------------------------------------------------------

void tevqKesaPersSv::on_cbx_kk_item_activated(const QString &) {
  if (binder_->isSyncing()) return;
  // Keeps the saved insurer in step with each choice. If the clerk then picks the "new" entry and
  // gives up, the box returns to this choice and not to the one from the record.
  if (binder_->syncWidgets2XML(nullptr, cbxKk_, &savedKk_) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaPersSv::on_cbx_kk2_item_activated(const QString &) {
  if (binder_->isSyncing()) return;
  if (binder_->syncWidgets2XML(nullptr, cbxKk2_, &savedKk2_) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaPersSv::on_cbx_kk_new_activated() {
  // The box shows the "new" entry at this moment, which is no insurer. On success new_kk() has
  // selected the created one; in every other case the last choice must be put back.
  if (new_kk(this, cbxKk_, false)) return;
  if (!restoreWidget(cbxKk_, savedKk_)) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaPersSv::on_cbx_kk2_new_activated() {
  if (new_kk(this, cbxKk2_, false)) return;
  if (!restoreWidget(cbxKk2_, savedKk2_)) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

bool tevqKesaPersSv::new_kk(tevqKesaDialog *page, tevqKesaComboBox *cbx, bool pension) {
  tevqKesaIf *kesa = page->kesaIf();
  TEVQ_ASSERT(kesa);
  // Open input is saved before the company's data changes; if that fails, no insurer is created.
  // saveToldClerk() tells whether the clerk has already been informed, which spares a second
  // message.
  if (kesa->save(true, false, nullptr) != 0) {
    if (tevqKesaIf::saveToldClerk()) return false;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);  // "dp->kesa->firma"
  auto *flow = new tevqKesaKkBgBvNew(page, kesa, firma,
                                     pension ? tevqKesaKkBgBvNew::BV : tevqKesaKkBgBvNew::KK);
  if (!kePersDialogReady(flow->isValid(), "tevqKesaKkBgBvNew", TEV_LOC)) {
    delete flow;
    return false;
  }
  if (flow->exec() != 1) {
    delete flow;
    return false;
  }
  std::string nr;
  xml2_list **list;
  void *copy;
  if (pension) {
    l_xml2_el_firma_bv *bv = flow->getBv();
    if (!bv) tevq_err("%s: getBv() fails", TEV_LOC);
    TEVQ_ASSERT(bv);
    // The flow is deleted before the entry is used, so the copy and the number are taken while it
    // still exists.
    copy = l_xml2_el_firma_bv_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(copy, bv, l_xml2_el_firma_bv_desc, 0);
    nr = bv->nr;
    list = &firma->bv_list;
  } else {
    l_xml2_el_firma_kk *kk = flow->getKk();
    if (!kk) tevq_err("%s: getKk() fails", TEV_LOC);
    TEVQ_ASSERT(kk);
    copy = l_xml2_el_firma_kk_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(copy, kk, l_xml2_el_firma_kk_desc, 0);
    nr = kk->nr;
    list = &firma->kk_list;
  }
  delete flow;
  // From here on the copy belongs to the company's list. It has to be there before saving, as the
  // company record is what gets saved.
  tev_xml2_el_list_append(list, copy);
  if (kesa->saveFirmaXML(12) != 0) {
    // The company file keeps its insurers: the entry leaves the record
    // again and the combo goes back to the saved choice.
    tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
    if (!tevqKesaIf::saveToldClerk()) tevq_internalError(TEV_LOC);
    // The appended entry is the last one, and because of it the list cannot be empty here. tail is
    // the address of the pointer to an entry: with three older insurers it ends at the third one's
    // next, with none at the list head. Setting it to null cuts off the new entry in both cases.
    xml2_list **tail = list;
    while ((*tail)->next) tail = &(*tail)->next;
    tev_xml2_el_list_el_free(*tail, pension ? l_xml2_el_firma_bv_free : l_xml2_el_firma_kk_free);
    *tail = nullptr;
    return false;
  }
  // Nothing here adds the entry to the box. The selection counts on the list having been refilled
  // in the meantime, as hdlFirmaChanged() does on the company's signal; otherwise the assertion
  // below fails.
  const bool found = cbx->setCurrentKey(nr.c_str());
  TEVQ_ASSERT(found);
  page->raise();
  page->activateWindow();
  return true;
}
