/*
 * Looks for the first character above 0xFF and, if there is one, reports it at the field. The
 * search runs over whole code points, so a surrogate pair gives one correct reference; "€" is
 * named as "&#8364;".
 */
#include "tevq_latin1_field.h"

#include <string>

#include <QString>

#include "tevq_field_caption.h"
#include "tevq_validate_err.h"

bool tevq_latin1_field_ok(QWidget *field, const QString &text) {
  // Zero can stand for "none found" because it is never above 0xFF itself.
  char32_t bad = 0;
  for (const char32_t c : text.toUcs4())
    if (c > 0xFF) {
      bad = c;
      break;
    }
  if (!bad) return true;
  // Rich text: the caption's quotes and the character as references.
  const std::string q = tevq_field_caption_quoted(field);
  const std::string character =
      "&#8222;&#" + std::to_string(static_cast<unsigned>(bad)) + ";&#8220;";
  tevq_validate_err(field,
                    "Das Feld %s%senthält ein Zeichen, das nicht gespeichert werden kann: %s.",
                    q.c_str(), q.empty() ? "" : " ", character.c_str());
  return false;
}
