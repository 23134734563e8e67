#include "tevqKesaPsgrpOpen.h"

#include <QDialog>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "globals.h"
#include "ke_xml_user.h"
#include "tevqKesaPsgrp.h"
#include "tevqKesaPsgrpOpener.h"
#include "tevq_kesa_user_info.h"
#include "tevq_execDialog.h"

int psgrpOpenNew(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_user_info *users,
                 const char *loggedIn, const char *proposedNr, tev_el_estack *estack) {
  l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  if (!firma) {
    tev_err_push(estack, -1, "%s: no company open", TEV_LOC);
    return 1;
  }
  tevqKesaPsgrp dlg(parent, kesa, firma->psgrp_list, users, loggedIn, nullptr);
  if (!dlg.isConstructed()) {
    tev_err_push(estack, -1, "%s: tevqKesaPsgrp constructor fails", TEV_LOC);
    return 1;
  }
  if (proposedNr) dlg.setNr(proposedNr);
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return 2;
  l_xml2_el_psgrp *g = dlg.syncWidgets2XML(nullptr);
  if (!g) {
    tev_err_push(estack, -1, "%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  tev_xml2_el_list_append(&firma->psgrp_list, g);
  if (kesa->saveFirmaXML(0) != 0) {
    tev_err_push(estack, -1, "%s: save() fails", TEV_LOC);
    for (xml2_list **pp = &firma->psgrp_list; *pp; pp = &(*pp)->next) {
      if ((*pp)->v == g) {
        xml2_list *dead = *pp;
        *pp = dead->next;
        dead->next = nullptr;
        tev_xml2_el_list_free(dead, l_xml2_el_psgrp_free);
        break;
      }
    }
    return 1;
  }
  return 0;
}

int psgrpOpenEdit(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_user_info *users,
                  const char *loggedIn, l_xml2_el_psgrp *group, tev_el_estack *estack) {
  l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  if (!firma || !group) {
    tev_err_push(estack, -1, "%s: no company or group", TEV_LOC);
    return 1;
  }
  tevqKesaPsgrp dlg(parent, kesa, firma->psgrp_list, users, loggedIn, group);
  if (!dlg.isConstructed()) {
    tev_err_push(estack, -1, "%s: tevqKesaPsgrp constructor fails", TEV_LOC);
    return 1;
  }
  if (tevq_execDialog(&dlg) != QDialog::Accepted) return 2;
  if (!dlg.syncWidgets2XML(group)) {
    tev_err_push(estack, -1, "%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  if (kesa->saveFirmaXML(0) != 0) {
    tev_err_push(estack, -1, "%s: save() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

namespace {

class psgrpOpenImpl : public tevqKesaPsgrpOpener {
 public:
  int openNew(QWidget *parent, tevqKesaIf *kesa, const char *proposedNr,
              tev_el_estack *estack) override {
    psgrpOpenUsers users(kesa);
    return psgrpOpenNew(parent, kesa, users.list, users.loggedIn(), proposedNr, estack);
  }
  int openEdit(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_psgrp *group,
               tev_el_estack *estack) override {
    psgrpOpenUsers users(kesa);
    return psgrpOpenEdit(parent, kesa, users.list, users.loggedIn(), group, estack);
  }

 private:
  struct psgrpOpenUsers {
    explicit psgrpOpenUsers(tevqKesaIf *kesa) : kesa_(kesa) {
      bool empty = false;
      tev_el_estack *st = tev_err_new();
      if (kesa && kesa->datHome()) list = tevq_kesa_user_info_load(kesa->datHome(), &empty, st);
      tev_err_free(st);
    }
    ~psgrpOpenUsers() { tevq_kesa_user_info_list_free(list); }
    const char *loggedIn() const {
      const Globals *g = kesa_ ? kesa_->globals() : nullptr;
      return g && g->user && g->user->name ? g->user->name : "";
    }
    tevqKesaIf *kesa_;
    tevq_kesa_user_info *list = nullptr;
  };
};

}  // namespace

void tevqKesaPsgrpOpenInstall() {
  static psgrpOpenImpl opener;
  tevqKesaPsgrpOpener::install(&opener);
}
