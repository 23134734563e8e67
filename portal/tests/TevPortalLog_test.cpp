// The portal result log: entry lines, counts, merging and the error stack.

#include <ctime>
#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <jansson.h>

#include "TevPortalJsonError.h"
#include "TevPortalLog.h"
#include "ke_tempdir.h"
#include "tev_estack.h"

namespace {

TevPortalLogEntry entry(int level, const std::string &message, const std::string &detail) {
  return TevPortalLogEntry(level, message, detail, 0, 42, "TevPortalX.cpp", "TevPortalX::run()",
                           "Dec 17 2026", "22:26:40");
}

// The stack's lines, newest first.
std::vector<std::string> lines_TevPortalLog(const tev_el_estack *stack) {
  std::vector<std::string> out;
  for (const tev_el_estack *e = stack->top; e; e = e->next) out.push_back(e->text);
  return out;
}

}  // namespace

TEST(TevPortalLogEntry, LineFormat) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    int level;
    int64_t timestamp;
    const char *expected;
  } cases[] = {
      {4, 0,
       "+ Thu Jan  1 00:00:00 1970 (TevPortalX.cpp:TevPortalX::run():42 [Dec 17 2026 "
       "22:26:40])-[4]: Connection -> created"},
      {0, 1797546400,
       "+ Thu Dec 17 22:26:40 2026 (TevPortalX.cpp:TevPortalX::run():42 [Dec 17 2026 "
       "22:26:40])-[0]: Connection -> created"},
      {-8, 1797546400,
       "- Thu Dec 17 22:26:40 2026 (TevPortalX.cpp:TevPortalX::run():42 [Dec 17 2026 "
       "22:26:40])-[-8]: Connection -> created"},
  };
  for (const Case &c : cases) {
    TevPortalLogEntry e = entry(c.level, "Connection", "created");
    e.setTimestamp(c.timestamp);
    EXPECT_EQ(e.toString(), c.expected);
  }
  // A default entry: now, level 0, no texts.
  TevPortalLogEntry d;
  EXPECT_LE(std::abs(d.timestamp() - static_cast<int64_t>(time(nullptr))), 2);
  EXPECT_EQ(d.level(), 0);
  EXPECT_EQ(d.line(), 0);
  EXPECT_EQ(d.toString().substr(0, 2), "+ ");
  std::string line = d.toString();
  std::string tail = " (::0 [ ])-[0]:  -> ";
  ASSERT_GT(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  EXPECT_EQ(line, "+ " + d.timestampText() + tail);
}

TEST(TevPortalLogEntry, FunctionOnlyWhenMissing) {
  struct Case {
    const char *function;
    const char *expected;
  } cases[] = {{"", "Dialog::test"}, {"n/a", "Dialog::test"}, {"TevPortal::simpleLog", "TevPortal::simpleLog"}};
  for (const Case &c : cases) {
    TevPortalLogEntry e;
    e.setFunction(c.function).setFunctionIfMissing("Dialog::test");
    EXPECT_EQ(e.function(), c.expected) << c.function;
  }
}

TEST(TevPortalLogEntry, ToEstackLineAndOnlyIfNew) {
  tev_el_estack *stack = tev_err_new();
  TevPortalLogEntry e = entry(-8, "RNP error", "Could not load public key");
  EXPECT_TRUE(TevPortalLogEntry::toEstack(stack, e, true));
  EXPECT_FALSE(TevPortalLogEntry::toEstack(stack, e, true));
  EXPECT_TRUE(TevPortalLogEntry::toEstack(stack, e, false));
  ASSERT_EQ(stack->count, 2);
  EXPECT_EQ(stack->top->code, -1);
  EXPECT_EQ(lines_TevPortalLog(stack)[0],
            "TevPortalX::run()[TevPortalX.cpp#42] RNP error: Could not load public key");
  // A "%" is literal text, not a format.
  TevPortalLogEntry pct = entry(-2, "100% %s %n", "%d");
  EXPECT_TRUE(TevPortalLogEntry::toEstack(stack, pct, true));
  EXPECT_EQ(lines_TevPortalLog(stack)[0], "TevPortalX::run()[TevPortalX.cpp#42] 100% %s %n: %d");
  EXPECT_FALSE(TevPortalLogEntry::toEstack(nullptr, e, false));
  tev_err_free(stack);
}

TEST(TevPortalLogEntry, LongDetailIsCutNotRefused) {
  tev_el_estack *stack = tev_err_new();
  const std::string prefix = "TevPortalX::run()[TevPortalX.cpp#42] ";
  // The text (message, ": ", detail) keeps 32768 characters, the line 32767.
  for (size_t n : {size_t(100000), size_t(32768), size_t(32000), size_t(10)}) {
    TevPortalLogEntry e = entry(-3, "Json", std::string(n, 'x'));
    ASSERT_TRUE(TevPortalLogEntry::toEstack(stack, e, false));
    std::string line = lines_TevPortalLog(stack)[0];
    std::string text = "Json: " + std::string(n, 'x');
    if (text.size() > 32768) text.resize(32768);
    std::string expected = (prefix + text).substr(0, 32767);
    EXPECT_EQ(line, expected) << n;
    EXPECT_LE(line.size(), 32767u);
  }
  // The same cut line is recognised as already there.
  EXPECT_FALSE(TevPortalLogEntry::toEstack(stack, entry(-3, "Json", std::string(100000, 'x')), true));
  tev_err_free(stack);
}

TEST(TevPortalLog, CountsAtAndAppend) {
  TevPortalLog empty;
  size_t ok = 99, err = 99;
  EXPECT_EQ(empty.count(&ok, &err), 0u);
  EXPECT_EQ(ok, 0u);
  EXPECT_EQ(err, 0u);
  EXPECT_FALSE(empty.hasEntries());
  EXPECT_FALSE(empty.hasErrors());
  EXPECT_EQ(empty.toString("\n"), "");
  tev_el_estack *s = empty.toEstack();
  EXPECT_EQ(s->count, 0);
  tev_err_free(s);

  TevPortalLog log;
  log.add(0, "a", "1", 5, TEV_PORTAL_HERE("T::a()"))
      .add(-1, "b", "2", 5, TEV_PORTAL_HERE("T::b()"))
      .add(4, "c", "3", 5, TEV_PORTAL_HERE("T::c()"));
  EXPECT_EQ(log.count(&ok, nullptr), 3u);
  EXPECT_EQ(ok, 2u);
  EXPECT_EQ(log.count(nullptr, &err), 3u);
  EXPECT_EQ(err, 1u);
  EXPECT_EQ(log.countOk(), 2u);
  EXPECT_EQ(log.countErrors(), 1u);
  EXPECT_TRUE(log.hasOk());
  EXPECT_TRUE(log.hasErrors());
  EXPECT_EQ(log.at(1).message(), "b");
  EXPECT_EQ(log.at(1).function(), "T::b()");
  EXPECT_EQ(log.at(1).file(), "TevPortalLog_test.cpp");
  EXPECT_EQ(log.at(1).compileDate(), __DATE__);
  // Beyond the end: a fresh entry, printed as information.
  TevPortalLogEntry past = log.at(log.count());
  EXPECT_EQ(past.level(), 0);
  EXPECT_EQ(past.message(), "");
  EXPECT_LE(std::abs(past.timestamp() - static_cast<int64_t>(time(nullptr))), 2);
  EXPECT_EQ(past.toString()[0], '+');

  TevPortalLog other;
  other.add(-7, "d", "4", 5, TEV_PORTAL_HERE("T::d()"));
  log.append(other, false);
  EXPECT_EQ(other.count(), 1u);
  log.append(other, true);
  EXPECT_EQ(other.count(), 0u);
  EXPECT_EQ(log.count(), 5u);
  EXPECT_EQ(log.at(4).message(), "d");
  log.append(log, true);  // itself: nothing changes
  EXPECT_EQ(log.count(), 5u);

  std::string text = log.toString(" | ");
  EXPECT_EQ(text, log.at(0).toString() + " | " + log.at(1).toString() + " | " + log.at(2).toString() +
                      " | " + log.at(3).toString() + " | " + log.at(4).toString());

  tev_el_estack *stack = log.toEstack();
  EXPECT_EQ(stack->count, 5);
  log.toEstack(stack);
  EXPECT_EQ(stack->count, 10);
  log.toEstack(nullptr);
  tev_err_free(stack);
  log.clear();
  EXPECT_EQ(log.count(), 0u);
}

TEST(TevPortalLog, ConditionalAddsAndErrorKinds) {
  TevPortalLog log;
  log.addIf(false, -1, "x", "y", 1, TEV_PORTAL_HERE("T::f()"))
      .addCurlErrorIf(false, "curl", CURLE_COULDNT_CONNECT, 1, TEV_PORTAL_HERE("T::f()"))
      .addJsonErrorIf(false, "json", TevPortalJsonError(), 1, TEV_PORTAL_HERE("T::f()"));
  EXPECT_EQ(log.count(), 0u);

  json_error_t jerr;
  ASSERT_EQ(json_loads("{\"a\": ", 0, &jerr), nullptr);
  TevPortalJsonError je(jerr);
  EXPECT_EQ(je.toString(), "Text: " + std::string(jerr.text) + ", Source: <string>, Line: 1, Column: " +
                               std::to_string(jerr.column) + ", Position: " + std::to_string(jerr.position));
  EXPECT_EQ(TevPortalJsonError().toString(), "Text: , Source: , Line: -1, Column: -1, Position: -1");

  log.addIf(true, -1, "x", "y", 1, TEV_PORTAL_HERE("T::f()"))
      .addCurlErrorIf(true, "curl", CURLE_COULDNT_CONNECT, 1, TEV_PORTAL_HERE("T::f()"))
      .addJsonErrorIf(true, "json", je, 1, TEV_PORTAL_HERE("T::f()"));
  ASSERT_EQ(log.count(), 3u);
  EXPECT_EQ(log.at(1).level(), -2);
  EXPECT_EQ(log.at(1).detail(), curl_easy_strerror(CURLE_COULDNT_CONNECT));
  EXPECT_EQ(log.at(2).level(), -3);
  EXPECT_EQ(log.at(2).detail(), je.toString());
  EXPECT_EQ(log.at(2).function(), "T::f()");
}

TEST(TevPortalLog, WriteToFile) {
  KeTempDir dir;
  TevPortalLog log;
  log.add(4, "a", "1", 0, TEV_PORTAL_HERE("T::a()")).add(-9, "b", "2", 0, TEV_PORTAL_HERE("T::b()"));
  std::string path = dir.file("portal.log");
  ke_write_file(path, "old contents that are longer than the new ones ...........................");
  ASSERT_TRUE(log.writeToFile(path));
  EXPECT_EQ(ke_read_file(path), log.toString("\n"));
  // A folder, or a file in a missing folder, cannot be written.
  EXPECT_FALSE(log.writeToFile(dir.str()));
  EXPECT_FALSE(log.writeToFile(dir.file("missing/portal.log")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}
