#pragma once
// The key ring of a user: one entry per company the user may work with (the
// company's data keys, its name, the restricted flag and its portal login),
// plus the users whose access keys open it. File "<login>.keyring.xml" in the
// folder etc/users10 of the data directory, enciphered as a whole with the
// 32-hex-digit key-ring key of the user file.
//
// The key ring of the logged-in user hangs in the global reference data; the
// portal thread reads its company entries, so it is changed on the GUI thread
// only and never freed while that thread runs.

#include <string>

#include "ke_xml_common.h"

struct tev_crypt_stream;

// One company of the key ring (FIRMA_LIST:FIRMA).
struct ke_xml_key_firma {
  char *fkn;            // FKN: company number in decimal (key)
  char *data_key;       // DATA_KEY: the company's data key, 32 hex digits
  char *name;           // NAME: company name
  char *fl_restricted;  // FL_RESTRICTED: restricted access
  char *data_key_wr;    // DATA_KEY_WR: key for writing when set (memory only)
  char *portal_user;    // PORTAL_USER: the company's portal login
  char *portal_pass;    // PORTAL_PASS: the company's portal password
  // DATA_KEY_NEW: the key a key change is moving the company's files to, set
  // (and saved) from before the first file is replaced until the last one is;
  // the start finishes a change that was cut off. Older releases ignore it.
  char *data_key_new;
};
extern const tev_xml2_el_desc ke_xml_key_firma_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_key_firma);

// A user whose access key opens the key ring (USER_LIST:USER).
struct ke_xml_key_user {
  char *name;  // NAME (key)
  char *key;   // KEY
};
extern const tev_xml2_el_desc ke_xml_key_user_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_key_user);

// The key ring document.
struct ke_xml_keyring {
  char *user_name;                   // USER_NAME: login name
  char *user_password;               // USER_PASSWORD: the user's password
  char *last_mod;                    // LAST_MOD: time of the last change
  xml2_list *firma_list;             // FIRMA_LIST:FIRMA (ke_xml_key_firma)
  xml2_list *user_list;              // USER_LIST:USER (ke_xml_key_user)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_keyring_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_keyring);

// Folder of the user files below etc of the data directory, and the suffix of
// a key ring.
#define KE_USERS_DIR "users10"
#define KE_KEYRING_SUFFIX "keyring.xml"

// "<data_home>/etc/users10/<user>.keyring.xml" in a per-thread buffer
// that the next call overwrites. data_home and user must not be null.
const char *keyringFname(const char *data_home, const char *user);

// Reads a key ring; key_hex null reads a plain key ring without a stream.
// Null with lines pushed on failure (nothing half-read is returned).
ke_xml_keyring *keyringLoad(const char *data_home, const char *user, const char *key_hex,
                            tev_crypt_stream *stream, tev_el_estack *estack);
ke_xml_keyring *keyringLoadFname(const char *path, const char *key_hex, tev_crypt_stream *stream,
                                 tev_el_estack *estack);
// Writes a key ring (atomically: a failed write keeps the old file); the whole
// content is one enciphered block with an authentication code. Without a key
// nothing is written (the key ring holds every company key).
int keyringSave(const char *data_home, ke_xml_keyring *keyring, const char *key_hex,
                tev_crypt_stream *stream, tev_el_estack *estack);
int keyringSaveFname(const char *path, ke_xml_keyring *keyring, const char *key_hex,
                     tev_crypt_stream *stream, tev_el_estack *estack);

// The password of a key ring a process keeps (the logged-in user's): sealed
// in memory under a random key of the process, so that no copy of it stands
// in the clear there; the file holds it as it always did (keyringSave
// unseals it for the write). keyringSealPassword seals USER_PASSWORD in place
// (the clear text wiped; nothing when there is none or it is sealed
// already). keyringPassword gives the password in the clear, sealed or not,
// into *out, which the caller wipes (OPENSSL_cleanse) once used; empty for
// none; false when a sealed text cannot be read.
void keyringSealPassword(ke_xml_keyring *keyring);
bool keyringPasswordSealed(const ke_xml_keyring *keyring);
bool keyringPassword(const ke_xml_keyring *keyring, std::string *out);

// The first company entry whose FKN, read as a decimal number, equals fkn.
ke_xml_key_firma *keyringGetFirma(ke_xml_keyring *keyring, int fkn);
ke_xml_key_firma *ke_xml_keyring_find_firma(ke_xml_keyring *keyring, int fkn);
// The first user entry named name (byte for byte).
ke_xml_key_user *ke_xml_keyring_user_lookup(ke_xml_keyring *keyring, const char *name);

// Appends a company entry (no check for an existing one).
void keyringAddFirma(ke_xml_keyring *keyring, int fkn, const char *data_key, const char *name);
// Appends a user entry. Returns 0.
int keyringAddUser(ke_xml_keyring *keyring, const char *name, const char *key,
                   tev_el_estack *estack);
// Removes every company entry with the FKN text of fkn.
void keyringDelFirma(ke_xml_keyring *keyring, int fkn);
// Company keys are hexadecimal digits, read the same in either case: two
// keys are one key when they are equal ignoring the case of the letters (a
// missing key equals only a missing one). Every comparison of data keys goes
// through it.
bool keyringSameKey(const char *a, const char *b);
// A key as the program writes keys: its letters in lower case.
std::string keyringKeyForm(const char *key);
// MD5 of the entry's DATA_KEY as 32 lower-case hex digits (per-thread buffer):
// names a company key on a printout without showing it.
const char *keyringKeyMd5(const ke_xml_key_firma *entry);
