/*
 * Checks the MD5 code in three ways: against fixed digests, against libcrypto, and for the state
 * its context is left in. The first two go through md5_hex, which can split the input over several
 * updates, as the digest must not depend on how the data is cut.
 */
#include <gtest/gtest.h>

#include <string>

#include <openssl/evp.h>

#include "tev_crypt_stream.h"
#include "tev_md5.h"

namespace {

// A piece of 0 feeds the data whole; otherwise the last update takes the rest, so 100 bytes in
// pieces of 63 go in as 63 and 37. Empty data gets no update at all.
std::string md5_hex(const std::string &data, size_t piece = 0) {
  tev_md5_ctx *ctx = tev_md5_new();
  if (!piece) piece = data.size() ? data.size() : 1;
  for (size_t n = 0; n < data.size(); n += piece)
    tev_md5_update(ctx, data.data() + n, static_cast<unsigned>(std::min(piece, data.size() - n)));
  unsigned char md[16];
  tev_md5_final(md, ctx);
  tev_md5_free(ctx);
  return tev_crypt_stream_md5_hex(md);
}

// Shares the hex conversion with md5_hex, so this compares digests only; the literals of the test
// suite below check the conversion.
std::string reference_md5(const std::string &data) {
  unsigned char md[16];
  unsigned n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_md5(), nullptr);
  return tev_crypt_stream_md5_hex(md);
}

TEST(Md5, Rfc1321TestSuite) {
  const struct { const char *in, *md; } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890"
       "1234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(md5_hex(c.in), c.md) << c.in;
    EXPECT_EQ(md5_hex(c.in, 1), c.md) << c.in;
    EXPECT_STREQ(tev_crypt_stream_md5_str(c.in), c.md) << c.in;
  }
}

// Lengths around the padding limit (56) and block size (64), fed whole and
// in awkward pieces, against libcrypto's MD5.
TEST(Md5, AgreesWithLibcryptoAcrossBlockBoundaries) {
  std::string data;
  for (int n = 0; n < 300; ++n) data += static_cast<char>(n * 37 + 11);
  // Padding adds one byte and an 8-byte length: 55 + 9 fills one block of 64, while 56 needs a
  // second. The same step lies between 119 and 120.
  for (size_t len : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 129u, 300u}) {
    std::string d = data.substr(0, len);
    std::string want = reference_md5(d);
    for (size_t piece : {0u, 1u, 3u, 7u, 63u, 64u, 65u}) EXPECT_EQ(md5_hex(d, piece), want) << len;
  }
}

TEST(Md5, FinalClearsContextAndInitRestarts) {
  tev_md5_ctx ctx;
  tev_md5_init(&ctx);
  tev_md5_update(&ctx, "abc", 3);
  unsigned char md[16];
  tev_md5_final(md, &ctx);
  tev_md5_ctx zero{};
  EXPECT_EQ(memcmp(&ctx, &zero, sizeof ctx), 0);
  // The cleared context holds no starting state, so it must be initialised again before reuse.
  tev_md5_init(&ctx);
  tev_md5_final(md, &ctx);
  EXPECT_STREQ(tev_crypt_stream_md5_hex(md), "d41d8cd98f00b204e9800998ecf8427e");
  tev_md5_free(nullptr);
}

}  // namespace
