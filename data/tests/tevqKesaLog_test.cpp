/*
 * Runs tevqKesaLog against a real file in a temporary directory and reads that file back to check
 * it. Opening a log with a data directory writes a header line, and closing it or opening it again
 * writes a trailer, so the expected line counts depend on whether the log object is still alive
 * when the file is read. Most comparisons cut off the time stamp first and look at the level mark
 * and the text. The later tests cover the curl trace, the zipped dump with its Base64 copy, and
 * the change of encoding in an existing log.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "ke_tempdir.h"
#include "tevqKesaLog.h"

namespace fs = std::filesystem;

namespace {

// A final newline adds no empty entry, and a last line without one still counts: "a\nb" and
// "a\nb\n" both give two lines.
std::vector<std::string> lines_of(const std::string &path) {
  std::vector<std::string> out;
  std::istringstream in(ke_read_file(path));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// The message part of a log line ("dd.mm.yyyy HH:MM:SS X: message").
std::string message(const std::string &line) { return line.size() > 20 ? line.substr(20) : ""; }

// "dd.mm.yyyy HH:MM:SS " at the start of a line.
bool has_stamp(const std::string &line) {
  // A 'd' matches one digit, any other character itself. The 20 characters are the same prefix
  // that message() cuts off.
  const char *shape = "dd.dd.dddd dd:dd:dd ";
  // The loop reads line[0] to line[19], so shorter lines must be turned away first.
  if (line.size() < 20) return false;
  for (int i = 0; i < 20; ++i)
    if (shape[i] == 'd' ? !isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i])
      return false;
  return true;
}

class ProgramLog : public ::testing::Test {
 protected:
  ProgramLog() {
    home = dir.file("dat");
    fs::create_directories(home + "/etc");
    logfile = home + "/etc/ke.log";
  }
  KeTempDir dir;
  std::string home, logfile;
};

TEST_F(ProgramLog, RunHeaderAndTrailerShareTheirReference) {
  // The name is static and goes into the header, so it is set before the log opens and reset below
  // to keep it out of other tests.
  tevqKesaLog::setAppName("t.e.v. KesaOnline");
  {
    // The inner block ends the log before the file is read; its destructor writes the trailer, the
    // sixth line after the header and four messages.
    tevqKesaLog log(home.c_str());
    EXPECT_TRUE(log.isOpen());
    log.info("hello %d", 1);
    log.warning("w");
    log.error("e");
    log.fatal("f");
  }
  tevqKesaLog::setAppName(nullptr);
  auto l = lines_of(logfile);
  ASSERT_EQ(l.size(), 6u);
  ASSERT_TRUE(has_stamp(l[0])) << l[0];
  std::string h = message(l[0]);
  ASSERT_EQ(h.rfind("I: --- REF: 0x", 0), 0u) << h;
  // "I: --- REF: " is 12 characters long, so this takes the text from "0x" up to the next blank.
  std::string ref = h.substr(12, h.find(' ', 12) - 12);
  EXPECT_NE(h.find(" --- APP: t.e.v. KesaOnline --- OS: "), std::string::npos) << h;
  // The tail is exactly 24 characters; comparing it alone leaves out the OS text, which depends on
  // the machine.
  EXPECT_EQ(h.substr(h.size() - 24), " --- VERSION: 25.0.4 ---") << h;
  EXPECT_EQ(message(l[1]), "I: hello 1");
  EXPECT_EQ(message(l[2]), "W: w");
  EXPECT_EQ(message(l[3]), "E: e");
  EXPECT_EQ(message(l[4]), "F: f");
  EXPECT_EQ(message(l[5]), "I: --- REF: " + ref + " --- END ---");
}

TEST_F(ProgramLog, WithoutDataDirectoryNothingIsWritten) {
  tevqKesaLog log;
  // A null directory is reported as -1 and leaves the log closed; the calls below must then be
  // harmless and path() stays empty.
  EXPECT_EQ(log.open(nullptr), -1);
  EXPECT_FALSE(log.isOpen());
  log.info("x");
  log.fileLoaded("/a/b");
  EXPECT_TRUE(log.path().empty());
}

TEST_F(ProgramLog, OpeningAgainEndsTheFirstRunFirst) {
  tevqKesaLog log(home.c_str());
  // On success open() returns the length of the data directory's path. The file then holds header,
  // trailer and second header; the second trailer is still to come.
  EXPECT_EQ(log.open(home.c_str()), static_cast<int>(home.size()));
  auto l = lines_of(logfile);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_NE(l[1].find("--- END ---"), std::string::npos);
  EXPECT_NE(l[2].find("--- APP: "), std::string::npos);
}

TEST_F(ProgramLog, FileLinesNameFilesRelativeToTheDataDirectory) {
  tevqKesaLog log(home.c_str());
  // This file was never created: the name is shortened even when the path does not exist.
  log.fileLoaded((home + "/etc/config10.xml").c_str());
  // A path reached through a link is named by its canonical form.
  ke_write_file(home + "/etc/x.xml", "x");
  fs::create_directory_symlink(home, dir.file("link"));
  log.fileSaved(dir.file("link/etc/x.xml").c_str());
  fs::create_directories(dir.file("other"));
  // A path outside the data directory is logged in full.
  log.fileSaved(dir.file("other").c_str());
  log.procedure("tevqKesa::logEstack");
  auto l = lines_of(logfile);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(message(l[1]), "I: file etc/config10.xml loaded");
  EXPECT_EQ(message(l[2]), "I: file etc/x.xml saved");
  EXPECT_EQ(message(l[3]), "I: file " + dir.file("other") + " saved");
  EXPECT_EQ(message(l[4]), "I: --- PROCEDURE: tevqKesa::logEstack ---");
}

TEST_F(ProgramLog, LinesReachTheFileAtOnce) {
  tevqKesaLog log(home.c_str());
  log.info("before an abnormal end");
  // Read while the log is still open: nothing waits in a buffer.
  auto l = lines_of(logfile);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(message(l[1]), "I: before an abnormal end");
}

TEST_F(ProgramLog, ConcurrentWritersKeepTheirLinesWhole) {
  {
    tevqKesaLog log(home.c_str());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&log, t] {
        // One digit for the thread and %03d for the line give every message the same length, which
        // the check below relies on.
        for (int i = 0; i < 200; ++i) log.info("thread %d line %03d %s", t, i, "payload");
      });
    // The threads use log by reference, so they must finish before the block destroys it.
    for (auto &th : threads) th.join();
  }
  auto l = lines_of(logfile);
  // 4 threads with 200 lines each, plus header and trailer.
  ASSERT_EQ(l.size(), 802u);
  for (size_t i = 1; i + 1 < l.size(); ++i) {
    std::string m = message(l[i]);
    // The offsets add up to 28: "I: thread " is 0 to 9, the thread digit 10, " line " 11 to 16,
    // the number 17 to 19 and " payload" 20 to 27. A line mixed from two writers would break one
    // of them.
    ASSERT_TRUE(has_stamp(l[i]) && m.size() == 28 && m.rfind("I: thread ", 0) == 0 &&
                m.compare(11, 6, " line ") == 0 && m.compare(20, 8, " payload") == 0)
        << l[i];
  }
}

// One call of the trace callback. The type counts as in curl's curl_infotype: 0 is text, 1 and 2
// are headers in and out, 3 and 4 data in and out, 5 and 6 TLS data.
struct TraceCase {
  int type;
  std::string data;
  std::string expected;  // message without the level mark; empty: no line
};

TEST_F(ProgramLog, TraceShortensAndMasks) {
  std::string long_header(600, 'h');
  long_header[10] = '\n';
  // Received data is cut after 32 characters, and "..." appears only if something was cut: 40
  // bytes get it, exactly 32 do not. The 600-byte header keeps 511 characters. Each CR or LF
  // becomes a blank, so "\r\n" leaves two. Credentials and cookies keep their header name but lose
  // the value, and of sent data only the size is logged.
  const TraceCase cases[] = {
      {0, "connecting", "** msg: connecting"},
      {3, std::string(40, 'd'), "<< dat: " + std::string(32, 'd') + "..."},
      {3, std::string(32, 'd'), "<< dat: " + std::string(32, 'd')},
      {1, long_header, "<< hdr: " + std::string(10, 'h') + " " + std::string(500, 'h') + "..."},
      {5, "tls", ""},
      {6, "tls", ""},
      {7, "done", "** end: done"},
      {2, "GET / HTTP/1.1\r\nAuthorization: Basic c2VjcmV0\r\nCookie: sid=1\r\n",
       ">> hdr: GET / HTTP/1.1  Authorization: ***  Cookie: ***  "},
      {1, "Set-Cookie: sid=geheim\r\n", "<< hdr: Set-Cookie: ***  "},
      {4, "user=ke&password=geheim", ">> dat: (23 bytes)"},
  };
  tevqKesaLog log(home.c_str());
  for (const TraceCase &c : cases) {
    std::string data = c.data;
    // Counting before each call shows whether that case added exactly one line or none.
    size_t before = lines_of(logfile).size();
    EXPECT_EQ(tevqKesaLog::curlDebugCallback(nullptr, c.type, data.data(), data.size(), &log), 0);
    auto l = lines_of(logfile);
    if (c.expected.empty()) {
      EXPECT_EQ(l.size(), before) << c.type;
    } else {
      ASSERT_EQ(l.size(), before + 1) << c.type;
      EXPECT_EQ(message(l.back()), "I: " + c.expected) << c.type;
    }
  }
  EXPECT_EQ(ke_read_file(logfile).find("geheim"), std::string::npos);
  EXPECT_EQ(ke_read_file(logfile).find("c2VjcmV0"), std::string::npos);
  // Without a log the callback does nothing.
  char d[] = "x";
  EXPECT_EQ(tevqKesaLog::curlDebugCallback(nullptr, 0, d, 1, nullptr), 0);
}

TEST_F(ProgramLog, DumpPacksTheLogAndGoesOn) {
  std::string out = dir.file("mail/tmp");
  fs::create_directories(out);
  // An archive from an earlier dump is already there; the dump has to replace it, or the unzip
  // test below fails.
  ke_write_file(out + "/" + tevqKesaLog::DUMP_NAME, "old");
  std::string cwd = fs::current_path().string();
  tevqKesaLog log(home.c_str());
  log.info("first");
  log.dump(QString::fromStdString(out));
  log.info("second");
  EXPECT_EQ(fs::current_path().string(), cwd);
  auto l = lines_of(logfile);
  // Header, "first", the two dump marks and "second": the dump writes no ordinary trailer.
  ASSERT_EQ(l.size(), 5u);
  EXPECT_NE(l[2].find("--- END BEFORE DUMP ---"), std::string::npos);
  EXPECT_NE(l[3].find("--- START AFTER DUMP ---"), std::string::npos);
  EXPECT_EQ(message(l[4]), "I: second");

  std::string zip = out + "/" + tevqKesaLog::DUMP_NAME;
  std::string listing;
  ASSERT_EQ(ke_run("unzip -t '" + zip + "'", &listing), 0) << listing;
  std::string packed;
  ASSERT_EQ(ke_run("unzip -p '" + zip + "' ke.log", &packed), 0);
  EXPECT_NE(packed.find("I: first"), std::string::npos);
  EXPECT_NE(packed.find("END BEFORE DUMP"), std::string::npos);
  // The archive is made between the two marks, so it holds the first and not the second.
  EXPECT_EQ(packed.find("START AFTER DUMP"), std::string::npos);

  // Its Base64 copy decodes to the archive.
  std::string b64file = dir.file("b64.txt");
  FILE *f = fopen(b64file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  tevqKesaLog::writeDumpBase64(QString::fromStdString(out), f);
  // writeDumpBase64() leaves the stream open; closing it here also flushes the text before base64
  // reads it.
  fclose(f);
  std::string decoded;
  // The pipeline's status is that of cmp, which is 0 only if both are identical to the last byte.
  ASSERT_EQ(ke_run("base64 -d '" + b64file + "' | cmp - '" + zip + "'", &decoded), 0) << decoded;
}

TEST_F(ProgramLog, Base64CopyBreaksLinesAfter72ThenEvery71) {
  std::string out = dir.file("d");
  fs::create_directories(out);
  // 108 bytes give 144 coded characters.
  ke_write_file(out + "/" + tevqKesaLog::DUMP_NAME, std::string(108, 'z'));
  std::string b64file = dir.file("b64.txt");
  FILE *f = fopen(b64file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  tevqKesaLog::writeDumpBase64(QString::fromStdString(out), f);
  // A directory without a dump adds nothing to the stream.
  tevqKesaLog::writeDumpBase64(QString::fromStdString(dir.file("none")), f);
  fclose(f);
  auto l = lines_of(b64file);
  // 144 characters split into 72 + 71 + 1.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].size(), 72u);
  EXPECT_EQ(l[1].size(), 71u);
  EXPECT_EQ(l[2].size(), 1u);
  std::string text = ke_read_file(b64file);
  EXPECT_NE(text.back(), '\n');
}

// The log is UTF-8 (record text is ISO-8859-1 inside the program, file
// names already UTF-8); a log an earlier version wrote in ISO-8859-1 gets
// one line that says where the UTF-8 lines begin. A private data
// directory's log is the user's alone, an old one with the others' read
// right included.
TEST_F(ProgramLog, WrittenInUtf8AndAnOlderIso88591LogIsMarkedOnce) {
  // The literal is split after \xfc because a hex escape takes in every hex digit that follows,
  // and 'f' is one. The byte FC is not valid in UTF-8.
  const std::string old = "01.01.2024 10:00:00 I: Pr\xfc" "fziffer der Firma 100\n";
  ke_write_file(logfile, old);
  fs::permissions(logfile, fs::perms(0644));
  // The second run finds the marker already in the log and must not write another.
  for (int run = 0; run < 2; ++run) {
    tevqKesaLog log(home.c_str());
    // Both texts must arrive with ü as C3 BC: the record text is converted, while the file name
    // must not be encoded a second time.
    log.info("%s: %s", "Prüfziffer", "/daten/B\xc3\xbcro/kesa");  // record text, a file name
  }
  EXPECT_EQ(fs::status(logfile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string text = ke_read_file(logfile);
  // The old bytes stay as they were; only what follows them is UTF-8.
  ASSERT_EQ(text.compare(0, old.size(), old), 0);
  const std::string after = text.substr(old.size());
  const std::vector<std::string> l = lines_of(logfile);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(message(l[1]), "I: --- ENCODING: UTF-8 ---");
  size_t marks = 0;
  for (const std::string &line : l) marks += line.find("--- ENCODING: UTF-8 ---") != std::string::npos;
  EXPECT_EQ(marks, 1u);
  EXPECT_NE(after.find("I: Pr\xc3\xbc" "fziffer: /daten/B\xc3\xbcro/kesa\n"), std::string::npos) << after;
  // What follows the marker reads as UTF-8 for iconv.
  ke_write_file(dir.file("after.txt"), after);
  // iconv fails on an invalid sequence, so status 0 means that everything after the old text is
  // valid UTF-8.
  EXPECT_EQ(ke_run("iconv -f UTF-8 -t UTF-8 '" + dir.file("after.txt") + "' > /dev/null 2>&1"), 0);
  // A new log gets no marker: ASCII and UTF-8 from its first line.
  fs::remove(logfile);
  { tevqKesaLog log(home.c_str()); }
  EXPECT_EQ(ke_read_file(logfile).find("ENCODING"), std::string::npos);
}

}  // namespace
