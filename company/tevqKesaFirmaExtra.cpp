#include "tevqKesaFirmaExtra.h"

#include <string>

#include <QTreeWidgetItem>

#include "ke_xml_firma.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaFirma.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPsgrpOpener.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

l_xml2_el_psgrp *firmaExtraGroup(l_xml2_el_firma *firma, const QString &key) {
  for (xml2_list *l = firma ? firma->psgrp_list : nullptr; l; l = l->next) {
    auto *g = static_cast<l_xml2_el_psgrp *>(l->v);
    if (g && g->nr && QString::fromLatin1(g->nr).toLong() == key.toLong()) return g;
  }
  return nullptr;
}

}  // namespace

tevqKesaFirmaExtra::tevqKesaFirmaExtra(tevqKesaFirma *window, tevqKesaIf *kesa)
    : tevqKesaFirmaListPage(window, kesa, "PSGRP_LIST:PSGRP") {}

void tevqKesaFirmaExtra::on_new() {
  if (readOnly()) return;
  if (!tevqKesaPsgrpOpener::installed()) {
    tevqKesaFirmaListPage::on_new();
    return;
  }
  on_psgrp_new_psgrp(std::to_string(newNumber()).c_str());
}

void tevqKesaFirmaExtra::on_edit() {
  if (!tevqKesaPsgrpOpener::installed() || readOnly()) {
    tevqKesaFirmaListPage::on_edit();
    return;
  }
  on_lv_psgrp_select();
}

void tevqKesaFirmaExtra::reloadGroups(const char *key) {
  bool error = false;
  syncXML2Widgets(kesa->currentFirma(), error);
  if (QTreeWidgetItem *item = findKey(key)) list()->selectItem(item);
}

void tevqKesaFirmaExtra::on_psgrp_new_psgrp(const char *proposedNr) {
  tevqKesaPsgrpOpener *opener = tevqKesaPsgrpOpener::installed();
  if (!opener || readOnly()) return;
  // The opener works on the main window's record: it must hold what the
  // pages show, and only values the pages accept.
  if (window_->validateAll()) return;
  if (const int saved = window_->save(false, nullptr); saved != 0) {
    // Another program's change: the window has told the clerk.
    if (saved != tevqKesaFirma::kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  const int rc = opener->openNew(this, kesa, proposedNr, wd_err_anchor());
  if (rc == 2) return;
  if (rc != 0) {
    // The opener took the new group out of the record again.
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // The new group is the last one of the record.
  std::string key;
  l_xml2_el_firma *firma = kesa->currentFirma();
  for (xml2_list *l = firma ? firma->psgrp_list : nullptr; l; l = l->next)
    if (auto *g = static_cast<l_xml2_el_psgrp *>(l->v); g && g->nr) key = g->nr;
  reloadGroups(key.c_str());
}

void tevqKesaFirmaExtra::on_lv_psgrp_select() {
  tevqKesaPsgrpOpener *opener = tevqKesaPsgrpOpener::installed();
  QTreeWidgetItem *item = list()->currentItem();
  if (!opener || !item || readOnly()) return;
  const QString key = keyText(listRow(), item);
  if (window_->validateAll()) return;
  if (const int saved = window_->save(false, nullptr); saved != 0) {
    // Another program's change: the window has told the clerk.
    if (saved != tevqKesaFirma::kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  l_xml2_el_psgrp *group = firmaExtraGroup(kesa->currentFirma(), key);
  if (!group) return;
  // Kept to put the group back when the save fails: the record in memory
  // then stays what the file holds.
  auto *before = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(before, group, l_xml2_el_psgrp_desc, 0);
  const int rc = opener->openEdit(this, kesa, group, wd_err_anchor());
  if (rc == 1) {
    tev_xml2_el_desc_el_free(group, l_xml2_el_psgrp_desc);
    tev_xml2_el_desc_el_init(group, l_xml2_el_psgrp_desc);
    tev_xml2_el_desc_el_copy(group, before, l_xml2_el_psgrp_desc, 0);
  }
  l_xml2_el_psgrp_free(before);
  if (rc == 1) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (rc == 0) reloadGroups(key.toLatin1().constData());
}
