/*
 * Runs the working-time-model dialog for a new model, for an existing one, and as the entry editor
 * of the company page. Each way checks that the dialog was built, runs it, and writes to a record
 * only after it was accepted. The first two then save the company at once; the installed editor
 * only changes the record it was given and reports success to the page.
 */
#include "tevqKesaAzmSteps.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ke_pers_dialog_steps.h"
#include "ke_xml_firma.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevqKesaAzm.h"
#include "tevqKesaFirmaAzm.h"
#include "tevqKesaIf.h"

// Marks the numbers in use, then takes the first gap: with 0001 and 0003 in the list the result is
// "0002". Entries without a number, with text that is not a number (read as 0) or above 999 are
// passed over and block nothing.
std::string tevqKesaAzmFreeNr(const xml2_list *azmList) {
  std::vector<bool> used(1000, false);
  for (const xml2_list *l = azmList; l; l = l->next) {
    auto *m = static_cast<const l_xml2_el_firma_azm *>(l->v);
    if (!m || !m->nr) continue;
    const long nr = std::strtol(m->nr, nullptr, 10);
    if (nr >= 1 && nr <= 999) used[static_cast<size_t>(nr)] = true;
  }
  for (int nr = 1; nr <= 999; ++nr) {
    if (used[static_cast<size_t>(nr)]) continue;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", nr);
    return buf;
  }
  return {};
}

bool tevqKesaAzmNew(QWidget *parent, tevqKesaIf *kesa) {
  l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  if (!firma) return false;
  auto dlg = std::make_unique<tevqKesaAzm>(parent, kesa, nullptr);
  if (!kePersDialogReady(dlg->isConstructed(), "tevqKesaAzm", TEV_LOC)) {
    return false;
  }
  if (tevq_execDialog(dlg.get()) != 1) return false;
  // Looked up after acceptance, from the list as it then stands, and before a record is created,
  // so that this early return has nothing to free.
  const std::string nr = tevqKesaAzmFreeNr(firma->azm_list);
  if (nr.empty()) {
    tevq_stdError("<qt><p>Es ist keine freie Nummer für ein Arbeitszeitmodell mehr "
                  "vorhanden.</p></qt>");
    return false;
  }
  l_xml2_el_firma_azm *rec = dlg->syncWidgets2XML(nullptr);
  if (!rec) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  // The sync filled NR from the blank number field, so that value is released and replaced by the
  // free number.
  tev_free(rec->nr);
  rec->nr = tev_strdup(nr.c_str());
  // From here on the record belongs to the company's list and must not be freed here.
  tev_xml2_el_list_append(&firma->azm_list, rec);
  return kesa->saveFirmaXML(0) == 0;
}

bool tevqKesaAzmEdit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_firma_azm *rec) {
  if (!kesa || !rec) return false;
  auto dlg = std::make_unique<tevqKesaAzm>(parent, kesa, rec);
  if (!kePersDialogReady(dlg->isConstructed(), "tevqKesaAzm", TEV_LOC)) {
    return false;
  }
  // Result 1 means accepted. A read-only dialog closes by reject(), and the second test also keeps
  // its record from being written.
  if (tevq_execDialog(dlg.get()) != 1 || dlg->readOnly()) return false;
  if (!dlg->syncWidgets2XML(rec)) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  return kesa->saveFirmaXML(0) == 0;
}

void tevqKesaAzmInstallEditor() {
  tevqKesaFirmaAzm::setEditor([](QWidget *page, tevqKesaIf *kesa, l_xml2_el_firma_azm *rec,
                                  bool isNew) {
    // A new model is shown as new, without its number, which it gets when
    // it is taken.
    tevqKesaAzm dlg(page, kesa, isNew ? nullptr : rec);
    if (!kePersDialogReady(dlg.isConstructed(), "tevqKesaAzm", TEV_LOC)) {
      return false;
    }
    if (tevq_execDialog(&dlg) != 1 || dlg.readOnly()) return false;
    // Kept before the sync, which overwrites NR from the number field; for a new model that field
    // is blank and the page's number would be lost.
    const std::string nr = rec && rec->nr ? rec->nr : "";
    if (!dlg.syncWidgets2XML(rec)) {
      tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return false;
    }
    // The page numbers its entries; the model keeps them as four digits.
    const long n = std::strtol(nr.c_str(), nullptr, 10);
    // An entry numbered "12" by the page is stored as "0012". Without a number in this range, NR
    // stays as the sync left it.
    if (n >= 1 && n <= 9999) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%04ld", n);
      tev_free(rec->nr);
      rec->nr = tev_strdup(buf);
    }
    return true;
  });
}
