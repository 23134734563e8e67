// The entry points of the run code over the main window: the working state
// goes into a keRunEnv, failures onto the application's error stack.

#include "globals.h"
#include "globals_company.h"
#include "ke_cmp_file.h"
#include "ke_prepare_run.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_env.h"
#include "ke_xml_config_module.h"
#include "mx_misc_kk2_main_xgen.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaIf.h"

keRunEnv keRunEnvOf(tevqKesaIf *kesa) {
  TEV_ASSERT(kesa);
  keRunEnv env;
  env.fkn = kesa->currentFkn();
  env.year = kesa->currentYear();
  env.mo = kesa->currentMo();
  env.owner = kesa;
  env.log = kesa->log();
  env.info = kesa->currentInfo();
  const Globals *g = kesa->globals();
  env.defLa = g ? defLaForYear(g->def_la, env.year) : nullptr;
  env.config = kesa->config();
  env.programDir = kesa->keHome();
  env.runMode = kesa->runMode();
  env.notes = kesa->currentNotes();
  env.kkRelease = g && g->kk2_main ? g->kk2_main->release : nullptr;
  env.moduleKeys = ke_xml_config_module_keys;
  env.moduleActive = [kesa](const char *key) { return kesa->isModuleActivate(key, -1); };
  return env;
}

int cmpFile(tevqKesaIf *kesa, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot, int protFlags,
            const char *prev, const char *cur, bool skipDeleted) {
  return keRunCmpFile(keRunEnvOf(kesa), pack, prot, protFlags, prev, cur, skipDeleted,
                      wd_err_anchor());
}

int cmpNeuNachFile(tevqKesaIf *kesa, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                   int protFlags, const char *dir, const char *path) {
  return keRunCmpNeuNachFile(keRunEnvOf(kesa), pack, prot, protFlags, dir, path, wd_err_anchor());
}

int processLsum(tevqKesaIf *kesa, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                int protFlags, const char *path) {
  return keRunProcessLsum(keRunEnvOf(kesa), pack, prot, protFlags, path, wd_err_anchor());
}

int kePrepareRun(tevqKesaIf *mw, const char *path, struct tev_xml2_diff_prot *prot, int protFlags,
                 int reserved, bool isFinal, bool preBa, bool autoRun, const char *message,
                 bool flReturnMail, const char *returnMail, bool flEil, bool skipDeleted) {
  keRunOptions o;
  o.isFinal = isFinal;
  o.preBa = preBa;
  o.autoRun = autoRun;
  o.message = message;
  o.flReturnMail = flReturnMail;
  o.returnMail = returnMail;
  o.flEil = flEil;
  o.skipDeleted = skipDeleted;
  return keRunPrepare(keRunEnvOf(mw), path, prot, protFlags, o, wd_err_anchor());
}

int kePrepareRunAddEpp(tevqKesaIf *kesa) { return keRunAddEpp(keRunEnvOf(kesa), wd_err_anchor()); }

int kePrepareCleanupEppGen(tevqKesaIf *kesa) {
  return keRunCleanupEppGen(keRunEnvOf(kesa), wd_err_anchor());
}

int kePrepareRunSetEauStat(tevqKesaIf *kesa) {
  return keRunSetEauStat(keRunEnvOf(kesa), wd_err_anchor());
}
