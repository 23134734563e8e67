/*
 * Derives keys from passwords with Argon2id and carries the cost and salt as text.
 * tev_pw_kdf_params_new combines the current write cost with a fresh salt, tev_pw_kdf_params_text
 * writes the result, and tev_pw_kdf_params_parse reads it back for tev_pw_kdf_derive. The write
 * cost is shared by the process and affects new parameters only; a stored text keeps the cost it
 * was made with. Parsing and deriving both apply in_limits, so a text cannot demand unbounded
 * memory or time.
 */
#include "tev_pw_kdf.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "tev_base64.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

std::atomic<uint32_t> g_write_m{TEV_PW_KDF_M_KIB};
std::atomic<uint32_t> g_write_t{TEV_PW_KDF_T};
std::atomic<uint32_t> g_write_p{TEV_PW_KDF_P};

// The algorithm's own lower bound of the memory: 8 KiB per lane.
uint32_t min_m(uint32_t p) { return 8 * p; }

// p is checked first, which keeps the multiplication in min_m small; four lanes need m of at least
// 32. The product is formed in 64 bits, because m = 2^20 with t = 2^12 would wrap to 0 in 32 bits.
bool in_limits(uint32_t m, uint32_t t, uint32_t p) {
  return p >= 1 && p <= TEV_PW_KDF_MAX_P && t >= 1 && t <= TEV_PW_KDF_MAX_T && m >= min_m(p) &&
         m <= TEV_PW_KDF_MAX_M_KIB && static_cast<uint64_t>(m) * t <= TEV_PW_KDF_MAX_WORK;
}

// "<name>=<decimal>" at *pp, followed by ':'; at most ten digits, no sign.
bool take_number(const char **pp, const char *name, uint64_t *out) {
  // Works on a copy of the position; *pp and *out change only on success. From "m=65536:t=3:" the
  // name "m" yields 65536 and leaves *pp at "t=3:".
  const char *p = *pp;
  const size_t n = strlen(name);
  if (strncmp(p, name, n) != 0 || p[n] != '=') return false;
  p += n + 1;
  uint64_t v = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    // Ten digits cannot overflow 64 bits but can exceed 32, so the caller must check the range
    // before narrowing.
    if (++digits > 10) return false;
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    ++p;
  }
  if (digits == 0 || *p != ':') return false;
  *out = v;
  *pp = p + 1;
  return true;
}

}  // namespace

void tev_pw_kdf_set_write_cost(uint32_t m_kib, uint32_t t, uint32_t p) {
  // A cost outside the limits is a programming error here and ends the process, while the same
  // cost in a parsed text is an ordinary failure.
  TEV_ASSERT(in_limits(m_kib, t, p));
  g_write_m = m_kib;
  g_write_t = t;
  g_write_p = p;
}

void tev_pw_kdf_reset_write_cost() {
  g_write_m = TEV_PW_KDF_M_KIB;
  g_write_t = TEV_PW_KDF_T;
  g_write_p = TEV_PW_KDF_P;
}

int tev_pw_kdf_below_write_cost(const tev_pw_kdf_params *params) {
  TEV_ASSERT(params);
  // Either value below the write cost is enough: equal memory with t = 2 against 3 gives 1. The
  // number of lanes plays no part.
  return params->m_kib < g_write_m || params->t < g_write_t;
}

int tev_pw_kdf_params_new(tev_pw_kdf_params *out, tev_el_estack *estack) {
  TEV_ASSERT(out && estack);
  memset(out, 0, sizeof *out);
  out->m_kib = g_write_m;
  out->t = g_write_t;
  out->p = g_write_p;
  out->salt_len = TEV_PW_KDF_SALT_LEN;
  // RAND_bytes reports success only with 1. On failure the cost is already filled in but the salt
  // is unusable, so the return value decides whether out may be used.
  if (RAND_bytes(out->salt, static_cast<int>(out->salt_len)) != 1) {
    tev_err_push(estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

const char *tev_pw_kdf_params_text(const tev_pw_kdf_params *params) {
  TEV_ASSERT(params && params->salt_len <= TEV_PW_KDF_MAX_SALT);
  // The returned pointer is valid until the next call in the same thread.
  thread_local std::string text;
  char head[96];
  // The 19 written here is the decimal value of ARGON2_VERSION_13, which tev_pw_kdf_params_parse
  // demands; the two must change together.
  snprintf(head, sizeof head, TEV_PW_KDF_PREFIX "v=19:m=%u:t=%u:p=%u:",
           static_cast<unsigned>(params->m_kib), static_cast<unsigned>(params->t),
           static_cast<unsigned>(params->p));
  text = head;
  text += tev_base64_encode(params->salt, static_cast<int>(params->salt_len), nullptr);
  return text.c_str();
}

int tev_pw_kdf_is_params(const char *text) {
  return text && strncmp(text, TEV_PW_KDF_PREFIX, strlen(TEV_PW_KDF_PREFIX)) == 0;
}

// Expects v, m, t and p in this order, then the salt. On each failure out is left all zero, and
// tev_pw_kdf_derive refuses such parameters because p is 0.
int tev_pw_kdf_params_parse(const char *text, tev_pw_kdf_params *out, tev_el_estack *estack) {
  TEV_ASSERT(out && estack);
  memset(out, 0, sizeof *out);
  if (!tev_pw_kdf_is_params(text)) {
    tev_err_push(estack, -1, "%s: no Argon2id parameters", TEV_LOC);
    return 1;
  }
  const char *p = text + strlen(TEV_PW_KDF_PREFIX);
  uint64_t v = 0, m = 0, t = 0, lanes = 0;
  if (!take_number(&p, "v", &v) || !take_number(&p, "m", &m) || !take_number(&p, "t", &t) ||
      !take_number(&p, "p", &lanes)) {
    tev_err_push(estack, -1, "%s: Argon2id parameters not readable", TEV_LOC);
    return 1;
  }
  if (v != ARGON2_VERSION_13) {
    tev_err_push(estack, -1, "%s: Argon2id version %llu not supported", TEV_LOC,
                 static_cast<unsigned long long>(v));
    return 1;
  }
  // The 64-bit values are compared before the casts: m=4295032832 would become 65536 when narrowed
  // and could pass in_limits.
  if (m > TEV_PW_KDF_MAX_M_KIB || t > TEV_PW_KDF_MAX_T || lanes > TEV_PW_KDF_MAX_P ||
      !in_limits(static_cast<uint32_t>(m), static_cast<uint32_t>(t),
                 static_cast<uint32_t>(lanes))) {
    tev_err_push(estack, -1,
                 "%s: Argon2id cost out of range (m=%llu KiB, t=%llu, p=%llu; at most m=%u, "
                 "t=%u, p=%u, m*t=%llu)",
                 TEV_LOC, static_cast<unsigned long long>(m), static_cast<unsigned long long>(t),
                 static_cast<unsigned long long>(lanes), static_cast<unsigned>(TEV_PW_KDF_MAX_M_KIB),
                 static_cast<unsigned>(TEV_PW_KDF_MAX_T), static_cast<unsigned>(TEV_PW_KDF_MAX_P),
                 static_cast<unsigned long long>(TEV_PW_KDF_MAX_WORK));
    return 1;
  }
  // The salt: Base64 of 16 to 32 bytes, up to the end of the text.
  const size_t salt_chars = strlen(p);
  int n = -1;
  // The length is bounded before decoding, which also keeps the cast to int in range. For 32 bytes
  // the bound is 44 characters, but 44 without padding decode to 33 bytes, so n is checked as
  // well.
  const unsigned char *salt =
      salt_chars <= 4 * ((TEV_PW_KDF_MAX_SALT + 2) / 3)
          ? tev_base64_decode(p, static_cast<int>(salt_chars), &n)
          : nullptr;
  if (!salt || n < static_cast<int>(TEV_PW_KDF_MIN_SALT) ||
      n > static_cast<int>(TEV_PW_KDF_MAX_SALT)) {
    tev_err_push(estack, -1, "%s: Argon2id salt not readable or not %u to %u bytes long", TEV_LOC,
                 TEV_PW_KDF_MIN_SALT, TEV_PW_KDF_MAX_SALT);
    return 1;
  }
  memcpy(out->salt, salt, static_cast<size_t>(n));
  // Only the one text the writer makes: nothing after the padding, no
  // characters that decoding would drop.
  if (strcmp(tev_base64_encode(out->salt, n, nullptr), p) != 0) {
    // The salt has already been copied, so it is cleared again to keep out all zero on failure.
    memset(out, 0, sizeof *out);
    tev_err_push(estack, -1, "%s: Argon2id salt not in its written form", TEV_LOC);
    return 1;
  }
  out->m_kib = static_cast<uint32_t>(m);
  out->t = static_cast<uint32_t>(t);
  out->p = static_cast<uint32_t>(lanes);
  out->salt_len = static_cast<unsigned>(n);
  return 0;
}

int tev_pw_kdf_argon2id(const void *password, size_t password_len, const void *salt,
                        size_t salt_len, const void *secret, size_t secret_len, const void *ad,
                        size_t ad_len, uint32_t t, uint32_t m_kib, uint32_t p,
                        unsigned char *out, size_t out_len, tev_el_estack *estack) {
  TEV_ASSERT(estack && out);
  // The zeroed context leaves the allocation callbacks null, so the library uses its own
  // allocator.
  argon2_context ctx{};
  ctx.out = out;
  ctx.outlen = static_cast<uint32_t>(out_len);
  // The library takes non-const pointers but only reads the inputs (no
  // clearing flags are set).
  ctx.pwd = static_cast<uint8_t *>(const_cast<void *>(password));
  ctx.pwdlen = static_cast<uint32_t>(password_len);
  ctx.salt = static_cast<uint8_t *>(const_cast<void *>(salt));
  ctx.saltlen = static_cast<uint32_t>(salt_len);
  ctx.secret = static_cast<uint8_t *>(const_cast<void *>(secret));
  ctx.secretlen = static_cast<uint32_t>(secret_len);
  ctx.ad = static_cast<uint8_t *>(const_cast<void *>(ad));
  ctx.adlen = static_cast<uint32_t>(ad_len);
  ctx.t_cost = t;
  ctx.m_cost = m_kib;
  ctx.lanes = p;
  // The lanes enter into the result; the threads affect only the speed.
  ctx.threads = p;
  ctx.version = ARGON2_VERSION_13;
  ctx.flags = ARGON2_DEFAULT_FLAGS;
  // The casts above may have cut a length short. This test must stay ahead of argon2id_ctx, so
  // that no shortened length is used.
  if (password_len > UINT32_MAX || salt_len > UINT32_MAX || secret_len > UINT32_MAX ||
      ad_len > UINT32_MAX || out_len > UINT32_MAX) {
    tev_err_push(estack, -1, "%s: Argon2id input too long", TEV_LOC);
    return 1;
  }
  const int rc = argon2id_ctx(&ctx);
  if (rc != ARGON2_OK) {
    // Clears whatever was written, so a caller that misses the error does not hold part of a key.
    OPENSSL_cleanse(out, out_len);
    tev_err_push(estack, -1, "%s: argon2id_ctx() fails; %s", TEV_LOC, argon2_error_message(rc));
    return 1;
  }
  return 0;
}

int tev_pw_kdf_derive(const tev_pw_kdf_params *params, const char *password, size_t password_len,
                      unsigned char *key, size_t len, tev_el_estack *estack) {
  TEV_ASSERT(params && key && estack);
  // Four bytes is the shortest output Argon2 allows.
  TEV_ASSERT(len >= 4 && len <= 64);
  // The parameters may not have come through the parser, so the limits are checked again before
  // memory and time are spent.
  if (!in_limits(params->m_kib, params->t, params->p) ||
      params->salt_len < TEV_PW_KDF_MIN_SALT || params->salt_len > TEV_PW_KDF_MAX_SALT) {
    tev_err_push(estack, -1, "%s: Argon2id parameters out of range", TEV_LOC);
    return 1;
  }
  // A null password counts as empty, whatever password_len says. Argon2 mixes the output length
  // into the hash, so a key of 16 bytes is not the start of the 32-byte key from the same input.
  if (tev_pw_kdf_argon2id(password ? password : "", password ? password_len : 0, params->salt,
                          params->salt_len, nullptr, 0, nullptr, 0, params->t, params->m_kib,
                          params->p, key, len, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_pw_kdf_argon2id() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
