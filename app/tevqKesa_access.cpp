// A start that fails for lack of rights on the data directory: the file or
// folder, the missing right and what to do, instead of the internal error.

#include <cstdio>
#include <cstdlib>

#include <QString>

#include "ke_dat_home_access.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"
#include "tevq_std.h"

void tevqKesa::stopWithoutAccess(const char *datHome) {
  const std::string text = keDatHomeAccessProblem(datHome);
  if (text.empty()) return;
  fprintf(stderr, "%s\n", text.c_str());
  fflush(stderr);
  state_->programLog().error("%s", text.c_str());
  if (state_->runMode() != RUN_MODE_R) {
    const QString html = QString::fromLatin1(text.c_str()).toHtmlEscaped().replace(
        QLatin1Char('\n'), QStringLiteral("<br>"));
    tevq_stdError("<qt><p>%s</p></qt>", html.toLatin1().constData());
  }
  // Shown: what the failed step pushed on the way is no internal error.
  tev_err_clear(wd_err_anchor());
  fflush(nullptr);
  state_->setExitCode(1);
  if (tevQApplication *app = tevQApplication::instance()) app->exit(1);
  ::exit(1);
}
