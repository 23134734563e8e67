/*
 * Converts bytes to Base64 and back, either in one call or through a stream that gathers input
 * until a block is full. One-shot coders and stream share the same two routines, encode and
 * decode_clean, and the same per-thread result buffers, so a result must be used or copied before
 * the next coding in that direction on the thread. Pushed input waits in the stream's buffer; a
 * final flush is needed to get the remainder. tev_base64_decode_text stands apart: it writes to
 * the caller's memory and keeps no state.
 */
#include "tev_base64.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tev_mem.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: 0 to 63 for its characters, -1 for other bytes, among them "=" and zero.
// Validity is tested by the sign.
constexpr std::array<signed char, 256> make_table() {
  std::array<signed char, 256> t{};
  for (auto &v : t) v = -1;
  for (int n = 0; n < 64; ++n) t[static_cast<unsigned char>(kAlphabet[n])] = static_cast<signed char>(n);
  return t;
}
constexpr std::array<signed char, 256> kValue = make_table();

// Encoded and decoded blocks per thread; the next call overwrites them.
constexpr int kEncodeBufSize = 2 * TEV_BASE64_BUFSIZ;
thread_local char t_encoded[kEncodeBufSize];
thread_local unsigned char t_decoded[TEV_BASE64_BUFSIZ];

// Encoding stream blocks: 682 groups of three bytes, so that no block but the
// last carries padding.
constexpr int kEncodeBlock = TEV_BASE64_BUFSIZ / 3 * 3;

// Writes four characters per started group of three bytes and a final zero that is not counted in
// the result. "Man" (0x4D 0x61 0x6E) gives the indexes 19, 22, 5 and 46, so "TWFu".
int encode(const unsigned char *in, int len, char *out) {
  int o = 0, n = 0;
  for (; n + 2 < len; n += 3) {
    out[o++] = kAlphabet[in[n] >> 2];
    out[o++] = kAlphabet[(in[n] & 3) << 4 | in[n + 1] >> 4];
    out[o++] = kAlphabet[(in[n + 1] & 15) << 2 | in[n + 2] >> 6];
    out[o++] = kAlphabet[in[n + 2] & 63];
  }
  // The bits missing in the last group count as zero: the single byte 0x4D gives 19 and 1 << 4 =
  // 16, so "TQ==".
  if (len - n == 1) {
    out[o++] = kAlphabet[in[n] >> 2];
    out[o++] = kAlphabet[(in[n] & 3) << 4];
    out[o++] = '=';
    out[o++] = '=';
  } else if (len - n == 2) {
    out[o++] = kAlphabet[in[n] >> 2];
    out[o++] = kAlphabet[(in[n] & 3) << 4 | in[n + 1] >> 4];
    out[o++] = kAlphabet[(in[n + 1] & 15) << 2];
    out[o++] = '=';
  }
  out[o] = 0;
  return o;
}

// Decodes len characters of the alphabet (no padding) into out; -1 when a
// lone character is left at the end (it carries no whole byte).
int decode_clean(const unsigned char *in, int len, unsigned char *out) {
  if ((len & 3) == 1) return -1;
  int o = 0, n = 0;
  for (; n + 4 <= len; n += 4) {
    // The caller must have checked each character: a -1 from kValue, cast to unsigned, would set
    // all bits of v.
    const unsigned v = static_cast<unsigned>(kValue[in[n]]) << 18 |
                       static_cast<unsigned>(kValue[in[n + 1]]) << 12 |
                       static_cast<unsigned>(kValue[in[n + 2]]) << 6 |
                       static_cast<unsigned>(kValue[in[n + 3]]);
    out[o] = static_cast<unsigned char>(v >> 16);
    out[o + 1] = static_cast<unsigned char>(v >> 8);
    out[o + 2] = static_cast<unsigned char>(v);
    o += 3;
  }
  if (len - n >= 2) {  // two or three characters: one or two bytes
    // The bits sit where a whole group has them, so the shifts stay the same: "TQ" gives 19 << 18
    // | 16 << 12, whose top byte is 0x4D. Left-over low bits are dropped unchecked.
    const unsigned v = static_cast<unsigned>(kValue[in[n]]) << 18 |
                       static_cast<unsigned>(kValue[in[n + 1]]) << 12 |
                       (len - n == 3 ? static_cast<unsigned>(kValue[in[n + 2]]) << 6 : 0u);
    out[o++] = static_cast<unsigned char>(v >> 16);
    if (len - n == 3) out[o++] = static_cast<unsigned char>(v >> 8);
  }
  return o;
}

#if defined(__SSE2__)
// Whether the 16 bytes at p all belong to the alphabet (bytes from 0x80 on are
// negative here and fall outside every range).
bool all_alphabet16(const unsigned char *p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  // The comparisons are strict, hence lo - 1 and hi + 1 to include both ends of the range.
  auto range = [&v](char lo, char hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(hi + 1))));
  };
  const __m128i ok = _mm_or_si128(
      _mm_or_si128(range('A', 'Z'), range('a', 'z')),
      _mm_or_si128(range('0', '9'), _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')),
                                                 _mm_cmpeq_epi8(v, _mm_set1_epi8('/')))));
  return _mm_movemask_epi8(ok) == 0xFFFF;
}
#endif

const char *fail(int *out_len) {
  if (out_len) *out_len = -1;
  return nullptr;
}

}  // namespace

const char *tev_base64_encode(const void *data, int len, int *out_len) {
  TEV_ASSERT((len <= TEV_BASE64_BUFSIZ));
  TEV_ASSERT(len >= 0 && (data || !len));
  // The largest input, 2048 bytes, makes 683 groups: 2732 characters and the zero, well within the
  // 4096 of t_encoded.
  int n = encode(static_cast<const unsigned char *>(data), len, t_encoded);
  if (out_len) *out_len = n;
  return t_encoded;
}

const unsigned char *tev_base64_decode(const char *text, int len, int *out_len) {
  if (!text || len < 0) return reinterpret_cast<const unsigned char *>(fail(out_len));
  auto *in = reinterpret_cast<const unsigned char *>(text);
  int count = 0;  // characters of the alphabet before the first "=" or the end
  // The length test sits inside the loop, so 2048 characters pass and only a further one fails.
  // Nothing after the first "=" is looked at.
  for (; count < len && in[count] && in[count] != '='; ++count) {
    if (kValue[in[count]] < 0 || count >= TEV_BASE64_BUFSIZ)
      return reinterpret_cast<const unsigned char *>(fail(out_len));
  }
  // "=" may only stand in the third or fourth place of a group.
  if (count < len && in[count] == '=' && (count & 3) < 2)
    return reinterpret_cast<const unsigned char *>(fail(out_len));
  int n = decode_clean(in, count, t_decoded);
  if (n < 0) return reinterpret_cast<const unsigned char *>(fail(out_len));
  // At most 2048 characters give 1536 bytes, so there is room for the zero.
  t_decoded[n] = 0;
  if (out_len) *out_len = n;
  return t_decoded;
}

tev_base64_stream *tev_base64_stream_new(int mode) {
  TEV_ASSERT(mode == TEV_BASE64_ENCODE || mode == TEV_BASE64_DECODE);
  auto *p = static_cast<tev_base64_stream *>(tev_calloc(1, sizeof(tev_base64_stream)));
  p->mode = mode;
  return p;
}

void tev_base64_stream_free(tev_base64_stream *p) { tev_free(p); }

const char *tev_base64_stream_push(tev_base64_stream *p, int ch, int *out_len) {
  TEV_ASSERT(p);
  TEV_ASSERT(p->mode == TEV_BASE64_ENCODE || p->mode == TEV_BASE64_DECODE);
  if (out_len) *out_len = 0;
  if (p->mode == TEV_BASE64_ENCODE) {
    p->buffer[p->len++] = static_cast<unsigned char>(ch);
    if (p->len < kEncodeBlock) return nullptr;
  } else {
    if (kValue[static_cast<unsigned char>(ch)] < 0) return nullptr;
    p->buffer[p->len++] = static_cast<unsigned char>(ch);
    if (p->len < TEV_BASE64_BUFSIZ) return nullptr;
  }
  // The flush sets p->len back to 0, which keeps the next push inside the buffer.
  return tev_base64_stream_flush(p, out_len);
}

const char *tev_base64_stream_push_text(tev_base64_stream *p, const char *text, int len,
                                        int *used, int *out_len) {
  TEV_ASSERT(p && used);
  TEV_ASSERT(p->mode == TEV_BASE64_DECODE);
  TEV_ASSERT(text || len <= 0);
  if (out_len) *out_len = 0;
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  // k stands in for p->len during the loops and must be stored back on both ways out.
  int i = 0, k = p->len;
  unsigned char *buf = p->buffer;
#if defined(__SSE2__)
  // Lines of Base64 are runs of alphabet characters: sixteen at a time while
  // all of them belong to it and fit.
  while (i + 16 <= len && k + 16 < TEV_BASE64_BUFSIZ && all_alphabet16(t + i)) {
    // The strict k + 16 < TEV_BASE64_BUFSIZ means this loop never fills the buffer; the last
    // character comes from the loop below, which alone hands out a full block.
    memcpy(buf + k, t + i, 16);
    i += 16;
    k += 16;
  }
#endif
  while (i < len) {
    const unsigned char c = t[i++];
    // Storing first and advancing k only for a valid character avoids a branch. k is below
    // TEV_BASE64_BUFSIZ here, so the store stays in bounds even for a dropped character.
    buf[k] = c;  // kept only when it belongs to the alphabet
    k += kValue[c] >= 0;
    if (k == TEV_BASE64_BUFSIZ) {
      // Must come before the flush, which takes the length from p->len.
      p->len = k;
      *used = i;
      return tev_base64_stream_flush(p, out_len);
    }
  }
  p->len = k;
  *used = i;
  return nullptr;
}

const char *tev_base64_stream_flush(tev_base64_stream *p, int *out_len) {
  TEV_ASSERT(p);
  TEV_ASSERT(p->mode == TEV_BASE64_ENCODE || p->mode == TEV_BASE64_DECODE);
  if (out_len) *out_len = 0;
  if (!p->len) return nullptr;
  int len = p->len;
  // Emptied before coding, so that the stream starts afresh even when decoding fails on a lone
  // final character.
  p->len = 0;
  if (p->mode == TEV_BASE64_ENCODE) {
    int n = encode(p->buffer, len, t_encoded);
    if (out_len) *out_len = n;
    return t_encoded;
  }
  int n = decode_clean(p->buffer, len, t_decoded);
  if (n < 0) return fail(out_len);
  t_decoded[n] = 0;
  if (out_len) *out_len = n;
  return reinterpret_cast<const char *>(t_decoded);
}

// Takes whole groups in a fast inner loop and falls back to single characters around anything
// outside the alphabet. After a line break between two groups k is still 0, so the fast loop
// resumes at once.
int tev_base64_decode_text(const char *text, size_t len, unsigned char *out) {
  TEV_ASSERT(text || !len);
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  size_t i = 0;
  int o = 0, k = 0;  // k characters of a group gathered in bits
  unsigned bits = 0;
  while (i < len) {
    // Between groups, whole groups of four alphabet characters at a time.
    while (k == 0 && i + 4 <= len) {
      const int a = kValue[t[i]], b = kValue[t[i + 1]], c = kValue[t[i + 2]], d = kValue[t[i + 3]];
      // One -1 makes the combined value negative, so a single test covers all four. Nothing has
      // been consumed yet; the code below takes the group character by character.
      if ((a | b | c | d) < 0) break;
      const unsigned v = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 |
                         static_cast<unsigned>(c) << 6 | static_cast<unsigned>(d);
      out[o] = static_cast<unsigned char>(v >> 16);
      out[o + 1] = static_cast<unsigned char>(v >> 8);
      out[o + 2] = static_cast<unsigned char>(v);
      o += 3;
      i += 4;
    }
    if (i >= len) break;
    const int v = kValue[t[i++]];
    if (v < 0) continue;
    bits = bits << 6 | static_cast<unsigned>(v);
    if (++k == 4) {
      out[o] = static_cast<unsigned char>(bits >> 16);
      out[o + 1] = static_cast<unsigned char>(bits >> 8);
      out[o + 2] = static_cast<unsigned char>(bits);
      o += 3;
      bits = 0;
      k = 0;
    }
  }
  // The whole groups before the lone character have already been written to out by now.
  if (k == 1) return -1;
  // Two characters hold 12 bits, of which the low 4 are surplus; three hold 18 with 2 surplus.
  // "TWE" gathers 79236: >> 10 gives 77 and >> 2 gives 97 in the low byte, so "Ma".
  if (k == 2) {
    out[o++] = static_cast<unsigned char>(bits >> 4);
  } else if (k == 3) {
    out[o++] = static_cast<unsigned char>(bits >> 10);
    out[o++] = static_cast<unsigned char>(bits >> 2);
  }
  return o;
}
