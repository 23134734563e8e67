/*
 * Enciphers or deciphers with RC4; tev_rc4_setkey fills the state, and later tev_rc4_crypt calls
 * continue one keystream through the saved i and j.
 */
#include "tev_rc4.h"

#include <utility>

void tev_rc4_setkey(tev_rc4 *rc4, const unsigned char *key, unsigned len) {
  rc4->i = rc4->j = 0;
  for (int n = 0; n < 256; ++n) rc4->S[n] = static_cast<unsigned char>(n);
  unsigned j = 0;
  for (unsigned n = 0; n < 256; ++n) {
    // A short key repeats: with 5 bytes, n = 7 uses key[2].
    j = (j + rc4->S[n] + key[n % len]) & 0xff;
    std::swap(rc4->S[n], rc4->S[j]);
  }
}

void tev_rc4_crypt(tev_rc4 *rc4, const unsigned char *in, unsigned char *out, unsigned len) {
  uint32_t i = rc4->i, j = rc4->j;
  unsigned char *S = rc4->S;
  for (unsigned n = 0; n < len; ++n) {
    i = (i + 1) & 0xff;
    j = (j + S[i]) & 0xff;
    std::swap(S[i], S[j]);
    out[n] = in[n] ^ S[(S[i] + S[j]) & 0xff];
  }
  rc4->i = i;
  rc4->j = j;
}
