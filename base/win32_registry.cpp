/*
 * Answers registry and operating-system queries on a POSIX system from an INI file, with
 * os-release, uname and the XDG desktop files as further sources. Functions that touch the
 * registry load the file afresh into a local Win32RegistryIni, so a change on disk shows at the
 * next call. Setters load, change the copy in memory and save it whole, which keeps the other
 * keys. Text results are copied into per-thread buffers, because the registry object they come
 * from dies with the call.
 */
#include "win32_registry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_mem.h"
#include "win32_registry_ini.h"

extern char **environ;

namespace {

// Room for 512 bytes and the terminating NUL; copy_to() refuses a value of 513 bytes.
constexpr unsigned REG_VALUE_SIZE = 513;
// The longest text win32OsString() builds fits: 500 for the name, 10 for " (Version ", 400 for the
// version, 1 for ")" and 6 for " 64bit" make 917 bytes plus the NUL.
constexpr unsigned OS_STRING_SIZE = 1024;
constexpr unsigned LONG_PATH_SIZE = 513;
constexpr unsigned long ERROR_FILE_NOT_FOUND = 2;  // also ENOENT

// ProgID, descriptions and content type of the data-file type.
constexpr const char *KE_EXT = ".ke2";
constexpr const char *KE_PROGID = "TEV.KesaOnlineFile";
constexpr const char *KE_TYPE_TEXT = "t.e.v. KesaOnline Datei";
constexpr const char *KE_CONTENT_TYPE = "application/kesaonline";

// Being per thread, an override set by win32SetOsReleaseFile() is seen by the setting thread only.
// Empty means the two default paths.
thread_local std::string os_release_override;

// Unset and set-but-empty variables both come back as "", so callers need a single empty() test to
// pick their default.
std::string env(const char *name) {
  const char *v = getenv(name);
  return v ? v : "";
}

std::string hkcr(const std::string &key) { return std::string(WIN32_REG_HKCR) + "\\" + key; }
std::string hklm(const std::string &key) { return std::string(WIN32_REG_HKLM) + "\\" + key; }

// Copies text into a fixed buffer; false when it does not fit.
bool copy_to(char *buffer, unsigned size, const std::string &text) {
  // The + 1 counts the NUL. Nothing is written when the text does not fit, so the buffer keeps its
  // earlier content.
  if (text.size() + 1 > size) return false;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// Value of KEY= in an os-release file, quotes removed; empty when absent.
std::string os_release_value(const char *key) {
  std::vector<std::string> files;
  if (!os_release_override.empty()) {
    files.push_back(os_release_override);
  } else {
    files.push_back("/etc/os-release");
    files.push_back("/usr/lib/os-release");
  }
  // The first file that opens decides. If it lacks the key the result is "", and the second path
  // is not tried; that one serves only when the first cannot be opened.
  for (const std::string &path : files) {
    std::ifstream in(path);
    if (!in) continue;
    std::string line;
    // The "=" belongs to the prefix and the match starts at column 0, so VERSION does not match a
    // VERSION_ID= line, nor NAME a PRETTY_NAME= line.
    std::string prefix = std::string(key) + "=";
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.compare(0, prefix.size(), prefix) != 0) continue;
      std::string v = line.substr(prefix.size());
      // Only a matching pair is removed: "12" in quotes gives 12. The size test keeps a lone quote
      // character from counting as both ends. Backslash escapes inside the quotes stay as they
      // are.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    }
    return "";
  }
  return "";
}

// Empty when neither XDG_DATA_HOME nor HOME is set; callers must test for that before appending a
// subfolder.
std::string xdg_data_home() {
  std::string d = env("XDG_DATA_HOME");
  if (!d.empty()) return d;
  std::string home = env("HOME");
  return home.empty() ? std::string() : home + "/.local/share";
}

// The user's folder comes first, so in mime_type_of(), which returns the first match, a user's
// entry wins over a system one.
std::vector<std::string> xdg_data_dirs() {
  std::vector<std::string> dirs;
  std::string home = xdg_data_home();
  if (!home.empty()) dirs.push_back(home);
  std::string list = env("XDG_DATA_DIRS");
  if (list.empty()) list = "/usr/local/share:/usr/share";
  std::stringstream s(list);
  std::string d;
  while (std::getline(s, d, ':'))
    if (!d.empty()) dirs.push_back(d);
  return dirs;
}

// Changes A to Z only, independent of the locale; the bytes of UTF-8 characters pass unchanged.
std::string lower_ascii(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// MIME type of an extension from the shared-MIME glob files ("" when unknown).
std::string mime_type_of(const std::string &extension) {
  // ".PDF" becomes "*.pdf", the form in which globs2 holds patterns.
  std::string pattern = lower_ascii(extension);
  pattern.insert(pattern.begin(), '*');
  for (const std::string &dir : xdg_data_dirs()) {
    // A folder without this file needs no test: the first getline() fails and the loop goes on to
    // the next folder.
    std::ifstream in(dir + "/mime/globs2");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // weight:type:pattern[:flags]
      size_t a = line.find(':');
      if (a == std::string::npos) continue;
      size_t b = line.find(':', a + 1);
      if (b == std::string::npos) continue;
      size_t c = line.find(':', b + 1);
      // For "50:application/pdf:*.pdf", a is 2, b is 18 and c is npos, so the glob is "*.pdf" and
      // the type is the 15 characters from position 3. With a flags field, c cuts the glob off
      // before it. The first match is returned whatever its weight.
      std::string glob = line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
      if (lower_ascii(glob) == pattern) return line.substr(a + 1, b - a - 1);
    }
  }
  return "";
}

// Whether a desktop application is associated with the MIME type.
bool mime_has_application(const std::string &type) {
  std::vector<std::string> files;
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() && !env("HOME").empty()) config = env("HOME") + "/.config";
  if (!config.empty()) files.push_back(config + "/mimeapps.list");
  for (const std::string &dir : xdg_data_dirs()) {
    files.push_back(dir + "/applications/mimeapps.list");
    files.push_back(dir + "/applications/mimeinfo.cache");
    files.push_back(dir + "/applications/defaults.list");
  }
  std::string prefix = type + "=";
  for (const std::string &path : files) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      if (line.compare(0, prefix.size(), prefix) != 0) continue;
      std::string apps = line.substr(prefix.size());
      // An entry such as "application/pdf=;" names no application, so a list holding only
      // separators and blanks does not count.
      if (apps.find_first_not_of("; \t\r") != std::string::npos) return true;
    }
  }
  return false;
}

// Writes a small file whole through a temporary file, readable by everyone
// (shared-mime entries); false on any failure.
bool write_file_atomic(const std::string &path, const std::string &text) {
  return tev_file_write_atomic(path.c_str(), text.data(), text.size(), 0644, nullptr) == 0;
}

// The result is dropped on purpose: if the folder could not be made, the write that follows fails.
void mkdirs(const std::string &dir) { tev_mkdir_p(dir.c_str(), 0755, nullptr); }

std::string xml_escape(const std::string &s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Shared-MIME entry and desktop entry of the data-file type; best effort: every
// failure is ignored.
void register_desktop(const std::string &program_path) {
  std::string data = xdg_data_home();
  // Without a data folder there is no place for the entries, and the registration in the INI file
  // stands alone.
  if (data.empty()) return;
  std::string mime_dir = data + "/mime";
  mkdirs(mime_dir + "/packages");
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + std::string(KE_CONTENT_TYPE) + "\">\n"
      "    <comment>" + xml_escape(KE_TYPE_TEXT) + "</comment>\n"
      "    <glob pattern=\"*" + KE_EXT + "\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  // The desktop entry refers to the MIME type declared here, so it is not written when this file
  // could not be.
  if (!write_file_atomic(mime_dir + "/packages/kesa-online.xml", xml)) return;
  std::string apps = data + "/applications";
  mkdirs(apps);
  // Exec quoting of desktop entries: the program in double
  // quotes with ", `, $ and \ escaped.
  std::string exec;
  // A program /opt/a$b is written as "/opt/a\$b". The %f field code stays outside the quotes,
  // because field codes are not to be used inside a quoted argument.
  for (char c : program_path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') exec += '\\';
    exec += c;
  }
  std::string desktop =
      "[Desktop Entry]\nType=Application\nName=KesaOnline\nNoDisplay=true\n"
      "Exec=\"" + exec + "\" %f\nMimeType=" + KE_CONTENT_TYPE + ";\n";
  write_file_atomic(apps + "/kesa-online.desktop", desktop);
  // Refresh the MIME cache when the tool is there (argument list, no shell).
  const char *argv[] = {"update-mime-database", mime_dir.c_str(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Output and error output of the child go to /dev/null, so the tool's messages do not mix with
  // those of this program. The parent's own descriptors are not touched.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  // The tool is looked up in PATH. When it cannot be started there is no child to wait for.
  // Otherwise waitpid() is repeated after a signal, since giving up at EINTR would leave a zombie;
  // the exit status is ignored.
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, const_cast<char **>(argv), environ) == 0) {
    int st;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&fa);
}

}  // namespace

std::string win32RegistryFile() {
  std::string f = env("KE_REGISTRY_FILE");
  if (!f.empty()) return f;
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty()) config = env("HOME") + "/.config";
  return config + "/kesa/registry.ini";
}

// Null and "" both bring back the default paths. The path is copied, so the caller may release it.
void win32SetOsReleaseFile(const char *path) { os_release_override = path ? path : ""; }

// Loads the registry, finds the key, then the value, and copies it out. With missing_ok an absent
// key, an absent value and one that is too long all give null without an error line.
const char *win32RegVar(tev_el_estack *estack, const char *key_path, const char *value_name,
                        int missing_ok) {
  TEV_ASSERT(estack);
  // One buffer per thread serves every getter that goes through this function. A value from
  // win32RegGetKeHome() is therefore overwritten when win32RegGetKeDatHome() finds one on the same
  // thread; copy the first before asking for the second.
  thread_local char buffer[REG_VALUE_SIZE];
  Win32RegistryIni reg;
  // An unreadable or malformed file is reported even with missing_ok. A file that does not exist
  // loads as an empty registry and is dealt with below as a missing key.
  if (reg.load(win32RegistryFile(), estack) != 0) {
    tev_err_push(estack, -1, "%s: '%s'; %s", TEV_LOC, key_path,
                 tev_err_win32_text("RegOpenKeyEx()", EIO));
    return nullptr;
  }
  std::string key = hklm(key_path);
  // hasKey() wants the section itself; a section that merely lies below key_path does not count
  // here.
  if (!reg.hasKey(key)) {
    // Without an installer the key may be missing altogether: for an optional
    // value that is the same as a missing value.
    if (missing_ok) return nullptr;
    tev_err_push(estack, -1, "%s: '%s'; %s", TEV_LOC, key_path,
                 tev_err_win32_text("RegOpenKeyEx()", ERROR_FILE_NOT_FOUND));
    return nullptr;
  }
  // v points into reg, which is destroyed on return, so the text has to be copied to the buffer
  // first.
  const std::string *v = reg.value(key, value_name);
  if (!v) {
    if (missing_ok) return nullptr;
    tev_err_push(estack, -1, "%s: %s; %s; %d", TEV_LOC, value_name,
                 tev_err_win32_text("RegQueryValueEx()", ERROR_FILE_NOT_FOUND),
                 static_cast<int>(ERROR_FILE_NOT_FOUND));
    return nullptr;
  }
  if (!copy_to(buffer, sizeof buffer, *v)) {
    constexpr unsigned long ERROR_MORE_DATA = 234;
    if (missing_ok) return nullptr;
    tev_err_push(estack, -1, "%s: %s; %s; %d", TEV_LOC, value_name,
                 tev_err_win32_text("RegQueryValueEx()", ERROR_MORE_DATA),
                 static_cast<int>(ERROR_MORE_DATA));
    return nullptr;
  }
  return buffer;
}

const char *win32RegGetKeHome(tev_el_estack *estack) {
  return win32RegVar(estack, WIN32_REG_KE_KEY, "KE_HOME", 0);
}

const char *win32RegGetKeDatHome(tev_el_estack *estack) {
  return win32RegVar(estack, WIN32_REG_KE_KEY, "KE_DAT_HOME", 1);
}

// The result lies in the buffer of win32RegVar() when the registry has the value, else in the
// local one. Null comes back when no source gives a name or the name exceeds 512 bytes.
const char *win32RegGetProductName(tev_el_estack *estack) {
  const char *v = win32RegVar(estack, WIN32_REG_WINNT_KEY, "ProductName", 1);
  if (v) return v;
  thread_local char buffer[REG_VALUE_SIZE];
  std::string name = os_release_value("NAME");
  if (name.empty()) name = os_release_value("PRETTY_NAME");
  if (name.empty()) {
    struct utsname u;
    if (uname(&u) == 0) name = u.sysname;
  }
  if (name.empty() || !copy_to(buffer, sizeof buffer, name)) return nullptr;
  return buffer;
}

// Unlike the product name this has no uname() fallback: a system whose os-release has no
// VERSION_ID gives null.
const char *win32RegGetCurrentVersion(tev_el_estack *estack) {
  const char *v = win32RegVar(estack, WIN32_REG_WINNT_KEY, "CurrentVersion", 1);
  if (v) return v;
  thread_local char buffer[REG_VALUE_SIZE];
  std::string version = os_release_value("VERSION_ID");
  if (version.empty() || !copy_to(buffer, sizeof buffer, version)) return nullptr;
  return buffer;
}

int win32RegSetKeRegVal(const char *, const char *value, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(value);
  std::string path = win32RegistryFile();
  Win32RegistryIni reg;
  if (reg.load(path, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, WIN32_REG_KE_KEY,
                 tev_err_win32_text("RegCreateKeyEx()", EIO));
    return 1;
  }
  // A value with CR or LF is refused here, before save(), so the file on disk stays as it was.
  if (!reg.setValue(hklm(WIN32_REG_KE_KEY), "KE_DAT_HOME", value)) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, value,
                 tev_err_win32_text("RegSetValueEx()", EINVAL));
    return 1;
  }
  if (reg.save(path, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, value,
                 tev_err_win32_text("RegSetValueEx()", EIO));
    return 1;
  }
  return 0;
}

// Returns 1 only when a value cannot be stored; a kept registration and a failed load or save
// return 0. Each way out has to free quiet.
int win32RegSetKeFiletype(tev_el_estack *estack, const char *program_path, int force) {
  TEV_ASSERT(estack);
  TEV_ASSERT(program_path);
  std::string path = win32RegistryFile();
  Win32RegistryIni reg;
  // A registry that cannot be read or written is skipped silently, as a user
  // without the right to register file types is.
  tev_el_estack *quiet = tev_err_new();
  int failed = reg.load(path, quiet);
  if (failed) {
    tev_err_free(quiet);
    return 0;
  }
  // createKey() is test and creation in one: true means the ".ke2" section was already there, and
  // without force nothing is saved. A section created here exists in memory only until save().
  if (reg.createKey(hkcr(KE_EXT)) && !force) {
    tev_err_free(quiet);
    return 0;
  }
  std::string prog = program_path;
  std::string mime_key = "MIME\\Database\\Content Type\\" + std::string(KE_CONTENT_TYPE);
  // Keys are relative to HKEY_CLASSES_ROOT. The extension names the ProgID, and the ProgID carries
  // the open command: for /opt/kesa/ke that is /opt/kesa/ke "%1".
  struct {
    std::string key, name, data;
  } values[] = {
      {KE_EXT, WIN32_REG_DEFAULT_VALUE, KE_PROGID},
      {KE_EXT, "Content Type", KE_CONTENT_TYPE},
      {KE_PROGID, WIN32_REG_DEFAULT_VALUE, KE_TYPE_TEXT},
      {std::string(KE_PROGID) + "\\DefaultIcon", WIN32_REG_DEFAULT_VALUE, prog},
      {std::string(KE_PROGID) + "\\Shell\\Open\\Command", WIN32_REG_DEFAULT_VALUE,
       prog + " \"%1\""},
      {mime_key, WIN32_REG_DEFAULT_VALUE, KE_TYPE_TEXT},
      {mime_key, "Extension", KE_EXT},
  };
  for (const auto &v : values) {
    // The names in the table are fixed and valid, so this fails only when program_path holds a
    // line break. The return comes before save(), which leaves the file without a half-made
    // registration.
    if (!reg.setValue(hkcr(v.key), v.name, v.data)) {
      tev_err_push(estack, -1, "%s: %s; %s", tev_err_location("win32RegSetKeFiletype()", __LINE__,
                                                             __FILE_NAME__),
                   v.data.c_str(), tev_err_win32_text("RegSetValueEx()", EINVAL));
      tev_err_free(quiet);
      return 1;
    }
  }
  failed = reg.save(path, quiet);
  tev_err_free(quiet);
  // The desktop files are written only after the registry was saved.
  if (failed) return 0;
  register_desktop(prog);
  return 0;
}

int win32RegExtensionExist(const char *extension, int *exists, tev_el_estack *estack) {
  TEV_ASSERT(exists);
  TEV_ASSERT(estack);
  TEV_ASSERT(extension);
  *exists = 0;
  Win32RegistryIni reg;
  if (reg.load(win32RegistryFile(), estack) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_win32_text("RegOpenKeyEx()", EIO));
    return 1;
  }
  // The bare section is enough, even without values.
  if (reg.hasKey(hkcr(extension))) {
    *exists = 1;
    return 0;
  }
  std::string type = mime_type_of(extension);
  // Both steps must succeed: an extension with a known MIME type but no application still gives 0.
  if (!type.empty() && mime_has_application(type)) *exists = 1;
  return 0;
}

// A 64-bit process is done at the pointer-size test. A 32-bit one asks the kernel: "x86_64" gives
// 1, "i686" gives 0.
int win32IsWow64() {
  if (sizeof(void *) != 4) return 0;
  struct utsname u;
  if (uname(&u) != 0) return 0;
  std::string m = u.machine;
  return m == "x86_64" || m == "aarch64" || m == "ppc64le" || m == "s390x" ? 1 : 0;
}

const char *win32OsString() {
  thread_local char buffer[OS_STRING_SIZE];
  // The buffer keeps the text of this thread's previous call and the steps below append, so it has
  // to be emptied first.
  buffer[0] = 0;
  tev_el_estack *estack = wd_err_anchor();
  const char *name = win32RegGetProductName(estack);
  // The name must be appended before the version is fetched: when both come from the registry they
  // share the buffer of win32RegVar(). "Debian GNU/Linux" and "12" give "Debian GNU/Linux (Version
  // 12)"; a part that is null is left out.
  if (name) tev_sprintf_app(buffer, sizeof buffer, "%.500s", name);
  const char *version = win32RegGetCurrentVersion(estack);
  if (version) tev_sprintf_app(buffer, sizeof buffer, " (Version %.400s)", version);
  if (win32IsWow64()) tev_sprintf_app(buffer, sizeof buffer, " 64bit");
  return buffer;
}

const char *win32OsDescription() { return win32OsString(); }

// The result may be the caller's own pointer with const cast away, so it must not be written
// through. Null gives null.
char *win32LongPathName(const char *path) {
  thread_local char buffer[LONG_PATH_SIZE];
  if (!path) return nullptr;
  // With a null second argument realpath() allocates the result, which is copied and then freed
  // here.
  char *real = realpath(path, nullptr);
  if (!real) return const_cast<char *>(path);
  bool fits = copy_to(buffer, sizeof buffer, real);
  free(real);
  return fits ? buffer : const_cast<char *>(path);
}

char *win32DisplayPath(const char *path) { return win32LongPathName(path); }
