/*
 * Turns the wizard's answers into either a list of German problem messages or a summary table,
 * both as HTML text. The checks run in stages: first the period and the entry date, and only if
 * these gave no message the rules of the chosen kind. This way the later comparisons work on dates
 * that were really parsed. The summary does no checking and also displays texts that are no dates,
 * so it relies on HTML escaping of typed values.
 */
#include "pers_erst_checks.h"

#include <cstdio>
#include <cstdlib>

#include "pers_erst_date.h"

namespace {

bool erstChkDate(const std::string &text, pers_erst_date *d) {
  return pers_erst_date::parse(text.c_str(), d);
}

// Accepts a decimal comma as well as a point: "1500,50" is read as 1500.5. A text that does not
// start with a number yields 0.
double erstChkAmount(const std::string &text) {
  std::string t = text;
  for (char &c : t)
    if (c == ',') c = '.';
  return std::strtod(t.c_str(), nullptr);
}

// Works character by character in one pass, so the ampersands it adds are not escaped again. An
// entity typed by the user stays visible as text: "M&uuml;ller" becomes "M&amp;uuml;ller".
std::string erstChkHtml(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// A date as "dd mm yyyy"; a text that is no date as it stands.
std::string erstChkShowDate(const std::string &text) {
  pers_erst_date d;
  if (!erstChkDate(text, &d)) return erstChkHtml(text);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %02d %04d", d.day, d.mo, d.year);
  return buf;
}

// Label and value go in as raw HTML, which the "&nbsp;" spacer row of the summary needs. Callers
// must therefore escape typed text first.
void erstChkRow(std::string &html, const char *label, const std::string &value) {
  html += "<tr><td width=\"100\" align=\"left\">";
  html += label;
  html += "</td><td width=\"100\" align=\"right\">";
  html += value;
  html += "</td></tr>";
}

}  // namespace

std::string pers_erst_problems(const pers_erst_wizard_data &d, int month, int year,
                               const char *entry) {
  std::string p;
  pers_erst_date from, to;
  // A failed parse leaves the date at 0/0/0, which is why the comparisons below wait for both
  // flags.
  const bool fromOk = erstChkDate(d.from, &from);
  const bool toOk = erstChkDate(d.to, &to);
  if (!fromOk) p += "Das Erstattungsanfangsdatum ist kein korrektes Datum.<br>";
  if (!toOk) p += "Das Erstattungsenddatum ist kein korrektes Datum.<br>";
  if (fromOk && toOk) {
    if (from > to) p += "Das Erstattungsenddatum muss grösser/gleich dem Beginndatum sein.<br>";
    // Both ends must lie in the processed month, year included. A period from 28.04. to 02.05. is
    // refused in April because of its end.
    if (from.mo != month || from.year != year || to.mo != month || to.year != year)
      p += "Erstattungsanträge können nur für den aktuellen Monat erstellt werden.<br>";
  }
  // An entry date that is no date counts as none: nothing can be measured
  // from it.
  pers_erst_date eintritt;
  if (!pers_erst_date::parse(entry, &eintritt))
    p += "Bei dem Mitarbeiter wurde noch kein Eintrittsdatum eingegeben.";

  // The kind rules need an empty message list: a missing entry date also ends the checks here, as
  // there would be nothing to add the 28 days to.
  if (d.kind == 1 && p.empty()) {
    // The first day allowed is the entry date plus 28 days. With entry on 01.02.2025 that is
    // 01.03.2025, so a start on 28.02.2025 is still refused.
    if (from < eintritt.plusDays(28))
      p += "Eine Erstattung ist erst nach 4 Wochen Beschäftigungsdauer möglich.<br>";
  } else if (d.kind == 3 && p.empty()) {
    pers_erst_date term, beg, end;
    const bool termOk = erstChkDate(d.plan_term, &term);
    const bool begOk = erstChkDate(d.frist_beg, &beg);
    const bool endOk = erstChkDate(d.frist_end, &end);
    if (!termOk) p += "Der geplante Geburtstermin ist kein korrektes Datum.<br>";
    // The start of the protection period may lie one calendar year either side of the processed
    // year: for 2025 the years 2024 to 2026 pass, 31.12.2023 does not.
    if (!begOk)
      p += "Das Anfangsdatum der Mutterschaftsschutzfrist ist kein korrektes Datum.<br>";
    else if (beg.year < year - 1 || beg.year > year + 1)
      p += "Das Anfangsdatum der Mutterschaftsschutzfrist ist nicht plausibel.<br>";
    if (!endOk) p += "Das Enddatum der Mutterschaftsschutzfrist ist kein korrektes Datum.<br>";
    // The list was empty on entering this branch, so if it is still empty all three dates were
    // parsed and the comparisons are meaningful.
    if (p.empty()) {
      if (from < beg)
        p += "Das Beginndatum der Erstattung muss grösser/gleich dem Beginndatum der "
             "Mutterschaftschutzfrist sein.<br>";
      if (from > end)
        p += "Das Beginndatum der Erstattung muss kleiner/gleich dem Enddatum der "
             "Mutterschaftschutzfrist sein.<br>";
      if (to < beg)
        p += "Das Enddatum der Erstattung muss grösser/gleich dem Beginndatum der "
             "Mutterschaftschutzfrist sein.<br>";
      if (to > end)
        p += "Das Enddatum der Erstattung muss kleiner/gleich dem Enddatum der "
             "Mutterschaftschutzfrist sein.<br>";
      // Both limits are inclusive: a birth date on the first or last day of the protection period
      // is accepted.
      if (term > end || term < beg)
        p += "Der geplante Geburtstermin muss innerhalb der Mutterschaftsschutzfrist liegen.<br>";
    }
    // Stands outside the date block, so it can add its message to date problems. It is skipped
    // while either amount is blank.
    if (!d.brutto.empty() && !d.netto.empty() &&
        erstChkAmount(d.brutto) < erstChkAmount(d.netto))
      p += "Der Bruttobetrag darf nicht kleiner als der Nettobetrag sein.<br>";
  } else if (d.kind == 2 && p.empty()) {
    // The birth must be strictly later than the last day of the ban: with an end on 09.04., 10.04.
    // is the earliest date accepted.
    pers_erst_date term;
    if (!erstChkDate(d.plan_term, &term))
      p += "Der geplante Geburtstermin ist kein korrektes Datum.<br>";
    else if (term <= to)
      p += "Der geplante Geburtstermin muss nach dem Ende des Beschäftigungsverbot liegen.<br>";
  }
  return p;
}

// Null names are shown as empty. The rows after the period depend on the kind, and a kind other
// than 1 or 2 is labelled "Mutterschaft".
std::string pers_erst_summary(const pers_erst_wizard_data &d, int pnr, const char *name,
                              const char *vname) {
  char head[64];
  // The personnel number is padded with zeros to six digits: 7 appears as 000007.
  std::snprintf(head, sizeof head, "%06d", pnr);
  std::string s = "<qt>Für PNR ";
  s += head;
  s += " (" + erstChkHtml(name ? name : "") + ", " + erstChkHtml(vname ? vname : "") +
       ") wird ein Erstattungsantrag eingetragen.<br> <table>";
  erstChkRow(s, "&nbsp;", "&nbsp;");
  erstChkRow(s, "Erstattungsgrund:",
             d.kind == 1   ? "Krankheit"
             : d.kind == 2 ? "Beschäftigungsverbot"
                           : "Mutterschaft");
  erstChkRow(s, "Beginn:", erstChkShowDate(d.from));
  erstChkRow(s, "Ende:", erstChkShowDate(d.to));
  if (d.kind == 1) {
    erstChkRow(s, "am 1. Tag noch gearbeitet:", d.tag_eins ? "Ja" : "Nein");
    // Any cause other than "1" or "2", an unanswered one included, is shown as a normal illness.
    erstChkRow(s, "Krankheitsursache:",
               d.ursache == "1"   ? "Schädigung durch Dritte"
               : d.ursache == "2" ? "Arbeitsunfall/Berufskrankheit"
                                  : "normale Erkrankung");
  } else if (d.kind == 2) {
    erstChkRow(s, "Art des Beschäftigungsverbotes:",
               d.art_bv == "1" ? "generelles Verbot" : "individuelles Verbot");
    erstChkRow(s, "mutmaßlicher Geburtstermin:", erstChkShowDate(d.plan_term));
  } else if (d.kind == 3) {
    erstChkRow(s, "mutmaßlicher Geburtstermin:", erstChkShowDate(d.plan_term));
    erstChkRow(s, "Schutzfristbeginn:", erstChkShowDate(d.frist_beg));
    erstChkRow(s, "Schutzfristende:", erstChkShowDate(d.frist_end));
    erstChkRow(s, "durchschn. Brutto:", erstChkHtml(d.brutto));
    erstChkRow(s, "durchschn. Netto:", erstChkHtml(d.netto));
    erstChkRow(s, "täglicher Zuschuss:", erstChkHtml(d.t_satz));
  }
  s += "</table></qt>";
  return s;
}
