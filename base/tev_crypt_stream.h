#pragma once
// Cipher streams: the one object through which data files, enciphered blocks,
// list packages and key rings are enciphered and deciphered. A stream is of one
// kind (RC4, AES-128-CBC or none), keeps its cipher state across calls and may
// carry a key-generation pool.
//
// Calling order:
//   RC4, none: new, init(key), process ... (the RC4 keystream runs on across
//     calls; keying again restarts it).
//   AES: new (flag 0x2 to encipher), init(key, 16) stores the key,
//     init_iv(iv or null for a random one), init(null, 0) sets the cipher up,
//     process(in) ..., process(null) finishes (padding) and discards the IV.
//     For the next message: init_iv, init(null, 0) again. When an IV is set,
//     init(key) sets the cipher up at once.
//
// Keys and IVs are never printed by the stream or by its users, whatever
// flags the stream carries.

#include <cstdint>

struct tev_el_estack;
struct tev_md5_ctx;

// Cipher kinds (the number given to tev_crypt_stream_new).
enum {
  TEV_CRYPT_STREAM_RC4 = 0,
  TEV_CRYPT_STREAM_AES = 1,
  TEV_CRYPT_STREAM_NONE = 2,
};

// Stream flags.
enum : unsigned {
  TEV_CRYPT_STREAM_FL_KEYGEN = 0x1,   // keep a key-generation pool
  TEV_CRYPT_STREAM_FL_ENCRYPT = 0x2,  // AES enciphers (else deciphers); RC4, none ignore it
  TEV_CRYPT_STREAM_FL_DEBUG = 0x4,    // kept for callers; never makes anything print secrets
};

constexpr int TEV_CRYPT_STREAM_AES_BLOCKSIZE = 16;  // AES block, key and IV length
constexpr int TEV_CRYPT_STREAM_KEYGEN_SIZE = 16;    // length of a generated key

struct tev_crypt_stream;

using tev_crypt_stream_new_fn = void *(*)(tev_crypt_stream *);
using tev_crypt_stream_free_fn = void (*)(void *);
using tev_crypt_stream_init_fn = int (*)(tev_crypt_stream *, const char *key, unsigned len);
using tev_crypt_stream_process_fn = int (*)(tev_crypt_stream *, const char *in, int in_len,
                                            char *out, unsigned *out_len);
using tev_crypt_stream_name_fn = const char *(*)();
using tev_crypt_stream_init_iv_fn = const unsigned char *(*)(tev_crypt_stream *,
                                                             const char *iv, int len);

struct tev_crypt_stream {
  void *state;          // the kind's cipher state
  tev_md5_ctx *md5p;    // key-generation pool, null without flag 0x1
  uint32_t flags;       // flags given at creation
  unsigned char *key;   // AES: copy of the 16-byte key once keyed; else null
  tev_crypt_stream_new_fn f_new;
  tev_crypt_stream_free_fn f_free;
  tev_crypt_stream_init_fn f_init;
  tev_crypt_stream_process_fn f_process;
  tev_crypt_stream_name_fn f_name;
  tev_crypt_stream_init_iv_fn f_init_iv;
  int cipher;              // kind number
  tev_el_estack *estack;   // every failure of the stream's operations goes here
};

// New stream of kind 0 (RC4), 1 (AES-128-CBC) or 2 (none); null on failure.
// estack must not be null.
tev_crypt_stream *tev_crypt_stream_new(int cipher, unsigned flags, tev_el_estack *estack);
// Frees the stream, its state, pool and key copy (wiped first); null accepted. Returns 0.
int tev_crypt_stream_free(tev_crypt_stream *p);

// Keys the stream. Passphrase rule: a non-null key shorter than 16 bytes is
// replaced by its MD5 digest; so is a key longer than 16 bytes for AES (which
// takes exactly 16). RC4 uses a key of 16 or more bytes unchanged. Null key
// with AES: set the cipher up with the stored key and the current IV.
int tev_crypt_stream_init(tev_crypt_stream *p, const char *key, unsigned len);

// Runs one buffer through the cipher. *out_len holds the capacity of out on
// entry and the number of bytes written on return. RC4 and none need a
// capacity of at least in_len; AES needs in_len + 16 (16 for the final call).
// AES: a null in finishes the cipher (padding on enciphering, padding check on
// deciphering). 0 on success; a failure leaves the keystream where it was.
int tev_crypt_stream_process(tev_crypt_stream *p, const char *in, int in_len, char *out,
                             unsigned *out_len);

// "rc4", "aes" or "none".
const char *tev_crypt_stream_name(tev_crypt_stream *p);
// Sets the IV (16 bytes) or, with a null iv, a random one (len not read). Returns
// the stream's IV, valid until the next final or free; null for RC4 and none
// and on failure.
const unsigned char *tev_crypt_stream_init_iv(tev_crypt_stream *p, const char *iv, int len);
int tev_crypt_stream_get_cipher(tev_crypt_stream *p);

// Fills out with a new random 16-byte key (the operating system's random
// source). The stream must have a pool (asserted). 0 on success.
int tev_crypt_stream_keygen(tev_crypt_stream *p, unsigned char out[TEV_CRYPT_STREAM_KEYGEN_SIZE]);
// Feeds bytes into the pool; nothing without one.
void tev_crypt_stream_md5_update(tev_crypt_stream *p, const char *data, int len);
// Feeds the fixed salt into the pool when there is one. Returns 0.
int tev_crypt_stream_keygen_add_seed_sysdep(tev_crypt_stream *p, tev_el_estack *estack);

// Key bytes of a text of hexadecimal digits (two per byte, at most 64 digits),
// in a per-thread 32-byte buffer (ready for tev_crypt_stream_init with
// strlen(hex) / 2); null with "not a valid ascii key" otherwise.
const char *tev_crypt_stream_keygen_ascii2key(const char *hex, tev_el_estack *estack);
// 16 bytes as 32 lower-case hexadecimal digits, in a per-thread buffer shared
// with tev_crypt_stream_md5_str.
const char *tev_crypt_stream_md5_hex(const unsigned char data[16]);
// MD5 of the text's bytes as 32 lower-case hexadecimal digits (same buffer).
const char *tev_crypt_stream_md5_str(const char *text);
