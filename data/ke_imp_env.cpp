/*
 * Passes file paths to the program log and does nothing without an owner or log.
 */
#include "ke_imp_env.h"

#include "tevqKesaLog.h"
#include "tevqKesaSpoolOwner.h"

void keImpEnv::logLoaded(const char *path) const {
  if (owner && owner->log()) owner->log()->fileLoaded(path);
}

void keImpEnv::logSaved(const char *path) const {
  if (owner && owner->log()) owner->log()->fileSaved(path);
}
