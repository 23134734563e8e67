#include "ke_ret_held.h"

#include <cstdlib>

#include "ke_xml_ret.h"
#include "tevqKesaIf.h"
#include "tevqKesaRet.h"

namespace {

const tevqKesaRet *keRetHeldLoaded(const tevqKesaRet *ret) {
  return ret && ret->isLoaded() ? ret : nullptr;
}

const ke_xml_ret_personal_mo *keRetHeldMoOf(const tevqKesaRet *ret, int pnr, int mo, int year) {
  if (!ret || !ret->isLoaded()) return nullptr;
  const ke_xml_ret_personal_mo *m = ret->personalMo(pnr, mo);
  if (m && m->year && *m->year && std::atoi(m->year) != year) return nullptr;
  return m;
}

}  // namespace

const tevqKesaRet *keRetHeld(const tevqKesaIf *kesa) {
  if (!kesa) return nullptr;
  if (const tevqKesaRet *r = keRetHeldLoaded(kesa->currentMoRet())) return r;
  return keRetHeldLoaded(kesa->currentRet());
}

const ke_xml_ret_personal_mo *keRetHeldMo(const tevqKesaIf *kesa, int pnr, int mo, int year) {
  if (!kesa) return nullptr;
  if (const ke_xml_ret_personal_mo *m = keRetHeldMoOf(kesa->currentMoRet(), pnr, mo, year))
    return m;
  return keRetHeldMoOf(kesa->currentRet(), pnr, mo, year);
}

std::function<std::string(int, int)> keRetElstamSource(const tevqKesaIf *kesa) {
  const tevqKesaRet *ret = keRetHeld(kesa);
  if (!ret) return {};
  return [ret](int pnr, int mo) -> std::string {
    const ke_xml_ret_personal_mo_elstam *e = ret->personalMoElstam(pnr, mo);
    return e && e->text ? std::string(e->text) : std::string();
  };
}
