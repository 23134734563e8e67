/*
 * Hashes a text and writes the digest as hexadecimal; *ok turns true only after every digest step
 * has succeeded.
 */
#include "portalSha256Hex.h"

#include <algorithm>
#include <climits>

#include "tev_estack.h"
#include "tev_sha256.h"

std::string portalSha256Hex(const std::string &text, bool *ok) {
  if (ok) *ok = false;
  tev_el_estack *estack = tev_err_new();
  tev_sha256 *ctx = tev_sha256_new(estack);
  bool good = ctx != nullptr;
  // The update takes an int length, so a longer text goes in pieces of at most INT_MAX bytes. An
  // empty text skips the loop and still gets a digest.
  for (size_t at = 0; good && at < text.size();) {
    size_t n = std::min<size_t>(text.size() - at, INT_MAX);
    good = tev_sha256_update(ctx, text.data() + at, static_cast<int>(n)) == 0;
    at += n;
  }
  unsigned char digest[TEV_SHA256_DIGESTSIZE];
  unsigned len = 0;
  good = good && tev_sha256_final(ctx, digest, &len) == 0 && len == TEV_SHA256_DIGESTSIZE;
  tev_sha256_free(ctx);
  tev_err_free(estack);
  if (!good) return std::string();
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * TEV_SHA256_DIGESTSIZE);
  for (unsigned char b : digest) {
    // High half first: 0xa7 gives "a7".
    hex += kHex[b >> 4];
    hex += kHex[b & 0x0f];
  }
  if (ok) *ok = true;
  return hex;
}
