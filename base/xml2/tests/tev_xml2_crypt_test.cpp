/*
 * Writes documents with enciphered blocks and reads them back, checking ciphers, authentication
 * codes, key errors, RSA-sealed keys and whole files packed into an XML container. Typically a
 * t_doc goes through write and read, which each set up a fresh Stream for one call, and t_diff
 * compares the result, an empty string meaning no difference. PlainBlock opens a document written
 * with the none cipher, so that a test can change the text inside a block and feed it back through
 * read_text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ke_tempdir.h"
#include "tev_base64.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

// Thirty-two hex digits give the 16 key bytes that Stream passes on. Lower case matters in
// RsaSealedKey, where this text is compared with the output of od.
const char kKeyCrypt[] = "00112233445566778899aabbccddeeff";
const char kOtherKey[] = "ffeeddccbbaa99887766554433221100";

// A cipher stream for one direction, fixed when it is made, so writing and reading need one each.
// The length given to the init call counts the 16 raw key bytes, not the hex digits.
struct Stream {
  tev_crypt_stream *cs;
  TStack st;
  Stream(int cipher, const char *hex, bool encrypt) {
    cs = tev_crypt_stream_new(cipher, TEV_CRYPT_STREAM_FL_KEYGEN |
                                          (encrypt ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u), st);
    const char *k = tev_crypt_stream_keygen_ascii2key(hex, st);
    tev_crypt_stream_init(cs, k, 16);
  }
  ~Stream() { tev_crypt_stream_free(cs); }
};

// Owns a t_doc: a fatal assertion returns from the test at once, and the destructor still frees
// the record. Hand on the pointer d, not a copy of Doc, since two copies would free one record.
struct Doc {
  t_doc *d;
  explicit Doc(t_doc *p) : d(p) {}
  ~Doc() { t_doc_free(d); }
};

// Returns the writer's own code, 0 for success. err receives the message text after a success too,
// and rsa is the path of a public key file, or null to write without a sealed key.
int write(const std::string &path, const void *rec, const tev_xml2_el_desc *table, unsigned flags,
          int cipher, const char *key, std::string *err = nullptr, const char *rsa = nullptr) {
  Stream s(cipher, key, true);
  TStack st;
  int rc = tev_xml2_wr_crypt(path.c_str(), rsa, rec, table, flags, s.cs, st);
  if (err) *err = st.text();
  return rc;
}

int read(const std::string &path, t_doc *rec, const tev_xml2_el_desc *table, unsigned flags,
         int cipher, const char *key, TStack &st) {
  Stream s(cipher, key, false);
  return tev_xml2_parse_crypt(path.c_str(), rec, table, flags, s.cs, 0, st);
}

// The reader keeps parsers and Expat blocks between documents; dropping
// them between two reads changes nothing of what the next read gives.
TEST(Xml2Crypt, ReadsAlikeAfterTheKeptParsersAreDropped) {
  Doc orig(t_make_doc());
  KeTempDir dir;
  std::string path = dir.file("f.xml");
  ASSERT_EQ(write(path, orig.d, t_doc_crypt_desc, TEV_XML2_WR_FL_MAC_ALL, TEV_CRYPT_STREAM_AES,
                  kKeyCrypt),
            0);
  // Round 1 drops the kept parsers after its read, so round 2 has to manage without them. The two
  // calls after the loop check that a drop directly after another does no harm.
  for (int round = 0; round < 3; ++round) {
    Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    TStack st;
    ASSERT_EQ(read(path, back.d, t_doc_crypt_desc, TEV_XML2_PARSE_FL_MAC_ALL, TEV_CRYPT_STREAM_AES,
                   kKeyCrypt, st),
              0)
        << round << " " << st.text();
    EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "") << round;
    if (round == 1) tev_xml2_parse_release_cache();
  }
  tev_xml2_parse_release_cache();
  tev_xml2_parse_release_cache();
}

TEST(Xml2Crypt, RoundTrips) {
  Doc orig(t_make_doc());
  KeTempDir dir;
  std::string path = dir.file("f.xml");
  // The reader is told only which authentication code to check. UTF-8, namespace prefixes, missing
  // indent and full encipherment are write flags that it must cope with unaided.
  struct Case {
    int cipher;
    unsigned wflags, rflags;
  } cases[] = {
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC, TEV_XML2_PARSE_FL_MAC},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL | TEV_XML2_WR_FL_UTF8, TEV_XML2_PARSE_FL_MAC_ALL},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NO_INDENT, 0},
      {TEV_CRYPT_STREAM_RC4, 0, 0},
      {TEV_CRYPT_STREAM_RC4, TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_UTF8, 0},
      {TEV_CRYPT_STREAM_NONE, 0, 0},
      // with namespace prefixes the code covers the names the reader sees
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_MAC, TEV_XML2_PARSE_FL_MAC},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL,
       TEV_XML2_PARSE_FL_MAC_ALL},
  };
  for (const Case &c : cases) {
    std::string err;
    ASSERT_EQ(write(path, orig.d, t_doc_crypt_desc, c.wflags, c.cipher, kKeyCrypt, &err), 0) << err;
    std::string text = ke_read_file(path);
    EXPECT_NE(text.find("<TEV_XML2_CRYPT"), std::string::npos);
    EXPECT_EQ(text.find("Ärger"), std::string::npos);  // inside a block
    // Small chunks cut tags, entities and Base64 groups at shifting places, so the reader must
    // carry its state from one piece to the next.
    for (int chunk : {1, 3, 7, 0}) {
      Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
      Stream s(c.cipher, kKeyCrypt, false);
      TStack st;
      ASSERT_EQ(I_tev_xml2_parse_chunked(text.data(), static_cast<int>(text.size()), chunk, back.d,
                                         t_doc_crypt_desc, c.rflags, s.cs, 0, st),
                0)
          << c.cipher << " " << c.wflags << " chunk " << chunk << "\n" << st.text();
      EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "") << c.cipher << " " << c.wflags;
    }
  }
  // AES blocks carry their own IVs, different from each other and from CRYPTINFO's.
  ASSERT_EQ(write(path, orig.d, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_AES, kKeyCrypt), 0);
  std::string text = ke_read_file(path);
  std::vector<std::string> ivs;
  // A 16-byte IV takes 24 Base64 characters: 16 / 3 rounded up is 6 groups of 4. Stepping by 4
  // moves past the match, so the next search finds the following block.
  for (size_t p = 0; (p = text.find("IV=\"", p)) != std::string::npos; p += 4)
    ivs.push_back(text.substr(p + 4, 24));
  size_t ci = text.find("CRYPTINFO=\"aes:");
  ASSERT_NE(ci, std::string::npos);
  ivs.push_back(text.substr(ci + 15, 24));
  ASSERT_EQ(ivs.size(), 5u);  // ADR, three members, CRYPTINFO
  for (size_t i = 0; i < ivs.size(); ++i)
    for (size_t j = i + 1; j < ivs.size(); ++j) EXPECT_NE(ivs[i], ivs[j]);
  // The none cipher keeps the file key and the blocks in plain Base64.
  ASSERT_EQ(write(path, orig.d, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_NONE, kKeyCrypt), 0);
  text = ke_read_file(path);
  // The opening mark with its line end is 11 characters long, so b is the first Base64 character
  // and e the position just after the last. The line ends in between are removed before decoding.
  size_t b = text.find("<![CDATA[\r\n") + 11, e = text.find("\r\n]]>", b);
  std::string lines = text.substr(b, e - b), clean;
  for (char ch : lines)
    if (ch != '\r' && ch != '\n') clean += ch;
  const char *plain = reinterpret_cast<const char *>(tev_base64_decode(clean.c_str(), static_cast<int>(clean.size()), nullptr));
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(std::string(plain).find("\t\t<CITY>Köln</CITY>\n"), std::string::npos) << plain;
}

// A document written with the none cipher, and the plain text of its first block.
struct PlainBlock {
  std::string text, plain;
  size_t b = 0, e = 0;  // the block's Base64 lines in text
  // Needs a document with at least one block, since the offsets are taken straight from the
  // searches. If decoding fails, plain stays empty, which the tests check before they go on.
  explicit PlainBlock(const std::string &written) : text(written) {
    b = text.find("<![CDATA[\r\n") + 11;
    e = text.find("\r\n]]>", b);
    std::string clean;
    for (char ch : text.substr(b, e - b))
      if (ch != '\r' && ch != '\n') clean += ch;
    int n = 0;
    const char *dec = reinterpret_cast<const char *>(
        tev_base64_decode(clean.c_str(), static_cast<int>(clean.size()), &n));
    if (dec) plain.assign(dec, static_cast<size_t>(n));
  }
  // The document with block as the first block's text.
  std::string with(const std::string &block) const {
    int len = 0;
    const char *enc = tev_base64_encode(block.data(), static_cast<int>(block.size()), &len);
    std::string edited = text;
    // Just the range from b to e is replaced, so the CDATA marks and their line ends stay while
    // the block may grow or shrink. The member text is left alone, which lets one PlainBlock serve
    // many cases.
    edited.replace(b, e - b, std::string(enc, static_cast<size_t>(len)));
    return edited;
  }
};

// rec written with the none cipher.
PlainBlock written(const t_doc *rec) {
  KeTempDir dir;
  const std::string path = dir.file("f.xml");
  // A fatal assertion cannot stand here, because GoogleTest allows it only in functions that
  // return void.
  EXPECT_EQ(write(path, rec, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_NONE, kKeyCrypt), 0);
  return PlainBlock(ke_read_file(path));
}

// Uses the none cipher to match what written produces. No flags are set, so no authentication code
// is asked for and an edited block is judged by its content alone.
int read_text(const std::string &text, t_doc *rec, TStack &st) {
  Stream s(TEV_CRYPT_STREAM_NONE, kKeyCrypt, false);
  return I_tev_xml2_parse_chunked(text.data(), static_cast<int>(text.size()), 0, rec,
                                  t_doc_crypt_desc, 0, s.cs, 0, st);
}

// A block is one element of its own: text inside it that closes that element
// or leaves an element open is refused, and never reaches the next block.
TEST(Xml2Crypt, BlockTextStaysInsideItsBlock) {
  Doc orig(t_make_doc());
  const PlainBlock doc = written(orig.d);
  ASSERT_FALSE(doc.plain.empty());
  const std::string &plain = doc.plain;
  const std::string end = "</TEV_XML2_CRYPT>", start = "<TEV_XML2_CRYPT>";
  // The first case encodes the block again unchanged, which shows that the editing itself does no
  // damage. Closing and reopening the wrapper leaves the tags balanced as a whole, yet it must
  // fail like the unbalanced cases. A comment opens and closes no element, so it passes.
  struct Case {
    std::string block;
    bool ok;
  } cases[] = {
      {plain, true},
      {plain + end + start, false},
      {plain + end, false},
      {plain + end + "junk", false},
      {"<ADR>" + plain, false},
      {plain + "<!-- note -->", true},
  };
  for (const Case &c : cases) {
    Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    TStack st;
    EXPECT_EQ(read_text(doc.with(c.block), back.d, st) == 0, c.ok) << c.block << "\n" << st.text();
    if (c.ok) {
      EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "");
    }
  }
}

// Characters outside the Base64 alphabet in a block's text are dropped
// wherever they stand, whether the text goes through Expat's handler or is
// taken from its buffer; one that Expat refuses fails the document.
TEST(Xml2Crypt, BlockTextWithCharactersOutsideTheAlphabet) {
  Doc orig(t_make_doc());
  const PlainBlock doc = written(orig.d);
  ASSERT_FALSE(doc.plain.empty());
  // An ampersand passes because CDATA holds no entities. The bytes E9 and FF pass because the
  // document is in a one-byte encoding; in UTF-8 they would be malformed. The byte 01 is no
  // character in XML 1.0, so Expat stops.
  const struct {
    std::string insert;
    bool ok;
  } cases[] = {{" \t\r\n", true}, {"\xE9\xFF", true}, {"&", true}, {"\x01", false}};
  for (const auto &c : cases) {
    std::string text = doc.text;
    // Position 10 lies in the middle of the third group of four, characters 8 to 11, so the
    // inserted bytes must be dropped before groups are counted.
    text.insert(doc.b + 10, c.insert);
    for (int chunk : {0, 5}) {
      Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
      TStack st;
      Stream s(TEV_CRYPT_STREAM_NONE, kKeyCrypt, false);
      const int rc = I_tev_xml2_parse_chunked(text.data(), static_cast<int>(text.size()), chunk,
                                              back.d, t_doc_crypt_desc, 0, s.cs, 0, st);
      EXPECT_EQ(rc == 0, c.ok) << c.insert << " chunk " << chunk << "\n" << st.text();
      if (c.ok) {
        EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "");
      }
    }
  }
}

// The blocks of one document after the other go through one stream: a fault
// in a block is reported at the same line of its block in every document,
// and a document read after a faulty one reads as it was written.
TEST(Xml2Crypt, EveryDocumentReadsItsBlocksAfresh) {
  Doc orig(t_make_doc());
  const PlainBlock doc = written(orig.d);
  ASSERT_FALSE(doc.plain.empty());
  // The added element is well formed but not in the descriptor table, so the fault appears after
  // the block's own lines and carries a line number that can be compared.
  const std::string bad = doc.with(doc.plain + "\n<FOO>x</FOO>");
  std::vector<std::string> errors;
  // The order covers the four successions: good after bad, good after good, bad after good and bad
  // after bad. Each read_text call makes its own cipher stream, so a link between documents can
  // come only from what the reader keeps for itself.
  for (const std::string *text : {&bad, &doc.text, &doc.text, &bad, &bad, &doc.text}) {
    Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    TStack st;
    const int rc = read_text(*text, back.d, st);
    if (text == &bad) {
      EXPECT_EQ(rc, 1);
      const size_t at = st.text().find("undefined element tag 'FOO'; line #");
      ASSERT_NE(at, std::string::npos) << st.text();
      // The searched text is 35 characters long, so starting at 36 skips the semicolon behind
      // 'FOO' and stops at the one after the line number. The piece kept therefore ends with that
      // number.
      errors.push_back(st.text().substr(at, st.text().find(';', at + 36) - at));
    } else {
      EXPECT_EQ(rc, 0) << st.text();
      EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "");
    }
  }
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[1], errors[0]);
  EXPECT_EQ(errors[2], errors[0]);
}

TEST(Xml2Crypt, ErrorCodes) {
  Doc orig(t_make_doc());
  KeTempDir dir;
  std::string aes = dir.file("aes.xml"), plain = dir.file("plain.xml");
  ASSERT_EQ(write(aes, orig.d, t_doc_crypt_desc, TEV_XML2_WR_FL_MAC_ALL, TEV_CRYPT_STREAM_AES, kKeyCrypt), 0);
  ASSERT_EQ(write(plain, orig.d, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_AES, kKeyCrypt), 0);
  std::string edited = ke_read_file(aes);
  size_t p = edited.find("<ESC>a&lt;b");
  ASSERT_NE(p, std::string::npos);
  // Five characters on is the letter a inside the ESC element, which is plain text in the file.
  // The change leaves the XML well formed and the blocks intact, so it takes the authentication
  // code over the whole document to notice it.
  edited[p + 5] = 'A';
  ke_write_file(dir.file("edited.xml"), edited);
  std::string no_data = ke_read_file(aes);
  // The three searches run on the uncut text, as arguments are evaluated before replace changes
  // anything. The 23 is the closing tag's 21 characters plus CRLF, so the whole line goes.
  ke_write_file(dir.file("nomac.xml"), no_data.replace(no_data.find("\t<TEV_XML2_CRYPT_MAC"),
                                                       no_data.find("</TEV_XML2_CRYPT_MAC>\r\n") + 23 -
                                                           no_data.find("\t<TEV_XML2_CRYPT_MAC"),
                                                       ""));
  // A wrong cipher and a wrong key have codes of their own. A missing authentication code is an
  // error only when the read asks for one, and TEV_XML2_PARSE_FL_IGN_MISSING_MAC lifts even that.
  // The edited file reads without complaint when no check is requested.
  struct Case {
    std::string file;
    int cipher;
    const char *key;
    unsigned flags;
    int code;  // 0: success
  } cases[] = {
      {aes, TEV_CRYPT_STREAM_RC4, kKeyCrypt, 0, TEV_ERR_CRYPT_CIPHER},
      {aes, TEV_CRYPT_STREAM_AES, kOtherKey, 0, TEV_ERR_CRYPT_KEY},
      {plain, TEV_CRYPT_STREAM_AES, kKeyCrypt, TEV_XML2_PARSE_FL_MAC_ALL, TEV_ERR_CRYPT_NO_MAC},
      {plain, TEV_CRYPT_STREAM_AES, kKeyCrypt,
       TEV_XML2_PARSE_FL_MAC_ALL | TEV_XML2_PARSE_FL_IGN_MISSING_MAC, 0},
      {dir.file("nomac.xml"), TEV_CRYPT_STREAM_AES, kKeyCrypt, TEV_XML2_PARSE_FL_MAC, TEV_ERR_CRYPT_NO_MAC},
      {dir.file("edited.xml"), TEV_CRYPT_STREAM_AES, kKeyCrypt, TEV_XML2_PARSE_FL_MAC_ALL, TEV_ERR_CRYPT_BAD_MAC},
      {dir.file("edited.xml"), TEV_CRYPT_STREAM_AES, kKeyCrypt, 0, 0},
  };
  for (const Case &c : cases) {
    Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    TStack st;
    int rc = read(c.file, back.d, t_doc_crypt_desc, c.flags, c.cipher, c.key, st);
    if (c.code == 0) {
      EXPECT_EQ(rc, 0) << c.file << "\n" << st.text();
    } else {
      EXPECT_EQ(rc, 1) << c.file;
      EXPECT_TRUE(tev_err_has_code(st, c.code)) << c.file << " code " << c.code << "\n" << st.text();
    }
    if (c.code == TEV_ERR_CRYPT_KEY) {
      EXPECT_EQ(back.d->items, nullptr);  // no block was read
    }
  }
  // Without a cipher stream: a failure; with the plain-parts flag: header and plain elements.
  Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
  TStack st;
  EXPECT_EQ(tev_xml2_parse(aes.c_str(), back.d, t_doc_crypt_desc, 0, 0, st), 1);
  EXPECT_NE(st.text().find("file contains CRYPTINFO attr but no crypt_stream handle passed"),
            std::string::npos);
  Doc hdr(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
  TStack st2;
  ASSERT_EQ(tev_xml2_parse(aes.c_str(), hdr.d, t_doc_crypt_desc, TEV_XML2_PARSE_FL_NO_CRYPT, 0, st2), 0)
      << st2.text();
  EXPECT_STREQ(hdr.d->name, "Müller");
  ASSERT_NE(hdr.d->adr, nullptr);  // its element is plain, its content a block
  EXPECT_EQ(hdr.d->adr->city, nullptr);
  // The header alone, without the key.
  TStack st3;
  const char *type = tev_xml2_cel_main_get_type(aes.c_str(), 0, st3);
  ASSERT_NE(type, nullptr) << st3.text();
  EXPECT_STREQ(type, "KE_TEST");
  FILE *f = fopen(aes.c_str(), "rb");
  // The first buffer has no spare room: KE_TEST is seven characters and its terminator the eighth.
  char t[8], u[64];
  EXPECT_EQ(tev_xml2_cel_main_get_info_f(f, 0, t, sizeof t, u, sizeof u, st3), 0);
  fclose(f);
  EXPECT_STREQ(t, "KE_TEST");
  EXPECT_STREQ(u, "a\"b&c");
}

TEST(Xml2Crypt, RsaSealedKey) {
  KeTempDir dir;
  std::string priv = dir.file("priv.pem"), pub = dir.file("pub.pem");
  ASSERT_EQ(ke_run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + priv +
                   "' 2>/dev/null && openssl pkey -in '" + priv + "' -pubout -out '" + pub + "'"),
            0);
  Doc orig(t_make_doc());
  std::string path = dir.file("pack.xml"), err;
  ASSERT_EQ(write(path, orig.d, t_doc_crypt_desc, TEV_XML2_WR_FL_ENCRYPT_ALL, TEV_CRYPT_STREAM_AES,
                  kKeyCrypt, &err, pub.c_str()),
            0)
      << err;
  TStack st;
  unsigned char key[16];
  const char *hex = tev_xml2_decrypt_get_cryptkey(path.c_str(), priv.c_str(), key, 0, st);
  ASSERT_NE(hex, nullptr) << st.text();
  EXPECT_STREQ(hex, kKeyCrypt);
  // The same key through openssl.
  std::string text = ke_read_file(path);
  // The leading space keeps the search from stopping at an attribute whose name merely ends in
  // DATA, such as USERDATA. It is counted in the 7 that lead to the value.
  size_t d = text.find(" DATA=\"");
  ASSERT_NE(d, std::string::npos);
  std::string b64 = text.substr(d + 7, text.find('"', d + 7) - d - 7);
  ke_write_file(dir.file("sealed.b64"), b64 + "\n");
  std::string out;
  // A second implementation checks the sealed key: openssl decodes the single Base64 line and
  // undoes RSA with OAEP padding, then od and tr turn the 16 bytes into hex digits without blanks.
  ASSERT_EQ(ke_run("openssl base64 -d -A -in '" + dir.file("sealed.b64") + "' -out '" +
                   dir.file("sealed.bin") + "' && openssl pkeyutl -decrypt -inkey '" + priv +
                   "' -pkeyopt rsa_padding_mode:oaep -in '" + dir.file("sealed.bin") +
                   "' | od -An -tx1 | tr -d ' \\n'",
                   &out),
            0);
  EXPECT_EQ(out, kKeyCrypt);
  // Decrypting with the private key gives plain XML that reads without a cipher stream.
  TStack st2;
  std::string plain = dir.file("plain.xml");
  // The prefix makes the key argument the path of a private key file, from which the document key
  // is recovered. The lower-case prefix further down is taken the same way.
  ASSERT_EQ(tev_xml2_decrypt(path.c_str(), plain.c_str(), ("RSAKEY:" + priv).c_str(), 0, 0,
                             nullptr, 0, st2),
            0)
      << st2.text();
  Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
  ASSERT_EQ(tev_xml2_parse(plain.c_str(), back.d, t_doc_crypt_desc, 0, 0, st2), 0) << st2.text();
  EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "");
  // A file without DATA: code 81. A failed seal fails the write and keeps the old file.
  std::string nodata = dir.file("nodata.xml");
  ASSERT_EQ(write(nodata, orig.d, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_AES, kKeyCrypt), 0);
  TStack st3;
  EXPECT_EQ(tev_xml2_decrypt(nodata.c_str(), dir.file("x.xml").c_str(), ("rsakey:" + priv).c_str(),
                             0, 0, nullptr, 0, st3),
            1);
  EXPECT_TRUE(tev_err_has_code(st3, TEV_ERR_CRYPT_NO_DATA)) << st3.text();
  std::string before = ke_read_file(path);
  EXPECT_EQ(write(path, orig.d, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_AES, kKeyCrypt, &err,
                  dir.file("missing.pem").c_str()),
            1);
  EXPECT_NE(err.find("tev_crypt_rsa_public_seal() fails"), std::string::npos) << err;
  EXPECT_EQ(ke_read_file(path), before);
}

TEST(Xml2Crypt, TwoThreadsWriteAndRead) {
  Doc orig(t_make_doc());
  KeTempDir dir;
  // Each thread has its own file and counter and only reads orig, so anything else they share is
  // inside the library. Failures are counted, and the counters are read after both joins, when no
  // thread changes them any more.
  auto work = [&](const std::string &path, int *failures) {
    for (int i = 0; i < 20; ++i) {
      if (write(path, orig.d, t_doc_crypt_desc, TEV_XML2_WR_FL_MAC_ALL, TEV_CRYPT_STREAM_AES, kKeyCrypt)) {
        ++*failures;
        continue;
      }
      Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
      TStack st;
      if (read(path, back.d, t_doc_crypt_desc, TEV_XML2_PARSE_FL_MAC_ALL, TEV_CRYPT_STREAM_AES, kKeyCrypt, st) ||
          !t_diff(orig.d, back.d, t_doc_crypt_desc).empty())
        ++*failures;
    }
  };
  int f1 = 0, f2 = 0;
  std::thread t1(work, dir.file("a.xml"), &f1), t2(work, dir.file("b.xml"), &f2);
  t1.join();
  t2.join();
  EXPECT_EQ(f1 + f2, 0);
}

TEST(Xml2Crypt, WholeFile) {
  KeTempDir dir;
  std::string five;
  // Every 50th byte is a line end, CR at 49 and LF at 99, never the two together. With the NUL and
  // the FF byte set below, a line-end conversion or a string cut at zero would show.
  for (int i = 0; i < 5000; ++i) five += (i % 50 == 49) ? (i % 100 == 99 ? '\n' : '\r') : char('A' + i % 60);
  five[17] = '\0';
  five[18] = '\xff';
  struct Case {
    std::string bytes;
    int cipher;
    const char *key;
    // Tells how key is read: 1 for hex digits, 0 for a passphrase such as geheim.
    int hex;
  } cases[] = {{"", TEV_CRYPT_STREAM_AES, "geheim", 0},
               {five, TEV_CRYPT_STREAM_AES, kKeyCrypt, 1},
               {five, TEV_CRYPT_STREAM_RC4, "x", 0},
               {five, TEV_CRYPT_STREAM_NONE, nullptr, 0}};
  for (const Case &c : cases) {
    std::string in = dir.file("in.bin"), enc = dir.file("enc.xml"), out = dir.file("out.bin");
    ke_write_file(in, c.bytes);
    TStack st;
    char ud[] = "ud;1;2;";
    char *udp = ud;
    ASSERT_EQ(tev_xml2_encrypt(in.c_str(), enc.c_str(), c.key, c.hex, c.cipher, &udp, 0, st), 0)
        << st.text();
    std::string xml = ke_read_file(enc);
    EXPECT_NE(xml.find("USERDATA=\"ud;1;2;\""), std::string::npos);
    char *ud_out = nullptr;
    ASSERT_EQ(tev_xml2_decrypt(enc.c_str(), out.c_str(), c.key, c.hex, 0, &ud_out, 0, st), 0)
        << st.text();
    EXPECT_EQ(ke_read_file(out), c.bytes) << c.cipher;
    if (!c.bytes.empty()) {
      EXPECT_STREQ(ud_out, "ud;1;2;");
    }
    tev_free(ud_out);
  }
  // 5,000 bytes make three lines; a wrong key is code 78.
  std::string in = dir.file("in.bin"), enc = dir.file("enc.xml");
  ke_write_file(in, five);
  TStack st;
  ASSERT_EQ(tev_xml2_encrypt(in.c_str(), enc.c_str(), "k", 0, TEV_CRYPT_STREAM_NONE, nullptr, 0, st), 0);
  tev_xml2_crypt_data *c = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, nullptr));
  // The container was made with the key k, yet this stream has another: with the none cipher the
  // key plays no part.
  Stream s(TEV_CRYPT_STREAM_NONE, kKeyCrypt, false);
  ASSERT_EQ(tev_xml2_parse_crypt(enc.c_str(), c, tev_xml2_crypt_data_desc, 0, s.cs, 0, st), 0) << st.text();
  EXPECT_EQ(tev_xml2_el_list_count(c->lines), 3);
  // 904 / 3 is 301 with one byte over, so 302 groups of 4 make 1208 characters. The two lines
  // before hold the other 4096 bytes.
  EXPECT_EQ(strlen(static_cast<char *>(c->lines->next->next->v)), 1208u);  // 904 bytes
  tev_xml2_crypt_data_free(c);
  ASSERT_EQ(tev_xml2_encrypt(in.c_str(), enc.c_str(), "k", 0, TEV_CRYPT_STREAM_AES, nullptr, 0, st), 0);
  TStack st2;
  EXPECT_EQ(tev_xml2_decrypt(enc.c_str(), dir.file("o").c_str(), "other", 0, 0, nullptr, 0, st2), 1);
  EXPECT_TRUE(tev_err_has_code(st2, TEV_ERR_CRYPT_KEY)) << st2.text();
  // A data file ending inside a block fails.
  Doc orig(t_make_doc());
  ASSERT_EQ(write(enc, orig.d, t_doc_crypt_desc, 0, TEV_CRYPT_STREAM_RC4, kKeyCrypt), 0);
  std::string text = ke_read_file(enc);
  // The cut falls before the end of the CDATA section, so the file stops with the block and the
  // root still open.
  ke_write_file(enc, text.substr(0, text.find("]]></TEV_XML2_CRYPT>")));
  TStack st3;
  EXPECT_EQ(tev_xml2_decrypt(enc.c_str(), dir.file("o").c_str(), kKeyCrypt, 1, 0, nullptr, 0, st3), 1);
}

// A data file with enciphered blocks deciphers to the plain document, which
// the reader takes without a key: with every cipher, and written without
// indent too, where the elements before a block stand on the block's line.
TEST(Xml2Crypt, DataFileDecryptsToThePlainDocument) {
  struct Case {
    int cipher;
    unsigned flags;
  } cases[] = {
      {TEV_CRYPT_STREAM_AES, 0},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL},
      {TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NO_INDENT | TEV_XML2_WR_FL_MAC_ALL},
      {TEV_CRYPT_STREAM_RC4, 0},
      {TEV_CRYPT_STREAM_RC4, TEV_XML2_WR_FL_NO_INDENT},
      {TEV_CRYPT_STREAM_NONE, TEV_XML2_WR_FL_NO_INDENT},
  };
  Doc orig(t_make_doc());
  KeTempDir dir;
  const std::string enc = dir.file("enc.xml"), plain = dir.file("plain.xml");
  for (const Case &c : cases) {
    ASSERT_EQ(write(enc, orig.d, t_doc_crypt_desc, c.flags, c.cipher, kKeyCrypt), 0);
    TStack st;
    ASSERT_EQ(tev_xml2_decrypt(enc.c_str(), plain.c_str(), kKeyCrypt, 1, 0, nullptr, 0, st), 0)
        << c.cipher << " " << c.flags << "\n" << st.text();
    Doc back(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    // No cipher stream is passed. As ErrorCodes shows, a CRYPTINFO attribute left in the decrypted
    // file would make this read fail, so success means that it is gone too.
    EXPECT_EQ(tev_xml2_parse(plain.c_str(), back.d, t_doc_crypt_desc, 0, 0, st), 0)
        << c.cipher << " " << c.flags << "\n" << st.text() << ke_read_file(plain);
    EXPECT_EQ(t_diff(orig.d, back.d, t_doc_crypt_desc), "") << c.cipher << " " << c.flags;
  }
}

// A container without authentication code (older ciphers, or none) whose
// Base64 lines were damaged or cut: the decryption fails and the file it
// would have replaced stays as it was.
TEST(Xml2Crypt, WholeFileWithBrokenBase64LeavesTheTarget) {
  KeTempDir dir;
  std::string in = dir.file("in.bin"), enc = dir.file("enc.xml"), out = dir.file("out.bin");
  ke_write_file(in, std::string(5000, 'L'));
  // Case 0 keeps one group of four and a single character, whose 6 bits cannot fill a byte. Case 2
  // puts padding on a group boundary with data after it. Case 3 leaves nothing to decode, which
  // must be an error and not an empty file. Case 4 adds to the two padding characters that the
  // last line already has, as its 904 bytes leave one over.
  auto damage = [](std::vector<std::string> &lines, int how) {
    switch (how) {
      case 0: lines.back() = lines.back().substr(0, 5); break;   // cut: a lone last character
      case 1: lines[1][100] = '!'; break;                          // not Base64
      case 2: lines[0].insert(8, "=="); break;                     // padding inside
      case 3: for (auto &l : lines) l = "!!!!"; break;            // nothing decodable
      case 4: lines.back() += "==="; break;                        // too much padding
    }
  };
  for (int cipher : {TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_NONE}) {
    for (int how = 0; how < 5; ++how) {
      TStack st;
      ASSERT_EQ(tev_xml2_encrypt(in.c_str(), enc.c_str(), kKeyCrypt, 1, cipher, nullptr, 0, st), 0);
      // The damage goes under the encipherment: the container is read into a record, its lines are
      // changed, and it is written again with the same key. The blocks therefore decipher
      // properly, and it is the decoding of the lines that has to fail.
      auto *c = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, nullptr));
      {
        Stream s(cipher, kKeyCrypt, false);
        ASSERT_EQ(tev_xml2_parse_crypt(enc.c_str(), c, tev_xml2_crypt_data_desc, 0, s.cs, 0, st),
                  0)
            << st.text();
      }
      std::vector<std::string> lines;
      for (xml2_list *l = c->lines; l; l = l->next) lines.push_back(static_cast<char *>(l->v));
      ASSERT_EQ(lines.size(), 3u);
      damage(lines, how);
      size_t i = 0;
      for (xml2_list *l = c->lines; l; l = l->next, ++i) {
        tev_free(l->v);
        l->v = tev_strdup(lines[i].c_str());
      }
      ASSERT_EQ(write(enc, c, tev_xml2_crypt_data_desc,
                      TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_NO_INDENT, cipher, kKeyCrypt),
                0);
      tev_xml2_crypt_data_free(c);
      // The target gets known content in each round, so that a partial or empty output cannot pass
      // for the old file.
      ke_write_file(out, "the file as it was");
      EXPECT_NE(tev_xml2_decrypt(enc.c_str(), out.c_str(), kKeyCrypt, 1, 0, nullptr, 0, st), 0)
          << "cipher " << cipher << " damage " << how;
      EXPECT_EQ(ke_read_file(out), "the file as it was") << "cipher " << cipher << " damage " << how;
    }
  }
  // Sound Base64 still decodes.
  EXPECT_EQ(tev_xml2_encrypt(in.c_str(), enc.c_str(), kKeyCrypt, 1, TEV_CRYPT_STREAM_RC4, nullptr, 0,
                             TStack()),
            0);
  TStack st;
  ASSERT_EQ(tev_xml2_decrypt(enc.c_str(), out.c_str(), kKeyCrypt, 1, 0, nullptr, 0, st), 0) << st.text();
  EXPECT_EQ(ke_read_file(out), std::string(5000, 'L'));
}

}  // namespace
