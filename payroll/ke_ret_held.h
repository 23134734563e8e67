#pragma once
// The run results that the main window holds, as the windows of a period
// read them: the results of the current period when that object is loaded,
// else those of the last run before the period. Nothing is (re)loaded here.

#include <functional>
#include <string>

class tevqKesaIf;
class tevqKesaRet;
struct ke_xml_ret_personal_mo;

// The loaded results object to ask (null when neither holds results).
const tevqKesaRet *keRetHeld(const tevqKesaIf *kesa);
// The month record of an employee for month/year from the results held:
// the current period's results first, then the last run's; a record whose
// YEAR names another year is not taken. Null when none.
const ke_xml_ret_personal_mo *keRetHeldMo(const tevqKesaIf *kesa, int pnr, int mo, int year);
// The ELSTAM text of an employee for a month from the results held (empty:
// none); null when the main window holds no results.
std::function<std::string(int pnr, int mo)> keRetElstamSource(const tevqKesaIf *kesa);
