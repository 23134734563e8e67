#include "ke_gui_app.h"

#include <QByteArray>

#include <cstdlib>
#include <string>

#include "ke_tempdir.h"
#include "tevQApplication.h"

tevQApplication *ke_gui_app() {
  static KeTempDir *home = nullptr;
  static tevQApplication *app = nullptr;
  if (!app) {
    home = new KeTempDir;
    setenv("XDG_CONFIG_HOME", home->file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home->file("data").c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char arg0[] = "ke_gui_test";
    static char *argv[] = {arg0, nullptr};
    app = new tevQApplication(argc, argv);
    // Both live for the whole test run; the folder goes when the process ends.
    std::atexit([] { delete home; });
  }
  return app;
}

// Font configuration keeps a cache for the life of the process, which the
// leak checker of sanitizer builds would report at exit.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libfreetype\n";
}
