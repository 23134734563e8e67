#pragma once
// The global reference data as the data-file readers need them for one
// company: the three shared cipher streams and a key ring with company 1 and
// a fixed key, and the fixed keys and user of the targets that read
// enciphered own files and import files. Shared by those fuzz targets and by
// the seed writer, so that the seeds are enciphered as the targets read them.

#include "globals.h"
#include "ke_xml_keyring.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"

namespace ke_fuzz {

constexpr int kCompany = 1;
constexpr const char *kCompanyKey = "00112233445566778899aabbccddeeff";
// The key a cut-off key change of company kCompany was moving to.
constexpr const char *kCompanyNewKey = "8899aabbccddeeff0011223344556677";
// The company key of the import files (data and list packages).
constexpr int kImportCompany = 4711;
constexpr const char *kImportKey = "0123456789abcdef0123456789abcdef";
// The logged-in user: login name, password of the user file, key-ring key.
constexpr const char *kUser = "fuzz";
constexpr const char *kUserPassword = "geheim";
constexpr const char *kKeyringKey = "fedcba9876543210fedcba9876543210";
// The password of the backup archives the restore target opens.
constexpr const char *kBackupPassword = "fuzz-sicherung";

// Publishes the globals once per process; they live until the process ends.
inline Globals *company_globals() {
  static Globals *g = [] {
    Globals *n = newGlobals();
    tev_el_estack *st = tev_err_new();
    n->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
    n->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                    TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
    n->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
    tev_err_free(st);
    n->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    keyringAddFirma(n->keyring, kCompany, kCompanyKey, "Fuzz GmbH");
    return n;
  }();
  glob = g;
  return g;
}

}  // namespace ke_fuzz
