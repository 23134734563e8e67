/*
 * Builds the closing HTML summary of the pension wizard from the shared record and the employee's
 * personnel files. erstelle_zusammenfassung() first finds the employee's name, then turns the
 * numeric choices of the record into texts, stores those texts in the record and reads them back
 * for the table. Failures occur before the record or the browser is touched, so a return of 1
 * leaves both as they were. The sync methods are empty, as the page has no input of its own.
 */
#include "tevqKesaPersBavWizardSeite5.h"

#include <QDir>
#include <QTextOption>

#include <string>

#include "ke_xml_personal.h"
#include "pers_bav_wizard_data.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevQTextBrowser.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {

constexpr const char *kBavSummaryLoc = "tevqKesaPersBavWizardSeite5::erstelle_zusammenfassung()";

// Uses the choice as an index into the texts, so their order must match the button ids recorded by
// the pages. With two texts, 1 gives the second, while 2 or -1 gives "FEHLER". The returned
// pointer outlives the temporary list, because it points to a string literal.
const char *bavSummaryChoice(int value, std::initializer_list<const char *> texts) {
  if (value < 0 || value >= static_cast<int>(texts.size())) return "FEHLER";
  return texts.begin()[value];
}

}  // namespace

// Keeps the wizard as a typed pointer, because the summary reads its record through
// wizard_->data().
tevqKesaPersBavWizardSeite5::tevqKesaPersBavWizardSeite5(tevqKesaPersBavWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), nullptr, false), wizard_(wizard) {
  resize(600, 500);
  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 10, 580, 480);
  // Lines break between words: a column narrower than a word grows with it
  // instead of cutting it.
  browser_->setWordWrapMode(QTextOption::WordWrap);
}

// Both leave err as the caller passed it, so this page cannot make a transfer fail.
void tevqKesaPersBavWizardSeite5::syncWidgets2XML(l_xml2_el_personal_bav *, bool &) {}
void tevqKesaPersBavWizardSeite5::syncXML2Widgets(l_xml2_el_personal_bav *, bool &) {}

// Has to run after the earlier steps have filled the record; later changes there show up only
// after another call.
int tevqKesaPersBavWizardSeite5::erstelle_zusammenfassung() {
  const int pnr = kesa ? kesa->currentPnr() : 0;
  // A missing kesa counts as employee number 0 and ends here, so the code below may use kesa
  // without a test.
  if (pnr < 1) {
    tevq_err("%s: get persPnr() fails", kBavSummaryLoc);
    return 1;
  }
  // The names come from the employee's files of the current period.
  std::string name, vname;
  const QString dirName = tevq_l1(kesa->currentZrDir());
  // Sorted by name, so the walk has a fixed order. Each matching file overwrites the names, and
  // the last one read supplies those shown. Without a matching file they stay empty.
  const QStringList entries = QDir(dirName).entryList(QDir::Files, QDir::Name);
  for (const QString &entry : entries) {
    const std::string path = tevq_std(dirName + QLatin1Char('/') + entry);
    // Preset so that a file name giving no employee number leaves filePnr at 0 and is skipped
    // below.
    int filePnr = 0, mo = 0, year = 0, kind = -1;
    tevqKesaSpool::parseFileName(path.c_str(), &filePnr, &mo, &year, &kind);
    if (filePnr == 0 || filePnr != pnr || kind == SPOOL_FT_PERSONAL_BASE) continue;
    // A separate error stack for this file; it is freed on the failure path and on the normal one.
    tev_el_estack *st = tev_err_new();
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st);
    if (!doc || !doc->personal) {
      // The messages are joined before the stack is freed. The parser's details go out first, then
      // the line naming this function.
      if (char *text = tev_err_join(st, "\n")) {
        if (*text) tevq_err("%s", text);
        free(text);
      }
      tev_err_free(st);
      // A document can exist without its personal part; it still has to be freed.
      if (doc) ke_xml_personal_free(doc);
      tevq_err("%s: personalParse() fails", kBavSummaryLoc);
      return 1;
    }
    tev_err_free(st);
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
    // Copied into strings because the document that holds the names is freed right after.
    name = doc->personal->name ? doc->personal->name : "";
    vname = doc->personal->vname ? doc->personal->vname : "";
    ke_xml_personal_free(doc);
  }

  // From here on nothing returns early. The texts for the choices are written into the record
  // first, since the rows further down read them from there.
  pers_bav_wizard_data *d = wizard_->data();
  const char *vertragsart = pers_bav_vertragsart_name(d->vertragsart);
  pers_bav_wizard_data_set_vertragsart_text(d, vertragsart ? vertragsart : "FEHLER");
  pers_bav_wizard_data_set_finanzierung_text(
      d, bavSummaryChoice(d->finanzierung,
                          {"Arbeitnehmer", "Arbeitgeber", "Arbeitnehmer und Arbeitgeber"}));
  pers_bav_wizard_data_set_pflichtzuschuss_text(
      d, bavSummaryChoice(d->pflichtzuschuss, {"Überweisungsbetrag erhöhen",
                                               "Entgeltumwandlung reduzieren - von hundert",
                                               "Entgeltumwandlung reduzieren - in hundert"}));
  pers_bav_wizard_data_set_zuschuss_text(
      d, bavSummaryChoice(d->zuschuss,
                          {"Pauschaler Zuschuss", "Reduzierte Ersparnis", "Manuelle Vorgabe"}));
  // Set even when no subsidy was chosen; the row that shows it depends on d->foerderung.
  pers_bav_wizard_data_set_foerderjahr_text(d,
                                            bavSummaryChoice(d->foerderjahr, {"ab 2017", "vor 2017"}));
  pers_bav_wizard_data_set_entgeltumwandlung_text(
      d, bavSummaryChoice(d->entgeltumwandlung, {"aus laufenden Bezügen", "aus sonstigen Bezügen"}));
  pers_bav_wizard_data_set_zahlungsart_text(d,
                                            bavSummaryChoice(d->zahlungsart, {"Überweiser", "Abbucher"}));

  // Typed values are escaped; the text grows as needed.
  auto esc = [](const char *text) { return tevq_l1(text).toHtmlEscaped(); };
  // The number is padded to six digits, so 42 appears as 000042. Both names are filled in by one
  // arg() call, which keeps a percent sign in the first name inserted from being taken for a
  // placeholder.
  QString html = QStringLiteral("<qt>Für Pers.Nr %1 (%2, %3) wurden folgende Eckpunkte für die "
                                "Betriebliche Altersvorsorge ermittelt:<br> ")
                     .arg(pnr, 6, 10, QLatin1Char('0'))
                     .arg(esc(name.c_str()), esc(vname.c_str()));
  html += QStringLiteral("<table><tr><td width=\"80\" align=\"left\">&nbsp;</td>"
                         "<td width=\"100\" align=\"left\">&nbsp;</td></tr>");
  // Inserts the value as it is, so callers must escape typed text with esc() before passing it.
  // Joining the parts instead of using arg() leaves percent signs in a value alone.
  auto row = [&](const char *label, const QString &value) {
    html += QStringLiteral("<tr><td width=\"80\" align=\"left\">") + tevq_l1(label) +
            QStringLiteral("</td><td width=\"100\" align=\"left\">") + value +
            QStringLiteral("</td></tr>");
  };
  const bool ueberweiser = d->zahlungsart == 0;
  row("Vertragsart:", esc(pers_bav_wizard_data_get_vertragsart_text(d)));
  row("Beginn des Vertrages:", esc(pers_bav_wizard_data_get_vertragsbeginn(d)));
  row("Ende des Vertrages:", esc(pers_bav_wizard_data_get_vertragsende(d)));
  row("Finanzierung erfolgt durch:", esc(pers_bav_wizard_data_get_finanzierung_text(d)));
  row("Pflichtzuschuss:", esc(pers_bav_wizard_data_get_pflichtzuschuss_text(d)));
  if (d->foerderung) {
    row("BAV Förderung:", QStringLiteral("Ja"));
    row("BAV Förderung Vertragsbeginn:", esc(pers_bav_wizard_data_get_foerderjahr_text(d)));
  }
  row("Art des Zuschusses:", esc(pers_bav_wizard_data_get_zuschuss_text(d)));
  // 2 is the manual choice, the third text above; for the others no typed percentage applies.
  if (d->zuschuss == 2)
    row("Manueller Prozentsatz:", esc(pers_bav_wizard_data_get_manueller_zuschuss(d)));
  if (d->pauschal) row("Vertrag pauschal besteuert:", QStringLiteral("Ja"));
  if (d->gruppenversicherung) row("Gruppenversicherung:", QStringLiteral("Ja"));
  row("Entgeltumwandlung:", esc(pers_bav_wizard_data_get_entgeltumwandlung_text(d)));
  row("Betrag der Entgeltumwandlung:",
      esc(pers_bav_wizard_data_get_betrag_umwandlung(d)) + QStringLiteral(" EUR"));
  // Optional entries get a row only when their text is not empty. The test reads the first
  // character, so the getter must not return null.
  if (*pers_bav_wizard_data_get_ag_zuschuss(d))
    row("freiwilliger Arbeitgeberzuschuss:",
        esc(pers_bav_wizard_data_get_ag_zuschuss(d)) + QStringLiteral(" EUR"));
  if (*pers_bav_wizard_data_get_gueltig_von(d))
    row("Gültig von:", esc(pers_bav_wizard_data_get_gueltig_von(d)));
  if (*pers_bav_wizard_data_get_gueltig_bis(d))
    row("Gültig bis:", esc(pers_bav_wizard_data_get_gueltig_bis(d)));
  row("Abbrechnungsmonate:", esc(pers_bav_wizard_data_get_monate_text(d)));
  row("Zahlungsart:", esc(pers_bav_wizard_data_get_zahlungsart_text(d)));
  // The record may still hold an IBAN typed before the user switched to collection in step 4, so
  // the payment kind decides here and not whether the texts are filled.
  if (ueberweiser) {
    row("IBAN:", esc(pers_bav_wizard_data_get_iban(d)));
    row("BIC:", esc(pers_bav_wizard_data_get_bic(d)));
    row("Bank:", esc(pers_bav_wizard_data_get_bank(d)));
    row("Verwendungszweck 1:", esc(pers_bav_wizard_data_get_verwendungszweck1(d)));
    row("Verwendungszweck 2:", esc(pers_bav_wizard_data_get_verwendungszweck2(d)));
  }
  if (*pers_bav_wizard_data_get_versicherungstraeger(d))
    row("Versicherungsträger:", esc(pers_bav_wizard_data_get_versicherungstraeger(d)));
  if (*pers_bav_wizard_data_get_vertragsnummer(d))
    row("Versicherungsnummer:", esc(pers_bav_wizard_data_get_vertragsnummer(d)));
  html += QStringLiteral("</table></qt>");
  // Replaces the previous summary as a whole.
  browser_->setHtml(html);
  return 0;
}
