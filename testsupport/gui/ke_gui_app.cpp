#include "ke_gui_app.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ke_tempdir.h"
#include "tevQApplication.h"

namespace {

// The one family of the given files, loaded by file so that no font set-up of
// the machine decides which font the windows under test draw with.
QString load_font_files(const char *const *files) {
  QString family;
  for (const char *const *f = files; *f; ++f) {
    const std::string path = std::string(KE_TEST_FONT_DIR) + "/" + *f;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      fprintf(stderr, "ke_gui_app: cannot load the test font %s (fonts-dejavu-core)\n", path.c_str());
      std::abort();
    }
    family = families.first();
  }
  return family;
}

}  // namespace

void ke_gui_use_test_fonts(tevQApplication *app, int pointSize) {
  static const char *const sans[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", nullptr};
  static const char *const mono[] = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", nullptr};
  static QString sansFamily, monoFamily;  // each file is loaded once
  if (sansFamily.isEmpty()) {
    sansFamily = load_font_files(sans);
    monoFamily = load_font_files(mono);
  }
  app->setFontFamilies(sansFamily, monoFamily, pointSize);
}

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
    ke_gui_use_test_fonts(app);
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
