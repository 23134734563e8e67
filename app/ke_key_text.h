#pragma once
// The text of a key as the menus show it beside an entry, in German
// ("Strg+F", "Umschalt+Entf", "F2") from the first menu build on, whether or
// not Qt's own German translations are installed or loaded yet.

#include <QString>

// key: a key sequence in Qt's portable form ("Ctrl+F", "Alt+N", "F2");
// only its first key combination is shown.
QString ke_key_text(const char *key);
