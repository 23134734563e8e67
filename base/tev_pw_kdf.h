#pragma once
// Keys from passwords: Argon2id (RFC 9106, version 0x13) through libargon2,
// salted and memory-hard, with its parameters kept beside the data as one
// clear text
//
//   "argon2id:v=19:m=<KiB>:t=<passes>:p=<lanes>:<salt in Base64>"
//
// so that a reader takes the cost the writer used. A reader accepts only
// parameters within the limits below: a file cannot make it allocate or
// compute without bound.
//
// New parameters (tev_pw_kdf_params_new) take the process's writing cost,
// which is TEV_PW_KDF_M_KIB / TEV_PW_KDF_T / TEV_PW_KDF_P unless a test
// program lowered it with tev_pw_kdf_set_write_cost. Nothing of the
// program reads a setting or the environment for it.

#include <cstddef>
#include <cstdint>

struct tev_el_estack;

// The writing cost of an installation: 64 MiB, 3 passes, two lanes (computed
// on two threads where the computer has two cores; the memory and the work a
// guess costs stay the same).
constexpr uint32_t TEV_PW_KDF_M_KIB = 65536;
constexpr uint32_t TEV_PW_KDF_T = 3;
constexpr uint32_t TEV_PW_KDF_P = 2;
// Salt of new parameters, from the operating system's random source.
constexpr unsigned TEV_PW_KDF_SALT_LEN = 16;

// What a reader accepts.
constexpr uint32_t TEV_PW_KDF_MAX_M_KIB = 262144;     // 256 MiB
constexpr uint32_t TEV_PW_KDF_MAX_T = 10;
constexpr uint32_t TEV_PW_KDF_MAX_P = 4;
constexpr uint64_t TEV_PW_KDF_MAX_WORK = 1048576;     // m * t (KiB passes)
constexpr unsigned TEV_PW_KDF_MIN_SALT = 16;
constexpr unsigned TEV_PW_KDF_MAX_SALT = 32;

// First characters of every parameter text.
#define TEV_PW_KDF_PREFIX "argon2id:"

struct tev_pw_kdf_params {
  uint32_t m_kib;  // memory in KiB
  uint32_t t;      // passes
  uint32_t p;      // lanes
  unsigned salt_len;
  unsigned char salt[TEV_PW_KDF_MAX_SALT];
};

// Parameters for a new key: the process's writing cost and a fresh salt.
int tev_pw_kdf_params_new(tev_pw_kdf_params *out, tev_el_estack *estack);
// The parameter text, in a per-thread buffer that the next call overwrites.
const char *tev_pw_kdf_params_text(const tev_pw_kdf_params *params);
// Reads a parameter text; anything else, or values beyond the limits, is
// refused with a line naming what is wrong. 0 on success.
int tev_pw_kdf_params_parse(const char *text, tev_pw_kdf_params *out, tev_el_estack *estack);
// 1 when text claims to be a parameter text (begins with the prefix), else 0.
int tev_pw_kdf_is_params(const char *text);

// The key of len bytes (4 to 64) for the password under the parameters,
// which must lie within the limits (checked again). 0 on success.
int tev_pw_kdf_derive(const tev_pw_kdf_params *params, const char *password, size_t password_len,
                      unsigned char *key, size_t len, tev_el_estack *estack);
// Argon2id with all its inputs (secret and associated data may be empty):
// the derivation's core, open for the published test vectors. No limits
// checked beyond the algorithm's own.
int tev_pw_kdf_argon2id(const void *password, size_t password_len, const void *salt,
                        size_t salt_len, const void *secret, size_t secret_len, const void *ad,
                        size_t ad_len, uint32_t t, uint32_t m_kib, uint32_t p,
                        unsigned char *out, size_t out_len, tev_el_estack *estack);

// 1 when the parameters cost less memory or fewer passes than new ones would
// (data keyed under them is to be keyed anew when it is written), else 0.
int tev_pw_kdf_below_write_cost(const tev_pw_kdf_params *params);

// Test programs only: the cost of parameters made from now on in this
// process (within the reader's limits, asserted). Readers keep taking the
// parameters stored with the data.
void tev_pw_kdf_set_write_cost(uint32_t m_kib, uint32_t t, uint32_t p);
// Back to the installation's writing cost.
void tev_pw_kdf_reset_write_cost();
