#pragma once
// List packages ("KE_PACK2", extension ".ke2"): any number of files, each
// enciphered as a whole and embedded with its base name and a USERDATA text
// that says what it is, for which company and period; the pack itself is
// written through a stream keyed with the package key. Packing, unpacking,
// the USERDATA text, the delivery-note description and the data-file types.
//
// Results are 0 for success and 1 for failure; the error stack is the last
// argument and must be given.

#include "ke_xml_common.h"

struct tev_xml2_crypt_data;

// One packed file (P_LIST:P).
struct ke_xml_listpack_el {
  char *fname;                // FNAME: base name of the file
  char *userdata;             // USERDATA
  tev_xml2_crypt_data *file;  // FILE: whole-file container (enciphered block)
};
extern const tev_xml2_el_desc ke_xml_listpack_el_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_listpack_el);

struct ke_xml_listpack {
  xml2_list *p_list;                 // P_LIST:P (ke_xml_listpack_el)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_listpack_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_listpack);

#define KE_LISTPACK_TYPE "KE_PACK2"
#define KE_LISTPACK_EXT ".ke2"

// Flags of process_pack.
enum : unsigned { KE_PACK_FL_SKIP_MISSING = 0x1 };
// Flags of the unpackers.
enum : unsigned {
  KE_UNPACK_FL_KEEP_CRYPT = 0x1,  // keep each file enciphered (no ".userdata" files)
  KE_UNPACK_FL_BY_POS = 0x2,      // name the files 0, 1, 2, ... in pack order
};

// Builds a pack from the null-terminated list of "path[:USERDATA]" and
// writes it to out_path ("-" or null: standard output). key: a passphrase,
// or hexadecimal digits with key_is_hex. cipher: 0 RC4, 1 AES, 2 none.
int process_pack(const char *out_path, const char *userdata, const char *key, bool key_is_hex,
                 int cipher, unsigned flags, const char *const *files, tev_el_estack *estack);
// Reads a pack and unpacks it into the folder dir; with AES the pack's
// authentication code must be present and right.
int ke_xml_listpack_unpack(const char *path, const char *dir, const char *key, bool key_is_hex,
                           int cipher, unsigned flags, tev_el_estack *estack);
// Unpacks an already read pack. Every FNAME must be a plain base name (not
// empty, no "/" or "\", not "." or "..", no control character); a pack with
// any other name is refused before a file is written.
int ke_xml_listpack_unpack_mp(ke_xml_listpack *pack, const char *dir, const char *key,
                              bool key_is_hex, int cipher, unsigned flags, tev_el_estack *estack);
// 1 when name may name a file inside a pack.
int ke_xml_listpack_fname_valid(const char *name);

// The USERDATA text "type;fkn;year;month;n;'text';'text2'" in a per-thread
// 512-byte buffer overwritten by the next call. A quote or backslash inside a
// text is written with a backslash before it. A text longer than the line
// holds (511 characters in all) is refused: null, with a line on the
// process-wide error stack.
const char *ke_xml_listpack_encode_userdata(const char *type, int fkn, int year, int mo, int n);
const char *ke_xml_listpack_encode_userdata2(const char *type, int fkn, int year, int mo, int n,
                                             const char *text);
const char *ke_xml_listpack_encode_userdata3(const char *type, int fkn, int year, int mo, int n,
                                             const char *text, const char *text2);
// Splits a USERDATA text; every out-pointer may be null; missing numbers
// give 0, missing or empty texts null; texts are new copies (tev_free).
int ke_xml_listpack_decode_userdata(const char *userdata, char **type, int *fkn, int *year,
                                    int *mo, int *n, tev_el_estack *estack);
int ke_xml_listpack_decode_userdata2(const char *userdata, char **type, int *fkn, int *year,
                                     int *mo, int *n, char **text, tev_el_estack *estack);
int ke_xml_listpack_decode_userdata3(const char *userdata, char **type, int *fkn, int *year,
                                     int *mo, int *n, char **text, char **text2,
                                     tev_el_estack *estack);

// "Lieferschein", or "<first> (<second>)" of the first line of the file that
// begins with "lieferschein" and has more than two ":" fields; per-thread
// 1024-byte buffer; null on failure.
const char *ke_xml_listpack_lschein_desc(const char *path, tev_el_estack *estack);

// Data-file types: name, description, kind (0 package, 2 data file, 3 PDF).
struct ke_datafile_type {
  const char *name;
  const char *desc;
  int kind;
};
// The row of a name (compared without regard to case), or null.
const ke_datafile_type *ke_datafile_type_find(const char *name);
const char *ke_datafile_type_desc(const char *name);
// 0 for a name not in the table.
int ke_datafile_type_kind(const char *name);
