/*
 * Holds the program's single opener pointer; install replaces it without deleting the earlier one.
 */
#include "tevqKesaPsgrpOpener.h"

namespace {
tevqKesaPsgrpOpener *psgrpOpenerInstalled = nullptr;
}  // namespace

tevqKesaPsgrpOpener *tevqKesaPsgrpOpener::installed() { return psgrpOpenerInstalled; }
void tevqKesaPsgrpOpener::install(tevqKesaPsgrpOpener *opener) { psgrpOpenerInstalled = opener; }
