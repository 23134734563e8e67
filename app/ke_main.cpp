#include "ke_main.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QPointer>

#include "keDiffProtServices.h"
#include "tevqKesaPrf.h"
#include "ke_instance_handoff.h"
#include "ke_instance_lock.h"
#include "ke_main_profile.h"
#include "ke_start_params.h"
#include "ke_unattended.h"
#include "ke_xml_config.h"
#include "tevQApplication.h"
#include "tevQPixmap.h"
#include "tev_estack.h"
#include "tev_locale_text.h"
#include "tev_mem.h"
#include "tevqKesa.h"
#include "tevqKesaConfigModEdit.h"
#include "tevqKesaConfigUser.h"
#include "tevqKesaConnectionTests.h"
#include "tevqKesaLog.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersParts.h"
#include "tevqKesaPsgrpOpen.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPortalPing.h"
#include "tevqKesaRunSend.h"
#include "tevqKesaState.h"
#include "tevqKesaConvSpoolImport.h"
#include "tevqKesaWizardList.h"
#include "tevqKesaCpPersonal.h"
#include "tevqKesaKundeQuellmark.h"
#include "tevqWDApplication.h"
#include "tevq_std.h"
#include "win32_registry.h"

namespace {

constexpr const char *kAppName = "t.e.v. KesaOnline";
constexpr const char *kVersion = "25.0.4";

// The configured display font for the three fonts of the application.
void apply_display_font(tevQApplication *app, const ke_xml_config *c) {
  if (!c || !(c->disp_font_family || c->disp_font_size || c->disp_font_stretch)) return;
  QFont font = app->defaultFont();
  if (c->disp_font_family && *c->disp_font_family)
    font.setFamily(QString::fromLatin1(c->disp_font_family));
  if (c->disp_font_size && *c->disp_font_size) font.setPointSize(atoi(c->disp_font_size));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  if (c->disp_font_stretch && *c->disp_font_stretch) font.setStretch(atoi(c->disp_font_stretch));
  app->setDisplayFont(font);
}

std::string locale_name(int category) {
  const char *n = setlocale(category, nullptr);
  return n ? n : "";
}

// "de-DE" as the C library spells it here; the first that is installed.
std::string set_german(int category) {
  for (const char *name : {"de_DE.ISO-8859-1", "de_DE", "de_DE.UTF-8", "de-DE"})
    if (const char *n = setlocale(category, name)) return n;
  return locale_name(category);
}

constexpr const char *kSecondInstanceText =
    "KesaOnline ist bereits einmal auf diesem Computer gestart.<br>Das Programm kann "
    "nicht zweimal gestartet werden.";

// How long a second start waits for the running program to take its files.
constexpr int kHandoffWaitMs = 5000;

// The files of the command line as absolute paths (the running program has
// another working folder).
std::vector<std::string> absolute_files(const std::vector<std::string> &files) {
  std::vector<std::string> out;
  std::string cwd;
  for (const std::string &f : files) {
    if (!f.empty() && f[0] != '/') {
      if (cwd.empty()) {
        char buf[4096];
        cwd = getcwd(buf, sizeof buf) ? buf : ".";
      }
      out.push_back(cwd + "/" + f);
    } else {
      out.push_back(f);
    }
  }
  return out;
}

// Hands the files of a second start to the running program (it imports
// them as "Daten importieren" does): true when it took them; else *why says
// why not.
bool hand_over(const std::vector<std::string> &files, QString *why) {
  tev_el_estack *st = tev_err_new();
  std::string request;
  const std::string dir = ke_instance_handoff::folder(st);
  bool taken = false;
  if (!dir.empty() && ke_instance_handoff::send(dir, absolute_files(files), &request, st) == 0) {
    taken = ke_instance_handoff::awaitTaken(request, kHandoffWaitMs);
    if (!taken)
      *why = QStringLiteral("das laufende Programm hat sie nicht angenommen (es antwortet nicht, "
                            "ist in einem Sondermodus gestartet oder eine ältere Version)");
  } else {
    char *t = tev_err_join(st, "; ");
    *why = QString::fromLocal8Bit(t ? t : "");
    tev_free(t);
  }
  tev_err_free(st);
  return taken;
}

// Another start of this user holds the instance lock. Started by a person
// with files (a package opened from the desktop), the files go to the
// running program, which imports them, and the start ends with 0; without
// files, or when the running program does not take them, the message is
// shown and the start ends with 0. In a run mode the calling program gets no
// result: the start is a failure (exit code 1), and the reason goes to the
// standard error stream (the box without a user) and to the program log of
// the data directory the command line names.
[[noreturn]] void refuse_second_instance(int argc, char **argv, bool runMode,
                                         tevQApplication *app) {
  ke_start_params params;
  tev_el_estack *ignored = tev_err_new();
  process_arguments(argc, argv, &params, ignored, app);
  tev_err_free(ignored);
  if (!runMode) {
    if (params.import_files.empty()) {
      tevq_stdError("%s", kSecondInstanceText);
    } else {
      QString why;
      if (hand_over(params.import_files, &why)) {
        fprintf(stderr, "%s: %zu file(s) handed to the running program\n", TEV_LOC,
                params.import_files.size());
        fflush(nullptr);
        _exit(0);
      }
      QString names;
      for (const std::string &f : params.import_files)
        names += QStringLiteral("<br><i>%1</i>").arg(QFile::decodeName(f.c_str()).toHtmlEscaped());
      const QString text =
          QStringLiteral("<qt>%1<br><br>Die Datei konnte dem laufenden Programm nicht übergeben "
                         "werden: %2.%3<br><br>Bitte importieren Sie sie im laufenden Programm "
                         "über <i>Datei &gt; Daten von t.e.v. importieren</i>.</qt>")
              .arg(QString::fromLatin1(kSecondInstanceText),
                   why.toHtmlEscaped(), names);
      tevq_stdError("%s", text.toLatin1().constData());
    }
    fflush(nullptr);
    _exit(0);
  }
  // Only into the etc folder of a data directory: a wrong one gets no file.
  std::unique_ptr<tevqKesaLog> log;
  if (!params.ke_dat_home.empty() && access((params.ke_dat_home + "/etc").c_str(), W_OK) == 0)
    log = std::make_unique<tevqKesaLog>(params.ke_dat_home.c_str());
  if (log) {
    log->error("run mode refused: another start of this user holds the instance lock");
    ke_unattended_set_log([&log](const char *line) { log->error("%s", line); });
  }
  tevq_stdError("%s", kSecondInstanceText);
  ke_unattended_set_log({});
  log.reset();
  fflush(nullptr);
  _exit(1);
}

}  // namespace

void ke_main(int argc, char **argv, const ke_main_hooks *hooks) {
  int exit_code = 0;
  ke_start_params params;
  setenv("WD_HOME", "/", 1);
  tevqKesaLog::setAppName(kAppName);
  // A run mode is started by a calling program, often without a display and
  // without anybody to answer a box.
  const bool runMode = ke_unattended_run_mode_requested(argc, argv);
  if (runMode) ke_unattended_prefer_offscreen();

  tevqWDApplication wd(&argc, argv, kAppName, nullptr, 0);
  tevQApplication *app = wd.app();
  // What goes to the standard error stream follows the character set of the
  // user's locale; numbers stay those of the C locale.
  tev_stderr_user_locale_install();
  const bool noDisplay = ke_unattended_no_display();
  if (runMode || noDisplay) ke_unattended_install(!noDisplay);
  if (app) {
    std::string info = std::string("KesaOnline ") + kVersion + " (" + win32OsDescription() + ")";
    app->setAppInfo(info.c_str());
  }
  if (!wd.ok()) {
    wd_err_push(-1, "%s: tevqWDApplication constructor fails", TEV_LOC);
    wd.exit(1);
  }

  ke_instance_lock lock;
  switch (lock.acquire(app->estack())) {
    case ke_instance_lock::ACQUIRED: break;
    case ke_instance_lock::ALREADY_RUNNING:
      refuse_second_instance(argc, argv, runMode, app);
    case ke_instance_lock::FAILED:
      tev_err_push(app->estack(), -1, "%s: %s", TEV_LOC, "CreateMutex()");
      wd.exit(1);
  }

  if (process_arguments(argc, argv, &params, app->estack(), app) != 0) {
    tev_err_push(app->estack(), -1, "%s: process_arguments() fails", TEV_LOC);
    app->errMessagef("Ooops! interner fehler bei:\n%s", TEV_LOC);
    print_usage(stderr, params.prog_name.c_str());
    wd.exit(1);
  }

  // Mode R has no user at all, also on a display.
  if (params.run_mode == RUN_MODE_R) ke_unattended_install(false);

  std::string ctype0 = locale_name(LC_CTYPE), coll0 = locale_name(LC_COLLATE);
  std::string ctype1 = set_german(LC_CTYPE), coll1 = set_german(LC_COLLATE);

  // Where the desktop already opens ".ke2" packages with an application (the
  // menu entry of an installation), no entry of the user's own is added: it
  // would start the program without the program folder the installed entry
  // gives it.
  std::string program = params.ke_home + "/kesa_online25";
  int known = 0;
  tev_el_estack *quiet = tev_err_new();
  if (win32RegExtensionExist(".ke2", &known, quiet) != 0) known = 0;
  tev_err_free(quiet);
  if (!known && win32RegSetKeFiletype(app->estack(), program.c_str(), 0) != 0) {
    tev_err_push(app->estack(), -1, "%s: win32RegRegisterKeFiletype() fails", TEV_LOC);
    app->errMessagef("Ooops! interner fehler bei:\n%s", TEV_LOC);
  }

  // With -X the timing profile of the whole run.
  tev_profile *profile = ke_main_profile_start(params.profile_fname, app);

  // The change-log pages of the windows compare and print through the run code.
  keDiffProtServicesInstall();
  // The employee window shows the employee lists and record screen.
  tevqKesaPersParts::install(tevqKesaPersListTabImpl::create, tevqKesaPersTab2Impl::create);
  // The employee pages reach the customer import's helpers and dialogs.
  tevqKesaKundeQuellmark::install();
  // The former-employees list re-enters employees through its dialog.
  tevqKesaCpPersonal::install();
  // The list-package import and new periods convert and clean up data of
  // older releases through the import layer.
  tevqKesaConvSpoolImport::install();
  // Runs go to the computing service by the configured route.
  tevqKesaRunSendInstall();
  // The test buttons of the settings pages run the connection tests.
  tevqKesaConnectionTestsInstall();
  // The company and employee windows of run mode P run the re-entry check.
  tevqKesaPrfInstall();
  // The settings dialog has the users page; the company window's person
  // groups open their dialog.
  tevqKesaConfigUser::install();
  tevqKesaConfigUser::setUserInfoReload([](tevqKesaIf *kesa, tev_el_estack *estack) {
    auto *state = dynamic_cast<tevqKesaState *>(kesa);
    return state ? state->loadUserInfo(estack) : 0;
  });
  tevqKesaPsgrpOpenInstall();
  // The company window's "Assistenten..." opens the company's wizard list.
  tevqKesaWizardList::installFirmaOpener();
  // The module page changes a module's scope in its dialog.
  tevqKesaConfigModEdit::install();
  // "Test" of the portal address pings the portal.
  tevqKesaPortalPingInstall();

  auto *kesa = new tevqKesa(params, &exit_code);
  ke_unattended_set_log([w = QPointer<tevqKesa>(kesa)](const char *line) {
    if (w) w->state()->programLog().error("%s", line);
  });
  if (!kesa->constructed()) {
    tev_err_push(app->estack(), -1, "%s: new tevqKesa fails", TEV_LOC);
    app->errMessagef("Ooops! interner fehler bei:\n%s", TEV_LOC);
    wd.exit(1);
  }
  // The information window names the character-type locale in force.
  kesa->state()->setLocaleName(ctype1.c_str());
  kesa->state()->programLog().info(
      "initial LC_CTYPE/LC_COLLATE: '%s'/'%s'; set '%s'/'%s'", ctype0.c_str(), coll0.c_str(),
      ctype1.c_str(), coll1.c_str());
  if (app->logo()) kesa->setWindowIcon(QIcon(*app->logo()));
  apply_display_font(app, kesa->state()->config());

  QObject::connect(kesa, &tevqKesa::closed, app->application(), &QApplication::quit);
  QObject::connect(app->application(), &QApplication::lastWindowClosed, app->application(),
                   &QApplication::quit);
  kesa->show();
  if (hooks && hooks->shown) hooks->shown(kesa);
  QPointer<tevqKesa> window(kesa);
  QApplication::exec();
  // The window deletes itself on close; when the loop ended before the
  // deferred deletion ran, it is deleted here so that its state is written.
  ke_unattended_set_log({});
  delete window.data();
  lock.release();
  // "Pause" and a cancelled login are no failures: lines some earlier work
  // left on the process-wide stack are printed, not shown as this end's
  // error.
  if ((exit_code == 2 || exit_code == 4) && app->estack()->count > 0) {
    tev_err_print(app->estack(), stderr);
    tev_err_clear(app->estack());
  }
  ke_main_profile_end(profile);
  wd.exit(exit_code);
}
