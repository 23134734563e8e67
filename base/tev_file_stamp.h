#pragma once
// What a reader saw of a file, so that saving what it read never replaces a
// version that another program wrote in the meantime (two clerks on one
// shared data directory, or two programs of one clerk). The stamp of a file
// is its identity (device, inode, size, modification time to the
// nanosecond: every replacement through the atomic writer makes a new
// inode) and the SHA-256 digest of its bytes (a version copied back byte for
// byte is still the one read).
//
// Identity alone cannot tell two versions apart: a file system reuses the
// inode of a replaced file, and one with coarse times (a network share,
// FAT) gives two writes within a step the same time, whatever the file
// server's clock says. So the digest of a version is compared at every
// check (records are small): a rewrite of the same size and time is a
// change. The stamp holds the identity of the file's folder as well: a
// folder that another program swapped for another since the read is named
// as what happened.
//
// The steps of one check and save look up the file's folder once
// (tev_nofollow_resolved) and work on it by name.
//
// The writer that checks a stamp holds an exclusive lock on the file it is
// about to replace (an fcntl lock of the open file, F_OFD_SETLK, which
// network file systems carry to the other computers) from the check to the
// rename; every writer of data files takes that lock, so no
// other save of the same file comes between the check and the rename. The
// files this process wrote itself are remembered: a file it last wrote
// itself was not changed by another program. Safe from any thread.

#include <string>
#include <sys/types.h>

struct tev_el_estack;

// The code of the line pushed when a file was changed by another program
// since it was read (beside the codes of tev_estack.h).
constexpr int TEV_ERR_FILE_CHANGED = 90;

struct tev_file_stamp {
  bool taken = false;   // a stamp was taken (an empty stamp checks nothing)
  bool exists = false;  // the file was there
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long mtime_sec = 0;
  long mtime_nsec = 0;
  uid_t owner = 0;           // the account that made this version
  bool has_digest = false;   // digest holds the digest of the bytes
  unsigned char digest[32] = {};
  long long seen_sec = 0;    // when the stamp was taken (the clock's time)
  long seen_nsec = 0;
  mode_t mode = 0;           // the entry's type and mode
  bool has_dir = false;      // the file's folder was there: its identity
  dev_t dir_dev = 0;
  ino_t dir_ino = 0;
  uid_t dir_owner = 0;
  long long dir_mtime_sec = 0;
};

// Takes the stamp of the file at path as it is now, with the digest of its
// bytes when digest is set (a missing file gives a stamp that is taken and
// not there). A link at path is not followed: its stamp is that of the
// link. 0, or 1 with a line pushed (a folder on the way that is a link is
// refused and named, tev_file_nofollow.h).
int tev_file_stamp_take(const char *path, bool digest, tev_file_stamp *stamp,
                        tev_el_estack *estack);
// tev_file_stamp_take with the digest that also gives the bytes digested in
// *bytes, so that a reader parses the very version the stamp names and
// reads the file once. *bytes stays empty where the stamp has no digest
// (no file, or not a plain file: a link is not followed). 0, or 1 with a
// line pushed (also for a file of more than 1 GiB).
int tev_file_stamp_read(const char *path, std::string *bytes, tev_file_stamp *stamp,
                        tev_el_estack *estack);
// The stamp of the file open as fd (read from its start for the digest
// when digest is set) in the folder open as dir_fd: a writer takes the
// version it wrote from the new file itself, before the rename puts it in
// place. 0, or 1 with a line pushed.
int tev_file_stamp_of_fd(int fd, int dir_fd, bool digest, tev_file_stamp *stamp,
                         tev_el_estack *estack);
// Whether the two stamps name the same version by identity.
bool tev_file_stamp_same(const tev_file_stamp &a, const tev_file_stamp &b);

// Checks that the file at path is still the version of read: the same
// identity and bytes, the same bytes under another identity, or a version
// this process wrote itself. now (may be null) gets the stamp of the file
// as it is. 0 when it is; 1 with a German line of code TEV_ERR_FILE_CHANGED
// pushed when another program changed it (who changed it when,
// tev_file_stamp_change_text; for a folder swapped since the read, that
// the folder was replaced, by whom); 1 with a plain line when it cannot be
// looked at. A stamp not taken checks nothing; a file gone with its folder
// is no change of another program (the write then fails on the missing
// folder).
int tev_file_stamp_check(const char *path, const tev_file_stamp &read, tev_file_stamp *now,
                         tev_el_estack *estack);
// Who made the version of now and when, in German: "von Benutzer \"name\" am
// 28.12.2026 um 10:41:07 Uhr" (the account name of the file's owner, its
// number where it has none; the time of the change in local time), or
// "gelöscht" for a file that is gone.
std::string tev_file_stamp_change_text(const tev_file_stamp &now);

// The text of the newest line of code TEV_ERR_FILE_CHANGED on the stack
// (the German message for the clerk), empty when it holds none.
std::string tev_file_stamp_changed_line(const tev_el_estack *estack);

// Notes a version that this process wrote itself (its identity, and its
// digest where the stamp has one). One version is kept a file (by device
// and inode: a reused inode holds the newer version), and at most
// tev_file_stamp_own_max of them, the oldest forgotten first.
void tev_file_stamp_note_own(const tev_file_stamp &written);
// Whether the version was written by this process: the identity of a
// version noted, and the digest it noted where it has one.
bool tev_file_stamp_is_own(const tev_file_stamp &version);
// How many own versions are kept, and how many are kept now.
constexpr size_t tev_file_stamp_own_max = 4096;
size_t tev_file_stamp_own_count();

// Takes the exclusive write lock of the file at path before it is replaced
// (waits up to about five seconds for another program's save; a file not
// there needs no lock and gives -1). *fd gets the descriptor that holds
// it, or -1. A file that cannot be opened or locked (no right to write, a
// file system without locks) is written without a lock. 0, or 1 with a
// German line pushed when another program keeps the lock.
int tev_file_stamp_lock(const char *path, int *fd, tev_el_estack *estack);
// Releases the lock of tev_file_stamp_lock (-1: nothing).
void tev_file_stamp_unlock(int fd);
