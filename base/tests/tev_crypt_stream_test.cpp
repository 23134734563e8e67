/*
 * Tests the RC4, AES-128-CBC and pass-through streams against published vectors, the openssl
 * command and each other. The fixture owns one error stack, shared by its streams, and frees every
 * stream made through it. An AES stream is given its key, then its IV, then a second init without
 * a key; after that data goes through in pieces and a call with null input finishes the message.
 * RC4 and pass-through need only the one init and no final call. Failures are recognised by the
 * return code and the text on the error stack.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_rc4.h"

namespace {

// The joined text belongs to the caller and is released with tev_free once copied. Null becomes an
// empty string, so callers can search the result directly.
std::string joined(tev_el_estack *st) {
  char *t = tev_err_join(st, "\n");
  std::string s = t ? t : "";
  tev_free(t);
  return s;
}

std::string hex(const std::string &s) {
  static const char digits[] = "0123456789abcdef";
  std::string h;
  // The bytes are read as unsigned, because a negative char would index before the start of
  // digits.
  for (unsigned char c : s) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}

// Reads two digits per byte, so "0f10" gives the bytes 15 and 16. An odd last digit is dropped,
// and std::stoi throws if a pair does not begin with a hex digit.
std::string unhex(const std::string &h) {
  std::string s;
  for (size_t n = 0; n + 1 < h.size(); n += 2) s += static_cast<char>(std::stoi(h.substr(n, 2), nullptr, 16));
  return s;
}

// Repeatable test data. n * 7 alone would repeat every 256 bytes; n >> 9 shifts the values by one
// after each 512.
std::string data(size_t len) {
  std::string s;
  for (size_t n = 0; n < len; ++n) s += static_cast<char>(n * 7 + (n >> 9));
  return s;
}

class CryptStream : public testing::Test {
 protected:
  void SetUp() override { st_ = tev_err_new(); }
  void TearDown() override {
    // The streams go before the error stack they were created with. The list may hold a null from
    // a failed make, which tev_crypt_stream_free accepts.
    for (auto *p : streams_) tev_crypt_stream_free(p);
    tev_err_free(st_);
  }
  // The stream is registered for TearDown, so tests must not free it themselves.
  tev_crypt_stream *make(int cipher, unsigned flags = 0) {
    tev_crypt_stream *p = tev_crypt_stream_new(cipher, flags, st_);
    EXPECT_NE(p, nullptr) << joined(st_);
    streams_.push_back(p);
    return p;
  }
  // Runs data through the stream in pieces; for AES finishes with the final call.
  std::string run(tev_crypt_stream *p, const std::string &in, size_t piece, int *rc = nullptr) {
    std::string out;
    // AES can hand out up to one 16-byte block more than the piece it is given, and the stream
    // insists on that room.
    std::vector<char> buf(piece + 16);
    int result = 0;
    for (size_t n = 0; n < in.size() && !result; n += piece) {
      size_t len = std::min(piece, in.size() - n);
      // got carries the capacity in and the byte count out, so it has to be set afresh before
      // every call.
      unsigned got = static_cast<unsigned>(buf.size());
      result = tev_crypt_stream_process(p, in.data() + n, static_cast<int>(len), buf.data(), &got);
      if (!result) out.append(buf.data(), got);
    }
    // The final call writes the padded last block when enciphering, and checks and removes the
    // padding when deciphering. Without it the end of the message would be missing.
    if (!result && p->cipher == TEV_CRYPT_STREAM_AES) {
      unsigned got = static_cast<unsigned>(buf.size());
      result = tev_crypt_stream_process(p, nullptr, 0, buf.data(), &got);
      if (!result) out.append(buf.data(), got);
    }
    // A caller that passes rc expects a possible failure and checks it; otherwise a failure is
    // reported here.
    if (rc) {
      *rc = result;
    } else {
      EXPECT_EQ(result, 0) << joined(st_);
    }
    return out;
  }
  // A ready AES stream with the given key and IV.
  tev_crypt_stream *aes(bool encipher, const std::string &key, const std::string &iv) {
    tev_crypt_stream *p = make(TEV_CRYPT_STREAM_AES, encipher ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u);
    EXPECT_EQ(tev_crypt_stream_init(p, key.data(), static_cast<unsigned>(key.size())), 0);
    EXPECT_NE(tev_crypt_stream_init_iv(p, iv.data(), static_cast<int>(iv.size())), nullptr);
    // The init without a key comes last because it sets the cipher up from the key and IV given
    // before.
    EXPECT_EQ(tev_crypt_stream_init(p, nullptr, 0), 0) << joined(st_);
    return p;
  }

  tev_el_estack *st_ = nullptr;
  std::vector<tev_crypt_stream *> streams_;
};

const std::string kKey = unhex("000102030405060708090a0b0c0d0e0f");
const std::string kIv = unhex("f0e1d2c3b4a5968778695a4b3c2d1e0f");

TEST(Rc4, PublishedVectors) {
  const struct { const char *key, *plain, *cipher; } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const auto &c : cases) {
    tev_rc4 rc4;
    tev_rc4_setkey(&rc4, reinterpret_cast<const unsigned char *>(c.key),
                   static_cast<unsigned>(strlen(c.key)));
    std::string out(strlen(c.plain), '\0');
    tev_rc4_crypt(&rc4, reinterpret_cast<const unsigned char *>(c.plain),
                  reinterpret_cast<unsigned char *>(out.data()), static_cast<unsigned>(out.size()));
    EXPECT_EQ(hex(out), c.cipher);
  }
}

// RFC 6229, 128-bit key, keystream bytes 0 to 31, through the stream in
// pieces; the same key deciphers again, and keying again restarts.
TEST_F(CryptStream, Rc4StreamKeystreamAndRoundTrip) {
  tev_crypt_stream *p = make(TEV_CRYPT_STREAM_RC4);
  std::string key = unhex("0102030405060708090a0b0c0d0e0f10");
  ASSERT_EQ(tev_crypt_stream_init(p, key.data(), 16), 0);
  // RC4 XORs its keystream onto the data, so zero bytes come out as the keystream itself. Pieces
  // of 5 do not divide 32, which shows that the position carries over between calls.
  EXPECT_EQ(hex(run(p, std::string(32, '\0'), 5)),
            "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c");
  // Keying again takes p back to keystream byte 0. Otherwise q, which starts there, could not
  // decipher the result.
  ASSERT_EQ(tev_crypt_stream_init(p, key.data(), 16), 0);
  std::string plain = data(5000);
  std::string one = run(p, plain, plain.size());
  tev_crypt_stream *q = make(TEV_CRYPT_STREAM_RC4);
  ASSERT_EQ(tev_crypt_stream_init(q, key.data(), 16), 0);
  EXPECT_EQ(run(q, one, 7), plain);
  EXPECT_STREQ(tev_crypt_stream_name(p), "rc4");
  // RC4 takes no IV, so the call is refused with null.
  EXPECT_EQ(tev_crypt_stream_init_iv(p, kIv.data(), 16), nullptr);
}

// Short passphrases become their MD5 digest; 16 bytes are used as they are;
// longer ones stay raw for RC4 (legacy files) and are digested for AES.
TEST_F(CryptStream, PassphraseRule) {
  const std::string pass = "ab";
  // The digest comes as 32 hex digits; as 16 raw bytes it has the length that is used unchanged as
  // a key.
  const std::string md5_ab = unhex(tev_crypt_stream_md5_str("ab"));
  const std::string plain = data(100);
  // Each call makes a new stream, so the results compared all begin at the start of a keystream.
  auto rc4_with = [&](const std::string &k) {
    tev_crypt_stream *p = make(TEV_CRYPT_STREAM_RC4);
    EXPECT_EQ(tev_crypt_stream_init(p, k.data(), static_cast<unsigned>(k.size())), 0);
    return run(p, plain, 33);
  };
  EXPECT_EQ(rc4_with(pass), rc4_with(md5_ab));
  // Two characters plus 14 zero bytes are also 16 bytes, so this rules out that short passphrases
  // are merely zero-filled.
  EXPECT_NE(rc4_with(pass), rc4_with(pass + std::string(14, '\0')));
  const std::string long_key = "seventeen bytes!!";
  ASSERT_EQ(long_key.size(), 17u);
  const std::string md5_long = unhex(tev_crypt_stream_md5_str(long_key.c_str()));
  EXPECT_NE(rc4_with(long_key), rc4_with(md5_long));
  tev_rc4 raw;
  // The reference bypasses the stream and feeds all 17 bytes to RC4, which proves that the long
  // key is neither digested nor cut to 16.
  tev_rc4_setkey(&raw, reinterpret_cast<const unsigned char *>(long_key.data()), 17);
  std::string want(plain.size(), '\0');
  tev_rc4_crypt(&raw, reinterpret_cast<const unsigned char *>(plain.data()),
                reinterpret_cast<unsigned char *>(want.data()), static_cast<unsigned>(plain.size()));
  EXPECT_EQ(rc4_with(long_key), want);

  EXPECT_EQ(run(aes(true, long_key, kIv), plain, 100), run(aes(true, md5_long, kIv), plain, 100));
  EXPECT_EQ(run(aes(true, pass, kIv), plain, 100), run(aes(true, md5_ab, kIv), plain, 100));
  EXPECT_EQ(st_->count, 0) << joined(st_);

  // Empty passphrase: MD5 of nothing.
  tev_crypt_stream *e = make(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT);
  EXPECT_EQ(tev_crypt_stream_init(e, "", 0), 0);
  EXPECT_EQ(hex(std::string(reinterpret_cast<char *>(e->key), 16)),
            "d41d8cd98f00b204e9800998ecf8427e");
}

// Our AES-128-CBC streams against the openssl command on the same key and IV.
TEST_F(CryptStream, AesAgreesWithOpensslEnc) {
  KeTempDir dir;
  // The lengths lie on and next to the 16-byte block size, with larger ones that span many pieces.
  for (size_t len : {0u, 1u, 15u, 16u, 17u, 1000u, 70001u}) {
    std::string plain = data(len);
    ASSERT_TRUE(ke_write_file(dir.file("plain"), plain));
    ASSERT_EQ(ke_run("openssl enc -aes-128-cbc -K " + hex(kKey) + " -iv " + hex(kIv) + " -in '" +
                     dir.file("plain") + "' -out '" + dir.file("theirs") + "' 2>&1"),
              0);
    std::string theirs = ke_read_file(dir.file("theirs"));
    // The padding adds 1 to 16 bytes, so a whole block is added when the data already fits: 15
    // bytes give 16, but 16 give 32.
    EXPECT_EQ(theirs.size(), (len / 16 + 1) * 16);
    for (size_t piece : {1u, 16u, 4097u}) {
      // One byte per piece would mean 70001 calls for enciphering alone, so this combination is
      // left out.
      if (len > 20000 && piece == 1) continue;
      EXPECT_EQ(run(aes(true, kKey, kIv), plain, piece), theirs) << len << "/" << piece;
      EXPECT_EQ(run(aes(false, kKey, kIv), theirs, piece), plain) << len << "/" << piece;
    }
  }
}

TEST_F(CryptStream, AesLifecycle) {
  tev_crypt_stream *p = aes(true, kKey, kIv);
  char out[64];
  unsigned got = sizeof out;
  ASSERT_EQ(tev_crypt_stream_process(p, kKey.data(), 16, out, &got), 0);
  EXPECT_EQ(got, 16u);
  got = sizeof out;
  ASSERT_EQ(tev_crypt_stream_process(p, nullptr, 0, out + 16, &got), 0);
  // The 16 input bytes filled their block, so the final call yields one more block that is nothing
  // but padding.
  EXPECT_EQ(got, 16u);
  std::string sealed(out, 32);
  EXPECT_EQ(run(aes(false, kKey, kIv), sealed, 32), kKey);

  // After the final the IV is gone: out of sync until a new IV and keying.
  got = sizeof out;
  EXPECT_EQ(tev_crypt_stream_process(p, kKey.data(), 16, out, &got), 1);
  EXPECT_NE(joined(st_).find("out of sync ("), std::string::npos);
  ASSERT_NE(tev_crypt_stream_init_iv(p, kIv.data(), 16), nullptr);
  ASSERT_EQ(tev_crypt_stream_init(p, nullptr, 0), 0);
  // Only the IV was supplied again, so getting the same 32 bytes shows that the stream kept its
  // key.
  EXPECT_EQ(run(p, kKey, 16), sealed);

  // A wrong key fails at the padding check of the final call.
  tev_err_clear(st_);
  int rc = 0;
  // A wrong key can by chance leave valid padding, about once in 256 tries. Key, IV and data are
  // fixed here, so the outcome is the same on each run.
  run(aes(false, unhex("ffffffffffffffffffffffffffffffff"), kIv), sealed, 32, &rc);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(joined(st_).find("EVP_CipherFinal_ex() fails"), std::string::npos);

  // Keying without key or context; an IV of the wrong length; too small an output.
  tev_err_clear(st_);
  tev_crypt_stream *q = make(TEV_CRYPT_STREAM_AES);
  EXPECT_EQ(tev_crypt_stream_init(q, nullptr, 0), 1);
  EXPECT_NE(joined(st_).find("NULL key / NULL ctx"), std::string::npos);
  EXPECT_EQ(tev_crypt_stream_init_iv(q, kIv.data(), 15), nullptr);
  EXPECT_NE(joined(st_).find("IV len must be 16"), std::string::npos);
  // f_init is called directly because tev_crypt_stream_init would first digest the 17 bytes to 16,
  // and the length check would not be reached.
  EXPECT_EQ(q->f_init(q, "seventeen bytes!!", 17), 1);
  EXPECT_NE(joined(st_).find("support only 16 byte (128 bit) keys"), std::string::npos);
  tev_crypt_stream *r = aes(true, kKey, kIv);
  // 16 input bytes need room for 16 + 16 = 32, so 31 is one too few.
  got = 31;
  EXPECT_EQ(tev_crypt_stream_process(r, kKey.data(), 16, out, &got), 1);
}

// Random IVs and keys, and nothing secret printed even with the debug flag.
TEST_F(CryptStream, RandomIvKeygenAndNoSecretsPrinted) {
  // Capturing starts before the stream is made, so output from its creation would be caught too.
  testing::internal::CaptureStderr();
  tev_crypt_stream *p = make(TEV_CRYPT_STREAM_AES,
                             TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT |
                                 TEV_CRYPT_STREAM_FL_DEBUG);
  ASSERT_EQ(tev_crypt_stream_init(p, kKey.data(), 16), 0);
  // A null IV asks for a random one; the length -1 is accepted here and 16 further down.
  const unsigned char *iv = tev_crypt_stream_init_iv(p, nullptr, -1);
  ASSERT_NE(iv, nullptr);
  std::string iv1(reinterpret_cast<const char *>(iv), 16);
  ASSERT_EQ(tev_crypt_stream_init(p, nullptr, 0), 0);
  std::string c1 = run(p, "secret text", 11);
  std::string iv2(reinterpret_cast<const char *>(tev_crypt_stream_init_iv(p, nullptr, 16)), 16);
  EXPECT_NE(iv1, iv2);
  ASSERT_EQ(tev_crypt_stream_init(p, nullptr, 0), 0);
  // Key and text are the same as for c1, so only the new IV can make the result differ.
  EXPECT_NE(run(p, "secret text", 11), c1);
  // iv1 is a copy taken before the second IV was drawn, so the first message can still be
  // deciphered.
  EXPECT_EQ(run(aes(false, kKey, iv1), c1, 16), "secret text");

  unsigned char k1[16], k2[16];
  ASSERT_EQ(tev_crypt_stream_keygen(p, k1), 0);
  ASSERT_EQ(tev_crypt_stream_keygen(p, k2), 0);
  EXPECT_NE(memcmp(k1, k2, 16), 0);
  tev_crypt_stream *q = make(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN);
  // An RC4 stream made with the keygen flag has its md5p set, and key generation must work on it
  // as well.
  ASSERT_NE(q->md5p, nullptr);
  ASSERT_EQ(tev_crypt_stream_keygen(q, k2), 0);
  EXPECT_NE(memcmp(k1, k2, 16), 0);
  EXPECT_EQ(strlen(tev_crypt_stream_md5_hex(k2)), 32u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(CryptStream, NoneAndCapacityChecks) {
  for (int kind : {TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_NONE}) {
    tev_crypt_stream *p = make(kind);
    ASSERT_EQ(tev_crypt_stream_init(p, "pw", 2), 0);
    char out[8] = "unused";
    // Capacity 6 for 7 bytes is refused before anything is written, so out still reads "unused".
    unsigned got = 6;
    tev_err_clear(st_);
    EXPECT_EQ(tev_crypt_stream_process(p, "1234567", 7, out, &got), 1);
    EXPECT_STREQ(out, "unused");
    EXPECT_NE(joined(st_).find("dest buffer size must be at least equal to source buffer (6/7)"),
              std::string::npos);
    EXPECT_EQ(tev_crypt_stream_process(p, "1234567", 7, out, nullptr), 1);
    EXPECT_NE(joined(st_).find("dest buffer size must be passed"), std::string::npos);
    got = 7;
    // The same stream then works with exactly 7 bytes of room, so the refused calls did not spoil
    // it.
    ASSERT_EQ(tev_crypt_stream_process(p, "1234567", 7, out, &got), 0);
    EXPECT_EQ(got, 7u);
    if (kind == TEV_CRYPT_STREAM_NONE) {
      EXPECT_EQ(std::string(out, 7), "1234567");
    }
  }
  tev_crypt_stream *n = make(TEV_CRYPT_STREAM_NONE);
  EXPECT_STREQ(tev_crypt_stream_name(n), "none");
  EXPECT_EQ(tev_crypt_stream_get_cipher(n), TEV_CRYPT_STREAM_NONE);
  tev_err_clear(st_);
  // Called directly because make would report the expected null as a failure.
  EXPECT_EQ(tev_crypt_stream_new(3, 0, st_), nullptr);
  EXPECT_NE(joined(st_).find("unknown cypher 3"), std::string::npos);
  EXPECT_EQ(tev_crypt_stream_free(nullptr), 0);
}

TEST_F(CryptStream, HexKeysAndMd5Text) {
  const char *k = tev_crypt_stream_keygen_ascii2key("aB0f", st_);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(hex(std::string(k, 2)), "ab0f");
  k = tev_crypt_stream_keygen_ascii2key("3c9e04f7d16b5a28e0c4b9d731f6a05e", st_);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(hex(std::string(k, 16)), "3c9e04f7d16b5a28e0c4b9d731f6a05e");
  // An odd number of digits, characters that are not hex, and a 0x prefix are each refused.
  for (const char *bad : {"abc", "zz", "0x12"}) {
    // Cleared on each round so that the message of an earlier one cannot satisfy the search below.
    tev_err_clear(st_);
    EXPECT_EQ(tev_crypt_stream_keygen_ascii2key(bad, st_), nullptr) << bad;
    EXPECT_NE(joined(st_).find("not a valid ascii key"), std::string::npos);
  }
  // 64 digits, or 32 bytes, are still accepted; 66 are not.
  EXPECT_NE(tev_crypt_stream_keygen_ascii2key(std::string(64, 'f').c_str(), st_), nullptr);
  EXPECT_EQ(tev_crypt_stream_keygen_ascii2key(std::string(66, 'f').c_str(), st_), nullptr);
  EXPECT_STREQ(tev_crypt_stream_md5_str("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_STREQ(tev_crypt_stream_md5_str(""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
