/*
 * Shows the working-time models in a list page and passes each entry to the installed editor, or
 * to the base page's when none is set.
 */
#include "tevqKesaFirmaAzm.h"

#include "ke_xml_firma.h"

namespace {

const char *const kColumns[] = {"NR", "TEXT", "METHODE", nullptr};
tevqKesaFirmaAzm::Editor g_editor;

}  // namespace

void tevqKesaFirmaAzm::setEditor(Editor editor) { g_editor = std::move(editor); }

tevqKesaFirmaAzm::tevqKesaFirmaAzm(tevqKesaFirma *window, tevqKesaIf *kesa)
    : tevqKesaFirmaListPage(window, kesa, "AZM_LIST:AZM", kColumns) {}

bool tevqKesaFirmaAzm::editEntry(void *rec, QTreeWidgetItem *self) {
  // An entry without a tree item is new, hence !self.
  if (g_editor) return g_editor(this, kesa, static_cast<l_xml2_el_firma_azm *>(rec), !self);
  return tevqKesaFirmaListPage::editEntry(rec, self);
}
