#include "ke_layout_known.h"

namespace {

// A finding is known when it holds every given part (null: any).
struct KnownFinding {
  const char *window;  // "[<class>]" of the window
  const char *kind;    // the kind as the line names it, e.g. "text cut (value)"
  const char *text;    // a part of the widget's path or text
  const char *why;
};

// Each entry names what is left to do. Remove the entry with the mend.
const KnownFinding kKnownFindings[] = {
    {"tevqKesaPers", "text cut (tabs)", "tevqKesaPersTab2SubTab",
     "the employee window's inner tab bars (master data with all modules, corrections) at "
     "11 pt: a page list or a wider window"},
    {"tevqKesaPers", "too large", nullptr,
     "the employee window at 11 pt: its pages' combo boxes get the room of their values; "
     "the pages' combo widths are being mended by hand"},
    {"tevqKesaPers", "text cut (cell)", "Nachberechnung",
     "the employee list's last column in the tests of single pages (sized when it paints)"},
    {"tevqKesaFirma", "too large", nullptr,
     "the company window at 11 pt in DejaVu Sans with all modules: its 15 pages stand in a "
     "list at the left, beside the company page that its long captions widen to 1085 px"},
    {"tevqKesaListView", "text cut (header)", "lv_lg tevqKesaListView column 6",
     "the wage list's last column \"Kostenträger\" at 11 pt: the list does not scroll "
     "sideways (the entry fields stand above its columns) and the page does not widen it"},
    {"tevqKesaConfig", "overlap", "\"Firmen\"",
     "the list of the data security page over its group box title (Nimbus Sans 11 pt)"},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const char *ke_layout_known(const QString &finding) {
  for (const KnownFinding &k : kKnownFindings) {
    if (!k.why) break;
    if (k.window && !finding.contains(QStringLiteral("[%1]").arg(QString::fromLatin1(k.window))))
      continue;
    if (k.kind && !finding.contains(QStringLiteral(": %1: ").arg(QString::fromLatin1(k.kind))))
      continue;
    if (k.text && !finding.contains(QString::fromLatin1(k.text))) continue;
    return k.why;
  }
  return nullptr;
}
