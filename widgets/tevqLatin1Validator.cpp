#include "tevqLatin1Validator.h"

#include "tevq_widgets.h"

bool tevqLatin1Validator::fits(const QString &text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return false;
  return true;
}

QValidator::State tevqLatin1Validator::validate(QString &input, int &) const {
  if (fits(input)) return Acceptable;
  tevq_beep();
  return Invalid;
}
