// Linked into every test program and test tool (ke_add_test, the crash and
// clerk tools): keys from passwords made by these processes use the lowest
// Argon2id cost, so that fixtures that write many user files stay fast. The
// readers take the cost stored in each file, so the program itself, started by
// a test, still opens what these processes wrote; the tests of the derivation
// and of the login at the installation's cost set it back where they need it.
#include "tev_pw_kdf.h"

namespace {

struct KeTestPwKdfCost {
  KeTestPwKdfCost() { tev_pw_kdf_set_write_cost(8, 1, 1); }
};
const KeTestPwKdfCost keTestPwKdfCost;

}  // namespace
