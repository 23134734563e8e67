/*
 * Holds the pages of the company-car wizard and the helpers they share. The method page checks the
 * employee's files for existing car wage types and blocks the wizard if it finds one still
 * running. The price, distance and taxation pages write their answers into the wizard's record as
 * raw texts and choices. On the last page setLA() turns these into amounts, shows them and stores
 * them as texts, and saveLA() then passes the stored texts on. So setLA() has to run before
 * saveLA().
 */
#include "tevqKesaPersPkwWizardPages.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "globals_company.h"
#include "personal_files.h"
#include "tevQButtonGroup.h"
#include "tevQTextBrowser.h"
#include "tevqKesaBenefitFiles.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPersPkwWizard.h"
#include "tevq_err.h"
#include "tevq_kesa_benefit_calc.h"

namespace {

// Rich-text explanations for the lbText_ labels. This one and the logbook text alternate on the
// method page, the other three on the taxation page.
const char *const kPkwProzText =
    "<qt>Wenn Sie Ihrem Mitarbeiter einen Firmenwagen auch zur privaten Nutzung zur Verfügung "
    "stellen, muss ein bestimmter Prozentsatz des Bruttolistenpreises und der Fahrten zur "
    "regelmäßigen Arbeitsstätte als geldwerter Vorteil vom Mitarbeiter versteuert und "
    "sozialversichert werden.</p><p>Mit dieser Variante wird der Anteil der Privatfahrten Ihrer "
    "Mitarbeiter nach der in der Praxis gängigen 1 % Regelung ermittelt und abgerechnet. Auch der "
    "anzusetzende geldwerte Vorteil für die Fahrten zwischen Wohnung und Arbeitsstätte wird hier "
    "automatisch von KesaOnline berücksichtigt.</p></qt>";
const char *const kPkwFbuchText =
    "<qt><p>Abgaben für die Privatnutzung auf Basis eines Fahrtenbuches und der tatsächlich "
    "angefallenen Kosten.</p></qt>";
const char *const kPkwSteuerText =
    "<qt><p>Nutzt Ihr Mitarbeiter einen Firmenwagen privat, so muss er auch einen bestimmten Teil "
    "der Fahrten zwischen seiner Wohnung und der regelmäßigen Arbeitsstätte als geldwerten "
    "Vorteil versteuern und sozialversichern.</p><p>Hierbei kann ein bestimmter Teil der "
    "Pauschalbesteuerung unterworfen werden. Für den pauschalversteuerten Teil muss der "
    "Mitarbeiter keine Steuern oder Sozialabgaben entrichten. Dieser kann jedoch bei den "
    "Einkommenssteuererklärung des Mitarbeiters dann nicht mehr als Werbungskosten geltend "
    "gemacht werden. Um in Erfahrung zu bringen, ob er durch eine Pauschalversteuerung Vorteile "
    "hat, sollte sich Ihr Mitarbeiter an seinen Steuerberater wenden.</p></qt>";
const char *const kPkwAgText =
    "<qt><p>Der Arbeitgeber trägt hier die pauschale Lohnsteuer für den pauschal versteuerten "
    "Teil der Fahrten des Mitarbeiters zwischen seiner Wohnung und seiner regelmäßigen "
    "Arbeitsstätte.</p></qt>";
const char *const kPkwAnText =
    "<qt><p>Der Arbeitnehmer trägt hier die pauschale Lohnsteuer für den pauschal versteuerten "
    "Teil der Fahrten des Mitarbeiters zwischen seiner Wohnung und seiner regelmäßigen "
    "Arbeitsstätte.</p></qt>";

// Interface text from a narrow (Latin-1) literal.
QString pkwL1(const char *s) { return QString::fromLatin1(s); }

// The parent owns the label. Long texts wrap inside the given rectangle, which does not grow with
// them, so a longer text needs a larger height.
QLabel *pkwLabel(QWidget *parent, const char *text, int x, int y, int w, int h, bool framed) {
  auto *l = new QLabel(pkwL1(text), parent);
  l->setGeometry(x, y, w, h);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  if (framed) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

// The help key becomes the object name; the caller still has to insert the button into a group to
// give it an id.
QRadioButton *pkwRadio(QWidget *parent, const char *text, const char *help, int x, int y, int w,
                       int h) {
  auto *rb = new QRadioButton(pkwL1(text), parent);
  rb->setObjectName(QString::fromLatin1(help));
  rb->setGeometry(x, y, w, h);
  return rb;
}

// Name of a default wage type of the current year, HTML-escaped; a wage type
// missing from the table is named so.
QString pkwLaName(tevqKesaIf *kesa, int la) {
  const l_xml2_el_firma_la_def *d = kesa ? kesa->lookupDefLa(la, -1) : nullptr;
  if (!d) return QStringLiteral("(fehlt in den Standardlohnarten)");
  return QString::fromLatin1(d->name ? d->name : "").toHtmlEscaped();
}

// Writes cents with a point and two digits: 12345 becomes 123.45 and 5 becomes 0.05. Expects an
// amount that is not negative. saveLA() later works on these texts.
QString pkwEuro(int64_t cents) {
  char b[32];
  snprintf(b, sizeof b, "%" PRId64 ".%02d", cents / 100, static_cast<int>(cents % 100));
  return QString::fromLatin1(b);
}

// Lets unique_ptr free a parsed document on each way out of the functions below.
struct PkwDocFree {
  void operator()(ke_xml_personal *d) const { ke_xml_personal_free(d); }
};

// The last readable record among the files of the scan (null: none); the
// first unreadable file ends the walk with *failed set.
std::unique_ptr<ke_xml_personal, PkwDocFree> pkwReadLast(
    tevqKesaIf *kesa, const std::vector<tevqKesaBenefitFile> &files, bool *failed,
    const std::function<void(const l_xml2_el_personal *)> &each) {
  std::unique_ptr<ke_xml_personal, PkwDocFree> last;
  *failed = false;
  // The callback sees the records one by one, and a record is valid just during that call, since
  // the next reset() frees it.
  for (const tevqKesaBenefitFile &f : files) {
    // Parse messages go to the error stack shared by the benefit code, so none has to be freed
    // here.
    last.reset(personalParse(f.path.c_str(), kesa->currentFkn(), tevqKesaBenefitErrStack()));
    if (!last || !last->personal) {
      *failed = true;
      // Drops a document without a personal part too, so that callers get null on failure and not
      // half a record.
      last.reset();
      return last;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(f.path.c_str());
    // An empty callback is allowed; setLA() passes null because it needs nothing but the last
    // record.
    if (each) each(last->personal);
  }
  return last;
}

// Gives the first name if vname is set, otherwise the surname. A null document or a missing name
// gives an empty text, so the callers need no test; the result is already escaped for HTML.
QString pkwNameOf(const ke_xml_personal *doc, bool vname) {
  const char *s = doc && doc->personal ? (vname ? doc->personal->vname : doc->personal->name)
                                       : nullptr;
  return QString::fromLatin1(s ? s : "").toHtmlEscaped();
}

}  // namespace

// --- method page ------------------------------------------------------------------

tevqKesaPersPkwWizardMethode::tevqKesaPersPkwWizardMethode(tevqKesaPersPkwWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "pkw_wizard_methode"), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("pkw_wizard", nullptr, false);
  // The group stays invisible and just links the buttons and reports clicks; the buttons are
  // children of the page and use its coordinates.
  bg_ = new tevQButtonGroup("", this);
  bg_->hide();
  rbProz_ = pkwRadio(this, "1% Methode (nach Bruttolistenpreis)", ":rb_proz", 10, 10, 300, 15);
  rbFbuch_ = pkwRadio(this, "Fahrtenbuch", ":rb_fbuch", 10, 30, 300, 15);
  // The ids are the values of methode in the record, 1 for the percentage rule and 2 for the
  // logbook.
  bg_->insert(rbProz_, 1);
  bg_->insert(rbFbuch_, 2);
  rbProz_->setChecked(true);
  // Both buttons stay hidden until checkLA() has found no conflicting wage type.
  rbProz_->hide();
  rbFbuch_->hide();
  tb_ = new tevQTextBrowser(this);
  // Covers the same area as the buttons and the explanation, so it is shown in their place and not
  // beside them.
  tb_->setGeometry(10, 10, 380, 280);
  tb_->hide();
  lbText_ = pkwLabel(this, kPkwProzText, 10, 70, 380, 220, true);
  connect(bg_, &tevQButtonGroup::clicked, this, &tevqKesaPersPkwWizardMethode::rb_clicked);
  // Comes last because it shows and hides the widgets created above. The wizard reads its result
  // right after this constructor.
  checkLA();
}

// Records the choice at once; the wizard reads it when the page is left and picks the price or the
// logbook page.
void tevqKesaPersPkwWizardMethode::rb_clicked(int id) {
  pers_pkw_wizard_data *d = wizard_->data();
  d->methode = id == 1 ? 1 : 2;
  lbText_->setText(pkwL1(id == 1 ? kPkwProzText : kPkwFbuchText));
}

// Walks the employee's files and notes which of the wage types 014, 015, 148 and 149 have not
// ended before the current month. One hit in any scanned file is enough to block the wizard.
void tevqKesaPersPkwWizardMethode::checkLA() {
  tevqKesaIf *k = wizard_->kesaIf();
  pers_pkw_wizard_data *d = wizard_->data();
  const int pnr = k->currentPnr();
  // Months are counted as year * 12 + month, so that two dates compare as plain numbers: March
  // 2024 is 2024 * 12 + 3 = 24291.
  const int current = k->currentYear() * 12 + k->currentMo();
  std::vector<tevqKesaBenefitFile> files;
  if (pnr < 1 || tevqKesaBenefitScan(k, pnr, TEVQ_BENEFIT_SKIP_BASE, &files, tevqKesaBenefitErrStack()) != 0)
    return;
  bool present[4] = {false, false, false, false};  // 014, 015, 148, 149
  bool failed = false;
  auto last = pkwReadLast(k, files, &failed, [&](const l_xml2_el_personal *p) {
    for (const xml2_list *l = p->la2_list; l; l = l->next) {
      const auto *e = static_cast<const l_xml2_el_personal_la2 *>(l->v);
      if (!e || !e->la) continue;
      // Stands for an open end; it is larger than any current month count, so a wage type without
      // an end date counts as running.
      int end = 99999;
      if (e->valid_to && *e->valid_to) {
        // The year is taken from the last four characters and the month from the number at the
        // start: "03/2024" gives 2024 and 3, thus 24291. A text shorter than four characters gives
        // year 0 and so counts as ended.
        const size_t n = strlen(e->valid_to);
        const int year = n >= 4 ? atoi(e->valid_to + n - 4) : 0;
        end = year * 12 + atoi(e->valid_to) % 100;
      }
      // A wage type ending in the current month still counts. In March 2024 an end of 24291 is
      // kept and one of 24290, February, is skipped.
      if (end < current) continue;
      // Compared as a number, so leading zeros do not matter: "014" gives 14.
      switch (atoi(e->la)) {
        case 14: present[0] = true; break;
        case 15: present[1] = true; break;
        case 148: present[2] = true; break;
        case 149: present[3] = true; break;
        default: break;
      }
    }
  });
  if (failed) {
    tevq_err("%s: personalParse() fails", "tevqKesaPersPkwWizardMethode::checkLA()");
    return;
  }
  if (present[0] || present[1] || present[2] || present[3]) {
    QString t = QStringLiteral("<qt>Für PNR %1 (%2, %3) sind bereits folgende Lohnarten angelegt: ")
                    .arg(pnr, 6, 10, QLatin1Char('0'))
                    .arg(pkwNameOf(last.get(), false), pkwNameOf(last.get(), true));
    t += QStringLiteral("<table>");
    // Same order as present[], which the loop indexes together with it.
    const int nums[4] = {14, 15, 148, 149};
    for (int i = 0; i < 4; ++i) {
      if (!present[i]) continue;
      // The number is padded to three digits, so 14 is shown as 014.
      t += QStringLiteral("<tr><td width=\"60\" align=\"left\">%1</td>"
                          "<td width=\"120\" align=\"left\">%2</td></tr>")
               .arg(nums[i], 3, 10, QLatin1Char('0'))
               .arg(pkwLaName(k, nums[i]));
    }
    t += QStringLiteral("</table><br>");
    t += pkwL1("Bitte überprüfen und löschen Sie diese gegebenenfalls zuerst unter "
               "<i>\"Personal>Stammdaten>Lohnarten\"</i>.<br>");
    t += QStringLiteral("Danach können Sie den Assistenten erneut starten.<br></qt>");
    tb_->setText(t);
    rbProz_->hide();
    rbFbuch_->hide();
    lbText_->hide();
    tb_->show();
    // Read by the wizard's constructor, which then offers this page alone, and by its navigation.
    d->blocked = 1;
  } else {
    rbProz_->show();
    rbFbuch_->show();
    tb_->hide();
    d->blocked = 2;
  }
}

// --- logbook page -------------------------------------------------------------------

tevqKesaPersPkwWizardFbuch::tevqKesaPersPkwWizardFbuch(tevqKesaPersPkwWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "pkw_wizard_fbuch") {
  resize(400, 300);
  initOnlineHelp("pkw_wizard", nullptr, false);
  // The text is all there is on this page: it stores nothing in the record, and the wizard
  // disables the next button for it.
  pkwLabel(this,
           "<qt>Diese Nutzungsart muss manuell erfasst werden und wird nicht vom Assistenten "
           "unterstützt. Möchten Sie diese Methode nutzen, so setzen Sie sich bitte mit unserer "
           "Hotline in Verbindung.</qt>",
           10, 10, 380, 50, false);
}

// --- list-price page ---------------------------------------------------------------

tevqKesaPersPkwWizardBrutto::tevqKesaPersPkwWizardBrutto(tevqKesaPersPkwWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "pkw_wizard_brutto"), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("pkw_wizard", nullptr, false);
  pkwLabel(this,
           "<qt>Geben Sie bitte den Bruttolistenpreis einschliesslich der Sonderausstattung des "
           "firmeneigenen Fahrzeuges ein.</qt>",
           10, 10, 380, 50, false);
  pkwLabel(this, "Bruttolistenpreis (EUR inkl. MwSt):", 10, 65, 180, 20, false);
  le_ = new tevqKesaLineEdit(this, ":le_brutto", tevQLineEdit::Amount);
  le_->setGeometry(200, 65, 80, 20);
  le_->setMaxLength(10);
  // An empty price is not allowed here, unlike an empty distance on the next page, because the
  // amounts are computed from it.
  le_->setAllowEmpty(false);
  le_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  const ke_xml_config *cfg = kesa ? kesa->config() : nullptr;
  // The automatic decimal point is switched on by the user's configuration, and just for the exact
  // value "1". Without a configuration the field keeps its default.
  if (cfg && ke_xml_same_text(cfg->fl_in_auto_dec, "1")) le_->setAutoDec(true);
  pkwLabel(this,
           "<qt>Der Bruttolistenpreis ist der tatsächliche Listenpreis des Firmenwagens inklusive "
           "Mehrwertsteuer. Eventuelle Rabatte, die Sie von dem Händler erhalten haben, bleiben "
           "hier unberücksichtigt.</p><p>In der Regel sind hier alle fest mit dem Fahrzeug "
           "verbundenen Sonderausstattungen mit zu berücksichtigen.<p>Der Bruttolistenpreis wird "
           "von t.e.v. immer auf den nächsten durch 100 teilbaren Betrag abgerundet.</p></qt>",
           10, 110, 380, 180, true);
  // Focus given to the page lands in the input field.
  setFocusProxy(le_);
  // Leaving the field stores its text, while Return asks the wizard to go on. On that way
  // showPage() calls on_brutto_changed() itself, after checking the field.
  connect(le_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersPkwWizardBrutto::on_brutto_changed);
  connect(le_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaPersPkwWizardBrutto::on_le_brutto_return);
}

// Stores the text as typed; it is converted to cents in setLA(), which also handles a text that is
// no amount.
void tevqKesaPersPkwWizardBrutto::on_brutto_changed() { wizard_->data()->brutto = le_->valLatin1(); }

void tevqKesaPersPkwWizardBrutto::on_le_brutto_return() { emit bruttoEntered(); }

// --- distance page -------------------------------------------------------------------

tevqKesaPersPkwWizardAweg::tevqKesaPersPkwWizardAweg(tevqKesaPersPkwWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "pkw_wizard_aweg"), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("pkw_wizard", nullptr, false);
  pkwLabel(this,
           "<qt>Bitte geben Sie die einfache Entfernung zwischen Wohnung und Arbeitsstätte "
           "ein.</qt>",
           10, 10, 380, 50, false);
  pkwLabel(this, "Arbeitsweg (km):", 10, 65, 150, 20, false);
  le_ = new tevqKesaLineEdit(this, ":le_aweg", tevQLineEdit::UInt);
  le_->setGeometry(110, 65, 80, 20);
  le_->setMaxLength(4);
  // The distance may be left out; setLA() then passes -1 to the calculation in place of a number.
  le_->setAllowEmpty(true);
  le_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  pkwLabel(this,
           "<qt><p>Zur Ermittlung der <b>einfachen</b> Entfernung zwischen der Wohnung und der "
           "Arbeitsstätte Ihres Mitarbeiters können Sie z.B. einen gängigen Routenplaner im "
           "Internet verwenden. Hier ist immer die kürzeste Strecke anzugeben. Die Anzahl der "
           "Entfernungskilometer sollte auf den nächsten vollen Kilometer abgerundet "
           "werden.</p></qt>",
           10, 110, 380, 180, true);
  setFocusProxy(le_);
  connect(le_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersPkwWizardAweg::on_aweg_changed);
  connect(le_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaPersPkwWizardAweg::on_le_aweg_return);
}

// An empty field is stored as an empty text, which keeps "no distance" apart from a typed 0.
void tevqKesaPersPkwWizardAweg::on_aweg_changed() {
  wizard_->data()->arbeitsweg = le_->valLatin1();
}

void tevqKesaPersPkwWizardAweg::on_le_aweg_return() { emit awegEntered(); }

// --- taxation page ---------------------------------------------------------------------

tevqKesaPersPkwWizardSteuer::tevqKesaPersPkwWizardSteuer(tevqKesaPersPkwWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "pkw_wizard_steuer"), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("pkw_wizard", nullptr, false);
  pkwLabel(this,
           "<qt>Wählen Sie jetzt bitte die Besteuerung der Fahrten zwischen Wohnung und "
           "Arbeitsstätte aus:</qt>",
           10, 10, 380, 50, false);
  bgPausch_ = new tevQButtonGroup("", this);
  bgPausch_->hide();
  auto *rbNot = pkwRadio(this, "keine Pauschalbesteuerung", ":rb_notpausch", 10, 65, 200, 15);
  auto *rbPausch = pkwRadio(this, "Pauschalbesteuerung", ":rb_pausch", 10, 85, 200, 15);
  // The ids follow the record's coding, 1 for yes and 2 for no. The buttons checked at the start
  // have id 2 in both groups and so match the defaults of pauschal and abwaelzung, which are not
  // written here.
  bgPausch_->insert(rbNot, 2);
  bgPausch_->insert(rbPausch, 1);
  rbNot->setChecked(true);
  lbAbwlz_ = pkwLabel(this, "<qt>Von wem soll die Pauschsteuer getragen werden:</qt>", 10, 110,
                      360, 15, false);
  bgAbwlz_ = new tevQButtonGroup("", this);
  bgAbwlz_->hide();
  rbAbwlzNein_ = pkwRadio(this, "vom Arbeitgeber (keine Abwälzung der Pauschalsteuer)",
                          ":rb_abwlz_nein", 10, 135, 300, 15);
  rbAbwlzJa_ = pkwRadio(this, "vom Arbeitnehmer (Abwälzung der Pauschalsteuer)", ":rb_abwlz_ja",
                        10, 155, 300, 15);
  bgAbwlz_->insert(rbAbwlzNein_, 2);
  bgAbwlz_->insert(rbAbwlzJa_, 1);
  rbAbwlzNein_->setChecked(true);
  // Who bears the tax matters for flat-rate taxation alone, so this question stays hidden until
  // that is chosen.
  lbAbwlz_->hide();
  rbAbwlzNein_->hide();
  rbAbwlzJa_->hide();
  // Starts at 120 and so lies over the place of the hidden buttons at 135 and 155;
  // rb_pausch_clicked() moves it before they are needed.
  lbText_ = pkwLabel(this, kPkwSteuerText, 10, 120, 380, 170, true);
  connect(bgPausch_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersPkwWizardSteuer::rb_pausch_clicked);
  connect(bgAbwlz_, &tevQButtonGroup::clicked, this, &tevqKesaPersPkwWizardSteuer::rb_abwlz_clicked);
}

void tevqKesaPersPkwWizardSteuer::rb_pausch_clicked(int id) {
  pers_pkw_wizard_data *d = wizard_->data();
  if (id == 1) {
    d->pauschal = 1;
    lbAbwlz_->show();
    rbAbwlzNein_->show();
    rbAbwlzJa_->show();
    // Makes room for the two buttons, the lower of which ends at 155 + 15 = 170. The text moves
    // from 120 down to 190 and shrinks from 170 to 100, so its bottom edge stays at 290.
    lbText_->setGeometry(10, 190, 380, 100);
    lbText_->setText(pkwL1(kPkwAgText));
  } else {
    d->pauschal = 2;
    lbAbwlz_->hide();
    rbAbwlzNein_->hide();
    rbAbwlzJa_->hide();
    lbText_->setText(pkwL1(kPkwSteuerText));
    lbText_->setGeometry(10, 120, 380, 170);
  }
}

// Id 1 means the employee bears the tax. The click changes the record and the explanation; the
// amounts follow when setLA() runs on leaving the page.
void tevqKesaPersPkwWizardSteuer::rb_abwlz_clicked(int id) {
  pers_pkw_wizard_data *d = wizard_->data();
  d->abwaelzung = id == 1 ? 1 : 2;
  lbText_->setText(pkwL1(id == 1 ? kPkwAnText : kPkwAgText));
}

// --- summary page --------------------------------------------------------------------------

tevqKesaPersPkwWizardAusw::tevqKesaPersPkwWizardAusw(tevqKesaPersPkwWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "pkw_wizard_ausw"), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("pkw_wizard", nullptr, false);
  tb_ = new tevQTextBrowser(this);
  tb_->setGeometry(10, 10, 375, 280);
}

QString tevqKesaPersPkwWizardAusw::summary() const { return tb_->toHtml(); }

// Computes the wage types from the record, stores their amounts as texts for saveLA() and shows
// them as a table. Called on each move from the taxation page to this one, so changed answers are
// taken over.
void tevqKesaPersPkwWizardAusw::setLA() {
  pers_pkw_wizard_data *d = wizard_->data();
  if (d->methode != 1) return;
  tevqKesaIf *k = wizard_->kesaIf();
  int64_t price = 0;
  // Without a usable price there is nothing to save: the finish button is hidden and disabled, and
  // the text sends the user back.
  if (d->brutto.empty() || !tevq_kesa_benefit_cents(d->brutto.c_str(), &price)) {
    wizard_->finishButton()->hide();
    wizard_->setFinishEnabled(this, false);
    tb_->setText(QStringLiteral("<qt>") +
                 pkwL1("Zur Erfassung eines privatgenutzten Firmen-PKW muss der"
                       "\"Bruttolistenpreis\" eingegeben werden.<p> ") +
                 pkwL1("Nutzen Sie bitte \"Zurück\" um die entsprechenden Eingaben zu "
                       "machen.</qt>"));
    return;
  }
  // Undoes the hiding from an earlier visit without a price; finishing is enabled again further
  // down.
  wizard_->finishButton()->show();
  const int pnr = k->currentPnr();
  std::vector<tevqKesaBenefitFile> files;
  bool failed = false;
  std::unique_ptr<ke_xml_personal, PkwDocFree> last;
  // The files are read for the employee's name in the heading. A failed scan leaves last null and
  // the name empty, but does not stop the calculation.
  if (tevqKesaBenefitScan(k, pnr, TEVQ_BENEFIT_SKIP_RECALC, &files, tevqKesaBenefitErrStack()) == 0)
    last = pkwReadLast(k, files, &failed, nullptr);
  // -1 marks a missing distance, so "" gives -1, "0" gives 0 and "25" gives 25.
  int km = -1;
  if (!d->arbeitsweg.empty()) km = atoi(d->arbeitsweg.c_str());
  // The record's choices are 1 and 2, the calculation expects true or false, hence the comparisons
  // with 1.
  const tevq_kesa_pkw_result r =
      computePkw(price, km, k->currentYear(), d->pauschal == 1, d->abwaelzung == 1);
  d->betrag_014 = pkwEuro(r.betrag_014).toStdString();
  // An empty text tells saveLA() that there is no such wage type. It also clears an amount left
  // from an earlier pass, for example after the user went back and gave up flat-rate taxation.
  d->betrag_015 = r.has_015 ? pkwEuro(r.betrag_015).toStdString() : std::string();
  d->betrag_pauschal = r.has_pauschal ? pkwEuro(r.betrag_pauschal).toStdString() : std::string();
  if (d->pauschal == 1) d->la_pauschal = r.la_pauschal == 149 ? "149" : "148";

  // Serves as a template: arg() returns a new string and leaves row unchanged. Filling the three
  // places in one call keeps a percent sign in a wage type's name from being replaced.
  const QString row = QStringLiteral(
      "<tr><td width=\"60\" align=\"left\">%1</td><td width=\"100\" align=\"left\">%2</td>"
      "<td width=\"60\" align=\"right\">%3 Euro</td></tr>");
  QString t = QStringLiteral("<qt>Für PNR %1 (%2, %3) werden folgende Lohnarten angelegt:<p> ")
                  .arg(pnr, 6, 10, QLatin1Char('0'))
                  .arg(pkwNameOf(last.get(), false), pkwNameOf(last.get(), true));
  t += QStringLiteral("<table><tr><td width=\"60\" align=\"left\">Lohnart</td>"
                      "<td width=\"100\" align=\"left\">Bezeichnung</td>"
                      "<td width=\"80\" align=\"right\">Betrag</td></tr>");
  t += row.arg(QStringLiteral("014"), pkwLaName(k, 14), pkwEuro(r.betrag_014));
  if (r.has_015) t += row.arg(QStringLiteral("015"), pkwLaName(k, 15), pkwEuro(r.betrag_015));
  if (r.has_pauschal)
    t += row.arg(QString::number(r.la_pauschal), pkwLaName(k, r.la_pauschal),
                 pkwEuro(r.betrag_pauschal));
  t += QStringLiteral("</table></qt>");
  t += pkwL1("<p>Die Lohnarten können nach dem Speichern unter "
             "<i>\"Personal>Stammdaten>Lohnarten\"</i> bearbeitet werden.</p>");
  // After a read failure the heading has no name; this line tells the user why, and the amounts
  // still stand, as they do not depend on the files.
  if (failed) t += QStringLiteral("<p>Eine Personaldatei konnte nicht gelesen werden.</p>");
  wizard_->setFinishEnabled(this, true);
  tb_->setText(t);
}

// Works from the texts setLA() stored and computes nothing itself. accept() calls it with this
// page current and keeps the wizard open if the result is not 0.
int tevqKesaPersPkwWizardAusw::saveLA() {
  const pers_pkw_wizard_data *d = wizard_->data();
  std::vector<tevqKesaBenefitLa> las;
  if (!d->betrag_014.empty()) las.push_back({14, d->betrag_014});
  // An amount of 0.00 is left out as well as an empty one, so no 015 entry is made for it.
  if (!d->betrag_015.empty() && atof(d->betrag_015.c_str()) > 0) las.push_back({15, d->betrag_015});
  // The number comes from la_pauschal, "148" or "149", which setLA() sets whenever flat-rate
  // taxation is chosen.
  if (!d->betrag_pauschal.empty()) las.push_back({atoi(d->la_pauschal.c_str()), d->betrag_pauschal});
  return tevqKesaBenefitSaveLa(wizard_->kesaIf(), las, "tevqKesaPersPkwWizardAusw::saveLA()");
}
