/*
 * Holds one process-wide pointer, which install replaces without deleting the previous object.
 */
#include "tevqKesaDiffProtIf.h"

namespace {
tevqKesaDiffProtIf *g_services = nullptr;
}

tevqKesaDiffProtIf *tevqKesaDiffProtIf::installed() { return g_services; }
void tevqKesaDiffProtIf::install(tevqKesaDiffProtIf *services) { g_services = services; }
