// Feeds arbitrary files to the whole-file decryption (containers and
// enciphered data files), with a fixed key, a passphrase, or a private RSA key
// that unseals the key from the file. Nothing may end the program.
//
// Input: byte 0 chooses the key; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "ke_fuzz_util.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"

namespace {

// A private key made once per process.
const std::string &rsa_key_path() {
  static std::string path = [] {
    std::string p = ke_fuzz::scratch_dir() + "/key.pem";
    EVP_PKEY *k = EVP_RSA_gen(1024);
    FILE *f = fopen(p.c_str(), "wb");
    if (!k || !f || !PEM_write_PrivateKey(f, k, nullptr, nullptr, 0, nullptr, nullptr)) abort();
    fclose(f);
    EVP_PKEY_free(k);
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::string in = ke_fuzz::write_input("in.xml", data + 1, size - 1);
  std::string out = ke_fuzz::scratch_dir() + "/out";
  std::string rsa = "rsakey:" + rsa_key_path();
  const char *key = "00112233445566778899aabbccddeeff";
  int hex = 1;
  unsigned flags = 0;
  switch (data[0] % 4) {
    case 1: key = "Kennwort"; hex = 0; break;
    case 2: key = rsa.c_str(); break;
    case 3: flags = TEV_XML2_PARSE_FL_MAC_ALL; break;
    default: break;
  }
  char *userdata = nullptr;
  ke_fuzz::Stack st;
  tev_xml2_decrypt2(in.c_str(), out.c_str(), key, hex, flags, &userdata, 0, st);
  tev_free(userdata);
  remove(out.c_str());
  return 0;
}
