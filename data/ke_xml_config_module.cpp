/*
 * Answers whether a feature module is on by walking the configuration's linked module list, and
 * edits that list to switch modules on. A module without an entry takes a default, while an
 * existing entry decides alone through its val and, for single companies, its list of number
 * texts.
 */
#include "ke_xml_config_module.h"

#include "ke_xml_text_value.h"
#include "tev_file_share.h"

namespace {

const char *const kModuleAll = "enb";
const char *const kModuleListed = "fkn";

}  // namespace

const char *const ke_xml_config_module_keys[] = {
    "atz", "bula", "diff_btrnr", "vk", "exp", "schnitt", "abschlag", "defla", "la_kost", "imp",
    "url", "ret_dta", "ret_dta_pers", "ret_dta_fakk", "psgrp", "fkn_lock", "dis_elster", "itsg",
    "fwkvpventg", "vw", "uml_kasse", "kunde_quellmark", "disable_plenk", "kost", "pf", "st_b",
    "vbez", "st_options", "rdat", "bnv", "foesj", "lkk", "develop", "lconst_ext", "dis_insolvenz",
    "bg_multi", "bg_std", "vab_al", "vab_svan", "svan20", "lstavw", "kug", "kug_krank", "ass_ms",
    "ass_23c", "dis_mac", "profile", "imp_w_mac", "dat_fix_la", "azm", "ass_import", "redat",
    "https", "angtt_text", "stunden", "texte", "muster", "lv", "dat_home_tmp", "saison", "bbnrlb",
    "lsttab_a", "a1", "sonder", "ak", "ifsg", "dls_imp", "portal", "kuerzung_nach_kalendertagen",
    "bs", "bav", "umlage_besonderheiten", "insolvenz", "mx2", "reuse_pnr", nullptr,
};
// Counts 75 keys plus the closing null, so adding or removing a key means changing this number
// too.
static_assert(sizeof ke_xml_config_module_keys / sizeof ke_xml_config_module_keys[0] == 76);

int ke_xml_config_module_default(const char *module) {
  TEV_ASSERT(module);
  return ke_xml_same_text(module, "fkn_lock") && tev_file_share_is_shared() ? 1 : 0;
}

const ke_xml_config_module *ke_xml_config_module_find(const ke_xml_config *config,
                                                      const char *module) {
  TEV_ASSERT(config);
  TEV_ASSERT(module);
  for (const xml2_list *lp = config->module_list; lp; lp = lp->next) {
    const auto *pm = static_cast<const ke_xml_config_module *>(lp->v);
    TEV_ASSERT(pm);
    if (ke_xml_same_text(pm->module, module)) return pm;
  }
  return nullptr;
}

int ke_xml_config_module_is_active(const ke_xml_config *config, int fkn, const char *module) {
  TEV_ASSERT(config);
  TEV_ASSERT(module);
  // The default applies only without an entry. An entry "fkn_lock" with val "dis" therefore skips
  // it, matches neither value below and ends in 0, even in a shared directory.
  if (!ke_xml_config_module_find(config, module)) return ke_xml_config_module_default(module);
  // Starts again from the head instead of using the entry just found, because a later entry for
  // the same module can still switch it on.
  for (const xml2_list *lp = config->module_list; lp; lp = lp->next) {
    const auto *pm = static_cast<const ke_xml_config_module *>(lp->v);
    TEV_ASSERT(pm);
    if (!ke_xml_same_text(pm->module, module)) continue;
    if (ke_xml_same_text(pm->val, kModuleAll)) return 1;
    if (!ke_xml_same_text(pm->val, kModuleListed)) continue;
    // Answers before the company list is looked at, so even an empty list counts as on here.
    if (fkn == 0) return 1;
    for (const xml2_list *lp_fkn = pm->fkn_list; lp_fkn; lp_fkn = lp_fkn->next) {
      const char *text = static_cast<const char *>(lp_fkn->v);
      // An empty list element may come back from a file without a text.
      if (text && *text && ke_xml_dec_value(text) == fkn) return 1;
    }
  }
  return 0;
}

int ke_xml_config_module_enable(ke_xml_config *config, int fkn, const char *module) {
  TEV_ASSERT(config);
  TEV_ASSERT(module);
  ke_xml_config_module *pm = nullptr;
  // Stops at the first match, so further entries for the same module stay untouched.
  for (xml2_list *lp = config->module_list; lp && !pm; lp = lp->next) {
    auto *entry = static_cast<ke_xml_config_module *>(lp->v);
    TEV_ASSERT(entry);
    if (ke_xml_same_text(entry->module, module)) pm = entry;
  }
  if (!pm) {
    pm = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
    pm->module = tev_strdup(module);
    tev_xml2_el_list_append(&config->module_list, pm);
  }
  if (fkn == -1) {
    ke_xml_set_text(&pm->val, kModuleAll);
    tev_xml2_el_list_free(pm->fkn_list, tev_free);
    // The freed list must not stay reachable, since later lookups and appends start from this
    // pointer.
    pm->fkn_list = nullptr;
    return 0;
  }
  ke_xml_set_text(&pm->val, kModuleListed);
  char number[16];
  // Company 42 is stored as "000042"; the lookup compares numbers, so the padding does not matter
  // there. The longest int takes 11 characters and fits the buffer.
  tev_sprintf(number, sizeof number, "%06d", fkn);
  tev_xml2_el_list_append(&pm->fkn_list, tev_strdup(number));
  return 0;
}

ke_xml_config_cinfo *ke_xml_config_cinfo_find(xml2_list *cinfo_list, int id) {
  for (xml2_list *lp = cinfo_list; lp; lp = lp->next) {
    auto *p = static_cast<ke_xml_config_cinfo *>(lp->v);
    TEV_ASSERT(p);
    // Entries without an ID are skipped before the text is read as a number.
    if (p->id && ke_xml_dec_value(p->id) == id) return p;
  }
  return nullptr;
}
