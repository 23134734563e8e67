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
    {"tevqKesaPers", "disabled value", "tevqKesaPersTab2SubNb",
     "a recalculated month's pages grey the fields it does not take, whose states its pages "
     "switch one by one; they are to be read-only fields"},
    {"tevqKesaPersNew", "disabled value", ":cbx_kind",
     "the child allowances, greyed while the tax class takes none: a setting that does not "
     "apply; to be shown apart from a value that cannot be changed"},
    {"tevqKesaConfig", "disabled value", "tevqKesaConfigDta/tevqKesaComboBox",
     "the time-out of the direct transfer, greyed while another route is chosen: a setting "
     "that does not apply; to be shown apart from a value that cannot be changed"},
    {"tevqKesaK", "disabled value", "cb_scope",
     "a selection disabled to show the one scope; it is to be shown as a read-only value"},
    {"tevqKesaUserAccess", "disabled value", ":cbx_fkn",
     "a selection disabled to show the company being edited; it is to be a read-only value"},
    {"tevqKesaMvData", "disabled value", nullptr,
     "fields disabled to show a value that cannot be changed; they are to be read-only fields"},
    {"tevqKesaAngttSearchWizard", "text cut (edge)", "angtt2010_search_list",
     "the activity list is to show whole names (the window growing with them up to 1280 px)"},
    {"tevqKesaFirmaListEntry", "text cut (edge)", ":tbl_sa_list",
     "the insurer's rate table is to fit its columns in the entry window"},
    // Lists whose fitted columns outgrow the list while a wider window would
    // show them: the window is to grow with its list's columns (up to 1280 px).
    {"tevqKesaNb", "text cut (edge)", nullptr,
     "the list of recalculations is to show its columns (the window growing with them)"},
    {"tevqKesaKrWizard", "text cut (edge)", ":tw_ag",
     "the accounting table is to show its columns (the window growing with them)"},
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
