#include "tevqLatin1Validator.h"

#include "tevq_widgets.h"

bool tevqLatin1Validator::fits(const QString &text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return false;
  return true;
}

namespace {
bool is_control(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

QString tevqLatin1Validator::withoutControls(const QString &text, bool multiLine) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (!is_control(c)) {
      out += QChar(c);
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
      out += multiLine ? QLatin1Char('\n') : QLatin1Char(' ');
    } else if (c == u'\t') {
      out += QLatin1Char(' ');
    }
  }
  return out;
}

QValidator::State tevqLatin1Validator::validate(QString &input, int &pos) const {
  if (!fits(input)) {
    tevq_beep();
    return Invalid;
  }
  bool controls = false;
  for (QChar c : input) controls = controls || is_control(c.unicode());
  if (controls) {
    const QString before = input.left(pos);
    input = withoutControls(input);
    pos = static_cast<int>(withoutControls(before).size());
  }
  return Acceptable;
}
