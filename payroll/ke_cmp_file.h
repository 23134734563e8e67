#pragma once
// File comparison of a run: what of a payroll period goes into the run
// package and into the change protocol. cmpFile compares a company or
// employee master file with its copy of the previous period, cmpNeuNachFile
// a recalculation file with its base, processLsum adds a wage-sum file whole.
// The previous record is normalised first (ke_cmp_normalise.h).
//
// The keRun* functions take the working state as a keRunEnv and an error
// stack; the entry points without the prefix take the main window and push
// on the application's error stack. Package and protocol may be null.
// Results: 0 success, 1 failure with lines pushed.

#include "tev_xml2_desc.h"

struct ke_xml_pack;
struct keRunEnv;
struct tev_xml2_diff_prot;
class tevqKesaIf;

// Bit of the protocol flags that also makes the record comparison treat an
// absent field and "off" as equal.
constexpr int KE_CMP_PROT_FL_OFF = 0x40;

// prev, cur: paths of the previous and the current file; either may be null
// or name a missing file, not both.
int keRunCmpFile(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot, int protFlags,
                 const char *prev, const char *cur, bool skipDeleted, tev_el_estack *estack);
// dir: the current period folder; path: a file in it (files that are no new
// or back calculation give 0 at once).
int keRunCmpNeuNachFile(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                        int protFlags, const char *dir, const char *path, tev_el_estack *estack);
// path: a wage-sum file; nothing happens without a package.
int keRunProcessLsum(const keRunEnv &env, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot,
                     int protFlags, const char *path, tev_el_estack *estack);

int cmpFile(tevqKesaIf *kesa, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot, int protFlags,
            const char *prev, const char *cur, bool skipDeleted);
int cmpNeuNachFile(tevqKesaIf *kesa, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot, int protFlags,
                   const char *dir, const char *path);
int processLsum(tevqKesaIf *kesa, ke_xml_pack *pack, struct tev_xml2_diff_prot *prot, int protFlags,
                const char *path);

// For the protocol renderers: when the cursor's line is the headline of an
// employee ("Personal") and the month lies above 12, moves the cursor over
// the lines up to the next line of level 0 and returns true.
bool keDiffProtSkip13Plus(xml2_list **cursor, int mo);
// "%02d" of n (1..31) in a per-thread buffer.
const char *keFmt02d(int n);
