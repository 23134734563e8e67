/*
 * Gives tests a process-wide reference record that holds three cipher streams but no loaded
 * tables, and takes it away again afterwards.
 */
#include "data_access_fixture.h"

#include <cstdlib>
#include <openssl/rand.h>

#include "tev_crypt_stream.h"
#include "tev_mem.h"

std::string TestStack::text() const {
  char *t = tev_err_join(s, "\n");
  // A null join result becomes an empty string, because std::string must not be built from a null
  // pointer.
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

TestGlobals::TestGlobals() {
  g = newGlobals();
  tev_el_estack *st = tev_err_new();
  g->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  g->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                  TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  g->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_err_free(st);
  glob = g;
}

TestGlobals::~TestGlobals() {
  freeGlobals(g);
  glob = nullptr;
}

std::string test_random_key() {
  unsigned char b[16];
  RAND_bytes(b, sizeof b);
  static const char hex[] = "0123456789abcdef";
  std::string k;
  for (unsigned char c : b) {
    // High nibble first: byte 0x3f adds "3f".
    k += hex[c >> 4];
    k += hex[c & 15];
  }
  return k;
}
