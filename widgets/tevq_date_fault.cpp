/*
 * Turns a parser fault into a German sentence by switching on its kind and, for a value out of
 * range, on its token as well. Most sentences quote the typed field as the parser kept it, while
 * the one for a day the month lacks is built from the fault's numbers. The small helpers supply
 * month name, quotation marks and noun with article, and none of them keeps state.
 */
#include "tevq_date_fault.h"

#include "tev_time.h"

namespace {

QString month_name(int month) {
  static const char16_t *const kNames[12] = {
      u"Januar", u"Februar", u"M\u00e4rz",   u"April",   u"Mai",      u"Juni",
      u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  // The range check keeps the index inside the table: month 2 reads kNames[1], "Februar", while 0
  // or 13 gives a null string.
  return month >= 1 && month <= 12 ? QString::fromUtf16(kNames[month - 1]) : QString();
}

QString quoted(const char *field) {
  return QStringLiteral("\u201e") + QString::fromLatin1(field) + QStringLiteral("\u201c");
}

// The part of a date or time a token stands for, with its article.
QString part(char token, bool capital) {
  QString p;
  switch (token) {
    case 'd': p = QStringLiteral("der Tag"); break;
    case 'm': p = QStringLiteral("der Monat"); break;
    case 'Y':
    case 'y': p = QStringLiteral("das Jahr"); break;
    case 'H': p = QStringLiteral("die Stunde"); break;
    case 'M': p = QStringLiteral("die Minute"); break;
    case 'S': p = QStringLiteral("die Sekunde"); break;
    default: p = QStringLiteral("ein Teil"); break;
  }
  // Needs a non-empty p, which holds because each case, the default included, assigns a text.
  if (capital) p[0] = p[0].toUpper();
  return p;
}

}  // namespace

QString tevq_date_fault_text(const tev_time_fault &f, bool *form) {
  // Set before the switch, so the caller's flag is written for each kind of fault, also for one
  // that returns no text.
  if (form) *form = f.kind == TEV_TIME_FAULT_EMPTY || f.kind == TEV_TIME_FAULT_CHARS;
  switch (f.kind) {
    case TEV_TIME_FAULT_EMPTY:
      return part(f.token, true) + QStringLiteral(" fehlt.");
    case TEV_TIME_FAULT_CHARS:
      // arg() binds to the literal before + joins the noun, so %1 is looked for in the literal
      // alone.
      return part(f.token, true) + QStringLiteral(" %1 enth\u00e4lt andere Zeichen als Ziffern.")
                                       .arg(quoted(f.field));
    case TEV_TIME_FAULT_RANGE:
      switch (f.token) {
        case 'd': return QStringLiteral("Einen Tag %1 gibt es nicht.").arg(quoted(f.field));
        case 'm':
          return QStringLiteral("Einen Monat %1 gibt es nicht: die Monate z\u00e4hlen von 1 bis "
                                "12.")
              .arg(quoted(f.field));
        case 'Y':
        case 'y':
          return QStringLiteral("Ein Jahr %1 gibt es in einem Datum nicht: das Jahr hat vier "
                                "Ziffern (z.\u00a0B. 2025).")
              .arg(quoted(f.field));
        case 'H':
          return QStringLiteral("Eine Stunde %1 gibt es nicht: die Stunden z\u00e4hlen von 0 bis "
                                "23.")
              .arg(quoted(f.field));
        // Takes 'M' and also each token without a case of its own, which gets the sentence about
        // seconds.
        default:
          return (f.token == 'M' ? QStringLiteral("Eine Minute %1 gibt es nicht: die Minuten "
                                                  "z\u00e4hlen von 0 bis 59.")
                                 : QStringLiteral("Eine Sekunde %1 gibt es nicht: die Sekunden "
                                                  "z\u00e4hlen von 0 bis 59."))
              .arg(quoted(f.field));
      }
    case TEV_TIME_FAULT_NO_SUCH_DAY: {
      const QString m = month_name(f.month);
      // Each arg() fills the lowest marker left, at each place it occurs, so month and year are
      // passed once but appear twice. Day 31, month 4, year 2025 and 30 days give "Den 31. April
      // 2025 gibt es nicht: der April 2025 hat 30 Tage."
      return QStringLiteral("Den %1. %2 %3 gibt es nicht: der %2 %3 hat %4 Tage.")
          .arg(f.day)
          .arg(m)
          .arg(f.year)
          .arg(f.days);
    }
    default:
      return {};
  }
}

QString tevq_date_two_points_text() {
  return QStringLiteral("Zwischen zwei Punkten fehlt eine Zahl.");
}
