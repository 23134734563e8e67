// Feature modules and access rights: the answers every window asks before it
// shows a field, enables a command or lets the user change data.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "firma_files.h"
#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

namespace {

// Decides whether a feature module is active, which rights the user holds for a company, and
// whether the current period may be changed. Module answers come from fixed rules first, then from
// the run mode, and last from config_. Rights come from the user's key ring entry for the company
// and, for a restricted user, from the user lists of the employee groups in the company file. The
// answers depend on the current company and period, so they can change when these do.
constexpr int kPlenkFkn[] = {799998, 799980, 145451, 145452, -1};
constexpr int kItsgTestFkn[] = {799704, 799706, 799410, 799703, 799400};

bool is(const char *a, const char *b) { return tev_str_coll(a, b) == 0; }

bool in_list(const char *module, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (is(module, n)) return true;
  return false;
}

}  // namespace

const int *tevqKesaState::plenkFknList() { return kPlenkFkn; }

bool tevqKesaState::isPlenkFkn(int fkn) const {
  if (isModuleActivate("disable_plenk")) return false;
  // The list ends at -1, so a new number has to go before it.
  for (const int *p = kPlenkFkn; *p != -1; ++p)
    if (*p == fkn) return true;
  return false;
}

// The first rule that applies wins, so their order matters. The fixed rules look at the current
// company and year; fkn reaches only the configuration look-up at the end.
bool tevqKesaState::isModuleActivate(const char *module, int fkn) const {
  if (is(module, "_nop_")) return true;
  if (is(module, "itsg"))
    for (int f : kItsgTestFkn)
      if (currentFKN_ == f) return true;
  if (is(module, "online_documents")) return false;
  if (is(module, "kunde_quellmark") && isPlenk()) return false;
  // These rules ask the method again, but only for modules whose own rules do not lead back here,
  // so the recursion ends.
  if (is(module, "bnv") && isModuleActivate("itsg")) return true;
  if (is(module, "fwkvpventg") && (isModuleActivate("itsg") || isModuleActivate("bnv")))
    return true;
  if (is(module, "eau") && currentYear_ >= 2023) return true;
  // Stands before the run mode rule, which would otherwise report both modules as active.
  if (!is(module, "itsg") && in_list(module, {"atz", "vbez"}) && isModuleActivate("itsg"))
    return false;
  if (runMode_ != RUN_MODE_NONE) {
    if (is(module, "fkn_lock")) return false;
    // In a run mode every module not settled above counts as active, except those listed, which
    // still need the configuration.
    if (!in_list(module, {"dis_elster", "itsg", "bnv", "kunde_quellmark", "mx2"})) return true;
  }
  if (!config_) return false;
  return ke_xml_config_module_is_active(config_, fkn > 0 ? fkn : currentFKN_, module) != 0;
}

int tevqKesaState::activateModule(const char *module, bool global, int fkn) {
  if (isModuleActivate(module, fkn)) return 0;
  TEVQ_ASSERT(config_);
  // -1 addresses the global entry; otherwise a positive fkn wins over the current company.
  int target = global ? -1 : fkn > 0 ? fkn : currentFKN_;
  if (ke_xml_config_module_enable(config_, target, module) != 0) {
    tevq_err("%s: ke_xml_config_module_activate() fails", TEV_LOC);
    return 1;
  }
  if (wrConfig(true) != 0) {
    tevq_err("%s: wrConfig() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

bool tevqKesaState::userIsRoot() const {
  TEVQ_ASSERT(glob_ && glob_->user);
  return is(glob_->user->name, "ke");
}

bool tevqKesaState::isPermitted(int right, int fkn, int psgrp, int *psgrpOut) const {
  // Root passes before any other test, and psgrpOut then stays unset, so callers should give it a
  // value beforehand.
  if (userIsRoot()) return true;
  if (fkn == -1) fkn = currentFKN_;
  const ke_xml_key_firma *entry =
      fkn != -1 && glob_->keyring ? keyringGetFirma(glob_->keyring, fkn) : nullptr;
  // Restricted as soon as the element is there, whatever it holds.
  bool unrestricted = entry && !entry->fl_restricted;
  // The range test relies on TEVQ_KESA_PERM_RESTRICTED being the highest right; a right numbered
  // above it would be refused here.
  if (right > TEVQ_KESA_PERM_RESTRICTED || right < 0) return false;
  switch (right) {
    case TEVQ_KESA_PERM_FKN: return entry != nullptr;
    case TEVQ_KESA_PERM_PSGRP:
    case TEVQ_KESA_PERM_PSGRP_ANY: {
      // A question about one particular group needs its number, while TEVQ_KESA_PERM_PSGRP_ANY
      // ignores psgrp.
      if (!entry || (right == TEVQ_KESA_PERM_PSGRP && psgrp == -1) || fkn == -1) return false;
      if (unrestricted) {
        // An unrestricted user belongs to no particular group, so 1 is reported without looking at
        // the lists.
        if (psgrpOut) *psgrpOut = 1;
        return true;
      }
      const l_xml2_el_firma *firma = nullptr;
      ke_xml_firma *read = nullptr;
      if (fkn == currentFKN_ && firma_) {
        firma = firma_;
      } else {
        int year, mo;
        // For another company the groups are taken from its latest period; without one the right
        // is refused.
        if (!spool_ || !spool_->getLastZr(fkn, &year, &mo)) return false;
        std::string dir = spool_->dirName(fkn, year, mo);
        std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
        read = parseFirma(path.c_str(), fkn, wd_err_anchor());
        if (!read) {
          tevq_err("%s: parseFirma() fails", TEV_LOC);
          tevq_internalError(TEV_LOC);
          return false;
        }
        log_.fileLoaded(path.c_str());
        TEVQ_ASSERT(read->firma);
        // firma now points into read, which therefore has to live until the search is over.
        firma = read->firma;
      }
      bool found = false;
      for (xml2_list *g = firma->psgrp_list; g && !found; g = g->next) {
        auto *pg = static_cast<l_xml2_el_psgrp *>(g->v);
        TEVQ_ASSERT(pg);
        int nr = pg->nr ? atoi(pg->nr) : 0;
        if (right == TEVQ_KESA_PERM_PSGRP && nr != psgrp) continue;
        for (xml2_list *u = pg->user_list; u; u = u->next) {
          auto *pu = static_cast<l_xml2_el_psgrp_user *>(u->v);
          TEVQ_ASSERT(pu);
          if (is(pu->name, glob_->user->name)) {
            // The first hit in list order ends both loops: a user listed in groups 2 and 5, in
            // this order, gets 2 when any group will do.
            if (psgrpOut) *psgrpOut = nr;
            found = true;
            break;
          }
        }
      }
      if (read) ke_xml_firma_free(read);
      return found;
    }
    // A user without an entry for the company counts as restricted too.
    case TEVQ_KESA_PERM_RESTRICTED: return !entry || !unrestricted;
    // Every remaining right in the range needs an unrestricted entry.
    default: return unrestricted;
  }
}

bool tevqKesaState::isReadOnly() const {
  if (fknLocked_ == 0) return true;
  // A completed or exported period is read-only; without a loaded info this test does not block
  // changes.
  return currentInfo_ && (currentInfo_->complete || currentInfo_->ke_export);
}

bool tevqKesaState::advInputEnabled() const {
  if (config_ && ke_xml_same_text(config_->fl_in_dis_adv_input, "1")) return false;
  return !isModuleActivate("kunde_quellmark");
}

// Returns number, name and first name of the first employee found in the group, or an empty string
// when nobody is. Read errors give a text as well, so a caller testing for empty does not take the
// group for unused.
std::string tevqKesaState::isPsgrpUsed(int psgrp) {
  // What the open employee window holds counts as well.
  if (persWin_ && save(false, true, nullptr) != 0) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  if (currentFKN_ <= 0 || !spool_) return {};
  const std::string dir = currentZrDir();
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, wd_err_anchor()) != 0) {
    tevq_err("%s: listFiles() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return "internal error";
  }
  // Sorted without regard to case, so that the employee named does not depend on the order of the
  // directory listing.
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()),
                                                  Qt::CaseInsensitive) < 0;
  });
  for (const std::string &name : names) {
    if (tevqKesaSpool::fileType(QString::fromLatin1(name.c_str())) != SPOOL_FT_PERSONAL) continue;
    const std::string path = dir + "/" + name;
    ke_xml_personal *doc = personalParse(path.c_str(), currentFKN_, wd_err_anchor());
    if (!doc) {
      tevq_err("%s: personalParse() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return "internal error";
    }
    log_.fileLoaded(path.c_str());
    const l_xml2_el_personal *p = doc->personal;
    std::string who;
    // A missing group counts as 0, so asking for group 0 also finds employees without one.
    if (p && (p->psgrp ? atoi(p->psgrp) : 0) == psgrp)
      who = std::string(p->pnr ? p->pnr : "") + " " + (p->name ? p->name : "") + ", " +
            (p->vname ? p->vname : "");
    // who holds its own copy of the texts, since p is invalid after this call. After a match it is
    // never empty: the blank and the comma are there even if all three parts are missing.
    ke_xml_personal_free(doc);
    if (!who.empty()) return who;
  }
  return {};
}
