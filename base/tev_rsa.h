#pragma once
// RSA sealing of a short secret with a PEM key file (RSA-OAEP with SHA-1 and
// MGF1-SHA-1, empty label), through libcrypto's EVP_PKEY interface.

struct evp_pkey_st;
struct tev_el_estack;

enum { TEV_CRYPT_RSA_PRIVATE = 1, TEV_CRYPT_RSA_PUBLIC = 2 };

// One sealing or unsealing job; owns key_file, in and out, which are allocated
// with malloc/calloc/strdup and released by tev_crypt_rsa_free.
struct tev_crypt_rsa_container {
  char *key_file;      // path of the PEM key file
  int key_type;        // 1 private key, 2 public key (SubjectPublicKeyInfo)
  unsigned char *in;   // secret to seal, or sealed bytes to unseal
  int in_len;
  unsigned char *out;  // result, null until a successful operation
  int out_len;         // result length; -1 after a failed operation
};

// Enciphers in with the public key of key_file; out is the raw OAEP
// ciphertext (the key's modulus size). 0 on success, 1 on failure.
int tev_crypt_rsa_public_seal(tev_crypt_rsa_container *c, tev_el_estack *estack);
// Deciphers in with the private key of key_file; 0 on success, 1 on failure.
int tev_crypt_rsa_private_unseal(tev_crypt_rsa_container *c, tev_el_estack *estack);
// Reads an RSA key from a PEM file (type 2 public, else private; key files carry
// no password). Null on failure. Free the result with EVP_PKEY_free.
evp_pkey_st *load_key(const char *filename, int type, tev_el_estack *estack);
// Frees key_file, in and out where set (not the container itself).
void tev_crypt_rsa_free(tev_crypt_rsa_container *c);
// Base64 text of out, zero-terminated, malloc'ed (free with free()); null on failure.
char *tev_crypt_rsa_container_to_base64(const tev_crypt_rsa_container *c,
                                        tev_el_estack *estack);
// New zeroed container (malloc'ed) whose in holds the decoded bytes of text;
// the caller fills in key_file and key_type, and frees the container with
// tev_crypt_rsa_free and free(). Null when text is not Base64 or memory fails.
tev_crypt_rsa_container *tev_crypt_rsa_base64_to_container(const char *text,
                                                           tev_el_estack *estack);
// n bytes as 2n lower-case hexadecimal digits, malloc'ed; null on failure.
char *tev_crypt_rsa_hex(const unsigned char *data, int n);
