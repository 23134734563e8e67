/*
 * Sets up the application, then takes the user and home options from the command line into the
 * environment. The object becomes the current instance only when a home folder is found; if a step
 * fails, ok() stays false and instance() still gives the object before it. Callers therefore need
 * to look at ok() after construction.
 */
#include "tevqWDApplication.h"

#include <cstdlib>
#include <cstring>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevq_err.h"

namespace {
tevqWDApplication *g_instance_tevqWDApplication = nullptr;
}

tevqWDApplication *tevqWDApplication::instance() { return g_instance_tevqWDApplication; }

int tevqWDApplication::stripOptions(int &argc, char **argv, std::optional<std::string> *user,
                                    std::optional<std::string> *home, int *flags) {
  // out is where the next kept argument goes; it never passes i, so argv can be packed in place.
  // For "prog -u bob x -A" argv becomes "prog x", argc 2 and the result 3.
  int out = 1, removed = 0;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (strcmp(a, "-A") == 0) {
      if (flags) *flags |= 0x1 | 0x2 | 0x8;
      ++removed;
      continue;
    }
    bool isU = strcmp(a, "-u") == 0, isH = strcmp(a, "-H") == 0;
    if ((isU || isH) && i + 1 < argc) {
      if (isU && user) *user = argv[i + 1];
      if (isH && home) *home = argv[i + 1];
      ++i;
      removed += 2;
      continue;
    }
    argv[out++] = argv[i];
  }
  if (out < argc) argv[out] = nullptr;
  argc = out;
  return removed;
}

tevqWDApplication::tevqWDApplication(int *argc, char **argv, const char *title,
                                     const char *geometryName, int flags)
    : flags_(flags) {
  app_ = new tevQApplication(*argc, argv);
  tev_el_estack *anchor = wd_err_anchor();
  tev_err_set_name(anchor, *argc > 0 && argv[0] ? argv[0] : "");
  app_->setEstack(anchor, false);
  if (title) app_->setName(title);
  if (geometryName) app_->initGeometryHints(geometryName);

  std::optional<std::string> user, home;
  stripOptions(*argc, argv, &user, &home, &flags_);
  if (user) {
    user_ = *user;
    if (setenv("WD_LOGNAME", user->c_str(), 1) != 0) {
      tevq_err("%s: putenv() fails", TEV_LOC);
      return;
    }
  }
  if (home && setenv("WD_HOME", home->c_str(), 1) != 0) {
    tevq_err("%s: putenv() fails", TEV_LOC);
    return;
  }
  const char *wdHome = wd_home();
  if (wdHome && *wdHome) {
    // The instance before this one is kept for the destructor to put back, which relies on nested
    // objects being destroyed in reverse order.
    previous_ = g_instance_tevqWDApplication;
    g_instance_tevqWDApplication = this;
    ok_ = true;
  } else {
    tevq_err("%s: WD_HOME not set", TEV_LOC);
  }
}

tevqWDApplication::~tevqWDApplication() {
  // The application goes first, so instance() still finds a registered object while it is torn
  // down.
  delete app_;
  if (g_instance_tevqWDApplication == this) g_instance_tevqWDApplication = previous_;
}

void tevqWDApplication::exit(int status) { app_->exit(status); }
