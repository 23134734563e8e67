#pragma once
// The staging folders of a restore. Each folder of a company that a restore
// brings in (its data folder below spool25, its folder below archive) is
// first put whole into "<kind>/.restore-XXXXXX/<FKN>" (the unpacked archive's
// folder moved there, or a copy of it); the file ".key" in
// the staging folder then names the company, the MD5 of the data key its
// files are enciphered with and the user whose key ring the restore saves
// (key rings are per user). That key ring saved with the key is the
// point of no return: afterwards the live folder is moved aside to
// "<staging>/old" and the copy takes its place, and the staging folder with
// the old data is removed last.
//
// At start a staging folder left by a process that ended is finished or
// undone: when the key ring holds the staged key for the company the copy
// goes in (the key ring already says so), else the old folder goes back to
// its place; the staging folder is removed either way. Only the key ring of
// the user the marker names can decide: while another user (or nobody) is
// logged in, a staging folder with a marker is left as it is.

struct ke_xml_keyring;
struct tev_el_estack;

extern const char keRestoreStagingPrefix[];  // ".restore-"

// Writes "<stage>/.key" (FKN as six digits, the MD5 of the data key, the
// name of the user whose key ring gets the key). 0, or 1 with a line pushed.
int keRestoreWriteStageKey(const char *stage, const char *fkn, const char *dataKey,
                           const char *user, tev_el_estack *estack);
// Whether keyring belongs to the user "<stage>/.key" names and holds the key
// it names (fkn: the company of the marker, empty without one).
bool keRestoreStageCommitted(const char *stage, ke_xml_keyring *keyring, char fkn[7]);
// Finishes or undoes every staging folder below spool25 and archive of
// datHome (keyring: the logged-in user's, null when none). 0, or 1 with lines
// pushed when a folder could not be put in place or removed.
int keRestoreRecoverStaging(const char *datHome, ke_xml_keyring *keyring, tev_el_estack *estack);
