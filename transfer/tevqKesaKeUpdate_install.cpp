// Installation of the files an update check marked: download, unpack and
// check everything first, then move the old files aside and the new ones in.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ke_xml_ke_update.h"
#include "tevqKesaKeUpdate.h"
#include "tevqKesaLog.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_gzip.h"

namespace {

// Turns the marked entries of an update index into a list of steps and passes over that list
// several times: to test the folders, to fetch and check, and to replace. A step's download and
// source names tell the cleanup what it may have to remove, so they are set before the transfer
// and cleared once the file is installed. A failure from the first fetch on runs that cleanup,
// puts a sentence into the result and returns 1. The other helpers build the transfer address and
// answer whether a folder can be written.
bool keinst_starts_nocase(const char *text, const char *prefix) {
  return text && strncasecmp(text, prefix, strlen(prefix)) == 0;
}

// The length test must come first: with a text shorter than the suffix, text + n - m would point
// before the text. For "a.GZ" and ".gz" it compares from offset 4 - 3 = 1. Neither argument may be
// null.
bool keinst_ends_nocase(const char *text, const char *suffix) {
  size_t n = strlen(text), m = strlen(suffix);
  return n >= m && strcasecmp(text + n - m, suffix) == 0;
}

// One file to replace or remove. The entry belongs to the index, which must outlive the step. For
// a removal download and source stay empty, and for an uncompressed file both hold the same name.
struct KeInstStep {
  ke_xml_ke_update_file *file;
  std::string download;  // what the transfer wrote
  std::string source;    // what moves into place
  std::string backup;
};

// Shared by the whole process; while it is null, folderWritable() asks the file system.
tevqKesaKeUpdate::FolderWritableQuery g_keinst_writable_query = nullptr;

// Takes the whole list at any point of either pass: steps not reached, finished or meant for
// removal have empty names and are skipped. The result of unlink() is ignored, since a name may be
// set before its file exists.
void keinst_drop_downloads(const std::vector<KeInstStep> &steps) {
  for (const KeInstStep &s : steps) {
    if (!s.download.empty()) unlink(s.download.c_str());
    if (!s.source.empty() && s.source != s.download) unlink(s.source.c_str());
  }
}

}  // namespace

void tevqKesaKeUpdate::setFolderWritableQuery(FolderWritableQuery query) {
  g_keinst_writable_query = query;
}

// A folder that does not exist yet is judged by its nearest existing ancestor, because
// installIndex() creates it later. With only /a present, "/a/b/c" is tried as /a/b/c, /a/b and /a,
// and the rights on /a decide.
bool tevqKesaKeUpdate::folderWritable(const char *folder) {
  if (g_keinst_writable_query) return g_keinst_writable_query(folder);
  std::string dir = folder && *folder ? folder : ".";
  struct stat sb;
  while (stat(dir.c_str(), &sb) != 0) {
    // Only a missing name leads on to the parent; another error, such as a path component that is
    // no directory, counts as not writable.
    if (errno != ENOENT) return false;
    size_t slash = dir.find_last_of('/');
    // A relative name without a slash has the current directory as its parent.
    if (slash == std::string::npos) {
      dir = ".";
      break;
    }
    dir = slash == 0 ? "/" : dir.substr(0, slash);
  }
  // Creating an entry in a directory needs the search right as well as the write right.
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

// The text promises that nothing was changed, so it fits only before a file has moved;
// installIndex() uses it ahead of the first fetch.
std::string tevqKesaKeUpdate::notWritableText(const char *folder) {
  return std::string("Das Verzeichnis ") + (folder ? folder : "") +
         " ist für Sie nicht beschreibbar. Die Aktualisierung wurde nicht installiert, es wurde "
         "nichts verändert. Bitte lassen Sie die Aktualisierung von einem Benutzer mit "
         "Schreibrecht auf dieses Verzeichnis durchführen (bei einer Installation als Paket über "
         "die Paketverwaltung des Systems).";
}

// Encodes the file name only and takes upd_url as it is. The slash is not in the list, so
// subfolders survive: "data/a b" becomes "data/a%20b", the space being 0x20. A percent sign
// becomes %25, so names must arrive unencoded.
std::string tevqKesaKeUpdate::fileUrl(const char *upd_url, const char *fname) {
  static const char kSpecial[] = "+<>#@\"&%$:,;?={}|^~[]'`\\ \n\t\r";
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = upd_url ? upd_url : "";
  url += '/';
  for (const char *p = fname ? fname : ""; *p; ++p) {
    // Without the unsigned type, bytes above 127 could be negative and index outside kHex.
    auto c = static_cast<unsigned char>(*p);
    if (c > 127 || c < 32 || c == 127 || strchr(kSpecial, c)) {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    } else {
      url += char(c);
    }
  }
  return url;
}

int tevqKesaKeUpdate::installIndex(ke_xml_ke_update *index, bool main_program,
                                   bool index_verified, const char *upd_url, const char *tmp_dir,
                                   const Fetch &fetch, tevqKesaLog *log, InstallResult *result,
                                   tev_el_estack *estack) {
  InstallResult local;
  InstallResult &r = result ? *result : local;
  // Clears what an earlier call left in a reused result.
  r = InstallResult();
  if (!index || !tmp_dir || !fetch) {
    tev_err_push(estack, -1, "%s: no index, temporary folder or transfer", TEV_LOC);
    r.message = "Fehler beim Laden der Aktualisierungen.";
    return 1;
  }
  std::vector<KeInstStep> steps;
  for (xml2_list *l = index->file_list; l; l = l->next) {
    auto *f = static_cast<ke_xml_ke_update_file *>(l->v);
    if (!f || !f->fname || !*f->fname) {
      tev_err_push(estack, -1, "%s: empty entry in the update index", TEV_LOC);
      r.message = "Fehler beim Laden der Aktualisierungen.";
      return 1;
    }
    if (!f->fl_upd || !f->local_fname) continue;
    // Names under "data/" are handled when main_program is true. Other names count as program
    // files; with main_program they are only reported through updaterNeeded, and without it they
    // become steps.
    bool isData = keinst_starts_nocase(f->fname, "data/");
    if (!isData) {
      // A program file to remove is left to the updater, whose own check finds it.
      if (main_program && f->fl_del) continue;
      if (!index_verified) {
        // A refused entry does not end the run: the call can still return 0, so the caller has to
        // look at this count too.
        ++r.refused;
        tev_err_push(estack, -1,
                     "%s: %s; program files are taken only from an index read over verified HTTPS",
                     TEV_LOC, f->fname);
        continue;
      }
      if (main_program) {
        r.updaterNeeded = true;
        continue;
      }
    } else if (!main_program) {
      continue;
    }
    const char *slash = strrchr(f->local_fname, '/');
    if (!slash) continue;
    KeInstStep s;
    s.file = f;
    // The old file goes to the temporary folder under its bare name: "/d/data/x.txt" with "/tmp/t"
    // gives "/tmp/t/x.txt.dlbk".
    s.backup = std::string(tmp_dir) + "/" + (slash + 1) + ".dlbk";
    if (s.backup.size() > size_t(kMaxPath)) {
      tev_err_push(estack, -1, "%s: %.200s...; path too long", TEV_LOC, s.backup.c_str());
      r.message = "Fehler beim Installieren der Aktualisierung.";
      return 1;
    }
    steps.push_back(s);
  }

  // A folder the user may not write would fail in the middle of the second
  // pass, with some files new and some old: nothing is fetched then.
  std::vector<std::string> folders{tmp_dir};
  for (const KeInstStep &s : steps) {
    std::string local = s.file->local_fname;
    folders.push_back(local.substr(0, local.find_last_of('/')));
  }
  for (const std::string &folder : folders) {
    if (folderWritable(folder.c_str())) continue;
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, folder.c_str(), strerror(EACCES));
    r.message = notWritableText(folder.c_str());
    return 1;
  }

  // First pass: fetch, unpack and check every file; nothing installed moves.
  for (KeInstStep &s : steps) {
    ke_xml_ke_update_file *f = s.file;
    if (f->fl_del) continue;
    bool compressed = keinst_ends_nocase(f->fname, ".gz");
    std::string local = f->local_fname;
    // For "data/x.txt.gz" with the local name "/d/x.txt" the transfer writes "/d/x.txt.dlgz" and
    // unpacking makes "/d/x.txt.dl"; an uncompressed file is fetched straight to ".dl". Both names
    // are set before the transfer, so a partial file is found by the cleanup.
    s.download = local + (compressed ? ".dlgz" : ".dl");
    s.source = local + ".dl";
    std::string folder = local.substr(0, local.find_last_of('/'));
    if (tev_mkdir_p(folder.c_str(), 0755, estack) != 0) {
      tev_err_push(estack, -1, "%s: %s; mkdir() fails", TEV_LOC, folder.c_str());
      keinst_drop_downloads(steps);
      r.message = "Fehler beim Installieren der Aktualisierung.";
      return 1;
    }
    std::string url = fileUrl(upd_url, f->fname);
    // The transfer answers 0 for done and 2 for cancelled by the user; other values are failures.
    // A cancel adds no line to the error stack here.
    int fr = fetch(url, s.download, estack);
    if (fr == 2) {
      keinst_drop_downloads(steps);
      r.cancelled = true;
      r.message = "Aktualisierung abgebrochen.";
      return 1;
    }
    if (fr != 0) {
      tev_err_push(estack, -1, "%s: %s; download fails", TEV_LOC, url.c_str());
      keinst_drop_downloads(steps);
      r.message = "Fehler beim Laden der Aktualisierungen.";
      return 1;
    }
    if (compressed && tev_zlib_unzip(s.download.c_str(), s.source.c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_zlib_unzip() fails", TEV_LOC);
      keinst_drop_downloads(steps);
      r.message = "Fehler beim Auspacken der Aktualisierung.";
      return 1;
    }
    // Checks the unpacked file, the one that will be moved into place, and not the archive.
    if (checkDownload(s.source.c_str(), f, estack) != 0) {
      keinst_drop_downloads(steps);
      r.message = "Fehler beim Laden der Aktualisierungen.";
      return 1;
    }
  }

  // Second pass: move the old files aside and the new ones in.
  for (KeInstStep &s : steps) {
    ke_xml_ke_update_file *f = s.file;
    if (f->fl_del) {
      if (removeFile(f->local_fname, s.backup.c_str(), log, estack) != 0) {
        keinst_drop_downloads(steps);
        r.message = "Fehler beim Löschen.";
        return 1;
      }
      r.installed = true;
      continue;
    }
    if (installFile(s.source.c_str(), f->local_fname, s.backup.c_str(), log, estack) != 0) {
      keinst_drop_downloads(steps);
      r.message = "Fehler beim Installieren der Aktualisierung.";
      return 1;
    }
    // The archive of a compressed file is still there after the install. Clearing the names keeps
    // a later step's failure from unlinking them again.
    if (s.download != s.source) unlink(s.download.c_str());
    s.download.clear();
    s.source.clear();
    // Set with the first file done, so a failure in a later step returns 1 with installed already
    // true.
    r.installed = true;
  }
  return 0;
}
