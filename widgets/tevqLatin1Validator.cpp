/*
 * Holds typed text to what a record can store: validate() refuses text beyond ISO-8859-1 and
 * otherwise cleans control characters out of it in place.
 */
#include "tevqLatin1Validator.h"

#include "tevq_widgets.h"

// Characters outside the basic plane arrive as surrogates, which lie above 0xFF and so fail too.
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
  bool pending = false;  // a run of control characters after a character
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (multiLine && (c == u'\r' || c == u'\n')) {
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
      out += QLatin1Char('\n');
      pending = false;
    } else if (is_control(c)) {
      // The blank is only noted here and added before the next character, so "a\t\tb" becomes "a
      // b" while "a\t" becomes "a".
      pending = !out.isEmpty() && out.back() != QLatin1Char(' ') && out.back() != QLatin1Char('\n');
      if (!pending) continue;
    } else {
      // Words that a control character parted stay apart by a blank.
      if (pending && c != u' ') out += QLatin1Char(' ');
      pending = false;
      out += QChar(c);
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
    // Cleaning the part left of the cursor gives its new place: in "a\tb" position 3 stays 3 and
    // position 2 becomes 1. It must be taken before input changes.
    const QString before = input.left(pos);
    input = withoutControls(input);
    pos = static_cast<int>(withoutControls(before).size());
  }
  return Acceptable;
}
