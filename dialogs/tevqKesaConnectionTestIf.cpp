/*
 * Keeps one process-wide pointer to the connection tests; install() replaces it without deleting
 * the previous object.
 */
#include "tevqKesaConnectionTestIf.h"

namespace {
tevqKesaConnectionTestIf *keConnectionTestInstalled = nullptr;
}  // namespace

tevqKesaConnectionTestIf *tevqKesaConnectionTestIf::installed() {
  return keConnectionTestInstalled;
}

void tevqKesaConnectionTestIf::install(tevqKesaConnectionTestIf *tests) {
  keConnectionTestInstalled = tests;
}
