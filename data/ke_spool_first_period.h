#pragma once
// The first period of a company, made with a company record and a period
// info only (a company that has no earlier period to copy from). Both files
// are written into a folder beside their place and put there in one rename,
// so that a crash or a full disk leaves either no period or the whole one:
//
//   - a company folder that exists gets the period built in
//     "<company>/.newzr_XXXXXX" (see ke_spool_staging.h);
//   - a company without a folder is built whole in
//     "<spool>/.newfirma_XXXXXX" and renamed to its number.
//
// Each program builds in a folder of its own and removes only that one:
// a company or period that another program made meanwhile stays as it is,
// and the clerk is told who made it ("Die Firma wurde inzwischen in einem
// anderen Programm angelegt (von Benutzer ...)", code TEV_ERR_FILE_CHANGED).
// The start-up recovery removes both when a crash leaves them.

struct ke_xml_info;
struct l_xml2_el_firma;
struct tev_el_estack;
class tevqKesaSpool;

// Writes firma (its company file, enciphered with the key-ring key of fkn,
// which must exist) and info (with the history entry "create") as period
// mo/year of company fkn, which must not exist yet, and registers it with
// the spool (newZr). 0, or 1 with lines pushed; on failure nothing of the
// period stays.
int keSpoolFirstPeriod(tevqKesaSpool *spool, int fkn, int year, int mo, l_xml2_el_firma *firma,
                       ke_xml_info *info, tev_el_estack *estack);
