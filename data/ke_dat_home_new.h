#pragma once
// A new, empty data directory for a fresh installation, written with the
// program's own writers: the folders of a data directory, the reference
// files that belong in its etc folder (copied from the program directory's
// etc), the built-in administrator "ke" with the password the person setting
// up the installation chose, and its key ring without any company. The
// configuration is written by the main program when it first loads it from
// the new directory.
//
// A folder that exists already and whose group may write to it (an office's
// shared folder) becomes a shared data directory: what is made in it is the
// group's (tev_file_share.h). A folder that does not exist is made the
// user's own (0700).

#include <string>

struct tev_el_estack;

// What a folder holds, for the choice of a new data directory.
enum ke_dat_home_kind {
  KE_DAT_HOME_MISSING,   // does not exist (its parent is made when needed)
  KE_DAT_HOME_EMPTY,     // an empty folder
  KE_DAT_HOME_DATA,      // already a data directory (etc and a company tree)
  KE_DAT_HOME_OTHER,     // a folder with other contents, or no folder
};
ke_dat_home_kind keDatHomeKind(const char *dir);

// "$XDG_DATA_HOME/kesa/data", or "$HOME/.local/share/kesa/data" without it.
std::string keDatHomeDefault();

// Writes the new data directory dir (missing or empty) from the program
// directory keHome. password: the administrator's password (not empty).
// 0, or 1 with lines pushed; a failure removes what this call made, and a
// folder that was given empty is left empty.
int keDatHomeCreate(const char *dir, const char *keHome, const char *password,
                    tev_el_estack *estack);
