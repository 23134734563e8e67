/*
 * Reads the state of the current period from kesa and builds a word-wrapped label only if that
 * period is both read-only and closed.
 */
#include "keClosedPeriodLine.h"

#include <QLabel>

#include "ke_xml_info.h"
#include "tevqKesaIf.h"

QLabel *keClosedPeriodLine(QWidget *parent, tevqKesaIf *kesa) {
  const ke_xml_info *info = kesa ? kesa->currentInfo() : nullptr;
  // Being read-only is not enough: a period neither complete nor exported gets no line.
  if (!kesa || !kesa->isReadOnly() || !info || (!info->complete && !info->ke_export))
    return nullptr;
  // The month is padded to two digits, so March 2024 reads 03.2024.
  auto *line = new QLabel(
      QStringLiteral("Die Abrechnung %1.%2 ist abgeschlossen: die Firmenstammdaten werden nur "
                     "angezeigt. Um sie zu ändern, öffnen Sie die Abrechnung über "
                     "„Datei > Abrechnung wieder öffnen“.")
          .arg(kesa->currentMo(), 2, 10, QLatin1Char('0'))
          .arg(kesa->currentYear(), 4, 10, QLatin1Char('0')),
      parent);
  line->setObjectName(QStringLiteral(":lb_zr_closed"));
  line->setWordWrap(true);
  return line;
}
