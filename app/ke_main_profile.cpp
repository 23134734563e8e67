#include "ke_main_profile.h"

#include "globals.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_prof.h"
#include "tev_time.h"
#include "win32_registry.h"

namespace {
tev_profile *g_running = nullptr;
}

tev_profile *ke_main_profile_running() { return g_running; }

tev_profile *ke_main_profile_start(const std::string &fname, tevQApplication *app,
                                   const char *mark) {
  if (fname.empty()) return nullptr;
  tev_el_estack *estack = app ? app->estack() : wd_err_anchor();
  tev_profile *profile = tev_profile_new(fname.c_str(), estack);
  if (!profile) {
    tev_err_push(estack, -1, "%s: tev_profile_new() fails", TEV_LOC);
    if (app) app->errMessagef("Ooops! interner fehler bei:\n%s", TEV_LOC);
    return nullptr;
  }
  tev_profile_tag(profile, "%s: %s; %s", TEV_LOC, tev_time_now_str("%d.%m.%Y %H:%M:%S"),
                  win32OsDescription());
  tev_profile_add_mark(profile, mark);
  globalsSetProfile(profile);
  g_running = profile;
  return profile;
}

void ke_main_profile_end(tev_profile *profile, const char *mark) {
  if (!profile) return;
  if (g_running == profile) {
    globalsSetProfile(nullptr);
    g_running = nullptr;
  }
  tev_profile_del_mark(profile, mark);
  tev_profile_free(profile);
}
