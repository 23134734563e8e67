// Feeds arbitrary text to the one-shot and the streaming Base64 decoders, and
// checks that encoding the input (one-shot and streaming) decodes back to it.
// Nothing may end the program.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tev_base64.h"

namespace {

void check(bool ok, const char *what) {
  if (!ok) {
    fprintf(stderr, "%s\n", what);
    abort();
  }
}

std::string stream_code(int mode, const std::string &in) {
  tev_base64_stream *c = tev_base64_stream_new(mode);
  std::string out;
  int len = 0;
  for (char ch : in)
    if (const char *b = tev_base64_stream_push(c, static_cast<unsigned char>(ch), &len))
      out.append(b, static_cast<size_t>(len));
  const char *b = tev_base64_stream_flush(c, &len);
  if (b) out.append(b, static_cast<size_t>(len));
  tev_base64_stream_free(c);
  return b || len == 0 ? out : std::string("<lone>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string input(reinterpret_cast<const char *>(data), size);

  // Decoding outside text.
  int n = 0;
  const unsigned char *dec = tev_base64_decode(input.data(), static_cast<int>(size), &n);
  check((dec != nullptr) == (n >= 0) && n <= TEV_BASE64_BUFSIZ, "one-shot decode result");
  if (dec) {
    std::string bytes(reinterpret_cast<const char *>(dec), static_cast<size_t>(n));
    int m = 0;
    const char *enc = tev_base64_encode(bytes.data(), n, &m);
    const unsigned char *back = tev_base64_decode(enc, m, &m);
    check(back && m == n && memcmp(back, bytes.data(), static_cast<size_t>(n)) == 0,
          "decoded bytes do not survive encode and decode");
  }
  std::string sdec = stream_code(TEV_BASE64_DECODE, input);

  // The input as bytes: encode and decode back (one-shot decoding takes at most
  // TEV_BASE64_BUFSIZ characters, the coding of 1536 bytes).
  if (size <= TEV_BASE64_BUFSIZ / 4 * 3) {
    int m = 0;
    std::string enc = tev_base64_encode(input.data(), static_cast<int>(size), &m);
    check(m == static_cast<int>(enc.size()), "encode length");
    const unsigned char *back = tev_base64_decode(enc.data(), m, &m);
    check(back && m == static_cast<int>(size) && memcmp(back, input.data(), size) == 0,
          "one-shot round trip");
  }
  std::string senc = stream_code(TEV_BASE64_ENCODE, input);
  check(stream_code(TEV_BASE64_DECODE, senc) == input, "streaming round trip");
  return 0;
}
