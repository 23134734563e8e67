#pragma once
// MD5 message digest (RFC 1321), with the reference implementation's interface.
// Used for the key-generation pool and the passphrase rule of the cipher
// streams and for printing key digests; never for authentication.

#include <cstdint>

struct tev_md5_ctx {
  uint32_t state[4];      // chaining values A, B, C, D
  uint32_t count[2];      // bits fed so far, modulo 2^64, low word first
  unsigned char buffer[64];  // partial input block
};

// Allocates and initialises a context; running out of memory ends the program.
tev_md5_ctx *tev_md5_new();
// Initial chaining values, zero count.
void tev_md5_init(tev_md5_ctx *ctx);
void tev_md5_update(tev_md5_ctx *ctx, const char *data, unsigned len);
// Pads, writes the 16-byte digest and clears the whole context to zero bytes;
// call tev_md5_init before using the context for a new digest.
void tev_md5_final(unsigned char digest[16], tev_md5_ctx *ctx);
// Wipes and frees the context; null is accepted.
void tev_md5_free(tev_md5_ctx *ctx);
