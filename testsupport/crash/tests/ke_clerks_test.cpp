// Several clerks on one data directory, as a payroll office keeps it on a
// network drive: two main programs of two system users (members of one
// office group), each with an instance lock of its own as on two computers,
// on one data directory written with the program's own writers, the
// company lock module on. The second sees the company the first holds as
// read-only and names the holder; what the first saves is what the second
// reads after reopening; no write of the second reaches the company while
// the first holds it; and after the first is killed, the second lifts its
// lock ("Schreibsperre aufheben") and works on with nothing lost.
//
// The users and their group are made with useradd and groupadd, which needs
// root (as CI runs); elsewhere the test is skipped.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common_xml.h"
#include "ke_crash_check.h"
#include "ke_fuse_mount.h"
#include "ke_sample.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tev_locale_text.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kOffice = "kesaoffice";
constexpr const char *kClerkNames[] = {"kesaclerk1", "kesaclerk2"};

struct ClerkUser {
  uid_t uid = 0;
  gid_t gid = 0;     // the primary group
  std::string name;  // its groups (the office's) come from the group file
};

// The office group and a clerk in it, made when missing.
bool clerk_user(const char *name, ClerkUser *u, std::string *why) {
  if (!getgrnam(kOffice) && ke_run(std::string("groupadd ") + kOffice + " 2>&1", why) != 0)
    return false;
  if (!getpwnam(name) &&
      ke_run(std::string("useradd -M -N -g ") + kOffice + " -d /nonexistent -s /usr/sbin/nologin " +
                 name + " 2>&1",
             why) != 0)
    return false;
  const struct passwd *pw = getpwnam(name);
  const struct group *gr = getgrnam(kOffice);
  if (!pw || !gr) return false;
  u->uid = pw->pw_uid;
  u->gid = gr->gr_gid;
  u->name = name;
  return true;
}

// A clerk as useradd makes one by default: a group of its own as its
// primary group, the office group beside it.
bool clerk_user_own_group(const char *name, ClerkUser *u, gid_t *office, std::string *why) {
  if (!getgrnam(kOffice) && ke_run(std::string("groupadd ") + kOffice + " 2>&1", why) != 0)
    return false;
  if (!getpwnam(name) &&
      ke_run(std::string("useradd -M -U -G ") + kOffice + " -d /nonexistent -s /usr/sbin/nologin " +
                 name + " 2>&1",
             why) != 0)
    return false;
  const struct passwd *pw = getpwnam(name);
  const struct group *gr = getgrnam(kOffice);
  if (!pw || !gr || pw->pw_gid == gr->gr_gid) return false;
  u->uid = pw->pw_uid;
  u->gid = pw->pw_gid;
  u->name = name;
  *office = gr->gr_gid;
  return true;
}

// Becomes the clerk in a child process: its user, its primary group and
// the groups the group file gives it, as a login does.
bool become_clerk(const ClerkUser &user) {
  return initgroups(user.name.c_str(), user.gid) == 0 && setgid(user.gid) == 0 &&
         setuid(user.uid) == 0;
}

// One clerk's main program, as a child process of its own user.
class Clerk {
 public:
  // The main program of the clerk (ke_clerk, driven by commands), or with
  // args the program itself with those options after "-o <program dir>
  // -O <dataDir>" (a run mode), under the clerk's umask mask; driven: ke_clerk
  // with the options args.
  Clerk(const ClerkUser &user, const std::string &home, const std::string &dataDir,
        std::vector<std::string> args = {}, mode_t mask = 002, bool driven = false)
      : home_(home) {
    fs::create_directories(home + "/run");
    for (const std::string &d : {home, home + "/run"}) {
      EXPECT_EQ(chown(d.c_str(), user.uid, user.gid), 0);
      chmod(d.c_str(), 0700);
    }
    int to[2], from[2];
    if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) return;
    const std::string errFile = home + "/stderr.txt";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to[0], 0);
      dup2(from[1], 1);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      if (!become_clerk(user)) _exit(97);
      umask(mask);
      setenv("HOME", home.c_str(), 1);
      setenv("KE_TEST_INSTANCE_LOCK_DIR", (home + "/run").c_str(), 1);
      setenv("KE_REGISTRY_FILE", (home + "/registry.ini").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
      setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
      setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
      unsetenv("XDG_RUNTIME_DIR");
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      // A desktop's terminal: the messages come in UTF-8.
      setenv("LC_ALL", "C.UTF-8", 1);
      // A killed clerk has no leaks to report; the others end by "Beenden".
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      if (chdir(home.c_str()) != 0) _exit(98);
      std::vector<std::string> all = {
          args.empty() || driven ? std::string(KE_CLERK)
                                 : std::string(KE_CLERK_PROGRAM_DIR) + "/kesa_online25",
          "-o", KE_CLERK_PROGRAM_DIR, "-O", dataDir};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char *> argv;
      for (std::string &a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(99);
    }
    close(to[0]);
    close(from[1]);
    in_ = to[1];
    out_ = from[0];
  }
  ~Clerk() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Clerk(const Clerk &) = delete;
  Clerk &operator=(const Clerk &) = delete;

  // The next line of its output; empty after its end or the time limit.
  std::string line(int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const size_t nl = buf_.find('\n');
      if (nl != std::string::npos) {
        std::string l = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        return l;
      }
      const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            until - std::chrono::steady_clock::now())
                                            .count());
      if (left <= 0 || out_ < 0) return {};
      struct pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) continue;
      char b[4096];
      const ssize_t n = read(out_, b, sizeof b);
      if (n <= 0) return {};
      buf_.append(b, static_cast<size_t>(n));
    }
  }
  std::string ask(const std::string &command) {
    if (!send(command)) return {};
    return line();
  }
  // Gives the command without waiting for its answer (read it with line()).
  bool send(const std::string &command) {
    const std::string l = command + "\n";
    return write(in_, l.data(), l.size()) == static_cast<ssize_t>(l.size());
  }
  // The value of key in a state line.
  static std::string field(const std::string &state, const std::string &key) {
    size_t at = state.find(" " + key + "=");
    if (at != std::string::npos)
      ++at;
    else if (state.compare(0, key.size() + 1, key + "=") == 0)
      at = 0;
    else
      return {};
    const size_t from = at + key.size() + 1;
    const size_t end = key == "caption" ? std::string::npos : state.find(' ', from);
    return state.substr(from, end == std::string::npos ? std::string::npos : end - from);
  }
  // Ends the program as a crash would.
  void kill9() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  // The exit code after "quit", -1 when it did not end by itself in time.
  int waitExit(int seconds = 60) {
    for (int i = 0; i < seconds * 10 && pid_ > 0; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(100000);
    }
    return -1;
  }
  long pid() const { return pid_; }
  std::string errors() const { return ke_read_file(home_ + "/stderr.txt"); }

 private:
  std::string home_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buf_;
};

// The company 100 with its employees and the user "ke", written with the
// program's own writers, and the configuration with the company lock module
// entry lock ("enb" on, "dis" switched off, null: none). 0, or 1 with the
// error lines in *why.
int write_company_files(const std::string &data, std::string *why, const char *lock = "enb") {
  tev_el_estack *st = tev_err_new();
  int rc;
  {
    ke_sample_writer w(data, KE_CLERK_REFERENCE_DIR, KE_CLERK_PROGRAM_DIR);
    rc = w.writeFolders(st) || w.writeCompany(ke_sample_default_company(), st) ||
         w.writeUser({"ke", "Administrator", "", {100}}, st);
  }
  if (rc == 0) {
    auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
    ke_xml_set_text(&c->last_user, "ke");
    if (lock) {
      rc = ke_xml_config_module_enable(c, -1, "fkn_lock");
      auto *m = static_cast<ke_xml_config_module *>(c->module_list->v);
      ke_xml_set_text(&m->val, lock);
    }
    rc = rc ||
         commonWriteXML((data + "/etc/config10.xml").c_str(), c, ke_xml_config_desc,
                        KE_COMMON_READWRITE_PARSE_FKN_CONFIG, TEV_XML2_WR_FL_TMPFILE, st);
    ke_xml_config_free(c);
  }
  if (rc != 0) {
    char *text = tev_err_join(st, "\n");
    *why = text ? text : "";
    tev_free(text);
  }
  tev_err_free(st);
  return rc != 0;
}

// The data directory as the office keeps it: written as above, then shared
// with the office group as a network drive is: its folders and data files
// group-writable, new folders of the group. The reference files in etc keep
// the modes the installation gives them.
bool write_office_data(const std::string &data, gid_t office, std::string *why) {
  const int rc = write_company_files(data, why);
  if (rc != 0) return false;
  std::error_code ec;
  auto share = [&](const fs::path &p) {
    if (chown(p.c_str(), 0, office) != 0) return false;
    struct stat s;
    if (lstat(p.c_str(), &s) != 0) return false;
    if (S_ISDIR(s.st_mode)) return chmod(p.c_str(), (s.st_mode & 07777) | S_ISGID | 0070) == 0;
    const bool reference = p.parent_path() == fs::path(data) / "etc" &&
                           fs::exists(fs::path(KE_CLERK_REFERENCE_DIR) / "etc" / p.filename());
    return reference || chmod(p.c_str(), (s.st_mode & 07777) | 0060) == 0;
  };
  if (!share(data)) return false;
  for (const auto &e : fs::recursive_directory_iterator(data, ec))
    if (!share(e.path())) {
      *why = e.path().string() + ": cannot be shared";
      return false;
    }
  return !ec;
}

// Where the office keeps its data directory: on this computer's disk, or
// on a file server, here a FUSE mount of bindfs, which refuses what NFS and
// SMB shares refuse (every flag of renameat2, link() of a folder) and lets
// the kernel check each account's rights.
enum class Where { Disk, Share };

std::string where_name(const ::testing::TestParamInfo<Where> &info) {
  return info.param == Where::Disk ? "Disk" : "Share";
}

// The office's folder at point: a folder of the test's, or, on a share, the
// mount of a folder beside it. why() says why the share cannot be had here.
class OfficeFolder {
 public:
  OfficeFolder(Where where, const std::string &point) {
    if (where == Where::Share) mount_ = std::make_unique<KeFuseMount>(point + "-store", point);
    fs::create_directories(point);
  }
  std::string why() const {
    return mount_ && !mount_->mounted() ? "on a file server: " + mount_->why() : std::string();
  }

 private:
  std::unique_ptr<KeFuseMount> mount_;
};

// Runs body in a child process of the clerk's user under the umask mask:
// its result, or -1 when the child did not end by itself.
int as_clerk(const ClerkUser &user, mode_t mask, const std::function<int()> &body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!become_clerk(user)) _exit(97);
    umask(mask);
    fflush(nullptr);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The data directory as the first clerk's program writes it, with its own
// writers under its own user (write_company_files). The program decides
// from the top folder (made by the administrator) whether it is shared, as
// at its start; olderVersion writes as a version that kept everything
// private.
int clerk_writes_company(const std::string &data, bool olderVersion = false,
                         const char *lock = "enb") {
  if (!olderVersion) tev_file_share_set_dir(data.c_str(), nullptr);
  std::string why;
  const int rc = write_company_files(data, &why, lock);
  if (rc != 0) fprintf(stderr, "%s\n", why.c_str());
  return rc;
}

// What a data directory holds, to see that nothing changed: every entry
// with its mode, owner, size and time of change.
std::string tree_state(const std::string &dir) {
  std::string out;
  std::error_code ec;
  for (const auto &e : fs::recursive_directory_iterator(dir, ec)) {
    struct stat st;
    if (lstat(e.path().c_str(), &st) != 0) continue;
    out += e.path().string() + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) +
           " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "\n";
  }
  return out;
}

class ClerksDay : public ::testing::TestWithParam<Where> {
 protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "needs root: the two clerks are system users made with useradd";
    for (int i = 0; i < 2; ++i) {
      std::string why;
      ASSERT_TRUE(clerk_user(kClerkNames[i], &users[i], &why)) << kClerkNames[i] << ": " << why;
    }
    chmod(dir.str().c_str(), 0755);
    office = dir.file("office");
    data = office + "/data";
    officeFolder = std::make_unique<OfficeFolder>(GetParam(), office);
    if (!officeFolder->why().empty()) GTEST_SKIP() << officeFolder->why();
    ASSERT_EQ(chown(office.c_str(), 0, users[0].gid), 0);
    chmod(office.c_str(), 02770);
  }
  ClerkUser users[2];
  KeTempDir dir;
  std::unique_ptr<OfficeFolder> officeFolder;  // after dir: unmounted first
  std::string office, data;
};
INSTANTIATE_TEST_SUITE_P(, ClerksDay, ::testing::Values(Where::Disk, Where::Share), where_name);

// The company lock between two clerks of one office group.
class Clerks : public ClerksDay {};
INSTANTIATE_TEST_SUITE_P(, Clerks, ::testing::Values(Where::Disk, Where::Share), where_name);

TEST_P(Clerks, TwoClerksShareADataDirectoryThroughTheCompanyLock) {
  {
    std::string why;
    ASSERT_TRUE(write_office_data(data, users[0].gid, &why)) << why;
  }

  auto first = std::make_unique<Clerk>(users[0], dir.file("clerk1"), data);
  ASSERT_EQ(first->line(), "ready") << first->errors();
  const std::string firstPid = std::to_string(first->pid());
  std::string s = first->ask("state");
  EXPECT_EQ(Clerk::field(s, "fkn"), "100") << s;
  EXPECT_EQ(Clerk::field(s, "locked"), "100") << s;
  EXPECT_EQ(Clerk::field(s, "holder"), firstPid) << s;

  // A backup of the first clerk is writing its archive: the start of the
  // second (not alone on the data directory) leaves it be.
  const std::string writing = data + "/backup/backup-191225-1010.ke2~Ab12Cd";
  ASSERT_TRUE(ke_write_file(writing, "PK"));

  // The second clerk opens the company read-only and sees who holds it.
  Clerk second(users[1], dir.file("clerk2"), data);
  ASSERT_EQ(second.line(), "ready") << second.errors();
  EXPECT_TRUE(fs::exists(writing));
  EXPECT_NE(ke_read_file(data + "/etc/ke.log").find("data directory in use by another program"),
            std::string::npos);
  s = second.ask("state");
  EXPECT_EQ(Clerk::field(s, "fkn"), "100") << s << "\n" << second.errors();
  EXPECT_EQ(Clerk::field(s, "locked"), "0") << s;
  EXPECT_EQ(Clerk::field(s, "holder"), firstPid) << s << "\n" << second.errors();
  EXPECT_EQ(Clerk::field(s, "readonly"), "1") << s;
  EXPECT_NE(s.find("*** schreiben gesperrt **"), std::string::npos) << s;
  EXPECT_EQ(second.ask("enabled on_menu_fkn_unlock"), "1");

  // What the first saves, the second reads after reopening.
  EXPECT_EQ(first->ask("rename Muster und Partner GmbH"), "saved") << first->errors();
  EXPECT_EQ(second.ask("reopen"), "name=Muster und Partner GmbH") << second.errors();

  // No write of the second reaches the company the first holds.
  for (const char *entry : {"on_new_abrechnung", "on_delete_abrechnung", "on_close_abrechnung",
                            "on_delete_firma", "on_fkn_rename", "on_zr_rename"})
    EXPECT_EQ(second.ask(std::string("press ") + entry), "disabled") << entry;
  EXPECT_EQ(second.ask("rename Fremd GmbH"), "refused");
  EXPECT_EQ(first->ask("reopen"), "name=Muster und Partner GmbH");
  EXPECT_EQ(second.ask("reopen"), "name=Muster und Partner GmbH");

  // The first clerk's computer fails: its lock stays until the second lifts it.
  first->kill9();
  first.reset();
  s = second.ask("state");
  EXPECT_EQ(Clerk::field(s, "holder"), firstPid) << s;
  EXPECT_EQ(second.ask("press on_menu_fkn_unlock Ja, Sperre aufheben"), "done")
      << second.errors();
  s = second.ask("state");
  EXPECT_EQ(Clerk::field(s, "holder"), "-1") << s << "\n" << second.errors();
  EXPECT_EQ(s.find("schreiben gesperrt"), std::string::npos) << s;
  // Nothing is lost, and the company is the second's to write now.
  EXPECT_EQ(second.ask("reopen"), "name=Muster und Partner GmbH");
  s = second.ask("state");
  EXPECT_EQ(Clerk::field(s, "holder"), std::to_string(second.pid())) << s;
  EXPECT_EQ(Clerk::field(s, "readonly"), "0") << s;
  EXPECT_EQ(second.ask("rename Muster KG"), "saved") << second.errors();
  EXPECT_EQ(second.ask("reopen"), "name=Muster KG");
  EXPECT_EQ(second.ask("quit"), "bye");
  EXPECT_EQ(second.waitExit(), 0) << second.errors();
  // Its lock went with it.
  EXPECT_FALSE(fs::exists(data + "/spool25/000100/lock"));
}



// The whole day of an office that shares its data directory (the
// administrator opened the top folder to the group, setgid), each clerk
// with the umask 077 of a careful account: what the first makes, the second
// opens, changes, checks and runs, and the first reads the second's change.
// Every file and folder stays the group's.
TEST_P(ClerksDay, SecondClerkWorksOnWhatTheFirstWrote) {
  fs::create_directories(data);
  ASSERT_EQ(chown(data.c_str(), 0, users[0].gid), 0);
  chmod(data.c_str(), 02770);
  ASSERT_EQ(as_clerk(users[0], 077, [&] { return clerk_writes_company(data); }), 0);
  {
    // The first clerk: the new period and a new employee in it.
    Clerk first(users[0], dir.file("clerk1"), data, {}, 077);
    ASSERT_EQ(first.line(), "ready") << first.errors();
    EXPECT_EQ(Clerk::field(first.ask("state"), "fkn"), "100") << first.errors();
    EXPECT_EQ(first.ask("new-period 02/2025"), "made") << first.errors();
    EXPECT_EQ(first.ask("save-employee 3 Neumann 1"), "saved") << first.errors();
    EXPECT_EQ(first.ask("quit"), "bye");
    EXPECT_EQ(first.waitExit(), 0) << first.errors();
  }
  std::vector<std::string> bad = keCrashClosedToGroup(data);
  EXPECT_TRUE(bad.empty()) << bad.size() << " closed to the group, first: " << bad.front();

  {
    // The second clerk opens all of it, changes the employee, checks.
    Clerk second(users[1], dir.file("clerk2"), data, {}, 077);
    ASSERT_EQ(second.line(), "ready") << second.errors();
    const std::string s = second.ask("state");
    EXPECT_EQ(Clerk::field(s, "fkn"), "100") << s << "\n" << second.errors();
    EXPECT_EQ(Clerk::field(s, "readonly"), "0") << s;
    EXPECT_EQ(second.ask("period 02/2025"), "period=02/2025") << second.errors();
    EXPECT_EQ(second.ask("employee 3"), "name=Neumann") << second.errors();
    EXPECT_EQ(second.ask("save-employee 3 Neumann-Kraft"), "saved") << second.errors();
    EXPECT_EQ(second.ask("press on_k_check"), "done") << second.errors();
    EXPECT_EQ(second.ask("quit"), "bye");
    EXPECT_EQ(second.waitExit(), 0) << second.errors();
    EXPECT_EQ(second.errors().find("Ooops"), std::string::npos) << second.errors();
  }
  {
    // Its run of the period, unattended: the package is written.
    const std::string pkg = dir.file("clerk2/run.ke2");
    Clerk run(users[1], dir.file("clerk2"), data, {"-m", "R;100;02/2025;" + pkg}, 077);
    EXPECT_EQ(run.waitExit(), 0) << run.errors();
    EXPECT_TRUE(fs::exists(pkg)) << run.errors();
  }
  bad = keCrashClosedToGroup(data);
  EXPECT_TRUE(bad.empty()) << bad.size() << " closed to the group, first: " << bad.front();

  {
    // The first clerk reads the second one's change.
    Clerk first(users[0], dir.file("clerk1"), data, {}, 077);
    ASSERT_EQ(first.line(), "ready") << first.errors();
    EXPECT_EQ(first.ask("period 02/2025"), "period=02/2025") << first.errors();
    EXPECT_EQ(first.ask("employee 3"), "name=Neumann-Kraft") << first.errors();
    EXPECT_EQ(first.ask("quit"), "bye");
    EXPECT_EQ(first.waitExit(), 0) << first.errors();
  }

  // A company file closed to the group (by hand, say): the second clerk is
  // told which file and which right when the period opens, no internal error.
  const std::string company = data + "/spool25/000100/202502/000000f.xml";
  ASSERT_EQ(chmod(company.c_str(), 0600), 0);
  Clerk second(users[1], dir.file("clerk2"), data, {}, 077);
  ASSERT_EQ(second.line(), "ready") << second.errors();
  second.ask("period 02/2025");
  EXPECT_EQ(second.ask("quit"), "bye");
  second.waitExit();
  const std::string err = second.errors();
  EXPECT_NE(err.find("box: tevqKesaStdDialog: Kein Zugriff auf das Datenverzeichnis "),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Ihnen fehlt das Recht zum Lesen der Datei "
                     "spool25/000100/202502/000000f.xml darin."),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("Ooops"), std::string::npos) << err;
}

// A data directory the first clerk keeps private: the second clerk's start
// and run say which right is missing and what to do, end 1, and change
// nothing; no internal error.
TEST_P(ClerksDay, PrivateDataDirectoryGivesTheSecondClerkTheMissingRight) {
  fs::create_directories(data);
  ASSERT_EQ(chown(data.c_str(), users[0].uid, users[0].gid), 0);
  chmod(data.c_str(), 0700);
  ASSERT_EQ(as_clerk(users[0], 077, [&] { return clerk_writes_company(data); }), 0);
  const std::string before = tree_state(data);
  {
    Clerk second(users[1], dir.file("clerk2"), data, {}, 077);
    EXPECT_EQ(second.line(), "");
    EXPECT_EQ(second.waitExit(), 1) << second.errors();
    const std::string err = second.errors();
    EXPECT_NE(err.find("box: tevqKesaStdDialog: Kein Zugriff auf das Datenverzeichnis "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(tev_text_utf8(
                  "Kein Zugriff auf das Datenverzeichnis\n" + data +
                  ".\nIhnen fehlt das Recht zum Lesen, Schreiben und Öffnen dieses Ordners.")),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(tev_text_utf8("Bitten Sie Ihren Administrator, das Datenverzeichnis für "
                                     "die Gruppe Ihres Büros zum Lesen und Schreiben freizugeben.")),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("Ooops"), std::string::npos) << err;
  }
  {
    const std::string pkg = dir.file("clerk2/run.ke2");
    Clerk run(users[1], dir.file("clerk2"), data, {"-m", "R;100;02/2025;" + pkg}, 077);
    EXPECT_EQ(run.waitExit(), 1) << run.errors();
    EXPECT_NE(run.errors().find("Kein Zugriff auf das Datenverzeichnis\n"), std::string::npos)
        << run.errors();
    EXPECT_EQ(run.errors().find("Ooops"), std::string::npos) << run.errors();
    EXPECT_FALSE(fs::exists(pkg));
  }
  EXPECT_EQ(tree_state(data), before);
  // What the first clerk's program wrote stays its own.
  for (const char *written : {"etc/users10", "spool25"})
    for (const auto &e : fs::recursive_directory_iterator(data + "/" + written))
      if (e.is_regular_file())
        EXPECT_EQ(e.status().permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none)
            << e.path();
  EXPECT_EQ(fs::status(data + "/etc/config10.xml").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// A shared data directory whose user file the first clerk closed (by hand,
// say): nobody can log in on it, so the second clerk's start and its run
// name the file and the missing right and end 1, as for every data
// directory that cannot be used, in every run mode.
TEST_P(ClerksDay, AUserFileClosedToTheClerkEndsEveryStartWith1) {
  fs::create_directories(data);
  ASSERT_EQ(chown(data.c_str(), 0, users[0].gid), 0);
  chmod(data.c_str(), 02770);
  ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(data); }), 0);
  ASSERT_EQ(chmod((data + "/etc/users10/ke.xml").c_str(), 0600), 0);
  const std::string pkg = dir.file("clerk2/run.ke2");
  const std::vector<std::string> modes[] = {{}, {"-m", "R;100;01/2025;" + pkg}};
  for (const std::vector<std::string> &args : modes) {
    SCOPED_TRACE(args.empty() ? "start" : "run mode R");
    Clerk second(users[1], dir.file("clerk2"), data, args, 077);
    if (args.empty()) EXPECT_EQ(second.line(20), "");
    EXPECT_EQ(second.waitExit(20), 1) << second.errors();
    const std::string err = second.errors();
    EXPECT_NE(err.find("Ihnen fehlt das Recht zum Lesen der Datei etc/users10/ke.xml darin."),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("Ooops"), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(pkg));
}

// A shared data directory that an older version wrote private: the second
// clerk cannot start on it and is told why; the first clerk's next start,
// alone on the data directory, opens its own files to the group and names
// in the log the one it cannot change (the second clerk's); then the second
// clerk works.
TEST_P(ClerksDay, StartAloneOpensWhatAnOlderVersionKeptPrivate) {
  fs::create_directories(data);
  ASSERT_EQ(chown(data.c_str(), 0, users[0].gid), 0);
  chmod(data.c_str(), 02770);
  // The umask 007 of the office's accounts: the folders are the group's, the
  // files that older version wrote 0600 whatever the umask.
  ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(data, true); }), 0);
  ASSERT_FALSE(keCrashClosedToGroup(data).empty());
  const std::string strays = data + "/clerk2.txt";
  ASSERT_EQ(as_clerk(users[1], 077, [&] { return ke_write_file(strays, "x") ? 0 : 1; }), 0);
  {
    Clerk second(users[1], dir.file("clerk2"), data, {}, 077);
    EXPECT_EQ(second.line(), "");
    EXPECT_EQ(second.waitExit(), 1) << second.errors();
    EXPECT_NE(
        second.errors().find("box: tevqKesaStdDialog: Kein Zugriff auf das Datenverzeichnis "),
        std::string::npos)
        << second.errors();
    // The file its start could not read.
    EXPECT_NE(second.errors().find(
                  "Ihnen fehlt das Recht zum Lesen der Datei etc/config10.xml darin."),
              std::string::npos)
        << second.errors();
    EXPECT_EQ(second.errors().find("Ooops"), std::string::npos) << second.errors();
  }
  {
    Clerk first(users[0], dir.file("clerk1"), data, {}, 077);
    ASSERT_EQ(first.line(), "ready") << first.errors();
    EXPECT_EQ(first.ask("quit"), "bye");
    EXPECT_EQ(first.waitExit(), 0) << first.errors();
  }
  const std::string log = ke_read_file(data + "/etc/ke.log");
  EXPECT_NE(log.find("files and folders opened to the group"), std::string::npos) << log;
  EXPECT_NE(log.find(strays + " is another user's and closed to the group"), std::string::npos)
      << log;
  std::vector<std::string> bad = keCrashClosedToGroup(data);
  ASSERT_EQ(bad.size(), 1u) << bad.front();
  EXPECT_EQ(bad.front(), "/clerk2.txt 0600");

  Clerk second(users[1], dir.file("clerk2"), data, {}, 077);
  ASSERT_EQ(second.line(), "ready") << second.errors();
  EXPECT_EQ(second.ask("employee 1").compare(0, 5, "name="), 0) << second.errors();
  EXPECT_EQ(second.ask("quit"), "bye");
  EXPECT_EQ(second.waitExit(), 0) << second.errors();
  // Its own start alone opened its file too.
  bad = keCrashClosedToGroup(data);
  EXPECT_TRUE(bad.empty()) << bad.front() << "\n" << second.errors();
}

// Two clerks as useradd makes their accounts: each with a group of its own
// as its primary group, both in the office group beside it.
class ClerksOwnGroups : public ::testing::TestWithParam<Where> {
 protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "needs root: the two clerks are system users made with useradd";
    const char *names[] = {"kesaclerk3", "kesaclerk4"};
    for (int i = 0; i < 2; ++i) {
      std::string why;
      ASSERT_TRUE(clerk_user_own_group(names[i], &users[i], &office, &why)) << names[i] << ": " << why;
    }
    chmod(dir.str().c_str(), 0755);
    officeFolder = std::make_unique<OfficeFolder>(GetParam(), dir.file("office"));
    if (!officeFolder->why().empty()) GTEST_SKIP() << officeFolder->why();
    data = dir.file("office/data");
    fs::create_directories(data);
    ASSERT_EQ(chown(dir.file("office").c_str(), 0, office), 0);
    chmod(dir.file("office").c_str(), 0750);
  }
  // Every entry below the data directory the office group's and open to it.
  std::vector<std::string> notTheOffices() const {
    std::vector<std::string> bad;
    for (const auto &e : fs::recursive_directory_iterator(data)) {
      struct stat st;
      if (lstat(e.path().c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
      const mode_t need = S_ISDIR(st.st_mode) ? 0070 : 0060;
      if (st.st_gid != office || (st.st_mode & need) != need)
        bad.push_back(e.path().string().substr(data.size()));
    }
    return bad;
  }
  ClerkUser users[2];
  gid_t office = 0;
  KeTempDir dir;
  std::unique_ptr<OfficeFolder> officeFolder;  // after dir: unmounted first
  std::string data;
};
INSTANTIATE_TEST_SUITE_P(, ClerksOwnGroups, ::testing::Values(Where::Disk, Where::Share),
                         where_name);

// The second clerk plants links where the first clerk's program writes: the
// log, the data directory's lock, a user file, a period file, the users'
// folder and the backup folder, each pointing at the first clerk's private
// file or folder. The first clerk's program follows none of them: its
// private file and folder stay as they were in content and mode, and the
// program names each link.
TEST_P(ClerksOwnGroups, PlantedLinksLeaveTheFirstClerksFilesAlone) {
  ASSERT_EQ(chown(data.c_str(), 0, office), 0);
  chmod(data.c_str(), 02770);
  const ClerkUser &first = users[0], &second = users[1];
  ASSERT_EQ(as_clerk(first, 007, [&] { return clerk_writes_company(data); }), 0);
  // The first clerk's own: a private file and a private folder (with a file
  // named as a temporary of the atomic writer) in its home.
  const std::string home = dir.file("clerk1"), secret = home + "/secret",
                    priv = home + "/private";
  fs::create_directories(priv);
  ASSERT_TRUE(ke_write_file(secret, "Kontoauszug\n"));
  ASSERT_TRUE(ke_write_file(priv + "/old.ke2~Ab12Cd", "PK"));
  for (const std::string &p : {home, priv, secret, priv + "/old.ke2~Ab12Cd"})
    ASSERT_EQ(chown(p.c_str(), first.uid, first.gid), 0);
  chmod(secret.c_str(), 0600);
  chmod(priv.c_str(), 0700);
  chmod(home.c_str(), 0700);
  auto victim = [&] { return tree_state(home + "/private") + tree_state(secret) + ke_read_file(secret) +
                             std::to_string(fs::status(secret).permissions() == (fs::perms::owner_read | fs::perms::owner_write)) +
                             std::to_string(fs::status(priv).permissions() == fs::perms::owner_all); };
  auto stat_line = [](const std::string &p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 ? std::to_string(st.st_mode) + " " + std::to_string(st.st_size) +
                                            " " + std::to_string(st.st_mtim.tv_nsec)
                                      : std::string("-");
  };
  const std::string before = victim() + stat_line(secret) + stat_line(priv);
  auto plant = [&](const std::string &target, const std::string &at) {
    return as_clerk(second, 007, [&] {
      rename(at.c_str(), (at + ".kept").c_str());
      return symlink(target.c_str(), at.c_str()) == 0 ? 0 : 1;
    });
  };
  auto lift = [&](const std::string &at) {
    return as_clerk(second, 007, [&] {
      unlink(at.c_str());
      return rename((at + ".kept").c_str(), at.c_str()) == 0 || errno == ENOENT ? 0 : 1;
    });
  };
  auto named = [&](const std::string &what, const std::string &at) {
    return what.find("Im Datenverzeichnis steht unter " + at + " ein symbolischer Verweis") !=
           std::string::npos;
  };
  const std::string log = data + "/etc/ke.log", backup = data + "/backup",
                    users10 = data + "/etc/users10", user = users10 + "/ke.xml",
                    lock = data + "/etc/kesa.lock",
                    employee = data + "/spool25/000100/202501/0000030000p.xml";
  fs::create_directories(backup);
  ASSERT_EQ(plant(secret, log), 0);
  ASSERT_EQ(plant(priv, backup), 0);
  {
    // Its start alone: the log and the backup folder's clean-up.
    Clerk one(first, home, data, {}, 007);
    ASSERT_EQ(one.line(), "ready") << one.errors();
    // While it works: a new employee's file and the user file.
    ASSERT_EQ(plant(secret, employee), 0);
    ASSERT_EQ(plant(secret, user), 0);
    const std::string saved = one.ask("save-employee 3 Neumann 1");
    EXPECT_EQ(saved.compare(0, 8, "refused:"), 0) << saved;
    EXPECT_TRUE(named(saved, employee)) << saved;
    EXPECT_EQ(one.ask("quit"), "bye");
    one.waitExit();
    const std::string err = one.errors();
    for (const std::string &at : {log, backup, user}) EXPECT_TRUE(named(err, at)) << at << "\n" << err;
  }
  EXPECT_EQ(victim() + stat_line(secret) + stat_line(priv), before);
  for (const std::string &at : {log, backup, user, employee}) ASSERT_EQ(lift(at), 0) << at;

  ASSERT_EQ(plant(secret, lock), 0);
  {
    // The lock, and the users' folder while it works.
    Clerk one(first, home, data, {}, 007);
    ASSERT_EQ(one.line(), "ready") << one.errors();
    ASSERT_EQ(plant(priv, users10), 0);
    EXPECT_EQ(one.ask("quit"), "bye");
    one.waitExit();
    const std::string err = one.errors();
    for (const std::string &at : {lock, users10}) EXPECT_TRUE(named(err, at)) << at << "\n" << err;
  }
  EXPECT_EQ(victim() + stat_line(secret) + stat_line(priv), before);
  // Nothing stored was lost: the files the links displaced are all there.
  for (const std::string &at : {lock, users10}) ASSERT_EQ(lift(at), 0) << at;
  EXPECT_TRUE(fs::is_regular_file(user));
  EXPECT_EQ(ke_read_file(secret), "Kontoauszug\n");
}

// What another clerk plants where the program reads at its start, at
// opening the company and at opening an employee: a fifo (which a plain
// open waits on for good) and a link to the first clerk's private file.
// Each start comes up or ends within seconds (no wait on the fifo), names
// the entry with its German message, never reaches the internal error, and
// leaves the private file as it was.
TEST_P(ClerksOwnGroups, PlantedFifosAndLinksWhereTheProgramReads) {
  signal(SIGPIPE, SIG_IGN);  // a start that ended takes no more commands
  ASSERT_EQ(chown(data.c_str(), 0, office), 0);
  chmod(data.c_str(), 02770);
  const ClerkUser &first = users[0], &second = users[1];
  ASSERT_EQ(as_clerk(first, 007, [&] { return clerk_writes_company(data); }), 0);
  const std::string home = dir.file("clerk1"), secret = home + "/secret";
  fs::create_directories(home);
  ASSERT_TRUE(ke_write_file(secret, "Kontoauszug\n"));
  for (const std::string &p : {home, secret}) ASSERT_EQ(chown(p.c_str(), first.uid, first.gid), 0);
  chmod(secret.c_str(), 0600);
  chmod(home.c_str(), 0700);
  struct stat before;
  ASSERT_EQ(stat(secret.c_str(), &before), 0);
  const char *const paths[] = {
      "etc/ke.log",                         // the log, at the start
      "etc/config10.xml",                   // the configuration
      "etc/users10/ke.xml",                 // the user file
      "etc/users10/ke.winlist.xml",         // the user's windows
      "spool25/000100/lock",                // the company's lock, at opening it
      "spool25/000100/202501/000000f.xml",  // the period's company file
      "spool25/000100/202501/0000010000p.xml",  // an employee, at opening it
  };
  const struct {
    const char *kind;
    const char *said;  // what the message calls it
  } kinds[] = {{"fifo", "eine Pipe (FIFO)"}, {"link", "ein symbolischer Verweis"}};
  for (const auto &k : kinds) {
    for (const char *rel : paths) {
      SCOPED_TRACE(std::string(k.kind) + " at " + rel);
      const std::string at = data + "/" + rel;
      ASSERT_EQ(as_clerk(second, 007, [&] {
                  rename(at.c_str(), (at + ".kept").c_str());
                  return (strcmp(k.kind, "fifo") == 0 ? mkfifo(at.c_str(), 0660)
                                                      : symlink(secret.c_str(), at.c_str())) == 0
                             ? 0
                             : 1;
                }),
                0);
      std::string said;
      {
        Clerk one(first, home, data, {}, 007);
        if (one.line(20) == "ready") {
          said = one.ask("employee 1");
          one.ask("quit");
        }
        EXPECT_NE(one.waitExit(20), -1) << "still running\n" << one.errors();
        said += "\n" + one.errors();
      }
      EXPECT_NE(said.find("Im Datenverzeichnis steht unter " + at + " " + k.said),
                std::string::npos)
          << said;
      EXPECT_EQ(said.find("Ooops"), std::string::npos) << said;
      ASSERT_EQ(as_clerk(second, 007, [&] {
                  unlink(at.c_str());
                  return rename((at + ".kept").c_str(), at.c_str()) == 0 || errno == ENOENT ? 0 : 1;
                }),
                0);
    }
  }
  struct stat after;
  ASSERT_EQ(stat(secret.c_str(), &after), 0);
  EXPECT_EQ(ke_read_file(secret), "Kontoauszug\n");
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// A file with a second name outside the data directory (a hard link, made
// where fs.protected_hardlinks is off, or by root) at the log and among the
// entries the start's repair would open to the group, with the program run
// as root: it appends to neither, changes the mode and group of neither,
// names the log, and leaves another account's private entry as it is.
TEST_P(ClerksOwnGroups, HardLinksAreLeftAloneByTheProgramRunAsRoot) {
  ASSERT_EQ(chown(data.c_str(), 0, office), 0);
  chmod(data.c_str(), 02770);
  const ClerkUser &first = users[0];
  ASSERT_EQ(as_clerk(first, 007, [&] { return clerk_writes_company(data); }), 0);
  // Files of root's own outside, 0600, and the first clerk's private file
  // inside (closed to the group, as an older version wrote it).
  // Outside the data directory, on its file system (a hard link stays on one).
  const std::string outside = dir.file("office/outside"), log = data + "/etc/ke.log",
                    spare = dir.file("office/outside/spare"), linked = data + "/spool25/linked.txt",
                    clerks = data + "/spool25/clerk1.txt";
  fs::create_directories(outside);
  ASSERT_TRUE(ke_write_file(outside + "/log", "root's own\n"));
  ASSERT_TRUE(ke_write_file(spare, "root's spare\n"));
  for (const std::string &p : {outside + "/log", spare}) chmod(p.c_str(), 0600);
  fs::remove(log);
  ASSERT_EQ(link((outside + "/log").c_str(), log.c_str()), 0);
  ASSERT_EQ(link(spare.c_str(), linked.c_str()), 0);
  ASSERT_EQ(as_clerk(first, 077, [&] { return ke_write_file(clerks, "x") ? 0 : 1; }), 0);
  fs::remove(data + "/etc/kesa.share");  // the repair is due
  auto stat_of = [](const std::string &p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0
               ? std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                     std::to_string(st.st_gid) + " " + std::to_string(st.st_size)
               : std::string("-");
  };
  const std::string before = stat_of(outside + "/log") + stat_of(spare) + stat_of(clerks);
  const ClerkUser root{0, 0, "root"};
  {
    Clerk one(root, dir.file("root"), data, {}, 022);
    ASSERT_EQ(one.line(20), "ready") << one.errors();
    EXPECT_EQ(one.ask("quit"), "bye");
    EXPECT_EQ(one.waitExit(20), 0) << one.errors();
    // The log's refusal is said; the run's lines go to the account's own log.
    const std::string said = one.errors();
    EXPECT_NE(said.find("Im Datenverzeichnis steht unter " + log +
                        " eine Datei mit einem zweiten Namen"),
              std::string::npos)
        << said;
    const std::string own = dir.file("root/cache/kesa/ke.log");
    EXPECT_NE(said.find("Die Meldungen dieses Programms gehen bis dahin in " + own),
              std::string::npos)
        << said;
    const std::string err = ke_read_file(own);
    EXPECT_NE(err.find(linked + " has a second name (a hard link) and is left as it is"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(clerks + " is another user's and closed to the group"), std::string::npos)
        << err;
  }
  EXPECT_EQ(stat_of(outside + "/log") + stat_of(spare) + stat_of(clerks), before);
  EXPECT_EQ(ke_read_file(outside + "/log"), "root's own\n");
  EXPECT_EQ(ke_read_file(spare), "root's spare\n");
}

// An administrator who opened the folders to the office group without the
// setgid bit (chmod -R g+rwX, folders root:office 0770, files root:office),
// clerks with groups of their own: both work through a day, and whatever
// the program makes or replaces stays the office group's. The first start
// finds every folder open to the group and records its repair; the second
// start has nothing to repair and warns of nothing.
TEST_P(ClerksOwnGroups, FoldersWithoutSetgidStayTheOfficeGroups) {
  {
    // Written by the administrator (root, nothing for others), then opened.
    const mode_t mask = umask(077);
    tev_file_share_reset();
    std::string why;
    const int rc = write_company_files(data, &why);
    umask(mask);
    ASSERT_EQ(rc, 0) << why;
  }
  std::string out;
  ASSERT_EQ(ke_run("chown -R root:" + std::string(kOffice) + " '" + data + "' && chmod -R g+rwX '" + data + "'", &out), 0) << out;
  ASSERT_EQ(fs::status(data).permissions() & fs::perms::set_gid, fs::perms::none);
  {
    Clerk one(users[0], dir.file("clerk1"), data, {}, 077);
    ASSERT_EQ(one.line(), "ready") << one.errors();
    EXPECT_EQ(one.ask("save-employee 3 Neumann 1"), "saved") << one.errors();
    EXPECT_EQ(one.ask("rename Muster und Partner GmbH"), "saved") << one.errors();
    EXPECT_EQ(one.ask("quit"), "bye");
    EXPECT_EQ(one.waitExit(), 0) << one.errors();
  }
  const std::string log = data + "/etc/ke.log";
  const std::string firstLog = ke_read_file(log);
  EXPECT_EQ(firstLog.find("closed to the group"), std::string::npos) << firstLog;
  EXPECT_TRUE(fs::is_regular_file(data + "/etc/kesa.share"));
  std::vector<std::string> bad = notTheOffices();
  EXPECT_TRUE(bad.empty()) << bad.size() << " not the office's, first: " << bad.front();
  {
    Clerk two(users[1], dir.file("clerk2"), data, {}, 077);
    ASSERT_EQ(two.line(), "ready") << two.errors();
    EXPECT_EQ(two.ask("reopen"), "name=Muster und Partner GmbH") << two.errors();
    EXPECT_EQ(two.ask("employee 3"), "name=Neumann") << two.errors();
    EXPECT_EQ(two.ask("save-employee 3 Neumann-Kraft"), "saved") << two.errors();
    EXPECT_EQ(two.ask("quit"), "bye");
    EXPECT_EQ(two.waitExit(), 0) << two.errors();
    EXPECT_EQ(two.errors().find("Ooops"), std::string::npos) << two.errors();
  }
  const std::string secondStart = ke_read_file(log).substr(firstLog.size());
  EXPECT_EQ(secondStart.find("shared data directory"), std::string::npos) << secondStart;
  bad = notTheOffices();
  EXPECT_TRUE(bad.empty()) << bad.size() << " not the office's, first: " << bad.front();
}

// An account outside the office group is told so at its start, and ends 1.
TEST_P(ClerksOwnGroups, AnAccountOutsideTheGroupIsToldSo) {
  ASSERT_EQ(chown(data.c_str(), 0, office), 0);
  chmod(data.c_str(), 02770);
  ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(data); }), 0);
  // Another office's account: a group of its own, not in the office group.
  std::string why;
  if (!getpwnam("kesaclerk5"))
    ASSERT_EQ(ke_run("useradd -M -U -d /nonexistent -s /usr/sbin/nologin kesaclerk5 2>&1", &why), 0)
        << why;
  const struct passwd *pw = getpwnam("kesaclerk5");
  ASSERT_NE(pw, nullptr);
  const ClerkUser outsider{pw->pw_uid, pw->pw_gid, "kesaclerk5"};
  chmod(dir.file("office").c_str(), 0755);
  Clerk run(outsider, dir.file("clerk9"), data, {}, 077);
  EXPECT_EQ(run.line(), "");
  EXPECT_EQ(run.waitExit(), 1) << run.errors();
  EXPECT_NE(run.errors().find(tev_text_utf8("gehört dieser Gruppe nicht an.\nBitten Sie Ihren "
                                            "Administrator, Ihr Benutzerkonto in die Gruppe " +
                                            std::string(kOffice) + " aufzunehmen")),
            std::string::npos)
      << run.errors();
  EXPECT_EQ(run.errors().find("Ooops"), std::string::npos) << run.errors();
}

// Two clerks edit the same employee at once, each in the employee window:
// the second changes the street and changes employee (saved), the first,
// whose form still shows the old street, types a telephone number and
// changes employee. With the company lock module switched off the first is
// told in German who changed the employee when, the second's street stays
// on disk and the first's number stays in the form (reloaded over the
// second's version) and is saved at the next change of employee. With the
// module never switched (on in a shared data directory) the second works
// read-only, and the first's save goes through.
TEST_P(ClerksDay, TwoClerksEditingOneEmployeeLoseNothing) {
  struct Case {
    const char *lock;  // the module's entry, null: none
    bool locked;
  } cases[] = {{"dis", false}, {nullptr, true}};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lock ? c.lock : "no entry");
    const std::string d = data + std::to_string(++n);
    fs::create_directories(d);
    ASSERT_EQ(chown(d.c_str(), 0, users[0].gid), 0);
    chmod(d.c_str(), 02770);
    ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(d, false, c.lock); }), 0);
    Clerk first(users[0], dir.file("clerk1-" + std::to_string(n)), d, {}, 007);
    ASSERT_EQ(first.line(), "ready") << first.errors();
    Clerk second(users[1], dir.file("clerk2-" + std::to_string(n)), d, {}, 007);
    ASSERT_EQ(second.line(), "ready") << second.errors();
    const std::string s = second.ask("state");
    EXPECT_EQ(Clerk::field(s, "readonly"), c.locked ? "1" : "0") << s;
    EXPECT_EQ(s.find("*** schreiben gesperrt **") != std::string::npos, c.locked) << s;

    for (Clerk *k : {&first, &second}) {
      ASSERT_EQ(k->ask("press on_edit_personal"), "done") << k->errors();
      EXPECT_EQ(k->ask("pers-select 2"), "pnr=2 box=-") << k->errors();
      EXPECT_EQ(k->ask("pers-select 1"), "pnr=1 box=-") << k->errors();
      EXPECT_EQ(k->ask("pers-field :le_str"), "text=Sendlinger Str. 12");
    }
    const std::string typed = second.ask("pers-type :le_str Neue Str. 2");
    EXPECT_EQ(typed, c.locked ? "disabled" : "typed");
    EXPECT_EQ(second.ask("pers-select 2"), "pnr=2 box=-") << second.errors();
    EXPECT_EQ(first.ask("pers-type :le_tel 089 1234"), "typed");
    if (c.locked) {
      EXPECT_EQ(first.ask("pers-select 2"), "pnr=2 box=-") << first.errors();
      EXPECT_EQ(second.ask("pers-stored 1"), "str=Sendlinger Str. 12 tel=089 1234");
    } else {
      ASSERT_EQ(first.ask("answer Neu laden, Eingaben behalten"), "ok");
      const std::string asked = first.ask("pers-select 2");
      EXPECT_EQ(asked.compare(0, 10, "pnr=1 box="), 0) << asked;
      EXPECT_NE(asked.find("000001 Mustermann, Max"), std::string::npos) << asked;
      EXPECT_NE(asked.find("in einem anderen Programm ge\xe4ndert, von Benutzer \"kesaclerk2\" am "),
                std::string::npos)
          << asked;
      // The second clerk's version on disk, the first's number in its form.
      EXPECT_EQ(first.ask("pers-stored 1"), "str=Neue Str. 2 tel=");
      EXPECT_EQ(first.ask("pers-field :le_str"), "text=Neue Str. 2");
      EXPECT_EQ(first.ask("pers-field :le_tel"), "text=089 1234");
      EXPECT_EQ(first.ask("pers-select 2"), "pnr=2 box=-") << first.errors();
      EXPECT_EQ(second.ask("pers-stored 1"), "str=Neue Str. 2 tel=089 1234");
    }
    // Both end as a clerk does, with the employee window open.
    for (Clerk *k : {&first, &second}) {
      EXPECT_EQ(k->ask("quit"), "bye") << k->errors();
      EXPECT_EQ(k->waitExit(), 0) << k->errors();
    }
  }
}

// Two clerks create one employee number at the same moment (a copy of
// employee 1 as number 7), with the company lock module switched off and
// in force: exactly one employee 7 is made, the other clerk is told that
// another program made it and by whom, and the file is the winner's.
TEST_P(ClerksDay, TwoClerksCreatingOneEmployeeNumberOneIsTold) {
  struct Case {
    const char *lock;  // the module's entry, null: none (on)
  } cases[] = {{"dis"}, {nullptr}};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lock ? c.lock : "no entry");
    const std::string d = data + "-new" + std::to_string(++n);
    fs::create_directories(d);
    ASSERT_EQ(chown(d.c_str(), 0, users[0].gid), 0);
    chmod(d.c_str(), 02770);
    ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(d, false, c.lock); }), 0);
    Clerk first(users[0], dir.file("new1-" + std::to_string(n)), d, {}, 007);
    ASSERT_EQ(first.line(), "ready") << first.errors();
    Clerk second(users[1], dir.file("new2-" + std::to_string(n)), d, {}, 007);
    ASSERT_EQ(second.line(), "ready") << second.errors();
    ASSERT_TRUE(first.send("save-employee 7 Erster 1"));
    ASSERT_TRUE(second.send("save-employee 7 Zweiter 1"));
    const std::string a = first.line(), b = second.line();
    ASSERT_TRUE((a == "saved") != (b == "saved")) << a << "\n" << b;
    const bool firstWon = a == "saved";
    const std::string &lost = firstWon ? b : a;
    EXPECT_NE(lost.find(std::string("in einem anderen Programm angelegt (von Benutzer \"") +
                        kClerkNames[firstWon ? 0 : 1] + "\" am "),
              std::string::npos)
        << lost;
    EXPECT_EQ(first.ask("employee 7"), firstWon ? "name=Erster" : "name=Zweiter");
    for (Clerk *k : {&first, &second}) {
      EXPECT_EQ(k->ask("quit"), "bye") << k->errors();
      EXPECT_EQ(k->waitExit(), 0) << k->errors();
    }
  }
}

// The file system gives a later version the inode of the version read and,
// with its coarse times, the same time (ext4 reuses inodes; a network
// share keeps seconds): the second clerk saves the employee with a name of
// the same length, and that version comes to lie in the inode of the
// version the first clerk read, with its time. The first clerk's save is
// refused all the same (the bytes differ), the second's name stays, and the
// first's telephone number stays in the form.
TEST_P(ClerksDay, ASameSizeRewriteWithTheTimeOfTheVersionReadIsAConflict) {
  const std::string d = data + "-racy";
  fs::create_directories(d);
  ASSERT_EQ(chown(d.c_str(), 0, users[0].gid), 0);
  chmod(d.c_str(), 02770);
  ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(d, false, "dis"); }), 0);
  Clerk first(users[0], dir.file("racy1"), d, {}, 007);
  ASSERT_EQ(first.line(), "ready") << first.errors();
  Clerk second(users[1], dir.file("racy2"), d, {}, 007);
  ASSERT_EQ(second.line(), "ready") << second.errors();
  // The version the first clerk reads, written by the second's program.
  ASSERT_EQ(second.ask("save-employee 1 Mustermann"), "saved") << second.errors();
  const std::string path = d + "/spool25/000100/202501/0000010000p.xml";
  struct stat read;
  ASSERT_EQ(stat(path.c_str(), &read), 0);
  ASSERT_EQ(first.ask("press on_edit_personal"), "done") << first.errors();
  EXPECT_EQ(first.ask("pers-select 2"), "pnr=2 box=-") << first.errors();
  EXPECT_EQ(first.ask("pers-select 1"), "pnr=1 box=-") << first.errors();

  // The inode read kept aside (moved, so that every file keeps one name),
  // a copy of it in its place, the second clerk's new version written.
  const std::string keep = path + ".keep";
  ASSERT_EQ(rename(path.c_str(), keep.c_str()), 0);
  {
    const std::string bytes = ke_read_file(keep);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(fchown(fd, read.st_uid, read.st_gid), 0);
    ASSERT_EQ(fchmod(fd, read.st_mode & 07777), 0);
    const struct timespec times[2] = {read.st_atim, read.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
  }
  ASSERT_EQ(second.ask("save-employee 1 Musterfrau"), "saved") << second.errors();
  const std::string theirs = ke_read_file(path);
  ASSERT_EQ(static_cast<off_t>(theirs.size()), read.st_size);
  {
    const int fd = open(keep.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, theirs.data(), theirs.size(), 0), static_cast<ssize_t>(theirs.size()));
    const struct timespec times[2] = {read.st_atim, read.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
  }
  ASSERT_EQ(rename(keep.c_str(), path.c_str()), 0);
  struct stat now;
  ASSERT_EQ(stat(path.c_str(), &now), 0);
  ASSERT_TRUE(now.st_ino == read.st_ino && now.st_size == read.st_size &&
              now.st_mtim.tv_sec == read.st_mtim.tv_sec &&
              now.st_mtim.tv_nsec == read.st_mtim.tv_nsec);

  EXPECT_EQ(first.ask("pers-type :le_tel 089 1234"), "typed");
  ASSERT_EQ(first.ask("answer Neu laden, Eingaben behalten"), "ok");
  const std::string asked = first.ask("pers-select 2");
  EXPECT_NE(asked.find("in einem anderen Programm ge\xe4ndert, von Benutzer \"kesaclerk2\" am "),
            std::string::npos)
      << asked;
  EXPECT_EQ(first.ask("employee 1"), "name=Musterfrau");
  EXPECT_EQ(first.ask("pers-field :le_tel"), "text=089 1234");
  for (Clerk *k : {&first, &second}) {
    EXPECT_EQ(k->ask("quit"), "bye") << k->errors();
    EXPECT_EQ(k->waitExit(), 0) << k->errors();
  }
}

}  // namespace

namespace {

// Two clerks start run mode E of one new company number at the same moment,
// round after round: each start comes up on the company or is told in a box
// that the other clerk's program made it meanwhile and by whom, never the
// internal error; the company stands whole (its period, its company file,
// which the first clerk then opens), and nothing that a program built for it
// is left beside it.
TEST_P(ClerksDay, TwoClerksMakingOneNewCompanyInRunModeE) {
  fs::create_directories(data);
  ASSERT_EQ(chown(data.c_str(), 0, users[0].gid), 0);
  chmod(data.c_str(), 02770);
  ASSERT_EQ(as_clerk(users[0], 007, [&] { return clerk_writes_company(data, false, "dis"); }), 0);
  signal(SIGPIPE, SIG_IGN);
  int told = 0;
  for (int round = 0; round < 5; ++round) {
    const std::string fkn = std::to_string(101 + round);
    SCOPED_TRACE("company " + fkn);
    const std::vector<std::string> args = {"-m", "E;" + fkn + ";01/2025"};
    Clerk one(users[0], dir.file("new1-" + fkn), data, args, 007, true);
    Clerk two(users[1], dir.file("new2-" + fkn), data, args, 007, true);
    for (Clerk *k : {&one, &two}) {
      const std::string first = k->line(60);
      const std::string err = k->errors();
      if (first == "ready") {
        EXPECT_EQ(k->ask("quit"), "bye") << err;
        EXPECT_EQ(k->waitExit(), 0) << k->errors();
      } else {
        ++told;
        EXPECT_EQ(k->waitExit(), 1) << err;
        EXPECT_NE(err.find("box: tevqKesaStdDialog: Im Datenverzeichnis hat ein anderes Programm "
                           "gearbeitet"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("Die Firma 000" + fkn +
                           " wurde inzwischen in einem anderen Programm angelegt (von Benutzer "
                           "\"kesaclerk"),
                  std::string::npos)
            << err;
      }
      EXPECT_EQ(k->errors().find("Ooops"), std::string::npos) << k->errors();
    }
    const std::string company = data + "/spool25/000" + fkn;
    EXPECT_TRUE(fs::is_regular_file(company + "/202501/000000f.xml"));
    EXPECT_TRUE(fs::is_regular_file(company + "/202501/info.xml"));
    for (const auto &e : fs::directory_iterator(data + "/spool25"))
      EXPECT_TRUE(e.is_directory() && e.path().filename().string().size() == 6) << e.path();
  }
  std::cout << "[ NOTE     ] " << told << " of 10 starts were told that the other clerk's program "
            << "made the company\n";
  // What either made, the first clerk opens.
  Clerk first(users[0], dir.file("new1-after"), data, {"-m", "E;101;01/2025"}, 007, true);
  ASSERT_EQ(first.line(), "ready") << first.errors();
  EXPECT_EQ(Clerk::field(first.ask("state"), "fkn"), "101");
  EXPECT_EQ(first.ask("quit"), "bye");
  EXPECT_EQ(first.waitExit(), 0) << first.errors();
}

}  // namespace

namespace {

// What another clerk plants in the data directory where the first clerk's
// program reads, writes or walks: each start comes up or ends within
// seconds, names the entry with its German message (a user file that
// cannot be read ends the start with exit code 1 before any login), and
// never shows the internal error; what was planted, and the first clerk's
// private file, stay as they were.
TEST_P(ClerksOwnGroups, EveryRefusalIsNamedNeverTheInternalError) {
  signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(chown(data.c_str(), 0, office), 0);
  chmod(data.c_str(), 02770);
  const ClerkUser &first = users[0], &second = users[1];
  ASSERT_EQ(as_clerk(first, 007, [&] { return clerk_writes_company(data); }), 0);
  const std::string home = dir.file("clerk1"), secret = home + "/secret",
                    outside = dir.file("office/outside");
  fs::create_directories(home);
  fs::create_directories(outside);
  ASSERT_TRUE(ke_write_file(secret, "Kontoauszug\n"));
  ASSERT_TRUE(ke_write_file(outside + "/spare", "the second clerk's own\n"));
  for (const std::string &p : {home, secret}) ASSERT_EQ(chown(p.c_str(), first.uid, first.gid), 0);
  ASSERT_EQ(chown(outside.c_str(), second.uid, second.gid), 0);
  ASSERT_EQ(chown((outside + "/spare").c_str(), second.uid, second.gid), 0);
  chmod(secret.c_str(), 0600);
  chmod(home.c_str(), 0700);
  enum Kind { kLink, kFifo, kClosedFifo, kSocket, kFolder, kHardLink, kClosedFile };
  const char *said[] = {"ein symbolischer Verweis", "eine Pipe (FIFO)", "eine Pipe (FIFO)",
                        "ein Socket", "ein Ordner", "eine Datei mit einem zweiten Namen", ""};
  // Plants kind at rel as the second clerk (the entry there kept aside).
  auto plant = [&](const std::string &rel, Kind kind) {
    const std::string at = data + "/" + rel;
    return as_clerk(second, 007, [&] {
      rename(at.c_str(), (at + ".kept").c_str());
      switch (kind) {
        case kLink: return symlink(home.c_str(), at.c_str()) == 0 ? 0 : 1;
        case kFifo: return mkfifo(at.c_str(), 0660) == 0 ? 0 : 1;
        case kClosedFifo: return mkfifo(at.c_str(), 0600) == 0 ? 0 : 1;
        case kFolder: return mkdir(at.c_str(), 0770) == 0 ? 0 : 1;
        case kHardLink: return link((outside + "/spare").c_str(), at.c_str()) == 0 ? 0 : 1;
        case kClosedFile: {
          const int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
          return fd >= 0 && close(fd) == 0 ? 0 : 1;
        }
        case kSocket: {
          const int s = socket(AF_UNIX, SOCK_STREAM, 0);
          struct sockaddr_un addr {};
          addr.sun_family = AF_UNIX;
          snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
          const int rc = s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
          if (s >= 0) close(s);
          return rc && chmod(at.c_str(), 0600) == 0 ? 0 : 1;
        }
      }
      return 1;
    });
  };
  auto lift = [&](const std::string &rel) {
    const std::string at = data + "/" + rel;
    return as_clerk(second, 007, [&] {
      std::error_code ec;
      fs::remove(at, ec);
      return rename((at + ".kept").c_str(), at.c_str()) == 0 || errno == ENOENT ? 0 : 1;
    });
  };
  const struct {
    const char *rel;
    Kind kind;
    bool endsStart;  // the start ends with exit code 1 before any login
  } cases[] = {
      {"etc/ke.log", kHardLink, false},    {"etc/ke.log", kClosedFile, false},
      {"etc/ke.log", kSocket, false},      {"etc/ke.log", kFolder, false},
      {"etc/ke.log", kClosedFifo, false},  {"etc/users10/ke.xml", kFifo, true},
      {"etc/users10/ke.xml", kLink, true}, {"etc/users10/ke.xml", kSocket, true},
      {"etc/users10/ke.xml", kFolder, true}, {"etc/users10/ke.keyring.xml", kLink, true},
      {"etc/config10.xml", kClosedFifo, false}, {"spool25/000100/202501/000000f.xml", kSocket, false},
      {"etc/users10", kLink, true},         {"tmp", kLink, false},
      {"mail", kLink, false},               {"spool25/000100/202501", kLink, false},
      {"spool25/000100", kLink, false},     {"spool25", kLink, false},
      {"etc/kesa.share", kLink, false},     {"etc/kesa.share", kFifo, false},
  };
  const std::string before = ke_read_file(secret);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.rel) + " " + std::to_string(c.kind));
    if (std::string(c.rel) == "etc/kesa.share") fs::remove(data + "/etc/kesa.share");  // repair due
    ASSERT_EQ(plant(c.rel, c.kind), 0);
    std::string shown;
    {
      Clerk one(first, home, data, {}, 007);
      const std::string ready = one.line(20);
      if (ready == "ready") {
        shown = one.ask("employee 1");
        one.ask("quit");
      }
      const int code = one.waitExit(20);
      EXPECT_NE(code, -1) << "still running\n" << one.errors();
      if (c.endsStart) {
        EXPECT_EQ(ready, "");
        EXPECT_EQ(code, 1) << one.errors();
        EXPECT_EQ(one.errors().find("box: tevqKesaLogin"), std::string::npos) << one.errors();
      }
      shown += "\n" + one.errors();
    }
    const std::string at = data + "/" + c.rel;
    if (c.kind == kClosedFile) {
      EXPECT_NE(shown.find(at), std::string::npos) << shown;
    } else {
      EXPECT_NE(shown.find("Im Datenverzeichnis steht unter " + at + " " + said[c.kind]),
                std::string::npos)
          << shown;
    }
    EXPECT_EQ(shown.find("Ooops"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("interner Fehler"), std::string::npos) << shown;
    ASSERT_EQ(lift(c.rel), 0);
  }
  // A run mode prints the message that names the entry, and no internal
  // error beside it.
  const std::string company = "spool25/000100/202501/000000f.xml";
  ASSERT_EQ(plant(company, kLink), 0);
  {
    const std::string pkg = home + "/run.ke2";
    Clerk run(first, home, data, {"-m", "R;100;01/2025;" + pkg}, 007);
    EXPECT_EQ(run.waitExit(20), 1) << run.errors();
    EXPECT_NE(run.errors().find("Im Datenverzeichnis steht unter " + data + "/" + company + " " +
                                said[kLink]),
              std::string::npos)
        << run.errors();
    EXPECT_EQ(run.errors().find("Ooops"), std::string::npos) << run.errors();
  }
  ASSERT_EQ(lift(company), 0);
  // A reference file with a second name while a colleague's file in
  // etc/hilfe is closed to this clerk: the cause named is the reference
  // file, not the closed file.
  ASSERT_EQ(as_clerk(second, 077, [&] {
              fs::create_directories(data + "/etc/hilfe");
              return ke_write_file(data + "/etc/hilfe/notiz.txt", "x") ? 0 : 1;
            }),
            0);
  ASSERT_EQ(plant("etc/skr03.xml", kHardLink), 0);
  {
    Clerk one(first, home, data, {}, 007);
    if (one.line(20) == "ready") one.ask("quit");
    EXPECT_NE(one.waitExit(20), -1) << one.errors();
    const std::string err = one.errors();
    EXPECT_NE(err.find("Im Datenverzeichnis steht unter " + data + "/etc/skr03.xml " +
                       said[kHardLink]),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("etc/hilfe/notiz.txt"), std::string::npos) << err;
    EXPECT_EQ(err.find("Ooops"), std::string::npos) << err;
  }
  ASSERT_EQ(lift("etc/skr03.xml"), 0);
  EXPECT_EQ(ke_read_file(secret), before);
  EXPECT_EQ(ke_read_file(outside + "/spare"), "the second clerk's own\n");
}

}  // namespace
