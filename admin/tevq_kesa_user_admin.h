#pragma once
// Writing the users of an installation: creating a user (user file, key ring,
// entry in the main user's key ring), changing a user's password and access,
// deleting a user. The three files never disagree: a failed write removes or
// restores what the same action had already written, and is reported on the
// error stack (never the end of the program).

struct tev_crypt_stream;
struct tev_el_estack;
struct ke_xml_user;
struct ke_xml_keyring;

// Null when name can be a new login name, else the message for the user:
// letters, digits, "_", "-" and "." (not first), at most 15 characters, not
// ending in "keyring" or "winlist" (the user list would hide such a user).
const char *userAdminNameError(const char *name);

// Creates the user of record user (NAME, FULLNAME, EMAIL) with the companies
// of keyring and the password (null or empty: the installation's default
// password). A fresh key-ring key is made and put into ACCESS of the record;
// keyring gets USER_NAME and USER_PASSWORD. The user's entry is appended to
// root_keyring, which is written with root_key. An existing user file is never
// overwritten. 0 on success; 1 with nothing left behind.
int userAdminCreate(const char *data_home, ke_xml_keyring *root_keyring, const char *root_key,
                    ke_xml_user *user, ke_xml_keyring *keyring, const char *password,
                    tev_crypt_stream *cs_wr, bool safe_write, tev_el_estack *estack);

// Writes a changed user: keyring (its USER_PASSWORD set to password unless
// password is null; empty: the default password; LAST_MOD now) with the key
// in ACCESS of user, then the user file with that password. On failure the
// key ring is put back as it was. 0 on success, 1 on failure.
int userAdminSave(const char *data_home, ke_xml_user *user, ke_xml_keyring *keyring,
                  const char *password, tev_crypt_stream *cs_wr, bool safe_write,
                  tev_el_estack *estack);

// Deletes a user other than "ke": the entry leaves root_keyring, which is
// written first; only then the user file and key ring are removed (files that
// are gone already are fine). A failed write of the main key ring leaves the
// entry and the user's files in place. 0 on success, 1 on failure.
int userAdminDelete(const char *data_home, ke_xml_keyring *root_keyring, const char *root_key,
                    const char *name, tev_crypt_stream *cs_wr, tev_el_estack *estack);
