/*
 * Computes a message digest piece by piece: tev_md5_init sets the start values, tev_md5_update may
 * follow with pieces of varying size, and tev_md5_final pads, writes the digest and wipes the
 * context. The three share the context, whose bit count also tells how many bytes wait in the
 * buffer, so no separate fill level is stored. Whole 64-byte blocks go through transform, and the
 * rest waits for the next call. The final step feeds its padding through tev_md5_update itself.
 */
#include "tev_md5.h"

#include <cstring>

#include "tev_mem.h"

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr unsigned kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

// n must lie between 1 and 31, since a shift by 32 is undefined; the shifts in kShift run from 4
// to 23.
inline uint32_t rotl(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// Built byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p; tev_md5_update relies on this when it passes the caller's data directly.
inline uint32_t load_le(const unsigned char *p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void store_le(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

void transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t x[16];
  for (int n = 0; n < 16; ++n) x[n] = load_le(block + 4 * n);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int n = 0; n < 64; ++n) {
    uint32_t f;
    int g;
    // n >> 4 is the round, 0 to 3, and g the message word used: n = 17 falls in round 1 and takes
    // word (85 + 1) & 15 = 6.
    switch (n >> 4) {
      case 0: f = (b & c) | (~b & d); g = n; break;
      case 1: f = (d & b) | (~d & c); g = (5 * n + 1) & 15; break;
      case 2: f = b ^ c ^ d; g = (3 * n + 5) & 15; break;
      default: f = c ^ (b | ~d); g = (7 * n) & 15; break;
    }
    // d is overwritten before a receives its old value, so it is kept in t.
    uint32_t t = d;
    d = c;
    c = b;
    b = b + rotl(a + f + kSine[n] + x[g], kShift[n]);
    a = t;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

tev_md5_ctx *tev_md5_new() {
  auto *ctx = static_cast<tev_md5_ctx *>(tev_calloc(1, sizeof(tev_md5_ctx)));
  tev_md5_init(ctx);
  return ctx;
}

void tev_md5_init(tev_md5_ctx *ctx) {
  TEV_ASSERT(ctx);
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  ctx->count[0] = ctx->count[1] = 0;
  memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void tev_md5_update(tev_md5_ctx *ctx, const char *data, unsigned len) {
  TEV_ASSERT(ctx);
  if (!len) return;
  TEV_ASSERT(data);
  auto *in = reinterpret_cast<const unsigned char *>(data);
  // Bytes waiting in the buffer: after 70 bytes the count is 560 bits, and 70 & 63 = 6.
  unsigned index = (ctx->count[0] >> 3) & 0x3f;
  uint32_t bits = uint32_t(len) << 3;
  ctx->count[0] += bits;
  // An unsigned sum smaller than its addend has wrapped, which is the carry into the high word.
  // The next line adds the three top bits of len that the shift by 3 dropped.
  if (ctx->count[0] < bits) ++ctx->count[1];
  ctx->count[1] += uint32_t(len) >> 29;

  unsigned room = 64 - index;
  unsigned n = 0;
  // With 6 bytes waiting and len 200, 58 bytes complete the buffer, two blocks are taken straight
  // from the input, and the last 14 bytes are stored at index 0.
  if (len >= room) {
    memcpy(ctx->buffer + index, in, room);
    transform(ctx->state, ctx->buffer);
    for (n = room; n + 63 < len; n += 64) transform(ctx->state, in + n);
    index = 0;
  }
  memcpy(ctx->buffer + index, in + n, len - n);
}

void tev_md5_final(unsigned char digest[16], tev_md5_ctx *ctx) {
  TEV_ASSERT(ctx && digest);
  unsigned char bits[8];
  // The length must be saved before padding, because tev_md5_update counts the padding bytes too.
  store_le(bits, ctx->count[0]);
  store_le(bits + 4, ctx->count[1]);
  static const unsigned char padding[64] = {0x80};
  unsigned index = (ctx->count[0] >> 3) & 0x3f;
  // Pads to 56 bytes modulo 64, so that the 8 length bytes end a block. At least one byte is
  // added: index 55 gives 1, index 56 gives 64.
  unsigned pad = index < 56 ? 56 - index : 120 - index;
  tev_md5_update(ctx, reinterpret_cast<const char *>(padding), pad);
  tev_md5_update(ctx, reinterpret_cast<const char *>(bits), 8);
  for (int n = 0; n < 4; ++n) store_le(digest + 4 * n, ctx->state[n]);
  // Like RFC 1321's final step: nothing of the running state is left behind.
  volatile unsigned char *v = reinterpret_cast<volatile unsigned char *>(ctx);
  for (size_t n = 0; n < sizeof *ctx; ++n) v[n] = 0;
}

void tev_md5_free(tev_md5_ctx *ctx) {
  if (!ctx) return;
  // Writes through a volatile pointer are kept even though the memory is released right after.
  volatile unsigned char *v = reinterpret_cast<volatile unsigned char *>(ctx);
  for (size_t n = 0; n < sizeof *ctx; ++n) v[n] = 0;
  tev_free(ctx);
}
