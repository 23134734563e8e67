// The package's maintainer scripts on an office's machine, run by dpkg in a
// scratch root (--root; the scripts run without a chroot, below DPKG_ROOT).
// Small packages stand for the program: the earlier layout (25.0.4, the
// installation settings a plain file of the program folder, as that package
// shipped them) and this build's (its version, conffiles and maintainer
// scripts, the conffile /etc/kesa/kesa.ini and the program folder's link to
// it). Each way an office gets from the one to the other keeps the
// administrator's settings: their text, mode and group, and dpkg's record of
// them (dpkg --verify).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ke_tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string kVerifyEdited = "??5?????? c /etc/kesa/kesa.ini\n";
const std::string kProgramFolderSettings = "usr/lib/kesa/etc/kesa.ini";

// What an administrator wrote into the settings.
const std::string kEdited =
    "[services]\nUPDATE_SERVER=https://update.buero.example\n"
    "[crypt]\nCONFIG_PASSPHRASE=0123456789abcdef0123456789abcdef\n";
const std::string kEditedLater = kEdited + "[transfer]\nCONNECT_TIMEOUT=60000\n";

// A group other than the test's own for settings of mode 0640: any number
// for root, else one of the test's further groups (its own when it has none).
gid_t ke_pkg_other_group() {
  if (geteuid() == 0) return 4242;
  std::vector<gid_t> groups(static_cast<size_t>(getgroups(0, nullptr)) + 1);
  const int n = getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < n; i++)
    if (groups[static_cast<size_t>(i)] != getegid()) return groups[static_cast<size_t>(i)];
  return getegid();
}

struct KeFileState {
  std::string text;
  unsigned mode = 0;
  gid_t gid = 0;
};

KeFileState ke_pkg_state(const std::string &path) {
  KeFileState s;
  struct stat sb;
  if (stat(path.c_str(), &sb) != 0) return s;
  s.text = ke_read_file(path);
  s.mode = sb.st_mode & 07777;
  s.gid = sb.st_gid;
  return s;
}

// A staged tree (files below dir, DEBIAN with control and scripts) built
// into a package with md5sums of its plain files, as the Debian tools make
// them (conffiles left out).
void ke_pkg_build(const std::string &dir, const std::string &deb) {
  std::string out;
  ASSERT_EQ(ke_run("cd " + ke_shell_quote(dir) +
                       " && find . -path ./DEBIAN -prune -o -path ./etc -prune -o -type f -print"
                       " | sed 's|^\\./||' | sort | xargs -r md5sum > DEBIAN/md5sums"
                       " && dpkg-deb --root-owner-group -Znone --build . " + ke_shell_quote(deb) +
                       " 2>&1",
                   &out),
            0)
      << out;
}

void ke_pkg_control(const std::string &dir, const std::string &name, const std::string &version,
                    const std::string &more = "") {
  ASSERT_TRUE(ke_write_file(dir + "/DEBIAN/control",
                            "Package: " + name + "\nVersion: " + version +
                                "\nArchitecture: all\nMaintainer: KesaOnline "
                                "<support@kesa-online.de>\n" +
                                more + "Description: stand-in of a package\n"));
}

void ke_pkg_file(const std::string &path, const std::string &text, fs::perms mode) {
  ASSERT_TRUE(ke_write_file(path, text));
  fs::permissions(path, mode);
}

constexpr fs::perms kFile = fs::perms::owner_read | fs::perms::owner_write |
                            fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kProgram = kFile | fs::perms::owner_exec | fs::perms::group_exec |
                               fs::perms::others_exec;

// One scratch machine: dpkg's database and the files below one root.
class KePkgRoot {
 public:
  KePkgRoot() {
    for (const char *d : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "etc"})
      fs::create_directories(file(d));
    ke_write_file(file("var/lib/dpkg/status"), "");
  }
  std::string file(const std::string &rel) const { return dir_.file("root/" + rel); }
  std::string conf() const { return file("etc/kesa/kesa.ini"); }
  std::string earlierSettings() const { return file(kProgramFolderSettings); }

  // dpkg on the scratch root, with no terminal to ask on; its exit code.
  int dpkg(const std::string &what, std::string *out = nullptr) {
    std::string o;
    const int rc = ke_run("PATH=/usr/sbin:/sbin:$PATH dpkg --root=" + ke_shell_quote(file("")) +
                              " --force-not-root --force-script-chrootless --force-unsafe-io"
                              " --log=/dev/null " + what + " </dev/null 2>&1",
                          &o);
    log += "$ dpkg " + what + "\n" + o;
    if (out) *out = o;
    return rc;
  }
  // dpkg -i of the named packages of the suite.
  int install(std::initializer_list<const char *> names, std::string *out = nullptr);
  std::string verify() {
    std::string out;
    dpkg("--verify kesa", &out);
    return out;
  }
  // The package's state and version, "ii 25.0.4" for an installed one.
  std::string status() {
    std::string out;
    ke_run("dpkg-query --admindir=" + ke_shell_quote(file("var/lib/dpkg")) +
               " -W -f '${db:Status-Abbrev}${Version}' kesa 2>/dev/null",
           &out);
    return out;
  }

  // Settings the administrator wrote, of mode 0640 and another group.
  void editProtected(const std::string &path, const std::string &text) {
    ASSERT_TRUE(ke_write_file(path, text));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
  }
  // The administrator's settings elsewhere, the program folder's file a
  // link to them.
  void linkTo(const std::string &target, const std::string &text) {
    editProtected(file(target.substr(1)), text);
    fs::remove(earlierSettings());
    fs::create_symlink(target, earlierSettings());
  }

  // The earlier package installed, its settings as they came.
  void earlierInstalled();
  // The conffile and dpkg's view of it after a way that ended with the
  // package configured; nothing of the scripts' own is left.
  void expectConfigured(const KeFileState &want, const std::string &verified);

  const gid_t group = ke_pkg_other_group();
  std::string log;  // the dpkg runs, for failure messages

 private:
  KeTempDir dir_;
};

class PackageSettings : public ::testing::Test {
 public:
  // The packages, built once.
  static void SetUpTestSuite() {
    debs_ = new KeTempDir;
    const std::string program = "#!/bin/sh\nexit 0\n";
    const std::string menu = ke_read_file(KE_SOURCE_DIR "/resources/linux/kesa_online25.desktop");

    // The earlier layout: no conffile, no maintainer scripts.
    const std::string earlier = debs_->file("earlier");
    ke_pkg_control(earlier, "kesa", "25.0.4");
    ke_pkg_file(earlier + "/usr/lib/kesa/kesa_online25", program, kProgram);
    ke_pkg_file(earlier + "/" + kProgramFolderSettings, earlierShipped(), kFile);
    ke_pkg_build(earlier, deb("earlier"));

    // This build's layout, with the package's conffiles and scripts; it
    // depends on a package that stands for the libraries the program needs.
    const std::string current = debs_->file("current");
    ke_pkg_control(current, "kesa", KE_PACKAGE_VERSION, "Depends: kesa-test-libs\n");
    ASSERT_TRUE(ke_write_file(current + "/DEBIAN/conffiles",
                              ke_read_file(KE_PACKAGE_DIR "/conffiles")));
    for (const char *script : {"preinst", "postinst", "postrm"})
      ke_pkg_file(current + "/DEBIAN/" + script,
                  ke_read_file(std::string(KE_PACKAGE_DIR "/") + script), kProgram);
    ke_pkg_file(current + "/etc/kesa/kesa.ini", shipped(), kFile);
    ke_pkg_file(current + "/usr/lib/kesa/kesa_online25", program, kProgram);
    ke_pkg_file(current + "/usr/share/applications/kesa_online25.desktop", menu, kFile);
    fs::create_directories(current + "/usr/lib/kesa/etc");
    fs::create_symlink("/etc/kesa/kesa.ini", current + "/" + kProgramFolderSettings);
    ke_pkg_build(current, deb("current"));

    const std::string libs = debs_->file("libs");
    ke_pkg_control(libs, "kesa-test-libs", "1.0");
    ke_pkg_file(libs + "/usr/share/doc/kesa-test-libs/README", "libraries\n", kFile);
    ke_pkg_build(libs, deb("libs"));

    // Another package with the program's menu entry: this build's package
    // cannot be unpacked beside it.
    const std::string clash = debs_->file("clash");
    ke_pkg_control(clash, "kesa-menu", "1.0");
    ke_pkg_file(clash + "/usr/share/applications/kesa_online25.desktop", menu, kFile);
    ke_pkg_build(clash, deb("clash"));
  }
  static void TearDownTestSuite() {
    delete debs_;
    debs_ = nullptr;
  }
  static std::string deb(const std::string &name) { return debs_->file(name + ".deb"); }
  static std::string shipped() { return ke_read_file(KE_SOURCE_DIR "/resources/linux/kesa.ini"); }
  static std::string earlierShipped() { return ke_read_file(KE_TEST_DATA_DIR "/kesa-25.0.4.ini"); }

 private:
  static KeTempDir *debs_;
};

KeTempDir *PackageSettings::debs_ = nullptr;

int KePkgRoot::install(std::initializer_list<const char *> names, std::string *out) {
  std::string args = "-i";
  for (const char *n : names) args += " " + ke_shell_quote(PackageSettings::deb(n));
  return dpkg(args, out);
}

void KePkgRoot::earlierInstalled() {
  ASSERT_EQ(install({"libs", "earlier"}), 0) << log;
  ASSERT_EQ(ke_read_file(earlierSettings()), PackageSettings::earlierShipped());
}

void KePkgRoot::expectConfigured(const KeFileState &want, const std::string &verified) {
  EXPECT_EQ(status(), "ii " KE_PACKAGE_VERSION) << log;
  const KeFileState got = ke_pkg_state(conf());
  EXPECT_EQ(got.text, want.text) << log;
  EXPECT_EQ(got.mode, want.mode);
  EXPECT_EQ(got.gid, want.gid);
  EXPECT_EQ(verify(), verified) << log;
  std::error_code ec;
  EXPECT_EQ(fs::read_symlink(earlierSettings(), ec).string(), "/etc/kesa/kesa.ini");
  for (const char *left : {"kesa.ini.dpkg-kesa-made", "kesa.ini.dpkg-kesa-tmp"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(file(std::string("etc/kesa/") + left)))) << left;
}

const std::string kLinked = "/srv/kesa/kesa.ini";
const std::string kTaken = "; Taken over from " + kLinked +
                           ", which /usr/lib/kesa/etc/kesa.ini linked to,\n"
                           "; when the settings moved to /etc/kesa/kesa.ini.\n";

// The package's version is above the earlier layout's, so that apt and dpkg
// see an upgrade and a repair by the package is possible.
TEST_F(PackageSettings, VersionIsAboveTheEarlierLayout) {
  EXPECT_EQ(ke_run("dpkg --compare-versions '" KE_PACKAGE_VERSION "' gt 25.0.4"), 0);
}

// An upgrade from the earlier layout: unchanged settings give way to the
// package's conffile; changed ones (text, mode, a link in their place) are
// kept as the administrator's, with the package's version beside them.
TEST_F(PackageSettings, UpgradeFromTheProgramFolderKeepsTheAdministratorsSettings) {
  const gid_t own = getegid();
  struct Case {
    const char *what;
    std::function<void(KePkgRoot &)> edit;
    std::function<KeFileState(const KePkgRoot &)> want;
    std::string said;  // a line of the upgrade's output
  };
  const Case cases[] = {
      {"unchanged", nullptr, [&](const KePkgRoot &) { return KeFileState{shipped(), 0644, own}; },
       ""},
      {"text changed",
       [](KePkgRoot &r) { ASSERT_TRUE(ke_write_file(r.earlierSettings(), kEdited)); },
       [&](const KePkgRoot &) { return KeFileState{kEdited, 0644, own}; },
       "the settings of /usr/lib/kesa/etc/kesa.ini are now /etc/kesa/kesa.ini"},
      {"text changed, mode 0640 and another group",
       [](KePkgRoot &r) { r.editProtected(r.earlierSettings(), kEdited); },
       [](const KePkgRoot &r) { return KeFileState{kEdited, 0640, r.group}; }, ""},
      {"text as shipped, mode 0600",
       [](KePkgRoot &r) { ASSERT_EQ(chmod(r.earlierSettings().c_str(), 0600), 0); },
       [&](const KePkgRoot &) { return KeFileState{earlierShipped(), 0600, own}; }, ""},
      {"a link to settings elsewhere", [](KePkgRoot &r) { r.linkTo(kLinked, kEdited); },
       [](const KePkgRoot &r) { return KeFileState{kTaken + kEdited, 0640, r.group}; },
       "/usr/lib/kesa/etc/kesa.ini was a link to " + kLinked},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    KePkgRoot r;
    r.earlierInstalled();
    if (c.edit) c.edit(r);
    const std::string verified = c.edit ? kVerifyEdited : "";
    ASSERT_EQ(r.install({"current"}), 0) << r.log;
    r.expectConfigured(c.want(r), verified);
    if (!c.said.empty()) EXPECT_NE(r.log.find(c.said), std::string::npos) << r.log;
    // The package's own version beside kept settings.
    EXPECT_EQ(ke_read_file(r.conf() + ".dpkg-dist"), c.edit ? shipped() : "");
    // A link's target stays as it was.
    if (fs::exists(r.file(kLinked.substr(1))))
      EXPECT_EQ(ke_read_file(r.file(kLinked.substr(1))), kEdited);
    // The same package once more leaves them as they are.
    ASSERT_EQ(r.install({"current"}), 0) << r.log;
    r.expectConfigured(c.want(r), verified);
  }
}

// A configure that fails (here the libraries are missing), an edit of the
// settings, an unpack that fails, and the repair by installing the package
// again: the administrator's last edit stays.
TEST_F(PackageSettings, AFailedConfigureThenAnEditThenTheRepairKeepsTheEdit) {
  KePkgRoot r;
  r.earlierInstalled();
  r.editProtected(r.earlierSettings(), kEdited);
  ASSERT_EQ(r.dpkg("-r --force-depends kesa-test-libs"), 0) << r.log;
  EXPECT_NE(r.install({"current"}), 0) << r.log;
  EXPECT_EQ(r.status(), "iU " KE_PACKAGE_VERSION) << r.log;
  EXPECT_EQ(ke_pkg_state(r.conf()).text, kEdited);

  r.editProtected(r.conf(), kEditedLater);
  // The other package takes the menu entry over; the package cannot be
  // unpacked again beside it.
  ASSERT_EQ(r.dpkg("-i --force-overwrite " + ke_shell_quote(PackageSettings::deb("clash"))), 0)
      << r.log;
  EXPECT_NE(r.install({"libs", "current"}), 0) << r.log;
  EXPECT_EQ(ke_pkg_state(r.conf()).text, kEditedLater) << r.log;

  ASSERT_EQ(r.dpkg("--purge kesa-menu"), 0) << r.log;
  ASSERT_EQ(r.install({"current"}), 0) << r.log;
  r.expectConfigured({kEditedLater, 0640, r.group}, kVerifyEdited);
}

// A removal keeps the settings as the conffile; an edit after it stays when
// the package comes back; a purge leaves nothing of the package.
TEST_F(PackageSettings, RemoveThenAnEditThenTheInstallKeepsTheEdit) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited before the upgrade" : "unchanged before the upgrade");
    KePkgRoot r;
    r.earlierInstalled();
    if (edited) r.editProtected(r.earlierSettings(), kEdited);
    ASSERT_EQ(r.install({"current"}), 0) << r.log;
    ASSERT_EQ(r.dpkg("-r kesa"), 0) << r.log;
    EXPECT_EQ(r.status(), "rc " KE_PACKAGE_VERSION);
    EXPECT_EQ(ke_pkg_state(r.conf()).text, edited ? kEdited : shipped());
    r.editProtected(r.conf(), kEditedLater);
    ASSERT_EQ(r.install({"current"}), 0) << r.log;
    r.expectConfigured({kEditedLater, 0640, r.group}, kVerifyEdited);

    ASSERT_EQ(r.dpkg("--purge kesa"), 0) << r.log;
    EXPECT_FALSE(fs::exists(r.file("etc/kesa"))) << r.log;
    EXPECT_FALSE(fs::exists(r.file("usr/lib/kesa"))) << r.log;
  }
}

// An upgrade whose unpack fails (another package holds one of its files)
// leaves the earlier package as it was, its settings in the program folder,
// and nothing in /etc; the upgrade after the obstacle is gone carries them.
TEST_F(PackageSettings, AnUnpackThatFailsLeavesTheEarlierSettingsAndNothingElse) {
  struct Case {
    const char *what;
    std::function<void(KePkgRoot &)> edit;
    std::string carried;
  } cases[] = {
      {"unchanged", nullptr, shipped()},
      {"edited", [](KePkgRoot &r) { r.editProtected(r.earlierSettings(), kEdited); }, kEdited},
      {"a link", [](KePkgRoot &r) { r.linkTo(kLinked, kEdited); }, kTaken + kEdited},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    KePkgRoot r;
    r.earlierInstalled();
    if (c.edit) c.edit(r);
    const KeFileState before = ke_pkg_state(r.earlierSettings());
    const std::string verifiedBefore = r.verify();
    ASSERT_EQ(r.install({"clash"}), 0) << r.log;
    std::string out;
    EXPECT_NE(r.install({"current"}, &out), 0) << r.log;
    EXPECT_NE(out.find("trying to overwrite"), std::string::npos) << out;

    EXPECT_EQ(r.status(), "ii 25.0.4");
    EXPECT_FALSE(fs::exists(fs::symlink_status(r.file("etc/kesa")))) << r.log;
    const KeFileState after = ke_pkg_state(r.earlierSettings());
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.gid, before.gid);
    EXPECT_EQ(r.verify(), verifiedBefore);

    ASSERT_EQ(r.dpkg("--purge kesa-menu"), 0) << r.log;
    ASSERT_EQ(r.install({"current"}), 0) << r.log;
    EXPECT_EQ(ke_read_file(r.conf()), c.carried) << r.log;
  }
}

}  // namespace
