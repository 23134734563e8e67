#pragma once
// The user file: profile of one user of the installation and the key that
// opens the user's key ring. File "<login>.xml" in the folder etc/users10 of
// the data directory, enciphered with the user's password (the installation's
// default password for a user without one of their own).
//
// Every clerk of a shared data directory can read every user file, so the
// file's key is not the password itself but a key derived from it by
// Argon2id (tev_pw_kdf) with a salt of its own; the derivation's parameters
// stand in the clear in the header's USERDATA:
//   "<parameters>"          a password of the user's own
//   "<parameters>;default"  the installation's default password
// (the mark lets the user list tell the two apart without a derivation for
// every user; it decides nothing about access). A file of the older form, whose
// header names no derivation, is keyed with the password as the cipher
// stream takes it (its MD5 digest); it is still read, and userSave always
// writes the derived form.

#include "ke_xml_common.h"

struct tev_crypt_stream;

// Mark after the parameters in USERDATA of a file keyed with the default password.
#define USER_MARK_DEFAULT_PASSWORD ";default"

// The enciphered access block of a user file (ACCESS).
struct ke_xml_user_access {
  char *keyring_key;  // KEYRING_KEY
};
extern const tev_xml2_el_desc ke_xml_user_access_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_user_access);

struct ke_xml_user {
  char *name;                        // NAME: login name
  char *keyring_key;                 // KEYRING_KEY: key-ring key (files without ACCESS)
  char *input_mode;                  // INPUT_MODE
  char *last_fkn;                    // LAST_FKN: last company worked on
  char *last_year;                   // LAST_YEAR
  char *last_mo;                     // LAST_MO
  char *fullname;                    // FULLNAME
  char *email;                       // EMAIL
  ke_xml_user_access *access;        // ACCESS (enciphered block)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_user_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_user);

// "<data_home>/etc/users10/<name>.xml" in a per-thread buffer.
const char *userFname(const char *data_home, const char *name);
// 1 when name can be a login name: not empty, no path separator, not "." or
// "..", no control character, short enough for a file name. Every function
// that builds a user's path refuses other names with an error line.
int userNameValid(const char *name);

// *exists = 1 when the user file exists, else 0.
int userExists(const char *data_home, const char *name, int *exists, tev_el_estack *estack);
// Reads a user file: the header first, for the derivation of its key (one
// derivation at the cost the file names), then the file. A wrong password
// gives null with *wrong_password = 1 and an empty error stack; any other
// failure null with lines pushed, among them derivation parameters beyond
// the accepted limits (refused before anything is derived). A file that
// an earlier release wrote in the clear is read once (its key must open the
// user's key ring, and that key ring must name the password given; one that
// names no password is refused with a line pushed):
// the record then carries the top-level KEYRING_KEY, and the caller writes it
// again with userSave, enciphered. A file whose NAME is not name is refused
// (userFileNameCheck).
ke_xml_user *userLoad(const char *data_home, const char *name, const char *password,
                      int *wrong_password, tev_crypt_stream *stream, tev_el_estack *estack);
// A user file is its user's: the NAME inside it must be the name of its
// file. 0 when it is; otherwise 1 with a German line of code
// KE_USER_ERR_FOREIGN_FILE pushed that names the file (a file copied over
// another user's, which would let that user log in as the other).
constexpr int KE_USER_ERR_FOREIGN_FILE = 91;
int userFileNameCheck(const ke_xml_user *user, const char *name, const char *path,
                      tev_el_estack *estack);
// What USERDATA of a user file's header says: 0 the older form (no
// derivation named), 1 a derived key from a password of the user's own, 2 a
// derived key from the default password.
int userHeaderForm(const char *userdata);
// 1 when the record was read from a file of an older form (no derivation in
// its header, or the key-ring key in the clear): the login writes it again.
int userIsOlderForm(const ke_xml_user *user);
// Keys stream for reading the user file of name whose header carries
// userdata (null or empty for none): the derived key, or the password itself
// for the older form. Parameters out of the accepted range are refused with
// lines pushed (nothing is derived then). The key derived last is kept for
// the next read or write of the same user, parameters and password, so that
// the saves after a login keep the file's parameters without deriving
// again. 0 on success.
int userKeyStream(const char *name, const char *userdata, const char *password,
                  tev_crypt_stream *stream, tev_el_estack *estack);
// Writes the user file named after user->name (atomically), enciphered and
// authenticated under a key derived from the password: with the parameters
// the record was read with while the password is the same and they cost no
// less than new ones, else with new parameters and a new salt (the record's
// header then carries them); without a password or stream
// nothing is written and 1 is returned (the file holds the key-ring key). The key-ring key
// is kept in ACCESS only: a top-level KEYRING_KEY of the record moves there
// (the record is changed accordingly).
int userSave(const char *data_home, ke_xml_user *user, const char *password,
             tev_crypt_stream *stream, bool flag, tev_el_estack *estack);
// Wipes the key kept by userKeyStream and userSave (at a change of user and
// at the end of the program); the next read or write derives it again.
void userKeyForget();
