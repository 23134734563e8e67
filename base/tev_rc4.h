#pragma once
// RC4 (the published algorithm, no keystream bytes discarded): kept only to
// read and write legacy files, so that libcrypto's legacy provider is not needed.

#include <cstdint>

struct tev_rc4 {
  uint32_t i, j;
  unsigned char S[256];
};

// Key schedule; key must hold at least one byte.
void tev_rc4_setkey(tev_rc4 *rc4, const unsigned char *key, unsigned len);
// out[n] = in[n] XOR the next keystream byte; in and out may be the same buffer.
void tev_rc4_crypt(tev_rc4 *rc4, const unsigned char *in, unsigned char *out, unsigned len);
