/*
 * Tests sealing a short secret with an RSA public key and unsealing it with the private key. The
 * suite creates its key files once in a shared temporary directory, while each test gets a fresh
 * error stack. The helpers seal and unseal fill a container with a key path, key type and input
 * bytes, run one operation, copy the output and release the container. The tests use them for
 * round trips, for exchange with the openssl command and for failures, and work on containers
 * directly where their fields matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_rsa.h"

namespace {

// Frees the joined text after copying it. A null result becomes an empty string, so searches in it
// simply find nothing.
std::string joined_rsa(tev_el_estack *st) {
  char *t = tev_err_join(st, "\n");
  std::string s = t ? t : "";
  tev_free(t);
  return s;
}

// Gives the container input on the heap, which the tests leave to tev_crypt_rsa_free. At least one
// byte is requested because malloc(0) may return null.
unsigned char *heap_copy(const std::string &s) {
  auto *p = static_cast<unsigned char *>(malloc(s.size() ? s.size() : 1));
  memcpy(p, s.data(), s.size());
  return p;
}

// A key pair made by the openssl command once for all tests of the suite.
class RsaSeal : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new KeTempDir;
    std::string d = dir_->str();
    // The second private key has only 1024 bits, so it differs from the first in size as well as
    // in value.
    ASSERT_EQ(ke_run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + d +
                     "/priv.pem' 2>&1 && openssl pkey -in '" + d + "/priv.pem' -pubout -out '" +
                     d + "/pub.pem' 2>&1 && openssl genpkey -algorithm RSA -pkeyopt "
                     "rsa_keygen_bits:1024 -out '" + d + "/other.pem' 2>&1"),
              0);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A new stack for each test keeps messages of one test out of the counts and searches of the
  // next.
  void SetUp() override { st_ = tev_err_new(); }
  void TearDown() override { tev_err_free(st_); }

  static std::string file(const char *name) { return dir_->file(name); }

  // Seals secret with the public key; empty on failure.
  std::string seal(const std::string &secret) {
    tev_crypt_rsa_container c{};
    c.key_file = strdup(file("pub.pem").c_str());
    c.key_type = TEV_CRYPT_RSA_PUBLIC;
    c.in = heap_copy(secret);
    c.in_len = static_cast<int>(secret.size());
    std::string out;
    // The output has to be copied before the container is released below.
    if (tev_crypt_rsa_public_seal(&c, st_) == 0)
      out.assign(reinterpret_cast<char *>(c.out), static_cast<size_t>(c.out_len));
    tev_crypt_rsa_free(&c);
    return out;
  }

  // Returns the result code of the call and writes to out only on success. On failure it also
  // checks that the container holds no output: a null pointer and length -1, which cannot be
  // mistaken for an empty result.
  int unseal(const std::string &sealed, const std::string &key, std::string *out) {
    tev_crypt_rsa_container c{};
    c.key_file = strdup(key.c_str());
    c.key_type = TEV_CRYPT_RSA_PRIVATE;
    c.in = heap_copy(sealed);
    c.in_len = static_cast<int>(sealed.size());
    int rc = tev_crypt_rsa_private_unseal(&c, st_);
    if (rc == 0) out->assign(reinterpret_cast<char *>(c.out), static_cast<size_t>(c.out_len));
    else {
      EXPECT_EQ(c.out, nullptr);
      EXPECT_EQ(c.out_len, -1);
    }
    tev_crypt_rsa_free(&c);
    return rc;
  }

  static KeTempDir *dir_;
  tev_el_estack *st_ = nullptr;
};

KeTempDir *RsaSeal::dir_ = nullptr;

// The length is given explicitly because the ninth byte is zero and would otherwise end the string
// after eight bytes.
const std::string kSecret("\x01\x23\x45\x67\x89\xab\xcd\xef\x00\x10\x20\x30\x40\x50\x60\xff", 16);

TEST_F(RsaSeal, SealAndUnsealRoundTrip) {
  std::string sealed = seal(kSecret);
  // A sealed block is as long as the key's modulus: 2048 bits / 8 = 256 bytes.
  ASSERT_EQ(sealed.size(), 256u) << joined_rsa(st_);
  EXPECT_NE(seal(kSecret), sealed);  // OAEP is randomised
  std::string back;
  ASSERT_EQ(unseal(sealed, file("priv.pem"), &back), 0) << joined_rsa(st_);
  EXPECT_EQ(back, kSecret);
  EXPECT_EQ(st_->count, 0);
}

// What we seal, the openssl command unseals with plain OAEP defaults, and the
// other way round.
TEST_F(RsaSeal, InteroperatesWithOpensslPkeyutl) {
  // No digest option is passed to pkeyutl in either direction, so a change of the OAEP digest on
  // our side would show up here although the plain round trip would still pass.
  ASSERT_TRUE(ke_write_file(file("sealed.bin"), seal(kSecret)));
  ASSERT_EQ(ke_run("openssl pkeyutl -decrypt -inkey '" + file("priv.pem") +
                   "' -pkeyopt rsa_padding_mode:oaep -in '" + file("sealed.bin") + "' -out '" +
                   file("plain.bin") + "' 2>&1"),
            0);
  EXPECT_EQ(ke_read_file(file("plain.bin")), kSecret);

  ASSERT_TRUE(ke_write_file(file("secret.bin"), kSecret));
  ASSERT_EQ(ke_run("openssl pkeyutl -encrypt -pubin -inkey '" + file("pub.pem") +
                   "' -pkeyopt rsa_padding_mode:oaep -in '" + file("secret.bin") + "' -out '" +
                   file("theirs.bin") + "' 2>&1"),
            0);
  std::string back;
  ASSERT_EQ(unseal(ke_read_file(file("theirs.bin")), file("priv.pem"), &back), 0) << joined_rsa(st_);
  EXPECT_EQ(back, kSecret);
}

TEST_F(RsaSeal, FailuresAreReported) {
  // Missing key file.
  tev_crypt_rsa_container c{};
  c.key_file = strdup(file("missing.pem").c_str());
  c.key_type = TEV_CRYPT_RSA_PUBLIC;
  c.in = heap_copy(kSecret);
  c.in_len = 16;
  EXPECT_EQ(tev_crypt_rsa_public_seal(&c, st_), 1);
  std::string err = joined_rsa(st_);
  EXPECT_NE(err.find("Failed to open RSA key file: No such file or directory"), std::string::npos);
  // The stack holds both the cause and the failed step above it, so a caller sees why loading
  // failed.
  EXPECT_NE(err.find("Loading RSA key failed"), std::string::npos);
  EXPECT_EQ(c.out, nullptr);
  tev_crypt_rsa_free(&c);
  // Releasing resets the pointers, which matters because this container is used again below.
  EXPECT_EQ(c.key_file, nullptr);

  // A public key read as private.
  tev_err_clear(st_);
  std::string back;
  EXPECT_EQ(unseal(seal(kSecret), file("pub.pem"), &back), 1);
  EXPECT_NE(joined_rsa(st_).find("Failed to read private key: "), std::string::npos) << joined_rsa(st_);

  // The wrong private key, and damaged sealed bytes.
  tev_err_clear(st_);
  // The sealed text has 256 bytes but this key's modulus only 128, so it cannot be unsealed.
  EXPECT_EQ(unseal(seal(kSecret), file("other.pem"), &back), 1);
  EXPECT_NE(joined_rsa(st_).find("Failed to encrypt byte stream: "), std::string::npos);
  std::string sealed = seal(kSecret);
  // One flipped bit keeps the length valid, so it is the OAEP check that has to notice it. The
  // shortened text after it fails by its length.
  sealed[100] ^= 1;
  EXPECT_EQ(unseal(sealed, file("priv.pem"), &back), 1);
  EXPECT_EQ(unseal(sealed.substr(0, 200), file("priv.pem"), &back), 1);

  // A secret too long for OAEP with this key.
  tev_err_clear(st_);
  // OAEP with its default SHA-1 leaves 256 - 2 * 20 - 2 = 214 bytes for the secret, so 250 bytes
  // are refused although they are fewer than the modulus has.
  EXPECT_EQ(seal(std::string(250, 'x')), "");
  EXPECT_NE(joined_rsa(st_).find("Failed to encrypt byte stream: "), std::string::npos);

  // Not a key at all.
  ASSERT_TRUE(ke_write_file(file("junk.pem"), "-----BEGIN PUBLIC KEY-----\nAAAA\n"));
  tev_err_clear(st_);
  c = {};
  c.key_file = strdup(file("junk.pem").c_str());
  c.key_type = TEV_CRYPT_RSA_PUBLIC;
  c.in = heap_copy(kSecret);
  c.in_len = 16;
  EXPECT_EQ(tev_crypt_rsa_public_seal(&c, st_), 1);
  EXPECT_NE(joined_rsa(st_).find("Failed to read public key: "), std::string::npos);
  tev_crypt_rsa_free(&c);
}

TEST_F(RsaSeal, Base64ContainerAndHex) {
  tev_crypt_rsa_container c{};
  c.key_file = strdup(file("pub.pem").c_str());
  c.key_type = TEV_CRYPT_RSA_PUBLIC;
  c.in = heap_copy(kSecret);
  c.in_len = 16;
  ASSERT_EQ(tev_crypt_rsa_public_seal(&c, st_), 0);
  char *text = tev_crypt_rsa_container_to_base64(&c, st_);
  ASSERT_NE(text, nullptr);
  // 256 bytes need 86 groups of three, the last one padded, and 86 * 4 = 344 characters. The exact
  // length also rules out line breaks.
  EXPECT_EQ(strlen(text), 344u);

  // The decoded bytes arrive as input, not output, so the new container can be unsealed once a key
  // file and type are set.
  tev_crypt_rsa_container *d = tev_crypt_rsa_base64_to_container(text, st_);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->in_len, 256);
  EXPECT_EQ(memcmp(d->in, c.out, 256), 0);
  EXPECT_EQ(d->out, nullptr);
  d->key_file = strdup(file("priv.pem").c_str());
  d->key_type = TEV_CRYPT_RSA_PRIVATE;
  ASSERT_EQ(tev_crypt_rsa_private_unseal(d, st_), 0);
  char *h = tev_crypt_rsa_hex(d->out, d->out_len);
  EXPECT_STREQ(h, "0123456789abcdef00102030405060ff");
  free(h);
  // The container itself came from the heap here: first its contents are released, then the
  // structure.
  tev_crypt_rsa_free(d);
  free(d);
  free(text);
  tev_crypt_rsa_free(&c);

  EXPECT_EQ(tev_crypt_rsa_base64_to_container("no base64!", st_), nullptr);
  // 4000 letters A are well-formed Base64 for 3000 bytes, so this is refused for its size and not
  // for its characters.
  EXPECT_EQ(tev_crypt_rsa_base64_to_container(std::string(4000, 'A').c_str(), st_), nullptr);
  char *empty = tev_crypt_rsa_hex(nullptr, 0);
  EXPECT_STREQ(empty, "");
  free(empty);
}

}  // namespace
