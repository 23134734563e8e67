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
