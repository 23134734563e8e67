/*
 * Checks how the program's command line becomes start parameters, by calling process_arguments()
 * directly and without starting the program. Each test hands parse() a list of arguments and
 * compares the returned code, the filled parameters and the joined complaints. The fixture
 * supplies a real program directory and can write registry entries, which stand in for directories
 * missing on the command line. The last test does without the parser and reads back the text of
 * print_usage().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ke_app_env.h"
#include "ke_start_params.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

struct Parsed {
  ke_start_params p;
  int rc;
  std::string errors;
};

// Runs the parser over the arguments (argv[0] is added).
Parsed parse(std::vector<std::string> args) {
  // This has to come before the pointers are taken: an insert moves the strings, and pointers into
  // them would no longer hold.
  args.insert(args.begin(), "kesa_online25");
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  // The closing null follows the C convention for argv and is not counted: the count passed below
  // is args.size(), so {"-x3"} gives 2 with the program name.
  argv.push_back(nullptr);
  Parsed r;
  tev_el_estack *st = tev_err_new();
  r.rc = process_arguments(static_cast<int>(args.size()), argv.data(), &r.p, st, nullptr);
  char *t = tev_err_join(st, "\n");
  // The join can yield null, which a std::string must not be assigned; errors is then empty.
  r.errors = t ? t : "";
  tev_free(t);
  tev_err_free(st);
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  // An empty argument leaves its line out, so writeRegistry(prog) gives a registry with KE_HOME
  // but no KE_DAT_HOME.
  void writeRegistry(const std::string &keHome, const std::string &datHome = {}) {
    std::string text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline]\n";
    if (!keHome.empty()) text += "KE_HOME=" + keHome + "\n";
    if (!datHome.empty()) text += "KE_DAT_HOME=" + datHome + "\n";
    ke_write_file(env.registryFile(), text);
  }
  KeAppEnv env;
  // This must be the real program directory: with a folder that lacks the application icon the
  // parser complains, as a row of Complaints shows.
  const std::string prog = KeAppEnv::programDir();
};

// One -m argument and its outcome. In a row with an error only the return code and the complaint
// are compared, not the numbers or fname.
struct ModeCase {
  const char *spec;
  int mode, fkn, month, year;
  const char *fname;
  const char *error;  // part of the complaint; null: accepted
};

// The accepted rows also fix the spelling allowed: "p ; 7 ; 12/2024" gives 7, 12 and 2024 despite
// the blanks, "r" counts like a capital, and "000100" is decimal 100, not octal. Months go beyond
// 12, as 30 passes and 99 does not.
TEST_F(CommandLine, RunModeArgument) {
  const ModeCase cases[] = {
      {"E;123;02/2025", RUN_MODE_E, 123, 2, 2025, "", nullptr},
      {"r;123;02/2025;out.ke2", RUN_MODE_R, 123, 2, 2025, "out.ke2", nullptr},
      {"p ; 7 ; 12/2024", RUN_MODE_P, 7, 12, 2024, "", nullptr},
      {"abstimm;1;1/2025", RUN_MODE_A, 1, 1, 2025, "", nullptr},
      {"X;1;01/2025", 0, 0, 0, 0, "", "unknown run_mode 'X'"},
      {"E;1;2025", 0, 1, 0, 0, "", "mode argument wrong formated (missing '/' in zraum)"},
      {"E;1", 0, 0, 0, 0, "", "mode argument wrong formated (2 parts)"},
      {"E;1;01/2025;a;b", 0, 0, 0, 0, "", "tev_split() fails"},
      // Numbers that name no company or period are refused: they would
      // become folders.
      {"E;000100;01/2025", RUN_MODE_E, 100, 1, 2025, "", nullptr},
      {"E;999999;30/2025", RUN_MODE_E, 999999, 30, 2025, "", nullptr},
      {"E;0;01/2025", 0, 0, 0, 0, "", "company number '0'"},
      {"E;-5;01/2025", 0, 0, 0, 0, "", "company number '-5'"},
      {"E;1234567;01/2025", 0, 0, 0, 0, "", "company number '1234567'"},
      {"E;12a;01/2025", 0, 0, 0, 0, "", "company number '12a'"},
      {"E;;01/2025", 0, 0, 0, 0, "", "company number ''"},
      {"E;1;99/2025", 0, 0, 0, 0, "", "month '99'"},
      {"E;1;0/2025", 0, 0, 0, 0, "", "month '0'"},
      {"E;1;/2025", 0, 0, 0, 0, "", "month ''"},
      {"E;1;01/99999", 0, 0, 0, 0, "", "year '99999'"},
      {"E;1;01/25", 0, 0, 0, 0, "", "year '25'"},
      {"E;1;01/2025x", 0, 0, 0, 0, "", "year '2025x'"},
      {"E;1;01/1899", 0, 0, 0, 0, "", "year '1899'"},
  };
  for (const ModeCase &c : cases) {
    // -o is given so that a missing KE_HOME cannot add a complaint of its own.
    Parsed r = parse({"-o", prog, "-m", c.spec});
    SCOPED_TRACE(c.spec);
    if (c.error) {
      EXPECT_GE(r.rc, 1);
      EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    } else {
      EXPECT_EQ(r.rc, 0) << r.errors;
      EXPECT_EQ(r.p.run_mode, c.mode);
      EXPECT_EQ(r.p.run_fkn, c.fkn);
      EXPECT_EQ(r.p.run_month, c.month);
      EXPECT_EQ(r.p.run_year, c.year);
      EXPECT_EQ(r.p.run_fname, c.fname);
    }
  }
}

TEST_F(CommandLine, OptionsAndFilesToImport) {
  // File names stand between the options on purpose: a.ke2 after -d must land in the import list,
  // which shows that -d takes no value and that parsing goes on after a file.
  Parsed r = parse({"-o", prog, "-O", "/data", "-c", "my.xml", "-C", "-t", "-p", "-d", "a.ke2",
                    "-M", "Hallo", "-X", "prof.txt", "b.ke2", "-D"});
  ASSERT_EQ(r.rc, 0) << r.errors;
  EXPECT_EQ(r.p.ke_home, prog);
  EXPECT_EQ(r.p.ke_dat_home, "/data");
  EXPECT_EQ(r.p.config_fname, "my.xml");
  // Compared as a whole, so a further flag set by another option would fail here.
  EXPECT_EQ(r.p.start_flags, KE_START_FL_CLEANUP | KE_START_FL_MX_TS);
  EXPECT_EQ(r.p.debug, 1);
  EXPECT_EQ(r.p.import_list, "a.ke2;b.ke2");
  EXPECT_EQ(r.p.import_files, (std::vector<std::string>{"a.ke2", "b.ke2"}));
  EXPECT_EQ(r.p.start_message, "Hallo");
  EXPECT_EQ(r.p.profile_fname, "prof.txt");
  // -D given last reaches this parser.
  EXPECT_TRUE(r.p.open_docs);
  EXPECT_EQ(r.p.run_mode, RUN_MODE_NONE);
}

TEST_F(CommandLine, DebugLevelJoinedToItsOption) {
  Parsed r = parse({"-o", prog, "-x3"});
  ASSERT_EQ(r.rc, 0) << r.errors;
  EXPECT_EQ(r.p.debug_level, 3);
  EXPECT_EQ(r.p.debug, 1);
  // parse() starts from a new Parsed, so the 0 comes from -x0 and is not left over from -x3.
  r = parse({"-o", prog, "-x0"});
  EXPECT_EQ(r.p.debug, 0);
}

// The -O row ends without the value that option needs, and gets the same complaint as the unknown
// -z.
TEST_F(CommandLine, Complaints) {
  const struct {
    std::vector<std::string> args;
    const char *error;
  } cases[] = {
      {{"-o", prog, "-r", "ret.xml"}, "\"-r retfile\" is only valid in EPA mode"},
      {{"-o", prog, "-P"}, "-P not supported on this OS"},
      {{"-o", prog, "-z"}, "flag error"},
      {{"-o", prog, "-O"}, "flag error"},
      {{"-o", env.dir().file("noicon")},
       "failed to load the KesaOnline application icon from path: "},
  };
  for (const auto &c : cases) {
    Parsed r = parse(c.args);
    SCOPED_TRACE(c.error);
    EXPECT_GE(r.rc, 1);
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
  }
  // -r is fine in a run mode.
  Parsed ok = parse({"-o", prog, "-m", "E;1;01/2025", "-r", "ret.xml"});
  EXPECT_EQ(ok.rc, 0) << ok.errors;
  EXPECT_EQ(ok.p.ret_fname, "ret.xml");
}

TEST_F(CommandLine, DirectoriesFromTheRegistry) {
  // Without -o and without a registry entry the start fails.
  Parsed r = parse({});
  EXPECT_GE(r.rc, 1);
  EXPECT_NE(r.errors.find("KE_HOME not set"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("KE_DAT_HOME not set"), std::string::npos) << r.errors;

  // -O without -o: the program directory comes from the registry.
  writeRegistry(prog);
  r = parse({"-O", "/given"});
  ASSERT_EQ(r.rc, 0) << r.errors;
  EXPECT_EQ(r.p.ke_home, prog);
  EXPECT_EQ(r.p.ke_dat_home, "/given");

  // Neither -O nor KE_DAT_HOME: the data folder of the program directory.
  r = parse({});
  ASSERT_EQ(r.rc, 0) << r.errors;
  EXPECT_EQ(r.p.ke_dat_home, prog + "/data");

  // A registered data directory wins over the data folder below the program directory.
  writeRegistry(prog, "/registered");
  r = parse({});
  EXPECT_EQ(r.p.ke_dat_home, "/registered");
}

TEST_F(CommandLine, UsageText) {
  std::string path = env.dir().file("usage.txt");
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  print_usage(f, "kesa_online25");
  // Closing flushes the buffered text; the file is read back only after that.
  fclose(f);
  std::string text = ke_read_file(path);
  // rfind() with position 0 matches only at the very start, so nothing may be printed before the
  // usage line.
  EXPECT_EQ(text.rfind("Usage: kesa_online25 [options] [import-filename]\nOptions:\n", 0), 0u);
  EXPECT_NE(text.find("\t-m run-mode;fkn;mm/yyyy[;fname]\n"), std::string::npos);
  EXPECT_NE(text.find("run-mode:\n\te (erfass)\n\tp (pruefen)\n\ta (abstimm)\n"),
            std::string::npos);
}

}  // namespace
