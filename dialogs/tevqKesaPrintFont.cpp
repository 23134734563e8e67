/*
 * Builds a printing font from two family names in order of preference, plus a style hint for font
 * matching when neither is installed.
 */
#include "tevqKesaPrintFont.h"

QFont tevqKesaPrintFont(tevqKesaPrintFamily family, int pointSize, bool bold) {
  QFont f;
  switch (family) {
    case tevqKesaPrintFamily::Serif:
      f.setFamilies({QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
      f.setStyleHint(QFont::Serif);
      break;
    case tevqKesaPrintFamily::Sans:
      f.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
      f.setStyleHint(QFont::SansSerif);
      break;
    case tevqKesaPrintFamily::Mono:
      f.setFamilies({QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono")});
      f.setStyleHint(QFont::TypeWriter);
      // Asks for equal character widths as well, should both named families be missing.
      f.setFixedPitch(true);
      break;
  }
  f.setPointSize(pointSize);
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}
