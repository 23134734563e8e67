#pragma once
// Files and folders below a shared data directory, opened, created,
// replaced and made without following a symbolic link. The clerks of a
// shared data directory may rename, remove and create entries in every
// folder of it, so a name there may have become a link to anywhere since
// the program last looked: every writer below it goes through these
// functions. The top folder of the data directory is opened by its path (a
// link that the administrator made for the whole data directory, its own
// path or a folder above it, keeps working); every component below it is
// opened from the top folder's descriptor with O_DIRECTORY | O_NOFOLLOW,
// the last one with O_NOFOLLOW, and mode and group are set on the open
// descriptor (tev_file_share_fd). An entry that is a link where the
// program expects its own file or folder is refused with a message that
// names it; nothing the link points at is touched.
//
// Paths outside a shared data directory (a private one, the program's own
// folder, a folder the user picked) are opened by their path, as before.
// Safe from any thread.

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

struct stat;
struct tev_el_estack;

// The folder holding an entry, open for work on that entry by name.
struct tev_nofollow_at {
  int fd = -1;          // the folder, or -1
  std::string name;     // the entry's name in it
  std::string path;     // the entry's path as given
  bool walked = false;  // below a shared data directory: no link followed

  tev_nofollow_at() = default;
  ~tev_nofollow_at();
  tev_nofollow_at(const tev_nofollow_at &) = delete;
  tev_nofollow_at &operator=(const tev_nofollow_at &) = delete;
  void close();
};

// While one lives on a thread, the lookups of the folder of path on that
// thread (tev_nofollow_parent, and with it every function here that takes a
// path in that folder) use the folder as it was resolved when the scope
// began, instead of walking from the top again: the steps of one file
// operation (its lock, its check, its temporary, its rename, the note of
// what it wrote) work on one folder, as systemd's chase() hands on what it
// resolved. Where the folder cannot be resolved, the steps walk (and fail)
// as without the scope.
class tev_nofollow_resolved {
 public:
  explicit tev_nofollow_resolved(const char *path);
  ~tev_nofollow_resolved();
  tev_nofollow_resolved(const tev_nofollow_resolved &) = delete;
  tev_nofollow_resolved &operator=(const tev_nofollow_resolved &) = delete;
  // The folder of the innermost scope of this thread that holds path's
  // folder, into *at (its own descriptor); false when none does.
  static bool lookup(const char *path, tev_nofollow_at *at);

 private:
  std::string folder_;
  std::string path_;
  int fd_ = -1;
  bool walked_ = false;
  tev_nofollow_resolved *before_;
};

// The flag that keeps open() from following a link at the last component:
// O_NOFOLLOW below a shared data directory, 0 elsewhere.
int tev_nofollow_flag(const char *path);

// Opens the folder that holds path into *at. 0, or 1 with a line pushed
// (when a stack is given) and errno kept; a folder on the way below the
// data directory that is a link fails with ELOOP and the German message
// (tev_nofollow_link_text).
int tev_nofollow_parent(const char *path, tev_nofollow_at *at, tev_el_estack *estack);

// Opens the folder path itself for reading its entries and working on them
// by name (below a shared data directory walked from the top without
// following a link). The descriptor, or -1 with errno kept (ELOOP for a
// link on the way; nothing pushed).
int tev_nofollow_open_dir(const char *path);

// open() of path (flags of open(2); with O_CREAT, mode as open takes it).
// Below a shared data directory no link is followed and a file made or
// opened for writing takes the group and mode of the data directory; with
// O_CREAT and without O_EXCL a file that exists is opened, one that does not
// is created exclusively. The descriptor, or -1 with a line pushed (when a
// stack is given) and errno kept: ELOOP for a link, for a fifo, socket or
// device, and for a file with a second name (a hard link, st_nlink > 1),
// each named by its German message. O_TRUNC truncates only a file taken.
int tev_nofollow_open(const char *path, int flags, mode_t mode, tev_el_estack *estack);
// The same for the entry of an open folder.
int tev_nofollow_open_at(const tev_nofollow_at &at, int flags, mode_t mode, tev_el_estack *estack);

// Opens the file at path for reading. Below a shared data directory the
// folders on the way are walked from the top without following a link, the
// file itself is opened with O_NOFOLLOW | O_NONBLOCK, and anything but a
// regular file of one link (a link, a fifo, a socket, a device, a folder,
// a file with a second name) is refused with the German message that names
// it (errno ELOOP); elsewhere the path is opened as it stands. The
// descriptor (blocking reads), or -1 with errno kept; only a refusal is
// pushed (when a stack is given), a missing or closed file is the caller's
// to name, as after open().
int tev_nofollow_open_read(const char *path, tev_el_estack *estack);
// The same for the entry of an open folder (at of tev_nofollow_parent).
int tev_nofollow_open_read_at(const tev_nofollow_at &at, tev_el_estack *estack);
// The same as a stream ("rb"), or null.
FILE *tev_nofollow_fopen_read(const char *path, tev_el_estack *estack);
// The whole file at path, opened as by tev_nofollow_open_read, into *text.
// 0, or 1 with errno kept (a refusal pushed).
int tev_nofollow_read_text(const char *path, std::string *text, tev_el_estack *estack);

// fopen() of path by tev_nofollow_open (only a regular file is taken): mode "r", "w" or "a", with "+" and
// "b" as fopen takes them (a new file 0666 less the umask, and in a shared
// data directory its group's). The stream, or null with a line pushed (when
// a stack is given) and errno kept: ELOOP for a link.
FILE *tev_nofollow_fopen(const char *path, const char *mode, tev_el_estack *estack);

// Creates a new file "<prefix>XXXXXX<suffix>" exclusively in the folder at
// (six letters and digits from the random source), opened for reading and
// writing, with mode (and in a shared data directory its group and mode).
// Its name in *name; the descriptor, or -1 with a line pushed.
int tev_nofollow_mkstemp_at(const tev_nofollow_at &at, const char *prefix, const char *suffix,
                            mode_t mode, std::string *name, tev_el_estack *estack);
// The same for a template path "<folder>/<prefix>XXXXXX" (the X last, as
// mkstemp takes it), replaced by the name made.
int tev_nofollow_mkstemp(char *templ, mode_t mode, tev_el_estack *estack);
// mkdtemp() of templ ("<folder>/<prefix>XXXXXX") with mode (in a shared data
// directory that of its folders). templ, or null with a line pushed.
char *tev_nofollow_mkdtemp(char *templ, mode_t mode, tev_el_estack *estack);

// mkdir() of path with mode (in a shared data directory 02770 in its group).
// 0, or -1 with a line pushed (when a stack is given) and errno kept
// (EEXIST for an entry that exists).
int tev_nofollow_mkdir(const char *path, mode_t mode, tev_el_estack *estack);
// Makes the folder path and its missing parents; folders that exist are
// fine, a link on the way below the data directory is refused. 0, or 1 with
// a line pushed (when a stack is given) and errno kept.
int tev_nofollow_mkdir_p(const char *path, mode_t mode, tev_el_estack *estack);

// rename() of from to to, each name looked up in its folder's descriptor
// (renameat): a link among the folders on the way is refused, a link at
// from is moved as a link, never followed. 0, or -1 with a line pushed and
// errno kept (EXDEV across file systems).
int tev_nofollow_rename(const char *from, const char *to, tev_el_estack *estack);
// renameat() of two entries of open folders.
int tev_nofollow_rename_at(const tev_nofollow_at &from, const tev_nofollow_at &to,
                           tev_el_estack *estack);
// renameat() of from_name in the folder from_fd to to_name in the folder
// to_fd that never replaces an entry there (a file or a folder):
// renameat2 with RENAME_NOREPLACE, or on a file system without it (NFS,
// SMB and FUSE refuse every flag) the name claimed first (the lock of its
// claim entry "<to_name>~new", which every program making that name takes
// too), checked free and then renamed to; the entry never has two names.
// 0, or -1 with errno kept: EEXIST when to_name is taken, EBUSY when
// another program keeps it claimed, ELOOP for a claim entry that is no
// file of the program.
int tev_nofollow_renameat_new(int from_fd, const char *from_name, int to_fd, const char *to_name);
// The ending of a claim entry ("<name>~new").
extern const char tev_nofollow_claim_suffix[];
// For tests: every rename with a flag fails with EINVAL, as on a network
// share (false: as the file system answers).
void tev_nofollow_refuse_rename_flags(bool refuse);
// For tests: how often this thread walked a path from the data directory's
// top so far.
size_t tev_nofollow_walk_count();
// tev_nofollow_rename that never replaces an entry at to (a file or a
// folder made there meanwhile stays). 0, or -1 with a line pushed (when a
// stack is given) and errno kept: EEXIST when to is taken.
int tev_nofollow_rename_new(const char *from, const char *to, tev_el_estack *estack);
// lstat() of path, its folder looked up as by tev_nofollow_parent. 0, or -1
// with errno kept (nothing pushed).
int tev_nofollow_lstat(const char *path, struct stat *st);
// unlink() of path looked up without following the folders on the way.
// 0, or -1 with errno kept (nothing pushed: removal is best effort).
int tev_nofollow_unlink(const char *path);

// rmdir() of the empty folder at path, looked up the same way. 0, or -1
// with errno kept (nothing pushed).
int tev_nofollow_rmdir(const char *path);
// Removes the entry at path: a file or link as it is (a link is never
// followed), a folder with everything below it, each entry from its
// folder's descriptor. An entry that is not there is no failure. 0, or 1
// with a line pushed (when a stack is given) and errno kept.
int tev_nofollow_remove_all(const char *path, tev_el_estack *estack);
// The same for the entry name of the open folder dir_fd (path for the
// messages).
int tev_nofollow_remove_all_at(int dir_fd, const char *name, const char *path,
                               tev_el_estack *estack);

// Gives the file or folder at path the group and mode of a shared data
// directory, on a descriptor opened without following a link (an entry that
// is a link or neither a file nor a folder is left as it is). 0, or 1 with a
// line pushed: ELOOP for a link.
int tev_nofollow_share(const char *path, tev_el_estack *estack);
// The same for the entry name of the open folder dir_fd (path for the
// messages).
int tev_nofollow_share_at(int dir_fd, const char *name, const char *path, tev_el_estack *estack);

// The German message for a link found at path where the program expects its
// own file or folder; it begins with tev_nofollow_link_mark, by which the
// windows find it on an error stack.
std::string tev_nofollow_link_text(const char *path);
// The same for an entry of the type of mode (a fifo, a socket, a device, a
// folder) where the program expects its own file.
std::string tev_nofollow_kind_text(const char *path, mode_t mode);
// The same for an entry of the type of mode (a file, a fifo, a socket, a
// device, a link) where the program expects its own folder.
std::string tev_nofollow_folder_kind_text(const char *path, mode_t mode);
// The same for a file with a second name (st_nlink > 1): the program
// neither writes to it nor changes its mode or group.
std::string tev_nofollow_hardlink_text(const char *path);
// The message for what is at path now, where the program expects its own
// file below a shared data directory (a link on the way or at it, anything
// but a regular file of one link); empty when it is one, or outside.
std::string tev_nofollow_refused_text(const char *path);
// The same where the program expects its own folder: empty for a folder,
// for nothing there, or outside.
std::string tev_nofollow_refused_folder_text(const char *path);
// The refusal among the lines of estack (the line with the link mark, from
// the mark on), empty when it holds none.
std::string tev_nofollow_refusal_on(const tev_el_estack *estack);
extern const char tev_nofollow_link_mark[];
