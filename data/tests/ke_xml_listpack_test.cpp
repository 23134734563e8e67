// List packages: packing and unpacking, refused entry names, the USERDATA
// text, the delivery-note description and the data-file types.

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "data_access_fixture.h"
#include "ke_tempdir.h"
#include "ke_xml_listpack.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace fs = std::filesystem;

namespace {

// The 32 characters go as text to the pack and unpack calls. Tests that open a stream themselves
// first pass them through tev_crypt_stream_keygen_ascii2key and give 16 as the key length, so both
// routes must start from this same string to read each other's packs.
const char kKey[] = "00112233445566778899aabbccddeeff";

// The order of a directory iteration is unspecified, so the names are sorted before they are
// compared with fixed lists. Only one level is read: a subfolder shows up by its own name, its
// contents do not. A folder that does not exist makes the iterator throw.
std::vector<std::string> names_in(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The member order matters: dir comes first because the paths below are built from it, and it is
// therefore destroyed last. The three inputs cover different shapes of content: bytes with a NUL
// and values above 127, a text of more than 5000 bytes, and an empty file.
struct ThreeFiles {
  KeTempDir dir;
  std::string a = dir.file("in/lohn.pdf");
  std::string b = dir.file("in/dta.txt");
  std::string c = dir.file("in/leer");
  // The length is passed because a NUL follows the newline: built from the pointer alone, the
  // string would end after the first 9 characters.
  std::string bytes_a = std::string("%PDF-1.4\n\x00\xff\xe4 binary", 18);
  ThreeFiles() {
    ke_write_file(a, bytes_a);
    ke_write_file(b, std::string(5000, 'x') + "Überweisung\r\n");
    ke_write_file(c, "");
    // The target folder must exist before a test lists it, and it starts empty so that whatever
    // names_in finds there later came from the test or the unpacking.
    fs::create_directories(dir.file("out"));
  }
};

TEST(ListPack, ThreeFilesRoundTrip) {
  for (int cipher : {TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_RC4}) {
    ThreeFiles t;
    TestStack st;
    // A file argument may carry its USERDATA after a colon. The entry is named after the last part
    // of the path, so in/lohn.pdf comes back as out/lohn.pdf and the text after the colon as
    // out/lohn.pdf.userdata. The third file has no such text.
    std::string sa = t.a + ":list_vab_pdf;000123;2025;03;;'Lohn'";
    std::string sb = t.b + ":list_dfu;000123;2025;03";
    // The list ends at the null pointer, there is no count. It holds bare pointers into sa, sb and
    // t.c, so those strings must outlive the call.
    const char *files[] = {sa.c_str(), sb.c_str(), t.c.c_str(), nullptr};
    std::string pack = t.dir.file("p.ke2");
    ASSERT_EQ(process_pack(pack.c_str(), "listpack;000123;2025;03", kKey, true, cipher, 0, files,
                           st.s),
              0)
        << st.text();
    std::string raw = ke_read_file(pack);
    EXPECT_EQ(raw.find("binary"), std::string::npos) << "file content must not be in the clear";
    // The type of the container is found without a key, so a pack can be recognised before anyone
    // tries to open it.
    EXPECT_STREQ(tev_xml2_cel_main_get_type(pack.c_str(), 0, st.s), "KE_PACK2");

    ASSERT_EQ(ke_xml_listpack_unpack(pack.c_str(), t.dir.file("out").c_str(), kKey, true, cipher,
                                     0, st.s),
              0)
        << st.text();
    EXPECT_EQ(ke_read_file(t.dir.file("out/lohn.pdf")), t.bytes_a);
    EXPECT_EQ(ke_read_file(t.dir.file("out/dta.txt")), ke_read_file(t.b));
    EXPECT_TRUE(fs::exists(t.dir.file("out/leer")));
    EXPECT_EQ(fs::file_size(t.dir.file("out/leer")), 0u);
    EXPECT_EQ(ke_read_file(t.dir.file("out/lohn.pdf.userdata")),
              "list_vab_pdf;000123;2025;03;;'Lohn'");
    EXPECT_EQ(ke_read_file(t.dir.file("out/leer.userdata")), "");
    // Three entries give six files, because a companion is written even for the entry without
    // USERDATA, where it is empty.
    EXPECT_EQ(names_in(t.dir.file("out")).size(), 6u);

    // A wrong key opens nothing.
    EXPECT_NE(ke_xml_listpack_unpack(pack.c_str(), t.dir.file("out").c_str(),
                                     "ffeeddccbbaa99887766554433221100", true, cipher, 0, st.s),
              0);
  }
}

TEST(ListPack, MissingFileSkippedOnlyWithTheFlag) {
  ThreeFiles t;
  TestStack st;
  std::string missing = t.dir.file("in/nothere");
  // The missing file stands in the middle on purpose: once it is skipped, the positions must close
  // up, so the third argument becomes entry 1 and not entry 2.
  const char *files[] = {t.a.c_str(), missing.c_str(), t.b.c_str(), nullptr};
  std::string pack = t.dir.file("p.ke2");
  EXPECT_NE(process_pack(pack.c_str(), nullptr, kKey, true, 1, 0, files, st.s), 0);
  EXPECT_NE(st.text().find("nothere"), std::string::npos);
  EXPECT_FALSE(fs::exists(pack));
  // Messages stay on the stack after a failure, so it is emptied before the run that has to
  // succeed.
  tev_err_clear(st.s);

  ASSERT_EQ(process_pack(pack.c_str(), nullptr, kKey, true, 1, KE_PACK_FL_SKIP_MISSING, files,
                         st.s),
            0)
      << st.text();
  // By position, kept enciphered: 0 and 1, no ".userdata" files.
  ASSERT_EQ(ke_xml_listpack_unpack(pack.c_str(), t.dir.file("out").c_str(), kKey, true, 1,
                                   KE_UNPACK_FL_BY_POS | KE_UNPACK_FL_KEEP_CRYPT, st.s),
            0)
      << st.text();
  EXPECT_EQ(names_in(t.dir.file("out")), (std::vector<std::string>{"0", "1"}));
  // Each kept file is a complete enciphered container of the entry.
  std::string plain = t.dir.file("plain");
  char *ud = nullptr;
  // A kept entry opens with the same key as the pack. The call hands its USERDATA out through ud,
  // which the caller releases with tev_free. That the content equals t.b confirms the numbering
  // after the skipped file.
  ASSERT_EQ(tev_xml2_decrypt(t.dir.file("out/1").c_str(), plain.c_str(), kKey, 1, 0, &ud, 0, st.s),
            0)
      << st.text();
  tev_free(ud);
  EXPECT_EQ(ke_read_file(plain), ke_read_file(t.b));
  // Plain by position.
  fs::remove_all(t.dir.file("out"));
  // The folder is emptied first because the plain run uses the names 0 and 1 again; otherwise an
  // enciphered file from the run before could be mistaken for its result.
  fs::create_directories(t.dir.file("out"));
  ASSERT_EQ(ke_xml_listpack_unpack(pack.c_str(), t.dir.file("out").c_str(), kKey, true, 1,
                                   KE_UNPACK_FL_BY_POS, st.s),
            0);
  EXPECT_EQ(ke_read_file(t.dir.file("out/0")), t.bytes_a);
}

// A pack whose entry names were changed after packing, as an attacker would.
TEST(ListPack, MaliciousNamesRefusedBeforeAnyFileIsWritten) {
  // The list mixes steps to a parent folder, both kinds of slash, an absolute path, the empty
  // name, the two dot names, a control character and a colon. Each one gets a fresh folder and a
  // fresh pack, so no case can hide behind the remains of another.
  const char *bad[] = {"../evil", "a/b", "..", ".", "", "x\\y", "ctl\x01name", "/abs", "c:x"};
  for (const char *name : bad) {
    ThreeFiles t;
    TestStack st;
    const char *files[] = {t.a.c_str(), t.b.c_str(), nullptr};
    std::string pack = t.dir.file("p.ke2");
    ASSERT_EQ(process_pack(pack.c_str(), nullptr, kKey, true, 1, 0, files, st.s), 0);
    // process_pack takes its names from real paths and so cannot produce these. The pack is
    // therefore read back into a record with a deciphering stream, and the name is changed there.
    tev_crypt_stream *cs = tev_crypt_stream_new(1, TEV_CRYPT_STREAM_FL_KEYGEN, st.s);
    tev_crypt_stream_init(cs, tev_crypt_stream_keygen_ascii2key(kKey, st.s), 16);
    auto *lp = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, nullptr));
    ASSERT_EQ(tev_xml2_parse_crypt(pack.c_str(), lp, ke_xml_listpack_desc, 0, cs, 0, st.s), 0)
        << st.text();
    // The second entry carries the bad name: the first must not be written either.
    auto *el = static_cast<ke_xml_listpack_el *>(lp->p_list->next->v);
    tev_free(el->fname);
    // The name is replaced by a tev_strdup copy, not by the pointer to the literal, so the record
    // goes on holding allocated memory as it did before.
    el->fname = tev_strdup(name);
    // The target lies one level deeper than usual so that a step upwards stays observable:
    // "../evil" would land in out, where the listing must show nothing but sub.
    std::string out = t.dir.file("out/sub");
    fs::create_directories(out);
    // This entry point takes the record already parsed, so the name reaches the unpacking exactly
    // as set above, including those that no XML file could carry.
    EXPECT_NE(ke_xml_listpack_unpack_mp(lp, out.c_str(), kKey, true, 1, 0, st.s), 0) << name;
    EXPECT_TRUE(names_in(out).empty()) << name;
    EXPECT_EQ(names_in(t.dir.file("out")), std::vector<std::string>{"sub"}) << name;

    // The same through a pack file on disk.
    tev_crypt_stream *wr =
        tev_crypt_stream_new(1, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st.s);
    tev_crypt_stream_init(wr, tev_crypt_stream_keygen_ascii2key(kKey, st.s), 16);
    std::string evil = t.dir.file("evil.ke2");
    // The authentication code is requested because an AES pack without one is refused for that
    // reason alone, and the test would then pass without the names ever being looked at.
    const int written = tev_xml2_wr_crypt(evil.c_str(), nullptr, lp, ke_xml_listpack_desc,
                                          TEV_XML2_WR_FL_NO_INDENT | TEV_XML2_WR_FL_MAC_ALL, wr,
                                          st.s);
    // No XML file can hold a control character: the writer refuses the name
    // (and a file that held it raw is not well-formed).
    if (std::strchr(name, '\x01'))
      EXPECT_EQ(written, 1) << name;
    else
      ASSERT_EQ(written, 0) << st.text();
    // For the control character the writer has already failed, so there is no good pack to open;
    // for the other names the file is valid in every respect but the name.
    EXPECT_NE(ke_xml_listpack_unpack(evil.c_str(), out.c_str(), kKey, true, 1, 0, st.s), 0);
    EXPECT_TRUE(names_in(out).empty()) << name;
    EXPECT_FALSE(fs::exists(t.dir.file("out/evil"))) << name;
    EXPECT_FALSE(fs::exists(t.dir.file("evil"))) << name;
    ke_xml_listpack_free(lp);
    tev_crypt_stream_free(cs);
    tev_crypt_stream_free(wr);
  }
}

// A pack of the given files whose entry names are then set to names (as a
// pack from outside may carry them), written with AES and its code.
std::string pack_named(const KeTempDir &dir, const std::vector<std::string> &files,
                       const std::vector<std::string> &names, TestStack &st) {
  std::vector<const char *> specs;
  for (const auto &f : files) specs.push_back(f.c_str());
  specs.push_back(nullptr);
  std::string pack = dir.file("named.ke2");
  // EXPECT is used here, not ASSERT, because the fatal macros return without a value and do not
  // compile in a function that returns a string.
  EXPECT_EQ(process_pack(pack.c_str(), nullptr, kKey, true, 1, 0, specs.data(), st.s), 0);
  tev_crypt_stream *cs = tev_crypt_stream_new(1, TEV_CRYPT_STREAM_FL_KEYGEN, st.s);
  tev_crypt_stream_init(cs, tev_crypt_stream_keygen_ascii2key(kKey, st.s), 16);
  auto *lp = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, nullptr));
  EXPECT_EQ(tev_xml2_parse_crypt(pack.c_str(), lp, ke_xml_listpack_desc, 0, cs, 0, st.s), 0);
  size_t i = 0;
  for (xml2_list *l = lp->p_list; l; l = l->next, ++i) {
    auto *el = static_cast<ke_xml_listpack_el *>(l->v);
    tev_free(el->fname);
    // There must be at least as many names as entries: at() throws when they run out, while
    // surplus names are ignored.
    el->fname = tev_strdup(names.at(i).c_str());
  }
  tev_crypt_stream *wr =
      tev_crypt_stream_new(1, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st.s);
  tev_crypt_stream_init(wr, tev_crypt_stream_keygen_ascii2key(kKey, st.s), 16);
  // The changed record goes back over the same path, which is possible because the pack was fully
  // read into lp before. The returned path lies inside dir and is valid only as long as that
  // folder lives.
  EXPECT_EQ(tev_xml2_wr_crypt(pack.c_str(), nullptr, lp, ke_xml_listpack_desc,
                              TEV_XML2_WR_FL_NO_INDENT | TEV_XML2_WR_FL_MAC_ALL, wr, st.s),
            0);
  ke_xml_listpack_free(lp);
  tev_crypt_stream_free(cs);
  tev_crypt_stream_free(wr);
  return pack;
}

TEST(ListPack, UnpackLeavesForeignFilesBesideTheTargetsAlone) {
  ThreeFiles t;
  TestStack st;
  // Files that the unpacking once used as its own working names.
  ke_write_file(t.dir.file("out/lohn.pdf.enc"), "keep me");
  ke_write_file(t.dir.file("out/dta.txt.enc"), "keep me too");
  std::string pack = pack_named(t.dir, {t.a, t.b}, {"lohn.pdf", "dta.txt"}, st);
  ASSERT_EQ(ke_xml_listpack_unpack(pack.c_str(), t.dir.file("out").c_str(), kKey, true, 1, 0,
                                   st.s),
            0)
      << st.text();
  EXPECT_EQ(ke_read_file(t.dir.file("out/lohn.pdf.enc")), "keep me");
  EXPECT_EQ(ke_read_file(t.dir.file("out/dta.txt.enc")), "keep me too");
  EXPECT_EQ(ke_read_file(t.dir.file("out/lohn.pdf")), t.bytes_a);
  // The complete listing is compared, so it also proves that no working file stays behind: two
  // targets, two companions and the two foreign files.
  EXPECT_EQ(names_in(t.dir.file("out")),
            (std::vector<std::string>{"dta.txt", "dta.txt.enc", "dta.txt.userdata", "lohn.pdf",
                                      "lohn.pdf.enc", "lohn.pdf.userdata"}));
}

// Entries whose names meet another entry's file or USERDATA companion, and
// names whose companion would be too long for the folder: refused before
// anything is written; the folder keeps what it held.
TEST(ListPack, CollidingOrOverlongNamesRefusedBeforeAnyFileIsWritten) {
  const std::string long_name(250, 'n');  // a valid name; its companion has 259 characters
  // Whether two names collide depends on the flags. Keeping the entries enciphered writes no
  // companions, so "a.pdf.userdata" is then free for an entry, but two equal names still meet. By
  // position the stored names are not used at all. The companion pair is tried in both orders,
  // since the clash must be found whichever entry comes first.
  struct Case {
    std::vector<std::string> names;
    unsigned flags;
    bool refused;
  } cases[] = {
      {{"a.pdf", "a.pdf.userdata"}, 0, true},
      {{"a.pdf.userdata", "a.pdf"}, 0, true},
      {{"same", "same"}, 0, true},
      {{"same", "same"}, KE_UNPACK_FL_KEEP_CRYPT, true},
      {{"x", long_name}, 0, true},
      {{"a.pdf", "a.pdf.userdata"}, KE_UNPACK_FL_KEEP_CRYPT, false},  // no companions
      {{"x", long_name}, KE_UNPACK_FL_KEEP_CRYPT, false},
      {{"same", "same"}, KE_UNPACK_FL_BY_POS, false},  // named 0 and 1
  };
  for (const Case &c : cases) {
    ThreeFiles t;
    TestStack st;
    // These files show that a refusal changes neither the listing nor the contents. They are no
    // obstacle in themselves: the accepted pair with "a.pdf.userdata" unpacks although a file of
    // that name is already there.
    ke_write_file(t.dir.file("out/a.pdf.userdata"), "old");
    ke_write_file(t.dir.file("out/same"), "old");
    std::vector<std::string> before = names_in(t.dir.file("out"));
    std::string pack = pack_named(t.dir, {t.a, t.b}, c.names, st);
    int rc = ke_xml_listpack_unpack(pack.c_str(), t.dir.file("out").c_str(), kKey, true, 1,
                                    c.flags, st.s);
    std::string label = c.names[0] + "+" + c.names[1].substr(0, 20) + " flags " +
                        std::to_string(c.flags);
    if (c.refused) {
      EXPECT_NE(rc, 0) << label;
      EXPECT_EQ(names_in(t.dir.file("out")), before) << label;
      EXPECT_EQ(ke_read_file(t.dir.file("out/a.pdf.userdata")), "old") << label;
      EXPECT_EQ(ke_read_file(t.dir.file("out/same")), "old") << label;
    } else {
      EXPECT_EQ(rc, 0) << label << st.text();
    }
    // This holds for both outcomes: neither a refused nor a completed run may leave a working name
    // in the folder.
    for (const auto &n : names_in(t.dir.file("out")))
      EXPECT_EQ(n.find(".ke_unpack_"), std::string::npos) << label;
  }
}

TEST(ListPack, AesPackWithoutAuthenticationCodeRefused) {
  ThreeFiles t;
  TestStack st;
  const char *files[] = {t.a.c_str(), nullptr};
  std::string pack = t.dir.file("p.ke2");
  ASSERT_EQ(process_pack(pack.c_str(), nullptr, kKey, true, 1, 0, files, st.s), 0);
  tev_crypt_stream *cs = tev_crypt_stream_new(1, TEV_CRYPT_STREAM_FL_KEYGEN, st.s);
  tev_crypt_stream_init(cs, tev_crypt_stream_keygen_ascii2key(kKey, st.s), 16);
  auto *lp = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, nullptr));
  ASSERT_EQ(tev_xml2_parse_crypt(pack.c_str(), lp, ke_xml_listpack_desc, 0, cs, 0, st.s), 0);
  tev_crypt_stream *wr =
      tev_crypt_stream_new(1, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st.s);
  tev_crypt_stream_init(wr, tev_crypt_stream_keygen_ascii2key(kKey, st.s), 16);
  std::string bare = t.dir.file("bare.ke2");
  // The key, the record and the stream setup match those of a good pack; only
  // TEV_XML2_WR_FL_MAC_ALL is left out, so the refusal below can be put down to the absent code.
  ASSERT_EQ(tev_xml2_wr_crypt(bare.c_str(), nullptr, lp, ke_xml_listpack_desc,
                              TEV_XML2_WR_FL_NO_INDENT, wr, st.s),
            0);
  EXPECT_NE(ke_xml_listpack_unpack(bare.c_str(), t.dir.file("out").c_str(), kKey, true, 1, 0,
                                   st.s),
            0);
  EXPECT_TRUE(names_in(t.dir.file("out")).empty());
  ke_xml_listpack_free(lp);
  tev_crypt_stream_free(cs);
  tev_crypt_stream_free(wr);
}

TEST(ListPackUserdata, Encode) {
  // The company number is padded to six digits and the month to two, and a zero leaves its field
  // empty. The separator before the first text is written even without a text, the one before the
  // second text only if there is one. Values are not checked for range: month 13 below is written
  // as it is.
  EXPECT_STREQ(ke_xml_listpack_encode_userdata3("list_dfu", 123, 2024, 3, 2, "Lohn", "März"),
               "list_dfu;000123;2024;03;2;'Lohn';'März'");
  EXPECT_STREQ(ke_xml_listpack_encode_userdata("list_dfu", 0, 0, 0, 0), "list_dfu;;;;;");
  EXPECT_STREQ(ke_xml_listpack_encode_userdata3("list_dfu", 0, 0, 0, 0, nullptr, "x"),
               "list_dfu;;;;;;'x'");
  EXPECT_STREQ(ke_xml_listpack_encode_userdata2(nullptr, 7, 2025, 13, 0, "a"),
               ";000007;2025;13;;'a'");
  // A very long text is refused, never cut short or written beyond the buffer.
  std::string longtext(2000, 'x');
  EXPECT_EQ(ke_xml_listpack_encode_userdata3("t", 1, 1, 1, 1, longtext.c_str(),
                                             longtext.c_str()),
            nullptr);
  // The encoder has no error stack parameter and reports to the global one, which is emptied here
  // so that later tests do not find its message.
  tev_err_clear(wd_err_anchor());
}

// Texts are kept whole up to what the line holds (511 characters), longer
// ones are refused with a message; a text with quotes counts its escapes.
TEST(ListPackUserdata, LongTextsKeptWholeOrRefused) {
  const std::string head = "misc_pdf;000042;2025;12;3;";  // 26 characters
  struct Case {
    std::string text;
    bool fits;
  } cases[] = {
      {std::string(181, 'a'), true},             // longer than the old cut
      {std::string(483, 'a'), true},             // 26 + 485 = 511
      {std::string(484, 'a'), false},            // 512
      {std::string(240, '\\') , true},           // 480 escaped + 2 quotes
      {std::string(243, '\''), false},
  };
  // The limit counts the escaped form: 240 backslashes give 26 + 480 + 2 = 508 characters and fit,
  // while 243 quotes give 26 + 486 + 2 = 514 and are refused, although unescaped they would fit
  // easily.
  for (const Case &c : cases) {
    TestStack st;
    const char *ud = ke_xml_listpack_encode_userdata2("misc_pdf", 42, 2025, 12, 3, c.text.c_str());
    if (!c.fits) {
      EXPECT_EQ(ud, nullptr) << c.text.size();
      EXPECT_GE(wd_err_anchor()->count, 1);
      tev_err_clear(wd_err_anchor());
      continue;
    }
    ASSERT_NE(ud, nullptr) << c.text.size();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(std::string(ud).rfind(head, 0), 0u);
    char *text = nullptr;
    ASSERT_EQ(ke_xml_listpack_decode_userdata2(ud, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               &text, st.s),
              0);
    EXPECT_EQ(std::string(text ? text : ""), c.text) << c.text.size();
    tev_free(text);
  }
}

TEST(ListPackUserdata, DecodeAndRoundTrip) {
  TestStack st;
  char *type = nullptr, *text = nullptr, *text2 = nullptr;
  // The values start at -1 so that a 0 afterwards proves the decoder wrote it. The text below has
  // only four fields: the absent number becomes 0 and the absent texts become null, which leaves
  // only type to free.
  int fkn = -1, year = -1, mo = -1, n = -1;
  ASSERT_EQ(ke_xml_listpack_decode_userdata3("listpack;000123;2024;03", &type, &fkn, &year, &mo,
                                             &n, &text, &text2, st.s),
            0);
  EXPECT_STREQ(type, "listpack");
  EXPECT_EQ(fkn, 123);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(mo, 3);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(text2, nullptr);
  tev_free(type);

  // Separators, quotes and backslashes inside the texts, and the seventh field.
  const char *texts[][2] = {
      {"a;b", "c;d;e"}, {"O'Neil", "it''s"}, {"C:\\dir\\x", "'"}, {"Lohn März", nullptr},
      {nullptr, "only second"},
  };
  for (const auto &t : texts) {
    std::string enc = ke_xml_listpack_encode_userdata3("misc_pdf", 42, 2025, 12, 3, t[0], t[1]);
    ASSERT_EQ(ke_xml_listpack_decode_userdata3(enc.c_str(), &type, &fkn, &year, &mo, &n, &text,
                                               &text2, st.s),
              0)
        << enc << "\n" << st.text();
    EXPECT_STREQ(type, "misc_pdf");
    EXPECT_EQ(fkn, 42);
    EXPECT_EQ(n, 3);
    // EXPECT_STREQ takes two null pointers as equal but null and "" as different, so a text that
    // was not given must come back as null, not as an empty string.
    EXPECT_STREQ(text, t[0]) << enc;
    EXPECT_STREQ(text2, t[1]) << enc;
    tev_free(type);
    tev_free(text);
    tev_free(text2);
  }
  // Every out-pointer may be null; a broken quote is a failure.
  EXPECT_EQ(ke_xml_listpack_decode_userdata("x;1", nullptr, nullptr, nullptr, nullptr, nullptr,
                                            st.s),
            0);
  EXPECT_NE(ke_xml_listpack_decode_userdata2("x;1;2;3;4;'open", &type, nullptr, nullptr, nullptr,
                                             nullptr, &text, st.s),
            0);
  EXPECT_NE(st.text().find("tev_split() fails"), std::string::npos);
  // After the loop type still held an address already freed. The null shows that a failed decode
  // resets it, so a caller that frees it afterwards does no harm.
  EXPECT_EQ(type, nullptr);
  // Seven fields are the most a line may have; the eighth makes the decode fail rather than being
  // dropped.
  EXPECT_NE(ke_xml_listpack_decode_userdata("1;2;3;4;5;6;7;8", nullptr, nullptr, nullptr,
                                            nullptr, nullptr, st.s),
            0);
}

TEST(ListPack, DeliveryNoteAndDataFileTypes) {
  KeTempDir dir;
  TestStack st;
  std::string f = dir.file("ls.txt");
  ke_write_file(f, "Kopf\r\nLieferschein 4711: Lohnlisten: März\r\nlieferschein: x: y\r\n");
  // The first matching line decides. What stands before its first colon is kept, the part up to
  // the second colon goes into brackets, and the rest is dropped. With a single colon, or no
  // matching line, the bare word is returned; null is left for a file that cannot be read.
  EXPECT_STREQ(ke_xml_listpack_lschein_desc(f.c_str(), st.s), "Lieferschein 4711 (Lohnlisten)");
  ke_write_file(f, "lieferschein: x\n");
  EXPECT_STREQ(ke_xml_listpack_lschein_desc(f.c_str(), st.s), "Lieferschein");
  ke_write_file(f, "nothing\n");
  EXPECT_STREQ(ke_xml_listpack_lschein_desc(f.c_str(), st.s), "Lieferschein");
  EXPECT_EQ(ke_xml_listpack_lschein_desc(dir.file("none").c_str(), st.s), nullptr);

  // Type names are compared without regard to case, as "Run" below also shows. Kind 0 does not
  // prove a name unknown, since listpack yields it too.
  EXPECT_EQ(ke_datafile_type_kind("LIST_SEPA2"), 2);
  EXPECT_EQ(ke_datafile_type_kind("misc_pdf"), 3);
  EXPECT_EQ(ke_datafile_type_kind("listpack"), 0);
  EXPECT_EQ(ke_datafile_type_kind("unknown"), 0);
  EXPECT_EQ(ke_datafile_type_desc("unknown"), nullptr);
  EXPECT_STREQ(ke_datafile_type_desc("exp"), "t.e.v. Importdatei (KesaOnline 1.x)");
  EXPECT_STREQ(ke_datafile_type_find("Run")->name, "run");
}

}  // namespace
