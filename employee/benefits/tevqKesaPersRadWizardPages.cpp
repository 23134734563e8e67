/*
 * Builds the four pages of the bicycle wizard and does the work behind them. The pages keep no
 * results of their own: the choice page, the data page and the summary exchange everything through
 * the wizard's data(). The data page fills in the two amounts as text and the chosen wage type;
 * the summary's setLA() checks these, derives both wage types and either shows them or explains
 * what prevents saving. saveLA() then writes what setLA() left in data(), so it must run after it,
 * and setLA() in turn needs syncData() to have run. The notice page only displays text.
 */
#include "tevqKesaPersRadWizardPages.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <memory>
#include <vector>

#include "globals_company.h"
#include "ke_la_attr_bits.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQButtonGroup.h"
#include "tevQItem.h"
#include "tevQTextBrowser.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPersRadWizard.h"
#include "tevq_err.h"
#include "tevq_kesa_benefit_calc.h"

namespace {

QString radL1(const char *s) { return QString::fromLatin1(s); }

QLabel *radLabel(QWidget *parent, const char *text, int x, int y, int w, int h, bool framed) {
  auto *l = new QLabel(radL1(text), parent);
  l->setGeometry(x, y, w, h);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  if (framed) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

tevqKesaLineEdit *radAmount(QWidget *parent, const char *help, int x, int y) {
  auto *le = new tevqKesaLineEdit(parent, help, tevQLineEdit::Amount);
  le->setGeometry(x, y, 80, 20);
  le->setMaxLength(10);
  le->setAllowEmpty(false);
  le->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  return le;
}

// The wage type is known to the company or to the default table of the year.
bool radLaKnown(tevqKesaIf *kesa, int la) {
  return kesa->getFirmaLa(la) != nullptr || kesa->lookupDefLa(la, -1) != nullptr;
}

// The name is escaped because it is placed in the rich text of the summary; a missing entry or a
// null name gives the fallback.
QString radDefName(tevqKesaIf *kesa, int la, const char *fallback) {
  const l_xml2_el_firma_la_def *d = kesa->lookupDefLa(la, -1);
  return QString::fromLatin1(d && d->name ? d->name : fallback).toHtmlEscaped();
}

}  // namespace

// --- kind of provision -------------------------------------------------------------

tevqKesaPersRadWizardSeite1::tevqKesaPersRadWizardSeite1(tevqKesaPersRadWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "rad_wizard_seite1"), wizard_(wizard) {
  resize(400, 350);
  initOnlineHelp("rad_wizard", nullptr, false);
  radLabel(this, "Jobfahrrad Überlassung durch:", 10, 10, 300, 20, false);
  bg_ = new tevQButtonGroup("", this);
  // The buttons are children of the page, not of the group, so hiding the group leaves them
  // visible. It serves only to give them the ids 1 and 2, which are also the values of art.
  bg_->hide();
  auto *rb1 = new QRadioButton(QStringLiteral("Gehaltsumwandlung"), this);
  rb1->setObjectName(QStringLiteral(":rb_umwandlung"));
  rb1->setGeometry(10, 40, 300, 15);
  auto *rb2 = new QRadioButton(QStringLiteral("Gehaltsextra"), this);
  rb2->setObjectName(QStringLiteral(":rb_extra"));
  rb2->setGeometry(10, 60, 300, 15);
  bg_->insert(rb1, 1);
  bg_->insert(rb2, 2);
  // Agrees with the initial art of 1, so the data is right even if the user clicks nothing. A
  // change of the preselected button has to go with a change of that default.
  rb1->setChecked(true);
  radLabel(this,
           "<qt><p>Das Jobrad per Gehaltsumwandlung wird seit dem 1.Januar 2020 nur noch mit "
           "0,25% versteuert, dieser Assistent unterstützt Sie bei der Anlage von "
           "Abrechnungsszenarien für Jobräder ab 2020.</p><p>Das Jobrad als Gehaltsextra ist "
           "zusätzlich zum ohnehin geschuldeten Arbeitslohn seit 2019 komplett "
           "steuerfrei.</p></qt>",
           10, 130, 380, 200, true);
  connect(bg_, &tevQButtonGroup::clicked, this, &tevqKesaPersRadWizardSeite1::rb_clicked);
}

void tevqKesaPersRadWizardSeite1::rb_clicked(int id) { wizard_->data()->art = id == 1 ? 1 : 2; }

// --- data page -------------------------------------------------------------------------

tevqKesaPersRadWizardSeite2::tevqKesaPersRadWizardSeite2(tevqKesaPersRadWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "rad_wizard_seite2"), wizard_(wizard) {
  resize(400, 350);
  initOnlineHelp("rad_wizard", nullptr, false);
  radLabel(this, "Bruttolistenpreis (EUR inkl. MwSt):", 10, 10, 250, 20, false);
  leBrutto_ = radAmount(this, ":le_brutto", 260, 10);
  radLabel(this, "Leasingrate:", 10, 40, 250, 20, false);
  leRate_ = radAmount(this, ":le_rate", 260, 40);
  radLabel(this, "Lohnart für Gehaltsumwandlung:", 10, 70, 180, 20, false);
  cbxLa_ = new tevqKesaComboBox(false, this, ":cbx_la");
  cbxLa_->setGeometry(10, 100, 220, 20);
  cbxLa_->setKeyMode(1);
  cbxLa_->setTypeAhead(true, false);
  cbxLa_->setKeyLen(3);
  cbxLa_->setInsertUnknown(true);
  radLabel(this,
           "<qt><p>Bruttolistenpreis:<br>Hier bitte den Preis inkl. Mehrwertsteuer und Zubehör, "
           "abzgl. Rabatt/Nachlass einsetzen. Er kann zwischen 749,00&euro; und "
           "11.900,00&euro; liegen.</p><p>Die Leasingrate ist die Umwandlungsrate, die dem "
           "Angestellten auf der Basis der Gehaltsumwandlung vom Bruttolohn abgezogen wird. Das "
           "ist die anfallende Rate für die Nutzung des Jobrads. Als vorsteuerabzugsberechtigter "
           "Arbeitgeber erfassen Sie die Netto-Leasingrate.</p></p>Wählen Sie die Lohnart, die "
           "umgewandelt werden soll.</p></qt>",
           10, 130, 380, 200, true);
  // Giving the page the focus puts the cursor in the list-price field.
  setFocusProxy(leBrutto_);
  // Leaving a changed field stores its text at once, while Return is only passed on as a signal,
  // which the wizard turns into a step forward.
  connect(leBrutto_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersRadWizardSeite2::on_brutto_changed);
  connect(leBrutto_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaPersRadWizardSeite2::on_le_brutto_return);
  connect(leRate_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersRadWizardSeite2::on_rate_changed);
  connect(leRate_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaPersRadWizardSeite2::on_le_rate_return);
  connect(cbxLa_, &tevqKesaComboBox::item_activated, this,
          &tevqKesaPersRadWizardSeite2::on_cbx_la_item_activated);
  initCbxLohnart();
}

// Offers the company's wage types that can be converted. Without a current company, or if none
// qualifies, the box stays empty, la keeps its 0 and setLA() refuses with a message.
void tevqKesaPersRadWizardSeite2::initCbxLohnart() {
  cbxLa_->clear();
  tevqKesaIf *k = wizard_->kesaIf();
  l_xml2_el_firma *firma = k->currentFirma();
  if (!firma) return;
  // Sorted before the loop because the entries are inserted in the order of the list.
  k->sortFirmaLaList();
  for (const xml2_list *l = firma->la_list; l; l = l->next) {
    const auto *pla = static_cast<const l_xml2_el_firma_la *>(l->v);
    if (!pla || !pla->la) continue;
    const int la = atoi(pla->la);
    int64_t attr = 0;
    if (!k->getLaVal(la, &attr, nullptr, nullptr, nullptr)) {
      tevq_err("%s: getLavVal('%s') returns FALSE",
               "tevqKesaPersRadWizardSeite2::initCbxLohnart()", pla->la);
      tevq_internalError("tevqKesaPersRadWizardSeite2::initCbxLohnart()");
      // Ends the filling at the first wage type whose attributes can't be read; entries inserted
      // so far remain selectable.
      break;
    }
    const uint64_t a = static_cast<uint64_t>(attr);
    if (ke_xml_same_text(pla->fl_inaktiv, "on")) continue;
    // One of the two bits is enough to qualify here, but one of the three bits tested next is
    // enough to drop the entry again. A wage type with LA_ATTR_STPFL and LA_ATTR_SACHBEZUG passes
    // this line and is left out by the following one.
    if (!(a & (LA_ATTR_STPFL | LA_ATTR_SVPFL))) continue;
    if (a & (LA_ATTR_SOBEZ | LA_ATTR_NETTOABZUG | LA_ATTR_SACHBEZUG)) continue;
    std::string text = std::string(pla->la) + " " + (pla->name ? pla->name : "");
    // The number goes in as the item's id too, so a selection is turned back into a wage type
    // without parsing the text.
    cbxLa_->insertItem(text.c_str(), nullptr, la);
  }
  if (cbxLa_->count() > 0) cbxLa_->setCurrentIndex(0);
}

// Brings data() up to date with what the page shows, without relying on the change signals: a
// field may still have the focus, and the wage type preselected in the box may never have been
// activated by the user.
void tevqKesaPersRadWizardSeite2::syncData() {
  pers_rad_wizard_data *d = wizard_->data();
  d->leasingrate = leRate_->valLatin1();
  d->brutto = leBrutto_->valLatin1();
  if (cbxLa_->count() > 0) on_cbx_la_item_activated(cbxLa_->currentText());
}

// Returns true at the first filled field whose validation fails, so one field is dealt with at a
// time. Blank fields are passed over, since setLA() reports them as missing.
bool tevqKesaPersRadWizardSeite2::refusesTypedFigure() {
  for (tevqKesaLineEdit *le : {leBrutto_, leRate_}) {
    if (le->text().trimmed().isEmpty()) continue;
    bool fail = false;
    le->validateValue(&fail);
    if (fail) return true;
  }
  return false;
}

void tevqKesaPersRadWizardSeite2::on_brutto_changed() {
  wizard_->data()->brutto = leBrutto_->valLatin1();
}

void tevqKesaPersRadWizardSeite2::on_le_brutto_return() { emit bruttoEntered(); }

void tevqKesaPersRadWizardSeite2::on_rate_changed() {
  wizard_->data()->leasingrate = leRate_->valLatin1();
}

void tevqKesaPersRadWizardSeite2::on_le_rate_return() { emit rateEntered(); }

void tevqKesaPersRadWizardSeite2::on_cbx_la_item_activated(const QString &s) {
  if (s.isEmpty()) return;
  // The text is looked up among the items, and la changes only if an item with a non-negative id
  // is found. Empty or unknown text leaves the earlier choice in place.
  const tevQItem *it = cbxLa_->findItem(s.toLatin1().constData());
  if (it && it->id() >= 0) wizard_->data()->la = it->id();
}

// --- notice for a bicycle in addition to the salary ----------------------------------------

tevqKesaPersRadWizardSeite4::tevqKesaPersRadWizardSeite4(tevqKesaPersRadWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "rad_wizard_seite4") {
  resize(400, 350);
  initOnlineHelp("rad_wizard", nullptr, false);
  radLabel(this,
           "<qt><p>Beim Jobrad als Gehaltsextra zusätzlich zum ohnehin geschuldeten Arbeitslohn "
           "findet keine Barlohnumwandlung statt. Der Arbeitgeber least ein Fahrrad oder "
           "Pedelec, übernimmt die vollen Kosten und überlässt es der Mitarbeiterin oder dem "
           "Mitarbeiter zusätzlich zum ohnehin geschuldeten Arbeitslohn. In diesem Fall entfällt "
           "für den Mitarbeiter die Versteuerung des geldwerten Vorteils bei privater Nutzung "
           "(Steuerfreiheit). Sie können die Erfassung des Jobrads daher hier abbrechen.</p></qt>",
           10, 10, 380, 250, false);
}

// --- summary -------------------------------------------------------------------------------

tevqKesaPersRadWizardSeite3::tevqKesaPersRadWizardSeite3(tevqKesaPersRadWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "rad_wizard_seite3"), wizard_(wizard) {
  resize(400, 350);
  initOnlineHelp("rad_wizard", nullptr, false);
  tb_ = new tevQTextBrowser(this);
  tb_->setGeometry(10, 10, 375, 280);
}

QString tevqKesaPersRadWizardSeite3::summary() const { return tb_->toHtml(); }

// Ends in one of two states: refused, with finishing disabled and the reason shown, or ready, with
// the wage types and the benefit amount stored for saveLA(). It can run repeatedly, as the user
// may go back and change the figures, so each outcome sets the finish state anew.
void tevqKesaPersRadWizardSeite3::setLA() {
  pers_rad_wizard_data *d = wizard_->data();
  if (d->art != 1) return;
  tevqKesaIf *k = wizard_->kesaIf();
  int64_t p = 0, r = 0;
  // An amount counts as entered only if it can be read and is above zero; "0,00" is therefore
  // reported like an empty field.
  const bool hasP = tevq_kesa_benefit_cents(d->brutto.c_str(), &p) && p > 0;
  const bool hasR = tevq_kesa_benefit_cents(d->leasingrate.c_str(), &r) && r > 0;
  // Shared exit for all refusals. The tail closes the rich text and, where the user can cure the
  // problem on an earlier page, points to the back button.
  auto refuse = [&](const QString &line, const char *tail) {
    wizard_->finishButton()->hide();
    wizard_->setFinishEnabled(this, false);
    tb_->setText(QStringLiteral("<qt>") + line + radL1(tail));
  };
  const char *backTail = "Nutzen Sie bitte \"Zurück\" um die entsprechenden Eingaben zu machen.</qt>";
  if (!hasP || !hasR) {
    const char *line =
        !hasR && hasP
            ? "Zur Erfassung eines Jobrades muss die \"Leasingrate\"  eingegeben werden.<p> "
        : hasR && !hasP
            ? "Zur Erfassung eines Jobrades muss der \"Bruttolistenpreis\" eingegeben werden.<p> "
            : "Zur Erfassung eines Jobrades muss der \"Bruttolistenpreis\" und die "
              "\"Leasingrate\" eingegeben werden.<p> ";
    refuse(radL1(line), backTail);
    return;
  }
  // Wage types the save could not complete with.
  d->la_sachbezug = 642;
  // Wage type 120 gives deduction 920. The highest that passes the check below is 199, giving 999;
  // 200 would give 1000 and is refused.
  d->la_umwandlung = d->la + 800;
  if (d->la <= 0) {
    refuse(radL1("Es ist keine Lohnart für die Gehaltsumwandlung vorhanden oder gewählt. Bitte "
                 "legen Sie zuerst eine steuer- oder sozialversicherungspflichtige Lohnart in "
                 "der Firma an.<p> "),
           "</qt>");
    return;
  }
  if (d->la_umwandlung > 999) {
    refuse(QStringLiteral("Die Abzugslohnart %1 (Lohnart %2 + 800) ist nicht möglich: "
                          "umgewandelt werden können nur Lohnarten bis 199.<p> ")
               .arg(d->la_umwandlung)
               .arg(d->la),
           backTail);
    return;
  }
  // Both wage types are checked before anything is offered for saving, so the user learns of a
  // missing one here and not from a failed save.
  for (int la : {d->la_sachbezug, d->la_umwandlung}) {
    if (!radLaKnown(k, la)) {
      refuse(QStringLiteral("Die Lohnart %1 ist weder in der Firma noch in den Standardlohnarten "
                            "des Jahres %2 vorhanden.<p> ")
                 .arg(la)
                 .arg(k->currentYear()),
             "</qt>");
      return;
    }
  }
  // Undoes the hide() of an earlier refusal once the user has corrected the input.
  wizard_->finishButton()->show();
  // Names of the employee: the last of its files read.
  const int pnr = k->currentPnr();
  // The names only serve the heading. If the scan fails they stay empty and the summary is still
  // built.
  QString name, vname;
  std::vector<tevqKesaBenefitFile> files;
  if (tevqKesaBenefitScan(k, pnr, TEVQ_BENEFIT_SKIP_RECALC, &files, tevqKesaBenefitErrStack()) ==
      0) {
    // Each file read overwrites the names of the one before. The first unreadable file ends the
    // loop, and the names found up to then are kept.
    for (const tevqKesaBenefitFile &f : files) {
      ke_xml_personal *doc = personalParse(f.path.c_str(), k->currentFkn(), tevqKesaBenefitErrStack());
      if (!doc || !doc->personal) {
        ke_xml_personal_free(doc);
        break;
      }
      if (tevqKesaLog *log = k->log()) log->fileLoaded(f.path.c_str());
      // The names are copied into QStrings before the document is freed below, and escaped because
      // they go into rich text.
      name = QString::fromLatin1(doc->personal->name ? doc->personal->name : "").toHtmlEscaped();
      vname = QString::fromLatin1(doc->personal->vname ? doc->personal->vname : "").toHtmlEscaped();
      ke_xml_personal_free(doc);
    }
  }
  // The division and the cast drop the cents: a result of 799 becomes 7. Summary and saving both
  // multiply this stored value by 100 again, so they agree on 7 whole euros.
  d->sachbezug_betrag = static_cast<int>(computeRad(p) / 100);
  const QString row = QStringLiteral(
      "<tr><td width=\"60\" align=\"left\">%1</td><td width=\"100\" align=\"left\">%2</td>"
      "<td width=\"60\" align=\"right\">%3 Euro</td></tr>");
  QString t = QStringLiteral("<qt>Für PNR %1 (%2, %3) werden folgende Lohnarten angelegt:<p> ")
                  .arg(pnr, 6, 10, QLatin1Char('0'))
                  .arg(name, vname);
  t += QStringLiteral("<table><tr><td width=\"60\" align=\"left\">Lohnart</td>"
                      "<td width=\"100\" align=\"left\">Bezeichnung</td>"
                      "<td width=\"80\" align=\"right\">Betrag</td></tr>");
  t += row.arg(QString::number(d->la_sachbezug),
               radDefName(k, d->la_sachbezug, "Sachbezug Jobrad Nutzung"),
               radL1(tevq_kesa_benefit_euro(int64_t{d->sachbezug_betrag} * 100)));
  t += row.arg(QString::number(d->la_umwandlung),
               radDefName(k, d->la_umwandlung, "Lohnart nicht gefunden"),
               radL1(tevq_kesa_benefit_euro(r)));
  t += QStringLiteral("</table></p></qt>");
  t += radL1("<p>Die Lohnarten können nach dem Speichern unter "
             "<i>\"Personal>Stammdaten>Lohnarten\"</i> bearbeitet werden.</p>");
  // Allows finishing again only now, with all checks passed and the amounts computed.
  wizard_->setFinishEnabled(this, true);
  tb_->setText(t);
}

// Saves what the summary showed: the wage types and the benefit come from data() as setLA() left
// them, and only the leasing rate is read from its text again. An unreadable rate returns 1 before
// anything is written; otherwise the result of the shared save function is passed on, and accept()
// treats any value but 0 as failure.
int tevqKesaPersRadWizardSeite3::saveLA() {
  const pers_rad_wizard_data *d = wizard_->data();
  int64_t r = 0;
  if (!tevq_kesa_benefit_cents(d->leasingrate.c_str(), &r)) {
    tevq_err("%s: leasing rate '%s' unreadable", "tevqKesaPersRadWizardSeite3::saveLA()",
             d->leasingrate.c_str());
    return 1;
  }
  std::vector<tevqKesaBenefitLa> las;
  // Whole euros are turned into cents for the formatting, 7 into 700. The value is widened to 64
  // bits first, so the multiplication can't overflow an int.
  las.push_back({d->la_sachbezug, tevq_kesa_benefit_euro(int64_t{d->sachbezug_betrag} * 100)});
  las.push_back({d->la_umwandlung, tevq_kesa_benefit_euro(r)});
  return tevqKesaBenefitSaveLa(wizard_->kesaIf(), las, "tevqKesaPersRadWizardSeite3::saveLA()");
}
