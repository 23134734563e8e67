#pragma once
// Opening a package file (".ke2") for the import: a data package (document
// "KE_PACK", USERDATA types "exp3" to "exp25" and "run") or a list package
// ("KE_PACK2", types "listpack" and "listpack_kkpre"), read with the company
// key the user typed or took from the key ring. Packages come from outside:
// a package is taken only when it is complete and consistent, so that the
// import itself never meets a surprise. The package must carry its
// authentication code (one without is taken only with the feature module
// "imp_w_mac", and then said so) and be enciphered with AES (no older cipher); its
// header, the period info, the company record and every entry must name the
// same company and period; every name that becomes part of a file name (its
// personnel numbers, months) must be one the data directory can hold.

#include <cstdio>
#include <string>

struct ke_xml_listpack;
struct ke_xml_pack;
struct tev_crypt_stream;
struct tev_el_estack;
struct tev_xml2_el_desc;
class tevqKesaSpool;

// What a file turned out to be.
enum keImpFileError : int {
  KE_IMP_FILE_OK = 0,         // a package (opened, or the key did not fit)
  KE_IMP_FILE_TOO_OLD = 1,    // data package of the formats "exp" and "exp2"
  KE_IMP_FILE_TOO_NEW = 2,    // data package of a format newer than "exp25"
  KE_IMP_FILE_INVALID = 3,    // no package, or a package that is not sound
  KE_IMP_FILE_NO_MAC = 4,     // a package without authentication code, the module off
};

// Newest export format of data packages the import reads.
constexpr int KE_IMP_FORMAT_MAX = 25;

struct keImpOpened {
  keImpOpened() = default;
  ~keImpOpened();
  keImpOpened(const keImpOpened &) = delete;
  keImpOpened &operator=(const keImpOpened &) = delete;
  // Frees the package and sets every field back.
  void clear();
  // Hands the data package over to the caller.
  ke_xml_pack *takePack();

  bool notExists = false;  // the file is missing
  bool keyWrong = false;   // the key does not fit the package
  bool macMissing = false; // opened without authentication code (module "imp_w_mac")
  int fileError = KE_IMP_FILE_INVALID;
  std::string reason;      // why the file was refused (for the program log)
  std::string type;        // USERDATA type
  int fkn = 0, year = 0, mo = 0, n = 0;
  ke_xml_pack *pack = nullptr;          // the data package, owned
  ke_xml_listpack *listpack = nullptr;  // the list package, owned
};

// Opens path with key (32 hexadecimal digits); allowMissingMac: the feature
// module "imp_w_mac" is on. 0 when out describes the outcome (a package
// opened: pack or listpack set and fileError 0; a missing file, a key that
// does not fit, a refused file), 1 on a failure with lines pushed (the file
// cannot be read).
int keImpOpen(const char *path, const char *key, bool allowMissingMac, keImpOpened *out,
              tev_el_estack *estack);

// The one rule of every package import (the dialog, the portal): reads the
// package in f (from its start) through cs into record, described by desc,
// with its authentication code. A package without one is read only where
// allowMissingMac is set; *macMissing then tells so, for the caller to say.
// 0, or the reader's result with its lines pushed (code TEV_ERR_CRYPT_NO_MAC
// for a missing code).
int keImpParsePackage(FILE *f, void *record, const tev_xml2_el_desc *desc, unsigned flags,
                      tev_crypt_stream *cs, bool allowMissingMac, bool *macMissing,
                      tev_el_estack *estack);

// The text shown for a file error (empty for 0).
const char *keImpErrText(int code);

// The export format of a data package type: 3 to 25 for "exp3" to "exp25",
// 1 for "exp", 2 for "exp2", a larger number for a newer "exp<n>", 0 for
// any other type.
int keImpFormat(const char *type);

// The description of a package type for the contents field: the data-file
// type table's, else "t.e.v. Importdatei (KesaOnline <n>.x)" for a data
// package format, else the type itself.
std::string keImpTypeDesc(const char *type);

// The name shown for a company: the data directory's cached name when not
// empty, else the key ring's NAME, else "".
std::string keImpFirmaName(const tevqKesaSpool *spool, int fkn);

// The checks of keImpOpen on a package already read (header fields given):
// "" when sound, else the reason.
std::string keImpCheckPack(const ke_xml_pack *pack, const char *type, int fkn, int year, int mo);
std::string keImpCheckListpack(const ke_xml_listpack *pack, const char *type, int fkn, int year,
                               int mo, int n);
