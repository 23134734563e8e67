#pragma once
// Group access below the data directory, as shared repositories keep it. A
// data directory whose top folder its administrator opened to a group (the
// group write bit set, usually with the setgid bit, so that new entries take
// the folder's group) is shared by the clerks of that group: every file the
// program creates or replaces below it is readable and writable by the group
// (0660) and every folder it makes is open to the group (02770), whatever the
// umask takes away. Nothing is ever opened to others. A private data
// directory keeps the modes the writers ask for (0600, 0700, ...).
//
// The mode is decided once, from the top folder, when the program sets its
// data directory (tev_file_share_set_dir); every writer below the data
// directory asks here for the mode of what it makes (the atomic writer and
// tev_mkdir do so by themselves). Paths outside the data directory (the
// program's own folder, the registry, the runtime folder) are never
// changed. Safe from any thread.

#include <string>
#include <sys/types.h>
#include <vector>

struct tev_el_estack;

// Sets the data directory and decides its share mode from its top folder.
// 0, or 1 with a line pushed when the folder cannot be read (it is then
// taken as private).
int tev_file_share_set_dir(const char *dir, tev_el_estack *estack);
// Forgets the data directory: every path is private again.
void tev_file_share_reset();
// Whether the data directory set is shared.
bool tev_file_share_is_shared();
// Whether path (absolute or relative to the working folder) lies in a shared
// data directory (the top folder included).
bool tev_file_share_applies(const char *path);
// The same, with the top folder as the data directory was set (lexically
// normal, or with links resolved when path names it so) in *top and the path
// below it ("a/b", empty for the top itself) in *rel: what the writers walk
// without following links (tev_file_nofollow.h).
bool tev_file_share_split(const char *path, std::string *top, std::string *rel);
// The group of a shared data directory's top folder, which every file and
// folder the program makes or replaces below it takes; false when the data
// directory is private.
bool tev_file_share_group(gid_t *gid);
// Whether this process may use the group of a shared data directory (its
// primary or one of its supplementary groups; root always). True for a
// private one.
bool tev_file_share_is_member();

// The mode for a file made or replaced at path: 0660 (with the group's
// execute bit where mode has the user's) in a shared data directory, else
// mode.
mode_t tev_file_share_file_mode(const char *path, mode_t mode);
// The mode for a folder made at path: 02770 in a shared data directory,
// else mode.
mode_t tev_file_share_dir_mode(const char *path, mode_t mode);

// The mode of a file or folder that the program makes at path for itself
// (spool temporaries, staging, its own folders below the data directory):
// the group's (0660, 02770) in a shared data directory, the user's alone
// (0600, 0700) in a private one and outside the data directory.
mode_t tev_file_share_own_file_mode(const char *path);
mode_t tev_file_share_own_dir_mode(const char *path);

// Gives the file or folder open as fd at path its group and mode of a
// shared data directory (fchown to the top folder's group, then fchmod: the
// umask took the group's bits at creation, and a folder without the setgid
// bit gave the user's own group). Nothing elsewhere, and nothing of another
// account (also for a program run as root). A file with a second name (a
// hard link) is left as it is: 1 with its German message pushed (errno
// ELOOP). 0, or 1 with a line pushed.
int tev_file_share_fd(int fd, const char *path, tev_el_estack *estack);
// The same for a file or folder just made at path by a writer that takes no
// mode (QSaveFile, a copy): opened without following a link
// (tev_nofollow_share), a link at path is left alone and refused.
int tev_file_share_path(const char *path, tev_el_estack *estack);

// What opening a tree to the group found.
struct tev_file_share_result {
  int changed = 0;                   // files and folders opened to the group
  std::vector<std::string> refused;  // another user's entries closed to the group
  std::vector<std::string> linked;   // files with a second name (a hard link), left alone
};
// Opens the group's access to every file and folder below path (path
// included) that is only the user's own: a tree just moved or unpacked into
// a shared data directory, or one written private by an older version.
// Entries of other users that the group cannot use are listed in result,
// not changed, also when the program runs as root; so are files with a
// second name (st_nlink > 1), which may lie outside the data directory. Nothing outside a shared data directory. result may be null.
// 0, or 1 with a line pushed when a folder cannot be read or a mode cannot
// be set (the others are opened all the same).
// Every entry is opened without following links and changed on its
// descriptor; links are left as they are.
int tev_file_share_tree(const char *path, tev_file_share_result *result, tev_el_estack *estack);

// The repair of a whole shared data directory at start, once: the stamp
// "etc/kesa.share" records the version of the repair that last went through
// without finding an entry closed to the group. True when the data directory
// set is shared and its stamp is missing or older.
// A stamp that is no file of the program (a link, a fifo, ... planted in its
// place) is left as it is: no repair runs around it, and *refused (may be
// null) gets its German message (empty otherwise).
bool tev_file_share_repair_needed(std::string *refused = nullptr);
// Records that the repair went through (after tev_file_share_tree on the
// top folder found nothing it could not open). 0, or 1 with a line pushed.
int tev_file_share_repair_done(tev_el_estack *estack);
// Asks for the repair at the next start that holds the data directory
// alone: a program found an entry below it closed to this user (a write
// refused with EACCES, a start that could not read a file). Best effort.
void tev_file_share_repair_request();

// The first file or folder of the data directory dir (dir included) that
// this user cannot use, for a clear message where a start fails: a folder
// lacking the right to read, write or enter it, a file lacking the right to
// read it. first (may be null), a path below dir that a failure named, is
// looked at first, with the folders on the way to it. True with its path
// and the missing rights (R_OK, W_OK, X_OK of access(2)) set; false when
// everything can be used.
bool tev_file_share_find_denied(const char *dir, const char *first, std::string *path,
                                int *missing);
