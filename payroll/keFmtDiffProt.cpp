/*
 * Turns a change protocol into one rich-text string, in two independent ways. For the full table,
 * keFmtDiffProt puts the entries in order and lets keDiffProtWalk call a RichSink, whose methods
 * append to a single string between the opening and closing table tags. keFmtDiffProtSimple does
 * without the walk and goes through the element list itself, with indentation in place of a table.
 * Both use keHtmlEscape for the record values.
 */
#include "keFmtDiffProt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_diff_prot_walk.h"
#include "tev_mem.h"
#include "tev_xml2_diff_prot.h"

namespace {

std::string d2(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Receives the walk's callbacks and appends markup in the order of the calls, so the table is well
// formed only if rows and values arrive in sequence. The value methods write into the cell that
// the last row method left open.
class RichSink : public keDiffProtSink {
 public:
  std::string out;

  void employeeHeader(const std::string &kind, const std::string &pnr, const std::string &surname,
                      const std::string &firstName,
                      const std::optional<std::pair<std::string, std::string>> &former,
                      const std::optional<std::string> &recalc) override {
    out += "<tr><td bgcolor= \"#ffd1dc\"><font color= \"black\"><b>Personaldaten " + kind +
           "</b></font></td><td bgcolor= \"#ffd1dc\" align=center><font color= \"black\"><b>PNR: " +
           e(pnr) + "&nbsp;&nbsp;&nbsp;" + e(surname) + ", " + e(firstName) + "</b></font>";
    if (former)
      out += "<font color= \"darkGrey\"> <b>(ehemals " + e(former->first) + ", " +
             e(former->second) + ") </b></font>";
    if (recalc) out += "<font color= \"black\">,&nbsp;&nbsp;&nbsp;" + e(*recalc) + "</font>";
    out += "</td></tr>";
  }
  void companyHeader(const std::string &kind, const std::string &fkn,
                     const std::string &name) override {
    out += "<tr><td bgcolor= \"#ffd1dc\"><font color= \"black\"><b>Firmendaten " + kind +
           "</b></font></td><td bgcolor= \"#ffd1dc\" align=center><font color= \"black\">FKN: " +
           e(fkn) + "&nbsp;&nbsp;&nbsp;" + e(name) + "</font></td></tr>";
  }
  void shortCompanyHeader(const std::string &kind, const std::string &fkn) override {
    out += "<tr><td bgcolor= \"#ffd1dc\"><font color= \"black\"><b>Firmendaten " + kind +
           "</b></font></td><td bgcolor= \"#ffd1dc\" align=center><font color= \"black\"><b>FKN: " +
           e(fkn) + "</b></font></td></tr>";
  }
  void listRow(const std::string &caption, bool cellOpen) override {
    // cellOpen tells that the cell of the row before is still open; its end tags must come before
    // the new row starts.
    if (cellOpen) out += "</td></tr>";
    out += "<tr><td bgcolor= \"white\"><font color= \"black\"><b>" + e(caption) +
           "</b></font></td><td align=left>";
  }
  void generalRow(const std::optional<std::string> &pgrp) override {
    out += "<tr><td bgcolor= \"white\"><font color= \"black\"><b>Allgemein</b></font></td><td "
           "align=left>";
    if (pgrp) out += "Personalgruppe: <font color= \"black\">" + e(*pgrp) + "</font><br>";
  }
  void level1Value(const std::string &name, const std::optional<std::string> &newPart,
                   const std::optional<std::string> &oldPart) override {
    out += e(name) + ": " + parts(newPart, oldPart) + "<br>";
  }
  void deeperRowOpen(const std::string &name) override {
    out += "<tr><td bgcolor= \"white\">" + e(name) + "</td><td align=left>";
  }
  void changeKindPrefix(const std::string &kind) override { out += "<i>" + kind + "</i> "; }
  // Days 3 to 5 in month 2 give "03.02. bis 05.02. "; a single day gives just "03.02. ". The
  // character '.' stands for a day present, and for any other the absence text is shown.
  void dayRange(int first, int last, int mo, char c, const std::string &absence) override {
    out += d2(first) + "." + d2(mo) + ". ";
    if (last != first) out += "bis " + d2(last) + "." + d2(mo) + ". ";
    out += c == '.' ? std::string("anwesend") : e(absence);
    out += "<br>";
  }
  void deeperValue(const std::string &name, bool caption, const std::optional<std::string> &newPart,
                   const std::optional<std::string> &oldPart) override {
    if (caption) out += e(name) + ": ";
    out += parts(newPart, oldPart) + "<br>";
  }

 private:
  static std::string e(const std::string &s) { return keHtmlEscape(s); }
  // Puts the new value in red before the old one in dark grey. An absent part leaves no trace,
  // while an empty but present one still writes its font element.
  static std::string parts(const std::optional<std::string> &n, const std::optional<std::string> &o) {
    std::string s;
    if (n) s += "<font color= \"red\">" + e(*n) + "</font>";
    if (o) s += "<font color= \"darkGrey\">" + e(*o) + "</font>";
    return s;
  }
};

// A null pointer equals nothing, so callers can pass optional record fields unchecked.
bool is(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

// Shows the switch values on and off in German and passes all else through, null included. Callers
// test for null first, because the result goes into a std::string.
const char *anAus(const char *v) {
  if (is(v, "on")) return "an";
  if (is(v, "off")) return "aus";
  return v;
}

}  // namespace

// Works in one pass over the input, so the & of an entity just written is not escaped again:
// "a<b&" gives "a&lt;b&amp;". Other bytes, Latin-1 umlauts among them, are copied as they are.
std::string keHtmlEscape(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string keFmtDiffProt(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot,
                          bool onlyAbsences) {
  RichSink sink;
  sink.out =
      "<qt><table border=\"1\"><colgroup><col width=\"200\"><col width=\"600\"></colgroup><tr><td "
      "bgcolor=\"#ffd1dc\"><font color= \"black\"><b>t.e.v.</b></font></td><td "
      "bgcolor=\"#ffd1dc\" align=center><font color= "
      "\"black\"><b>&Auml;nderungsprotokoll&nbsp;&nbsp;&nbsp;" +
      d2(env.mo) + "/" + std::to_string(env.year) + "</b></font></td></tr>";
  keDiffProtWalkOpt opt;
  opt.onlyAbsences = onlyAbsences;
  // onlyAbsences goes to both the ordering and the walk, so the two work on the same selection.
  keDiffProtWalk(env, keDiffProtOrder(env, prot, onlyAbsences), opt, sink);
  sink.out += "</table></qt>";
  return sink.out;
}

std::string keFmtDiffProt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot, bool onlyAbsences) {
  return keFmtDiffProt(keDiffProtEnvOf(kesa), prot, onlyAbsences);
}

std::string keFmtDiffProtSimple(const struct tev_xml2_diff_prot *prot) {
  std::string out = "<qt>";
  // inserted carries over from a heading to the lines below it, until the next heading sets it
  // anew. first keeps a blank line from opening the text.
  bool inserted = false, first = true;
  for (xml2_list *lp = prot ? prot->el_list : nullptr; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *el = static_cast<const tev_xml2_diff_prot_el *>(lp->v);
    // Compares only the beginning (23 and 22 characters are the full lengths of the two words
    // pairs), so names with further text behind them match too.
    bool recalc = el->name && (std::strncmp(el->name, "Personal Nachberechnung", 23) == 0 ||
                               std::strncmp(el->name, "Personal Neuberechnung", 22) == 0);
    if (!first && (is(el->name, "Personal") || recalc)) out += "<br>";
    first = false;
    int lv = el->level ? std::atoi(el->level) : 0;
    // Three fixed-width blanks per level, so level 2 is indented by six; a missing level counts as
    // 0.
    for (int i = 0; i < 3 * lv; ++i) out += "<tt>&nbsp;</tt>";
    std::string name = keHtmlEscape(el->name ? el->name : "");
    // A heading needs a new value as well as the flag. Without one the entry is shown as a plain
    // value line and inserted keeps its state.
    if (is(el->fl_hd, "1") && el->val_new) {
      inserted = false;
      out += "<font color=\"blue\">" + name;
      if (!recalc) {
        if (is(el->val_new, "del")) {
          out += " löschen";
        } else if (is(el->val_new, "upd")) {
          out += " ändern";
        } else if (is(el->val_new, "ins")) {
          out += " anlegen";
          inserted = true;
        }
      }
      out += ":</font>";
    } else {
      out += "<font color=\"blue\">" + name + ": </font>";
      if (el->val_new)
        out += std::string("<font color=\"") +
               (is(el->fl_key, "1") && !inserted ? "blue" : "darkgreen") + "\">" +
               keHtmlEscape(anAus(el->val_new)) + "</font>";
      if (el->val_old)
        out += " <font color=\"grey\"> (" + keHtmlEscape(anAus(el->val_old)) + ")</font>";
    }
    out += "<br>";
  }
  out += "</qt>";
  return out;
}
