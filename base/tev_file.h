#pragma once
// File-system helpers of the plain layer: continued lines, EINTR-safe reads and
// writes, unlink/mkdir/rename/copy with error texts, recursive removal,
// exclusive temporary files and the environment getters of the program family.

#include <cstddef>
#include <cstdio>
#include <sys/types.h>

struct tev_el_estack;

// One logical line: a line ending in a backslash right before its line feed
// (or CR LF) is joined with the next. Null at end of file with nothing read.
char *tev_fgets_cont(char *buffer, int size, FILE *in);

// One write()/read(), repeated while it fails with EINTR.
ssize_t tev_write_eintr(int fd, const void *buffer, size_t count);
ssize_t tev_read_eintr(int fd, void *buffer, size_t count);
// Writes everything: count, or the 0 or negative result of the failed write.
ssize_t tev_write_all(int fd, const void *data, size_t count);
// Reads until size bytes or end of file: the bytes read, or a negative result.
ssize_t tev_read_all(int fd, void *buffer, size_t size);

// unlink(); a failure is pushed (when a stack is given) and errno is kept.
int tev_unlink(const char *path, tev_el_estack *estack);
// mkdir() with mode (in a shared data directory that of its folders,
// tev_file_share.h); 0, or the negative result with a pushed line.
int tev_mkdir(const char *path, int mode, tev_el_estack *estack);
// Creates the folder and its missing parents with mode (the umask applies;
// in a shared data directory the mode of its folders); folders that exist
// are fine. 0, or 1 with a pushed line (when a stack is
// given) and errno kept.
int tev_mkdir_p(const char *path, int mode, tev_el_estack *estack);
// Renames from over to, replacing an existing target in one step; across file
// systems the file is copied beside the target and renamed over it, then the
// source removed. 0 success, 1 failure.
int tev_rename(const char *from, const char *to, tev_el_estack *estack);
// Copies a file (not onto itself). 0 success, 1 failure (pushed when a stack
// is given).
int tev_cp(const char *from, const char *to, tev_el_estack *estack);
// Removes a directory tree. Symbolic links are removed as links, never
// followed. 0 success, 1 failure.
int tev_rmdir(const char *path, tev_el_estack *estack);
// The directory that tev_rmdir last failed to empty or remove (heap text or
// null); whoever shows it frees it and sets it to null.
extern char *tev_rmdir_failed_dir;

// The folder for temporary files: directory when given, else $TMPDIR, else /tmp.
// Per-thread buffer.
const char *tev_tmpdir(const char *directory);
// Creates a new empty file "<folder>/<prefix>XXXXXX<suffix>" exclusively
// (prefix default "TEV_") in tev_tmpdir(directory) and returns its name in a
// per-thread buffer of 512 bytes; null (errno set) when it cannot be created.
const char *tev_tempnam(const char *directory, const char *prefix, const char *suffix);
// tev_tempnam in the system folder.
const char *tev_tmpnam();
// Creates a new directory "<folder>/<prefix>XXXXXX<suffix>" exclusively and
// returns its name in a per-thread buffer; null when it cannot be created.
const char *tev_tempdir_new(const char *directory, const char *prefix, const char *suffix);

// $WD_HOME / $LOHN_HOME, kept from the first read that finds a value.
const char *wd_home();
const char *wd_lohn_home();
