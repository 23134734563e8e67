/*
 * Handles a finished run without sending it: checks the package file, logs its path, tells the
 * user and returns false on both paths.
 */
#include "keRunSendArchive.h"

#include <sys/stat.h>

#include <QString>

#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_kesa_log.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevqKesaIf.h"

bool keRunSendArchive::send(QWidget *, tevqKesaIf *kesa, int year, int mo, const char *package,
                            const char *returnMail) {
  struct stat st {};
  // S_ISREG also refuses a folder or device of that name.
  if (!package || stat(package, &st) != 0 || !S_ISREG(st.st_mode)) {
    tevq_err("%s: %s; %s", TEV_LOC, package ? package : "", tev_err_errno_text("stat()"));
    tevq_internalError(TEV_LOC);
    return false;
  }
  tevqKesaLogInfo(kesa, "run package %s for %02d.%04d kept in the archive, not sent (return "
                  "address %s)",
                  package, mo, year, returnMail ? returnMail : "none");
  // The notice is rich text, so characters such as "<" and "&" in the path must be escaped.
  const QByteArray where = tevq_l1(package).toHtmlEscaped().toLatin1();
  tevq_stdWarning(
      "<qt><p>Die Datei der Abrechnung %02d.%04d wurde erstellt, aber nicht übertragen: "
      "dieses Programm kann Abrechnungen noch nicht übertragen.</p><p>Die Datei liegt in "
      "<i>%s</i>.</p><p>Die Abrechnung wird nicht als übertragen vermerkt.</p></qt>",
      mo, year, where.constData());
  return false;
}

void keRunSendArchiveInstall() {
  // Static, so the pointer handed to keRunSendInstall() stays valid after this returns.
  static keRunSendArchive archive;
  if (!keRunSendInstalled()) keRunSendInstall(&archive);
}
