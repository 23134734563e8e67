#include "keRunSendArchive.h"

#include <sys/stat.h>

#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_kesa_log.h"
#include "tevqKesaIf.h"

bool keRunSendArchive::send(QWidget *, tevqKesaIf *kesa, int year, int mo, const char *package,
                            const char *returnMail) {
  struct stat st {};
  if (!package || stat(package, &st) != 0 || !S_ISREG(st.st_mode)) {
    tevq_err("%s: %s; %s", TEV_LOC, package ? package : "", tev_err_errno_text("stat()"));
    tevq_internalError(TEV_LOC);
    return false;
  }
  tevqKesaLogInfo(kesa, "run package %s for %02d.%04d kept in the archive (return address %s)",
                  package, mo, year, returnMail ? returnMail : "none");
  return true;
}

void keRunSendArchiveInstall() {
  static keRunSendArchive archive;
  if (!keRunSendInstalled()) keRunSendInstall(&archive);
}
