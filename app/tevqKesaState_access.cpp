// A data directory that this user's rights do not open: the file or folder,
// the missing right and what to do, instead of an internal error.

#include <cstdio>
#include <cstring>

#include <QString>

#include "ke_dat_home_access.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_file_stamp.h"
#include "tev_mem.h"
#include "tevqKesaState.h"
#include "tevq_std.h"

namespace {

// Whether a line of the stack is a call refused for lack of rights (EACCES,
// as tev_err_errno_text writes it).
bool refused_for_rights(const tev_el_estack *estack) {
  if (!estack) return false;
  char *lines = tev_err_join(estack, "\n");
  const bool refused = lines && strstr(lines, "(13; ");
  tev_free(lines);
  return refused;
}

}  // namespace

bool tevqKesaState::reportAccessProblem(const char *datHome, const tev_el_estack *failure) {
  char *lines = failure ? tev_err_join(failure, "\n") : nullptr;
  const std::string text = keDatHomeAccessProblem(datHome, lines);
  tev_free(lines);
  if (text.empty()) return false;
  // The first line is the headline, the others one paragraph.
  QString html = QString::fromLatin1(text.c_str()).toHtmlEscaped();
  const qsizetype nl = html.indexOf(QLatin1Char('\n'));
  html = QStringLiteral("<b>") + html.left(nl) + QStringLiteral("</b></p><p>") +
         html.mid(nl + 1).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  tellDataDirProblem(text, html);
  return true;
}

void tevqKesaState::tellDataDirProblem(const std::string &text, const QString &html) {
  fprintf(stderr, "%s\n", text.c_str());
  fflush(stderr);
  log_.error("%s", text.c_str());
  if (runMode_ != RUN_MODE_R) tevq_stdError("<qt><p>%s</p></qt>", html.toLatin1().constData());
}

bool tevqKesaState::showAccessProblem(const tev_el_estack *estack) {
  const tev_el_estack *failure = estack ? estack : wd_err_anchor();
  if (keDatHome_.empty() || !refused_for_rights(failure)) return false;
  return reportAccessProblem(keDatHome_.c_str(), failure);
}

bool tevqKesaState::showLinkProblem(const tev_el_estack *estack) {
  const std::string text = tev_nofollow_refusal_on(estack);
  if (text.empty()) return false;
  tellDataDirRefusal(text);
  return true;
}

void tevqKesaState::tellDataDirRefusal(const std::string &text) {
  const bool link = text.find("symbolischer Verweis") != std::string::npos;
  tellDataDirProblem(text, (link ? QStringLiteral("<b>Ein Verweis im Datenverzeichnis wurde nicht "
                                                  "verfolgt</b></p><p>")
                                 : QStringLiteral("<b>Ein Eintrag im Datenverzeichnis wurde nicht "
                                                  "geöffnet</b></p><p>")) +
                               QString::fromLatin1(text.c_str()).toHtmlEscaped());
}

bool tevqKesaState::showChangedProblem(const tev_el_estack *estack) {
  const std::string text = tev_file_stamp_changed_line(estack);
  if (text.empty()) return false;
  tellDataDirProblem(text + ".", QStringLiteral("<b>Im Datenverzeichnis hat ein anderes Programm "
                                                "gearbeitet</b></p><p>") +
                                     QString::fromLatin1(text.c_str()).toHtmlEscaped() +
                                     QStringLiteral(". Hier wurde nichts geändert."));
  return true;
}

bool tevqKesaState::showToldProblem(const tev_el_estack *estack) {
  // An entry planted in the data directory is the cause itself; an entry
  // closed to this user is looked for only where none is named.
  return showLinkProblem(estack) || showChangedProblem(estack) || showAccessProblem(estack);
}

void tevqKesaState::tellLogRefusal() {
  const std::string why = log_.refusal();
  // Written out already; a clerk is told in a box (mode R has nobody).
  if (why.empty() || runMode_ == RUN_MODE_R) return;
  const QString html = QString::fromLatin1(why.c_str()).toHtmlEscaped().replace(
      QLatin1Char('\n'), QStringLiteral("</p><p>"));
  tevq_stdError("<qt><p><b>Das Programmprotokoll wird nicht im Datenverzeichnis geschrieben</b></p>"
                "<p>%s</p></qt>",
                html.toLatin1().constData());
}
