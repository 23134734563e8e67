// The CSV reader of the import assistant: field splitting, line ends, byte-
// order marks, header and format detection, and the character sets against
// iconv and python3's codecs.

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QByteArray>

#include "tevqKesaImportAssistentReader.h"

// Non-ASCII literals of this file are UTF-8 (the sources are compiled to Latin-1).
#define RD_U8(x) reinterpret_cast<const char *>(u8##x)

namespace {

QString rdTestU(const char *utf8) { return QString::fromUtf8(utf8); }

std::string rdTestRows(const keImpAssTable &t) {
  std::string out;
  for (const QStringList &r : t.rows) out += r.join(QLatin1Char('|')).toStdString() + "\n";
  return out;
}

keImpAssTable rdTestRead(const std::string &bytes, const char *iconv = "ISO-8859-1",
                         const char *sep = ";") {
  keImpAssTable t;
  keImpAssReadBytes(bytes, iconv, QString::fromLatin1(sep), t);
  return t;
}

}  // namespace

TEST(ImportAssistentReader, SplitLine) {
  const struct {
    const char *line;
    const char *sep;
    const char *fields;  // joined by '|'
    int count;
  } cases[] = {
      {"a;;b;", ";", "a||b|", 4},
      {"\"x;y\";z", ";", "x;y|z", 2},
      {"\"a\"\"b\";c", ";", "ab|c", 2},  // every quote of a quoted field goes
      {"ab\"c;d", ";", "ab\"c|d", 2},     // a lone quote in the middle stays
      {"\";abc\";z", ";", "|abc|z", 3},   // a quoted field starting with the separator
      {"", ";", "", 1},
      {"a,b", ",", "a|b", 2},
      {"\"open;rest", ";", "open;rest", 1},  // the line ends inside quotes
      {"a\tb c", "\t", "a|b c", 2},
  };
  for (const auto &c : cases) {
    const QStringList f =
        keImpAssSplitLine(QString::fromLatin1(c.sep), QString::fromLatin1(c.line));
    EXPECT_EQ(f.size(), c.count) << c.line;
    EXPECT_EQ(f.join(QLatin1Char('|')).toStdString(), c.fields) << c.line;
  }
}

TEST(ImportAssistentReader, LineEnds) {
  const struct {
    const char *name;
    std::string bytes;
    const char *rows;
  } cases[] = {
      {"unix", "a;b\nc;d\n", "a|b\nc|d\n"},
      {"dos", "a;b\r\nc;d\r\n", "a|b\nc|d\n"},
      {"old mac", "a;b\rc;d\r", "a|b\nc|d\n"},
      {"mixed", "a\r\nb\rc\r\n", "a\n\nb\nc\n\n"},  // a lone CR turns every CR into LF
      {"no final end", "a\nb", "a\nb\n"},
      {"continuation", "a;b\\\nc\nd\n", "a|bc\nd\n"},
      {"empty line", "a\n\nb\n", "a\n\nb\n"},
      {"zero byte", std::string("ab\0cd;e\nf\n", 10), "ab\nf\n"},
  };
  for (const auto &c : cases) EXPECT_EQ(rdTestRows(rdTestRead(c.bytes)), c.rows) << c.name;
}

TEST(ImportAssistentReader, LongLineStaysOneRow) {
  std::string line(12000, 'x');
  line += ";y\nz\n";
  const keImpAssTable t = rdTestRead(line);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].at(0).size(), 12000);
  EXPECT_EQ(t.rows[0].at(1), QStringLiteral("y"));
  EXPECT_EQ(t.columns, 2);
}

TEST(ImportAssistentReader, EmptyFileAndColumns) {
  const keImpAssTable e = rdTestRead("");
  EXPECT_EQ(e.rows.size(), 0u);
  EXPECT_EQ(e.columns, 0);
  const keImpAssTable t = rdTestRead("a;b;c\nd\n");
  EXPECT_EQ(t.columns, 3);
  EXPECT_EQ(t.cell(1, 2), QString());
  EXPECT_EQ(t.cell(5, 0), QString());
}

TEST(ImportAssistentReader, TooManyFieldsLeaveTheTableEmpty) {
  keImpAssTable t;
  const std::string ok = "a;b\n" + std::string(keImpAssMaxColumns - 1, ';') + "\n";
  EXPECT_TRUE(keImpAssReadBytes(ok, nullptr, QStringLiteral(";"), t));
  EXPECT_EQ(t.columns, keImpAssMaxColumns);
  // Quoted separators are no fields; one more is refused.
  EXPECT_TRUE(keImpAssReadBytes("\"a" + std::string(5000, ';') + "b\"\n", nullptr,
                                QStringLiteral(";"), t));
  EXPECT_EQ(t.columns, 1);
  EXPECT_FALSE(keImpAssReadBytes(ok + std::string(keImpAssMaxColumns, ';') + "\nx\n", nullptr,
                                 QStringLiteral(";"), t));
  EXPECT_TRUE(t.rows.empty());
  EXPECT_EQ(t.columns, 0);
}

TEST(ImportAssistentReader, ByteOrderMark) {
  const std::string bytes = "\xEF\xBB\xBFPersonalnummer;Name\n1;M\xC3\xBCller\n";
  const keImpAssTable u = rdTestRead(bytes, "UTF-8");
  EXPECT_EQ(u.cell(0, 0), QStringLiteral("Personalnummer"));
  EXPECT_EQ(u.cell(1, 1), rdTestU(RD_U8("Müller")));
  EXPECT_EQ(keImpAssFindHeader(u), 0);
  const keImpAssTable l = rdTestRead(bytes, "ISO-8859-1");
  EXPECT_EQ(l.cell(0, 0), rdTestU(RD_U8("ï»¿Personalnummer")));
  // Found all the same, through "Name" in the second cell of that row.
  EXPECT_EQ(keImpAssFindHeader(l), 0);
  const keImpAssTable l2 = rdTestRead("\xEF\xBB\xBFPersonalnummer;x\n1;2\n", "ISO-8859-1");
  EXPECT_EQ(keImpAssFindHeader(l2), -1);
  // Undecodable bytes become replacement characters, the rest stays.
  EXPECT_EQ(rdTestRead("a\xFF;b\n", "UTF-8").cell(0, 0), rdTestU("a\xEF\xBF\xBD"));
}

TEST(ImportAssistentReader, HeaderLine) {
  EXPECT_EQ(keImpAssFindHeader(rdTestRead("Liste\n\nNr;Nachname\n1;X\n")), 2);
  EXPECT_EQ(keImpAssFindHeader(rdTestRead("1;2\n3;4\n")), -1);
  EXPECT_EQ(keImpAssFindHeader(rdTestRead("a;GEBURTSDATUM\n")), 0);
}

TEST(ImportAssistentReader, DateDetection) {
  const struct {
    QStringList sample;
    int index;
  } cases[] = {
      {{QStringLiteral("31.12.99")}, 4},
      {{QStringLiteral("2024-02-30")}, -1},
      {{QStringLiteral("x"), QStringLiteral("01.02.2003"), QStringLiteral("a"), QStringLiteral("b"),
        QStringLiteral("2003/02/01")},
       0},
      {{QStringLiteral("2003/02/01")}, 10},
      {{QStringLiteral("29-02-2024")}, 1},
      {{QStringLiteral("29-02-2023")}, -1},
      {{QStringLiteral("99/12/31")}, 14},
      {{QStringLiteral("01022003")}, -1},
      {{QStringLiteral("1.2.2003")}, -1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(keImpAssDetectDate(c.sample), c.index) << c.sample.join(QLatin1Char(' ')).toStdString();
}

TEST(ImportAssistentReader, NumberDetection) {
  const struct {
    const char *cell;
    int index;
  } cases[] = {{"1.234,56", 1}, {"1,5", 0},  {"1.234.567,89", -1}, {"1234.5", 2},
               {"1,234.56", 3}, {"123", -1}, {"12a,5", -1},        {"", -1}};
  for (const auto &c : cases)
    EXPECT_EQ(keImpAssDetectNumber({QString::fromLatin1(c.cell)}), c.index) << c.cell;
  EXPECT_EQ(keImpAssDetectNumber({QStringLiteral("Meier"), QStringLiteral("123"),
                                  QStringLiteral("1.234.567,89"), QStringLiteral("2,5")}),
            0);
}

TEST(ImportAssistentReader, EveryCharacterSetResolvesInIconv) {
  std::size_t n = 0;
  const keImpAssEncoding *e = keImpAssEncodings(&n);
  ASSERT_EQ(n, 16u);
  for (std::size_t i = 0; i < n; ++i) {
    iconv_t cd = iconv_open("UTF-8", e[i].iconv);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << e[i].display;
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    EXPECT_STREQ(keImpAssIconvName(QString::fromLatin1(e[i].display)), e[i].iconv);
  }
  EXPECT_EQ(keImpAssIconvName(QStringLiteral("EBCDIC")), nullptr);
}

// A German, Polish, Greek and Cyrillic sample encoded by python3's codecs and
// by the iconv program in every character set that can hold it; the reader
// decodes the bytes to the same text.
TEST(ImportAssistentReader, PeersEncodeWhatTheReaderDecodes) {
  const char *samples[] = {RD_U8("Müller;Straße;Größe"), RD_U8("Zażółć;gęślą;jaźń"),
                           RD_U8("Καλημέρα;κόσμε"), RD_U8("Привет;мир")};
  const char *pyCodecs[] = {"utf-8",     "iso8859-1",  "iso8859-2",  "iso8859-3",
                            "iso8859-4", "iso8859-5",  "iso8859-6",  "iso8859-7",
                            "iso8859-8", "iso8859-9",  "iso8859-10", "iso8859-13",
                            "iso8859-14", "iso8859-15", "cp850",      "cp866"};
  std::size_t n = 0;
  const keImpAssEncoding *enc = keImpAssEncodings(&n);
  const std::string dir = ::testing::TempDir() + "ke_imp_ass_peer";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Two child processes in all (each fork of a sanitized test is slow): python
  // writes <set>_<sample>.py, the shell runs iconv into <set>_<sample>.ic; a
  // sample a set cannot hold leaves no file.
  {
    std::ofstream py(dir + "/peer.py");
    py << "import sys\n"
          "d = sys.argv[1]\n"
          "codecs = sys.argv[2].split(',')\n"
          "samples = sys.argv[3:]\n"
          "for i, c in enumerate(codecs):\n"
          "    for j, s in enumerate(samples):\n"
          "        try:\n"
          "            b = s.encode(c)\n"
          "        except UnicodeEncodeError:\n"
          "            continue\n"
          "        open('%s/%d_%d.py' % (d, i, j), 'wb').write(b + b'\\n')\n";
  }
  std::string codecs, quoted, sh;
  for (std::size_t i = 0; i < n; ++i) codecs += std::string(i ? "," : "") + pyCodecs[i];
  for (const char *s : samples) quoted += std::string(" '") + s + "'";
  ASSERT_EQ(std::system(("python3 " + dir + "/peer.py " + dir + " " + codecs + quoted).c_str()), 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < 4; ++j) {
      const std::string out = dir + "/" + std::to_string(i) + "_" + std::to_string(j) + ".ic";
      sh += std::string("printf '%s\\n' '") + samples[j] + "' | iconv -f UTF-8 -t " + enc[i].iconv +
            " > " + out + " 2>/dev/null || rm -f " + out + "\n";
    }
  {
    std::ofstream(dir + "/peer.sh") << sh;
  }
  ASSERT_EQ(std::system(("sh " + dir + "/peer.sh").c_str()), 0);
  int pyChecked = 0, iconvChecked = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      for (const char *ext : {".py", ".ic"}) {
        const std::string path = dir + "/" + std::to_string(i) + "_" + std::to_string(j) + ext;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::stringstream ss;
        ss << in.rdbuf();
        const keImpAssTable t = rdTestRead(ss.str(), enc[i].iconv);
        ASSERT_EQ(t.rows.size(), 1u) << path;
        EXPECT_EQ(t.rows[0].join(QLatin1Char(';')), rdTestU(samples[j])) << enc[i].display << " " << path;
        ++(ext[1] == 'p' ? pyChecked : iconvChecked);
      }
  // German fits most sets, the others at least UTF-8 and their own.
  EXPECT_GE(pyChecked, 16);
  EXPECT_GE(iconvChecked, 16);
}
