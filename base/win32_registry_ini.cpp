/*
 * Keeps a registry in memory as an ordered list of sections, each with an ordered list of name and
 * value pairs, and converts it from and to INI text. load() replaces the whole content and save()
 * writes all of it; edits between the two touch memory only. Lookups scan the list without regard
 * to ASCII case. Sections are added through createKey(), which never adds a second one for the
 * same key.
 */
#include "win32_registry_ini.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"

namespace {

// Folds only A to Z, so "KE_Home" equals "ke_home", while bytes outside ASCII must be identical.
bool same_nocase(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string trim(const std::string &s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

}  // namespace

int Win32RegistryIni::load(const std::string &path, tev_el_estack *estack) {
  // Emptied before the file is opened, so after a failed load nothing of an earlier one remains.
  sections_.clear();
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) {
    if (errno == ENOENT) return 0;
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("fopen()"));
    return 1;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // Must be asked before fclose(), after which f is no longer valid.
  bool bad = ferror(f) != 0;
  fclose(f);
  if (bad) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("fread()"));
    return 1;
  }
  Section *current = nullptr;
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline is still read; pos then becomes size + 1 and ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      // The shortest header accepted is "[a]"; "[]" is malformed. Clearing the sections on an
      // error keeps a caller from using, or saving back, half a registry.
      if (t.back() != ']' || t.size() < 3) {
        tev_err_push(estack, -1, "%s: %s; malformed key at line %d", TEV_LOC, path.c_str(),
                     line_no);
        sections_.clear();
        return 1;
      }
      std::string key = t.substr(1, t.size() - 2);
      // A repeated header continues the section that is already there. The pointer is fetched
      // after createKey(), because adding a section can move the others in memory; it then holds
      // until the next header, as only entries are added in between.
      createKey(key);
      current = find(key);
      continue;
    }
    // The first "=" of the untrimmed line splits it: "a=b=c" gives name "a" and value "b=c", and
    // blanks around the value are kept. An entry before the first header is an error.
    size_t eq = line.find('=');
    if (eq == std::string::npos || !current) {
      tev_err_push(estack, -1, "%s: %s; malformed line %d", TEV_LOC, path.c_str(), line_no);
      sections_.clear();
      return 1;
    }
    std::string name = trim(line.substr(0, eq));
    std::string value = line.substr(eq + 1);
    bool replaced = false;
    // When a name repeats, the later value wins but keeps the position and spelling of the first.
    for (Entry &e : current->entries) {
      if (same_nocase(e.name, name)) {
        e.value = value;
        replaced = true;
      }
    }
    if (!replaced) current->entries.push_back({name, value});
  }
  return 0;
}

int Win32RegistryIni::save(const std::string &path, tev_el_estack *estack) const {
  std::string text;
  // Only keys and entries are written. Comments were dropped by load(), so they are gone from the
  // file after a save, and CR LF line ends become LF.
  for (const Section &s : sections_) {
    text += '[' + s.key + "]\n";
    for (const Entry &e : s.entries) text += e.name + '=' + e.value + '\n';
    text += '\n';
  }
  size_t slash = path.rfind('/');
  // A bare file name, or one directly below "/", has no folder to create.
  if (slash != std::string::npos && slash > 0 &&
      tev_mkdir_p(path.substr(0, slash).c_str(), 0700, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; tev_mkdir_p() fails", TEV_LOC, path.c_str());
    return 1;
  }
  // A new file is readable by its owner only; an existing one keeps its mode.
  if (tev_file_write_atomic(path.c_str(), text.data(), text.size(), 0600, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; cannot write the registry", TEV_LOC, path.c_str());
    return 1;
  }
  return 0;
}

// The pointer leads into sections_, so load(), createKey() of a new key, setValue() on a new key
// and removeTree() can make it invalid.
Win32RegistryIni::Section *Win32RegistryIni::find(const std::string &key) {
  for (Section &s : sections_)
    if (same_nocase(s.key, key)) return &s;
  return nullptr;
}

const Win32RegistryIni::Section *Win32RegistryIni::find(const std::string &key) const {
  for (const Section &s : sections_)
    if (same_nocase(s.key, key)) return &s;
  return nullptr;
}

bool Win32RegistryIni::hasKey(const std::string &key) const { return find(key) != nullptr; }

// The pointer is to the stored text and holds only while the registry is unchanged and alive.
const std::string *Win32RegistryIni::value(const std::string &key, const std::string &name) const {
  const Section *s = find(key);
  if (!s) return nullptr;
  for (const Entry &e : s->entries)
    if (same_nocase(e.name, name)) return &e.value;
  return nullptr;
}

bool Win32RegistryIni::createKey(const std::string &key) {
  if (find(key)) return true;
  sections_.push_back({key, {}});
  return false;
}

bool Win32RegistryIni::setValue(const std::string &key, const std::string &name,
                                const std::string &value) {
  // Refuses what load() could not read back: a line break would end the entry early, and a name
  // "a=b" would return as name "a". Values may contain "=". The test precedes createKey(), so a
  // refused call does not leave an empty section behind.
  if (value.find_first_of("\r\n") != std::string::npos ||
      name.find_first_of("\r\n=[") != std::string::npos || name.empty())
    return false;
  createKey(key);
  // Not null, since createKey() has just made sure of the section.
  Section *s = find(key);
  for (Entry &e : s->entries) {
    if (same_nocase(e.name, name)) {
      e.value = value;
      return true;
    }
  }
  s->entries.push_back({name, value});
  return true;
}

namespace {

// Whether key lies below parent ("" is the parent of every key); then
// *rest is the path after parent and its backslash.
bool regini_below(const std::string &key, const std::string &parent, std::string *rest) {
  if (parent.empty()) {
    *rest = key;
    return !key.empty();
  }
  // The backslash must follow the parent directly: "A\B\C" lies below "A" with rest "B\C", "AB\C"
  // does not. The length test requires at least one character after the backslash and keeps the
  // index in range.
  if (key.size() <= parent.size() + 1 || key[parent.size()] != '\\') return false;
  if (!same_nocase(key.substr(0, parent.size()), parent)) return false;
  *rest = key.substr(parent.size() + 1);
  return true;
}

}  // namespace

// Wider than hasKey(): with "[A\B\C]" alone in the file, "A\B" exists here although it has no
// section.
bool Win32RegistryIni::keyExists(const std::string &key) const {
  std::string rest;
  for (const Section &s : sections_)
    if (same_nocase(s.key, key) || regini_below(s.key, key, &rest)) return true;
  return false;
}

std::vector<std::string> Win32RegistryIni::subkeys(const std::string &key) const {
  std::vector<std::string> out;
  std::string rest;
  for (const Section &s : sections_) {
    if (!regini_below(s.key, key, &rest)) continue;
    // Rest "B\C" yields "B". Without a backslash find() gives npos and the whole rest is the name.
    std::string name = rest.substr(0, rest.find('\\'));
    if (name.empty()) continue;
    bool seen = false;
    // "A\B\C" and "a\b\D" both yield a "B" below "A"; it is listed once, in the first spelling.
    for (const std::string &n : out)
      if (same_nocase(n, name)) seen = true;
    if (!seen) out.push_back(name);
  }
  return out;
}

std::vector<Win32RegistryIni::Entry> Win32RegistryIni::values(const std::string &key) const {
  const Section *s = find(key);
  return s ? s->entries : std::vector<Entry>();
}

int Win32RegistryIni::removeTree(const std::string &key) {
  int removed = 0;
  std::string rest;
  // Runs from the back, so erasing moves only sections already looked at. After erasing index 3
  // the old 4 becomes 3, and the next index is 2.
  for (size_t i = sections_.size(); i-- > 0;) {
    if (same_nocase(sections_[i].key, key) || regini_below(sections_[i].key, key, &rest)) {
      sections_.erase(sections_.begin() + static_cast<long>(i));
      ++removed;
    }
  }
  return removed;
}
