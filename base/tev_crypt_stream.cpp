/*
 * Encrypts, decrypts or just copies data piece by piece behind one interface. tev_crypt_stream_new
 * picks a row of functions from a table, and the public calls pass through to them, with the
 * passphrase rule and the key-generation pool handled on the way. For AES a message needs a key,
 * an IV and then an init call that brings both into the cipher context; process is called with
 * data and finally with a null input, which closes the message. Errors go to the error stack given
 * at creation.
 */
#include "tev_crypt_stream.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "tev_estack.h"
#include "tev_md5.h"
#include "tev_mem.h"
#include "tev_rc4.h"
#include "tev_secret_mem.h"

namespace {

// AES-128 has keys, blocks and IVs of the same 16 bytes, so this one constant serves for all
// three.
constexpr int kBlock = TEV_CRYPT_STREAM_AES_BLOCKSIZE;

// Wipes and frees a buffer of n bytes.
void wipe_free(void *p, size_t n) {
  if (!p) return;
  // OPENSSL_cleanse is not optimised away, as a memset just before a free may be. n must be the
  // allocated size.
  OPENSSL_cleanse(p, n);
  tev_free(p);
}

// Checks shared by the kinds that write exactly in_len bytes.
int check_copy_args(tev_crypt_stream *p, const char *loc, const char *in, int in_len,
                    char *out, const unsigned *out_len) {
  if (!out_len) {
    tev_err_push(p->estack, -1, "%s: dest buffer size must be passed", loc);
    return 1;
  }
  // Null pointers are accepted for an empty input. Negative lengths must be ruled out here, before
  // the cast to unsigned below.
  if (in_len < 0 || (in_len > 0 && (!in || !out))) {
    tev_err_push(p->estack, -1, "%s: invalid source buffer (%d bytes)", loc, in_len);
    return 1;
  }
  if (*out_len < static_cast<unsigned>(in_len)) {
    tev_err_push(p->estack, -1,
                 "%s: dest buffer size must be at least equal to source buffer (%ld/%ld)\n", loc,
                 static_cast<long>(*out_len), static_cast<long>(in_len));
    return 1;
  }
  return 0;
}

// ---- RC4 -------------------------------------------------------------------

struct Rc4State {
  tev_rc4 rc4;
  bool keyed;
};

// The states hold the key schedule: in the memory kept out of core dumps.
void *rc4_new(tev_crypt_stream *) { return tev_secret_malloc(sizeof(Rc4State)); }

void rc4_free(void *state) { wipe_free(state, sizeof(Rc4State)); }

int rc4_init(tev_crypt_stream *p, const char *key, unsigned len) {
  auto *s = static_cast<Rc4State *>(p->state);
  if (!key || !len) {
    tev_err_push(p->estack, -1, "%s: RC4 needs a key of at least one byte", TEV_LOC);
    return 1;
  }
  // Starts the key stream from its beginning, so a new message under the same key needs a new init
  // with that key.
  tev_rc4_setkey(&s->rc4, reinterpret_cast<const unsigned char *>(key), len);
  s->keyed = true;
  return 0;
}

// Encrypting and decrypting are the same operation in RC4. The key stream runs on from call to
// call, so both sides must process the bytes in the same order, but may cut them into different
// pieces.
int rc4_process(tev_crypt_stream *p, const char *in, int in_len, char *out, unsigned *out_len) {
  auto *s = static_cast<Rc4State *>(p->state);
  if (check_copy_args(p, TEV_LOC, in, in_len, out, out_len)) return 1;
  if (!s->keyed) {
    tev_err_push(p->estack, -1, "%s: stream not keyed", TEV_LOC);
    return 1;
  }
  if (in_len)
    tev_rc4_crypt(&s->rc4, reinterpret_cast<const unsigned char *>(in),
                  reinterpret_cast<unsigned char *>(out), static_cast<unsigned>(in_len));
  *out_len = static_cast<unsigned>(in_len);
  return 0;
}

const char *rc4_name() { return "rc4"; }

// For kinds without an IV. Null is no failure here, and nothing is pushed on the error stack.
const unsigned char *no_iv(tev_crypt_stream *, const char *, int) { return nullptr; }

// ---- none ------------------------------------------------------------------

void *none_new(tev_crypt_stream *) { return tev_calloc(1, 1); }

void none_free(void *state) { tev_free(state); }

int none_init(tev_crypt_stream *, const char *, unsigned) { return 0; }

int none_process(tev_crypt_stream *p, const char *in, int in_len, char *out, unsigned *out_len) {
  if (check_copy_args(p, TEV_LOC, in, in_len, out, out_len)) return 1;
  // memmove allows in and out to overlap. The length test keeps null pointers of an empty input
  // away from it.
  if (in_len) memmove(out, in, static_cast<size_t>(in_len));
  *out_len = static_cast<unsigned>(in_len);
  return 0;
}

const char *none_name() { return "none"; }

// ---- AES-128-CBC -------------------------------------------------------------

struct AesState {
  EVP_CIPHER_CTX *ctx;  // made when the cipher is first set up
  unsigned char *iv;    // 16 bytes while a message is open, else null
  // The key and direction ctx was last set up with: a new message under the
  // same key only needs the new IV (no second key schedule).
  bool keyed;
  int keyed_enc;
  unsigned char keyed_key[16];
};

// AES-128-CBC of the default provider, fetched once: OpenSSL 3 looks the
// cipher up again on every initialisation given EVP_aes_128_cbc().
const EVP_CIPHER *aes_128_cbc() {
  // Initialised once, even with several threads, and kept for the life of the process. If the
  // fetch fails, the built-in cipher is used and the fetch error is cleared from OpenSSL's queue.
  static const EVP_CIPHER *cipher = [] {
    const EVP_CIPHER *c = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    if (!c) {
      ERR_clear_error();
      c = EVP_aes_128_cbc();
    }
    return c;
  }();
  return cipher;
}

// aes_init and aes_process test ctx, iv and keyed before anything has set them, so this too relies
// on zeroed memory.
void *aes_new(tev_crypt_stream *) { return tev_secret_malloc(sizeof(AesState)); }

void aes_free(void *state) {
  auto *s = static_cast<AesState *>(state);
  if (!s) return;
  EVP_CIPHER_CTX_free(s->ctx);
  wipe_free(s->iv, kBlock);
  OPENSSL_cleanse(s->keyed_key, sizeof s->keyed_key);
  tev_free(s);
}

// May be called before or after aes_init_iv. Without an IV it only stores the key; with one it
// sets up ctx. After a key-only call, another call, which may pass a null key, must therefore
// follow aes_init_iv.
int aes_init(tev_crypt_stream *p, const char *key, unsigned len) {
  auto *s = static_cast<AesState *>(p->state);
  if (key) {
    if (len != kBlock) {
      tev_err_push(p->estack, -1, "%s: support only %d byte (%d bit) keys", TEV_LOC, kBlock,
                   8 * kBlock);
      return 1;
    }
    // p->key belongs to the stream, is reused for later keys, and is wiped and freed by
    // tev_crypt_stream_free.
    if (!p->key) p->key = static_cast<unsigned char *>(tev_secret_malloc(kBlock));
    memcpy(p->key, key, kBlock);
  } else if (!p->key && !s->ctx) {
    tev_err_push(p->estack, -1, "%s: NULL key / NULL ctx", TEV_LOC);
    return 1;
  }
  if (!s->iv) return 0;
  if (!s->ctx && !(s->ctx = EVP_CIPHER_CTX_new())) {
    tev_err_push(p->estack, -1, "%s: EVP_CIPHER_CTX_new() fails", TEV_LOC);
    return 1;
  }
  int enc = (p->flags & TEV_CRYPT_STREAM_FL_ENCRYPT) ? 1 : 0;
  // CRYPTO_memcmp takes the same time wherever the keys differ. The direction must match too, as
  // AES uses different key schedules for the two.
  if (s->keyed && s->keyed_enc == enc && CRYPTO_memcmp(s->keyed_key, p->key, kBlock) == 0) {
    // Null cipher and key keep what ctx already has and only start again with the new IV. If that
    // fails, the full setup below is tried.
    if (EVP_CipherInit_ex(s->ctx, nullptr, nullptr, nullptr, s->iv, enc) == 1) return 0;
    ERR_clear_error();
  }
  // Cleared first, so that a failed setup leaves no claim that ctx matches keyed_key.
  s->keyed = false;
  EVP_CIPHER_CTX_reset(s->ctx);
  if (EVP_CipherInit_ex(s->ctx, aes_128_cbc(), nullptr, p->key, s->iv, enc) != 1) {
    ERR_clear_error();
    tev_err_push(p->estack, -1, "%s: EVP_CipherInit_ex() fails", TEV_LOC);
    return 1;
  }
  s->keyed = true;
  s->keyed_enc = enc;
  memcpy(s->keyed_key, p->key, kBlock);
  return 0;
}

// A non-null in adds data, a null in finishes the message. An update may produce 0 bytes, since
// CBC only gives out whole blocks and keeps the rest in ctx.
int aes_process(tev_crypt_stream *p, const char *in, int in_len, char *out, unsigned *out_len) {
  auto *s = static_cast<AesState *>(p->state);
  if (!s->ctx || !s->iv) {
    tev_err_push(p->estack, -1, "%s: out of sync (%p/%p)", TEV_LOC,
                 static_cast<void *>(s->iv), static_cast<void *>(s->ctx));
    return 1;
  }
  if (!out_len || !out) {
    tev_err_push(p->estack, -1, "%s: dest buffer size must be passed", TEV_LOC);
    return 1;
  }
  if (in && in_len < 0) {
    tev_err_push(p->estack, -1, "%s: invalid source buffer (%d bytes)", TEV_LOC, in_len);
    return 1;
  }
  // An update writes at most in_len + 15 bytes, the final at most one block.
  unsigned need = static_cast<unsigned>(in ? in_len : 0) + kBlock;
  // Checked beforehand because the EVP calls are not told the size of out. 100 bytes of input need
  // room for 116, the final call for 16.
  if (*out_len < need) {
    tev_err_push(p->estack, -1, "%s: dest buffer size must be at least %u bytes (%u given)",
                 TEV_LOC, need, *out_len);
    return 1;
  }
  int n = 0;
  auto *o = reinterpret_cast<unsigned char *>(out);
  if (in) {
    if (EVP_CipherUpdate(s->ctx, o, &n, reinterpret_cast<const unsigned char *>(in), in_len) != 1) {
      ERR_clear_error();
      tev_err_push(p->estack, -1, "%s: EVP_CipherUpdate() fails", TEV_LOC);
      return 1;
    }
  } else {
    // With OpenSSL's default padding, encryption writes the last padded block here, and decryption
    // fails if the padding found is wrong. On failure the IV stays in place and the message counts
    // as open.
    if (EVP_CipherFinal_ex(s->ctx, o, &n) != 1) {
      ERR_clear_error();
      tev_err_push(p->estack, -1, "%s: EVP_CipherFinal_ex() fails", TEV_LOC);
      return 1;
    }
    // Dropping the IV closes the message: aes_process refuses further calls until aes_init_iv has
    // supplied a new one.
    wipe_free(s->iv, kBlock);
    s->iv = nullptr;
  }
  *out_len = static_cast<unsigned>(n);
  return 0;
}

const char *aes_name() { return "aes"; }

// Takes the given IV or, for null, draws a random one. The result points into the stream's own
// state and is valid only until the message is finished, another IV is set or the stream is freed;
// a caller that has to pass it on must copy it before.
const unsigned char *aes_init_iv(tev_crypt_stream *p, const char *iv, int len) {
  auto *s = static_cast<AesState *>(p->state);
  auto *buf = static_cast<unsigned char *>(tev_malloc(kBlock));
  if (iv) {
    if (len != kBlock) {
      tev_err_push(p->estack, -1, "%s: IV len must be %d", TEV_LOC, kBlock);
      tev_free(buf);
      return nullptr;
    }
    memcpy(buf, iv, kBlock);
  } else if (RAND_bytes(buf, kBlock) != 1) {
    ERR_clear_error();
    tev_err_push(p->estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
    tev_free(buf);
    return nullptr;
  }
  // The old IV is replaced only after the new one is complete, so a failed call leaves the state
  // as it was.
  wipe_free(s->iv, kBlock);
  s->iv = buf;
  return buf;
}

// ---- kinds -------------------------------------------------------------------

struct Kind {
  tev_crypt_stream_new_fn f_new;
  tev_crypt_stream_free_fn f_free;
  tev_crypt_stream_init_fn f_init;
  tev_crypt_stream_process_fn f_process;
  tev_crypt_stream_name_fn f_name;
  tev_crypt_stream_init_iv_fn f_init_iv;
};

// Indexed by the cipher number (0 rc4, 1 aes, 2 none), so the order is tied to constants such as
// TEV_CRYPT_STREAM_AES.
constexpr Kind kKinds[] = {
    {rc4_new, rc4_free, rc4_init, rc4_process, rc4_name, no_iv},
    {aes_new, aes_free, aes_init, aes_process, aes_name, aes_init_iv},
    {none_new, none_free, none_init, none_process, none_name, no_iv},
};

// Salt fed into every key-generation pool.
constexpr char kSalt[] = "Grindelmaus";

// 32 hex digits and the final zero.
thread_local char t_hex[33];
// The key bytes of the last text of hex digits, per thread, in the memory
// kept out of core dumps.
constexpr size_t kHexKeyBytes = 32;
// Gets its memory on the first use in a thread and gives it back when the thread ends.
struct HexKeyBytes {
  char *bytes = nullptr;
  ~HexKeyBytes() { tev_secret_free(bytes); }
  char *get() {
    if (!bytes) bytes = static_cast<char *>(tev_secret_malloc(kHexKeyBytes));
    return bytes;
  }
};
thread_local HexKeyBytes t_key;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

tev_crypt_stream *tev_crypt_stream_new(int cipher, unsigned flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *p = static_cast<tev_crypt_stream *>(tev_calloc(1, sizeof(tev_crypt_stream)));
  p->cipher = cipher;
  p->estack = estack;
  if (cipher < 0 || cipher >= static_cast<int>(sizeof kKinds / sizeof kKinds[0])) {
    tev_err_push(estack, -1, "%s: unknown cypher %d", TEV_LOC, cipher);
    // A plain free is enough up to the pool's creation, as neither key nor pool exists yet; later
    // failures go through tev_crypt_stream_free.
    tev_free(p);
    return nullptr;
  }
  const Kind &k = kKinds[cipher];
  p->f_new = k.f_new;
  p->f_free = k.f_free;
  p->f_init = k.f_init;
  p->f_process = k.f_process;
  p->f_name = k.f_name;
  p->f_init_iv = k.f_init_iv;
  p->state = p->f_new(p);
  if (!p->state) {
    tev_err_push(estack, -1, "%s: f_new fails", TEV_LOC);
    tev_free(p);
    return nullptr;
  }
  p->flags = flags;
  if (!(flags & TEV_CRYPT_STREAM_FL_KEYGEN)) return p;

  p->md5p = tev_md5_new();
  time_t now = time(nullptr);
  if (now == static_cast<time_t>(-1)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("time()"));
    tev_crypt_stream_free(p);
    return nullptr;
  }
  tev_crypt_stream_md5_update(p, reinterpret_cast<const char *>(&now), sizeof now);
  // Takes in the raw bytes of the structure, pointers included, so the pool differs with the
  // memory addresses.
  tev_crypt_stream_md5_update(p, reinterpret_cast<const char *>(p), sizeof *p);
  const char *name = p->f_name();
  tev_crypt_stream_md5_update(p, name, static_cast<int>(strlen(name)));
  tev_crypt_stream_keygen_add_seed_sysdep(p, estack);
  return p;
}

int tev_crypt_stream_free(tev_crypt_stream *p) {
  if (!p) return 0;
  // The state is null only if creation stopped early, and f_free is set whenever the state is.
  if (p->state) p->f_free(p->state);
  tev_md5_free(p->md5p);
  wipe_free(p->key, kBlock);
  tev_free(p);
  return 0;
}

int tev_crypt_stream_init(tev_crypt_stream *p, const char *key, unsigned len) {
  TEV_ASSERT(p);
  // Passphrase rule: short passphrases (and, for AES, long ones) become their
  // MD5 digest; RC4 keeps a long key as it is, as its old files were keyed so.
  bool digest = key && (len < 16 || (len > 16 && p->cipher == TEV_CRYPT_STREAM_AES));
  if (!digest) return p->f_init(p, key, len);
  unsigned char md[16];
  tev_md5_ctx ctx;
  tev_md5_init(&ctx);
  tev_md5_update(&ctx, key, len);
  tev_md5_final(md, &ctx);
  int rc = p->f_init(p, reinterpret_cast<const char *>(md), sizeof md);
  // The digest is the actual cipher key, so it must not stay on the stack.
  OPENSSL_cleanse(md, sizeof md);
  return rc;
}

int tev_crypt_stream_process(tev_crypt_stream *p, const char *in, int in_len, char *out,
                             unsigned *out_len) {
  TEV_ASSERT(p);
  int rc = p->f_process(p, in, in_len, out, out_len);
  // The pool takes what the stream produced.
  if (!rc && p->md5p && out_len && *out_len) {
    // Takes no more than in_len bytes even if the cipher gave out more: 5 bytes that complete an
    // AES block yield 16, of which 5 go into the pool. With a negative in_len, possible when
    // finishing AES, all of the output is taken.
    unsigned n = in_len >= 0 && static_cast<unsigned>(in_len) < *out_len
                     ? static_cast<unsigned>(in_len) : *out_len;
    tev_crypt_stream_md5_update(p, out, static_cast<int>(n));
  }
  return rc;
}

const char *tev_crypt_stream_name(tev_crypt_stream *p) {
  TEV_ASSERT(p);
  return p->f_name();
}

const unsigned char *tev_crypt_stream_init_iv(tev_crypt_stream *p, const char *iv, int len) {
  TEV_ASSERT(p);
  return p->f_init_iv(p, iv, len);
}

int tev_crypt_stream_get_cipher(tev_crypt_stream *p) {
  TEV_ASSERT(p);
  return p->cipher;
}

// Only for streams created with TEV_CRYPT_STREAM_FL_KEYGEN; others have no pool and fail the
// assertion.
int tev_crypt_stream_keygen(tev_crypt_stream *p, unsigned char out[TEV_CRYPT_STREAM_KEYGEN_SIZE]) {
  TEV_ASSERT(p);
  TEV_ASSERT(p->md5p);
  // The pool is finished as before (it goes on from the cleared context), but
  // the key itself comes from the operating system's random source.
  tev_md5_final(out, p->md5p);
  if (RAND_bytes(out, TEV_CRYPT_STREAM_KEYGEN_SIZE) != 1) {
    ERR_clear_error();
    // out still holds the pool's digest at this point; wiping it keeps that from being used as a
    // key.
    OPENSSL_cleanse(out, TEV_CRYPT_STREAM_KEYGEN_SIZE);
    tev_err_push(p->estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tev_crypt_stream_md5_update(tev_crypt_stream *p, const char *data, int len) {
  // Does nothing without a pool, so callers need not check for one.
  if (!p || !p->md5p || len <= 0) return;
  tev_md5_update(p->md5p, data, static_cast<unsigned>(len));
}

int tev_crypt_stream_keygen_add_seed_sysdep(tev_crypt_stream *p, tev_el_estack *) {
  // sizeof counts the final zero, so 12 bytes go in.
  tev_crypt_stream_md5_update(p, kSalt, sizeof kSalt);
  return 0;
}

// Turns pairs of hex digits into bytes: "1aF0" gives 0x1a and 0xf0. The result carries neither
// length nor terminator; the caller has to take half the number of digits. The next call on the
// same thread overwrites it.
const char *tev_crypt_stream_keygen_ascii2key(const char *hex, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  // Null is given the odd length 1, so it fails the check below without a branch of its own.
  size_t len = hex ? strlen(hex) : 1;
  char *key = t_key.get();
  bool ok = len % 2 == 0 && len <= 2 * kHexKeyBytes;
  for (size_t n = 0; ok && n < len; n += 2) {
    int hi = hex_digit(hex[n]), lo = hex_digit(hex[n + 1]);
    ok = hi >= 0 && lo >= 0;
    if (ok) key[n / 2] = static_cast<char>(hi << 4 | lo);
  }
  if (!ok) {
    // Also removes the bytes converted before a bad digit turned up, and any earlier key in the
    // buffer.
    OPENSSL_cleanse(key, kHexKeyBytes);
    tev_err_push(estack, -1, "%s: not a valid ascii key", TEV_LOC);
    return nullptr;
  }
  return key;
}

const char *tev_crypt_stream_md5_hex(const unsigned char data[16]) {
  TEV_ASSERT(data);
  // Each call writes two digits and a zero, which the next one overwrites; the last zero lands in
  // t_hex[32].
  for (int n = 0; n < 16; ++n) snprintf(t_hex + 2 * n, 3, "%02x", data[n]);
  return t_hex;
}

const char *tev_crypt_stream_md5_str(const char *text) {
  unsigned char md[16];
  tev_md5_ctx ctx;
  tev_md5_init(&ctx);
  if (text) tev_md5_update(&ctx, text, static_cast<unsigned>(strlen(text)));
  tev_md5_final(md, &ctx);
  // The text lies in the same per-thread buffer that tev_crypt_stream_md5_hex uses, so two results
  // cannot be held at once without copying.
  return tev_crypt_stream_md5_hex(md);
}
