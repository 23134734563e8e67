/*
 * Turns check messages into rich text and takes their locators apart. keKFmtText builds the table,
 * with the code cell from keKMsgCodeLink and the text cell from keKMsgRichText. The caller's
 * counter runs through all links, and each number is also stored in its message, so formatting
 * changes the list. Locators used as link targets carry '(' for ':'; locator_map_char can swap the
 * two back.
 */
#include "ke_k_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_xml_k.h"
#include "tev_mem.h"

namespace {

bool is_k_text(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

// A text for a quoted attribute value.
std::string attr(const char *s) {
  // Only '&' and the double quote need escaping inside double quotes; the '>' between the steps of
  // a locator may stay.
  std::string out;
  for (const char *p = s ? s : ""; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

// Reads decimal digits at *p; -1 when there are none.
long digits(const char *&p) {
  if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
  // Stops once n has nine digits, so the result fits an int: of "1234567890" it reads 123456789
  // and leaves p at the "0".
  long n = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)) && n < 100000000) n = n * 10 + (*p++ - '0');
  return n;
}

// The heading without its "@" marker pairs (an unpaired one stays), as the
// printout shows it: a heading is no link.
std::string heading_k_text(const char *text) {
  std::string out = text ? text : "";
  for (size_t a = out.find('@'); a != std::string::npos; a = out.find('@', a)) {
    const size_t b = out.find('@', a + 1);
    if (b == std::string::npos) break;
    // The second marker goes first, as erasing the first would shift it.
    out.erase(b, 1);
    out.erase(a, 1);
    // With both markers gone, the character after the pair is at b - 1: "@12@ x" has a = 0 and b =
    // 3, becomes "12 x", and the search goes on at 2.
    a = b - 1;
  }
  return out;
}

}  // namespace

std::string locator_map_char(const char *text, char from, char to) {
  std::string out = text ? text : "";
  for (char &c : out)
    if (c == from) c = to;
  return out;
}

// "PERSONAL>PERSONAL#1234>NE#08" gives 1234, kind 1 and month 8. With another beginning the result
// is false and the outputs stay untouched; each output may be null.
bool locatorExtractPnrInfo(const char *locator, int *pnr, int *kind, int *mo) {
  static const char kPrefix[] = "PERSONAL>PERSONAL#";
  if (!locator || std::strncmp(locator, kPrefix, sizeof kPrefix - 1) != 0) return false;
  const char *p = locator + sizeof kPrefix - 1;
  long n = digits(p);
  // A locator without digits here still counts as an employee's, with number 0.
  if (pnr) *pnr = n < 0 ? 0 : static_cast<int>(n);
  int k = 0;
  long m = 0;
  // Only the first step after the number decides the kind; other steps leave kind and month at 0.
  const char *step = std::strchr(p, '>');
  if (step) {
    ++step;
    if (std::strncmp(step, "NE#", 3) == 0) k = 1;
    if (std::strncmp(step, "NA#", 3) == 0) k = 2;
    if (k) {
      const char *q = step + 3;
      m = digits(q);
      if (m < 0) m = 0;
    }
  }
  if (kind) *kind = k;
  if (mo) *mo = static_cast<int>(m);
  return true;
}

std::string keKStatusText(int hints, int errors, int preAllowed) {
  if (hints == 0 && errors == 0) return "keine Fehler oder Hinweise gefunden";
  std::string s;
  if (hints) s += std::to_string(hints) + " Hinweis" + (hints > 1 ? "e" : "");
  if (errors) s += (s.empty() ? "" : ", ") + std::to_string(errors) + " Fehler";
  s += " gefunden";
  // Added only if every error still allows a provisional run: 2 hints, 1 error and preAllowed 1
  // give "2 Hinweise, 1 Fehler gefunden" with this addition.
  if (errors && preAllowed == errors) s += " (nur vorläufige Abrechnung möglich) ";
  return s;
}

std::string keKMsgCodeLink(ke_xml_k_msg *msg, int *counter) {
  TEV_ASSERT(msg && counter);
  // Counted up before use: a counter starting at 0 gives the first link 1, and afterwards holds
  // the last number given.
  msg->link_id = ++*counter;
  char buf[96];
  std::snprintf(buf, sizeof buf, "<a href=\"%s%c%d\">%03d</a>", "whatsthis:", ';', msg->link_id,
                msg->id ? std::atoi(msg->id) : 0);
  return buf;
}

std::string keKMsgRichText(const ke_xml_k_msg *msg) {
  TEV_ASSERT(msg);
  std::string text = msg->text ? msg->text : "";
  if (!msg->locator) return text;
  std::string open = "<a href=\"" + attr(msg->locator) + "\">";
  size_t a = text.find('@');
  // Without a marker the whole text becomes the link, with one the link runs to the end, with a
  // pair it covers the words between. A text ending in "@@" thus gets an empty link there and
  // keeps its other words outside it.
  if (a == std::string::npos) {
    text = open + text + "</a>";
  } else {
    text.replace(a, 1, open);
    // Starts behind the inserted tag, because the locator in it may contain an "@" too.
    size_t b = text.find('@', a + open.size());
    if (b == std::string::npos)
      text += "</a>";
    else
      text.replace(b, 1, "</a>");
  }
  // ':' inside the link targets would read as a link scheme.
  static const char kHref[] = "href=\"";
  for (size_t at = text.find(kHref); at != std::string::npos; at = text.find(kHref, at)) {
    at += sizeof kHref - 1;
    size_t end = text.find('"', at);
    if (end == std::string::npos) end = text.size();
    // One character replaces one, so end stays valid. The link from keKMsgCodeLink does not pass
    // through here and keeps its ':'.
    for (size_t i = at; i < end; ++i)
      if (text[i] == ':') text[i] = '(';
    at = end;
  }
  return text;
}

std::string keKFmtText(ke_xml_k *list, const mx_const *constants, bool embedded, bool musterOnly,
                       int *counter) {
  TEV_ASSERT(list && counter);
  int hints = 0, errors = 0, pre = 0;
  ke_xml_k_cnt(list, constants, &hints, &errors, &pre);
  std::string s = "<qt>";
  if (embedded) {
    s += "<p>";
    if (!hints && !errors) {
      s += "Es gibt keine Hinweise zu den Abrechnungsdaten.";
      s += musterOnly ? "<p>Für die Musterfirma kann nur eine vorläufige Auswertung erfolgen.</p>"
                      : "<p>Es kann eine vorläufige oder endgültige Abrechnung erfolgen.</p>";
    } else if (!errors) {
      s += "Bitte überprüfen Sie die Hinweise zu den Abrechnungsdaten. Durch Anklicken des Codes "
           "können Sie weitere Information zu dem Hinweis bekommen und diesen ggf. zukünftig "
           "unterdrücken.</p><p>Durch Aktivieren der Auswahl <i>Hinweise ignorieren</i> kann eine "
           "vorläufige oder endgültige Abrechnung erfolgen.";
    } else {
      // Every error still allows a provisional run; a single other one switches to the stricter
      // wording.
      bool allPre = pre == errors;
      s += allPre ? "Bitte überprüfen Sie die Hinweise zu den Abrechnungsdaten. Durch Anklicken des "
                    "Codes können Sie weitere Information zu dem Fehler "
                  : "Die Abrechnungsdaten enthalten noch Fehler. Durch Anklicken des Codes können "
                    "Sie weitere Information zu dem Fehler ";
      s += hints ? "bzw. Hinweis bekommen und diesen ggf. zukünftig unterdrücken.</p>"
                 : "bekommen.</p>";
      s += allPre ? "<p>Durch Aktivieren der Auswahl <i>Hinweise ignorieren</i> kann eine "
                    "vorläufige Abrechnung erfolgen. Eine endgültige Abrechnung ist erst nach "
                    "Korrektur aller Fehler möglich."
                  : "<p>Ohne eine Korrektur aller Fehler ist keine Abrechnung möglich.";
    }
    s += "</p>";
  }
  // The kind and the code as narrow as they are, the message in the rest of
  // the width: a heading spanning the row would otherwise share its width
  // out among all three.
  s += "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">";
  const ke_xml_k_msg *last = nullptr;
  for (xml2_list *lp = list->msg_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *m = static_cast<ke_xml_k_msg *>(lp->v);
    TEV_ASSERT(m->type);
    // Headings are no rows of their own; they are looked up below through the locator of a
    // message.
    if (is_k_text(m->type, "d")) continue;
    if (m->locator) {
      const ke_xml_k_msg *h = ke_xml_k_heading(list, m->locator);
      if (h && h != last) {
        s += "<tr bgcolor=\"grey\"><td colspan=\"3\">";
        s += heading_k_text(h->text);
        s += "</td></tr>";
        last = h;
      }
    }
    s += "<tr><td style=\"white-space: nowrap\">";
    if (is_k_text(m->type, "F") || is_k_text(m->type, "A"))
      s += "<font color=\"red\">Fehler</font>";
    else if (is_k_text(m->type, "W"))
      s += "<font color=\"darkgreen\">Hinweis</font>";
    else
      TEV_ASSERT(!"unknown message type");
    // Here the message gets its link number, so headings have none, and a second list formatted
    // with the same counter continues the numbers without repeating any.
    s += "</td><td style=\"white-space: nowrap\">" + keKMsgCodeLink(m, counter) +
         "</td><td width=\"100%\">" + keKMsgRichText(m) + "</td></tr>";
  }
  s += "</table></qt>";
  return s;
}
