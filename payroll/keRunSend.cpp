/*
 * Keeps one process-wide pointer, null until installed, which callers swap and read without
 * locking.
 */
#include "keRunSend.h"

namespace {
keRunSend *installed = nullptr;
}  // namespace

keRunSend::~keRunSend() = default;

keRunSend *keRunSendInstall(keRunSend *send) {
  keRunSend *old = installed;
  installed = send;
  return old;
}

keRunSend *keRunSendInstalled() { return installed; }
