/*
 * Feeds the XML reader with complete texts, with texts cut into pieces and with files, then checks
 * the record it filled or the message it failed with. Most cases go through parse, which runs the
 * chunked entry point with t_doc_desc on a Rec and hands back the collected error text. The same
 * input is read with several piece sizes because a tag, a reference or a two-byte character may be
 * split between pieces, and the result must not depend on that. Some tests bring small records and
 * tables of their own for flags that are tested apart from t_doc.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

const std::string kDataParse = std::string(KE_SOURCE_DIR) + "/base/xml2/tests/data/";

// Owns one fresh record per parse. A new one is needed for each text, as the reader refuses a text
// element that is already set. Don't copy a Rec: both copies would free the same record.
struct Rec {
  t_doc *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
  ~Rec() { t_doc_free(d); }
};

const char kHead[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN TYPE=\"T\">\n";
const char kTail[] = "</TEV_XML2_MAIN>\n";

std::string doc_parse(const std::string &body) { return kHead + body + kTail; }

// Parses text into a fresh record; returns 0/1 and the error text.
int parse(const std::string &text, Rec &r, unsigned flags, std::string *err = nullptr,
          int chunk = 0) {
  TStack st;
  // chunk is the size of the pieces in bytes; 0 hands over the whole text at once.
  int rc = I_tev_xml2_parse_chunked(text.data(), static_cast<int>(text.size()), chunk, r.d,
                                    t_doc_desc, flags, nullptr, 0, st);
  // Written on success as well, so a message from an earlier call can't linger in err.
  if (err) *err = st.text();
  return rc;
}

TEST(Xml2Reader, GoldenFilesReadBack) {
  t_doc *orig = t_make_doc();
  // doc_no_dml_hint.xml has no hints that could be read back, so they are left out of the
  // comparison for that file.
  const struct {
    const char *file;
    bool ignore_dml;
  } files[] = {{"doc_plain.xml", false},       {"doc_empty_strings.xml", false},
               {"doc_no_indent.xml", false},   {"doc_no_dml_hint.xml", true},
               {"doc_utf8.xml", false},        {"doc_utf8_no_indent.xml", false}};
  for (const auto &f : files) {
    std::string text = ke_read_file(kDataParse + f.file);
    ASSERT_FALSE(text.empty()) << f.file;
    // Pieces of one byte put a cut at every possible place, also between the two bytes of a UTF-8
    // umlaut.
    for (int chunk : {1, 2, 3, 7, 0}) {
      Rec r;
      std::string err;
      ASSERT_EQ(parse(text, r, 0, &err, chunk), 0) << f.file << " chunk " << chunk << "\n" << err;
      EXPECT_EQ(t_diff(orig, r.d, t_doc_desc, f.ignore_dml), "") << f.file << " chunk " << chunk;
      EXPECT_STREQ(r.d->main->created, "01.01.2026 00:00:00");
      EXPECT_STREQ(r.d->main->tev_xml_release, "3.0");
      // The reference record has "" here, so t_diff must count "" and null as equal for the
      // comparison above to succeed.
      EXPECT_EQ(r.d->empty, nullptr);  // an empty element reads back as absent
      EXPECT_EQ(r.d->note, nullptr);
    }
    // From a file as well.
    Rec r;
    TStack st;
    EXPECT_EQ(tev_xml2_parse((kDataParse + f.file).c_str(), r.d, t_doc_desc, 0, 0, st), 0) << st.text();
    EXPECT_EQ(t_diff(orig, r.d, t_doc_desc, f.ignore_dml), "");
  }
  t_doc_free(orig);
}

TEST(Xml2Reader, StructureErrors) {
  // An unknown element is an error, or with TEV_XML2_PARSE_FL_IGN_UNKNOWN it is skipped with all
  // its content: the NAME inside FOO must not clash with the NAME before it. A second text or
  // record element is refused, while a second number is accepted. An empty mandatory text counts
  // as present, but a number without digits fails.
  struct Case {
    std::string text;
    unsigned flags;
    // A fragment to look for in the error text, so a row may give just the telling part of a
    // message.
    const char *message;  // null: success
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<DATA/>", 0,
       "enclosing element must be TEV_XML2_MAIN (found 'DATA' at line #2)"},
      {"<tev_xml2_main><NAME>x</NAME></tev_xml2_main>", 0, nullptr},
      {doc_parse("<NAME>x</NAME><FOO><NAME>y</NAME><BAR/></FOO>"), 0,
       "undefined element tag 'FOO'; line #3; path: 'TEV_XML2_MAIN'"},
      {doc_parse("<NAME>x</NAME><FOO><NAME>y</NAME><BAR/></FOO>"), TEV_XML2_PARSE_FL_IGN_UNKNOWN, nullptr},
      {doc_parse("<NAME>x</NAME><NAME>y</NAME>"), 0, "element 'NAME' already set; line #3"},
      {doc_parse("<NAME>x</NAME><ADR/><ADR/>"), 0, "element 'ADR' already set"},
      {doc_parse("<NAME>x</NAME><I>1</I><I>2</I>"), 0, nullptr},
      {doc_parse("<I>1</I>"), 0, "missing mandatory element 'NAME' in 'TEV_XML2_MAIN'"},
      {doc_parse("<I>1</I>"), TEV_XML2_PARSE_FL_NO_MANDATORY, nullptr},
      // A mandatory text without text is there, and empty.
      {doc_parse("<NAME></NAME>"), 0, nullptr},
      {doc_parse("<NAME/>"), 0, nullptr},
      {doc_parse("<NAME>x</NAME><ITEMS><OTHER/></ITEMS>"), 0,
       "invalid list member 'OTHER' for list 'ITEMS:ITEM'"},
      {doc_parse("<NAME>x</NAME><TEV_XML2_MAIN/>"), 0, "'TEV_XML2_MAIN' only allowed as a wrapper"},
      {doc_parse("<NAME>x</NAME><I></I>"), 0, "number element 'I' without value; line #3"},
      {doc_parse("<NAME>x</NAME><WEIGHT>1</WEIGHT>"), 0, "undefined element tag 'WEIGHT'"},
      {doc_parse("<NAME>x</NAME><D>1.5"), 0, "sub XML_Parse() fails"},
      {doc_parse("<NAME>M&#252;ller</NAME>"), 0, nullptr},
      {doc_parse("<NAME>&#256;</NAME>"), 0,
       "tev_xml_utf8_2_iso8859() fails; element 'NAME'; line #3; path: TEV_XML2_MAIN"},
      {doc_parse("<NAME>x</NAME><" + std::string(300, 'N') + "/>"), 0,
       "element name longer than 256 characters; line #3"},
      {doc_parse("<NAME a" + std::string(300, 'b') + "=\"1\">x</NAME>"), 0, "attribute name longer"},
      {doc_parse("<NAME>x</NAME>" + [] {
             // 300 levels against a limit of 256. The row's flag lets the reader accept the
             // unknown X at all, which shows that skipped elements count towards the depth too.
             std::string s;
             for (int i = 0; i < 300; ++i) s += "<X>";
             for (int i = 0; i < 300; ++i) s += "</X>";
             return s;
           }()),
       TEV_XML2_PARSE_FL_IGN_UNKNOWN, "elements nested deeper than 256"},
      {"", 0, "sub XML_Parse() fails"},
  };
  for (const Case &c : cases) {
    Rec r;
    std::string err;
    int rc = parse(c.text, r, c.flags, &err);
    if (!c.message) {
      EXPECT_EQ(rc, 0) << c.text << "\n" << err;
    } else {
      EXPECT_EQ(rc, 1) << c.text;
      EXPECT_NE(err.find(c.message), std::string::npos) << c.text << "\n" << err;
    }
  }
  Rec r;
  ASSERT_EQ(parse(doc_parse("<NAME>M&#252;ller</NAME><I>1</I><I>2</I>"), r, 0), 0);
  EXPECT_STREQ(r.d->name, "Müller");
  // The last of several number elements wins.
  EXPECT_EQ(r.d->i, 2);
}

TEST(Xml2Reader, TextInLatin1AtEveryPositionAndAroundIgnoredText) {
  // A Latin-1 character at each position of texts of up to 20 characters
  // (both ends of the eight-byte steps), in ISO-8859-1 and UTF-8 documents,
  // read whole and in pieces of 7 bytes; a character beyond Latin-1 fails
  // wherever it stands.
  const std::string head8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEV_XML2_MAIN TYPE=\"T\">\n";
  // A length of 20 is two steps of eight bytes and a rest of four, so the character also gets
  // tested in the rest.
  for (int len = 1; len <= 20; ++len) {
    for (int at = 0; at < len; ++at) {
      std::string want(static_cast<size_t>(len), 'a');
      // The single Latin-1 byte for ü. The UTF-8 document has C3 BC in its place, and both must
      // end up as this one byte in the record.
      want[static_cast<size_t>(at)] = '\xFC';
      std::string utf8 = want.substr(0, static_cast<size_t>(at)) + "\xC3\xBC" +
                         want.substr(static_cast<size_t>(at) + 1);
      // Pieces of 7 bytes shift against the steps of eight and can separate C3 from BC.
      for (int chunk : {0, 7}) {
        Rec latin, wide;
        std::string err;
        ASSERT_EQ(parse(doc_parse("<NAME>" + want + "</NAME>"), latin, 0, &err, chunk), 0) << err;
        EXPECT_EQ(std::string(latin.d->name), want);
        ASSERT_EQ(parse(head8 + "<NAME>" + utf8 + "</NAME>" + kTail, wide, 0, &err, chunk), 0) << err;
        EXPECT_EQ(std::string(wide.d->name), want);
        Rec bad;
        // The euro sign isn't in ISO-8859-1. The numeric reference lets a Latin-1 document contain
        // it all the same, so the failure comes from the conversion and not from the XML parser.
        std::string euro = want.substr(0, static_cast<size_t>(at)) + "&#8364;" +
                           want.substr(static_cast<size_t>(at) + 1);
        EXPECT_EQ(parse(doc_parse("<NAME>" + euro + "</NAME>"), bad, 0, &err, chunk), 1);
        EXPECT_NE(err.find("tev_xml_utf8_2_iso8859() fails; element 'NAME'"), std::string::npos);
      }
    }
  }
  // Text between elements, comments and character references inside a value.
  Rec r;
  std::string err;
  ASSERT_EQ(parse(doc_parse("  text <!-- c --> <NAME>a<!-- c -->b&amp;<![CDATA[<x>]]>c</NAME>\n"
                            "  more\t<ADR> x <CITY> K&#246;ln </CITY> y </ADR> z\n"
                            "<TAGS> t <TAG>1</TAG> u <TAG></TAG><TAG>2</TAG></TAGS>"),
                  r, 0, &err),
            0)
      << err;
  // One value from four parts: "a" and "b" around a comment, the reference, the CDATA section and
  // the "c" after it. The reader has to join them and drop the text between elements.
  EXPECT_STREQ(r.d->name, "ab&<x>c");
  ASSERT_NE(r.d->adr, nullptr);
  // The blanks inside the element stay, as no trim flag is set; the x and y around CITY are
  // dropped.
  EXPECT_STREQ(r.d->adr->city, " K\xF6ln ");
  ASSERT_NE(r.d->tags, nullptr);
  EXPECT_STREQ(static_cast<const char *>(r.d->tags->v), "1");
}

TEST(Xml2Reader, TextOfLatin1DocumentsAsExpatHandsItOver) {
  // The text of an ISO-8859-1 document is taken from the input as it stands
  // where nothing in it changes on the way through Expat; line ends,
  // references, elements from an entity and start tags with '>' in an
  // attribute come out as Expat gives them, read whole and in pieces.
  const std::string dtd = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                          "<!DOCTYPE TEV_XML2_MAIN [<!ENTITY n \"<NAME>K&#246;ln\r\nx</NAME>\">"
                          "<!ENTITY t \"b\xE4r\">]>\n<TEV_XML2_MAIN TYPE=\"T\">\n";
  // Both "\r\n" and a lone "\r" become "\n". "&#38;amp;" comes out as "&amp;", because the result
  // of a character reference isn't read as markup again. The failing rows have an unfinished
  // reference, an undefined entity, "]]>" in text, a control character and an end tag that doesn't
  // match.
  const struct {
    std::string text;
    const char *name;  // null: the parse fails
  } cases[] = {
      {doc_parse("<NAME>a\r\nb\rc\n\td</NAME>"), "a\nb\nc\n\td"},
      {doc_parse("<NAME>\xE4\xF6\xFC &lt;&#x41;&#252;</NAME>"), "\xE4\xF6\xFC <A\xFC"},
      {doc_parse("<NAME a=\"&gt;>\" >x>y</NAME >"), "x>y"},
      {doc_parse("<NAME\n>x</NAME>"), "x"},
      {doc_parse("<NAME>M\xFCller &amp; Co &lt;&gt;&quot;&apos;&#38;amp;</NAME>"),
       "M\xFCller & Co <>\"'&amp;"},
      {doc_parse("<NAME>&amp</NAME>"), nullptr},
      {doc_parse("<NAME>a &am; b</NAME>"), nullptr},
      {doc_parse("<NAME>a]]>b</NAME>"), nullptr},
      {doc_parse("<NAME>a\x01b</NAME>"), nullptr},
      {doc_parse("<NAME>a</NAMEX>"), nullptr},
      {dtd + "&n;" + kTail, "K\xF6ln\nx"},
      {dtd + "<NAME>&t;\xE4</NAME>" + kTail, "b\xE4r\xE4"},
  };
  for (const auto &c : cases) {
    // The small sizes cut through line ends, references and tags, where text can't simply be taken
    // from one piece of input.
    for (int chunk : {0, 1, 5}) {
      Rec r;
      std::string err;
      const int rc = parse(c.text, r, 0, &err, chunk);
      if (!c.name) {
        EXPECT_EQ(rc, 1) << c.text;
        continue;
      }
      ASSERT_EQ(rc, 0) << c.text << "\n" << err;
      ASSERT_NE(r.d->name, nullptr) << c.text;
      EXPECT_EQ(std::string(r.d->name), c.name) << c.text << " chunk " << chunk;
    }
  }
}

TEST(Xml2Reader, EntitiesAreNotLoaded) {
  KeTempDir dir;
  ke_write_file(dir.file("secret.txt"), "SECRET");
  ke_write_file(dir.file("p.ent"), "<!ENTITY x \"PARAM\">");
  // Declares two external entities: e would bring the file's text into NAME, and p would load
  // further declarations while the DTD is read.
  std::string ext = "<?xml version=\"1.0\"?>\n<!DOCTYPE TEV_XML2_MAIN [\n<!ENTITY e SYSTEM \"" +
                    dir.file("secret.txt") + "\">\n<!ENTITY % p SYSTEM \"" + dir.file("p.ent") +
                    "\">\n%p;\n]>\n<TEV_XML2_MAIN><NAME>a&e;b</NAME></TEV_XML2_MAIN>\n";
  Rec r;
  std::string err;
  // The return code is left open on purpose: the reader may fail or go on without the text, as
  // long as the file's content doesn't reach the record.
  parse(ext, r, 0, &err);
  EXPECT_TRUE(r.d->name == nullptr || strstr(r.d->name, "SECRET") == nullptr);
  // An internal entity is expanded as usual.
  Rec r2;
  std::string internal = "<?xml version=\"1.0\"?>\n<!DOCTYPE TEV_XML2_MAIN [<!ENTITY v \"w\">]>\n"
                         "<TEV_XML2_MAIN><NAME>&v;</NAME></TEV_XML2_MAIN>";
  ASSERT_EQ(parse(internal, r2, 0, &err), 0) << err;
  EXPECT_STREQ(r2.d->name, "w");
}

TEST(Xml2Reader, ListsEmptyMandatorySorted) {
  struct Man {
    xml2_list *items;
  };
  const tev_xml2_el_desc man_desc[] = {
      TEV_XML2_ROW("ITEMS:ITEM", TEV_XML2_EL_LIST, Man, items, t_item_new, t_item_free,
                   t_item_desc, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_SORTED, nullptr, nullptr),
      TEV_XML2_NULL_ROW};
  // A container without members, the short form and no container at all are treated alike: a
  // mandatory list needs at least one member.
  for (const char *body : {"<ITEMS></ITEMS>", "<ITEMS/>", ""}) {
    Man m{nullptr};
    TStack st;
    std::string text = doc_parse(body);
    EXPECT_EQ(tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), &m, man_desc, 0, 0, st), 1);
    EXPECT_NE(st.text().find("missing mandatory element 'ITEMS:ITEM'"), std::string::npos) << st.text();
    EXPECT_EQ(m.items, nullptr);
  }
  // By amount the order is c (none), b (9), a (10). By label it is affe, Bär, Zebra, so b, c, a;
  // plain byte order would put the capital Z before the small a.
  const std::string items =
      "<ITEMS><ITEM ID=\"a\"><AMOUNT>10</AMOUNT><LABEL>Zebra</LABEL></ITEM>"
      "<ITEM ID=\"b\"><AMOUNT>9</AMOUNT><LABEL>affe</LABEL></ITEM>"
      "<ITEM ID=\"c\"><LABEL>Bär</LABEL></ITEM></ITEMS><TAGS><TAG>b</TAG><TAG>a</TAG></TAGS>";
  // Sorting takes both the LIST_SORT attribute in the document and the flag from the caller. With
  // just one of them the members stay in document order.
  struct Case {
    const char *sort;
    unsigned flags;
    std::vector<std::string> ids;
  } cases[] = {
      {"num", TEV_XML2_PARSE_FL_LIST_SORT, {"c", "b", "a"}},
      {"alnum", TEV_XML2_PARSE_FL_LIST_SORT, {"b", "c", "a"}},
      {"num", 0, {"a", "b", "c"}},
      {nullptr, TEV_XML2_PARSE_FL_LIST_SORT, {"a", "b", "c"}},
  };
  for (const Case &c : cases) {
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN") +
                       (c.sort ? std::string(" LIST_SORT=\"") + c.sort + "\"" : "") +
                       "><NAME>x</NAME>" + items + "</TEV_XML2_MAIN>";
    Rec r;
    std::string err;
    ASSERT_EQ(parse(text, r, c.flags, &err), 0) << err;
    std::vector<std::string> got;
    for (xml2_list *l = r.d->items; l; l = l->next) got.push_back(static_cast<t_item *>(l->v)->id);
    EXPECT_EQ(got, c.ids) << (c.sort ? c.sort : "none");
  }
  Rec r;
  std::string err;
  // kHead ends with ">" and a line feed, so inserting two characters before its end puts the
  // attribute inside the start tag.
  std::string bad = std::string(kHead).replace(strlen(kHead) - 2, 0, " LIST_SORT=\"abc\"") +
                    "<NAME>x</NAME>" + kTail;
  EXPECT_EQ(parse(bad, r, TEV_XML2_PARSE_FL_LIST_SORT, &err), 1);
  EXPECT_NE(err.find("unsupported value for 'list_sort'attribute 'abc'"), std::string::npos) << err;
}

TEST(Xml2Reader, StreamOf512Bytes) {
  std::string text = doc_parse("<NAME>x</NAME>");
  // White space after the root element is legal XML, so the padding changes the size and not the
  // result.
  text += std::string(512 - text.size(), '\n');  // trailing white space up to 512 bytes
  ASSERT_EQ(text.size(), 512u);
  KeTempDir dir;
  ke_write_file(dir.file("f.xml"), text);
  Rec r;
  TStack st;
  EXPECT_EQ(tev_xml2_parse(dir.file("f.xml").c_str(), r.d, t_doc_desc, 0, 0, st), 0) << st.text();
  EXPECT_STREQ(r.d->name, "x");
  // A stack of its own, so the message found must come from the missing file.
  TStack st2;
  EXPECT_EQ(tev_xml2_parse(dir.file("none.xml").c_str(), r.d, t_doc_desc, 0, 0, st2), 1);
  EXPECT_NE(st2.text().find("open()"), std::string::npos);
}

TEST(Xml2Reader, ThousandsAndTrim) {
  struct A {
    char *amount;
    char *plain;
  };
  // Only AMOUNT carries TEV_XML2_FL_AMOUNT, so the same digits in both fields show which one gets
  // reformatted.
  const tev_xml2_el_desc a_desc[] = {
      TEV_XML2_ROW("AMOUNT", TEV_XML2_EL_STRING, A, amount, nullptr, nullptr, nullptr, TEV_XML2_FL_AMOUNT, nullptr, nullptr),
      TEV_XML2_ROW("PLAIN", TEV_XML2_EL_STRING, A, plain, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
      TEV_XML2_NULL_ROW};
  std::string text = doc_parse("<AMOUNT>1234.56</AMOUNT><PLAIN>1234.56  </PLAIN>");
  A a{nullptr, nullptr};
  TStack st;
  ASSERT_EQ(tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), &a, a_desc,
                               TEV_XML2_PARSE_FL_THOUSANDS | TEV_XML2_PARSE_FL_RTRIM, 0, st), 0);
  // The thousands flag rewrites 1234.56 with a point between the thousands and a decimal comma.
  // PLAIN keeps its form and just loses the two trailing blanks.
  EXPECT_STREQ(a.amount, "1.234,56");
  EXPECT_STREQ(a.plain, "1234.56");
  // The record itself is on the stack, so only its fields are released, by way of the table.
  tev_xml2_el_desc_el_free(&a, a_desc);
}

}  // namespace
