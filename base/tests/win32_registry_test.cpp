/*
 * Checks a Windows-style registry that is kept in an INI file, along with the file type, operating
 * system and path helpers built around it. The fixture points the registry file and the XDG
 * folders into a temporary directory through environment variables, so a test prepares its case by
 * writing files there and then calls the win32 functions. Failures are read from an error stack
 * shared by the calls of one test. Tests therefore compare its count and clear it before reusing
 * it after an expected error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "win32_registry.h"
#include "win32_registry_ini.h"

namespace {

struct StackWin32Registry {
  tev_el_estack *s = tev_err_new();
  ~StackWin32Registry() { tev_err_free(s); }
  std::string text() const {
    // The joined text is a heap block released with free, and a null result becomes an empty
    // string so that callers can search it directly.
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    free(t);
    return r;
  }
};

// Points the registry and the desktop folders at a temporary folder.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saving has to come before the setenv calls below, otherwise TearDown would restore the
    // temporary paths.
    save("KE_REGISTRY_FILE");
    save("XDG_DATA_HOME");
    save("XDG_DATA_DIRS");
    save("XDG_CONFIG_HOME");
    reg = dir.file("cfg/kesa/registry.ini");
    setenv("KE_REGISTRY_FILE", reg.c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    setenv("XDG_DATA_DIRS", dir.file("sys").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.file("cfg").c_str(), 1);
    win32SetOsReleaseFile(nullptr);
  }
  void TearDown() override {
    for (auto &[name, value] : saved) {
      if (value.first)
        setenv(name.c_str(), value.second.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    // The override is set outside the fixture, so it is reset here too and cannot carry over into
    // a later test.
    win32SetOsReleaseFile(nullptr);
  }
  void save(const char *name) {
    // The flag separates an unset variable from one set to an empty string; TearDown removes the
    // first and restores the second.
    const char *v = getenv(name);
    saved.push_back({name, {v != nullptr, v ? v : ""}});
  }
  KeTempDir dir;
  std::string reg;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
  StackWin32Registry st;
};

TEST_F(Registry, DefaultPathFollowsXdgConfigHome) {
  unsetenv("KE_REGISTRY_FILE");
  EXPECT_EQ(win32RegistryFile(), dir.file("cfg") + "/kesa/registry.ini");
}

TEST_F(Registry, MissingFileKeyAndValues) {
  // No file at all: the optional data directory is simply absent, the
  // program directory is an error.
  EXPECT_EQ(win32RegGetKeDatHome(st.s), nullptr);
  EXPECT_EQ(st.s->count, 0);
  EXPECT_EQ(win32RegGetKeHome(st.s), nullptr);
  EXPECT_EQ(st.s->count, 1);
  EXPECT_NE(st.text().find(WIN32_REG_KE_KEY), std::string::npos);
  // Without this the count of 0 expected below would still include the error from the missing
  // file.
  tev_err_clear(st.s);

  // Key present, value missing.
  ke_write_file(reg, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline]\n"
                     "OTHER=x\n");
  EXPECT_EQ(win32RegGetKeDatHome(st.s), nullptr);
  EXPECT_EQ(st.s->count, 0);
  EXPECT_EQ(win32RegGetKeHome(st.s), nullptr);
  EXPECT_NE(st.text().find("KE_HOME"), std::string::npos);
}

TEST_F(Registry, RoundTripOfTheDataDirectory) {
  // The header differs in case from the usual spelling and the lines end in CRLF. The lookup must
  // still match, and the value must come back without the carriage return.
  ke_write_file(reg, "; installation\r\n"
                     "[hkey_local_machine\\software\\T.E.V. KONTORIX GMBH\\kesaonline]\r\n"
                     "KE_HOME=/opt/kesa prog\r\n");
  const char *home = win32RegGetKeHome(st.s);
  ASSERT_NE(home, nullptr) << st.text();
  EXPECT_STREQ(home, "/opt/kesa prog");
  // Two calls share one buffer.
  EXPECT_EQ(win32RegGetKeHome(st.s), home);

  // The first argument is not consulted: the value is always KE_DAT_HOME.
  ASSERT_EQ(win32RegSetKeRegVal("SOMETHING", "/daten/kesa \xe4", st.s), 0) << st.text();
  // The single byte 0xE4 is not valid UTF-8 by itself, so this shows that values pass through the
  // file byte for byte.
  EXPECT_STREQ(win32RegGetKeDatHome(st.s), "/daten/kesa \xe4");
  EXPECT_STREQ(win32RegGetKeHome(st.s), "/opt/kesa prog");
  ASSERT_EQ(win32RegSetKeRegVal("KE_DAT_HOME", "/neu", st.s), 0);
  EXPECT_STREQ(win32RegGetKeDatHome(st.s), "/neu");
  EXPECT_EQ(st.s->count, 0);

  // A line break cannot be stored and leaves the old value.
  EXPECT_EQ(win32RegSetKeRegVal("KE_DAT_HOME", "/a\nb", st.s), 1);
  EXPECT_STREQ(win32RegGetKeDatHome(st.s), "/neu");
}

TEST_F(Registry, MalformedFileIsAnError) {
  // The entry stands before any section header. Unlike a missing file, this is reported even by
  // the lookup of the optional directory.
  ke_write_file(reg, "KE_HOME=/x\n");
  EXPECT_EQ(win32RegGetKeDatHome(st.s), nullptr);
  EXPECT_GE(st.s->count, 1);
  EXPECT_NE(st.text().find("malformed"), std::string::npos);
}

TEST_F(Registry, FileTypeRegistration) {
  ASSERT_EQ(win32RegSetKeFiletype(st.s, "/opt/kesa/kesa_online", 0), 0) << st.text();
  // A separate reader loads the file, so the checks see what was really written to disk.
  Win32RegistryIni ini;
  ASSERT_EQ(ini.load(reg, st.s), 0);
  const char *hkcr = "HKEY_CLASSES_ROOT\\";
  auto val = [&](const std::string &key, const char *name) {
    const std::string *v = ini.value(hkcr + key, name);
    return v ? *v : std::string("<missing>");
  };
  EXPECT_EQ(val(".ke2", "@"), "TEV.KesaOnlineFile");
  EXPECT_EQ(val(".ke2", "Content Type"), "application/kesaonline");
  EXPECT_EQ(val("TEV.KesaOnlineFile", "@"), "t.e.v. KesaOnline Datei");
  EXPECT_EQ(val("TEV.KesaOnlineFile\\DefaultIcon", "@"), "/opt/kesa/kesa_online");
  EXPECT_EQ(val("TEV.KesaOnlineFile\\Shell\\Open\\Command", "@"),
            "/opt/kesa/kesa_online \"%1\"");
  EXPECT_EQ(val("MIME\\Database\\Content Type\\application/kesaonline", "Extension"), ".ke2");
  // Registration also writes a MIME package below XDG_DATA_HOME, which SetUp placed in the share
  // folder.
  std::string mime = ke_read_file(dir.file("share/mime/packages/kesa-online.xml"));
  EXPECT_NE(mime.find("<glob pattern=\"*.ke2\"/>"), std::string::npos);
  EXPECT_NE(mime.find("application/kesaonline"), std::string::npos);

  // force 0 keeps an existing registration; force 1 rewrites it.
  ASSERT_EQ(win32RegSetKeFiletype(st.s, "/other/prog", 0), 0);
  ASSERT_EQ(ini.load(reg, st.s), 0);
  EXPECT_EQ(val("TEV.KesaOnlineFile\\DefaultIcon", "@"), "/opt/kesa/kesa_online");
  ASSERT_EQ(win32RegSetKeFiletype(st.s, "/other/prog", 1), 0);
  ASSERT_EQ(ini.load(reg, st.s), 0);
  EXPECT_EQ(val("TEV.KesaOnlineFile\\DefaultIcon", "@"), "/other/prog");
  EXPECT_EQ(st.s->count, 0);

  // Starting at -1 shows that the call stored an answer; the return value only tells whether the
  // lookup worked.
  int exists = -1;
  ASSERT_EQ(win32RegExtensionExist(".ke2", &exists, st.s), 0);
  EXPECT_EQ(exists, 1);
}

TEST_F(Registry, RegistrationIsSkippedSilentlyWithoutWriteAccess) {
  // A plain file where the folder should be: no one can write below it.
  ke_write_file(dir.file("blocker"), "x");
  std::string file = dir.file("blocker/registry.ini");
  setenv("KE_REGISTRY_FILE", file.c_str(), 1);
  EXPECT_EQ(win32RegSetKeFiletype(st.s, "/opt/kesa/kesa_online", 0), 0);
  EXPECT_EQ(st.s->count, 0);
  // The data directory, by contrast, reports its failure.
  EXPECT_EQ(win32RegSetKeRegVal("KE_DAT_HOME", "/x", st.s), 1);
  EXPECT_GE(st.s->count, 1);
}

TEST_F(Registry, ExtensionFromTheMimeDatabase) {
  int exists = -1;
  ASSERT_EQ(win32RegExtensionExist(".pdf", &exists, st.s), 0);
  EXPECT_EQ(exists, 0);  // no viewer known
  EXPECT_EQ(st.s->count, 0);
  // A globs2 line holds weight, type and pattern, so .pdf now maps to application/pdf.
  ke_write_file(dir.file("sys/mime/globs2"), "# comment\n50:application/pdf:*.pdf\n");
  ASSERT_EQ(win32RegExtensionExist(".pdf", &exists, st.s), 0);
  EXPECT_EQ(exists, 0);  // type known, still no application
  ke_write_file(dir.file("sys/applications/mimeinfo.cache"),
                "[MIME Cache]\napplication/pdf=viewer.desktop;\n");
  // The upper-case extension must match the pattern *.pdf. The cache entry is enough, as
  // viewer.desktop itself is never created.
  ASSERT_EQ(win32RegExtensionExist(".PDF", &exists, st.s), 0);
  EXPECT_EQ(exists, 1);
}

TEST_F(Registry, OsDescription) {
  ke_write_file(dir.file("os-release"),
                "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                "VERSION_ID=\"12\"\n");
  win32SetOsReleaseFile(dir.file("os-release").c_str());
  // Built from NAME and VERSION_ID; PRETTY_NAME is present but must not be used.
  std::string expected = "Debian GNU/Linux (Version 12)";
  if (win32IsWow64()) expected += " 64bit";
  EXPECT_EQ(win32OsDescription(), expected);

  // Without a version the text is the product name alone.
  ke_write_file(dir.file("os-release"), "NAME=Plain\n");
  EXPECT_STREQ(win32OsString(), win32IsWow64() ? "Plain 64bit" : "Plain");

  // The registry's values win when they are set.
  ke_write_file(reg, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
                     "ProductName=Windows 10 Pro\nCurrentVersion=6.3\n");
  // Searching with rfind at position 0 tests the prefix only, so a suffix such as 64bit may
  // follow.
  EXPECT_EQ(std::string(win32OsString()).rfind("Windows 10 Pro (Version 6.3)", 0), 0u);
  if (sizeof(void *) == 8) {
    EXPECT_EQ(win32IsWow64(), 0);
  }
}

TEST_F(Registry, LongPath) {
  ke_write_file(dir.file("a/b/file.txt"), "x");
  std::string weird = dir.str() + "/a/./b/../b//file.txt";
  // The expected path comes from realpath because the temporary directory may itself lie behind a
  // symbolic link.
  char *real = realpath(dir.file("a/b/file.txt").c_str(), nullptr);
  EXPECT_STREQ(win32LongPathName(weird.c_str()), real);
  EXPECT_STREQ(win32DisplayPath(weird.c_str()), real);
  free(real);
  const char *missing = "/no/such/path/at/all";
  // This compares addresses, not text: a path that cannot be resolved comes back as the caller's
  // own pointer.
  EXPECT_EQ(win32LongPathName(missing), missing);
  EXPECT_EQ(win32LongPathName(nullptr), nullptr);
}

}  // namespace
