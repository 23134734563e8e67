/*
 * Pushes an error and fails an assertion, but only while module "itsg" is active.
 */
#include "tevqKesaPanic.h"

#include "tevq_err.h"
#include "tevqKesaIf.h"

void tevqKesaPanic(tevqKesaIf *kesa) {
  if (!kesa || !kesa->isModuleActivate("itsg", -1)) return;
  tevq_err("internal communication error at 0x00f42 (KE-1200)");
  tevq_assert_fail("0", "communicationErrorTrap()", __LINE__, __FILE_NAME__);
}
