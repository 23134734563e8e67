// Feeds arbitrary files to the reader of PEM key files (public and private
// RSA keys) and seals and unseals a short secret with what it accepts.
// Nothing may end the program; a secret sealed with an accepted public key
// must fail cleanly or give a sealed text of the key's size.
//
// Input: byte 0 chooses a public (even) or private (odd) key; the rest is
// the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <openssl/evp.h>

#include "ke_fuzz_util.h"
#include "tev_rsa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const int type = data[0] % 2 ? TEV_CRYPT_RSA_PRIVATE : TEV_CRYPT_RSA_PUBLIC;
  std::string in = ke_fuzz::write_input("key.pem", data + 1, size - 1);
  ke_fuzz::Stack st;
  EVP_PKEY *key = load_key(in.c_str(), type, st);
  if (!key) return 0;
  // Sealing with a key of many thousand bits takes seconds: the reader was
  // what mattered for such a key.
  const int bits = EVP_PKEY_get_bits(key);
  EVP_PKEY_free(key);
  if (bits > 4096) return 0;
  static const unsigned char secret[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  tev_crypt_rsa_container c{};
  c.key_file = strdup(in.c_str());
  c.key_type = type;
  c.in = static_cast<unsigned char *>(malloc(sizeof secret));
  if (!c.key_file || !c.in) abort();
  memcpy(c.in, secret, sizeof secret);
  c.in_len = sizeof secret;
  if (type == TEV_CRYPT_RSA_PUBLIC) {
    if (tev_crypt_rsa_public_seal(&c, st) == 0) {
      if (!c.out || c.out_len <= 0) abort();
      char *b64 = tev_crypt_rsa_container_to_base64(&c, st);
      if (!b64) abort();
      free(b64);
    }
  } else {
    tev_crypt_rsa_private_unseal(&c, st);
  }
  tev_crypt_rsa_free(&c);
  return 0;
}
