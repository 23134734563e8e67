#pragma once
// Folders that stand beside the periods of a company folder while a period is
// built or replaced, and their clean-up at start. Their names are not six
// digits, so the scans of the data directory pass them by:
//
//   ".newzr_XXXXXX"     a new period being built from the previous one
//   ".import_XXXXXX"    a period being built from an imported package
//   ".replaced_XXXXXX"  a period an import is replacing, until the new one stands
//   ".deleted_XXXXXX"   a period being removed (a company being removed stands
//                       under this name in the spool root)
//
// A crash leaves the half-built ones behind, and, between the two renames of
// an import, the replaced period outside its place. In the spool root a
// new company is built as ".newfirma_XXXXXX", and a company rename cut off
// leaves "<new>N" (the new folder being built) or "<old>R<new>" (the old
// folder while the new one is put in place).

struct tev_el_estack;
class tevqKesaSpool;

extern const char keSpoolNewZrStagingPrefix[];    // ".newzr_"
extern const char keSpoolNewFirmaStagingPrefix[]; // ".newfirma_": a new company (spool root)
extern const char keSpoolImportStagingPrefix[];   // ".import_"
extern const char keSpoolReplacedStagingPrefix[]; // ".replaced_"
extern const char keSpoolDeletedPrefix[];         // ".deleted_": a period or company being removed
extern const char keSpoolUnpackPrefix[];          // ".ke_unpack_": a list entry being unpacked

// Removes the folder path (a period or its staging copy) for good: it is
// renamed to ".deleted_XXXXXX" beside it first and emptied there, so that a
// crash while emptying leaves a name the start removes, never a half folder
// under its own name. 0, or 1 with lines pushed (what is left goes at the
// next start).
int keSpoolRemoveAside(const char *path, tev_el_estack *estack);

// Renames the folder built (one that this program made, under a name of
// its own) to place, never over a folder that another program made there
// meanwhile. 0; or 1 with lines pushed (built stays, for the caller to
// remove): for another program's folder at place "<what> wurde inzwischen
// in einem anderen Programm angelegt (von Benutzer ... am ...)" (code
// TEV_ERR_FILE_CHANGED), for a link or file planted there its refusal.
int keSpoolPutNewInPlace(const char *built, const char *place, const char *what,
                         tev_el_estack *estack);

// Whether every entry of the period folder dir is a regular file of one
// link, as the program writes them: 0, or 1 with the German message that
// names the first one that is not (a link, a fifo, a socket, a folder, a
// file with a second name; errno ELOOP), or with a line when the folder
// cannot be read.
int keSpoolCheckPeriodEntries(const char *dir, tev_el_estack *estack);

// Run at start after the login, before any company is opened: company
// renames cut off are removed ("<new>N") or finished or undone
// (tevqKesaSpool::recoverRenameFKN, which saves the key ring); in every
// company folder of the
// spool root, half-built periods are removed and a replaced period whose new
// one did not arrive goes back to its place (one whose new period stands is
// removed; an empty one, made for a period that never moved in, too; one
// whose period info cannot be read otherwise stays where it is); the temporary files of the atomic writer left by a
// process that ended mid-write are removed from the company and period
// folders and from etc and mail of the data directory datHome; the ".bak"
// copies of a period rewrite cut off are put back (keSpoolRecoverBackups). 0, or 1 with lines
// pushed when something could not be removed or put back (the start goes on).
// In the run folders of the archive, the files of a list import cut off
// (".ke_unpack_*", writer temporaries) are removed too. The caller runs sync
// afterwards.
int keSpoolRecoverStaging(tevqKesaSpool *spool, const char *datHome, tev_el_estack *estack);
