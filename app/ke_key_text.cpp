#include "ke_key_text.h"

#include <QKeySequence>

namespace {

struct KeyName {
  Qt::Key key;
  const char16_t *text;
};

// The keys whose names differ in German (the names of a German keyboard).
constexpr KeyName kGermanKeys[] = {
    {Qt::Key_Delete, u"Entf"},        {Qt::Key_Insert, u"Einfg"},
    {Qt::Key_Home, u"Pos1"},          {Qt::Key_End, u"Ende"},
    {Qt::Key_PageUp, u"Bild auf"},    {Qt::Key_PageDown, u"Bild ab"},
    {Qt::Key_Return, u"Eingabe"},     {Qt::Key_Enter, u"Enter"},
    {Qt::Key_Escape, u"Esc"},         {Qt::Key_Space, u"Leertaste"},
    {Qt::Key_Backspace, u"Rücktaste"}, {Qt::Key_Left, u"Links"},
    {Qt::Key_Right, u"Rechts"},       {Qt::Key_Up, u"Hoch"},
    {Qt::Key_Down, u"Runter"},        {Qt::Key_Print, u"Druck"},
};

}  // namespace

QString ke_key_text(const char *key) {
  const QKeySequence seq(QString::fromLatin1(key ? key : ""), QKeySequence::PortableText);
  if (seq.isEmpty()) return QString();
  const QKeyCombination combo = seq[0];
  const Qt::KeyboardModifiers mods = combo.keyboardModifiers();
  QString text;
  if (mods & Qt::MetaModifier) text += u"Meta+";
  if (mods & Qt::ControlModifier) text += u"Strg+";
  if (mods & Qt::AltModifier) text += u"Alt+";
  if (mods & Qt::ShiftModifier) text += u"Umschalt+";
  for (const KeyName &k : kGermanKeys)
    if (k.key == combo.key()) return text + QString::fromUtf16(k.text);
  return text + QKeySequence(combo.key()).toString(QKeySequence::PortableText);
}
