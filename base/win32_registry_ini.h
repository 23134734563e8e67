#pragma once
// The file that stands in for the registry: an INI file whose sections are
// registry key paths ("HKEY_LOCAL_MACHINE\SOFTWARE\...") and whose entries are
// the string values of a key ("@" is the key's unnamed default value).
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\t.e.v. Kontorix GmbH\KesaOnline]
//   KE_HOME=/opt/kesa
//
// Key paths and value names compare without regard to ASCII case, as the
// registry does. Values are taken byte for byte up to the end of the line;
// lines starting with ";" or "#" are comments; CR LF and LF are both read.
// The same reader serves the installation settings file of the program.

#include <string>
#include <vector>

struct tev_el_estack;

class Win32RegistryIni {
 public:
  // Reads the file; a missing file gives an empty registry (result 0). Other
  // read failures and malformed lines push a located line and return 1.
  int load(const std::string &path, tev_el_estack *estack);
  // Writes the whole registry to path through a temporary file in the same
  // folder (flushed, renamed over the old file); creates missing folders. A
  // failed write leaves the old file as it was. 0 or 1 (pushed).
  int save(const std::string &path, tev_el_estack *estack) const;

  bool hasKey(const std::string &key) const;
  // Pointer to the value, or null when the key or the value is missing.
  const std::string *value(const std::string &key, const std::string &name) const;
  // Creates the key when missing; returns whether it existed before.
  bool createKey(const std::string &key);
  // Sets a value (creating the key). A value with CR or LF cannot be stored:
  // false, nothing changed.
  bool setValue(const std::string &key, const std::string &name, const std::string &value);

  // A key exists when its section does or when a section lies below it.
  bool keyExists(const std::string &key) const;
  // The names of the direct subkeys of key in stored order (first section
  // met), as spelt there; "" lists the top keys.
  std::vector<std::string> subkeys(const std::string &key) const;
  struct Entry {
    std::string name;
    std::string value;
  };
  // The values of key in stored order (empty when it has none).
  std::vector<Entry> values(const std::string &key) const;
  // Removes key with everything below it; the number of sections removed.
  int removeTree(const std::string &key);

 private:
  struct Section {
    std::string key;
    std::vector<Entry> entries;
  };
  Section *find(const std::string &key);
  const Section *find(const std::string &key) const;
  std::vector<Section> sections_;
};
