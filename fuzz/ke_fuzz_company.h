#pragma once
// The global reference data as the data-file readers need them for one
// company: the three shared cipher streams and a key ring with company 1 and
// a fixed key. Shared by the fuzz targets of the company files and by the
// seed writer, so that the seeds are enciphered as the targets read them.

#include "globals.h"
#include "ke_xml_keyring.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"

namespace ke_fuzz {

constexpr int kCompany = 1;
constexpr const char *kCompanyKey = "00112233445566778899aabbccddeeff";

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
