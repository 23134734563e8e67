/*
 * Runs RSA-OAEP jobs on a container and carries their results as text. Sealing and unsealing share
 * rsa_run, which loads the PEM key, lets libcrypto write into a fresh buffer and gives that buffer
 * to the container only on success. To pass a sealed result on, tev_crypt_rsa_container_to_base64
 * encodes out, and tev_crypt_rsa_base64_to_container decodes such a text into in of a new
 * container, which needs its key file and type before it can be unsealed.
 */
#include "tev_rsa.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "tev_base64.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"

namespace {

// libcrypto's text for the oldest error of this thread; the queue is emptied.
std::string ssl_error_text() {
  char buf[256];
  unsigned long e = ERR_get_error();
  ERR_error_string_n(e, buf, sizeof buf);
  ERR_clear_error();
  return buf;
}

// Key files carry no password: never ask for one on a terminal.
int no_password(char *, int, int, void *) { return -1; }

enum class Op { seal, unseal };

// A failed job has no result.
int no_result(tev_crypt_rsa_container *c) {
  // An earlier result is dropped as well, so a container used for a second job cannot show the
  // first job's bytes after a failure.
  free(c->out);
  c->out = nullptr;
  c->out_len = -1;
  return 1;
}

int rsa_run(tev_crypt_rsa_container *c, Op op, tev_el_estack *estack) {
  TEV_ASSERT(c);
  TEV_ASSERT(c->key_file);
  TEV_ASSERT(c->key_type);
  TEV_ASSERT(c->in);
  if (op == Op::seal) TEV_ASSERT(c->in_len);
  TEV_ASSERT(estack);

  OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
  EVP_PKEY *key = load_key(c->key_file, c->key_type, estack);
  if (!key) {
    tev_err_push(estack, -1, "%s: Loading RSA key failed", TEV_LOC);
    return no_result(c);
  }

  // The most bytes one operation can write: 256 for a 2048-bit key. Sealing fills them all;
  // unsealing gives at most 256 - 2 * 20 - 2 = 214, because OAEP with SHA-1 takes the rest.
  size_t size = static_cast<size_t>(EVP_PKEY_get_size(key));
  auto *out = static_cast<unsigned char *>(calloc(size ? size : 1, 1));
  if (!out) {
    if (op == Op::seal)
      tev_err_push(estack, -1, "%s: Failed to allocate memory: %s", TEV_LOC, strerror(errno));
    else
      tev_err_push(estack, -1, "%s: Failed to allocate memory: %m", TEV_LOC);
    EVP_PKEY_free(key);
    return no_result(c);
  }

  // RSA-OAEP with SHA-1 and MGF1-SHA-1 and an empty label: libcrypto's
  // classic OAEP form, set explicitly so the sealed bytes stay compatible.
  size_t n = size;
  bool ok = false;
  // A negative in_len gets past the assertions, skips libcrypto here and ends as a failed job,
  // since ok is still false.
  if (c->in_len >= 0) {
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new(key, nullptr);
    // The order matters: the operation is initialised first, then the padding is set, and only
    // then the OAEP digests, which libcrypto accepts for OAEP padding alone. The chain stops at
    // the first step that does not return 1. n goes in as the buffer's capacity and comes out as
    // the number of bytes written.
    ok = ctx &&
         (op == Op::seal ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1 &&
         EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
         EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) == 1 &&
         (op == Op::seal
              ? EVP_PKEY_encrypt(ctx, out, &n, c->in, static_cast<size_t>(c->in_len))
              : EVP_PKEY_decrypt(ctx, out, &n, c->in, static_cast<size_t>(c->in_len))) == 1;
    EVP_PKEY_CTX_free(ctx);
  }
  EVP_PKEY_free(key);
  if (!ok) {
    tev_err_push(estack, -1, "%s: Failed to encrypt byte stream: %s", TEV_LOC,
                 ssl_error_text().c_str());
    // A failed unsealing may have left part of the secret in the buffer, so all of it is wiped,
    // not just n bytes.
    OPENSSL_cleanse(out, size);
    free(out);
    return no_result(c);
  }
  // The container owns the new buffer from here on; in stays as it was.
  free(c->out);
  c->out = out;
  c->out_len = static_cast<int>(n);
  return 0;
}

}  // namespace

EVP_PKEY *load_key(const char *filename, int type, tev_el_estack *estack) {
  TEV_ASSERT(filename);
  TEV_ASSERT(type);
  TEV_ASSERT(estack);
  FILE *f = tev_nofollow_fopen_read(filename, nullptr);
  if (!f) {
    tev_err_push(estack, -1, "%s: Failed to open RSA key file: %s", TEV_LOC, strerror(errno));
    return nullptr;
  }
  const char *kind = type == TEV_CRYPT_RSA_PUBLIC ? "public" : "private";
  // For an enciphered private key the callback's -1 ends the read, and key comes back null like
  // that of a damaged file.
  EVP_PKEY *key = type == TEV_CRYPT_RSA_PUBLIC
                      ? PEM_read_PUBKEY(f, nullptr, no_password, nullptr)
                      : PEM_read_PrivateKey(f, nullptr, no_password, nullptr);
  fclose(f);
  if (!key) {
    tev_err_push(estack, -1, "%s: Failed to read %s key: %s", TEV_LOC, kind,
                 ssl_error_text().c_str());
    return nullptr;
  }
  // A PEM file may hold another kind of key, such as EC, which reads without error but cannot do
  // OAEP.
  if (!EVP_PKEY_is_a(key, "RSA")) {
    tev_err_push(estack, -1, "%s: Failed to read %s key: %s", TEV_LOC, kind, "not an RSA key");
    EVP_PKEY_free(key);
    return nullptr;
  }
  return key;
}

int tev_crypt_rsa_public_seal(tev_crypt_rsa_container *c, tev_el_estack *estack) {
  return rsa_run(c, Op::seal, estack);
}

int tev_crypt_rsa_private_unseal(tev_crypt_rsa_container *c, tev_el_estack *estack) {
  return rsa_run(c, Op::unseal, estack);
}

void tev_crypt_rsa_free(tev_crypt_rsa_container *c) {
  if (!c) return;
  free(c->key_file);
  c->key_file = nullptr;
  // Which of in and out holds the clear secret depends on the direction of the job, so both are
  // wiped. A length of zero or below, such as the -1 of a failed job, wipes nothing. The pointers
  // become null, so a second call does no harm.
  if (c->in) OPENSSL_cleanse(c->in, c->in_len > 0 ? static_cast<size_t>(c->in_len) : 0);
  free(c->in);
  c->in = nullptr;
  if (c->out) OPENSSL_cleanse(c->out, c->out_len > 0 ? static_cast<size_t>(c->out_len) : 0);
  free(c->out);
  c->out = nullptr;
}

char *tev_crypt_rsa_container_to_base64(const tev_crypt_rsa_container *c,
                                        tev_el_estack *estack) {
  TEV_ASSERT(c && c->out && c->out_len);
  TEV_ASSERT(estack);
  // In pieces of whole groups, so that keys of any size fit the one-shot coder.
  constexpr int piece = TEV_BASE64_BUFSIZ / 3 * 3;
  // Four characters for every three bytes begun: 256 bytes give (256 + 2) / 3 * 4 = 344, and one
  // more is allocated for the closing zero.
  size_t chars = (static_cast<size_t>(c->out_len) + 2) / 3 * 4;
  auto *text = static_cast<char *>(malloc(chars + 1));
  if (!text) {
    tev_err_push(estack, -1, "%s: Failed to allocate memory: %s", TEV_LOC, strerror(errno));
    return nullptr;
  }
  size_t o = 0;
  // As piece is a multiple of 3, only the last piece can end in padding, and the pieces join into
  // one continuous Base64 text.
  for (int n = 0; n < c->out_len; n += piece) {
    int len = c->out_len - n < piece ? c->out_len - n : piece;
    int got = 0;
    const char *b64 = tev_base64_encode(c->out + n, len, &got);
    memcpy(text + o, b64, static_cast<size_t>(got));
    o += static_cast<size_t>(got);
  }
  text[o] = 0;
  return text;
}

tev_crypt_rsa_container *tev_crypt_rsa_base64_to_container(const char *text,
                                                           tev_el_estack *estack) {
  TEV_ASSERT(estack);
  int len = 0;
  // The search for the end stops after TEV_BASE64_BUFSIZ + 1 characters, so a longer text is
  // passed with a length just over that size. A null text takes the same error path as an invalid
  // one.
  const unsigned char *bytes =
      text ? tev_base64_decode(text, static_cast<int>(strnlen(text, TEV_BASE64_BUFSIZ + 1)), &len)
           : nullptr;
  if (!bytes) {
    tev_err_push(estack, -1, "%s: not a valid Base64 text", TEV_LOC);
    return nullptr;
  }
  auto *c = static_cast<tev_crypt_rsa_container *>(calloc(1, sizeof(tev_crypt_rsa_container)));
  // An empty decoding still gets one byte, so that null means only a failed allocation and in is
  // set, as rsa_run requires.
  auto *in = static_cast<unsigned char *>(malloc(len ? static_cast<size_t>(len) : 1));
  if (!c || !in) {
    tev_err_push(estack, -1, "%s: Failed to allocate memory: %s", TEV_LOC, strerror(errno));
    free(c);
    free(in);
    return nullptr;
  }
  memcpy(in, bytes, static_cast<size_t>(len));
  // The other fields stay zero from calloc; rsa_run asserts that key_file and key_type have been
  // set.
  c->in = in;
  c->in_len = len;
  return c;
}

char *tev_crypt_rsa_hex(const unsigned char *data, int n) {
  if (n < 0 || (n && !data)) return nullptr;
  auto *text = static_cast<char *>(malloc(2 * static_cast<size_t>(n) + 1));
  if (!text) return nullptr;
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < n; ++i) {
    // High half first: 0x3c becomes '3', then 'c'.
    text[2 * i] = digits[data[i] >> 4];
    text[2 * i + 1] = digits[data[i] & 15];
  }
  text[2 * n] = 0;
  return text;
}
