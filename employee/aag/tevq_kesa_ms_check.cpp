/*
 * Turns the typed answers of the wizard into either a list of German problem messages or a
 * protection period with pay figures, and then into the result page. tevq_kesa_ms_evaluate clears
 * the result, lets the mode choose the new-case or the correction check, and afterwards applies a
 * parental leave to the range. Periods are handled as day numbers, so comparisons and shifts are
 * integer arithmetic, and become text only at the end. Figures count only while r->problems is
 * empty. tevq_kesa_ms_result_text needs the same answers as the evaluation, since it prints both.
 */
#include "tevq_kesa_ms_check.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "pers_ms_data.h"
#include "tevq_kesa_ms_calc.h"

namespace {

// Indexed by the month loops of the new case, so the order must follow br1 to br3, ne1 to ne3 and
// a1 to a3.
const char *const kMsCheckOrd[] = {"erste", "zweite", "dritte"};

bool msCheckDate(const char *text, tevq_kesa_ms_date *d) {
  return text && tevq_kesa_ms_parse_date(text, d);
}

int64_t msCheckDay(const tevq_kesa_ms_date &d) { return tevq_kesa_ms_day_number(d); }

std::string msCheckFmt(int64_t day) {
  return tevq_kesa_ms_fmt_date(tevq_kesa_ms_from_day_number(day));
}

// Looks at each source character once, so the ampersand of an inserted entity is not escaped
// again. Null gives an empty string.
std::string msCheckEscape(const char *s) {
  std::string out;
  for (; s && *s; ++s) {
    switch (*s) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *s;
    }
  }
  return out;
}

// The label must bring the opening row tag and the whole first cell; only the second cell and the
// row end are added here. The value goes in as it stands, so typed answers have to pass
// msCheckEscape first.
void msCheckRow(std::string *t, const char *label, const std::string &value) {
  *t += label;
  *t += "<td width=\"100\" align=\"left\">" + value + "</td></tr>";
}

// The new case: answers of the full questionnaire.
void msCheckNewCase(const pers_ms_data *d, int64_t first, tevq_kesa_ms_result *r,
                    int64_t *beg, int64_t *end) {
  tevq_kesa_ms_date term, fgeb;
  const bool termOk = msCheckDate(d->term, &term);
  const bool premature = d->kz_fgeb == 1;
  const bool fgebOk = premature && msCheckDate(d->fgeb, &fgeb);
  if (!termOk)
    r->problems.push_back("Bitte geben Sie einen gültigen mutmaßlichen Geburtstermin ein.<br>");
  // A premature birth is measured against the first day of the period and replaces the test of the
  // expected date. Otherwise the expected date must be at least 44 days after that day: for May
  // 2024, 13 June is 43 days away and refused, 14 June passes.
  if (premature) {
    if (!fgebOk)
      r->problems.push_back("Bitte geben Sie einen gültigen Termin der Frühgeburt ein.<br>");
    else if (msCheckDay(fgeb) < first)
      r->problems.push_back(
          "Die Geburt liegt im Vormonat. Bitte setzen Sie sich mit t.e.v. in Verbindung um eine "
          "Einarbeitung des Schwangerschaftsfalles in die Lohnabrechnung zu gewährleisten. "
          "Verlassen Sie den Assistenten über Abbrechen <br>");
  } else if (termOk && msCheckDay(term) - first <= 43) {
    r->problems.push_back(
        "Die Mutterschaftsschutzzeit hat schon begonnen, oder Sie haben ein falsches Datum "
        "eingegeben. Bei Ersterem setzen Sie sich mit t.e.v. in Verbindung um eine Einarbeitung "
        "des Schwangerschaftsfalles in die Lohnabrechnung zu gewährleisten. Bei falscher "
        "Datumseingabe korrigieren Sie bitte.<br>");
  }
  const char *const gross[3] = {d->br1, d->br2, d->br3};
  const char *const net[3] = {d->ne1, d->ne2, d->ne3};
  const char *const off[3] = {d->a1, d->a2, d->a3};
  int64_t g[3] = {0, 0, 0}, n[3] = {0, 0, 0};
  int a[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (!tevq_kesa_ms_parse_amount(gross[i], &g[i]))
      r->problems.push_back(std::string("Der ") + kMsCheckOrd[i] +
                            " Bruttolohn wurde nicht angegeben. Bitte geben Sie diesen und die "
                            "eventuellen Fehltage ein.<br>");
  for (int i = 0; i < 3; ++i)
    if (!tevq_kesa_ms_parse_amount(net[i], &n[i]))
      r->problems.push_back(std::string("Der ") + kMsCheckOrd[i] +
                            " Nettolohn wurde nicht angegeben. Bitte geben Sie diesen und die "
                            "eventuellen Fehltage ein.<br>");
  for (int i = 0; i < 3; ++i) {
    if (!off[i]) continue;
    // Up to 24 days a month pass, so three months take off at most 72 and leave 18 of the 90 days
    // that the pay is divided by.
    if (!tevq_kesa_ms_parse_days(off[i], &a[i]) || a[i] >= 25)
      r->problems.push_back(std::string("Der ") + kMsCheckOrd[i] +
                            " Monat hat zuviele Ausfalltage. Bitte wählen Sie einen anderen "
                            "zurückliegenden Monat mit seinen Nettolohn und eventuellen Fehltagen "
                            "aus.<br>");
  }
  // beg and end stay untouched on a problem. Past this point term is valid, and fgeb too if the
  // birth was premature, which the calculation below relies on.
  if (!r->problems.empty()) return;
  const tevq_kesa_ms_pay pay = tevq_kesa_ms_compute_pay(g, n, a);
  r->has_pay = pay.ok;
  r->t_satz = pay.t_satz;
  r->brutto = pay.brutto;
  r->netto = pay.netto;
  const tevq_kesa_ms_frist f =
      tevq_kesa_ms_schutzfrist(term, premature, fgebOk ? fgeb : term, d->kz_mehrl == 1);
  *beg = msCheckDay(f.beg);
  *end = msCheckDay(f.end);
}

// The correction after the birth against the stored planned date. Only the
// answers on the path taken count: "earlier" only without "later", the
// premature birth only after "earlier", the actual date only where it was asked.
void msCheckCorrection(const pers_ms_data *d, const char *plannedText, tevq_kesa_ms_result *r,
                       int64_t *beg, int64_t *end) {
  tevq_kesa_ms_date planned, actual;
  const bool later = d->kz_tsp == 1;
  const bool premature = !later && d->kz_tfr == 1 && d->kz_fgeb == 1;
  const bool plannedOk = msCheckDate(plannedText, &planned);
  const bool actualOk = (later || premature) && msCheckDate(d->korr_term, &actual);
  // Stops at once, because the checks below measure from the planned date.
  if (!plannedOk) {
    r->problems.push_back("Der gespeicherte geplante Termin ist kein gültiges Datum. Bitte "
                          "korrigieren Sie ihn auf der Seite \"Erstattung AAG\".<br>");
    return;
  }
  // Positive when the birth came after the planned date, negative when before. A later birth
  // passes with 1 to 40 days, a premature one with -84 to 0.
  const int64_t diff = actualOk ? msCheckDay(actual) - msCheckDay(planned) : 0;
  if (later) {
    if (!actualOk)
      r->problems.push_back(
          "Sie haben Termin später ausgewählt und keinen späteren Termin eingegeben.<br>");
    else if (diff > 40)
      r->problems.push_back(
          "Überprüfen Sie das Datum, die Angabe müsste falsch sein. Sollte sie dennoch richtig "
          "sein, so setzen Sie sich mit t.e.v. in Verbindung um eine Einarbeitung des "
          "Schwangerschaftsfalles in die Lohnabrechnung zu gewährleisten. Verlassen Sie den "
          "Assistenten über Abbrechen <br>");
    else if (diff <= 0)
      r->problems.push_back(
          "Überprüfen Sie bitte das Datum, Sie haben \"Geburt später\" ausgewählt, aber keinen "
          "späteren Termin eingegeben.<br>");
  } else if (premature) {
    if (!actualOk)
      r->problems.push_back("Sie haben Termin früher und Frühgeburt ausgewählt und keinen "
                            "früheren Termin eingegeben.<br>");
    else if (diff > 0)
      r->problems.push_back(
          "Überprüfen Sie bitte das Datum, Sie haben \"Geburt früher\" ausgewählt, aber keinen "
          "früheren Termin eingegeben.<br>");
    else if (diff < -84)
      r->problems.push_back(
          "Überprüfen Sie das Datum, die Angabe müsste falsch sein. Sollte sie dennoch richtig "
          "sein, so setzen Sie sich mit t.e.v. in Verbindung um eine Einarbeitung des "
          "Schwangerschaftsfalles in die Lohnabrechnungzu gewährleisten. Verlassen Sie den "
          "Assistenten über Abbrechen <br>");
  }
  if (!r->problems.empty()) return;
  if (premature) {
    const tevq_kesa_ms_frist f = tevq_kesa_ms_schutzfrist(planned, true, actual, d->kz_mehrl == 1);
    *beg = msCheckDay(f.beg);
    *end = msCheckDay(f.end);
    return;
  }
  // The 98 days are six weeks before plus eight weeks after the planned date; 28 more raise the
  // eight weeks to twelve. With a planned date of 10 May 2024 the period begins on 29 March and
  // ends on 5 July; a birth five days later moves the end to 10 July.
  int64_t extra = d->kz_mehrl == 1 ? 28 : 0;
  if (later) extra += diff;
  *beg = msCheckDay(planned) - 42;
  *end = *beg + 98 + extra;
}

}  // namespace

// Reads digits, an optional point or comma and up to two decimals, with blanks allowed around
// them; signs are refused. *cents is written only on success. A thousands separator fails: in
// "1.950,00" the point starts the decimals and the third digit after it ends the reading.
bool tevq_kesa_ms_parse_amount(const char *text, int64_t *cents) {
  if (!text) return false;
  const char *p = text;
  while (*p == ' ') ++p;
  int64_t whole = 0;
  int digits = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits) {
    // Twelve digits keep whole * 100 + frac far below the int64_t limit.
    if (digits >= 12) return false;
    whole = whole * 10 + (*p - '0');
  }
  int64_t frac = 0;
  int fracDigits = 0;
  if (*p == '.' || *p == ',') {
    for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++fracDigits) {
      if (fracDigits >= 2) return false;
      frac = frac * 10 + (*p - '0');
    }
  }
  while (*p == ' ') ++p;
  // Leftover characters fail, as does text without a digit, such as "" or ","; ",5" passes as 50
  // cents.
  if (*p || digits + fracDigits == 0) return false;
  // A single decimal means tenths: "1950,5" has frac 5, which becomes 50 and gives 195050.
  if (fracDigits == 1) frac *= 10;
  *cents = whole * 100 + frac;
  return true;
}

bool tevq_kesa_ms_parse_days(const char *text, int *days) {
  *days = 0;
  if (!text) return true;
  const char *p = text;
  while (*p == ' ') ++p;
  int n = 0, v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++n) {
    // Three digits at most, so v cannot overflow; 999 still parses and is left to the caller to
    // refuse.
    if (n >= 3) return false;
    v = v * 10 + (*p - '0');
  }
  while (*p == ' ') ++p;
  if (*p) return false;
  *days = v;
  return true;
}

// The sign is printed separately, because the integer division would lose it for amounts under one
// euro: -50 splits into 0 and 50 and is shown as "-0.50".
std::string tevq_kesa_ms_fmt_cents(int64_t cents) {
  char b[32];
  const bool neg = cents < 0;
  const int64_t a = neg ? -cents : cents;
  snprintf(b, sizeof b, "%s%lld.%02lld", neg ? "-" : "", static_cast<long long>(a / 100),
           static_cast<long long>(a % 100));
  return b;
}

// Starts from an empty result, so r can be reused. d must not be null. Any mode other than 1 is
// handled as a correction.
void tevq_kesa_ms_evaluate(const pers_ms_data *d, const char *planned, int year, int mo,
                           tevq_kesa_ms_result *r) {
  *r = tevq_kesa_ms_result();
  tevq_kesa_ms_date firstDay;
  firstDay.day = 1;
  firstDay.mo = mo;
  firstDay.year = year;
  const int64_t first = msCheckDay(firstDay);
  int64_t beg = 0, end = 0;
  if (d->mode == 1)
    msCheckNewCase(d, first, r, &beg, &end);
  else
    msCheckCorrection(d, planned, r, &beg, &end);
  tevq_kesa_ms_date leave;
  const bool onLeave = d->kz_ez == 1;
  const bool leaveOk = onLeave && msCheckDate(d->endez, &leave);
  if (onLeave && !leaveOk)
    r->problems.push_back("Sie haben Elternzeit ausgewählt und keinen Endtermin für die "
                          "Elternzeit eingegeben.<br>");
  // A new case may already have set has_pay when the leave check fails, so it is taken back;
  // s_frist_state stays 0.
  if (!r->problems.empty()) {
    r->has_pay = false;
    return;
  }
  r->s_frist_state = 1;
  if (onLeave && d->kz_tzb == 2) {
    // A leave ending before beg changes nothing. With a period from day 100 to 198, a leave ending
    // on day 120 moves the start to 121, and one ending on day 198 or later covers the period.
    const int64_t e = msCheckDay(leave);
    // Protection starts the day after the leave, also when the leave ends
    // on its first day.
    if (beg <= e && e < end) beg = e + 1;
    if (e >= end) {
      // The parental leave lasts as long as the protection period or longer.
      r->s_frist_state = 2;
      // There are no dates to give here: a new case gets a single blank, a correction an empty
      // text, and the result page prints its own wording for state 2.
      r->s_frist_beg = r->s_frist_end = d->mode == 1 ? " " : "";
      return;
    }
  }
  r->s_frist_beg = msCheckFmt(beg);
  r->s_frist_end = msCheckFmt(end);
}

std::string tevq_kesa_ms_result_text(const pers_ms_data *d, const tevq_kesa_ms_result &r,
                                     int pnr, const char *name, const char *vname) {
  if (!r.problems.empty()) {
    std::string t = "<qt>Folgende Probleme/Fehler sind aufgetreten:<br> ";
    for (const std::string &p : r.problems) t += p;
    t += "Nutzen Sie bitte \"Zurück\" um die entsprechenden Eingaben zu machen.</qt>";
    return t;
  }
  char head[256];
  // The escaped names are temporaries that live until snprintf returns, so their c_str pointers
  // hold. %.6d pads the number: 42 becomes 000042.
  snprintf(head, sizeof head, "<qt>Für Pers.Nr %.6d (%s, %s) wurden folgende %s für den "
           "Mutterschaftsgeldzuschuss ermittelt:<br> ", pnr, msCheckEscape(name).c_str(),
           msCheckEscape(vname).c_str(), d->mode == 1 ? "Eckpunkte" : "Änderungen");
  std::string t = head;
  t += "<table><tr><td width=\"80\" align=\"left\">&nbsp;</td>"
       "<td width=\"100\" align=\"left\">&nbsp;</td></tr>";
  // Only 1 means yes; 0 and 2 both print "Nein".
  const auto yesNo = [](int kz) { return std::string(kz == 1 ? "Ja" : "Nein"); };
  const auto text = [](const char *s) { return msCheckEscape(s); };
  if (d->mode == 1) {
    msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">geplanter Termin:</td>", text(d->term));
    if (d->kz_fgeb == 1)
      msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Termin der Frühgeburt</td>",
                 text(d->fgeb));
    msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Mehrlingsgeburt:</td>", yesNo(d->kz_mehrl));
    const char *const labels[6] = {"1.letztes Brutto:", "2.letztes Brutto:", "3.letztes Brutto:",
                                   "1.letztes Netto:",  "2.letztes Netto:",  "3.letztes Netto:"};
    const char *const values[6] = {d->br1, d->br2, d->br3, d->ne1, d->ne2, d->ne3};
    for (int i = 0; i < 6; ++i)
      msCheckRow(&t, (std::string("<tr><td width=\"60\" align=\"left\">") + labels[i] + "</td>")
                         .c_str(),
                 text(values[i]));
    const char *const off[3] = {d->a1, d->a2, d->a3};
    for (int i = 0; i < 3; ++i) {
      int days = 0;
      if (!off[i] || !tevq_kesa_ms_parse_days(off[i], &days) || days < 1) continue;
      char label[96];
      snprintf(label, sizeof label, "<tr><td width=\"60\" align=\"left\">Ausfalltage %d. Monat:</td>",
               i + 1);
      msCheckRow(&t, label, text(off[i]));
    }
    msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Tagessatz</td>", " ");
    msCheckRow(&t, "<tr><td width=\"60\" alsgn=\"left\">Mutterschaftsgeldzuschuss:</td>",
               tevq_kesa_ms_fmt_cents(r.t_satz) + " Euro");
  } else {
    // Only a premature birth on the path taken counts (see msCheckCorrection).
    const bool premature = d->kz_tsp != 1 && d->kz_tfr == 1 && d->kz_fgeb == 1;
    msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Frühgeburt</td>", yesNo(premature ? 1 : 2));
    msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Mehrlingsgeburt:</td>", yesNo(d->kz_mehrl));
  }
  // The two cells together read as one sentence, so both are replaced.
  const bool covered = r.s_frist_state == 2;
  msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Beginn Schutzfrist</td>",
             covered ? "Aufgrund der bestehenden" : r.s_frist_beg);
  msCheckRow(&t, "<tr><td width=\"60\" align=\"left\">Ende Schutzfrist</td>",
             covered ? "Elternzeit entfällt die Schutzzeit" : r.s_frist_end);
  t += "</table></qt>";
  return t;
}
