// Reader side of the envelope of enciphered files: CRYPTINFO and the MAC.
#include <openssl/crypto.h>

#include <cstring>
#include <string>
#include <vector>

#include "tev_base64.h"
#include "tev_crypt_stream.h"
#include "tev_sha256.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_parse_info.h"

namespace {

bool decode(const std::string &text, std::string &out) {
  if (text.size() > static_cast<size_t>(TEV_BASE64_BUFSIZ)) return false;
  int n = -1;
  const unsigned char *b = tev_base64_decode(text.c_str(), static_cast<int>(text.size()), &n);
  if (!b || n < 0) return false;
  out.assign(reinterpret_cast<const char *>(b), static_cast<size_t>(n));
  return true;
}

int process_crypt_rd(tev_crypt_stream *cs, const char *in, int in_len, std::string &out) {
  out.resize(static_cast<size_t>(in_len > 0 ? in_len : 0) + 16);
  unsigned n = static_cast<unsigned>(out.size());
  if (tev_crypt_stream_process(cs, in, in_len, out.data(), &n)) return 1;
  out.resize(n);
  return 0;
}

std::vector<std::string> split3(const char *text) {
  std::vector<std::string> f;
  std::string cur;
  for (const char *p = text; *p; ++p) {
    if (*p == ':') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  f.push_back(cur);
  return f;
}

}  // namespace

// Checks CRYPTINFO of a file against the caller's stream. Shared by the reader and
// the line-wise decryption; returns the file stream for the blocks, or null.
tev_crypt_stream *tev_xml2_cryptinfo_check(const char *cryptinfo, tev_crypt_stream *cs_main,
                                           tev_el_estack *estack) {
  std::vector<std::string> f = split3(cryptinfo);
  const char *name = tev_crypt_stream_name(cs_main);
  if (f[0] != name) {
    tev_err_push(estack, TEV_ERR_CRYPT_CIPHER, "%s: not same cypher (file: '%.64s'; passed: '%s')",
                 TEV_LOC, f[0].c_str(), name);
    return nullptr;
  }
  if (f.size() != 3) {
    tev_err_push(estack, -1, "%s: CRYPTINFO format error %d elements (3 expected)", TEV_LOC,
                 static_cast<int>(f.size()));
    return nullptr;
  }
  const int cipher = tev_crypt_stream_get_cipher(cs_main);
  std::string f2;
  if (!decode(f[1], f2)) {
    tev_err_push(estack, -1, "%s: CRYPTINFO holds no Base64", TEV_LOC);
    return nullptr;
  }
  if (cipher == TEV_CRYPT_STREAM_AES) {
    if (f2.size() != 16) {
      tev_err_push(estack, -1, "%s: IV len %d (%d expected)", TEV_LOC, static_cast<int>(f2.size()), 16);
      return nullptr;
    }
    if (!cs_main->key) {
      tev_err_push(estack, -1, "%s: crypt stream has no key", TEV_LOC);
      return nullptr;
    }
    const char *check = tev_xml2_wr_encrypt_validation(
        estack, reinterpret_cast<const unsigned char *>(f2.data()), cs_main->key);
    if (!check) {
      tev_err_push(estack, -1, "%s: tev_xml2_wr_encrypt_validation() fails", TEV_LOC);
      return nullptr;
    }
    if (f[2] != check) {
      tev_err_push(estack, TEV_ERR_CRYPT_KEY, "%s: crypt key doesn't match", TEV_LOC);
      return nullptr;
    }
    tev_crypt_stream *fs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, estack);
    if (!fs) tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    return fs;
  }
  std::string key;
  if (process_crypt_rd(cs_main, f2.data(), static_cast<int>(f2.size()), key)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
    return nullptr;
  }
  if (key.size() < 16) {
    OPENSSL_cleanse(key.data(), key.size());
    tev_err_push(estack, -1, "%s: file key of %d bytes (16 expected)", TEV_LOC,
                 static_cast<int>(key.size()));
    return nullptr;
  }
  tev_crypt_stream *fs = tev_crypt_stream_new(cipher, 0, estack);
  if (!fs) {
    OPENSSL_cleanse(key.data(), key.size());
    tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    return nullptr;
  }
  int rc = tev_crypt_stream_init(fs, key.data(), static_cast<unsigned>(key.size()));
  OPENSSL_cleanse(key.data(), key.size());
  if (rc) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    tev_crypt_stream_free(fs);
    return nullptr;
  }
  std::string f3, text;
  if (!decode(f[2], f3) || process_crypt_rd(fs, f3.data(), static_cast<int>(f3.size()), text)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
    tev_crypt_stream_free(fs);
    return nullptr;
  }
  if (text != TEV_XML2_CRYPT_CHECK_TEXT) {
    tev_err_push(estack, TEV_ERR_CRYPT_KEY, "%s: crypt key doesn't match", TEV_LOC);
    tev_crypt_stream_free(fs);
    return nullptr;
  }
  return fs;
}

int tev_xml2_parse_cryptinfo(tev_xml2_parse_info *pi, const char *cryptinfo) {
  if (!pi->cs_main) {
    tev_err_push(pi->estack, -1, "%s: file contains CRYPTINFO attr but no crypt_stream handle passed",
                 TEV_LOC);
    return 1;
  }
  if (pi->verbosity > 4) fprintf(stderr, "%s: CRYPTINFO '%s'\n", TEV_LOC, cryptinfo);
  tev_crypt_stream *fs = tev_xml2_cryptinfo_check(cryptinfo, pi->cs_main, pi->estack);
  if (!fs) return 1;
  if (pi->own_cs) tev_crypt_stream_free(pi->cs);
  pi->cs = fs;
  pi->own_cs = true;
  return 0;
}

int tev_xml2_parse_verify_mac(tev_xml2_parse_info *pi) {
  tev_el_estack *estack = pi->estack;
  if (!pi->has_mac) {
    if (pi->flags & TEV_XML2_PARSE_FL_IGN_MISSING_MAC) {
      fprintf(stderr, "%s: missing MAC but _FL_IGN_MISSING_MAC set\n", TEV_LOC);
      return 0;
    }
    tev_err_push(estack, TEV_ERR_CRYPT_NO_MAC, "%s: missing mac", TEV_LOC);
    return 1;
  }
  if (pi->mac_iv.size() != 16) {
    tev_err_push(estack, -1, "%s: missing mac iv", TEV_LOC);
    return 1;
  }
  if (!pi->cs_main || !pi->cs_main->key) {
    tev_err_push(estack, -1, "%s: crypt stream has no key", TEV_LOC);
    return 1;
  }
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, estack);
  if (!cs) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    return 1;
  }
  int rc = 1;
  std::string sealed, a, b;
  if (!tev_crypt_stream_init_iv(cs, pi->mac_iv.data(), 16)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init_iv() fails", TEV_LOC);
  } else if (tev_crypt_stream_init(cs, reinterpret_cast<const char *>(pi->cs_main->key), 16)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
  } else if (!decode(pi->mac, sealed) ||
             process_crypt_rd(cs, sealed.data(), static_cast<int>(sealed.size()), a) ||
             process_crypt_rd(cs, nullptr, 0, b)) {
    tev_err_push(estack, TEV_ERR_CRYPT_BAD_MAC, "%s: MAC mismatch; the MAC cannot be deciphered",
                 TEV_LOC);
  } else if (a.size() + b.size() != TEV_SHA256_DIGESTSIZE) {
    tev_err_push(estack, TEV_ERR_CRYPT_BAD_MAC, "%s: digestsize %d (%d expected)", TEV_LOC,
                 static_cast<int>(a.size() + b.size()), TEV_SHA256_DIGESTSIZE);
  } else {
    a += b;
    unsigned char digest[TEV_SHA256_DIGESTSIZE];
    unsigned dlen = 0;
    if (tev_xml2_parse_mac_flush(pi) || tev_sha256_final(pi->mac_hdl, digest, &dlen)) {
      tev_err_push(estack, -1, "%s: tev_sha256_final() fails", TEV_LOC);
    } else if (dlen != TEV_SHA256_DIGESTSIZE || CRYPTO_memcmp(digest, a.data(), dlen) != 0) {
      tev_err_push(estack, TEV_ERR_CRYPT_BAD_MAC, "%s: MAC mismatch", TEV_LOC);
    } else {
      rc = 0;
    }
  }
  tev_crypt_stream_free(cs);
  return rc;
}
