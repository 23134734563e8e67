/*
 * Builds a page of master-data fields for a correction month and keeps its inputs in step with the
 * employee record. Widgets are created in module groups and tied to XML tags through one binder,
 * which then fills them from the record and writes them back. Three check boxes act as masters
 * over dependent inputs, and that dependency is applied again after a fill and after a click. A
 * change of company rebuilds the list of pension institutions while keeping the current choice.
 * The binder and the widgets must exist before a slot runs, so the constructor builds them first.
 */
#include "tevqKesaPersMoNbExtra2.h"

#include <QLabel>

#include "ke_pers_dialog_steps.h"
#include "ke_k_nav.h"
#include "ke_pers_page_fields.h"
#include "tevqPageScroll.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQFrame.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {

constexpr int kNbExtra2LabelX = 10;
constexpr int kNbExtra2FieldX = 200;
constexpr int kNbExtra2Row = 26;

}  // namespace

tevqKesaPersMoNbExtra2::tevqKesaPersMoNbExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, nullptr, false) {
  build();
  tevqKesaPersConnectSub(sub, this, &tevqKesaPersMoNbExtra2::on_validate);
  if (kesa)
    connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersMoNbExtra2::on_firma_changed);
  setModuleFields();
}

tevqKesaPersMoNbExtra2::~tevqKesaPersMoNbExtra2() { delete binder_; }

// Looks the help key up as the Qt object name; the result is null when no child has that name. The
// three levy flags are created without a help key, so levyFlag() is the way to reach them.
QWidget *tevqKesaPersMoNbExtra2::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

void tevqKesaPersMoNbExtra2::build() {
  initOnlineHelp("pers:stamm:extra", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  const bool autoDec = kePersAutoDec(kesa);
  kePersPageFields fields{this, binder_, absent_.get()};
  int y = 0;
  // Width of the label column: 200 - 10 - 5 = 185 pixels, which leaves a gap of 5 before the
  // fields.
  const int lw = kNbExtra2FieldX - kNbExtra2LabelX - 5;

  // Widgets created after this call belong to the new group until the next startGroup(). y moves
  // on by one row even where the title is null.
  auto startGroup = [&](const char *module, int sel, const char *title) {
    fields.startGroup(module, sel > 0, sel);
    fields.frame(kNbExtra2LabelX, y, title);
    y += kNbExtra2Row;
  };
  auto label = [&](const char *text, int x, int w, QWidget *buddy) {
    return fields.label(text, x, y, w, buddy);
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, int x, int w) {
    return fields.line(help, tag, type, maxLen, x, y, w);
  };
  // The cast to the base class selects QAbstractButton's own setText(), which gets the text
  // already converted from Latin-1.
  auto check = [&](const char *text, const char *help, const char *tag, int x) {
    auto *cb = new tevqKesaCheckBox("", this);
    static_cast<QAbstractButton *>(cb)->setText(tevq_l1(text));
    return fields.check(cb, help, tag, x, y, 500);
  };
  auto keyCombo = [&](const char *help, const char *tag, int x, int w) {
    tevqKesaComboBox *c = fields.combo(help, tag, 3, x, y, w);
    c->setTypeAhead(true, false);
    c->setInsertUnknown(true);
    return c;
  };

  startGroup("atz", 76, nullptr);
  cbAtz_ = check("Altersteilzeit", ":cb_atz", "KZ_ATZ", kNbExtra2LabelX);
  y += kNbExtra2Row;
  tevqKesaLineEdit *le =
      line(":le_atz_p_aufstock", "ATZ_P_AUFSTOCK", tevQLineEdit::UInt, 2, kNbExtra2FieldX, 40);
  le->setBlankIfZero(true);
  // The order in atzDeps_ matters: fields at 0, 2, 4 and 6, their labels at 1, 3, 5 and 7, the
  // check box at 8. syncXML2Widgets() opens the labels by stepping over the odd indexes.
  atzDeps_[0] = le;
  // The label is made after its field because it takes the field as its buddy.
  atzDeps_[1] = label("Aufstockung -%:", kNbExtra2LabelX, lw, le);
  // Shares the row with the percentage, so y has not moved: the label runs from 260 to 305 and the
  // field starts at 310.
  le = line(":le_atz_eur_aufstock", "ATZ_EUR_AUFSTOCK", tevQLineEdit::Amount, 8,
            kNbExtra2FieldX + 110, 80);
  le->setBlankIfZero(true);
  le->setAutoDec(autoDec);
  le->setAlignment(Qt::AlignRight);
  atzDeps_[2] = le;
  atzDeps_[3] = label("-EUR:", kNbExtra2FieldX + 60, 45, le);
  y += kNbExtra2Row;
  le = line(":le_atz_p_rente", "ATZ_P_RENTE", tevQLineEdit::UInt, 3, kNbExtra2FieldX, 40);
  le->setBlankIfZero(true);
  atzDeps_[4] = le;
  atzDeps_[5] = label("Rente-%:", kNbExtra2LabelX, lw, le);
  y += kNbExtra2Row;
  le = line(":le_atz_p_netto", "ATZ_P_NETTO", tevQLineEdit::UInt, 3, kNbExtra2FieldX, 40);
  le->setBlankIfZero(true);
  atzDeps_[6] = le;
  atzDeps_[7] = label("Mind.Netto-%:", kNbExtra2LabelX, lw, le);
  y += kNbExtra2Row;
  atzDeps_[8] = check("Ruhephase", ":cb_atz_fl_atz_ruhe", "FL_ATZ_RUHE", kNbExtra2LabelX);
  y += kNbExtra2Row;

  startGroup("vk", 59, "Berufsständische Versorgungseinrichtung");
  cbxVk_ = keyCombo(":cbx_vk_vk", "VK", kNbExtra2FieldX, 280);
  // Without a current company there is no list to load yet; on_firma_changed() loads it once a
  // company is there.
  if (kesa && kesa->currentFirma()) tevqKesaPersSv::initCbxKK(kesa, cbxVk_, true, true, false, false);
  label("Versorgungseinrichtung:", kNbExtra2LabelX, lw, cbxVk_);
  y += kNbExtra2Row;
  check("Firmenzahler", ":cb_vk_fl_fz", "VK_FL_SZ", kNbExtra2LabelX);
  y += kNbExtra2Row;

  startGroup("foesj", 0, nullptr);
  cbFoesj_ = check("Teilnehmer im Bundesfreiwilligendienst / freiwillig ökologisch/sozialen Jahr",
                   ":cb_foesj_fl_foesj", "FL_FOESJ", kNbExtra2LabelX);
  y += kNbExtra2Row;
  cbFoesjAv_ = check("direkt im Anschluss an sv-pflichtige Beschäftigung",
                     ":cb_foesj_fl_foesj_av_bez", "FL_FOESJ_AV_BEZ", kNbExtra2LabelX + 20);
  y += kNbExtra2Row;

  startGroup("lkk", 0, "In einer Landwirtschaftlichen Krankenkasse (LKK) Versicherte");
  tevqKesaComboBox *pfkk = keyCombo(":cbx_lkk_uml_kk", "PFKK", kNbExtra2FieldX, 280);
  if (kesa && kesa->currentFirma()) tevqKesaPersSv::initCbxKK(kesa, pfkk, false, false, false, false);
  label("Umlagekasse:", kNbExtra2LabelX, lw, pfkk);
  y += kNbExtra2Row;

  startGroup("stunden", 0, "Arbeitsstunden/-tage");
  // hoursRows() adds several rows itself and returns the y at which the next group starts.
  y = fields.hoursRows(kNbExtra2LabelX, kNbExtra2FieldX, lw, y, kNbExtra2Row);

  startGroup("ak", 0, nullptr);
  check("Arbeitskammerbeitrag nicht berechnen", ":cb_fl_ak_disable", "FL_AK_DISABLE",
        kNbExtra2LabelX);
  y += kNbExtra2Row;

  startGroup("umlage_besonderheiten", 0, nullptr);
  // This master box has no XML tag, so the binder does not store it. syncXML2Widgets() derives its
  // tick from the three flags below.
  cbUmlBes_ = check("individuelle Umlagepflicht", ":cb_umlagebes", nullptr, kNbExtra2LabelX);
  y += kNbExtra2Row;
  const char *levy[3][2] = {{"U1-pflichtig", "FL_UML_BES_U1"},
                            {"U2-pflichtig", "FL_UML_BES_U2"},
                            {"Insolvenzgeldumlagepflichtig", "FL_UML_BES_INSOLVENZ"}};
  for (int i = 0; i < 3; ++i) {
    cbUml_[i] = check(levy[i][0], nullptr, levy[i][1], kNbExtra2LabelX + 20);
    y += kNbExtra2Row;
  }

  // clicked() fires for the user but not for setChecked(). Filling the page therefore does not run
  // these slots, and syncXML2Widgets() has to call syncControls() itself.
  connect(cbAtz_, &QAbstractButton::clicked, this, &tevqKesaPersMoNbExtra2::on_cb_atz);
  connect(cbFoesj_, &QAbstractButton::clicked, this, &tevqKesaPersMoNbExtra2::on_cb_foesj);
  connect(cbUmlBes_, &QAbstractButton::clicked, this, &tevqKesaPersMoNbExtra2::on_cb_umlagebes);
  setMinimumSize(kNbExtra2FieldX + 360, 400);
  // Many modules on need more height than a window has: the page scrolls.
  tevqPageScroll::wrap(this);
}

// The page is refitted after the groups are placed, because the active modules decide how much
// height it needs.
void tevqKesaPersMoNbExtra2::setModuleFields() {
  placeModuleFieldGroups(10);
  tevqPageScroll::refit(this);
}

// Does nothing once another page has reported a failure. The order counts: values first, then the
// read-only state, then the open inputs, and syncControls() last because it reads both the ticks
// and the read-only state.
void tevqKesaPersMoNbExtra2::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  absent_->filled(p);
  // Without a record, or with one marked as deleted, the page can only be looked at.
  setReadOnly(!p || p->is_del);
  if (!readOnly() && pu && pu->type != SPOOL_FT_PERSONAL) {
    // A record other than the main one starts with all inputs closed, and just the fields named
    // here are opened again. A new field that a correction may change has to be added to this
    // list. The dependent boxes missing from it are left to syncControls().
    setInputsEnabled(false);
    for (const char *key : {":cbx_vk_vk", ":cb_vk_fl_fz", ":cb_atz", ":le_atz_p_aufstock",
                            ":le_atz_eur_aufstock", ":le_atz_p_rente", ":le_atz_p_netto",
                            ":cb_atz_fl_atz_ruhe", ":cb_foesj_fl_foesj", ":cbx_lkk_uml_kk",
                            ":le_stunden_monat", ":le_tage_monat", ":cb_fl_ak_disable",
                            ":cb_umlagebes"})
      if (QWidget *w = widget(key)) openInput(w);
    // The keys above reach the fields; their labels have to be opened separately.
    for (int i = 1; i < 8; i += 2) openInput(atzDeps_[i]);
  } else {
    setInputsEnabled(!readOnly());
  }
  if (p && (ke_xml_same_text(p->fl_uml_bes_u1, "on") || ke_xml_same_text(p->fl_uml_bes_u2, "on") ||
            ke_xml_same_text(p->fl_uml_bes_insolvenz, "on")))
    cbUmlBes_->setChecked(true);
  syncControls();
}

void tevqKesaPersMoNbExtra2::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
}

// A failure reported earlier is kept and this page is not checked, so a later page cannot
// overwrite it with success.
void tevqKesaPersMoNbExtra2::on_validate(bool &fail) {
  if (fail) return;
  fail = validateFails();
}

void tevqKesaPersMoNbExtra2::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateField(binder_, this, nav);
}

// Partial retirement and the voluntary year are skipped when the page is read-only or their module
// is off. The levy flags are handled in each case and are closed on a read-only page.
void tevqKesaPersMoNbExtra2::syncControls() {
  auto state = [this](QWidget *w, bool on) { setInputApplies(w, on); };
  if (!readOnly() && kesa->isModuleActivate("atz"))
    for (QWidget *w : atzDeps_) state(w, cbAtz_->isChecked());
  if (!readOnly() && kesa->isModuleActivate("foesj")) state(cbFoesjAv_, cbFoesj_->isChecked());
  for (tevqKesaCheckBox *cb : cbUml_) state(cb, !readOnly() && cbUmlBes_->isChecked());
}

void tevqKesaPersMoNbExtra2::on_cb_atz() { syncControls(); }
void tevqKesaPersMoNbExtra2::on_cb_foesj() { syncControls(); }

void tevqKesaPersMoNbExtra2::on_cb_umlagebes() {
  // The flags must be cleared together with the master: it is not stored itself, so a flag left at
  // "on" would tick it again at the next fill.
  if (!cbUmlBes_->isChecked())
    for (tevqKesaCheckBox *cb : cbUml_) cb->setChecked(false);
  syncControls();
}

// Rebuilding the list would lose the selection, so the current key is read into vk first and set
// again afterwards.
void tevqKesaPersMoNbExtra2::on_firma_changed(int flags) {
  if ((flags & 2) || !cbxVk_ || !kesa->currentFirma()) return;
  char *vk = nullptr;
  if (binder_->syncWidgets2XML(nullptr, cbxVk_, &vk) != 0) {
    // vk is freed on this path too, since it may have been filled before the failure.
    tev_free(vk);
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tevqKesaPersSv::initCbxKK(kesa, cbxVk_, true, false, false, false);
  if (binder_->syncXML2Widgets(nullptr, cbxVk_, &vk) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  tev_free(vk);
}
