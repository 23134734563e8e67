// Writer side of the envelope of enciphered files: CRYPTINFO and DATA, the
// enciphered blocks with their Base64 lines, and the MAC element.
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tev_base64.h"
#include "tev_crypt_stream.h"
#include "tev_rsa.h"
#include "tev_sha256.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_util.h"
#include "tev_xml2_wr.h"
#include "tev_xml2_wr_doc.h"

const unsigned char TEV_XML2_KEY_CHECK_BLOCK[16] = {'k', 'e', 's', 'a', '.', 'x', 'm', 'l',
                                                    '2', '.', 'k', 'e', 'y', 'c', 'h', 'k'};

namespace {

// Base64 of bytes of any length.
std::string b64(const unsigned char *data, size_t len) {
  std::string out;
  while (len > 0) {
    // Pieces of a multiple of three bytes keep the concatenation exact.
    size_t n = len > 2046 ? 2046 : len;
    int olen = 0;
    const char *text = tev_base64_encode(data, static_cast<int>(n), &olen);
    out.append(text, static_cast<size_t>(olen));
    data += n;
    len -= n;
  }
  return out;
}

int process_crypt_wr(tev_crypt_stream *cs, const char *in, int in_len, std::string &out) {
  out.resize(static_cast<size_t>(in_len > 0 ? in_len : 0) + 16);
  unsigned n = static_cast<unsigned>(out.size());
  if (tev_crypt_stream_process(cs, in, in_len, out.data(), &n)) return 1;
  out.resize(n);
  return 0;
}

}  // namespace

const char *tev_xml2_wr_encrypt_validation(tev_el_estack *estack, const unsigned char iv[16],
                                           const unsigned char key[16]) {
  thread_local char result[128];
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT,
                                              estack);
  if (!cs) return nullptr;
  const char *ret = nullptr;
  std::string a, b;
  if (!tev_crypt_stream_init_iv(cs, reinterpret_cast<const char *>(iv), 16)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init_iv() fails", TEV_LOC);
  } else if (tev_crypt_stream_init(cs, reinterpret_cast<const char *>(key), 16)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
  } else if (process_crypt_wr(cs, reinterpret_cast<const char *>(TEV_XML2_KEY_CHECK_BLOCK), 16, a) ||
             process_crypt_wr(cs, nullptr, 0, b)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
  } else {
    a += b;
    std::string text = b64(reinterpret_cast<const unsigned char *>(a.data()), a.size());
    tev_sprintf(result, sizeof result, "%s", text.c_str());
    ret = result;
  }
  tev_crypt_stream_free(cs);
  return ret;
}

int tev_xml2_wr_attr_crypt_info(tev_xml2_wr_doc *doc, const char *rsa_public_key_path,
                                tev_el_estack *estack) {
  tev_crypt_stream *main = doc->cs_main;
  TEV_ASSERT(main);
  const int cipher = tev_crypt_stream_get_cipher(main);
  tev_crypt_stream *fs =
      tev_crypt_stream_new(cipher, (main->flags | TEV_CRYPT_STREAM_FL_ENCRYPT) &
                                       ~static_cast<unsigned>(TEV_CRYPT_STREAM_FL_KEYGEN),
                           estack);
  if (!fs) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    return 1;
  }
  doc->cs = fs;
  doc->own_cs = true;
  std::string attr;
  if (cipher == TEV_CRYPT_STREAM_AES) {
    if (!main->key) {
      tev_err_push(estack, -1, "%s: crypt stream has no key", TEV_LOC);
      return 1;
    }
    if (tev_crypt_stream_init(fs, reinterpret_cast<const char *>(main->key), 16)) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
      return 1;
    }
    const unsigned char *iv = tev_crypt_stream_init_iv(fs, nullptr, -1);
    if (!iv) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init_iv() fails", TEV_LOC);
      return 1;
    }
    unsigned char iv_copy[16];
    memcpy(iv_copy, iv, 16);
    const char *check = tev_xml2_wr_encrypt_validation(estack, iv_copy, main->key);
    if (!check) {
      tev_err_push(estack, -1, "%s: I_tev_xml2_wr_encrypt_validation() fails", TEV_LOC);
      return 1;
    }
    attr = std::string(" CRYPTINFO=\"") + tev_crypt_stream_name(main) + ":" + b64(iv_copy, 16) +
           ":" + check + "\"";
    if (rsa_public_key_path) {
      // The caller's key sealed for the computing service. A failed seal fails the write:
      // a package without DATA cannot be opened by its receiver.
      tev_crypt_rsa_container c{};
      c.key_file = strdup(rsa_public_key_path);
      c.key_type = TEV_CRYPT_RSA_PUBLIC;
      c.in = static_cast<unsigned char *>(malloc(16));
      c.in_len = 16;
      if (!c.key_file || !c.in) {
        tev_err_push(estack, -1, "%s: Failed to allocate memory: %s", TEV_LOC,
                     tev_err_errno_text("malloc()"));
        tev_crypt_rsa_free(&c);
        return 1;
      }
      memcpy(c.in, main->key, 16);
      int rc = tev_crypt_rsa_public_seal(&c, estack);
      OPENSSL_cleanse(c.in, 16);
      if (rc) {
        tev_err_push(estack, -1, "%s: tev_crypt_rsa_public_seal() fails", TEV_LOC);
        tev_crypt_rsa_free(&c);
        return 1;
      }
      attr += " DATA=\"" + b64(c.out, static_cast<size_t>(c.out_len)) + "\"";
      tev_crypt_rsa_free(&c);
    }
  } else {
    unsigned char key[16];
    if (RAND_bytes(key, sizeof key) != 1) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_keygen() fails; RAND_bytes()", TEV_LOC);
      return 1;
    }
    std::string enc_key, check;
    int rc = tev_crypt_stream_init(fs, reinterpret_cast<const char *>(key), 16);
    if (rc) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    } else if (process_crypt_wr(main, reinterpret_cast<const char *>(key), 16, enc_key)) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
      rc = 1;
    }
    OPENSSL_cleanse(key, sizeof key);
    if (rc) return 1;
    if (process_crypt_wr(fs, TEV_XML2_CRYPT_CHECK_TEXT, 14, check)) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
      return 1;
    }
    attr = std::string(" CRYPTINFO=\"") + tev_crypt_stream_name(main) + ":" +
           b64(reinterpret_cast<const unsigned char *>(enc_key.data()), enc_key.size()) + ":" +
           b64(reinterpret_cast<const unsigned char *>(check.data()), check.size()) + "\"";
  }
  return tev_xml2_wr_out(doc, 0, attr);
}

int wr_fprintf_b64(tev_xml2_wr_doc *doc, const char *data, unsigned len) {
  TEV_ASSERT(doc->b64);
  std::string out;
  auto emit = [&](const char *block, int n) {
    for (int i = 0; i < n; ++i) {
      out += block[i];
      if (++doc->b64_col == TEV_XML2_B64_LINE) {
        out += "\r\n";
        doc->b64_col = 0;
      }
    }
  };
  int n = 0;
  if (data) {
    for (unsigned i = 0; i < len; ++i) {
      const char *block = tev_base64_stream_push(doc->b64, static_cast<unsigned char>(data[i]), &n);
      if (block) emit(block, n);
    }
  } else {
    const char *block = tev_base64_stream_flush(doc->b64, &n);
    if (block) emit(block, n);
  }
  return tev_xml2_wr_raw(doc, out.data(), out.size());
}

int tev_xml2_wr_block_out(tev_xml2_wr_doc *doc, const char *text, unsigned len) {
  std::string enc;
  if (process_crypt_wr(doc->cs, text, static_cast<int>(len), enc)) {
    tev_err_push(doc->estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
    doc->failed = true;
    return 1;
  }
  if (wr_fprintf_b64(doc, enc.data(), static_cast<unsigned>(enc.size()))) {
    tev_err_push(doc->estack, -1, "%s: wr_fprintf() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tev_xml2_wr_block(tev_xml2_wr_doc *doc, const void *record, const tev_xml2_el_desc *table,
                      int depth, unsigned flags) {
  tev_el_estack *estack = doc->estack;
  const bool aes = tev_crypt_stream_get_cipher(doc->cs) == TEV_CRYPT_STREAM_AES;
  std::string start(depth > 0 ? depth : 0, '\t');
  start += "<" TEV_XML2_CRYPT;
  if (aes) {
    // A fresh random IV for every block.
    const unsigned char *iv = tev_crypt_stream_init_iv(doc->cs, nullptr, -1);
    if (!iv) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init_iv() fails", TEV_LOC);
      doc->failed = true;
      return 1;
    }
    start += " IV=\"" + b64(iv, 16) + "\"";
    if (tev_crypt_stream_init(doc->cs, nullptr, 0)) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
      doc->failed = true;
      return 1;
    }
  }
  start += "><![CDATA[\n";
  if (tev_xml2_wr_out(doc, 0, start)) return 1;
  if (!doc->b64) doc->b64 = tev_base64_stream_new(TEV_BASE64_ENCODE);
  doc->b64_col = 0;
  const unsigned inner = (flags & ~(TEV_XML2_WR_FL_IN_BLOCK | TEV_XML2_WR_FL_BLOCK)) |
                         TEV_XML2_WR_FL_IN_BLOCK;
  if (tev_xml2_wr_content(doc, record, table, depth, inner)) return 1;
  if (aes) {
    std::string fin;
    if (process_crypt_wr(doc->cs, nullptr, 0, fin)) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
      doc->failed = true;
      return 1;
    }
    TEV_ASSERT(fin.size() <= 16);
    if (wr_fprintf_b64(doc, fin.data(), static_cast<unsigned>(fin.size()))) return 1;
  }
  if (wr_fprintf_b64(doc, nullptr, 0)) return 1;
  doc->b64_col = 0;
  return tev_xml2_wr_out(doc, 0, "\n]]></" TEV_XML2_CRYPT ">\n");
}

int tev_xml2_wr_mac_begin(tev_xml2_wr_doc *doc) {
  if (!doc->cs_main || tev_crypt_stream_get_cipher(doc->cs_main) != TEV_CRYPT_STREAM_AES) {
    tev_err_push(doc->estack, -1, "%s: MAC is only supported with AES cs", TEV_LOC);
    doc->failed = true;
    return 1;
  }
  doc->mac = tev_sha256_new(doc->estack);
  if (!doc->mac) {
    tev_err_push(doc->estack, -1, "%s: tev_sha256_new() fails", TEV_LOC);
    doc->failed = true;
    return 1;
  }
  doc->own_mac = true;
  return 0;
}

int tev_xml2_wr_mac_value(tev_xml2_wr_doc *doc, const char *name, const char *value) {
  if (tev_sha256_update(doc->mac, name, static_cast<int>(strlen(name))) ||
      tev_sha256_update(doc->mac, value, static_cast<int>(strlen(value)))) {
    doc->failed = true;
    return 1;
  }
  return 0;
}

int tev_xml2_wr_mac_hdl(tev_xml2_wr_doc *doc) {
  tev_el_estack *estack = doc->estack;
  unsigned char digest[TEV_SHA256_DIGESTSIZE];
  unsigned dlen = 0;
  if (tev_sha256_final(doc->mac, digest, &dlen)) {
    tev_err_push(estack, -1, "%s: tev_sha256_final() fails", TEV_LOC);
    return 1;
  }
  if (!doc->cs_main->key) {
    tev_err_push(estack, -1, "%s: crypt stream has no key", TEV_LOC);
    return 1;
  }
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT,
                                              estack);
  if (!cs) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    return 1;
  }
  int rc = 1;
  std::string a, b, iv_text;
  const unsigned char *iv = nullptr;
  if (tev_crypt_stream_init(cs, reinterpret_cast<const char *>(doc->cs_main->key), 16)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
  } else if (!(iv = tev_crypt_stream_init_iv(cs, nullptr, -1))) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init_iv() fails", TEV_LOC);
  } else if ((iv_text = b64(iv, 16)), tev_crypt_stream_init(cs, nullptr, 0)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
  } else if (process_crypt_wr(cs, reinterpret_cast<const char *>(digest), static_cast<int>(dlen), a) ||
             process_crypt_wr(cs, nullptr, 0, b)) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_process() fails", TEV_LOC);
  } else {
    a += b;
    std::string line = "\t<" TEV_XML2_CRYPT_MAC " IV=\"" + iv_text + "\">" +
                       b64(reinterpret_cast<const unsigned char *>(a.data()), a.size()) +
                       "</" TEV_XML2_CRYPT_MAC ">\n";
    rc = tev_xml2_wr_out(doc, 0, line);
  }
  tev_crypt_stream_free(cs);
  return rc;
}

void tev_xml2_wr_crypt_release(tev_xml2_wr_doc *doc) {
  if (doc->own_cs) tev_crypt_stream_free(doc->cs);
  if (doc->own_mac) tev_sha256_free(doc->mac);
  tev_base64_stream_free(doc->b64);
  doc->cs = nullptr;
  doc->mac = nullptr;
  doc->b64 = nullptr;
  doc->own_cs = doc->own_mac = false;
}
