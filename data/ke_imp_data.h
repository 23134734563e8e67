#pragma once
// Import of a data package (document "KE_PACK", formats "exp3" to "exp25")
// as a period of its company: period info, company file, employee master
// files, recalculation files and the company's notes; older formats are
// converted on the way. The new period is built in a staging folder beside
// the company's periods and only a complete one replaces an existing period
// of that month, so a refused or failed import leaves the data directory's
// periods as they were.
//
// Results: 0 done, 1 failure (lines pushed on estack), 2 refused (the
// message went to env.refuse, nothing was changed).

struct keImpEnv;
struct ke_xml_pack;
struct tev_el_estack;

// key: the company key the package was opened with (32 hexadecimal digits;
// a company whose key-ring key differs is re-keyed after env.confirmRekey),
// or null to leave the key ring alone (command-line import). type: the
// package's USERDATA type. fkn: the company number of its USERDATA, which
// must be the period info's.
int doImp(const keImpEnv &env, ke_xml_pack *pack, const char *key, const char *type, int fkn,
          tev_el_estack *estack);

// Switches the feature modules of the period info's MOD_LIST on for its
// company. 0, or 1 with lines pushed.
int setModules(const keImpEnv &env, ke_xml_pack *pack, tev_el_estack *estack);

// Test hook: called with the staging folder once the new period is complete
// and before it replaces the old one; non-zero makes the import fail there.
void keImpSetStagedHook(int (*hook)(const char *stagingDir));
