/*
 * Computes SHA-256 through a small handle: create it, update it with successive pieces of data,
 * take the digest once with final, then free it. The handle keeps the estack given at creation,
 * which must outlive it because update and final report there. Nothing here restarts a digest, so
 * each message needs its own handle.
 */
#include "tev_sha256.h"

#include <cstdio>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// SHA-256 of the default provider, fetched once: OpenSSL 3 looks the digest
// up again on every initialisation given EVP_sha256().
const EVP_MD *sha256_md() {
  static const EVP_MD *md = [] {
    const EVP_MD *m = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!m) {
      // The failed fetch leaves an entry in the error queue, which a later reader could take for
      // the cause of another failure.
      ERR_clear_error();
      m = EVP_sha256();
    }
    return m;
  }();
  return md;
}

}  // namespace

tev_sha256 *tev_sha256_new(tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *p = static_cast<tev_sha256 *>(tev_calloc(1, sizeof(tev_sha256)));
  p->estack = estack;
  p->ctx = EVP_MD_CTX_new();
  if (!p->ctx) {
    tev_err_push(estack, -1, "%s: EVP_MD_CTX_create() fails", TEV_LOC);
    tev_free(p);
    return nullptr;
  }
  if (EVP_DigestInit_ex(p->ctx, sha256_md(), nullptr) != 1) {
    tev_err_push(estack, -1, "%s: EVP_DigestInit_ex() fails", TEV_LOC);
    // The context exists by now, so both it and the handle must be released.
    tev_sha256_free(p);
    return nullptr;
  }
  TEV_ASSERT(EVP_MD_CTX_get_size(p->ctx) == TEV_SHA256_DIGESTSIZE);
  return p;
}

int tev_sha256_update(tev_sha256 *p, const char *data, int len) {
  TEV_ASSERT(p && p->ctx);
  // A negative length is refused before the cast would turn it into a huge size; zero bytes are
  // accepted even with null data.
  if (len < 0 || (len > 0 && !data) ||
      EVP_DigestUpdate(p->ctx, data, static_cast<size_t>(len)) != 1) {
    tev_err_push(p->estack, -1, "%s: EVP_DigestUpdate() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tev_sha256_final(tev_sha256 *p, unsigned char out[TEV_SHA256_DIGESTSIZE],
                     unsigned *out_len) {
  TEV_ASSERT(p && p->ctx && out);
  unsigned n = 0;
  if (EVP_DigestFinal_ex(p->ctx, out, &n) != 1) {
    tev_err_push(p->estack, -1, "%s: EVP_DigestFinal_ex() fails", TEV_LOC);
    return 1;
  }
  if (out_len) *out_len = n;
  return 0;
}

void tev_sha256_free(tev_sha256 *p) {
  if (!p) return;
  EVP_MD_CTX_free(p->ctx);
  tev_free(p);
}

void tev_sha256_dbg(const unsigned char digest[TEV_SHA256_DIGESTSIZE]) {
  char hex[2 * TEV_SHA256_DIGESTSIZE + 1];
  // Each call writes two digits and a zero that the next call overwrites; the last zero fills the
  // extra byte.
  for (int n = 0; n < TEV_SHA256_DIGESTSIZE; ++n) snprintf(hex + 2 * n, 3, "%02x", digest[n]);
  fprintf(stderr, "%s: %s\n", TEV_LOC, hex);
}
