#include "ke_gui_app.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "ke_layout_check.h"
#include "ke_tempdir.h"
#include "tevQApplication.h"

namespace {

// The one family of the given files in dir, loaded by file so that no font
// set-up of the machine decides which font the windows under test draw with.
QString load_font_files(const char *dir, const char *const *files) {
  QString family;
  for (const char *const *f = files; *f; ++f) {
    const std::string path = std::string(dir) + "/" + *f;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      fprintf(stderr, "ke_gui_app: cannot load the test font %s (scripts/install-deps.sh)\n",
              path.c_str());
      std::abort();
    }
    family = families.first();
  }
  return family;
}

struct KeFamilyFiles {
  const char *dir;
  const char *sans[3];
  const char *mono[3];
};

const KeFamilyFiles kFamilyFiles[] = {
    {KE_TEST_FONT_DIR,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", nullptr},
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", nullptr}},
    {KE_URW_FONT_DIR,
     {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf", nullptr},
     {"NimbusMonoPS-Regular.otf", "NimbusMonoPS-Bold.otf", nullptr}},
    {KE_LIBERATION_FONT_DIR,
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", nullptr},
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", nullptr}},
    {KE_URW_T1_FONT_DIR,
     {"NimbusSans-Regular.t1", "NimbusSans-Bold.t1", nullptr},
     {"NimbusMonoPS-Regular.t1", "NimbusMonoPS-Bold.t1", nullptr}},
};

}  // namespace

const char *ke_test_family_name(KeTestFamily family) {
  switch (family) {
    case KeTestFamily::DejaVu: return "DejaVu Sans";
    case KeTestFamily::NimbusSans: return "Nimbus Sans";
    case KeTestFamily::LiberationSans: return "Liberation Sans";
    case KeTestFamily::NimbusSansDesktop: return "Nimbus Sans (Type 1)";
  }
  return "?";
}

void ke_gui_use_test_fonts(tevQApplication *app, int pointSize, KeTestFamily family) {
  const auto i = static_cast<size_t>(family);
  // Each file is loaded once.
  static QString sansFamily[std::size(kFamilyFiles)], monoFamily[std::size(kFamilyFiles)];
  if (sansFamily[i].isEmpty()) {
    sansFamily[i] = load_font_files(kFamilyFiles[i].dir, kFamilyFiles[i].sans);
    monoFamily[i] = load_font_files(kFamilyFiles[i].dir, kFamilyFiles[i].mono);
  }
  app->setFontFamilies(sansFamily[i], monoFamily[i], pointSize);
}

void ke_gui_write_screen_config(const std::string &path, int dpi) {
  if (FILE *f = fopen(path.c_str(), "w")) {
    fprintf(f,
            "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %d, "
            "\"height\": %d, \"logicalDpi\": %d, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
            ke_layout_max_window.width(), ke_layout_max_window.height(), dpi);
    fclose(f);
  }
}

tevQApplication *ke_gui_app() {
  static KeTempDir *home = nullptr;
  static tevQApplication *app = nullptr;
  if (!app) {
    home = new KeTempDir;
    setenv("XDG_CONFIG_HOME", home->file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home->file("data").c_str(), 1);
    // The offscreen platform's own screen is 800 x 600; the windows are made
    // for the smallest screen of the design, on which a window may grow up
    // to its largest size.
    const char *platform = getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen") {
      const std::string conf = home->file("screen.json");
      ke_gui_write_screen_config(conf, 96);
      setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + conf).c_str(), 1);
    }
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
