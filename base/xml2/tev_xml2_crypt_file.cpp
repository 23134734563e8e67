// Whole-file encryption into an enciphered XML container, decryption of
// containers and of data files with enciphered blocks, and the RSA-sealed key.
#include <openssl/crypto.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_base64.h"
#include "tev_file_nofollow.h"
#include "tev_crypt_stream.h"
#include "tev_rsa.h"
#include "tev_str.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

// Wraps any file into an enciphered XML container and turns containers or data files with
// enciphered blocks back into plain text. Encryption cuts the input into Base64 lines, keys a
// stream and lets the XML writer encipher the record. Decryption reads the whole input into
// memory, tries the ciphers in turn with the parser, then either decodes the container's lines or
// walks the raw text again line by line. The key comes from a passphrase, hexadecimal digits or
// the header's RSA-sealed DATA attribute. Failures add lines to the caller's error stack, whose
// depth and codes also steer the cipher search.
tev_crypt_stream *tev_xml2_cryptinfo_check(const char *cryptinfo, tev_crypt_stream *cs_main,
                                           tev_el_estack *estack);

// The root's header fills main and the list elements fill lines. An ordinary data file parsed with
// this table leaves lines null, which is how tev_xml2_decrypt2_mem tells the two kinds apart.
const tev_xml2_el_desc tev_xml2_crypt_data_desc[] = {
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, tev_xml2_crypt_data, main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("__TEV_XML2_CRYPT_DATA_LIST:D", TEV_XML2_EL_STRLIST, tev_xml2_crypt_data, lines,
                 nullptr, nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_crypt_data, tev_xml2_crypt_data_desc)

namespace {

// Input bytes per container line. Base64 makes 4 characters of each 3 bytes begun, so 2048 bytes
// give 683 * 4 = 2732 characters, within the 4096 that encode_data asserts.
constexpr size_t kPiece = 2048;

// Reads a whole stream.
bool read_all(FILE *f, std::string &out) {
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // fread() returns 0 both at the end and on an error; only ferror() tells them apart. Bytes read
  // before an error stay in out.
  return !ferror(f);
}

bool read_input(const char *path, std::string &out, tev_el_estack *estack) {
  const bool std_in = !path || strcmp(path, "-") == 0;
  FILE *f = std_in ? stdin : tev_nofollow_fopen_read(path, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return false;
  }
  bool ok = read_all(f, out);
  if (!ok) tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, std_in ? "-" : path,
                        tev_err_errno_text("ferror()"));
  // Standard input is left open for the caller. A close error is reported only when reading went
  // well, so that the first failure remains the one on the stack.
  if (!std_in && fclose(f) != 0 && ok) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    ok = false;
  }
  return ok;
}

// Writes bytes through a temporary file beside the path (fsync, rename); "-" or null:
// standard output.
bool write_output(const char *path, const std::string &bytes, tev_el_estack *estack) {
  if (!path || strcmp(path, "-") == 0) {
    if (fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || fflush(stdout) != 0) {
      tev_err_push(estack, -1, "%s: -; %s", TEV_LOC, tev_err_errno_text("ferror()"));
      return false;
    }
    return true;
  }
  // Mode 0600 because the bytes are deciphered text: only the owner may read the file. The call
  // returns 0 on success, hence the comparison.
  return tev_file_write_atomic(path, bytes.data(), bytes.size(), 0600, estack) == 0;
}

// Keys a stream from a key text: hexadecimal digits or a passphrase.
int key_stream(tev_crypt_stream *cs, const char *key, int hex, tev_el_estack *estack) {
  if (hex) {
    const char *bytes = tev_crypt_stream_keygen_ascii2key(key ? key : "", estack);
    if (!bytes) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_keygen_ascii2key() fails", TEV_LOC);
      return 1;
    }
    // Two digits make one byte, so 32 digits give a 16-byte key. The length comes from the digits
    // because the key bytes may include a zero, where strlen() would stop.
    if (tev_crypt_stream_init(cs, bytes, static_cast<unsigned>(strlen(key) / 2))) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  const char *k = key ? key : "";
  if (tev_crypt_stream_init(cs, k, static_cast<unsigned>(strlen(k)))) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

bool b64_alphabet(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

bool b64_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether text is whole Base64: alphabet characters (blanks between them
// aside), at most two "=" at the very end and then a length that is a
// multiple of four, never a lone last character. Without an authentication
// code this is what tells a damaged or cut line from data.
bool b64_valid(const char *text) {
  // Counts exclude blanks. "QUI=" has 3 characters and 1 pad, together 4, and passes; "QUI" passes
  // without its pad; "QUJDR" fails, since 5 % 4 = 1 leaves a character that carries only 6 bits.
  size_t chars = 0, pad = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
    if (b64_blank(*p)) continue;
    if (*p == '=') {
      ++pad;
      continue;
    }
    // Once a "=" has been seen, only blanks and further "=" may follow, so two encoded texts
    // joined as "QQ==QQ==" are refused.
    if (pad || !b64_alphabet(*p)) return false;
    ++chars;
  }
  if (pad > 2) return false;
  if (pad) return (chars + pad) % 4 == 0;
  return chars % 4 != 1;
}

// Decodes Base64 of any length; false when the text is not Base64.
bool b64_decode_any(const char *text, std::string &out) {
  // The check comes before any decoding, so refused text adds nothing to out. Empty text is valid
  // and adds nothing either.
  if (!b64_valid(text)) return false;
  tev_base64_stream *d = tev_base64_stream_new(TEV_BASE64_DECODE);
  int n = 0;
  for (const char *p = text; *p; ++p) {
    const char *block = tev_base64_stream_push(d, static_cast<unsigned char>(*p), &n);
    if (block && n > 0) out.append(block, static_cast<size_t>(n));
  }
  // The flush delivers the bytes of a last incomplete group. It also sets n anew, and a negative n
  // here makes the whole decoding fail, which the return below tests.
  const char *rest = tev_base64_stream_flush(d, &n);
  if (rest && n > 0) out.append(rest, static_cast<size_t>(n));
  tev_base64_stream_free(d);
  return n >= 0;
}

// Removes the lines pushed since the stack held count entries.
void pop_to(tev_el_estack *estack, int count) {
  while (estack->count > count) tev_err_pop(estack, nullptr, 0, nullptr);
}

// Appends the processed bytes to out. The 16 spare bytes leave room for one more cipher block:
// with 100 bytes present and 20 coming in, out grows to 136 and n enters as 36. The call sets n to
// the count really written, and out is cut to that; on failure it returns to its old 100 bytes.
int process(tev_crypt_stream *cs, const char *in, int in_len, std::string &out) {
  size_t base = out.size();
  out.resize(base + static_cast<size_t>(in_len > 0 ? in_len : 0) + 16);
  unsigned n = static_cast<unsigned>(out.size() - base);
  if (tev_crypt_stream_process(cs, in, in_len, out.data() + base, &n)) {
    out.resize(base);
    return 1;
  }
  out.resize(base + n);
  return 0;
}

// Unseals the key of the DATA attribute of a file held in memory.
bool cryptkey_from_buffer(const std::string &text, const char *rsa_private_key_path,
                          unsigned char key_out[16], int verbosity, tev_el_estack *estack) {
  auto *c = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, nullptr));
  bool ok = false;
  // The header must be read without deciphering, as the key for the rest is only now being
  // obtained from it.
  if (tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), c, tev_xml2_crypt_data_desc,
                         TEV_XML2_PARSE_FL_NO_CRYPT | TEV_XML2_PARSE_FL_IGN_UNKNOWN, verbosity,
                         estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_buf() failed", TEV_LOC);
  } else if (!c->main || !c->main->data || !*c->main->data) {
    // This case has its own code so that callers can tell a file without a sealed key from one
    // whose key cannot be unsealed.
    tev_err_push(estack, TEV_ERR_CRYPT_NO_DATA, "%s: rsakey; XML ohne 'DATA' element", TEV_LOC);
  } else {
    tev_crypt_rsa_container *rc = tev_crypt_rsa_base64_to_container(c->main->data, estack);
    if (!rc) {
      tev_err_push(estack, -1, "%s: DATA holds no Base64", TEV_LOC);
    } else {
      rc->key_file = strdup(rsa_private_key_path);
      rc->key_type = TEV_CRYPT_RSA_PRIVATE;
      if (!rc->key_file) {
        tev_err_push(estack, -1, "%s: failed to allocate memory: %s", TEV_LOC,
                     tev_err_errno_text("strdup()"));
      } else if (tev_crypt_rsa_private_unseal(rc, estack)) {
        tev_err_push(estack, -1, "%s: tev_crypt_rsa_private_unseal() failed; '%s'", TEV_LOC,
                     rsa_private_key_path);
      } else if (rc->out_len < 16) {
        // A longer result is accepted, but only its first 16 bytes become the key.
        tev_err_push(estack, -1, "%s: unsealed key of %d bytes (16 expected)", TEV_LOC, rc->out_len);
      } else {
        memcpy(key_out, rc->out, 16);
        ok = true;
      }
      // The unsealed key is wiped before its memory is released, on the failure branches too. A
      // negative length counts as 0, as it would otherwise turn into a huge size_t.
      if (rc->out) OPENSSL_cleanse(rc->out, static_cast<size_t>(rc->out_len > 0 ? rc->out_len : 0));
      tev_crypt_rsa_free(rc);
      free(rc);
    }
  }
  tev_xml2_crypt_data_free(c);
  return ok;
}

// Line-wise decryption of a data file with enciphered blocks.
bool decrypt_lines(const std::string &in, const char *cryptinfo, tev_crypt_stream *cs_main,
                   std::string &out, int *blocks, size_t *plain_bytes, tev_el_estack *estack) {
  *blocks = 0;
  *plain_bytes = 0;
  // The stream that deciphers the blocks, separate from cs_main and freed at the end here. Without
  // CRYPTINFO it stays null: plain lines then pass through, and an enciphered block is an error.
  tev_crypt_stream *fs = nullptr;
  if (cryptinfo) {
    fs = tev_xml2_cryptinfo_check(cryptinfo, cs_main, estack);
    if (!fs) return false;
  }
  const bool aes = tev_crypt_stream_get_cipher(cs_main) == TEV_CRYPT_STREAM_AES;
  const std::string open_tag = "<" TEV_XML2_CRYPT;
  const std::string close_tag = "]]></" TEV_XML2_CRYPT ">";
  tev_base64_stream *b64 = nullptr;
  bool ok = true;
  size_t pos = 0;
  // Only records the failure; it does not leave the loop. Callers either break themselves or rely
  // on the loop testing ok before the next line.
  auto fail = [&](const char *msg) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, msg);
    ok = false;
  };
  auto feed = [&](const char *data, int n) {
    size_t before = out.size();
    if (process(fs, data, n, out)) fail("tev_crypt_stream_process() fails");
    *plain_bytes += out.size() - before;
  };
  while (ok && pos < in.size()) {
    // The last line may lack its line feed. Line ends come out as a single line feed, so CR LF
    // input loses its CR and an unterminated last line gains an end.
    size_t eol = in.find('\n', pos);
    size_t next = eol == std::string::npos ? in.size() : eol + 1;
    std::string line = in.substr(pos, (eol == std::string::npos ? in.size() : eol) - pos);
    pos = next;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A non-null b64 is the state "inside a block": lines are Base64 until one starts with the
    // closing tag. Outside, lines are copied or open a block.
    if (b64) {
      if (line.compare(0, close_tag.size(), close_tag) == 0) {
        int n = 0;
        // The order matters: first the bytes still held by the Base64 decoder, then for AES the
        // empty call that ends the cipher text and yields the last block. The other ciphers have
        // no such final step.
        const char *rest = tev_base64_stream_flush(b64, &n);
        if (n < 0) {
          fail("broken Base64 in an enciphered block");
          break;
        }
        if (rest) feed(rest, n);
        if (ok && aes) feed(nullptr, 0);
        tev_base64_stream_free(b64);
        b64 = nullptr;
        continue;
      }
      for (char ch : line) {
        int n = 0;
        if (!b64_alphabet(static_cast<unsigned char>(ch)) && ch != '=' &&
            !b64_blank(static_cast<unsigned char>(ch))) {
          fail("broken Base64 in an enciphered block");
          // Leaves only the character loop; the outer loop then ends because ok is false.
          break;
        }
        const char *block = tev_base64_stream_push(b64, static_cast<unsigned char>(ch), &n);
        if (block && n > 0) {
          std::string copy(block, static_cast<size_t>(n));
          feed(copy.data(), n);
        }
      }
      continue;
    }
    size_t tag = line.find(open_tag);
    // The character after the tag name must be a blank or ">", so that an element whose name
    // merely begins the same way is not taken for a block. The CDATA opening has to stand on the
    // same line.
    if (tag != std::string::npos && tag + open_tag.size() < line.size() &&
        (line[tag + open_tag.size()] == ' ' || line[tag + open_tag.size()] == '>') &&
        line.find("><![CDATA[", tag) != std::string::npos) {
      if (!fs) {
        fail("encypted data found but no CRYPTINFO");
        break;
      }
      if (aes) {
        // Each AES block carries its own IV. The value starts 4 characters after the match, the
        // length of IV=", and runs to the next quote; 16 bytes take 24 Base64 characters.
        size_t iv = line.find("IV=\"", tag);
        if (iv == std::string::npos) {
          fail("missing IV attributed");
          break;
        }
        size_t end = line.find('"', iv + 4);
        if (end == std::string::npos) {
          fail("IV format failure");
          break;
        }
        std::string text = line.substr(iv + 4, end - iv - 4);
        int n = -1;
        const unsigned char *bytes = tev_base64_decode(text.c_str(), static_cast<int>(text.size()), &n);
        if (!bytes || n != 16) {
          tev_err_push(estack, -1, "%s: wrong IV len %d (%d expected)", TEV_LOC, bytes ? n : -1, 16);
          ok = false;
          break;
        }
        // The two calls report in opposite ways: tev_crypt_stream_init_iv() gives zero on failure,
        // tev_crypt_stream_init() on success. Keying again for every block starts it afresh with
        // its own IV, independent of the block before.
        if (!tev_crypt_stream_init_iv(fs, reinterpret_cast<const char *>(bytes), 16) ||
            tev_crypt_stream_init(fs, reinterpret_cast<const char *>(cs_main->key), 16)) {
          fail("tev_crypt_stream_init() fails");
          break;
        }
      }
      // From here the following lines are read as Base64; the rest of this line is not decoded.
      b64 = tev_base64_stream_new(TEV_BASE64_DECODE);
      ++*blocks;
      // Written without indent, the elements before the block stand on its
      // line: they are kept, the block's own indent is not.
      size_t before = tag;
      while (before > 0 && line[before - 1] == '\t') --before;
      // For a line of "<a>", two tabs and the block tag, just "<a>" is kept. No line feed is
      // added, so the deciphered text follows directly.
      out.append(line, 0, before);
      continue;
    }
    // The root start tag loses its CRYPTINFO attribute, since the output is no longer enciphered.
    // The 12 is the length of the searched text with its leading blank and opening quote, so the
    // search finds the closing quote, which is erased as well.
    if (line.compare(0, strlen("<" TEV_XML2_MAIN), "<" TEV_XML2_MAIN) == 0) {
      size_t ci = line.find(" CRYPTINFO=\"");
      if (ci != std::string::npos) {
        size_t end = line.find('"', ci + 12);
        if (end != std::string::npos) line.erase(ci, end + 1 - ci);
      }
    }
    out += line;
    out += '\n';
  }
  // An input cut off before the closing tag would otherwise pass as complete, as the loop simply
  // runs out of lines.
  if (ok && b64) {
    tev_err_push(estack, -1, "%s: input ends inside an enciphered block", TEV_LOC);
    ok = false;
  }
  tev_base64_stream_free(b64);
  tev_crypt_stream_free(fs);
  return ok;
}

}  // namespace

// Each piece is encoded on its own, so each line is complete Base64. 5000 bytes give pieces of
// 2048, 2048 and 904. The short read ends the loop; after exactly 4096 bytes a third read returns
// 0 and adds no line. Empty input gives no lines at all.
int encode_data(FILE *in, tev_xml2_crypt_data *container, tev_el_estack *estack) {
  char buf[kPiece];
  for (;;) {
    size_t n = fread(buf, 1, sizeof buf, in);
    if (n > 0) {
      int len = 0;
      const char *text = tev_base64_encode(buf, static_cast<int>(n), &len);
      TEV_ASSERT(len <= 4096);
      tev_xml2_el_list_append(&container->lines, tev_strdup(text));
    }
    if (n < sizeof buf) break;
  }
  if (ferror(in)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("ferror()"));
    return 1;
  }
  return 0;
}

// Decodes line by line, matching the separate encoding in encode_data; joining the lines first
// would put "=" in the middle. Lines before a bad one have already been written when it fails.
int decode_data(const tev_xml2_crypt_data *container, FILE *out, tev_el_estack *estack) {
  for (const xml2_list *l = container->lines; l; l = l->next) {
    const char *text = static_cast<const char *>(l->v);
    if (!text) continue;
    std::string bytes;
    if (!b64_decode_any(text, bytes)) {
      tev_err_push(estack, -1, "%s: line of the container holds no Base64", TEV_LOC);
      return 1;
    }
    if (fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fwrite()"));
      return 1;
    }
  }
  return 0;
}

int tev_xml2_encrypt2(const char *in, const char *out, const char *key, int hex, int cipher,
                      unsigned writer_flags, char **userdata, int reserved, tev_el_estack *estack) {
  (void)reserved;
  TEV_ASSERT(estack);
  const bool std_in = !in || strcmp(in, "-") == 0;
  FILE *f = std_in ? stdin : tev_nofollow_fopen_read(in, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, in, tev_err_errno_text("fopen()"));
    return 1;
  }
  auto *c = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, nullptr));
  c->main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  if (userdata && *userdata) c->main->userdata = tev_strdup(*userdata);
  int rc = 0;
  if (encode_data(f, c, estack)) {
    tev_err_push(estack, -1, "%s: encode_data() fails", TEV_LOC);
    rc = 1;
  }
  // The file is closed even after encode_data has failed, but a close error then adds nothing to
  // the stack.
  if (!std_in && fclose(f) != 0 && !rc) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, in, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  tev_crypt_stream *cs = nullptr;
  if (!rc) {
    // The cipher is fixed before keying, because key_stream only sets the key on an existing
    // stream. Decryption creates its streams without these two flags.
    cs = tev_crypt_stream_new(cipher, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT,
                              estack);
    if (!cs) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
      rc = 1;
    } else if (key_stream(cs, key, hex, estack)) {
      rc = 1;
    }
  }
  // The forced flags are added to the caller's, so no writer_flags value can switch them off.
  if (!rc && tev_xml2_wr_crypt(out, nullptr, c, tev_xml2_crypt_data_desc,
                               writer_flags | TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_NO_INDENT,
                               cs, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt_f() fails", TEV_LOC);
    rc = 1;
  }
  // Reached on every path after the input was opened; cs is still null when reading failed.
  tev_crypt_stream_free(cs);
  tev_xml2_crypt_data_free(c);
  return rc;
}

int tev_xml2_encrypt(const char *in, const char *out, const char *key, int hex, int cipher,
                     char **userdata, int reserved, tev_el_estack *estack) {
  return tev_xml2_encrypt2(in, out, key, hex, cipher, 0, userdata, reserved, estack);
}

int tev_xml2_decrypt2(const char *in, const char *out, const char *key, int hex,
                      unsigned reader_flags, char **userdata_out, int verbosity,
                      tev_el_estack *estack) {
  TEV_ASSERT(estack);
  std::string output;
  // Nothing is written until the whole text has been deciphered, so a wrong key leaves an existing
  // output file as it was. The plain text is wiped from memory whether or not writing succeeds.
  int rc = tev_xml2_decrypt2_mem(in, output, key, hex, reader_flags, userdata_out, verbosity,
                                 estack);
  if (!rc && !write_output(out, output, estack)) rc = 1;
  if (!output.empty()) OPENSSL_cleanse(output.data(), output.size());
  return rc;
}

int tev_xml2_decrypt2_mem(const char *in, std::string &output, const char *key, int hex,
                          unsigned reader_flags, char **userdata_out, int verbosity,
                          tev_el_estack *estack) {
  TEV_ASSERT(estack);
  output.clear();
  std::string input;
  // The input is kept whole because it is parsed up to three times and may then be walked again by
  // decrypt_lines; standard input could not be read twice.
  if (!read_input(in, input, estack)) return 1;
  unsigned char rsa_key[16];
  // The prefix is matched in either case and is 7 characters long: "rsakey:my.pem" names the key
  // file "my.pem". The hex argument then has no effect.
  bool by_rsa = key && tev_str_ncmp_nocase(key, "rsakey:", 7) == 0;
  if (by_rsa && !cryptkey_from_buffer(input, key + 7, rsa_key, verbosity, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_decrypt_get_cryptkey_f()", TEV_LOC);
    return 1;
  }
  static const int kCiphers[] = {TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_NONE};
  tev_xml2_crypt_data *c = nullptr;
  tev_crypt_stream *cs = nullptr;
  int rc = 1;
  // Depth of the stack before the attempts. Dropping entries back to this point keeps whatever the
  // caller had pushed earlier.
  const int base = estack->count;
  for (int cipher : kCiphers) {
    // A failed attempt may have filled part of the record, so each cipher starts with a new one.
    tev_xml2_crypt_data_free(c);
    c = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, nullptr));
    cs = tev_crypt_stream_new(cipher, 0, estack);
    if (!cs) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
      break;
    }
    int krc = by_rsa ? tev_crypt_stream_init(cs, reinterpret_cast<const char *>(rsa_key), 16)
                     : key_stream(cs, key, hex, estack);
    if (krc) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
      break;
    }
    unsigned flags = reader_flags | TEV_XML2_PARSE_FL_IGN_UNKNOWN;
    if (cipher != TEV_CRYPT_STREAM_AES)
      flags &= ~(TEV_XML2_PARSE_FL_MAC | TEV_XML2_PARSE_FL_MAC_ALL);
    if (tev_xml2_parse_buf_crypt(input.data(), static_cast<int>(input.size()), c,
                                 tev_xml2_crypt_data_desc, flags, cs, verbosity, estack) == 0) {
      rc = 0;
      break;
    }
    // Only a wrong cipher leads to the next attempt. Other failures, such as a wrong key or a MAC
    // mismatch, end the search and keep their lines on the stack.
    if (tev_err_has_code(estack, TEV_ERR_CRYPT_CIPHER) &&
        !tev_err_has_code(estack, TEV_ERR_CRYPT_BAD_MAC)) {
      pop_to(estack, base);  // only the lines of this attempt
      tev_crypt_stream_free(cs);
      cs = nullptr;
      continue;
    }
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt_f() fails", TEV_LOC);
    break;
  }
  // cs is null and the stack back at base only if every cipher was turned down as the wrong one. A
  // failed tev_crypt_stream_new() also leaves cs null but has pushed lines, so it gets no second
  // message.
  if (rc && !cs && estack->count == base)
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt_f() fails; unknown cipher", TEV_LOC);
  if (!rc) {
    // With lines present the parser has already deciphered them, and only the Base64 is left to
    // undo. Each line's bytes are appended to output in list order.
    if (c->lines) {
      if (userdata_out) *userdata_out = tev_strdup(c->main ? c->main->userdata : nullptr);
      for (const xml2_list *l = c->lines; l && !rc; l = l->next) {
        const char *text = static_cast<const char *>(l->v);
        if (text && !b64_decode_any(text, output)) {
          tev_err_push(estack, -1, "%s: decode_data() fails", TEV_LOC);
          rc = 1;
        }
      }
    } else {
      const char *ci = c->main ? c->main->cryptinfo : nullptr;
      // RC4 and none ran on during the parse: key them again.
      if (tev_crypt_stream_get_cipher(cs) != TEV_CRYPT_STREAM_AES) {
        int krc = by_rsa ? tev_crypt_stream_init(cs, reinterpret_cast<const char *>(rsa_key), 16)
                         : key_stream(cs, key, hex, estack);
        if (krc) rc = 1;
      }
      // encode_data makes no line for empty input, so such a container arrives in this branch with
      // lines null. The two counts let the test below recognise it and drop the XML shell.
      int blocks = 0;
      size_t plain_bytes = 0;
      if (!rc && !decrypt_lines(input, ci, cs, output, &blocks, &plain_bytes, estack)) rc = 1;
      // A container of an empty file holds one empty block: it stands for no bytes.
      if (!rc && ci && blocks == 1 && plain_bytes == 0) output.clear();
    }
  }
  OPENSSL_cleanse(rsa_key, sizeof rsa_key);
  // A failure halfway leaves part of the plain text in output; it is wiped and emptied so that
  // callers get all or nothing.
  if (rc && !output.empty()) {
    OPENSSL_cleanse(output.data(), output.size());
    output.clear();
  }
  tev_crypt_stream_free(cs);
  tev_xml2_crypt_data_free(c);
  return rc;
}

int tev_xml2_decrypt(const char *in, const char *out, const char *key, int hex, int reserved,
                     char **userdata_out, int verbosity, tev_el_estack *estack) {
  (void)reserved;
  return tev_xml2_decrypt2(in, out, key, hex, 0, userdata_out, verbosity, estack);
}

const char *tev_xml2_decrypt_get_cryptkey_f(FILE *f, const char *rsa_private_key_path,
                                            unsigned char key_out[16], int verbosity,
                                            tev_el_estack *estack) {
  TEV_ASSERT(estack && f && rsa_private_key_path);
  thread_local char hex[33];
  std::string text;
  if (!read_all(f, text)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fread()"));
    return nullptr;
  }
  // Rewinds so that the caller can read the same stream again from its start. A stream that cannot
  // seek, such as a pipe, therefore fails here.
  if (fseek(f, 0, SEEK_SET) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fseek()"));
    return nullptr;
  }
  unsigned char key[16];
  if (!cryptkey_from_buffer(text, rsa_private_key_path, key, verbosity, estack)) return nullptr;
  tev_sprintf(hex, sizeof hex, "%s", tev_crypt_stream_md5_hex(key));
  // key_out may be null when only the digits are wanted, and it is written only after unsealing
  // succeeded.
  if (key_out) memcpy(key_out, key, 16);
  OPENSSL_cleanse(key, sizeof key);
  return hex;
}

const char *tev_xml2_decrypt_get_cryptkey(const char *path, const char *rsa_private_key_path,
                                          unsigned char key_out[16], int verbosity,
                                          tev_el_estack *estack) {
  TEV_ASSERT(estack);
  FILE *f = tev_nofollow_fopen_read(path, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return nullptr;
  }
  const char *hex = tev_xml2_decrypt_get_cryptkey_f(f, rsa_private_key_path, key_out, verbosity,
                                                    estack);
  if (!hex) tev_err_push(estack, -1, "%s: if tev_xml2_decrypt_get_cryptkey_f(); fails", TEV_LOC);
  // hex points to a per-thread buffer, not into the file, so it outlives the close; the next call
  // on the same thread overwrites it.
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    return nullptr;
  }
  return hex;
}
