/*
 * Stacks one group of inputs per optional feature module on a scrolling page and ties the inputs
 * to a PERSONAL record through a binder keyed by element tag. The carry-forward values are a whole
 * sub-record, so the page keeps its own copy in vw_: loading fills it, a button edits it and
 * saving writes a fresh copy back. The main window's notices can lock or release inputs while the
 * page is open. Both constructors call build() first, since the connected handlers use the binder
 * and widgets it creates.
 */
#include "tevqKesaPersStammExtra2.h"

#include <cstdlib>
#include <string>

#include <QLabel>
#include <QPushButton>

#include "ke_pers_dialog_steps.h"
#include "ke_k_nav.h"
#include "ke_pers_page_fields.h"
#include "tevqPageScroll.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "tevQFrame.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersVw.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_widgets.h"
#include "tevq_text.h"

namespace {

constexpr int kExtra2LabelX = 10;
constexpr int kExtra2FieldX = 200;
constexpr int kExtra2Row = 26;

// One editor shared by all instances of the page; null makes on_pb_vw() fall back to
// tevqKesaPersVw::edit.
tevqKesaPersStammExtra2::VwEditor extra2VwEditor = nullptr;

// Null in gives null out, so a record without carry-forward values stays without them. Otherwise
// the caller owns the result and releases it with l_xml2_el_personal_vw_free().
l_xml2_el_personal_vw *extra2VwCopy(const l_xml2_el_personal_vw *src) {
  if (!src) return nullptr;
  auto *c = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(c, src, l_xml2_el_personal_vw_desc, 0);
  return c;
}

}  // namespace

// Pages already open follow the change too, because the pointer is read at each button click.
void tevqKesaPersStammExtra2::setVwEditor(VwEditor editor) { extra2VwEditor = editor; }

tevqKesaPersStammExtra2::tevqKesaPersStammExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, nullptr, false) {
  build();
  tevqKesaPersConnectSub(sub, this, &tevqKesaPersStammExtra2::on_validate);
  connectMainWindow();
  setModuleFields();
}

// wizard_ lets on_cb_foesj() change dependent fields without asking, as a new employee is still
// being entered.
tevqKesaPersStammExtra2::tevqKesaPersStammExtra2(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false), wizard_(true) {
  build();
  tevqKesaPersConnectWizard(wizard, this);
  connectMainWindow();
  setModuleFields();
}

// The widgets are Qt children and go with the base class. The binder, the carry-forward copy and
// the remembered flag text have no Qt parent and are released by hand.
tevqKesaPersStammExtra2::~tevqKesaPersStammExtra2() {
  delete binder_;
  l_xml2_el_personal_vw_free(vw_);
  tev_free(lastFoesj_);
}

void tevqKesaPersStammExtra2::connectMainWindow() {
  if (!kesa) return;
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersStammExtra2::on_mod_info);
}

// Searches all descendants by object name, so it also reaches inputs that lie deeper in the widget
// tree; null when no widget carries the key.
QWidget *tevqKesaPersStammExtra2::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

// y is the running row offset. The helpers capture it by reference and place at its current value,
// so a row's field, label and button must all be made before y moves on.
void tevqKesaPersStammExtra2::build() {
  initOnlineHelp("pers:stamm:extra2", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  const bool autoDec = kePersAutoDec(kesa);
  kePersPageFields fields{this, binder_, absent_.get()};
  // References to the pointers inside fields, not copies: they follow each startGroup(), and
  // assigning to them redirects where the next inputs are registered.
  tevqKesaModuleFieldGroup *&group = fields.group;
  tevqKesaDialogNav *&nav = fields.nav;
  int y = 0;
  // The label width ends 5 pixels before the field column: 200 - 10 - 5 = 185.
  const int lw = kExtra2FieldX - kExtra2LabelX - 5;

  auto label = [&](const char *text, int x, int w, QWidget *buddy) {
    return fields.label(text, x, y, w, buddy);
  };
  // A negative sel means that no number is given: 74 is passed as (true, 74), 0 as (true, 0) and
  // -1 as (false, -1), so 0 and -1 are different cases. The frame takes a row even when title is
  // null.
  auto startGroup = [&](const char *module, int sel, const char *title) {
    fields.startGroup(module, sel >= 0, sel);
    fields.frame(kExtra2LabelX, y, title);
    y += kExtra2Row;
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, int x, int w) {
    return fields.line(help, tag, type, maxLen, x, y, w);
  };
  auto amount = [&](const char *help, const char *tag, int maxLen, int x, int w) {
    tevqKesaLineEdit *le = line(help, tag, tevQLineEdit::Amount, maxLen, x, w);
    le->setAlignment(Qt::AlignRight);
    return le;
  };
  auto check = [&](const char *text, const char *help, const char *tag, int x, int w) {
    auto *cb = new tevqKesaCheckBox("", this);
    static_cast<QAbstractButton *>(cb)->setText(tevq_l1(text));
    return fields.check(cb, help, tag, x, y, w);
  };
  auto keyCombo = [&](const char *help, const char *tag, int keyLen, int x, int w) {
    tevqKesaComboBox *c = fields.combo(help, tag, keyLen, x, y, w);
    // Type-ahead needs a key to type: it is off for BULA with key length 0 and on for PFKK with 3.
    c->setTypeAhead(keyLen > 0, false);
    return c;
  };

  startGroup("bula", 74, "abweichendes Bundesland/Rechtskreis SV");
  cbxBula_ = keyCombo(":cbx_sv_bula", "BULA", 0, kExtra2FieldX, 250);
  if (kesa) kesa->initCbxBula(cbxBula_, true);
  label("Bundesland:", kExtra2LabelX, lw, cbxBula_);
  y += kExtra2Row;

  startGroup("vw", 86, "Vortragswerte");
  pbVw_ = new QPushButton(QStringLiteral("Vortragswerte"), this);
  pbVw_->setObjectName(QStringLiteral(":pb_vw"));
  pbVw_->setGeometry(kExtra2LabelX, y, 200, 24);
  group->add(pbVw_);
  y += kExtra2Row;

  startGroup("st_b",
             73, "Übernahmewerte vom altem Arbeitgeber (für Steuer-Berechnung sonstiger Bezüge)");
  // le is reused for row after row, so each label must be attached before le is assigned again, or
  // it would name the wrong field.
  tevqKesaLineEdit *le = amount(":le_b_stbr", "B_STBR", 10, kExtra2FieldX, 90);
  le->setBlankIfZero(true);
  le->setAutoDec(autoDec);
  label("Steuerbrutto:", kExtra2LabelX, lw, le);
  y += kExtra2Row;
  le = line(":le_b_sttg", "B_STTG", tevQLineEdit::UInt, 3, kExtra2FieldX, 40);
  le->setRange(0, 360);
  label("Steuertage:", kExtra2LabelX, lw, le);
  y += kExtra2Row;
  le = amount(":le_b_sobez", "B_SOBEZ", 10, kExtra2FieldX, 90);
  le->setBlankIfZero(true);
  le->setAutoDec(autoDec);
  label("Einmalbezüge:", kExtra2LabelX, lw, le);
  y += kExtra2Row;

  startGroup("itsg", -1, "Zusätzliche Informationen");
  le = line(":le_itsg_eu_svnr", "EU_SVNR", tevQLineEdit::Text, 20, kExtra2FieldX, 160);
  label("EU SV-Nummer:", kExtra2LabelX, lw, le);
  y += kExtra2Row;

  startGroup("bnv", -1, "Versicherungspflichtige nach § 5 Abs. 1 Nr. 13 SGB V");
  check("bisher Nichtversichert (im Sinne des § 5 Abs. 1 Nr. 13 SGB V)", ":cb_bnv_fl_bnv",
        "FL_BNV", kExtra2LabelX, 500);
  y += kExtra2Row;

  startGroup("foesj", -1, nullptr);
  cbFoesj_ = check(
      "Teilnehmer im Bundesfreiwilligendienst / freiwillig ökologisch/sozialen Jahr",
      ":cb_foesj_fl_foesj", "FL_FOESJ", kExtra2LabelX, 520);
  y += kExtra2Row;
  // Indented by 20 pixels because it depends on the box above: syncControls() and on_cb_foesj()
  // keep the two consistent.
  cbFoesjAv_ = check("direkt im Anschluss an sv-pflichtige Beschäftigung",
                     ":cb_foesj_fl_foesj_av_bez", "FL_FOESJ_AV_BEZ", kExtra2LabelX + 20, 480);
  y += kExtra2Row;

  startGroup("lkk", -1, "In einer Landwirtschaftlichen Krankenkasse (LKK) Versicherte");
  cbxPfkk_ = keyCombo(":cbx_lkk_uml_kk", "PFKK", 3, kExtra2FieldX, 280);
  // A stored insurer key that is missing from the list is still shown. This matters most without a
  // current company, when the list is not filled here at all.
  cbxPfkk_->setInsertUnknown(true);
  if (kesa && kesa->currentFirma())
    tevqKesaPersSv::initCbxKK(kesa, cbxPfkk_, false, false, false, false);
  label("Umlagekasse:", kExtra2LabelX, lw, cbxPfkk_);
  y += kExtra2Row;

  startGroup("kunde_quellmark", -1, "Dor-vin Schnittstelle");
  leDorvinPnr_ = line(":le_kunde_quellmark_dorvin_pnr", "KUNDE_QUELLMARK_DORVIN_PNR",
                      tevQLineEdit::UInt, 6, kExtra2FieldX, 70);
  // Padded on the left to the six-digit form that the button handler also writes, for example 42
  // as 000042. The field is read-only, so a user changes it through the "..." button and not by
  // typing.
  leDorvinPnr_->setPadChar('0');
  leDorvinPnr_->setPadLeft();
  leDorvinPnr_->setBlankIfZero(true);
  leDorvinPnr_->setReadOnly(true);
  label("Dor-vin PersNr.:", kExtra2LabelX, lw, leDorvinPnr_);
  auto *pbPnr = new QPushButton(QStringLiteral("..."), this);
  pbPnr->setObjectName(QStringLiteral(":pb_kunde_quellmark_dorvin_pnr"));
  pbPnr->setGeometry(kExtra2FieldX + 80, y, 30, 22);
  group->add(pbPnr);
  y += kExtra2Row;

  startGroup("vbez", 0, "Zahlstellenmeldeverfahren (Versorgungsbezug)");
  le = amount(":le_zmv_kv_frei", "ZVM_KV_FREI", 10, kExtra2FieldX, 90);
  label("KV-Freibetrag:", kExtra2LabelX, lw, le);
  check("1/20stel der Bezugsgröße", ":cb_zmv_fl_kv_frei_auto", "ZVM_FL_KV_FREI_AUTO",
        kExtra2FieldX + 100, 220);
  y += kExtra2Row;
  le = amount(":le_zmv_vb_max", "ZVM_VB_MAX", 10, kExtra2FieldX, 90);
  label("VB-Max:", kExtra2LabelX, lw, le);
  y += kExtra2Row;
  {
    // Bound but never shown: their stored values pass through unchanged.
    tevqKesaModuleFieldGroup *keep = group;
    // With both pointers null the helpers still create and bind the two inputs, but put them in no
    // group and no navigation. Both are restored afterwards, so the code that follows finds them
    // as they were.
    group = nullptr;
    tevqKesaDialogNav *keepNav = nav;
    nav = nullptr;
    line(":le_zmv_kvnr", "ZVM_KVNR", tevQLineEdit::Text, 14, kExtra2FieldX, 120)->hide();
    check("beihilfeberechtigt", ":cb_zmv_fl_beihilfe", "ZMV_FL_BEIHILFE", kExtra2LabelX, 200)
        ->hide();
    group = keep;
    nav = keepNav;
  }

  startGroup("redat", 0, "rechnerisches Eintrittsdatum");
  // Cleared after startGroup(), so the date field joins its module group but no dialog navigation.
  nav = nullptr;
  le = line(":le_redat_redat", "REDAT", tevQLineEdit::Date, 10, kExtra2FieldX, 90);
  le->setDateFormat("%d.%m.%Y");
  // The pivot for two-digit years moves with the payroll year: for 2024 it is (2024 - 80) % 100 =
  // 44.
  if (kesa) le->setYearPivot((kesa->currentYear() - 80) % 100);
  label("Eintrittsdatum:", kExtra2LabelX, lw, le);
  y += kExtra2Row;

  startGroup("stunden", 0, "Arbeitsstunden/-tage");
  // hoursRows() lays out several rows itself and returns the next free offset; without taking it
  // over, the next group would overlap them.
  y = fields.hoursRows(kExtra2LabelX, kExtra2FieldX, lw, y, kExtra2Row);

  startGroup("saison", -1, nullptr);
  check("Saison-Arbeitnehmer", ":cb_saison_fl_saison", "FL_SAISON", kExtra2LabelX, 300);
  y += kExtra2Row;

  startGroup("ak", -1, "Arbeitskammerbeitrag (Saarland/Bremen)");
  check("Arbeitskammerbeitrag nicht berechnen", ":cb_fl_ak_disable", "FL_AK_DISABLE",
        kExtra2LabelX, 350);
  y += kExtra2Row;

  connect(pbVw_, &QPushButton::clicked, this, &tevqKesaPersStammExtra2::on_pb_vw);
  connect(pbPnr, &QPushButton::clicked, this,
          &tevqKesaPersStammExtra2::on_kunde_quellmark_dorvin_pnr);
  connect(cbFoesj_, &QAbstractButton::clicked, this, &tevqKesaPersStammExtra2::on_cb_foesj);
  setMinimumSize(kExtra2FieldX + 360, 400);
  // Many modules on need more height than a window has: the page scrolls.
  tevqPageScroll::wrap(this);
}

// The groups are placed before the refit, because the height the scroll area has to cover results
// from the placement.
void tevqKesaPersStammExtra2::setModuleFields() {
  placeModuleFieldGroups(10);
  tevqPageScroll::refit(this);
}

// The old text is freed before the new one is copied, so v must not point to lastFoesj_ itself.
void tevqKesaPersStammExtra2::setLastFoesj(const char *v) {
  tev_free(lastFoesj_);
  lastFoesj_ = tev_strdup(v);
}

// --- the page protocol ---------------------------------------------------------------

void tevqKesaPersStammExtra2::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  // The flag is shared by the receivers of the signal: once one has failed, this page leaves its
  // contents alone.
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // A failed fill is reported through fail, but the steps below still run, so the enabled states
  // match the record that was asked for.
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  // Needs the filled widgets: it notes which elements the record lacks, so that merely showing the
  // record does not add them on saving.
  absent_->filled(p);
  // Loading drops edits to the previous copy. Working on a copy keeps the record unchanged until
  // syncWidgets2XML() runs.
  l_xml2_el_personal_vw_free(vw_);
  vw_ = extra2VwCopy(p ? p->vw : nullptr);
  setLastFoesj(p ? p->fl_foesj : nullptr);
  bool ro = tevqKesaPersReadOnlyRecord(kesa, p);
  setReadOnly(ro);
  // A record that is not from the main personnel file shows its values with the inputs disabled,
  // even when the page is not read-only.
  if (!readOnly() && pu && pu->type != SPOOL_FT_PERSONAL) {
    setInputsEnabled(false);
  } else {
    setInputsEnabled(!readOnly());
    // Read-only users may still look at the carry-forward values.
    if (vw_) pbVw_->setEnabled(true);
  }
  // Must follow setInputsEnabled(), which would otherwise lift the lock on imported fields again.
  if (pu && pu->type == SPOOL_FT_PERSONAL)
    kundeQuellmarkDorvinSync(tevqKesaPersDorvin::dorvinIsImported(pu));
  // Comes last, as the general enabling above would also open the dependent voluntary-year box.
  syncControls();
}

void tevqKesaPersStammExtra2::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
  // The record gets a copy of its own, so page and record can be freed independently. With vw_
  // null the record ends up without carry-forward values.
  l_xml2_el_personal_vw_free(pu->p->vw);
  pu->p->vw = extra2VwCopy(vw_);
}

void tevqKesaPersStammExtra2::onValidatePage(QWidget *page, bool &fail) {
  // A null page asks every page to validate; otherwise the request concerns just the page named.
  if (page && page != this) return;
  on_validate(fail);
}

void tevqKesaPersStammExtra2::on_validate(bool &fail) {
  if (fail) return;
  // A plain assignment is enough: the line above has returned if an earlier failure was set, so
  // none is overwritten.
  fail = validateFails();
}

void tevqKesaPersStammExtra2::hdlKNavigateTo(tevqKesaKNav *nav) {
  // VW has no bound input of its own, so a jump to it lands on the button that opens the editor.
  // Other tags are resolved by the binder.
  tevqKesaPersNavigateTo(nav, this, [this](const char *tag) -> QWidget * {
    if (tag && std::string(tag) == "VW") return pbVw_;
    return binder_->lookupWidget(tag ? tag : "");
  });
}

// --- control states -------------------------------------------------------------------

void tevqKesaPersStammExtra2::syncControls() {
  // Read-only is tested first: such a page offers viewing whether or not values exist. Otherwise
  // an existing copy is changed and a missing one is created.
  if (readOnly())
    pbVw_->setText(QStringLiteral("Vortragswerte ansehen"));
  else if (vw_)
    pbVw_->setText(QStringLiteral("Vortragswerte ändern"));
  else
    pbVw_->setText(QStringLiteral("Vortragswerte anlegen"));
  tevq_setWidgetState(cbFoesjAv_, cbFoesj_->isChecked() ? 2 : 3);
}

void tevqKesaPersStammExtra2::kundeQuellmarkDorvinSync(bool imported) {
  // A read-only page has its inputs locked already, and releasing imported fields here would open
  // some of them again.
  if (readOnly() || !kesa->isModuleActivate("kunde_quellmark")) return;
  tevqKesaPersDorvin::dorvinLockWidgets(imported ? 3 : 2, binder_, nullptr);
}

void tevqKesaPersStammExtra2::on_mod_info(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  // A notice with a container concerns the pages inside it; one with a null widget is meant for
  // all.
  if (w && w != getContainer()) return;
  // For this kind data points to a bool owned by the sender, so it must be read during the call
  // and not kept.
  if (kind == TEVQ_KESA_MOD_INFO_DORVIN_IMP && data)
    kundeQuellmarkDorvinSync(*static_cast<bool *>(data));
  syncControls();
}

// --- buttons and clicks ---------------------------------------------------------------

void tevqKesaPersStammExtra2::on_pb_vw() {
  const VwEditor editor = extra2VwEditor ? extra2VwEditor : tevqKesaPersVw::edit;
  l_xml2_el_personal_vw *out = nullptr;
  // The result 1 hands out over to the page. The comparison below matters when the editor returns
  // the record it was given: freeing it would leave vw_ pointing to released memory.
  if (editor(this, kesa, vw_, &out) == 1) {
    TEVQ_ASSERT(out);
    if (out != vw_) {
      l_xml2_el_personal_vw_free(vw_);
      vw_ = out;
    }
    syncControls();
  }
  activateWindow();
}

void tevqKesaPersStammExtra2::on_kunde_quellmark_dorvin_pnr() {
  const std::string text = leDorvinPnr_->valLatin1();
  // An empty field counts as number 0.
  const long current = text.empty() ? 0 : atol(text.c_str());
  long taken = 0;
  // Any result but 1 leaves the field as it is and sends no notice.
  if (tevqKesaPersDorvin::kundeQuellmarkDorvinPnr(this, current, &taken) != 1) return;
  leDorvinPnr_->setValf("%06ld", taken);
  bool imported = taken >= 1;
  // The null widget addresses every listening page, this one included, so the locks change
  // everywhere at once. A number of 1 or more reports imported, 0 reports not imported.
  kesa->emitModInfo(TEVQ_KESA_MOD_INFO_DORVIN_IMP, nullptr, &imported);
}

void tevqKesaPersStammExtra2::on_cb_foesj() {
  // Filling the box from a record must not look like a user's decision, which could raise the
  // question below.
  if (binder_->isSyncing() || !cbFoesj_->isEnabled()) return;
  if (!kesa->advInputEnabled()) {
    // No other field changes; the dependent box still follows the flag.
    syncControls();
    return;
  }
  // A snapshot of what the page shows. The checks change this temporary record first, so a refused
  // change has not touched the other inputs. Every way out from here must call done().
  auto *fresh = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  auto done = [&]() { l_xml2_el_personal_free(fresh); };
  if (binder_->syncWidgets2XML(fresh) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    done();
    return;
  }
  std::string changed;
  // Following directly on insured work makes sense only with the voluntary year itself. Unticking
  // the main box while the dependent one is on sets the latter to off and names it in the
  // question; ticking the main box changes nothing else and asks nothing.
  if (!ke_xml_same_text(fresh->fl_foesj, "on") && ke_xml_same_text(fresh->fl_foesj_av_bez, "on")) {
    changed = "FSJ/FÖJ/BUFDI direkt im Anschluss an sv-pflichtige Beschäftigung";
    ke_xml_set_text(&fresh->fl_foesj_av_bez, "off");
  }
  if (changed.size() > 512) changed.resize(512);
  if (!changed.empty()) {
    const bool take =
        wizard_ ||
        tevq_ask("Abbrechen", "Ja, Felder ändern", nullptr, 1,
                 "Bei der Änderung des Kennzeichens zur Teilnahme am freiwillig "
                 "ökologischem/sozialem Jahr / Bundesfreiwilligendienst werden auch andere Felder "
                 "(%s) verändert.\n\nSind Sie sicher, dass Sie die Änderung durchführen wollen?",
                 changed.c_str()) == 11;
    int rc;
    if (take) {
      rc = binder_->syncXML2Widgets(fresh);
    } else {
      // On refusal the old flag goes back into the snapshot and just this one box is refilled, so
      // the dependent box keeps its tick.
      ke_xml_set_text(&fresh->fl_foesj, lastFoesj_);
      rc = binder_->syncXML2Widgets(fresh, cbFoesj_);
    }
    if (rc != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      done();
      return;
    }
  }
  // Must come before done(), which frees the text copied here. It becomes the value a later
  // refusal returns to.
  setLastFoesj(fresh->fl_foesj);
  syncControls();
  done();
}
