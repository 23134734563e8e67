#pragma once
// Enciphered data files: the CRYPTINFO/DATA envelope of the root element,
// enciphered blocks, the authentication code (MAC), and the whole-file
// encrypt/decrypt operations.
//
// Codes pushed on the error stack: 77 wrong cipher, 78 wrong key, 79 missing
// MAC, 80 MAC mismatch, 81 no DATA attribute for an RSA key.

#include <cstdio>
#include <string>

#include "tev_xml2_desc.h"

struct tev_el_estack;

// The fixed 16-byte block whose AES encipherment under the caller's key and the
// file's IV is the key check of CRYPTINFO. Writer and reader share it.
extern const unsigned char TEV_XML2_KEY_CHECK_BLOCK[16];
// Plain text of the RC4/none key check.
#define TEV_XML2_CRYPT_CHECK_TEXT "TEV_XML2_CRYPT"

// The AES key check text (Base64 of the enciphered check block with its padding
// block) for an IV and a key, in a per-thread buffer; null on failure.
const char *tev_xml2_wr_encrypt_validation(tev_el_estack *estack, const unsigned char iv[16],
                                           const unsigned char key[16]);

// Whole-file container: header plus the input as Base64 lines of 2,048-byte pieces.
struct tev_xml2_cel_main;
struct tev_xml2_crypt_data {
  tev_xml2_cel_main *main;
  xml2_list *lines;
};
extern const tev_xml2_el_desc tev_xml2_crypt_data_desc[];
TEV_XML2_DECLARE_RECORD(tev_xml2_crypt_data);

// Base64 lines in and out of the container.
int encode_data(FILE *in, tev_xml2_crypt_data *container, tev_el_estack *estack);
int decode_data(const tev_xml2_crypt_data *container, FILE *out, tev_el_estack *estack);

// Wraps any file into an enciphered XML container. cipher: 0 RC4, 1 AES, 2 none.
// key: passphrase, or hexadecimal digits with hex non-zero. *userdata (when
// given) goes into the header's USERDATA (at most 127 characters).
int tev_xml2_encrypt(const char *in, const char *out, const char *key, int hex, int cipher,
                     char **userdata, int reserved, tev_el_estack *estack);
int tev_xml2_encrypt2(const char *in, const char *out, const char *key, int hex, int cipher,
                      unsigned writer_flags, char **userdata, int reserved,
                      tev_el_estack *estack);
// Turns an enciphered file back into plain text: a container into the bytes
// that were wrapped, a data file into plain XML. key may be "rsakey:<path of a
// private key>" to unseal the key from the DATA attribute. *userdata_out gets a
// heap copy of USERDATA of a container.
int tev_xml2_decrypt(const char *in, const char *out, const char *key, int hex, int reserved,
                     char **userdata_out, int verbosity, tev_el_estack *estack);
int tev_xml2_decrypt2(const char *in, const char *out, const char *key, int hex,
                      unsigned reader_flags, char **userdata_out, int verbosity,
                      tev_el_estack *estack);
// As tev_xml2_decrypt2, but the plain text goes into out (and never to a
// file); out is empty after a failure. The caller wipes it when done.
int tev_xml2_decrypt2_mem(const char *in, std::string &out, const char *key, int hex,
                          unsigned reader_flags, char **userdata_out, int verbosity,
                          tev_el_estack *estack);
// The file's sealed key, unsealed with the private key: 32 lower-case hex digits in a
// per-thread buffer (and the 16 bytes in key_out); null on failure (code 81: no DATA).
const char *tev_xml2_decrypt_get_cryptkey_f(FILE *f, const char *rsa_private_key_path,
                                            unsigned char key_out[16], int verbosity,
                                            tev_el_estack *estack);
const char *tev_xml2_decrypt_get_cryptkey(const char *path, const char *rsa_private_key_path,
                                          unsigned char key_out[16], int verbosity,
                                          tev_el_estack *estack);
