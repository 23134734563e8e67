/*
 * Finds the page around a widget and asks the main window for the help text under the joined key.
 */
#include "tevqKesaHelpTooltip.h"

#include <QWidget>

#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"

std::string tevqKesaHelpTooltip(QWidget *w, const char *key) {
  tevqKesaDialog *page = nullptr;
  // The nearest enclosing page wins; the search starts at the parent, so w itself never counts.
  for (QWidget *p = w ? w->parentWidget() : nullptr; p && !page; p = p->parentWidget())
    page = qobject_cast<tevqKesaDialog *>(p);
  tevqKesaIf *kesa = page ? page->kesaIf() : nullptr;
  const bool develop = kesa && kesa->isModuleActivate("develop", -1);
  if (!key || !*key) return develop ? "(leer)" : "";
  if (key[0] != ':' || !page || !kesa) return key;
  const std::string pageKey = page->helpKey() ? page->helpKey() : "";
  // Page key "abc" with ":le_name" looks up "abc:le_name".
  const std::string text = kesa->onlineHelpTooltip((pageKey + key).c_str());
  if (develop) return "(" + pageKey + ")" + key + ": '" + text + "'";
  return text;
}
