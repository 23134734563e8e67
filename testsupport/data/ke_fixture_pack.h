#pragma once
// Fixture pieces of the archive and the notes of a company, written with the
// program's own writers: archived lists (whole-file containers enciphered
// with the company's key, as the package import stores them), an archived
// run package, the notes file, and a logged-in user whose key ring can be
// saved.

#include <string>

struct Globals;
struct tev_el_estack;
class tevqKesaSpool;

// Writes content as the archived list "<type>.ke2" of run n (n < 0: the
// "kkpre" folder) of the period, enciphered with the company's key hex_key
// (AES with authentication code), USERDATA of the list in its header.
// Returns the path, or "" with lines pushed.
std::string ke_fixture_archive_list(const tevqKesaSpool &spool, int fkn, int year, int mo, int n,
                                    const char *type, const std::string &content,
                                    const std::string &hex_key, tev_el_estack *estack);
// Writes a run package "run.ke2" (document "KE_PACK" with the company
// record and modules) into run n of the period with the company's cipher.
std::string ke_fixture_archive_run(const tevqKesaSpool &spool, int fkn, int year, int mo, int n,
                                   const char *firma_name, tev_el_estack *estack);
// Writes the company's notes file with one company note text and one note
// on employee pnr. 0 or 1.
int ke_fixture_notes(const tevqKesaSpool &spool, int fkn, const char *text, int pnr,
                     tev_el_estack *estack);
// Logs a user in: the key ring gets the user's name, the globals a user
// file record with a random key-ring key. Returns the key-ring key.
std::string ke_fixture_login(Globals *g, const char *user);
