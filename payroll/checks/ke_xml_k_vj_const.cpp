/*
 * Keeps one set of constants per thread in t_vj; a pointer handed out stays valid only until
 * another year is asked for, the set is released or the thread ends.
 */
#include "ke_xml_k_vj_const.h"

#include <memory>

#include "mx_const.h"
#include "tev_estack.h"

namespace {

struct vj_cache {
  struct del {
    void operator()(mx_const *pc) const { mx_const_free(pc); }
  };
  std::unique_ptr<mx_const, del> constants;
  int year = 0;  // the year kept (also when it has no constants)
  int loads = 0;
};
thread_local vj_cache t_vj;

}  // namespace

const mx_const *ke_xml_k_vj_const(int year, tev_el_estack *estack) {
  if (t_vj.year != year) {
    int missing = 0;
    t_vj.constants.reset(mx_const_init(year, &missing, 0));
    t_vj.year = year;
    ++t_vj.loads;
  }
  // Runs for a remembered miss too, so each call that returns null leaves its own line on the
  // caller's stack.
  if (!t_vj.constants) tev_err_push(estack, -1, "%s: no payroll constants of %d", TEV_LOC, year);
  return t_vj.constants.get();
}

void ke_xml_k_vj_const_release() {
  t_vj.constants.reset();
  t_vj.year = 0;
}

int ke_xml_k_vj_const_loads() { return t_vj.loads; }
