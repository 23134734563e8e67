/*
 * Tests the SHA-256 wrapper against published digests, its debug print and its error report. A
 * context is created with an error stack, fed by any number of updates, finished once and freed;
 * messages of a failed update land on that stack. The vectors run through one helper that cuts the
 * input into pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_sha256.h"

namespace {

std::string hex_sha256(const unsigned char *d, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += digits[d[i] >> 4];
    s += digits[d[i] & 15];
  }
  return s;
}

std::string sha256_hex(const std::string &data, size_t piece) {
  tev_el_estack *st = tev_err_new();
  tev_sha256 *ctx = tev_sha256_new(st);
  EXPECT_NE(ctx, nullptr);
  // Empty data skips the loop, so its digest comes from a context that was never updated. The
  // minimum shortens the last piece: a million bytes in steps of 4096 end with 576.
  for (size_t n = 0; n < data.size(); n += piece)
    EXPECT_EQ(tev_sha256_update(ctx, data.data() + n,
                                static_cast<int>(std::min(piece, data.size() - n))), 0);
  unsigned char md[TEV_SHA256_DIGESTSIZE];
  unsigned len = 0;
  EXPECT_EQ(tev_sha256_final(ctx, md, &len), 0);
  EXPECT_EQ(len, 32u);
  tev_sha256_free(ctx);
  EXPECT_EQ(st->count, 0);
  tev_err_free(st);
  return hex_sha256(md, 32);
}

TEST(Sha256, Fips180Vectors) {
  const struct { std::string in; const char *md; } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto &c : cases) {
    // The same text is hashed in pieces and then in one go, and both must agree: the digest may
    // not depend on where the input is cut.
    EXPECT_EQ(sha256_hex(c.in, c.in.size() > 1000 ? 4096 : 1), c.md);
    EXPECT_EQ(sha256_hex(c.in, c.in.size() + 1), c.md);
  }
}

TEST(Sha256, DebugPrintIsLocatedHex) {
  unsigned char md[32];
  // The values run from 0 to 248, so each fits a byte, and 00 and 08 show that leading zeros are
  // printed.
  for (int n = 0; n < 32; ++n) md[n] = static_cast<unsigned char>(n * 8);
  testing::internal::CaptureStderr();
  tev_sha256_dbg(md);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("]: " + hex_sha256(md, 32) + "\n"), std::string::npos) << err;
}

TEST(Sha256, BadUpdateIsReported) {
  tev_el_estack *st = tev_err_new();
  tev_sha256 *ctx = tev_sha256_new(st);
  EXPECT_EQ(tev_sha256_update(ctx, nullptr, 5), 1);
  char *text = tev_err_join(st, "\n");
  EXPECT_NE(std::string(text).find("EVP_DigestUpdate() fails"), std::string::npos);
  tev_free(text);
  tev_sha256_free(ctx);
  tev_sha256_free(nullptr);
  tev_err_free(st);
}

}  // namespace
