#pragma once
// Data-file access: every data file of a company, the configuration and the
// window list are read and written through commonParseXML2/commonWriteXML2.
// A selector instead of a key chooses the cipher: -2 the configuration
// (configuration passphrase), -3 the period-info files (period-info
// passphrase), any other value a company number whose key-ring entry gives the
// key; a company without an entry keeps plain files.
//
// The streams of the global reference data are shared and re-keyed by every
// keyed call: call these functions from the GUI thread only.

#include "tev_xml2_desc.h"

struct tev_crypt_stream;
struct tev_file_stamp;
struct tev_xml2_cel_main;

enum {
  KE_COMMON_READWRITE_PARSE_FKN_CONFIG = -2,
  KE_COMMON_READWRITE_PARSE_FKN_INFO = -3,
};

// Reader flag of the callers (removed before the reader sees the flags): the
// file comes from outside (an import or a package), so the older cipher is
// never accepted for it.
constexpr unsigned KE_COMMON_PARSE_FL_NO_LEGACY = 0x40000000u;

// Document header values.
#define KE_COMMON_MODULE "ke"
#define KE_COMMON_RELEASE "25.0.4"

int commonParseXML(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                   tev_el_estack *estack);
int commonParseXML2(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                    unsigned flags, tev_el_estack *estack);
int commonWriteXML(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                   unsigned flags, tev_el_estack *estack);
// rsa_public_key_path: a PEM public key that seals the company's write key
// into the file (DATA attribute), or null. Every write of a file holds the
// file's write lock from before the write to after the rename and notes the
// version written as this process's own (tev_file_stamp.h).
int commonWriteXML2(const char *path, const char *rsa_public_key_path, void *record,
                    const tev_xml2_el_desc *desc, int fkn, unsigned flags, tev_el_estack *estack);

// commonParseXML2 that also gives the stamp of the version read
// (tev_file_stamp.h), for a record that is saved again later with
// commonWriteXMLChecked.
int commonParseXMLStamped(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                          unsigned flags, tev_file_stamp *stamp, tev_el_estack *estack);
// commonWriteXML2 that replaces the file only while it is still the version
// of stamp (taken when it was read, or when this process last wrote it):
// a file that another program changed since is left as it is, and the line
// of code TEV_ERR_FILE_CHANGED says who changed it when. On success stamp
// becomes that of the version written. An empty stamp checks nothing. A
// stamp of a file that was not there (a new record) writes a new file that
// never replaces one another program made since: then the line of code
// TEV_ERR_FILE_CHANGED says who made it when.
int commonWriteXMLChecked(const char *path, const char *rsa_public_key_path, void *record,
                          const tev_xml2_el_desc *desc, int fkn, unsigned flags,
                          tev_file_stamp *stamp, tev_el_estack *estack);

// Keys the shared streams cs, cs_wr and cs_rd for a selector (those of the
// thread's commonThreadStreams while one is in force).
int initCS(int fkn, tev_el_estack *estack, bool write);

// Crypt streams of a worker thread. The readers and writers above key glob's
// three streams for each file: while one of these lives on a thread, that
// thread's reads and writes use its own three streams instead (made as
// glob's are), so that several threads read and write files side by side.
// The keys still come from glob's key ring, which nobody changes meanwhile.
class commonThreadStreams {
 public:
  commonThreadStreams();
  ~commonThreadStreams();
  commonThreadStreams(const commonThreadStreams &) = delete;
  commonThreadStreams &operator=(const commonThreadStreams &) = delete;
  // Whether the streams were made (otherwise the thread must not read or
  // write company files).
  bool ok() const { return cs_ && cs_wr_ && cs_rd_; }

 private:
  friend struct common_thread_access;
  tev_crypt_stream *cs_ = nullptr, *cs_wr_ = nullptr, *cs_rd_ = nullptr;
  commonThreadStreams *before_ = nullptr;
};

// While one lives on a thread, that thread reads and writes the files of
// company fkn with key instead of the key ring's keys (null: the key ring's
// again), without changing the key ring that other threads read.
class commonKeyOverride {
 public:
  commonKeyOverride(int fkn, const char *key);
  ~commonKeyOverride();
  commonKeyOverride(const commonKeyOverride &) = delete;
  commonKeyOverride &operator=(const commonKeyOverride &) = delete;

 private:
  friend struct common_thread_access;
  int fkn_;
  const char *key_;
  commonKeyOverride *before_;
};
// New configuration streams (either out-pointer may be null); the caller frees them.
int configCryptSream(tev_el_estack *estack, tev_crypt_stream **read_out,
                     tev_crypt_stream **write_out, bool write);
// Keys every stream of the null-terminated list with a 32-hex-digit passphrase.
int commonInitCS(const char *passphrase, tev_el_estack *estack, tev_crypt_stream *stream, ...);
int commonInitCS1(tev_crypt_stream *stream, const char *passphrase, tev_el_estack *estack);

// New document header: TYPE, MODULE "ke", MODULE_LINK (build id), RELEASE
// "25.0.4", OS. The caller owns it.
tev_xml2_cel_main *commonNewHeader(const char *type);
// Keeps a numbered copy "<path>.<n>" of an existing file.
int commonBackup(const char *path, tev_el_estack *estack);

struct code_pair {
  int code;
  int target;
};
// Target of a code in a table ending with code 0 (the code itself when its
// target is 0); 0 for a code not in the table.
int commonCodeLookup(const code_pair *table, int code);
// Sort rank of a two-digit list number (list-package browser).
int commonSortRank(int n);

// Called after a local file was read with the older cipher (which has no
// authentication code) and written back with AES and the code; rewrite_failed
// tells whether that write failed. The default prints one line naming the
// file to the error output. Null restores the default.
using common_legacy_notify_fn = void (*)(const char *path, int rewrite_failed);
void commonSetLegacyNotify(common_legacy_notify_fn fn);
// Whether this process may write the files of a company now (it holds the
// company's lock); asked with the selector (a company number, or -3 for a
// period-info file) before a file read with the older cipher is written back.
// Without a check, or when it says no, the file is read and left as it is
// (the configuration, -2, is always written back). Null removes the check.
using common_may_write_fn = bool (*)(int fkn);
void commonSetMayWrite(common_may_write_fn fn);
