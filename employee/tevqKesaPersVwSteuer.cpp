/*
 * Shows the yearly tax sums as bound fields and keeps the master-value list beside them as its own
 * copy in stamm_. syncXML2Widgets() loads both from the XML entry and syncWidgets2XML() writes
 * both back, copying the list each time so that page and entry never share nodes. The five buttons
 * lead to editStamm(), which runs the list dialog for one type and swaps that type's entries in
 * stamm_. The button captions depend on stamm_, so syncControls() has to follow each change to it.
 */
#include "tevqKesaPersVwSteuer.h"

#include <QLabel>
#include <cstdio>
#include <cstdlib>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_vw.h"
#include "tev_coll.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersVwForm.h"
#include "tevqKesaPersVwStamm.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_text.h"

namespace {

// One row of the page: its label and up to three amount fields (help key,
// element); a null help key leaves the column empty.
struct VwSteuerRow {
  // help and tag belong together by index: help[1] names the field that is bound to tag[1].
  const char *label;
  const char *help[3];
  const char *tag[3];
};

// Columns not listed are null by aggregate initialisation, and the constructor stops at the first
// null help key, so a row has to be filled from the left. The order here is the order on the page.
const VwSteuerRow kVwSteuerRows[] = {
    {"Lohnsteuer [4], Solidaritätszuschlag [5], Kirchensteuer [6]:",
     {":le_lst", ":le_solz", ":le_kst"},
     {"LJ_LST", "LJ_SOLZ", "LJ_KST"}},
    {"Kirchensteuer des Ehegatten / Lebenspartners [7]:", {":le_kst_eheg"}, {"LJ_KST_EHEG"}},
    {"im Steuerbrutto enthaltene steuerbegünstigte Versorgungsbezüge [8]:",
     {":le_vbez"},
     {"LJ_VBEZ"}},
    {"nach 1/5 Regelung besteuerte Bezüge [10] (Abfindung, Jubiläumsgeld):",
     {":le_abfjub"},
     {"LJ_ABFJUB"}},
    {"Lohnsteuer [11], Soli-Zuschlag [12], Kirchensteuer [13] aus 1/5 Regelung:",
     {":le_abfjub_lst", ":le_abfjub_solz", ":le_abfjub_kst"},
     {"LJ_ABFJUB_LST", "LJ_ABFJUB_SOLZ", "LJ_ABFJUB_KST"}},
    {"Kurzarbeiter-/ Mutterschaftsgeld, ATZ-Aufstockung [15]:", {":le_kugmut"}, {"LJ_KUGMUT"}},
    {"Steuerfreie [17], pauschalbesteuerte Fahrtkostenerstattungen [18]:",
     {":le_fahr_frei", ":le_fahr_pst"},
     {"LJ_FAHR_FREI", "LJ_FAHR_PST"}},
    {"Steuerfreie Verpflegungszuschüsse bei Auswärtstätigkeit [20]:",
     {":le_ausloese"},
     {"LJ_AUSLOESE"}},
    {"Steuerfreie Arbeitgeberleistung bei doppelter Haushaltsführung [21]:",
     {":le_dopphh"},
     {"LJ_DOPPHH"}},
    {"Arbeitgeberanteil gesetzl. RV [22a], berufsständische Versorgung [22b]:",
     {":le_rv_aga", ":le_rv_aga_bv"},
     {"LJ_RV_AGA", "LJ_RV_AGA_BV"}},
    {"Arbeitnehmeranteil gesetzl. RV [23a], berufsständische Versorgung [23b]:",
     {":le_rv_ana", ":le_rv_ana_bv"},
     {"LJ_RV_ANA", "LJ_RV_ANA_BV"}},
    {"Steuerfr. Zuschüsse zur gesetzl. KV [24a], priv. KV [24b], gesetzl.PV [23c]:",
     {":le_kvpv_erst_gkv", ":le_kvpv_erst", ":le_kvpv_erst_pv"},
     {"LJ_KVPV_ERST_GKV", "LJ_KVPV_ERST", "LJ_KVPV_ERST_PV"}},
    {"Arbeitnehmerbeiträge (Pflichtvers.) zur gesetzl. KV [25], Zusatzbeitrag [25]:",
     {":le_kv_ana", ":le_kv_ana_zb"},
     {"LJ_KV_ANA", "LJ_KV_ANA_ZB"}},
    {"Arbeitnehmerbeiträge (freiw. Vers.) zur gesetzl. KV [25], Zusatzbeitrag [25]:",
     {":le_kv_ana_freiw", ":le_kv_ana_zb_freiw"},
     {"LJ_KV_ANA_FREIW", "LJ_KV_ANA_ZB_FREIW"}},
    {"Arbeitnehmerbeiträge (Pflichtvers.) zur sozialen Pflegeversicherung [26]:",
     {":le_pv_ana"},
     {"LJ_PV_ANA"}},
    {"Arbeitnehmerbeiträge (freiw. Vers.) zur sozialen Pflegeversicherung [26]:",
     {":le_pv_ana_freiw"},
     {"LJ_PV_ANA_FREIW"}},
    {"Arbeitnehmerbeiträge zur Arbeitslosenversicherung [27]:", {":le_av_ana"}, {"LJ_AV_ANA"}},
    {"Beiträge private KV/PV oder Mindestvorsorgepauschale [28]:",
     {":le_pkv_mvpausch"},
     {"LJ_PKV_MVPAUSCH"}},
};

// The master-value buttons: type, title, help key.
struct VwSteuerStammButton {
  const char *type, *title, *help;
};
// The position matters: the constructor connects pbStamm_[0] to [4] to their slots by index, so a
// reordering here must be repeated there. The type keys must be ones that the list dialog knows,
// or it refuses to open.
const VwSteuerStammButton kVwSteuerStamm[5] = {
    {"stkl", "Steuerklasse", ":pb_stkl"},
    {"kindfb", "Kinderfreibetrag", ":pb_kindfb"},
    {"rel", "Kirchensteuerabzug", ":pb_rel"},
    {"frei", "Steuerfreibetrag", ":pb_frei"},
    {"hinzu", "Steuerhinzurechnungsbetrag", ":pb_hinzu"},
};

// Labels start at x = 10 and end at 390, just short of the first field column at 395.
constexpr int kVwSteuerLabelW = 380;
constexpr int kVwSteuerCol[3] = {395, 495, 595};
constexpr int kVwSteuerRowH = 25;

// The caller owns the copy and releases it with vwSteuerFree().
xml2_list *vwSteuerDup(const xml2_list *list) {
  xml2_list *copy = nullptr;
  tev_xml2_el_list_dup(&copy, list, l_xml2_el_personal_vw_stamm_desc,
                       l_xml2_el_personal_vw_stamm_new, l_xml2_el_personal_vw_stamm_free);
  return copy;
}

void vwSteuerFree(xml2_list *list) {
  tev_xml2_el_list_free(list, l_xml2_el_personal_vw_stamm_free);
}

}  // namespace

tevqKesaPersVwSteuer::tevqKesaPersVwSteuer(QWidget *container, tevqKesaIf *kesa)
    : tevqKesaDialog(container, kesa, "pers_vw_st", false) {
  initOnlineHelp("pers:vw:st", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_vw_desc);
  auto *nav = new tevqKesaDialogNav(1, this);
  tevqKesaPersVwForm form(this, binder_, nav);
  setMinimumSize(700, 650);

  int y = 10;
  leGsbr_ = form.amount(":le_gsbr", "LJ_GSBR", kVwSteuerCol[0], y);
  form.label("Gesamtbruttoeinkünfte:", 10, y, kVwSteuerLabelW, leGsbr_);
  y += kVwSteuerRowH;

  // The field is moved 50 to the right, to x = 445, which leaves room for the label widened by 40
  // (it ends at 430).
  tevqKesaLineEdit *anU = form.number(":le_an_u", "LJ_AN_U", 2, 10, kVwSteuerCol[0] + 50, y);
  // Set up by hand because it takes letters, not a number or an amount: up to eight of B, F, S and
  // U. Lower case is let through as input and setUpperCase() takes care of the rest.
  auto *grobst = new tevqKesaLineEdit(this, ":le_grobst", tevQLineEdit::Text);
  grobst->setObjectName(QStringLiteral(":le_grobst"));
  grobst->setGeometry(kVwSteuerCol[1], y, 90, 22);
  grobst->setMaxLength(8);
  grobst->setValidChars("BFSUbfsu");
  grobst->setUpperCase(true);
  grobst->setHelp(":le_grobst");
  grobst->setNav(nav, 0);
  grobst->bindXml(binder_, "LJ_GROBST");
  form.label("Zeiträume ohne Anspruch auf Arbeitslohn (Anz. U, Grossbuchstaben [2]):", 10, y,
             kVwSteuerLabelW + 40, anU);
  y += kVwSteuerRowH;

  tevqKesaLineEdit *tage = form.number(":le_tage", "LJ_ST_TAGE", 3, 330, kVwSteuerCol[0] + 50, y);
  form.amount(":le_stbr", "LJ_ST_BR", kVwSteuerCol[1], y);
  form.amount(":le_sobez", "LJ_SO_BEZ", kVwSteuerCol[2], y);
  form.label("Steuertage, Steuerbrutto [3], darin enthaltene sonstige Bezüge:", 10, y,
             kVwSteuerLabelW + 40, tage);
  y += kVwSteuerRowH;

  for (const VwSteuerRow &r : kVwSteuerRows) {
    QWidget *first = nullptr;
    // The label is tied to the first field of the row, whichever number of columns follows.
    for (int c = 0; c < 3 && r.help[c]; ++c) {
      QWidget *w = form.amount(r.help[c], r.tag[c], kVwSteuerCol[c], y);
      if (!first) first = w;
    }
    form.label(r.label, 10, y, kVwSteuerLabelW, first);
    y += kVwSteuerRowH;
  }

  auto *epp = new tevqKesaCheckBox("", this);
  epp->setObjectName(QStringLiteral(":cb_epp"));
  epp->setGeometry(kVwSteuerCol[0], y, 22, 22);
  epp->setHelp(":cb_epp");
  epp->setNav(nav, 0);
  epp->bindXml(binder_, "LJ_EPP");
  form.label("Energiepreispauschale (EPP) ausgezahlt", 10, y, kVwSteuerLabelW, epp);
  y += kVwSteuerRowH;

  form.label("[Zeile der Lohnsteuerbescheinigung (Stand 2017)]:", 390, y, 300)
      ->setAlignment(Qt::AlignRight);
  y += kVwSteuerRowH;
  form.group("von der ersten Abrechnung bei t.e.v. abweichende Stammdaten:", y);
  y += kVwSteuerRowH;
  for (int i = 0; i < 5; ++i) {
    const VwSteuerStammButton &b = kVwSteuerStamm[i];
    // Three buttons per line, 195 apart and 185 wide. The fifth (i = 4) lands in column 1 of the
    // second line, at x = 205 and y + 25.
    pbStamm_[i] = form.button(b.title, b.help, 10 + (i % 3) * 195, y + (i / 3) * 25, 185, 20);
  }
  connect(pbStamm_[0], &QPushButton::clicked, this, &tevqKesaPersVwSteuer::onPbStkl);
  connect(pbStamm_[1], &QPushButton::clicked, this, &tevqKesaPersVwSteuer::onPbKindfb);
  connect(pbStamm_[2], &QPushButton::clicked, this, &tevqKesaPersVwSteuer::onPbRel);
  connect(pbStamm_[3], &QPushButton::clicked, this, &tevqKesaPersVwSteuer::onPbFrei);
  connect(pbStamm_[4], &QPushButton::clicked, this, &tevqKesaPersVwSteuer::onPbHinzu);

  // stamm_ is still null here, so all five buttons start with the "anlegen" caption until
  // syncXML2Widgets() brings a list.
  syncControls();
  setInputsEnabled(!readOnly());
}

tevqKesaPersVwSteuer::~tevqKesaPersVwSteuer() {
  delete binder_;
  vwSteuerFree(stamm_);
}

// The fields are filled first; only when that has worked is the old list replaced, so a failure
// leaves stamm_ as it was. A null vw empties the list. The const_cast is there for the binder's
// signature, as the entry is only a source here.
int tevqKesaPersVwSteuer::syncXML2Widgets(const l_xml2_el_personal_vw *vw) {
  if (binder_->syncXML2Widgets(const_cast<l_xml2_el_personal_vw *>(vw)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return 1;
  }
  vwSteuerFree(stamm_);
  stamm_ = vw ? vwSteuerDup(vw->stamm_list) : nullptr;
  syncControls();
  return 0;
}

l_xml2_el_personal_vw *tevqKesaPersVwSteuer::syncWidgets2XML(l_xml2_el_personal_vw *vw) {
  TEVQ_ASSERT(vw);
  if (binder_->syncWidgets2XML(vw) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return nullptr;
  }
  // The old list of vw is freed before it is replaced, so pointers into it are invalid after this
  // call. The new one is a copy: stamm_ stays with the page, and vw can be freed on its own.
  vwSteuerFree(vw->stamm_list);
  vw->stamm_list = vwSteuerDup(stamm_);
  return vw;
}

bool tevqKesaPersVwSteuer::stammForType(const char *type) const {
  for (const xml2_list *l = stamm_; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_personal_vw_stamm *>(l->v);
    TEVQ_ASSERT(e);
    if (e->type && tev_str_coll(e->type, type) == 0) return true;
  }
  return false;
}

// The caption tells the clerk whether a type already has entries ("bearbeiten") or not
// ("anlegen").
void tevqKesaPersVwSteuer::syncControls() {
  for (int i = 0; i < 5; ++i) {
    char buf[96];
    snprintf(buf, sizeof buf, "%s %s", kVwSteuerStamm[i].title,
             stammForType(kVwSteuerStamm[i].type) ? " bearbeiten" : " anlegen");
    pbStamm_[i]->setText(buf);
  }
}

void tevqKesaPersVwSteuer::focusFirst() { leGsbr_->setFocus(); }

// Looks at all types, since they share one number range in the list. An empty list gives 0, so the
// first entry made in the dialog gets number 1.
int tevqKesaPersVwSteuer::maxSeqnr(const xml2_list *list) {
  int max = 0;
  for (const xml2_list *l = list; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_personal_vw_stamm *>(l->v);
    TEVQ_ASSERT(e);
    const int n = e->seqnr ? atoi(e->seqnr) : 0;
    if (n > max) max = n;
  }
  return max;
}

// The dialog works on copies, so a cancel leaves stamm_ untouched and the list may be rebuilt
// while the dialog still exists.
void tevqKesaPersVwSteuer::editStamm(const char *type) {
  auto *dlg = new tevqKesaPersVwStamm(stamm_, type, maxSeqnr(stamm_), this, kesa);
  if (!kePersDialogReady(dlg->isOk(), "tevqKesaPersVwStamm", TEV_LOC)) {
    delete dlg;
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    bool error = false;
    xml2_list *result = dlg->syncWidgets2XML(&error);
    // The entries of this type in the dialog's order, then the others as they were.
    xml2_list **tail = &result;
    while (*tail) tail = &(*tail)->next;
    // Sorts the old nodes into two chains without copying them. With S1, K2, S3 stored and S1, S4
    // returned for type S, the result becomes S1, S4, K2, while the old S1 and S3 end up in rest.
    // An entry without a type counts as one of the others and is kept.
    xml2_list *rest = nullptr;
    xml2_list **restTail = &rest;
    for (xml2_list *l = stamm_, *next = nullptr; l; l = next) {
      // next is saved before the node is cut loose, as both branches hang it into another chain.
      next = l->next;
      l->next = nullptr;
      auto *e = static_cast<l_xml2_el_personal_vw_stamm *>(l->v);
      TEVQ_ASSERT(e);
      if (e->type && tev_str_coll(e->type, type) == 0) {
        *restTail = l;
        restTail = &l->next;
      } else {
        *tail = l;
        tail = &l->next;
      }
    }
    // rest holds just the replaced entries of this type. The kept nodes now belong to result, so
    // the old stamm_ must not be freed as a whole.
    vwSteuerFree(rest);
    stamm_ = result;
  }
  dlg->close();
  delete dlg;
  // The dialog may have created the first entry of the type or deleted the last one, which changes
  // the caption.
  syncControls();
}

void tevqKesaPersVwSteuer::onValidate(bool &fail) {
  // A failure already reported by the caller is passed on unchanged, and this page's checks are
  // then skipped.
  if (!fail) fail = validateFails();
}

void tevqKesaPersVwSteuer::onPbStkl() { editStamm("stkl"); }
void tevqKesaPersVwSteuer::onPbKindfb() { editStamm("kindfb"); }
void tevqKesaPersVwSteuer::onPbRel() { editStamm("rel"); }
void tevqKesaPersVwSteuer::onPbFrei() { editStamm("frei"); }
void tevqKesaPersVwSteuer::onPbHinzu() { editStamm("hinzu"); }
