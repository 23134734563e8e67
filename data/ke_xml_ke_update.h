#pragma once
// The update index ".index.xml": the version of an update and the files it
// consists of, each with size, digest and flags. Read by the online update
// and by the updater. FL_UPD and LOCAL_FNAME are filled in memory and never
// written.
//
// A name in the index comes from outside: it must be a relative name that
// stays inside its target folder ("data/..." below the data directory, any
// other below the program directory); ke_xml_ke_update_load refuses an index
// with any other name, and ke_xml_ke_update_file_local_fname builds the local
// path only from a valid one.

#include "ke_xml_common.h"

// One file of the update (FILE_LIST:FILE_LIST_EL).
struct ke_xml_ke_update_file {
  char *fname;        // FNAME: path inside the update ("data/..." or program folder; ".gz")
  char *size;         // SIZE
  char *md5;          // MD5: digest of the installed file (hex)
  char *fl_del;       // FL_DEL: "1" remove the file
  char *fl_exe;       // FL_EXE
  char *fl_upd;       // FL_UPD: "1" fetch or remove (memory only)
  char *local_fname;  // LOCAL_FNAME: local path (memory only)
};
extern const tev_xml2_el_desc ke_xml_ke_update_file_desc[];

// The index; its file has the root TEV_XML2_MAIN whose attributes are ignored.
struct ke_xml_ke_update {
  char *version;         // VERSION
  xml2_list *file_list;  // FILE_LIST:FILE_LIST_EL (ke_xml_ke_update_file)
};
extern const tev_xml2_el_desc ke_xml_ke_update_desc[];

#define KE_UPDATE_INDEX_FILE ".index.xml"

// Allocate zeroed and initialise as fresh.
void *ke_xml_ke_update_new(const char **attrs, tev_el_estack *estack);
void *ke_xml_ke_update_file_new(const char **attrs, tev_el_estack *estack);
// Unless fresh, free the old members first; then zero the fields.
void ke_xml_ke_update_init(ke_xml_ke_update *p, int fresh);
void ke_xml_ke_update_file_init(ke_xml_ke_update_file *p, int fresh);
// Free and clear in place.
void ke_xml_ke_update_reset(ke_xml_ke_update *p);
void ke_xml_ke_update_file_reset(ke_xml_ke_update_file *p);
// Free the members, keep the structure.
void ke_xml_ke_update_destroy(ke_xml_ke_update *p);
void ke_xml_ke_update_file_destroy(ke_xml_ke_update_file *p);
// Destroy, then free the structure; null accepted.
void ke_xml_ke_update_free(void *p);
void ke_xml_ke_update_file_free(void *p);
void ke_xml_ke_update_file_list_free(xml2_list *list);

// 1 when fname is a name an index may carry: not empty, at most 512
// characters, relative, no backslash, no control character, no empty, "." or
// ".." part, no part longer than 255 characters, and something left after a
// "data/" prefix and a ".gz" suffix (both recognised in any letter case).
int ke_xml_ke_update_fname_valid(const char *fname);
// Reads an index (plain); null with lines pushed on failure, also when an
// entry has no valid FNAME.
ke_xml_ke_update *ke_xml_ke_update_load(const char *path, tev_el_estack *estack);
// The local path of an entry: a "data/" name below data_dir, any other below
// program_dir, without a final ".gz" (prefix and suffix in any letter case).
// Per-thread text, valid until the next call in the thread; null with a line
// pushed for an invalid name.
const char *ke_xml_ke_update_file_local_fname(const ke_xml_ke_update_file *file,
                                              const char *program_dir, const char *data_dir,
                                              tev_el_estack *estack);
