#pragma once
// SHA-256 through libcrypto's EVP digest interface: the authentication code of
// enciphered data files.

struct evp_md_ctx_st;
struct tev_el_estack;

constexpr int TEV_SHA256_DIGESTSIZE = 32;

struct tev_sha256 {
  evp_md_ctx_st *ctx;     // the running digest (EVP_MD_CTX)
  tev_el_estack *estack;  // stack given at creation; update and final push here
};

// New digest context or null (with a line on estack).
tev_sha256 *tev_sha256_new(tev_el_estack *estack);
// 0 on success, 1 on failure.
int tev_sha256_update(tev_sha256 *ctx, const char *data, int len);
// Writes the 32-byte digest and its length; 0 on success, 1 on failure.
int tev_sha256_final(tev_sha256 *ctx, unsigned char out[TEV_SHA256_DIGESTSIZE],
                     unsigned *out_len);
// Frees the context; null is accepted.
void tev_sha256_free(tev_sha256 *ctx);
// Diagnostic aid: "<location>: <64 hex digits>\n" on standard error.
void tev_sha256_dbg(const unsigned char digest[TEV_SHA256_DIGESTSIZE]);
