#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tev_estack.h"
#include "tev_pw_kdf.h"

namespace {

std::string pwKdfHex(const unsigned char *d, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[d[i] >> 4];
    s += digits[d[i] & 15];
  }
  return s;
}

struct PwKdfStack {
  tev_el_estack *s = tev_err_new();
  ~PwKdfStack() { tev_err_free(s); }
  std::string text() const {
    char *j = tev_err_join(s, "\n");
    std::string t = j ? j : "";
    free(j);
    return t;
  }
};

// The installation's cost for the length of one test (test programs write at
// the lowest cost otherwise).
struct PwKdfRealCost {
  PwKdfRealCost() { tev_pw_kdf_reset_write_cost(); }
  ~PwKdfRealCost() { tev_pw_kdf_set_write_cost(8, 1, 1); }
};

// RFC 9106, section 5.3: Argon2id, version 0x13, with secret and associated data.
TEST(TevPwKdf, Rfc9106Argon2idVector) {
  unsigned char pwd[32], salt[16], secret[8], ad[12], tag[32];
  memset(pwd, 0x01, sizeof pwd);
  memset(salt, 0x02, sizeof salt);
  memset(secret, 0x03, sizeof secret);
  memset(ad, 0x04, sizeof ad);
  PwKdfStack st;
  ASSERT_EQ(tev_pw_kdf_argon2id(pwd, sizeof pwd, salt, sizeof salt, secret, sizeof secret, ad,
                                sizeof ad, 3, 32, 4, tag, sizeof tag, st.s),
            0)
      << st.text();
  EXPECT_EQ(pwKdfHex(tag, sizeof tag),
            "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
}

// The reference implementation's own vector at 64 MiB ("password", "somesalt",
// t = 2, p = 1): the memory size the installation uses.
TEST(TevPwKdf, ReferenceVectorAt64MiB) {
  unsigned char tag[32];
  PwKdfStack st;
  ASSERT_EQ(tev_pw_kdf_argon2id("password", 8, "somesalt", 8, nullptr, 0, nullptr, 0, 2, 65536,
                                1, tag, sizeof tag, st.s),
            0)
      << st.text();
  EXPECT_EQ(pwKdfHex(tag, sizeof tag),
            "09316115d5cf24ed5a15a31a3ba326e5cf32edc24702987c02b6566f61913cf7");
}

// New parameters at the installation's cost: fresh salt each time, the text
// reads back to the same parameters, and the key is Argon2id of exactly them.
TEST(TevPwKdf, NewParametersAtInstallationCost) {
  PwKdfRealCost real;
  PwKdfStack st;
  tev_pw_kdf_params a{}, b{}, back{};
  ASSERT_EQ(tev_pw_kdf_params_new(&a, st.s), 0) << st.text();
  ASSERT_EQ(tev_pw_kdf_params_new(&b, st.s), 0) << st.text();
  EXPECT_EQ(a.m_kib, 65536u);
  EXPECT_EQ(a.t, 3u);
  EXPECT_EQ(a.p, 2u);
  ASSERT_EQ(a.salt_len, 16u);
  EXPECT_NE(memcmp(a.salt, b.salt, 16), 0);
  const std::string text = tev_pw_kdf_params_text(&a);
  EXPECT_EQ(text.rfind("argon2id:v=19:m=65536:t=3:p=2:", 0), 0u) << text;
  EXPECT_EQ(tev_pw_kdf_is_params(text.c_str()), 1);
  ASSERT_EQ(tev_pw_kdf_params_parse(text.c_str(), &back, st.s), 0) << st.text();
  EXPECT_EQ(back.m_kib, a.m_kib);
  EXPECT_EQ(back.t, a.t);
  EXPECT_EQ(back.p, a.p);
  ASSERT_EQ(back.salt_len, a.salt_len);
  EXPECT_EQ(memcmp(back.salt, a.salt, a.salt_len), 0);

  unsigned char key[16], direct[16];
  ASSERT_EQ(tev_pw_kdf_derive(&back, "Sommer-2025", 11, key, sizeof key, st.s), 0) << st.text();
  ASSERT_EQ(tev_pw_kdf_argon2id("Sommer-2025", 11, a.salt, a.salt_len, nullptr, 0, nullptr, 0, 3,
                                65536, 2, direct, sizeof direct, st.s),
            0);
  EXPECT_EQ(pwKdfHex(key, 16), pwKdfHex(direct, 16));
}

TEST(TevPwKdf, TestProgramsWriteAtTheLowestCost) {
  PwKdfStack st;
  tev_pw_kdf_params p{};
  ASSERT_EQ(tev_pw_kdf_params_new(&p, st.s), 0);
  EXPECT_EQ(p.m_kib, 8u);
  EXPECT_EQ(p.t, 1u);
}

// Texts a file may carry that a reader must refuse before it allocates
// anything: each ends in one line on the stack.
TEST(TevPwKdf, RefusesParametersOutOfRange) {
  const std::string salt16 = "AAECAwQFBgcICQoLDA0ODw==";  // 16 bytes
  const struct {
    std::string text;
    const char *why;
  } cases[] = {
      {"argon2id:v=19:m=4194304:t=3:p=1:" + salt16, "4 GiB"},
      {"argon2id:v=19:m=262145:t=1:p=1:" + salt16, "just over 256 MiB"},
      {"argon2id:v=19:m=99999999999:t=3:p=1:" + salt16, "eleven digits"},
      {"argon2id:v=19:m=4294967297:t=3:p=1:" + salt16, "beyond 32 bits"},
      {"argon2id:v=19:m=262144:t=10:p=1:" + salt16, "too much work"},
      {"argon2id:v=19:m=65536:t=0:p=1:" + salt16, "no pass"},
      {"argon2id:v=19:m=65536:t=11:p=1:" + salt16, "too many passes"},
      {"argon2id:v=19:m=65536:t=3:p=0:" + salt16, "no lane"},
      {"argon2id:v=19:m=65536:t=3:p=5:" + salt16, "too many lanes"},
      {"argon2id:v=19:m=16:t=3:p=4:" + salt16, "less than 8 KiB a lane"},
      {"argon2id:v=16:m=65536:t=3:p=1:" + salt16, "older version"},
      {"argon2id:v=19:m=-1:t=3:p=1:" + salt16, "sign"},
      {"argon2id:v=19:m=65536:t=3:p=1:c29tZXNhbHQ=", "salt of 8 bytes"},
      {"argon2id:v=19:m=65536:t=3:p=1:" + salt16 + salt16, "salt of 32 bytes with padding inside"},
      {"argon2id:v=19:m=65536:t=3:p=1:" + std::string(44, 'A'), "salt of 33 bytes"},
      {"argon2id:v=19:m=65536:t=3:p=1:" + std::string(4000, 'A'), "salt of kilobytes"},
      {"argon2id:v=19:m=65536:t=3:p=1:***", "salt not Base64"},
      {"argon2id:v=19:m=65536:t=3:p=1:", "no salt"},
      {"argon2id:v=19:m=65536:t=3:" + salt16, "no lanes"},
      {"argon2id:m=65536:t=3:p=1:" + salt16, "no version"},
      {"argon2id:v=19:t=3:m=65536:p=1:" + salt16, "order"},
      {"argon2i:v=19:m=65536:t=3:p=1:" + salt16, "other algorithm"},
      {"", "empty"},
  };
  for (const auto &c : cases) {
    PwKdfStack st;
    tev_pw_kdf_params p{};
    EXPECT_EQ(tev_pw_kdf_params_parse(c.text.c_str(), &p, st.s), 1) << c.why;
    EXPECT_EQ(st.s->count, 1) << c.why;
  }
  PwKdfStack st;
  tev_pw_kdf_params p{};
  EXPECT_EQ(tev_pw_kdf_params_parse(nullptr, &p, st.s), 1);
  // The largest cost a reader accepts.
  EXPECT_EQ(tev_pw_kdf_params_parse(("argon2id:v=19:m=262144:t=4:p=4:" + salt16).c_str(), &p, st.s),
            0)
      << st.text();
}

// A record filled by hand with an unbounded cost is refused by the
// derivation itself, without allocating.
TEST(TevPwKdf, DeriveRefusesUnboundedRecord) {
  tev_pw_kdf_params p{};
  p.m_kib = 1u << 30;
  p.t = 1;
  p.p = 1;
  p.salt_len = 16;
  unsigned char key[16];
  PwKdfStack st;
  EXPECT_EQ(tev_pw_kdf_derive(&p, "x", 1, key, sizeof key, st.s), 1);
  EXPECT_GE(st.s->count, 1);
}

}  // namespace
