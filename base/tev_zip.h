#pragma once
// ZIP archives of a directory tree (raw deflate or stored entries) and their
// extraction into a folder. An archive of more than 65,534 entries, or whose
// central directory or local headers lie beyond 4 GiB, gets the ZIP64 end
// records and offsets; single files must stay below 4 GiB.

#include <cstdint>
#include <cstdio>

struct tev_el_estack;

// One archive entry while an archive is written or read.
struct tev_zip_dir {
  uint16_t flags;
  uint16_t version_made;
  uint16_t version_needed;
  uint64_t offset;  // of the local header (ZIP64 beyond 32 bits)
  char *name;
  uint16_t name_len;
  uint16_t time;  // MS-DOS
  uint16_t date;  // MS-DOS
  uint32_t crc32;
  uint16_t method;  // 0 stored, 8 deflated
  uint32_t csize;
  uint32_t usize;
  tev_zip_dir *next;
};

// Appends a zeroed entry to the end of *list and returns it.
tev_zip_dir *new_tev_zip_dir(tev_zip_dir **list);
// Frees the list with its names.
void free_tev_zip_dir(tev_zip_dir *list);

// Writes an archive of the tree at path (or of the single file) to archive,
// replacing it only when the new archive is complete. Entry names are the
// walked paths ("dir/", "dir/file"), without a leading "/". 0 success, 1 failure.
int tev_zip_create(const char *archive, const char *path, tev_el_estack *estack);
// The same with path taken relative to the folder base (null: the working
// directory); entry names are the walked paths below base.
int tev_zip_create2(const char *archive, const char *base, const char *path,
                    tev_el_estack *estack);
// A folder packed as if it stood at entry (relative to the walked path, for
// instance "spool25/000100"; its parent must be a folder of the walked tree).
// A grafted folder holds what a copy of it would: folders and regular files
// whose names do not begin with "."; links below it and special files are
// left out.
struct tev_zip_graft {
  const char *entry;
  const char *folder;
};
// tev_zip_create2 with count folders grafted into the walked tree; progress
// (when given) is called with ctx after each file of a graft and stops the
// run (1, no archive) when it returns non-zero.
int tev_zip_create_grafted(const char *archive, const char *base, const char *path,
                           const tev_zip_graft *grafts, size_t count, int (*progress)(void *ctx),
                           void *ctx, tev_el_estack *estack);
// Unpacks every entry below target (created when missing). Entry names that
// are absolute, hold "..", backslashes or a drive prefix, or that would reach
// outside target through a symbolic link are refused. 0 success, 1 failure;
// entries unpacked before a failing one stay.
int tev_zip_extract(const char *archive, const char *target, tev_el_estack *estack);
// tev_zip_extract into target, a new folder of the caller's that nothing
// else reads until the run is over and that a failed run leaves to be
// removed whole: a file is unpacked in its place (a kill can leave one partly
// written; a failing one is removed), and folders are made with dir_mode
// (the umask applies).
int tev_zip_extract_new(const char *archive, const char *target, unsigned dir_mode,
                        tev_el_estack *estack);

// CRC-32 as ZIP and gzip use it; the table is built once on first use.
void tev_zip_crc32_init();
uint32_t tev_zip_crc32(const char *data, unsigned len);
uint32_t tev_zip_crc32_update(uint32_t crc, const char *data, size_t len);

// The steps of tev_zip_create: add a path (directory or regular file), a
// directory with everything below it, one file; write a local header at the
// current position; write the central directory and the end record.
int tev_zip_crt_hndl_dir_next(FILE *archive, const char *path, tev_zip_dir **list,
                              tev_el_estack *estack);
int tev_zip_crt_hndl_dir(FILE *archive, const char *path, tev_zip_dir **list,
                         tev_el_estack *estack);
int tev_zip_crt_ins_file(FILE *archive, const char *path, tev_zip_dir **list,
                         tev_el_estack *estack);
int tev_zip_crt_write_locl_head(FILE *archive, const tev_zip_dir *entry, tev_el_estack *estack);
int tev_zip_crt_footer(FILE *archive, const tev_zip_dir *list, tev_el_estack *estack);

// Creates the missing directories along path (the part after the last "/" is
// not created).
int tev_zip_extract_crt_dirs_for(const char *path, tev_el_estack *estack);
