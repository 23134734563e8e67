/*
 * Checks the ZIP writer and reader and the gzip reader, byte by byte, against each other and
 * against outside tools. Good archives come from the writer under test or from zip and Python;
 * damaged ones are put together by a small generator that writes the fields as told, or by
 * overwriting bytes at known offsets. Trees are compared as maps from relative path to content.
 * Each test works in its own temporary folder, and the error stack is searched for the message
 * that names the expected fault. Checks that need a tool are left out where it is not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tev_gzip.h"
#include "tev_zip.h"

namespace fs = std::filesystem;

namespace {

// Owns an error stack for the length of a scope, so a failed ASSERT that leaves the test still
// frees it. Do not copy it: both copies would free the same stack.
struct StackZip {
  tev_el_estack *s = tev_err_new();
  ~StackZip() { tev_err_free(s); }
  // Joins the lines from the newest to the oldest, one per row, so a test can search the whole
  // stack for a message wherever in it the line stands.
  std::string all() const {
    std::string t;
    for (const tev_el_estack *e = s->top; e; e = e->next) t += std::string(e->text) + "\n";
    return t;
  }
};

// Reads two bytes, the low one first. The casts to unsigned char matter where char is signed: a
// byte 0xFF would otherwise spread ones over the high byte. The caller makes sure that at + 1 lies
// inside the text.
uint16_t u16(const std::string &b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               (static_cast<unsigned char>(b[at + 1]) << 8));
}
// The bytes 50 4B 03 04 read as 0x04034B50. The high half is widened before the shift, so it does
// not run into the sign bit of an int.
uint32_t u32(const std::string &b, size_t at) {
  return u16(b, at) | (static_cast<uint32_t>(u16(b, at + 2)) << 16);
}
// Keeps the low 16 bits and drops the rest without notice; put32 relies on handing over halves
// that fit.
void put16(std::string &b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string &b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// The same seed gives the same bytes on every run, so a failure can be repeated. Such bytes do not
// shrink under deflate, which several tests count on.
std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char &c : s) c = static_cast<char>(gen());
  return s;
}

// Repeats one line and cuts it to exactly n bytes, in the middle of a line if need be. The
// repetition makes it shrink well, the counterpart to random_bytes.
std::string text_bytes(size_t n) {
  std::string s;
  while (s.size() < n) s += "Lohnabrechnung Arbeitnehmer Nr. 4711, Betrag 1.234,56 EUR\n";
  s.resize(n);
  return s;
}

// Every regular file below root, by path relative to it, with its bytes;
// folders as "name/" with an empty text.
std::map<std::string, std::string> tree(const fs::path &root) {
  // The map sorts by path, so two trees compare equal whatever order the file system lists them
  // in.
  std::map<std::string, std::string> out;
  for (const auto &e : fs::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).string();
    if (e.is_directory())
      out[rel + "/"] = "";
    else
      out[rel] = ke_read_file(e.path().string());
  }
  return out;
}

// A data-directory-like fixture: nested folders, an empty file, text and binary.
void make_fixture(const KeTempDir &dir, const std::string &name) {
  // The graft test counts the four files below 000123 and the one in etc: a file added to either
  // changes the 5 it expects.
  ke_write_file(dir.file(name + "/000123/202401/firma.xml"), text_bytes(5000));
  ke_write_file(dir.file(name + "/000123/202401/pers_000001.xml"), text_bytes(777));
  ke_write_file(dir.file(name + "/000123/202401/empty.txt"), "");
  ke_write_file(dir.file(name + "/000123/archive/liste.bin"), random_bytes(3000, 1));
  ke_write_file(dir.file(name + "/etc/config10.xml"), text_bytes(100));
  // The other folders come into being with their files; this one holds none and has to be made by
  // itself.
  fs::create_directories(dir.file(name + "/empty_dir"));
}

// A hand-made archive of stored entries, for faults no writer makes.
struct RawEntry {
  std::string name;
  // Written as it stands, whatever the method says. For method 8 the caller has to hand over data
  // that is already deflated.
  std::string data;
  uint16_t flags = 0;
  uint16_t method = 0;
  bool descriptor = false;  // sizes and CRC only after the data and in the central directory
  // Wider than the 32-bit field, so that -1 cannot be mistaken for a checksum.
  int64_t crc = -1;         // -1: the right one
};

// One pass writes local headers with their data to out and collects the matching central records
// in central, which follows once all entries are written. Both size fields get the length of data,
// so an entry with deflated data declares its packed length as the unpacked one unless the test
// patches it.
std::string raw_zip(const std::vector<RawEntry> &entries) {
  std::string out, central;
  for (const RawEntry &e : entries) {
    uint32_t crc = e.crc >= 0 ? static_cast<uint32_t>(e.crc)
                              : static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(
                                                                   e.data.data()),
                                                            static_cast<uInt>(e.data.size())));
    // Taken before the header is appended: the central record must point at the first byte of the
    // local header.
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint32_t size = static_cast<uint32_t>(e.data.size());
    // Bit 3 of the flags tells a reader that a data descriptor follows the data.
    uint16_t flags = static_cast<uint16_t>(e.flags | (e.descriptor ? 0x8 : 0));
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, flags);
    put16(out, e.method);
    put16(out, 0);
    // The DOS date 0x21 is day 1, month 1 of the format's first year, 1980. A zero would name
    // month 0 and day 0.
    put16(out, 0x21);
    // With a descriptor the local header holds zeros, so a reader has to take the checksum and
    // sizes from the central directory or from the descriptor.
    put32(out, e.descriptor ? 0 : crc);
    put32(out, e.descriptor ? 0 : size);
    put32(out, e.descriptor ? 0 : size);
    put16(out, static_cast<uint32_t>(e.name.size()));
    put16(out, 0);
    out += e.name + e.data;
    if (e.descriptor) {
      put32(out, 0x08074b50);
      put32(out, crc);
      put32(out, size);
      put32(out, size);
    }
    put32(central, 0x02014b50);
    put16(central, 20);
    put16(central, 20);
    put16(central, flags);
    put16(central, e.method);
    put16(central, 0);
    put16(central, 0x21);
    put32(central, crc);
    put32(central, size);
    put32(central, size);
    put16(central, static_cast<uint32_t>(e.name.size()));
    // The lengths of extra field and comment, the disk number and the attributes are zero, so a
    // central record is 46 bytes plus its name. The tests that patch bytes count on that length.
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    put32(central, offset);
    central += e.name;
  }
  // The length before the central records are appended is the offset at which they start.
  uint32_t cd_offset = static_cast<uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(entries.size()));
  put16(out, static_cast<uint32_t>(entries.size()));
  put32(out, static_cast<uint32_t>(central.size()));
  put32(out, cd_offset);
  // Length of the archive comment. Without a comment the end record takes the last 22 bytes, from
  // where the tests count backwards.
  put16(out, 0);
  return out;
}

// The shell's command -v ends with 0 for a name found on the search path and for the full path of
// a program.
bool have(const char *tool) { return ke_run(std::string("command -v ") + tool + " >/dev/null") == 0; }

TEST(ZipWrite, LayoutOfADirectoryWithOneFile) {
  KeTempDir dir;
  ke_write_file(dir.file("d/a.txt"), text_bytes(2000));
  StackZip st;
  // Lies beside the packed folder d, not inside it, so the archive holds just the folder and its
  // file.
  std::string archive = dir.file("out.zip");
  ASSERT_EQ(tev_zip_create2(archive.c_str(), dir.str().c_str(), "d", st.s), 0) << st.all();
  std::string b = ke_read_file(archive);

  // Local header of the folder, stored, no data.
  ASSERT_EQ(u32(b, 0), 0x04034b50u);
  EXPECT_EQ(u16(b, 4), 10);
  EXPECT_EQ(u16(b, 8), 0);
  EXPECT_EQ(u32(b, 18), 0u);
  // The name length stands at offset 26 and the name at 30. With the two bytes of d/ and no data
  // the next header starts at 32. The ASSERT guards that sum.
  ASSERT_EQ(u16(b, 26), 2);
  EXPECT_EQ(b.substr(30, 2), "d/");
  // Local header of the file, deflated, followed by its data.
  size_t f = 32;
  ASSERT_EQ(u32(b, f), 0x04034b50u);
  EXPECT_EQ(u16(b, f + 4), 10);
  EXPECT_EQ(u16(b, f + 8), 8);
  // Offset 22 is the unpacked size and 18 the packed one. The repeated text must have shrunk.
  EXPECT_EQ(u32(b, f + 22), 2000u);
  EXPECT_LT(u32(b, f + 18), 2000u);
  EXPECT_EQ(b.substr(f + 30, 7), "d/a.txt");
  // The central directory follows the data directly: 32 + 30 + 7 + the packed size, with no
  // descriptor and no extra field in between.
  size_t cd = f + 30 + 7 + u32(b, f + 18);
  EXPECT_EQ(u32(b, cd), 0x02014b50u);
  EXPECT_EQ(u16(b, cd + 4), 10);
  // A central record takes 46 bytes plus its name, here the two of d/.
  size_t cd2 = cd + 46 + 2;
  EXPECT_EQ(u32(b, cd2), 0x02014b50u);
  // The second record points back to the local header of the file, which starts at 32.
  EXPECT_EQ(u32(b, cd2 + 42), 32u);
  size_t end = cd2 + 46 + 7;
  // An end record of 22 bytes has to close the file. The exact length shows that no comment, extra
  // field or padding was added.
  ASSERT_EQ(b.size(), end + 22);
  EXPECT_EQ(u32(b, end), 0x06054b50u);
  // Entries on this disk and in total are equal, as the archive is not split.
  EXPECT_EQ(u16(b, end + 8), 2);
  EXPECT_EQ(u16(b, end + 10), 2);
  EXPECT_EQ(u32(b, end + 12), end - cd);
  EXPECT_EQ(u32(b, end + 16), cd);

  if (have("unzip")) {
    std::string out;
    EXPECT_EQ(ke_run("unzip -t " + archive + " 2>&1", &out), 0) << out;
  }
}

TEST(ZipWrite, IncompressibleAndEmptyFilesAreStored) {
  KeTempDir dir;
  ke_write_file(dir.file("r.bin"), random_bytes(4096, 7));
  ke_write_file(dir.file("e.txt"), "");
  StackZip st;
  for (const char *name : {"r.bin", "e.txt"}) {
    std::string archive = dir.file(std::string(name) + ".zip");
    ASSERT_EQ(tev_zip_create2(archive.c_str(), dir.str().c_str(), name, st.s), 0) << st.all();
    std::string b = ke_read_file(archive);
    // Method 0 means stored, and then both size fields must agree. Deflate would make random bytes
    // longer, and an empty file has nothing to pack.
    EXPECT_EQ(u16(b, 8), 0) << name;
    EXPECT_EQ(u32(b, 18), u32(b, 22)) << name;
    EXPECT_EQ(b.substr(30, u16(b, 26)), name);
  }
}

TEST(ZipRoundTrip, FixtureTreeAgainstUnzip) {
  KeTempDir dir;
  make_fixture(dir, "data");
  StackZip st;
  std::string archive = dir.file("backup.zip");
  ASSERT_EQ(tev_zip_create2(archive.c_str(), dir.str().c_str(), "data", st.s), 0) << st.all();

  // Our reader gives back every byte, folders and the empty file included.
  ASSERT_EQ(tev_zip_extract(archive.c_str(), dir.file("back").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(tree(dir.file("back/data")), tree(dir.file("data")));

  // The writer and reader have been checked against each other by now; what follows needs an
  // independent reader.
  if (!have("unzip")) GTEST_SKIP() << "unzip missing";
  std::string out;
  EXPECT_EQ(ke_run("unzip -t " + archive + " 2>&1", &out), 0) << out;
  // unzip -l lists length, date, time and name per entry.
  ASSERT_EQ(ke_run("unzip -l " + archive + " | awk 'NF == 4 && $1 ~ /^[0-9]+$/ {print $1, $4}'",
                   &out),
            0);
  std::map<std::string, std::string> listed;
  size_t pos = 0;
  while (pos < out.size()) {
    size_t nl = out.find('\n', pos);
    // For a last row without a newline nl is npos. The difference is then huge and substr stops at
    // the end of the text.
    std::string line = out.substr(pos, nl - pos);
    pos = nl == std::string::npos ? out.size() : nl + 1;
    size_t sp = line.find(' ');
    if (sp != std::string::npos) listed[line.substr(sp + 1)] = line.substr(0, sp);
  }
  std::map<std::string, std::string> expected;
  // Folders have an empty text in the map and so a size of 0, as unzip lists them.
  for (const auto &[name, bytes] : tree(dir.file("data")))
    expected["data/" + name] = std::to_string(bytes.size());
  // tree names what lies below its root but not the root itself, while the archive has an entry
  // for it.
  expected["data/"] = "0";
  EXPECT_EQ(listed, expected) << out;

  KeTempDir other;
  // Unpacked once more by unzip, so an error that writer and reader have in common would still
  // show.
  ASSERT_EQ(ke_run("cd " + other.str() + " && unzip -q " + archive), 0);
  EXPECT_EQ(tree(other.file("data")), tree(dir.file("data")));
}

TEST(ZipRoundTrip, ArchivesOfOtherWriters) {
  KeTempDir dir;
  make_fixture(dir, "data");
  ke_write_file(dir.file("data/big/large.txt"), text_bytes(300000));
  // tool is what have looks for, command the shell line that makes the archive.
  struct Writer {
    const char *tool;
    std::string command;
  };
  std::string py = "/usr/bin/python3";
  std::vector<Writer> writers = {
      {"zip", "cd " + dir.str() + " && zip -q -r -6 zip.zip data"},
      // ZIP64 end records and ZIP64 fields in every central record.
      {"zip", "cd " + dir.str() + " && zip -q -r -fz zip64.zip data"},
      // The same behind 1000 bytes (a self-extractor's stub): the ZIP64
      // locator's offset is off by them.
      {"zip", "cd " + dir.str() + " && zip -q -r -fz z.zip data && (head -c 1000 /dev/zero; cat z.zip) > sfx64.zip"},
      // To a pipe, zip cannot seek back: every entry gets a data descriptor.
      {"zip", "cd " + dir.str() + " && zip -q -r -fd - data > stream.zip"},
      {"/usr/bin/python3",
       py + " -c \"import zipfile,os\n"
            "z=zipfile.ZipFile('" + dir.file("py.zip") + "','w',zipfile.ZIP_DEFLATED)\n"
            "os.chdir('" + dir.str() + "')\n"
            "for r,ds,fs in os.walk('data'):\n"
            "  z.write(r)\n"
            "  [z.write(os.path.join(r,f)) for f in fs]\n"
            "z.close()\""},
      // A write-only stream gives data descriptors too.
      {"/usr/bin/python3",
       py + " -c \"import zipfile,os,io\n"
            "class W(io.RawIOBase):\n"
            "  def __init__(s,f): s.f=f\n"
            "  def writable(s): return True\n"
            "  def write(s,b): return s.f.write(b)\n"
            "out=open('" + dir.file("pystream.zip") + "','wb')\n"
            "z=zipfile.ZipFile(W(out),'w',zipfile.ZIP_DEFLATED)\n"
            "os.chdir('" + dir.str() + "')\n"
            "for r,ds,fs in os.walk('data'):\n"
            "  z.write(r)\n"
            "  for f in fs:\n"
            "    with z.open(os.path.join(r,f),'w') as e: e.write(open(os.path.join(r,f),'rb').read())\n"
            "z.close(); out.close()\""},
  };
  // Goes with writers by index: a new writer needs the name of its archive at the same place here.
  const char *names[] = {"zip.zip", "zip64.zip", "sfx64.zip", "stream.zip", "py.zip", "pystream.zip"};
  for (size_t i = 0; i < writers.size(); i++) {
    // Passes over a missing tool and goes on, so the writers that are there still get their turn.
    if (!have(writers[i].tool)) continue;
    std::string out;
    ASSERT_EQ(ke_run(writers[i].command + " 2>&1", &out), 0) << names[i] << out;
    std::string archive = dir.file(names[i]);
    StackZip st;
    // A folder of its own for each archive, so files of an earlier round cannot hide one that is
    // missing.
    std::string target = dir.file(std::string("x_") + names[i]);
    ASSERT_EQ(tev_zip_extract(archive.c_str(), target.c_str(), st.s), 0) << names[i] << st.all();
    EXPECT_EQ(tree(target + "/data"), tree(dir.file("data"))) << names[i];
  }
}

TEST(ZipRead, RefusesNamesOutsideTheTarget) {
  const char *bad[] = {"../evil.txt", "/abs.txt", "a/../../evil.txt", "..", "a\\b.txt",
                       "C:evil.txt",  "c:/x.txt", "ok/..",            "x\0y"};
  for (const char *name : bad) {
    KeTempDir dir;
    std::string n = name;
    // A C string ends at its first null byte, so the last name arrives here as x. It is built
    // again with its length of three bytes.
    if (n == "x") n = std::string("x\0y", 3);
    // The refused name comes second, behind a good one: an entry that was fine before it must not
    // turn the result into success.
    ke_write_file(dir.file("a.zip"), raw_zip({{"fine.txt", "1"}, {n, "evil"}}));
    StackZip st;
    // The target lies two folders deep, so a name that climbs out would land inside the temporary
    // folder: ../evil.txt below t/u is t/evil.txt, where the check below looks.
    EXPECT_EQ(tev_zip_extract(dir.file("a.zip").c_str(), dir.file("t/u").c_str(), st.s), 1) << n;
    EXPECT_NE(st.all().find("refused"), std::string::npos) << st.all();
    EXPECT_FALSE(fs::exists(dir.file("t/evil.txt")));
    EXPECT_FALSE(fs::exists(dir.file("evil.txt")));
    EXPECT_FALSE(fs::exists("/abs.txt"));
  }
}

TEST(ZipRead, DoesNotFollowLinksOutOfTheTarget) {
  KeTempDir dir, outside;
  fs::create_directories(dir.file("t"));
  // The name in the archive is harmless by itself; it is the link already in the target that leads
  // to the other folder.
  fs::create_directory_symlink(outside.str(), dir.file("t/link"));
  ke_write_file(dir.file("a.zip"), raw_zip({{"link/evil.txt", "evil"}}));
  StackZip st;
  EXPECT_EQ(tev_zip_extract(dir.file("a.zip").c_str(), dir.file("t").c_str(), st.s), 1);
  EXPECT_FALSE(fs::exists(outside.file("evil.txt")));

  // A link where a file is unpacked is replaced, not written through.
  ke_write_file(outside.file("target.txt"), "keep");
  fs::create_symlink(outside.file("target.txt"), dir.file("t/file.txt"));
  ke_write_file(dir.file("b.zip"), raw_zip({{"file.txt", "new"}}));
  // Success is expected here, unlike above: the last part of the path is a link that can be
  // replaced, while there a folder on the way was one.
  EXPECT_EQ(tev_zip_extract(dir.file("b.zip").c_str(), dir.file("t").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(ke_read_file(outside.file("target.txt")), "keep");
  EXPECT_EQ(ke_read_file(dir.file("t/file.txt")), "new");
  EXPECT_FALSE(fs::is_symlink(dir.file("t/file.txt")));
}

// Link members (zip --symlinks) are refused, a link to a file as a link to
// a folder: neither becomes a file that holds the link's target path.
TEST(ZipRead, RefusesLinkMembers) {
  if (!have("zip")) GTEST_SKIP() << "zip not installed";
  KeTempDir dir;
  fs::create_directories(dir.file("data/sub"));
  ke_write_file(dir.file("data/a.txt"), "inhalt");
  fs::create_symlink("a.txt", dir.file("data/to_file"));
  fs::create_directory_symlink("sub", dir.file("data/to_dir"));
  for (const char *member : {"data/to_file", "data/to_dir"}) {
    SCOPED_TRACE(member);
    std::string out;
    // zip adds to an archive that exists, so without this the link of the first round would still
    // be in the second archive.
    fs::remove(dir.file("l.zip"));
    // With -y zip stores the link itself; without it the content of the target would go in as an
    // ordinary file.
    ASSERT_EQ(ke_run("cd " + dir.str() + " && zip -q -y l.zip data/a.txt " + member + " 2>&1", &out), 0)
        << out;
    StackZip st;
    EXPECT_EQ(tev_zip_extract(dir.file("l.zip").c_str(), dir.file("t").c_str(), st.s), 1);
    EXPECT_NE(st.all().find("a symbolic link"), std::string::npos) << st.all();
    const std::string restored = dir.file("t/") + member;
    // symlink_status looks at the name itself. A plain exists follows a link and would miss one
    // whose target is not there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(restored))) << restored;
    // Clears what a.txt may have left, so the next round starts with no target folder.
    fs::remove_all(dir.file("t"));
  }
  // the same archive without the links is taken
  std::string out;
  ASSERT_EQ(ke_run("cd " + dir.str() + " && zip -q plain.zip data/a.txt 2>&1", &out), 0) << out;
  StackZip st;
  EXPECT_EQ(tev_zip_extract(dir.file("plain.zip").c_str(), dir.file("t").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(ke_read_file(dir.file("t/data/a.txt")), "inhalt");
}

TEST(ZipRead, DamagedArchives) {
  KeTempDir dir;
  // The base of the damaged copies. Its two names, of 5 and 9 bytes, enter the offsets computed
  // below.
  std::string good = raw_zip({{"a.txt", "hello"}, {"sub/b.txt", "world"}});
  struct Case {
    const char *name;
    std::string bytes;
    const char *message;
  };
  std::string bad_crc = good;
  // The data starts behind the 30 bytes of the header and the 5 of the name. The stored checksum
  // stays that of hello.
  bad_crc[30 + 5] = 'H';  // first data byte of a.txt
  std::string multi = good;
  // The end record starts 22 bytes before the end, and its number of this disk stands at offset 4.
  multi[multi.size() - 22 + 4] = 1;
  std::string more_entries = good;
  // Both counts, on this disk and in total, say 3 while the directory holds 2 records, so a reader
  // that trusts them runs past its end.
  more_entries[more_entries.size() - 22 + 8] = 3;
  more_entries[more_entries.size() - 22 + 10] = 3;
  std::string no_local = good;
  // Spoils the signature of the first local header while the central directory still points to it.
  no_local[0] = 'X';
  // Marks of ZIP64 values without the ZIP64 records that hold them.
  std::string zip64 = good;
  // Offset 16 of the end record is where the central directory starts. All ones there is the mark
  // that the value stands in a ZIP64 record.
  for (int i = 0; i < 4; i++) zip64[zip64.size() - 22 + 16 + i] = '\xFF';
  std::string zip64_extra = good;
  // Counts back over the end record and both central records, 46 bytes plus the name each, to the
  // record of a.txt. At its offset 42 stands the place of the local header.
  const size_t first_central = zip64_extra.size() - 22 - (46 + 5) - (46 + 9);
  for (int i = 0; i < 4; i++) zip64_extra[first_central + 42 + i] = '\xFF';
  std::string lost_end64 = good;
  {
    std::string locator;
    put32(locator, 0x07064b50);
    put32(locator, 0);
    put32(locator, 0);  // 64-bit offset: far from any record
    put32(locator, 0);
    put32(locator, 1);
    // A locator stands right before the end record. This one gives offset 0, where a local header
    // lies and no ZIP64 end record. The insertion leaves the end record in the last 22 bytes, so
    // the next line finds it as before.
    lost_end64.insert(lost_end64.size() - 22, locator);
    for (int i = 0; i < 4; i++) lost_end64[lost_end64.size() - 22 + 16 + i] = '\xFF';
  }
  std::string with_comment = good;
  // Low byte of the comment length, the last field of the end record; it has to match the five
  // bytes appended next.
  with_comment[with_comment.size() - 2] = 5;
  with_comment += "hello";
  std::vector<Case> cases = {
      {"crc", bad_crc, "uncompressed data crc32 does not match given crc32(a.txt: "},
      {"multi_disk", multi, "multi-disk files not supportet"},
      {"truncated_central", more_entries, "truncated or damaged central directory"},
      {"cut", good.substr(0, good.size() - 10), "Could not find startpos of the last record"},
      {"empty_file", "", "Could not find startpos of the last record"},
      {"garbage", random_bytes(1000, 3), "Could not find startpos of the last record"},
      {"no_local_header", no_local, "no local header"},
      {"zip64_marks", zip64, "lies outside the archive"},
      {"zip64_extra", zip64_extra, "ZIP64 extra field missing or damaged"},
      {"zip64_end_lost", lost_end64, "ZIP64 end record not found"},
      {"method", raw_zip({{"a.txt", "x", 0, 12}}), "compress_method(12) is not supported"},
      {"encrypted", raw_zip({{"a.txt", "x", 1}}), "encrypted entries are not supported"},
      {"empty_name", raw_zip({{"", "x"}}), "fname_len must be > 0"},
      {"deflate_garbage", raw_zip({{"a.txt", random_bytes(100, 4), 0, 8}}), "inflate failed"},
  };
  // Each case expects its own message, not just return 1, so an archive refused for another reason
  // fails the test.
  for (const Case &c : cases) {
    ke_write_file(dir.file("a.zip"), c.bytes);
    StackZip st;
    EXPECT_EQ(tev_zip_extract(dir.file("a.zip").c_str(), dir.file("t").c_str(), st.s), 1) << c.name;
    EXPECT_NE(st.all().find(c.message), std::string::npos) << c.name << ": " << st.all();
    // A case may leave files it unpacked before the fault; the next one starts without them.
    fs::remove_all(dir.file("t"));
  }
  // A comment after the end record is no damage.
  ke_write_file(dir.file("c.zip"), with_comment);
  StackZip st;
  EXPECT_EQ(tev_zip_extract(dir.file("c.zip").c_str(), dir.file("c").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(ke_read_file(dir.file("c/sub/b.txt")), "world");
  // Nor a ZIP64 locator's signature at the end of the last name, where a
  // locator would stand, when the end record holds no ZIP64 mark.
  const std::string odd = std::string("PK\x06\x07") + "abcdefghijklmnop";
  ke_write_file(dir.file("l.zip"), raw_zip({{"a.txt", "hello"}, {"sub/" + odd, "odd"}}));
  EXPECT_EQ(tev_zip_extract(dir.file("l.zip").c_str(), dir.file("l").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(ke_read_file(dir.file("l/sub/" + odd)), "odd");
}

TEST(ZipRead, DataDescriptorsAndDeclaredSizes) {
  KeTempDir dir;
  StackZip st;
  // The first entry has zeros in its local header and its sizes behind the data. The second is a
  // folder by its trailing slash alone.
  ke_write_file(dir.file("d.zip"), raw_zip({{"x/y.txt", "described", 0, 0, true}, {"z/", ""}}));
  ASSERT_EQ(tev_zip_extract(dir.file("d.zip").c_str(), dir.file("t").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(ke_read_file(dir.file("t/x/y.txt")), "described");
  EXPECT_TRUE(fs::is_directory(dir.file("t/z")));

  // Deflated data that unpacks to more than the declared size stops at it.
  std::string big(100000, 'a');
  // compressBound gives the room for the worst case, so a single deflate call with Z_FINISH can
  // end the stream.
  std::vector<Bytef> packed(compressBound(big.size()));
  z_stream z{};
  // Negative window bits give a raw deflate stream without the zlib header and trailer, the form
  // that ZIP entries hold.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef *>(big.data());
  z.avail_in = static_cast<uInt>(big.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Copied by total_out, the bytes really written; packed itself is larger. deflateEnd comes
  // after, as z is still read here.
  std::string deflated(reinterpret_cast<char *>(packed.data()), z.total_out);
  deflateEnd(&z);
  std::string bomb = raw_zip({{"bomb.txt", deflated, 0, 8}});
  // Sizes in both headers: compressed stays, uncompressed claims 10 bytes.
  size_t cd = u32(bomb, bomb.size() - 22 + 16);
  // The unpacked size stands at offset 22 of a local header and at 24 of a central record. Both
  // are set alike, so the fault is in the data and not in a disagreement of the headers.
  for (size_t at : {size_t{22}, cd + 24}) {
    bomb[at] = 10;
    bomb[at + 1] = bomb[at + 2] = bomb[at + 3] = 0;
  }
  ke_write_file(dir.file("b.zip"), bomb);
  EXPECT_EQ(tev_zip_extract(dir.file("b.zip").c_str(), dir.file("b").c_str(), st.s), 1);
  // The checksum in this archive is that of the packed bytes and does not match either. The
  // message expected shows that the size limit strikes first.
  EXPECT_NE(st.all().find("more data than the declared size 10"), std::string::npos) << st.all();
  EXPECT_FALSE(fs::exists(dir.file("b/bomb.txt")));
  // The folder itself is there, but it must be empty: the part unpacked before the limit is gone
  // too.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("b")), fs::directory_iterator()), 0)
      << "no temporary file left";
}

TEST(ZipRead, RandomDamageNeverCrashes) {
  KeTempDir dir;
  make_fixture(dir, "data");
  StackZip st;
  std::string archive = dir.file("a.zip");
  ASSERT_EQ(tev_zip_create2(archive.c_str(), dir.str().c_str(), "data", st.s), 0);
  std::string good = ke_read_file(archive);
  // A fixed seed makes the 150 rounds the same on every run, so a round that fails can be
  // repeated.
  std::mt19937 gen(42);
  for (int round = 0; round < 150; round++) {
    std::string b = good;
    // One to four bytes are overwritten, each at a random place; every tenth round also cuts the
    // archive at a random length.
    int flips = 1 + static_cast<int>(gen() % 4);
    for (int k = 0; k < flips; k++) b[gen() % b.size()] = static_cast<char>(gen());
    if (round % 10 == 0) b.resize(gen() % b.size());
    ke_write_file(archive, b);
    // The result is left unchecked on purpose: a byte that changes nothing important may still
    // give a good archive. What counts is that the call comes back.
    tev_zip_extract(archive.c_str(), dir.file("t").c_str(), st.s);
    // Keeps the lines of 150 rounds from piling up on the one stack.
    tev_err_clear(st.s);
    EXPECT_FALSE(fs::exists(dir.file("data/../../escaped")));
  }
}

TEST(ZipWrite, FailureLeavesNoArchiveBehind) {
  KeTempDir dir;
  StackZip st;
  ke_write_file(dir.file("old.zip"), "previous archive");
  EXPECT_EQ(tev_zip_create2(dir.file("old.zip").c_str(), dir.str().c_str(), "missing", st.s), 1);
  EXPECT_NE(st.all().find("stat("), std::string::npos) << st.all();
  // The target exists before the call and must keep its bytes: a failed run may not have opened it
  // for writing.
  EXPECT_EQ(ke_read_file(dir.file("old.zip")), "previous archive");
  // old.zip is the one entry in the folder, so no temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  // Here the target cannot be made, as its parent folders do not exist.
  EXPECT_EQ(tev_zip_create(dir.file("no/such/dir/x.zip").c_str(), dir.str().c_str(), st.s), 1);
}

TEST(ZipWrite, LargeFilesAreStreamed) {
  KeTempDir dir;
  // 6 MiB that shrink well and 5 MiB that do not, so both ways of storing an entry are taken with
  // large data.
  ke_write_file(dir.file("d/text.txt"), text_bytes(6u << 20));
  ke_write_file(dir.file("d/noise.bin"), random_bytes(5u << 20, 9));
  StackZip st;
  std::string archive = dir.file("a.zip");
  // The archive inside the walked folder is not packed into itself.
  std::string inner = dir.file("d/self.zip");
  // The archive grows inside the folder that is being walked, so the walk can come upon it or its
  // temporary file.
  ASSERT_EQ(tev_zip_create2(inner.c_str(), dir.str().c_str(), "d", st.s), 0) << st.all();
  ASSERT_EQ(tev_zip_extract(inner.c_str(), dir.file("t").c_str(), st.s), 0) << st.all();
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(dir.file("t/d"))) names.push_back(e.path().filename());
  // The iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"noise.bin", "text.txt"}))
      << "neither the archive nor its temporary file is packed into itself";
  EXPECT_EQ(ke_read_file(dir.file("t/d/text.txt")), ke_read_file(dir.file("d/text.txt")));
  EXPECT_EQ(ke_read_file(dir.file("t/d/noise.bin")), ke_read_file(dir.file("d/noise.bin")));
  // The noise needs its 5 MiB as it is. The one MiB on top holds 6 MiB of text only if that was
  // really deflated.
  EXPECT_LT(fs::file_size(inner), (5u << 20) + (1u << 20));
  if (have("unzip")) {
    std::string out;
    EXPECT_EQ(ke_run("unzip -t " + inner + " 2>&1", &out), 0) << out;
  }
}

TEST(ZipWrite, FilesBeyond32BitsAreRefused) {
  KeTempDir dir;
  // A sparse file: refused by its size before anything is read.
  {
    FILE *f = fopen(dir.file("d/huge.bin").c_str(), "wb");
    // The first attempt fails as long as the folder d is missing; fopen does not make folders, so
    // it is made and the file opened again.
    if (!f) {
      fs::create_directories(dir.file("d"));
      f = fopen(dir.file("d/huge.bin").c_str(), "wb");
    }
    ASSERT_NE(f, nullptr);
    // One byte more than 4 GiB. The file grows without data being written, so it takes hardly any
    // disk space where sparse files are supported. off_t comes before the shift, as an int has no
    // bit 32.
    ASSERT_EQ(ftruncate(fileno(f), (off_t{1} << 32) + 1), 0);
    fclose(f);
  }
  StackZip st;
  EXPECT_EQ(tev_zip_create2(dir.file("a.zip").c_str(), dir.str().c_str(), "d", st.s), 1);
  EXPECT_NE(st.all().find("too large for a ZIP archive (4 GiB at most)"), std::string::npos)
      << st.all();
  EXPECT_FALSE(fs::exists(dir.file("a.zip")));
}

// Python's zipfile reads the archive: prints its entry count, and "ok" when
// every file reads back with a matching CRC.
std::string python_zip_check(const std::string &archive) {
  std::string out;
  // The error output is part of the text, so an exception in Python shows in the comparison
  // instead of an empty result.
  ke_run("/usr/bin/python3 -c \"import zipfile\n"
         "z=zipfile.ZipFile('" + archive + "')\n"
         "l=z.infolist()\n"
         "[z.read(i) for i in l if not i.is_dir()]\n"
         "print(len(l), 'ok')\" 2>&1",
         &out);
  return out;
}

// Written through the steps of the writer: 65,534 folder entries (one folder
// named again and again, cheap to unpack) and a file behind them, 65,535
// entries: the first count the end record cannot hold, as it reads 0xFFFF as
// the ZIP64 mark.
TEST(ZipWrite, MoreThan65534EntriesGetZip64EndRecords) {
  KeTempDir dir;
  const std::string archive = dir.file("many.zip");
  FILE *out = fopen(archive.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  StackZip st;
  // 0xFFFE is 65,534; with the file behind them the entries come to 65,535, which is 0xFFFF.
  constexpr size_t kFolders = 0xFFFE;
  // Sized in full at the start: the entries point to each other through next, and a vector that
  // grows could move them.
  std::vector<tev_zip_dir> entries(kFolders);
  for (size_t i = 0; i < kFolders; i++) {
    tev_zip_dir &e = entries[i];
    e.version_made = e.version_needed = 10;
    // The cast is possible because the name is not released here: these entries belong to the
    // vector and are not handed to free_tev_zip_dir.
    e.name = const_cast<char *>("same/");
    e.name_len = 5;
    e.date = 0x21;
    // Read before the header is written, so it is the place where this header starts.
    e.offset = static_cast<uint64_t>(ftello(out));
    e.next = i + 1 < kFolders ? &entries[i + 1] : nullptr;
    ASSERT_EQ(tev_zip_crt_write_locl_head(out, &e, st.s), 0) << st.all();
  }
  ke_write_file(dir.file("last.txt"), "after them all");
  tev_zip_dir *file = nullptr;
  ASSERT_EQ(tev_zip_crt_ins_file(out, dir.file("last.txt").c_str(), &file, st.s), 0) << st.all();
  // Puts the file behind the last folder for the footer, which gets the whole chain by its first
  // entry.
  entries.back().next = file;
  ASSERT_EQ(tev_zip_crt_footer(out, entries.data(), st.s), 0) << st.all();
  // Cut off before the file's entry is freed, so the vector does not keep a pointer to released
  // memory.
  entries.back().next = nullptr;
  free_tev_zip_dir(file);
  ASSERT_EQ(fclose(out), 0);

  const std::string b = ke_read_file(archive);
  // End record: the count marks, then the ZIP64 end record before its locator.
  ASSERT_GT(b.size(), 22u + 20u + 56u);
  EXPECT_EQ(u16(b, b.size() - 22 + 10), 0xFFFF);
  EXPECT_EQ(u32(b, b.size() - 22 - 20), 0x07064b50u);
  const size_t end64 = b.size() - 22 - 20 - 56;
  EXPECT_EQ(u32(b, end64), 0x06064b50u);
  // The total number of entries is a 64-bit value at offset 32; its low half must hold the real
  // 65,535.
  EXPECT_EQ(u32(b, end64 + 32), kFolders + 1);
  // Offset 8 of the locator gives the place of the ZIP64 end record.
  EXPECT_EQ(u32(b, b.size() - 22 - 20 + 8), end64);

  ASSERT_EQ(tev_zip_extract(archive.c_str(), dir.file("x").c_str(), st.s), 0) << st.all();
  EXPECT_TRUE(fs::is_directory(dir.file("x/same")));
  // The entry is named by the full path without its leading slash, so below x it lies at the same
  // path again.
  EXPECT_EQ(ke_read_file(dir.file("x" + dir.file("last.txt"))), "after them all");
  if (have("unzip")) {
    std::string text;
    EXPECT_EQ(ke_run("unzip -tq " + archive + " 2>&1", &text), 0) << text;
  }
  if (have("/usr/bin/python3")) {
    EXPECT_EQ(python_zip_check(archive), std::to_string(kFolders + 1) + " ok\n");
  }
}

// Local headers and the central directory beyond 4 GiB, in a sparse archive
// written through the steps of the writer.
TEST(ZipWrite, OffsetsBeyond4GiBGetZip64Fields) {
  KeTempDir dir;
  ke_write_file(dir.file("near.txt"), "near");
  ke_write_file(dir.file("far.txt"), text_bytes(3000));
  const std::string archive = dir.file("far.zip");
  FILE *out = fopen(archive.c_str(), "w+b");
  ASSERT_NE(out, nullptr);
  tev_zip_dir *list = nullptr;
  StackZip st;
  ASSERT_EQ(tev_zip_crt_ins_file(out, dir.file("near.txt").c_str(), &list, st.s), 0) << st.all();
  // A little above 5 GiB, which does not fit into 32 bits. The 123 keeps the place off a round
  // number, so lost low bits would show.
  const off_t far = (off_t{5} << 30) + 123;
  // ftruncate leaves a hole and does not move the write position, so fseeko has to follow. Where
  // the file system refuses such a size the test is skipped, after closing and freeing what it
  // holds.
  if (ftruncate(fileno(out), far) != 0 || fseeko(out, far, SEEK_SET) != 0) {
    fclose(out);
    free_tev_zip_dir(list);
    GTEST_SKIP() << "no large files here";
  }
  ASSERT_EQ(tev_zip_crt_ins_file(out, dir.file("far.txt").c_str(), &list, st.s), 0) << st.all();
  // The second call hangs its entry behind the first, so the far file is list->next.
  EXPECT_EQ(list->next->offset, static_cast<uint64_t>(far));
  // 45 is the version that stands for ZIP64. The near file, whose offset fits into 32 bits, keeps
  // 10.
  EXPECT_EQ(list->next->version_needed, 45);
  EXPECT_EQ(list->version_needed, 10);
  // The footer walks the list, so the entries are freed after it.
  ASSERT_EQ(tev_zip_crt_footer(out, list, st.s), 0) << st.all();
  free_tev_zip_dir(list);
  ASSERT_EQ(fclose(out), 0);

  ASSERT_EQ(tev_zip_extract(archive.c_str(), dir.file("x").c_str(), st.s), 0) << st.all();
  const std::string base = dir.str().substr(1);  // names are the walked paths without "/"
  EXPECT_EQ(ke_read_file(dir.file("x/" + base + "/near.txt")), "near");
  EXPECT_EQ(ke_read_file(dir.file("x/" + base + "/far.txt")), text_bytes(3000));
  if (have("unzip")) {
    std::string out_text;
    EXPECT_EQ(ke_run("unzip -tq " + archive + " 2>&1", &out_text), 0) << out_text;
  }
  if (have("/usr/bin/python3")) {
    EXPECT_EQ(python_zip_check(archive), "2 ok\n");
  }
}

// A sparse archive whose ZIP64 end record claims a central directory of
// 1.5 GiB: refused before it is read into memory.
TEST(ZipRead, HugeCentralDirectoryIsRefused) {
  KeTempDir dir;
  // 3 * 2^29 = 1610612736, the number the message below has to name.
  const off_t cd_size = off_t{3} << 29;
  // The tail that follows the hole: a ZIP64 end record of 56 bytes, its locator of 20 and the end
  // record of 22. 64-bit values go in as two halves, the low one first.
  std::string tail;
  put32(tail, 0x06064b50);
  // The record's own size field leaves out the signature and the field itself: 56 - 12 = 44.
  put32(tail, 44);
  put32(tail, 0);
  put16(tail, 45);
  put16(tail, 45);
  put32(tail, 0);
  put32(tail, 0);
  for (int i = 0; i < 2; i++) {  // entries on this disk, in total
    put32(tail, 1000);
    put32(tail, 0);
  }
  put32(tail, static_cast<uint32_t>(cd_size));
  put32(tail, 0);
  put32(tail, 0);  // offset 0
  put32(tail, 0);
  put32(tail, 0x07064b50);
  put32(tail, 0);
  // The locator points to where the tail is written, which is right behind the hole and thus at
  // cd_size.
  put32(tail, static_cast<uint32_t>(cd_size));
  put32(tail, 0);
  put32(tail, 1);
  put32(tail, 0x06054b50);
  put32(tail, 0);
  // All ones in the counts, the size and the offset send the reader to the ZIP64 end record for
  // the real values.
  put16(tail, 0xFFFF);
  put16(tail, 0xFFFF);
  put32(tail, 0xFFFFFFFF);
  put32(tail, 0xFFFFFFFF);
  put16(tail, 0);
  FILE *f = fopen(dir.file("huge.zip").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // Makes the hole that stands for the directory and moves to its end; a file system without room
  // for such sizes skips the test.
  if (ftruncate(fileno(f), cd_size) != 0 || fseeko(f, cd_size, SEEK_SET) != 0) {
    fclose(f);
    GTEST_SKIP() << "no large files here";
  }
  ASSERT_EQ(fwrite(tail.data(), 1, tail.size(), f), tail.size());
  ASSERT_EQ(fclose(f), 0);
  StackZip st;
  EXPECT_EQ(tev_zip_extract(dir.file("huge.zip").c_str(), dir.file("t").c_str(), st.s), 1);
  EXPECT_NE(st.all().find("central directory of 1610612736 bytes is too large"), std::string::npos)
      << st.all();
}

TEST(ZipWrite, DotPathAndCrc) {
  KeTempDir dir;
  ke_write_file(dir.file("s/a.txt"), "abc");
  StackZip st;
  ASSERT_EQ(tev_zip_create2(dir.file("dot.zip").c_str(), dir.file("s").c_str(), ".", st.s), 0);
  std::string b = ke_read_file(dir.file("dot.zip"));
  // The folder itself becomes ./ and its files keep that prefix. The first header takes 30 + 2
  // bytes, so the second name starts at 32 + 30.
  EXPECT_EQ(b.substr(30, 2), "./");
  EXPECT_EQ(b.substr(32 + 30, 7), "./a.txt");
  // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits. Empty input gives 0.
  EXPECT_EQ(tev_zip_crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(tev_zip_crc32("", 0), 0u);
}

// Folders grafted into a small tree go in under their entry names, in the
// order of a tree that held them, with only what a copy of each would hold.
TEST(ZipWrite, GraftedFoldersAsIfTheyStoodInTheTree) {
  KeTempDir dir;
  ke_write_file(dir.file("tree/keyring.xml"), "ring");
  ke_write_file(dir.file("tree/etc/module.xml"), "mod");
  // The grafts hang below this empty folder; a graft whose parent folder is not in the tree is
  // refused, as the next test shows.
  fs::create_directories(dir.file("tree/spool25"));
  make_fixture(dir, "live");
  // From here to the fifo come things that must not get into the archive: hidden names, a hidden
  // folder with a file in it, links to a file and to a folder, and a pipe, whose opening for
  // reading would wait for a writer.
  ke_write_file(dir.file("live/000123/.versteckt"), "hidden");
  fs::create_directories(dir.file("live/000123/.restore-x"));
  ke_write_file(dir.file("live/000123/.restore-x/a.xml"), "hidden too");
  fs::create_symlink(dir.file("live/etc/config10.xml"), dir.file("live/000123/link.xml"));
  fs::create_directory_symlink(dir.file("live/etc"), dir.file("live/000123/linkdir"));
  ASSERT_EQ(mkfifo(dir.file("live/000123/fifo").c_str(), 0600), 0);
  // A graft itself may be reached through a link.
  fs::create_directory_symlink(dir.file("live/etc"), dir.file("etc-link"));
  // The grafts below keep pointers into these strings, so they have to live until the call is
  // over.
  const std::string one = dir.file("live/000123"), two = dir.file("etc-link");
  // Given with 000123 before 000001. The comparison of the listings shows that the entries follow
  // the order of the tree and not that of this array.
  const tev_zip_graft grafts[] = {{"spool25/000123", one.c_str()}, {"spool25/000001", two.c_str()}};
  int files = 0;
  // Called with the address of files as its argument; returning 0 lets the writer go on.
  auto count = [](void *n) {
    ++*static_cast<int *>(n);
    return 0;
  };
  StackZip st;
  const std::string archive = dir.file("g.zip");
  ASSERT_EQ(tev_zip_create_grafted(archive.c_str(), dir.file("tree").c_str(), ".", grafts, 2,
                                   count, &files, st.s),
            0)
      << st.all();
  EXPECT_EQ(files, 5);  // the fixture's four files below 000123 and config10.xml

  // The same tree built by hand gives the same entries in the same order.
  const auto deep = fs::copy_options::recursive;
  fs::copy(dir.file("tree"), dir.file("whole"), deep);
  fs::create_directories(dir.file("whole/spool25/000123"));
  // Copies the two visible folders one by one, so the hidden names, the links and the pipe beside
  // them stay out of the expected tree.
  for (const char *d : {"202401", "archive"})
    fs::copy(dir.file("live/000123/") + d, dir.file("whole/spool25/000123/") + d, deep);
  fs::copy(dir.file("live/etc"), dir.file("whole/spool25/000001"), deep);
  ASSERT_EQ(tev_zip_create2(dir.file("w.zip").c_str(), dir.file("whole").c_str(), ".", st.s), 0)
      << st.all();
  if (!have("unzip")) GTEST_SKIP() << "unzip missing";
  std::string listed, expected, out;
  // -Z1 prints one name per row in the order of the archive, so equal texts mean equal order too.
  ASSERT_EQ(ke_run("unzip -Z1 " + archive, &listed), 0);
  ASSERT_EQ(ke_run("unzip -Z1 " + dir.file("w.zip"), &expected), 0);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(listed.substr(0, listed.find('\n')), "./");
  EXPECT_EQ(ke_run("unzip -tq " + archive + " 2>&1", &out), 0) << out;
  KeTempDir back;
  ASSERT_EQ(ke_run("cd " + back.str() + " && unzip -q " + archive), 0);
  EXPECT_EQ(tree(back.str()), tree(dir.file("whole")));
}

TEST(ZipWrite, GraftFaultsLeaveNoArchive) {
  KeTempDir dir;
  // The folder is in the tree already, which makes the first case a second source for the same
  // entry.
  fs::create_directories(dir.file("tree/spool25/000123"));
  make_fixture(dir, "live");
  const std::string live = dir.file("live");
  const std::string archive = dir.file("g.zip");
  struct Case {
    const char *name;
    tev_zip_graft graft;
    int stopAfter;  // files until the progress asks to stop; 0: never
    const char *message;
  };
  const Case cases[] = {
      {"two sources", {"spool25/000123", live.c_str()}, 0, "two sources for one entry"},
      {"no parent", {"archive/000123", live.c_str()}, 0, "no folder of the tree to graft it into"},
      {"canceled", {"spool25/000124", live.c_str()}, 2, "canceled"},
  };
  for (const Case &c : cases) {
    StackZip st;
    // A fresh count for each case, since step changes it through the pointer.
    int left = c.stopAfter;
    auto step = [](void *n) {
      int *left = static_cast<int *>(n);
      // With stopAfter 2 the first call lowers 2 to 1 and returns 0, the second reaches 0 and
      // returns 1, which stops the writer. A start value of 0 fails the first test and lets it run
      // on.
      return *left > 0 && --*left == 0 ? 1 : 0;
    };
    EXPECT_EQ(tev_zip_create_grafted(archive.c_str(), dir.file("tree").c_str(), ".", &c.graft, 1,
                                     step, &left, st.s),
              1)
        << c.name;
    EXPECT_NE(st.all().find(c.message), std::string::npos) << c.name << ": " << st.all();
    EXPECT_TRUE(fs::exists(dir.file("tree/spool25/000123")));
    // Counts each name that begins with g.zip, so a temporary file named after the archive is
    // caught as well.
    size_t left_behind = 0;
    for (const auto &e : fs::directory_iterator(dir.str()))
      left_behind += e.path().filename().string().rfind("g.zip", 0) == 0;
    EXPECT_EQ(left_behind, 0u) << c.name;
  }
}

// Into a new folder: files in their places without temporaries, folders
// with the mode asked for, a repeated name as tev_zip_extract has it, and a
// failing entry gone.
TEST(ZipRead, IntoANewFolder) {
  KeTempDir dir;
  make_fixture(dir, "data");
  StackZip st;
  const std::string archive = dir.file("a.zip");
  ASSERT_EQ(tev_zip_create2(archive.c_str(), dir.str().c_str(), "data", st.s), 0) << st.all();
  // The mask can be read only by setting it, so it is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  for (unsigned mode : {0700u, 0777u}) {
    // The mode is appended in decimal, which gives new448 for 0700 and new511 for 0777: two
    // folders that do not exist yet.
    const std::string to = dir.file("new" + std::to_string(mode));
    ASSERT_EQ(tev_zip_extract_new(archive.c_str(), to.c_str(), mode, st.s), 0) << st.all();
    EXPECT_EQ(tree(to + "/data"), tree(dir.file("data")));
    for (const char *d : {"data", "data/000123", "data/000123/202401", "data/empty_dir"}) {
      struct stat sb;
      ASSERT_EQ(stat((to + "/" + d).c_str(), &sb), 0) << d;
      // The mask still takes its bits away: with a mask of 022 a mode of 0777 gives 0755, while
      // 0700 stays as it is.
      EXPECT_EQ(sb.st_mode & 0777, mode & ~mask) << d;
    }
  }
  ke_write_file(dir.file("twice.zip"), raw_zip({{"a.txt", "first"}, {"a.txt", "second"}}));
  ASSERT_EQ(tev_zip_extract_new(dir.file("twice.zip").c_str(), dir.file("twice").c_str(), 0700, st.s),
            0)
      << st.all();
  // One file is left, with the bytes of the later entry.
  EXPECT_EQ(tree(dir.file("twice")), (std::map<std::string, std::string>{{"a.txt", "second"}}));
  // The last value is a wrong checksum for b.txt. The file unpacked before it stays, and the
  // failing one must not.
  ke_write_file(dir.file("bad.zip"), raw_zip({{"a.txt", "good"}, {"b.txt", "bad", 0, 0, false, 7}}));
  EXPECT_EQ(tev_zip_extract_new(dir.file("bad.zip").c_str(), dir.file("bad").c_str(), 0700, st.s),
            1);
  EXPECT_EQ(tree(dir.file("bad")), (std::map<std::string, std::string>{{"a.txt", "good"}}));
}

TEST(Gunzip, ReadsWhatGzipWrote) {
  if (!have("gzip")) GTEST_SKIP() << "gzip missing";
  KeTempDir dir;
  // A part that shrinks and a part that does not, so the reader meets both kinds of data in one
  // stream.
  std::string data = text_bytes(200000) + random_bytes(5000, 5);
  ke_write_file(dir.file("f"), data);
  ASSERT_EQ(ke_run("gzip -k -9 " + dir.file("f")), 0);
  StackZip st;
  // Longer than the 205,000 bytes that are unpacked, so a tail of the old content would show.
  ke_write_file(dir.file("out"), std::string(300000, 'x'));  // replaced, not appended to
  ASSERT_EQ(tev_zlib_unzip(dir.file("f.gz").c_str(), dir.file("out").c_str(), st.s), 0) << st.all();
  EXPECT_EQ(ke_read_file(dir.file("out")), data);

  std::string gz = ke_read_file(dir.file("f.gz"));
  // Half of the stream has no trailer and ends early, which must count as a fault and not as the
  // end of the data.
  ke_write_file(dir.file("cut.gz"), gz.substr(0, gz.size() / 2));
  EXPECT_EQ(tev_zlib_unzip(dir.file("cut.gz").c_str(), dir.file("cut").c_str(), st.s), 1);
  EXPECT_FALSE(fs::exists(dir.file("cut"))) << "no incomplete output";
  std::string bad = gz;
  // The trailer is the checksum in four bytes and the length in four, so the sixth byte from the
  // end belongs to the checksum.
  bad[bad.size() - 6] ^= 0x55;  // the CRC in the trailer
  ke_write_file(dir.file("bad.gz"), bad);
  EXPECT_EQ(tev_zlib_unzip(dir.file("bad.gz").c_str(), dir.file("bad").c_str(), st.s), 1);
  EXPECT_EQ(tev_zlib_unzip(dir.file("none.gz").c_str(), dir.file("x").c_str(), st.s), 1);
}

}  // namespace

// A backup into the backup folder of a shared data directory that another
// account replaced by a link: no archive lands where the link points, and
// the refusal that names the link reaches the caller (for its box), not
// only a failed open.
TEST(ZipWrite, ALinkAtTheTargetsFolderIsNamed) {
  KeTempDir dir;
  fs::create_directories(dir.file("data/etc"));
  fs::create_directories(dir.file("elsewhere"));
  fs::create_directories(dir.file("tree/etc"));
  ke_write_file(dir.file("tree/etc/a.txt"), "a");
  chmod(dir.file("data").c_str(), 0770);
  // Names data as the shared folder. The setting lasts beyond this call, so the test ends with a
  // reset.
  ASSERT_EQ(tev_file_share_set_dir(dir.file("data").c_str(), nullptr), 0);
  // Set after the folder was registered, as when the link turns up while the program is running.
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("data/backup"));
  StackZip st;
  // No grafts and no progress function: null and 0 are accepted for them.
  EXPECT_EQ(tev_zip_create_grafted(dir.file("data/backup/b.ke2").c_str(), dir.file("tree").c_str(),
                                   ".", nullptr, 0, nullptr, nullptr, st.s),
            1);
  EXPECT_NE(st.all().find("Im Datenverzeichnis steht unter " + dir.file("data/backup") +
                           " ein symbolischer Verweis"),
            std::string::npos)
      << st.all();
  // Empty means that neither the archive nor a temporary file was written through the link.
  EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
  tev_file_share_reset();
}
