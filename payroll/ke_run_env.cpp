#include "ke_run_env.h"

#include <string>

#include "tev_mem.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

const char *keRunEnv::periodDir() const {
  TEV_ASSERT(owner && owner->spool());
  return owner->spool()->dirName(fkn, year, mo);
}

void keRunEnv::logLoaded(const char *path) const {
  if (log) log->fileLoaded(path);
}

void keRunEnv::logSaved(const char *path) const {
  if (log) log->fileSaved(path);
}

void keRunEnv::logLine(const char *line) const {
  if (log) log->log(std::string(line));
}
