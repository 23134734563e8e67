#pragma once
// The tooltip of a page widget from its help key (":le_name" and the like):
// the help text found under the page's online-help key followed by the key.
// An empty key gives an empty text ("(leer)" with the module "develop"); a key
// without the leading ":" or a widget outside a page gives the key itself.
// With the module "develop" a help text is shown as "(page key)key: 'text'".

#include <string>

class QWidget;

std::string tevqKesaHelpTooltip(QWidget *w, const char *key);
