/*
 * Builds the dialog for one query and turns its inputs back into a record. The constructor binds
 * the inputs to record fields through binder_ and, for an existing query, fills them and adds a
 * status line and the formatted answers. complete checks the input before it accepts the dialog;
 * getResult then returns a separate record that the caller must free. query_ is borrowed and read
 * again in getResult, so it has to outlive the dialog's use.
 */
#include "tevqKesaEAUEdit.h"

#include <cstdlib>
#include <cstring>

#include "ke_xml_eau.h"
#include "ke_xml_text_value.h"
#include "mx_common_misc.h"
#include "ke_pers_section_title.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaEAUAbfrage.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// A record value as HTML text: the stored text is ISO-8859-1 and may hold
// markup characters, which are shown as they stand.
std::string eauEditHtmlValue(const char *value) {
  // Markup is escaped on the decoded text, so "<" arrives as "&lt;". The result goes back to
  // Latin-1 because fmtAntwort decodes the finished HTML as a whole.
  return tevq_l1(value ? value : "").toHtmlEscaped().toLatin1().toStdString();
}

// Null and "" both count as not filled, which lets antwortHtml leave out the row.
bool eauEditFilled(const char *value) { return value && *value; }

// The label is inserted as HTML and may hold entities such as "&auml;"; the value is escaped.
void eauEditRow(std::string &html, const char *label, const char *value) {
  html += "<tr><td>";
  html += label;
  html += ":</td><td>";
  html += eauEditHtmlValue(value);
  html += "</td></tr>";
}

// The text is inserted unescaped, so it must be fixed markup and not a value from a record.
void eauEditCell(std::string &html, const char *text) {
  html += "<tr><td colspan='2'>";
  html += text;
  html += "</td></tr>";
}

}  // namespace

tevqKesaEAUEdit::tevqKesaEAUEdit(tevqKesaIf *kesa, const l_xml2_el_eau_abfrage *query,
                                 bool readOnly)
    : tevqKesaDialog(nullptr, kesa, "eau_edit", true),
      query_(query),
      binder_(new tevqKesaXml(l_xml2_el_eau_abfrage_desc)) {
  // Has to come before the inputs are enabled below, since those lines ask readOnly().
  if (readOnly) setReadOnly(true);
  // A new query has no status or answer area, so the window shrinks from 550 to 185 and the parts
  // at the bottom move up with it: the buttons from 515 to 150, the line from 500 to 135.
  const int off = query ? 0 : -365;
  initOnlineHelp("eau_abfrage_edit", nullptr, false);
  setFixedSize(600, 550 + off);
  setWindowTitle(QStringLiteral("KesaOnline - eAU Abfrage"));
  auto *nav = new tevqKesaDialogNav(-1, this);

  auto *l1 = new tevQLabel(
      "Beginn der Arbeitsunfähigkeit bzw. bei Folgeerkrankung 1. Tag nach vorheriger AU", this);
  l1->setGeometry(10, 10, 470, 15);
  auto *l2 = new tevQLabel("Datum:", this);
  l2->setGeometry(10, 35, 100, 15);
  leDate_ = new tevqKesaLineEdit(this, ":le_au_ab_ag_dat", tevQLineEdit::Date);
  leDate_->setObjectName(QStringLiteral(":le_au_ab_ag_dat"));
  leDate_->setGeometry(145, 30, 80, 20);
  leDate_->setDateFormat("%d.%m.%Y");
  leDate_->setMaxLength(10);
  leDate_->setAllowEmpty(false);
  // kesa may be null, in which case the date field gets no default year.
  if (kesa) leDate_->setDefaultYear(kesa->currentYear());
  leDate_->setHelp(":le_au_ab_ag_dat");
  leDate_->setNav(nav, 0);
  leDate_->bindXml(binder_, "AU_AB_AG_DAT");

  cbxGd_ = new tevqKesaComboBox(false, this, ":cbx_gd");
  cbxGd_->setObjectName(QStringLiteral(":cbx_gd"));
  cbxGd_->setGeometry(10, 75, 585, 20);
  cbxGd_->setLabel("Grund der AU:");
  cbxGd_->setKeyMode(1);
  cbxGd_->setKeyLen(1);
  cbxGd_->setTypeAhead(true, false);
  cbxGd_->setArrowSelect(false);
  cbxGd_->insertKeyItem(0, QString());
  cbxGd_->insertKeyItem(
      1, QStringLiteral("AU wegen Krankheit, festgestellt durch Vertragsarzt/-zahnarzt (§295 Abs. "
                        "1 Satz 1 SGB V)"));
  cbxGd_->insertKeyItem(
      2, QStringLiteral("AU wegen Arbeitsunfall oder Berufskrankheit (§201 Abs. 2 SGB VII)"));
  cbxGd_->insertKeyItem(3, QStringLiteral("stationärer Krankenhausaufenthalt zu Lasten einer "
                                          "gesetzlichen KV (§301 Abs. 1 Satz 1 SGB V)"));
  cbxGd_->setHelp(":cbx_gd");
  cbxGd_->setNav(nav, 0);
  cbxGd_->bindXml(binder_, "GD");

  cbReported_ =
      new tevqKesaCheckBox("Mitarbeiter hat sich krankgemeldet (nach §5 Abs.1 EntgFG)", this);
  cbReported_->setObjectName(QStringLiteral(":cb_fl_meld_durch_an"));
  cbReported_->setGeometry(10, 105, 580, 15);
  cbReported_->setHelp(":cb_fl_meld_durch_an");
  cbReported_->setNav(nav, 0);
  cbReported_->bindXml(binder_, "FL_MELD_DURCH_AN");

  // Below the shorter window of a new query: reachable for existing ones.
  cbArchive_ = new tevqKesaCheckBox("eAU archivieren", this);
  cbArchive_->setObjectName(QStringLiteral(":cb_fl_eau_archiv_man"));
  cbArchive_->setGeometry(10, 470, 300, 15);
  cbArchive_->setHelp(":cb_fl_eau_archiv_man");
  cbArchive_->setNav(nav, 0);
  // Bound for a new query as well, although the box is hidden then, so the set of bound fields
  // does not depend on the mode.
  cbArchive_->bindXml(binder_, "FL_MELD_ARCHIVIERT");
  if (!query) cbArchive_->hide();

  if (query) {
    // The bindings above must exist before this fill. On failure the constructor returns before
    // the buttons are created and ok_ is set to true.
    if (binder_->syncXML2Widgets(const_cast<l_xml2_el_eau_abfrage *>(query)) != 0) {
      tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
      return;
    }
    // Date, reason and report flag can be changed while the query is in "0" and the dialog is
    // writable. The archive box depends on writability alone, so a query already sent can still be
    // archived.
    const bool fresh = ke_xml_same_text(query->fl_status, "0") && !this->readOnly();
    leDate_->setEnabled(fresh);
    cbxGd_->setEnabled(fresh);
    cbReported_->setEnabled(fresh);
    cbArchive_->setEnabled(!this->readOnly());

    auto *title = new kePersSectionTitle(QStringLiteral("Informationen zur Abfrage"), this);
    title->setGeometry(10, 126, 588, 20);

    leStatus_ = new tevqKesaLineEdit(this, ":le_status", tevQLineEdit::Text);
    leStatus_->setObjectName(QStringLiteral(":le_status"));
    leStatus_->setGeometry(10, 165, 580, 20);
    leStatus_->setLabel("Nr./Status");
    leStatus_->setEditable(false);
    leStatus_->setText(tevq_l1(query->seqnr ? query->seqnr : "") + QStringLiteral(" / ") +
                       tevq_l1(tevqKesaEAUAbfrage::getStatusDesc(query)));

    lbAnswer_ = new tevQLabel("Antwort(en) der Krankenkasse:", this);
    lbAnswer_->setGeometry(10, 195, 500, 15);
    browser_ = new tevQTextBrowser(this);
    browser_->setObjectName(QStringLiteral(":tb_antwort"));
    browser_->setGeometry(10, 210, 580, 250);
    fmtAntwort(query, lbAnswer_, browser_);
  }

  auto *sep = new tevQFrame(this);
  sep->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  sep->setGeometry(2, 500 + off, 596, 4);

  // The date field stands for the whole form: it is enabled for a new query and follows fresh for
  // an existing one. Otherwise there is one closing button, which still goes through complete and
  // accept, so a changed archive flag can be taken over.
  const bool editable = !this->readOnly() && leDate_->isEnabled();
  if (editable) {
    pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
    pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
    pbCancel_->setGeometry(440, 515 + off, 70, 25);
    pbCancel_->setAccel(Qt::Key_F12);
    connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  }
  pbOk_ = new tevqKesaPushButton(editable ? "&Übernehmen" : "&Schließen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(520, 515 + off, 70, 25);
  pbOk_->setHelp(":pb_ok");
  pbOk_->setAccel(Qt::Key_F4);
  // One closing button answers F12 as well.
  if (!pbCancel_) pbOk_->setAccel(Qt::Key_F12);
  pbOk_->setNav(nav, 0);
  connect(this, &tevqKesaDialog::navLeave, pbOk_, &tevqKesaPushButton::fire);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaEAUEdit::complete);

  if (leDate_->isEnabled()) leDate_->setFocus();
  ok_ = true;
}

// binder_ has no parent that would delete it. The widgets were created with the dialog as parent
// and are destroyed later by Qt.
tevqKesaEAUEdit::~tevqKesaEAUEdit() { delete binder_; }

void tevqKesaEAUEdit::complete() {
  if (validateFails()) return;
  const std::string date = leDate_->valLatin1();
  int mo = 0, year = 0;
  // Text shorter than the ten characters of dd.mm.yyyy is not split; year stays 0 and the check
  // below rejects it.
  if (date.size() >= 10) mx_common_date_split(date.c_str(), nullptr, &mo, &year);
  // 30.09.2021 gives month 9 in 2021 and is refused, 01.10.2021 gives month 10 and passes. The day
  // plays no part, as the limit falls on the first of a month.
  if (year < 2021 || (year == 2021 && mo < 10)) {
    tevq_stdError("Eine AU Abfrage kann erst für Krankmeldungen ab dem 01.10.2021 erfolgen.");
    return;
  }
  accept();
}

l_xml2_el_eau_abfrage *tevqKesaEAUEdit::getResult() {
  l_xml2_el_eau_abfrage *r;
  if (query_) {
    // Starting from a duplicate keeps what has no input here, such as number, status and answers,
    // and leaves the caller's query unchanged.
    r = l_xml2_el_eau_abfrage_dup(query_);
    tev_free(r->au_ab_ag_dat);
    // The old date is dropped before the inputs are written, so the date in the result can come
    // from the input alone. The pointer is cleared because its text was just freed.
    r->au_ab_ag_dat = nullptr;
  } else {
    r = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
  }
  if (binder_->syncWidgets2XML(r) != 0) {
    tevq_errCode(-1, "%s:; syncWidgets2XML() fails", TEV_LOC);
    // The half-written record is released here, so a caller that gets null has nothing to free.
    l_xml2_el_eau_abfrage_free(r);
    return nullptr;
  }
  return r;
}

std::string tevqKesaEAUEdit::antwortHtml(const l_xml2_el_eau_abfrage *query) {
  TEVQ_ASSERT(query);
  // The text grows with the answers: any number of them, and error texts of
  // any length, fit.
  std::string html;
  bool first = true;
  for (const xml2_list *l = query->antwort_list; l; l = l->next) {
    const auto *a = static_cast<const l_xml2_el_eau_antwort *>(l->v);
    TEVQ_ASSERT(a);
    // The rule goes between answers: one answer has none, three have two.
    if (!first) html += "<hr>";
    first = false;
    html += "<p><table>";
    if (eauEditFilled(a->datum)) eauEditRow(html, "Antwort vom", a->datum);
    // "4" and "1" are reduced to a single message. Other values list the details the answer holds,
    // and empty ones produce no row.
    if (ke_xml_same_text(a->kz_aktuelle_au, "4")) {
      eauEditCell(html, "eAU/Krankenhausmeldung liegt (noch) nicht vor");
    } else if (ke_xml_same_text(a->kz_aktuelle_au, "1")) {
      eauEditCell(html, "Unzust&auml;ndige Krankenkasse");
    } else {
      if (eauEditFilled(a->au_seit)) eauEditRow(html, "Arbeitsunf&auml;hig seit", a->au_seit);
      if (eauEditFilled(a->au_bis))
        eauEditRow(html, "voraussichtlich Arbeitsunf&auml;hig bis", a->au_bis);
      if (eauEditFilled(a->festgestellt_am))
        eauEditRow(html, "festgestellt am", a->festgestellt_am);
      if (ke_xml_same_text(a->fl_erst, "on")) eauEditCell(html, "Erstbescheinigung");
      if (ke_xml_same_text(a->fl_folge, "on")) eauEditCell(html, "Folgebescheinigung");
      if (ke_xml_same_text(a->fl_unfall, "on")) eauEditCell(html, "Arbeitsunfall");
      if (ke_xml_same_text(a->fl_darzt, "on")) eauEditCell(html, "Zuweisung Durchgangsarzt");
      if (ke_xml_same_text(a->fl_sunfall_folgen, "on"))
        eauEditCell(html, "sonstiger Unfall oder Folge eines sonstigen Unfalls");
      if (eauEditFilled(a->sa_aufnahmetag))
        eauEditRow(html, "Station&auml;rer Aufenthalt Aufnahmetag", a->sa_aufnahmetag);
      if (eauEditFilled(a->sa_vdauer))
        eauEditRow(html, "Station&auml;rer Aufenthalt voraussichtlich bis", a->sa_vdauer);
      if (eauEditFilled(a->fehler)) eauEditRow(html, "Fehlertext", a->fehler);
    }
    html += "</table></p>";
  }
  return html;
}

void tevqKesaEAUEdit::fmtAntwort(const l_xml2_el_eau_abfrage *query, QWidget *label,
                                 tevQTextBrowser *browser) {
  const std::string html = antwortHtml(query);
  browser->setHtml(tevq_l1(html));
  // Without answers the HTML is empty, so the browser is cleared and greyed out together with its
  // label. The label may be null, the browser must not be.
  const bool on = !html.empty() && query->antwort_list;
  browser->setEnabled(on);
  if (label) label->setEnabled(on);
}
