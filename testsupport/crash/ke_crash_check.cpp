/*
 * Logs in to a data folder, reads its files back with the program's own loaders and stores their
 * content as text under relative paths, noting what is unreadable or unexpected as a problem. The
 * login comes first because the spool and archive passes look up companies in the key ring it
 * loads. Values that change with each write are masked in records and packages, so that equal
 * content compares equal. keCrashCompare accepts a file that matches either of two reference
 * states, while keCrashSame demands equality throughout. A separate check lists paths whose
 * permission bits do not suit a folder shared by a group.
 */
#include "ke_crash_check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_crash_env.h"
#include "ke_dat_home_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "ke_tempdir.h"
#include "tev_xml2_crypt.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

namespace {

struct Entry {
  std::string name;
  bool dir;
};

// A folder that cannot be opened gives an empty list, so a missing archive or mail folder is no
// problem in itself. The sorting makes the order of the problems repeatable.
std::vector<Entry> entries(const std::string &dir) {
  std::vector<Entry> out;
  DIR *d = opendir(dir.c_str());
  if (!d) return out;
  while (struct dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    // lstat does not follow links, so a link to a folder is listed as a non-folder and is never
    // descended into.
    if (lstat((dir + "/" + n).c_str(), &st) != 0) continue;
    out.push_back({n, S_ISDIR(st.st_mode)});
  }
  closedir(d);
  std::sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
  return out;
}

// Fits both company folders ("000123") and period folders ("202503").
bool six_digits(const std::string &n) {
  return n.size() == 6 && n.find_first_not_of("0123456789") == std::string::npos;
}

std::string stack_text(tev_el_estack *st) {
  char *t = tev_err_join(st, " / ");
  std::string s = t ? t : "";
  tev_free(t);
  return s;
}

// Times of day masked: two writes of the same content compare equal.
std::string mask_times(const std::string &in) {
  // Only a date followed by a time is masked: "01.02.2025 13:45" becomes "<time>", while a bare
  // date stays and still shows up as a difference.
  static const std::regex time_of_day(
      R"([0-9]{2}\.[0-9]{2}\.[0-9]{4}[ T][0-9]{2}:[0-9]{2}(:[0-9]{2})?)");
  static const std::regex iso_time(R"([0-9]{4}-[0-9]{2}-[0-9]{2}[ T][0-9]{2}:[0-9]{2}(:[0-9]{2})?)");
  return std::regex_replace(std::regex_replace(in, time_of_day, "<time>"), iso_time, "<time>");
}

// An XML text that ends with the end tag of its root element.
bool whole_document(const std::string &text) {
  size_t at = 0;
  // Steps over the XML declaration, comments and a document type to the first real tag.
  while ((at = text.find('<', at)) != std::string::npos &&
         (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0))
    ++at;
  if (at == std::string::npos) return false;
  const size_t name_end = text.find_first_of(" \t\r\n/>", at + 1);
  if (name_end == std::string::npos) return false;
  // For a root that starts "<A x=" this gives "</A>". A text cut off before its end lacks that tag
  // at the end, and a self-closing root is not accepted either.
  const std::string end_tag = "</" + text.substr(at + 1, name_end - at - 1) + ">";
  const size_t last = text.find_last_not_of(" \t\r\n");
  return last != std::string::npos && last + 1 >= end_tag.size() &&
         text.compare(last + 1 - end_tag.size(), end_tag.size(), end_tag) == 0;
}

// A package's sealed session key and its authentication code (with its IV)
// are random per write: masked, so that two writes of one package compare equal.
std::string mask_package_seals(const std::string &in) {
  // The leading space keeps attributes whose names merely end in DATA, such as USERDATA, out of
  // the match.
  static const std::regex sealed_key(R"( DATA="[^"]*")");
  static const std::regex mac(R"(<TEV_XML2_CRYPT_MAC[^>]*>[^<]*</TEV_XML2_CRYPT_MAC>)");
  return std::regex_replace(std::regex_replace(in, sealed_key, " DATA=\"<sealed>\""), mac,
                            "<mac/>");
}

// The record written plain, times of day masked.
std::string plain(const void *record, const tev_xml2_el_desc *desc) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  tev_el_estack *st = tev_err_new();
  int rc = tev_xml2_wr_f(f, record, desc, 0, 0, st);
  // The buffer and length of a memory stream are only dependable after a flush or close, so this
  // must come before buf is read.
  fclose(f);
  // A record that cannot be written becomes a marker text with the error, so it still takes part
  // in the comparison.
  std::string text = rc == 0 ? std::string(buf, len) : "<unwritable: " + stack_text(st) + ">";
  free(buf);
  tev_err_free(st);
  // The salt of a password's key is new at every write of the user file.
  static const std::regex kdf_salt(R"((USERDATA="argon2id:[^"]*:)[A-Za-z0-9+/=]+)");
  // The greedy group runs to the last colon that has salt characters after it, so whatever stands
  // before the salt is kept and still compared.
  return std::regex_replace(mask_times(text), kdf_salt, "$1<salt>");
}

// Makes one pass over a data folder and fills the state it was given, which must outlive it.
class Reader {
 public:
  Reader(const std::string &home, KeCrashState *out) : home_(home), out_(out), env_(home) {}

  void run() {
    tev_el_estack *st = tev_err_new();
    if (env_.login(st) != 0) {
      // Without a login there is no key ring to read the rest with, so the state holds this one
      // problem and no files.
      problem("login: " + stack_text(st));
      tev_err_free(st);
      return;
    }
    tev_err_free(st);
    Globals *g = env_.globals();
    // User record and key ring are taken as the login loaded them; readEtc checks only the names
    // of these two files.
    out_->files["etc/" KE_USERS_DIR "/" + std::string(kKeCrashUser) + ".xml"] =
        plain(g->user, ke_xml_user_desc);
    out_->files[std::string("etc/" KE_USERS_DIR "/") + kKeCrashUser + "." KE_KEYRING_SUFFIX] =
        plain(g->keyring, ke_xml_keyring_desc);
    readEtc();
    readSpool();
    readArchive("archive");
    readMail();
  }

 private:
  void problem(const std::string &p) { out_->problems.push_back(p); }

  void readEtc() {
    // Names are relative to etc. Whatever is not listed here is reported, which also catches
    // temporary files left behind by an interrupted write.
    const std::set<std::string> known = {
        "config10.xml", "ke.log", keDatHomeLockName,
        std::string(KE_USERS_DIR "/") + kKeCrashUser + ".xml",
        std::string(KE_USERS_DIR "/") + kKeCrashUser + "." KE_KEYRING_SUFFIX};
    for (const Entry &e : entries(home_ + "/etc")) {
      if (e.dir && e.name == KE_USERS_DIR) {
        for (const Entry &u : entries(home_ + "/etc/" KE_USERS_DIR))
          if (u.dir || !known.count(KE_USERS_DIR "/" + u.name))
            problem("etc/" KE_USERS_DIR "/" + u.name + ": not a file of the program");
      } else if (e.dir || !known.count(e.name)) {
        problem("etc/" + e.name + ": not a file of the program");
      }
    }
    const std::string path = home_ + "/etc/config10.xml";
    struct stat sb;
    // No content is stored in that case, so keCrashCompare calls the file lost unless one of the
    // reference states lacks it as well.
    if (stat(path.c_str(), &sb) != 0) return;  // the program writes a default one
    auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
    tev_el_estack *st = tev_err_new();
    if (commonParseXML2(path.c_str(), c, ke_xml_config_desc, KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 1,
                        st) != 0)
      problem("etc/config10.xml: " + stack_text(st));
    else
      out_->files["etc/config10.xml"] = plain(c, ke_xml_config_desc);
    tev_err_free(st);
    ke_xml_config_free(c);
  }

  void readSpool() {
    const std::string root = home_ + "/spool25";
    for (const Entry &c : entries(root)) {
      if (!c.dir || !six_digits(c.name)) {
        problem("spool25/" + c.name + ": not a company folder");
        continue;
      }
      const int fkn = atoi(c.name.c_str());
      // A missing key is noted, but the folder is still read, so one run shows all its problems.
      if (!keyringGetFirma(env_.globals()->keyring, fkn))
        problem("spool25/" + c.name + ": no key-ring entry");
      int periods = 0;
      for (const Entry &e : entries(root + "/" + c.name)) {
        const std::string rel = "spool25/" + c.name + "/" + e.name;
        if (e.dir && six_digits(e.name)) {
          ++periods;
          // Folder "202503" is split into year 2025 and month 3.
          readPeriod(fkn, rel, atoi(e.name.substr(0, 4).c_str()), atoi(e.name.substr(4).c_str()));
        } else if (!e.dir && e.name == "notes.xml") {
          tev_el_estack *st = tev_err_new();
          ke_xml_note_box *n = loadNotes((home_ + "/" + rel).c_str(), fkn, st);
          if (!n)
            problem(rel + ": " + stack_text(st));
          else
            out_->files[rel] = plain(n, ke_xml_note_box_desc);
          ke_xml_note_box_free(n);
          tev_err_free(st);
        } else if (!e.dir && e.name == "lock") {
          // The company lock names its process; a dead one's is taken over.
        } else {
          problem(rel + ": not a file of the program");
        }
      }
      if (!periods) problem("spool25/" + c.name + ": no period");
    }
  }

  void readPeriod(int fkn, const std::string &rel, int year, int mo) {
    const std::string dir = home_ + "/" + rel;
    bool info = false, firma = false;
    for (const Entry &e : entries(dir)) {
      const std::string frel = rel + "/" + e.name, path = home_ + "/" + frel;
      // The file name alone decides which loader is used. A folder is given the type for other
      // files, so it ends up reported below.
      const int kind = e.dir ? SPOOL_FT_OTHER
                             : tevqKesaSpool::fileType(QString::fromLatin1(e.name.c_str()));
      tev_el_estack *st = tev_err_new();
      if (kind == SPOOL_FT_INFO) {
        // Set before loading, so an unreadable file is reported once and not also as missing.
        info = true;
        ke_xml_info *i = env_.spool()->loadInfo(path.c_str(), st);
        if (!i) {
          problem(frel + ": " + stack_text(st));
        } else {
          // The info must name the period of the folder it lies in: in "202503" it has to say 2025
          // and 3. A company number is compared only when present. The content is stored even when
          // this fails.
          if (ke_xml_dec_value(i->zr_year) != year || ke_xml_dec_value(i->zr_mo) != mo ||
              (i->fkn && ke_xml_dec_value(i->fkn) != fkn))
            problem(frel + ": names another period");
          out_->files[frel] = plain(i, ke_xml_info_desc);
        }
        ke_xml_info_free(i);
      } else if (kind == SPOOL_FT_FIRMA) {
        firma = true;
        ke_xml_firma *f = parseFirma(path.c_str(), fkn, st);
        if (!f || !f->firma)
          problem(frel + ": " + stack_text(st));
        else
          out_->files[frel] = plain(f, ke_xml_firma_desc);
        ke_xml_firma_free(f);
      } else if (kind >= SPOOL_FT_PERSONAL && kind <= SPOOL_FT_PERSONAL_LSUM) {
        // The range test relies on the employee file types having consecutive values.
        ke_xml_personal *p = personalParse(path.c_str(), fkn, st);
        if (!p || !p->personal)
          problem(frel + ": " + stack_text(st));
        else
          out_->files[frel] = plain(p, ke_xml_personal_desc);
        ke_xml_personal_free(p);
      } else {
        problem(frel + ": not a file of the program");
      }
      tev_err_free(st);
    }
    if (!info) problem(rel + ": no period info");
    if (!firma) problem(rel + ": no company file");
  }

  // Archived files of a company ("archive/<fkn>/..."): the content of the
  // whole-file containers deciphered with the company's key.
  void readArchive(const std::string &rel, int fkn = 0) {
    for (const Entry &e : entries(home_ + "/" + rel)) {
      const std::string r = rel + "/" + e.name;
      if (e.dir) {
        // The first folder level decides the company and deeper levels inherit it: below
        // "archive/000123/202503" it stays 123. Any other name gives -1, which is non-zero, so a
        // six-digit folder further down is not mistaken for a company.
        readArchive(r, fkn ? fkn : (six_digits(e.name) ? atoi(e.name.c_str()) : -1));
        continue;
      }
      const ke_xml_key_firma *k = fkn > 0 ? keyringGetFirma(env_.globals()->keyring, fkn) : nullptr;
      if (!k || !k->data_key) {
        problem(r + ": no key-ring entry for its company");
        continue;
      }
      // Every archived file is deciphered to the same scratch name, so the text must be read
      // before the next one. The variable hides the function plain inside this loop.
      const std::string plain = scratch_.file("plain");
      tev_el_estack *st = tev_err_new();
      if (tev_xml2_decrypt((home_ + "/" + r).c_str(), plain.c_str(), k->data_key, 1, 0, nullptr,
                           0, st) != 0)
        problem(r + ": " + stack_text(st));
      else
        out_->files[r] = ke_read_file(plain);
      tev_err_free(st);
    }
  }

  // Packages the program wrote for the computing service ("mail/*.ke2"):
  // each must open with the service's private key ($KE_CRASH_SERVICE_PRIVKEY)
  // and hold a whole package; nothing else may stand there.
  void readMail() {
    const char *priv = getenv("KE_CRASH_SERVICE_PRIVKEY");
    for (const Entry &e : entries(home_ + "/mail")) {
      const std::string r = "mail/" + e.name;
      // The length test rejects a file named just ".ke2".
      const bool package = !e.dir && e.name.size() > 4 &&
                           e.name.compare(e.name.size() - 4, 4, ".ke2") == 0;
      if (!package) {
        problem(r + ": not a file of the program");
        continue;
      }
      // Tested per package, so an empty mail folder needs no key.
      if (!priv || !*priv) {
        problem(r + ": no service key to open it with");
        continue;
      }
      const std::string plain_path = scratch_.file("package");
      const std::string key = std::string("rsakey:") + priv;
      tev_el_estack *st = tev_err_new();
      if (tev_xml2_decrypt((home_ + "/" + r).c_str(), plain_path.c_str(), key.c_str(), 0, 0,
                           nullptr, 0, st) != 0) {
        problem(r + ": " + stack_text(st));
      } else {
        std::string text = ke_read_file(plain_path);
        // Deciphering alone is not enough: the text must also run to the end tag of its root and
        // carry the package marker.
        if (!whole_document(text) || text.find("\"KE_PACK\"") == std::string::npos)
          problem(r + ": not a whole package");
        else
          out_->files[r] = mask_package_seals(mask_times(text));
      }
      tev_err_free(st);
    }
  }

  std::string home_;
  KeCrashState *out_;
  KeCrashEnv env_;
  // Takes the deciphered copies, so that none are written into the folder being read.
  KeTempDir scratch_;
};

}  // namespace

KeCrashState keCrashRead(const std::string &datHome) {
  KeCrashState s;
  // The temporary Reader, with its login and scratch folder, is gone before the state is returned.
  Reader(datHome, &s).run();
  return s;
}

// Gives an empty string when all is well, else one line per finding. Only the problems of now are
// listed; those of the two reference states are not looked at.
std::string keCrashCompare(const KeCrashState &now, const KeCrashState &before,
                           const KeCrashState &after) {
  std::string out;
  for (const std::string &p : now.problems) out += p + "\n";
  std::set<std::string> paths;
  // Paths from all three states are joined, so a file that vanished from now is still visited.
  for (const auto *s : {&now, &before, &after})
    for (const auto &[k, v] : s->files) paths.insert(k);
  // Null stands for an absent file and so differs from a file with empty content.
  auto get = [](const KeCrashState &s, const std::string &k) -> const std::string * {
    auto it = s.files.find(k);
    return it == s.files.end() ? nullptr : &it->second;
  };
  auto same = [](const std::string *a, const std::string *b) {
    return (!a && !b) || (a && b && *a == *b);
  };
  for (const std::string &k : paths) {
    const std::string *n = get(now, k), *b = get(before, k), *a = get(after, k);
    // Each file is judged by itself, so some may be old and others new. A file that only after has
    // may be absent, as in before, but if present it must equal the content in after.
    if (same(n, b) || same(n, a)) continue;
    out += k + (n ? ": holds neither the old nor the new content" : ": lost") + "\n";
  }
  return out;
}

// A problem on either side makes the states unequal, even if both have the same one.
bool keCrashSame(const KeCrashState &a, const KeCrashState &b) {
  return a.problems.empty() && b.problems.empty() && a.files == b.files;
}

std::vector<std::string> keCrashClosedToGroup(const std::string &dir) {
  std::vector<std::string> bad;
  auto check = [&](const std::filesystem::path &p) {
    struct stat st;
    // A link's own mode bits do not govern access, so links are passed over.
    if (lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    const mode_t m = st.st_mode & 07777;
    // Others may have no rights at all. A folder needs full group rights plus the set-group-ID
    // bit, which makes new entries inherit its group; a file needs group read and write. So folder
    // 2770 and file 0660 pass, while folder 0770, file 0640 and file 0664 are listed.
    const bool ok = (m & 0007) == 0 && (S_ISDIR(st.st_mode) ? (m & 02070) == 02070
                                                             : (m & 0060) == 0060);
    if (ok) return;
    char mode[16];
    snprintf(mode, sizeof mode, " %04o", static_cast<unsigned>(m));
    // The path is cut to the part below dir, so for dir itself only the mode remains.
    bad.push_back(p.string().substr(dir.size()) + mode);
  };
  // The iterator below yields only what lies inside dir, so dir itself is checked here.
  check(dir);
  std::error_code ec;
  for (const auto &e : std::filesystem::recursive_directory_iterator(dir, ec)) check(e.path());
  return bad;
}
