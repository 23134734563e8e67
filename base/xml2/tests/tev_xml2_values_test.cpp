// What the writer writes, the reader gives back: values with line ends, tabs,
// control characters and every byte above 127 at every place of a plain and
// an enciphered document, with and without the authentication code; Python's
// XML reader reads the plain form alike. A value that no XML document can
// hold is refused, and the old file stays.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

const char kValuesKey[] = "00112233445566778899aabbccddeeff";

// One way of writing and reading a document.
struct ValuesForm {
  // Shown in the failure messages only; no test looks a form up by its name.
  const char *name;
  int cipher;  // -1: no cipher stream
  // wflags go to the writer and rflags to the parser. An authentication code needs the matching
  // flag on both sides, while UTF-8, namespaces and indentation have no reader flag here: those
  // rows pass 0, and the reader has to cope with them unaided.
  unsigned wflags, rflags;
};

// The order of the rows matters: tests below take index 0 as the plain form and index 5 as "aes
// mac all". A row put in before either of them would silently change what these tests cover.
const ValuesForm kValuesForms[] = {
    {"plain", -1, 0, 0},
    {"plain utf-8", -1, TEV_XML2_WR_FL_UTF8, 0},
    {"plain no indent", -1, TEV_XML2_WR_FL_NO_INDENT, 0},
    {"aes", TEV_CRYPT_STREAM_AES, 0, 0},
    {"aes mac", TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC, TEV_XML2_PARSE_FL_MAC},
    {"aes mac all", TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
    {"aes mac all utf-8", TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL | TEV_XML2_WR_FL_UTF8,
     TEV_XML2_PARSE_FL_MAC_ALL},
    {"aes all enciphered, mac all", TEV_CRYPT_STREAM_AES,
     TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL, TEV_XML2_PARSE_FL_MAC_ALL},
    {"rc4", TEV_CRYPT_STREAM_RC4, 0, 0},
    {"plain namespaces", -1, TEV_XML2_WR_FL_NS, 0},
    {"aes namespaces", TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS, 0},
    {"aes namespaces mac", TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_MAC,
     TEV_XML2_PARSE_FL_MAC},
    {"aes namespaces mac all", TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_MAC_ALL,
     TEV_XML2_PARSE_FL_MAC_ALL},
};

// One cipher stream for one document. values_write and values_read each build their own, so no
// cipher state passes from one document to the next.
struct ValuesStream {
  // Stays null for the plain forms, and is handed to the writer and the parser like that.
  tev_crypt_stream *cs = nullptr;
  TStack st;
  ValuesStream(int cipher, bool encrypt) {
    if (cipher < 0) return;
    // The direction is fixed when the stream is made: with the encrypt flag for writing, without
    // it for reading.
    cs = tev_crypt_stream_new(cipher, TEV_CRYPT_STREAM_FL_KEYGEN |
                                          (encrypt ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u), st);
    // The key text has 32 hex digits, which make the 16 bytes given here as the length.
    tev_crypt_stream_init(cs, tev_crypt_stream_keygen_ascii2key(kValuesKey, st), 16);
  }
  ~ValuesStream() { tev_crypt_stream_free(cs); }
};

// Owns its record. Without an argument it makes an empty record to read into; a record passed in,
// such as one from t_doc_with, is freed here too, so the caller must not free it.
struct ValuesDoc {
  t_doc *d;
  explicit ValuesDoc(t_doc *p = static_cast<t_doc *>(t_doc_new(nullptr, nullptr))) : d(p) {}
  ~ValuesDoc() { t_doc_free(d); }
};

// The same t_doc is described by two tables. The writer, the parser and t_diff have to be given
// the same one, so each of them asks here.
const tev_xml2_el_desc *values_table(const ValuesForm &f) {
  return f.cipher < 0 ? t_doc_desc : t_doc_crypt_desc;
}

// Returns the writer's result code. The text of the error stack replaces err on success as well,
// so a message never lingers from an earlier call.
int values_write(const std::string &path, const ValuesForm &f, const t_doc *doc,
                 std::string *err) {
  ValuesStream s(f.cipher, true);
  TStack st;
  const int rc = tev_xml2_wr_crypt(path.c_str(), nullptr, doc, values_table(f), f.wflags, s.cs, st);
  *err = st.text();
  return rc;
}

// The length comes from the string and not from a terminator, because enciphered text may hold
// zero bytes.
int values_read(const std::string &text, int chunk, const ValuesForm &f, t_doc *doc,
                std::string *err) {
  ValuesStream s(f.cipher, false);
  TStack st;
  const int rc = I_tev_xml2_parse_chunked(text.data(), static_cast<int>(text.size()), chunk, doc,
                                          values_table(f), f.rflags, s.cs, 0, st);
  *err = st.text();
  return rc;
}

// Values that an XML reader would hand back changed if they were written as
// they stand, and every byte above 127.
std::vector<std::string> values_samples() {
  // An XML reader turns CR LF and a lone CR into LF, so "a\r\nb" written as it stands would come
  // back as "a\nb"; in an attribute it also turns tabs and line feeds into blanks. The sample with
  // "&#13;" is literal text: its five characters must come back as five characters, not as a
  // carriage return.
  std::vector<std::string> v = {"a\r\nb",       "a\rb",          "\r",
                                "\r\n\r\n",     "x\ty",          "l1\nl2\n",
                                "\t\n\r edge \r\n\t", "  two  blanks  ", "&#13; &amp; ]]> <\"'>",
                                "a\n\rb"};
  std::string high;
  // The counter is an int because an unsigned char could never exceed 0xFF and the loop would not
  // end. The 129 characters are then split into 0x7F to 0xBE (64) and 0xBF to 0xFF (65); in one
  // piece they would exceed the 127 characters that the writer accepts for USERDATA.
  for (int c = 0x7F; c <= 0xFF; ++c) high += static_cast<char>(c);
  v.push_back(high.substr(0, 64));
  v.push_back(high.substr(64));
  return v;
}

std::string values_shown(const std::string &s) {
  std::string out;
  char buf[8];
  // The bytes are taken as unsigned: a negative char would be widened with its sign, and 0xE4
  // would print as FFFFFFE4.
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

TEST(Xml2Values, ReadBackAsWrittenAtEveryPlaceInEveryForm) {
  KeTempDir dir;
  const std::string path = dir.file("v.xml");
  for (const ValuesForm &f : kValuesForms) {
    for (const std::string &value : values_samples()) {
      for (int place = 0; place < T_PLACES; ++place) {
        ValuesDoc orig(t_doc_with(place, value.c_str()));
        std::string err;
        ASSERT_EQ(values_write(path, f, orig.d, &err), 0) << f.name << "\n" << err;
        const std::string text = ke_read_file(path);
        // Small pieces split the text inside a reference, a tag or a CR LF pair: in pieces of one
        // byte "&#13;" arrives in five parts. The parser has to carry its state across each of
        // these cuts.
        for (int chunk : {1, 2, 3, 7, 0}) {
          ValuesDoc back;
          ASSERT_EQ(values_read(text, chunk, f, back.d, &err), 0)
              << f.name << ", " << t_place_name(place) << ", " << values_shown(value)
              << ", chunk " << chunk << "\n" << err;
          const char *got = t_doc_value(back.d, place);
          // Must stop the test here, since the next check builds a std::string from got, which a
          // null pointer does not allow.
          ASSERT_NE(got, nullptr) << f.name << ", " << t_place_name(place);
          EXPECT_EQ(values_shown(got), values_shown(value))
              << f.name << ", " << t_place_name(place) << ", chunk " << chunk;
          // The whole record is compared too, so a value that spilled into another field would
          // show up.
          EXPECT_EQ(t_diff(orig.d, back.d, values_table(f)), "") << f.name;
        }
      }
    }
  }
}

// The escapes as they stand in the file; the line feed of element text stays
// a line break of the file.
TEST(Xml2Values, CarriageReturnsTabsAndLineFeedsAreWrittenAsReferences) {
  KeTempDir dir;
  const std::string path = dir.file("v.xml");
  const ValuesForm &plain = kValuesForms[0];
  std::string err;
  // In element text the carriage return becomes a reference, the line feed becomes the file's own
  // CR LF, and the tab stays. A reader folds that CR LF into one LF, which gives back "a\r\nb\tc".
  ValuesDoc text(t_doc_with(T_PLACE_TEXT, "a\r\nb\tc"));
  ASSERT_EQ(values_write(path, plain, text.d, &err), 0) << err;
  EXPECT_NE(ke_read_file(path).find("<NAME>a&#13;\r\nb\tc</NAME>"), std::string::npos);
  // In an attribute the line feed and the tab need references as well, since a reader would
  // otherwise make blanks of them.
  ValuesDoc attr(t_doc_with(T_PLACE_ROOT_ATTR, "a\r\nb\tc"));
  ASSERT_EQ(values_write(path, plain, attr.d, &err), 0) << err;
  EXPECT_NE(ke_read_file(path).find(" USERDATA=\"a&#13;&#10;b&#9;c\""), std::string::npos);
}

// Python's XML reader (Expat underneath) is a second reader of the plain form.
TEST(Xml2Values, PythonReadsThePlainFormAlike) {
  KeTempDir dir;
  const std::vector<std::string> samples = values_samples();
  std::string expected, list;
  int n = 0;
  for (const ValuesForm &f : kValuesForms) {
    // The script has no key for enciphered forms, and it looks elements up by their bare names,
    // which prefixes would defeat.
    if (f.cipher >= 0 || (f.wflags & TEV_XML2_WR_FL_NS)) continue;
    for (const std::string &value : samples) {
      // n runs on across forms and samples, so each document gets a file of its own and all of
      // them are still there when the script runs once at the end.
      for (int place = 0; place < T_PLACES; ++place, ++n) {
        const std::string file = dir.file("p" + std::to_string(n) + ".xml");
        ValuesDoc orig(t_doc_with(place, value.c_str()));
        std::string err;
        ASSERT_EQ(values_write(file, f, orig.d, &err), 0) << err;
        list += std::to_string(place) + " " + file + "\n";
        char hex[3];
        expected += file + " ";
        for (unsigned char c : value) {
          snprintf(hex, sizeof hex, "%02x", c);
          expected += hex;
        }
        expected += "\n";
      }
    }
  }
  ASSERT_TRUE(ke_write_file(dir.file("list.txt"), list));
  // The place number picks an entry of the list, so its order must follow the T_PLACE numbers. The
  // lambdas delay the lookups: only the chosen one runs, and an element missing elsewhere does no
  // harm. Encoding as Latin-1 turns each character back into one byte, so the hex digits compare
  // with the bytes of the original value.
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "def value(root, place):\n"
      "    return [lambda: root.find('NAME').text, lambda: root.find('ADR/CITY').text,\n"
      "            lambda: root.find('ITEMS/ITEM/SUB').get('I_DML_HINT'),\n"
      "            lambda: root.find('ITEMS/ITEM').get('ID'), lambda: root.get('USERDATA'),\n"
      "            lambda: root.find('TAGS/TAG').text, lambda: root.find('KEYED').get('KEY'),\n"
      "            lambda: root.find('KEYS/KEY').get('KEY')][place]()\n"
      "for line in open(sys.argv[1]):\n"
      "    place, path = line.split(' ', 1)\n"
      "    path = path.strip()\n"
      "    v = value(ET.parse(path).getroot(), int(place)) or ''\n"
      "    print(path, v.encode('latin-1').hex())\n";
  ASSERT_TRUE(ke_write_file(dir.file("read.py"), script));
  std::string out;
  ASSERT_EQ(ke_run("python3 '" + dir.file("read.py") + "' '" + dir.file("list.txt") + "'", &out),
            0)
      << out;
  // Compares all lines at once, so the script has to print them in the order of list.txt.
  EXPECT_EQ(out, expected);
}

// A control character other than tab, line feed and carriage return cannot
// stand in an XML document, not even as a reference: the writer refuses the
// value, names it, and the file written before stays as it was.
TEST(Xml2Values, ControlCharactersAreRefusedAndTheOldFileStays) {
  KeTempDir dir;
  const std::string path = dir.file("v.xml");
  // Runs once without a cipher and once with AES and the authentication code over everything.
  for (const ValuesForm &f : {kValuesForms[0], kValuesForms[5]}) {
    ValuesDoc good(t_doc_with(T_PLACE_TEXT, "old"));
    std::string err;
    ASSERT_EQ(values_write(path, f, good.d, &err), 0) << err;
    const std::string before = ke_read_file(path);
    // Starts at 1 because a zero byte would end the C string passed to t_doc_with.
    for (int c = 1; c < 0x20; ++c) {
      if (c == '\t' || c == '\n' || c == '\r') continue;
      for (int place = 0; place < T_PLACES; ++place) {
        const std::string value = std::string("a") + static_cast<char>(c) + "b";
        ValuesDoc bad(t_doc_with(place, value.c_str()));
        EXPECT_EQ(values_write(path, f, bad.d, &err), 1) << f.name << ", " << t_place_name(place);
        char code[8];
        snprintf(code, sizeof code, "0x%02X", c);
        EXPECT_NE(err.find(std::string("control character ") + code), std::string::npos)
            << f.name << ", " << t_place_name(place) << "\n" << err;
        // The contents must be those of the good document written above, for each refused value at
        // each place.
        EXPECT_EQ(ke_read_file(path), before) << f.name << ", " << t_place_name(place);
      }
    }
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "v.xml");
  }
}

// A mandatory text is written also when it is empty or not set, and reads
// back as an empty text in every form; an optional one stays absent.
TEST(Xml2Values, EmptyMandatoryTextReadsBackEmpty) {
  KeTempDir dir;
  const std::string path = dir.file("v.xml");
  for (const ValuesForm &f : kValuesForms) {
    for (bool unset : {false, true}) {
      for (unsigned extra : {0u, unsigned(TEV_XML2_WR_FL_EMPTY_STRINGS)}) {
        ValuesDoc orig(t_doc_with(T_PLACE_TEXT, ""));
        // A null name and an empty one have to give the same result, so the name is freed and
        // cleared after the record is built.
        if (unset) {
          tev_free(orig.d->name);
          orig.d->name = nullptr;
        }
        // The table is constant, so the extra flag goes into a copy of the form.
        ValuesForm g = f;
        g.wflags |= extra;
        std::string err;
        ASSERT_EQ(values_write(path, g, orig.d, &err), 0) << f.name << "\n" << err;
        const std::string text = ke_read_file(path);
        for (int chunk : {1, 3, 0}) {
          ValuesDoc back;
          ASSERT_EQ(values_read(text, chunk, g, back.d, &err), 0)
              << f.name << (unset ? ", not set" : ", empty") << ", flags " << g.wflags
              << ", chunk " << chunk << "\n" << err << "\n" << text;
          // A name that was null before writing comes back as an empty string, so null does not
          // survive the round trip for a mandatory text.
          ASSERT_NE(back.d->name, nullptr) << f.name;
          EXPECT_STREQ(back.d->name, "") << f.name;
          // The optional element stays null after reading, also when TEV_XML2_WR_FL_EMPTY_STRINGS
          // was set for writing.
          EXPECT_EQ(back.d->empty, nullptr) << f.name;
        }
      }
    }
  }
}

}  // namespace
