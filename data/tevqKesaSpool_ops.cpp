// The company and period list of the data directory and the operations that
// change the tree: periods, deletion, renames, the period info, the use of
// master data and the re-keying of a company.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QWriteLocker>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "ke_snapshot_lock.h"
#include "ke_spool_staging.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_sync_batch.h"
#include "tev_secret_mem.h"
#include "tev_work_share.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tevqKesaConvSpool.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"

namespace {


bool is_dir_Spool_ops(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool path_exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool all_digits(const std::string &s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ends_with_nocase(const std::string &s, const char *suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Names of the entries of a folder that are folders (dirs) or plain files,
// ascending by name; empty when the folder cannot be read. The folder is
// opened without following a link (below a shared data directory from its
// top), its entries looked at by name there. others (may be null) gets the
// names of the entries of neither kind.
std::vector<std::string> list_entries(const std::string &dir, bool dirs, bool *ok = nullptr,
                                      std::vector<std::string> *others = nullptr) {
  std::vector<std::string> names;
  const int fd = tev_nofollow_open_dir(dir.c_str());
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (ok) *ok = d != nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return names;
  }
  while (struct dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (dirs ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
      names.push_back(name);
    else if (others)
      others->push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Six-digit sub-folders (companies in the spool root, periods in a company);
// the messages for six-digit entries that are no folders (planted there) go
// to refused when it is given.
std::vector<std::string> six_digit_dirs(const std::string &dir,
                                        std::vector<std::string> *refused = nullptr) {
  std::vector<std::string> others;
  std::vector<std::string> names = list_entries(dir, true, nullptr, refused ? &others : nullptr);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string &n) { return n.size() != 6 || !all_digits(n); }),
              names.end());
  for (const std::string &n : others)
    if (n.size() == 6 && all_digits(n))
      if (std::string text = tev_nofollow_refused_folder_text((dir + "/" + n).c_str()); !text.empty())
        refused->push_back(std::move(text));
  return names;
}

const char *sys_text() {
  const char *t = errno ? strerror(errno) : nullptr;
  return t ? t : "-";
}

tev_el_estack *stack_or_anchor(tev_el_estack *estack) { return estack ? estack : wd_err_anchor(); }

}  // namespace

int tevqKesaSpool::listFiles(const char *dir, std::vector<std::string> *names,
                             tev_el_estack *estack) {
  TEV_ASSERT(dir && names);
  bool ok = false;
  *names = list_entries(dir, false, &ok);
  if (!ok) {
    tev_err_push(stack_or_anchor(estack), -1, "%s: %s; %s", TEV_LOC, dir,
                 tev_err_errno_text("opendir()"));
    return 1;
  }
  return 0;
}

std::vector<std::string> tevqKesaSpool::periodDirs(const char *dir,
                                                  std::vector<std::string> *refused) {
  TEV_ASSERT(dir);
  return six_digit_dirs(dir, refused);
}

// ---------------------------------------------------------------------------
// Helpers

tevqKesaSpoolFkn *tevqKesaSpool::findFkn(int fkn) {
  for (tevqKesaSpoolFkn &c : fknList_)
    if (c.fkn == fkn) return &c;
  return nullptr;
}

const tevqKesaSpoolFkn *tevqKesaSpool::findFkn(int fkn) const {
  for (const tevqKesaSpoolFkn &c : fknList_)
    if (c.fkn == fkn) return &c;
  return nullptr;
}

void tevqKesaSpool::logLoaded(const char *path) const {
  if (tevqKesaLog *log = owner_ ? owner_->log() : nullptr) log->fileLoaded(path);
}

void tevqKesaSpool::logSaved(const char *path) const {
  if (tevqKesaLog *log = owner_ ? owner_->log() : nullptr) log->fileSaved(path);
}

void tevqKesaSpool::showError(tev_el_estack *stack) const {
  if (owner_) {
    owner_->errMessage(stack);
  } else {
    char *t = tev_err_join(stack, "\n");
    fprintf(stderr, "Ooops! interner fehler bei:\n%s\n", t ? t : "");
    tev_free(t);
  }
}

// ---------------------------------------------------------------------------
// The list

int tevqKesaSpool::sync() {
  fknList_.clear();
  refused_.clear();
  // A spool root that is no folder of the program is named as such.
  if (std::string text = tev_nofollow_refused_folder_text(spoolDir_.c_str()); !text.empty())
    refused_.push_back(std::move(text));
  for (const std::string &f : six_digit_dirs(spoolDir_, &refused_)) {
    tevqKesaSpoolFkn c;
    c.fkn = atoi(f.c_str());
    for (const std::string &z : six_digit_dirs(spoolDir_ + "/" + f, &refused_)) {
      c.zr.push_back({atoi(z.substr(0, 4).c_str()), atoi(z.substr(4, 2).c_str())});
    }
    fknList_.push_back(std::move(c));
  }
  return 0;
}

void tevqKesaSpool::syncNames(int fkn) {
  if (!glob || !glob->keyring) return;
  for (tevqKesaSpoolFkn &c : fknList_) {
    if (fkn != 0 && c.fkn != fkn) continue;
    if (!keyringGetFirma(glob->keyring, c.fkn) || c.zr.empty()) continue;
    const tevqKesaSpoolZr &last = c.zr.back();
    std::string dir = dirName(c.fkn, last.year, last.mo);
    std::string path = fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
    tev_el_estack *stack = tev_err_new();
    const char *name = firmaNameXML(path.c_str(), c.fkn, stack);
    if (name) {
      c.name = name;
    } else {
      tev_err_push(stack, -1, "%s: firmaNameXML() fails", TEV_LOC);
      showError(stack);
    }
    tev_err_free(stack);
  }
}

const char *tevqKesaSpool::firmaName(int fkn) const {
  const tevqKesaSpoolFkn *c = findFkn(fkn);
  return c ? c->name.c_str() : nullptr;
}

int tevqKesaSpool::newFkn(int fkn, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  if (!findFkn(fkn)) {
    auto it = std::find_if(fknList_.begin(), fknList_.end(),
                           [fkn](const tevqKesaSpoolFkn &c) { return c.fkn >= fkn; });
    tevqKesaSpoolFkn c;
    c.fkn = fkn;
    fknList_.insert(it, std::move(c));
  }
  std::string dir = dirName(fkn, 0, 0);
  if (!is_dir_Spool_ops(dir) && tev_mkdir(dir.c_str(), 0777, nullptr) != 0) {
    tev_err_push(estack, -1, "%s: QDir::mkdir() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaSpool::newZr(int fkn, int year, int mo, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  if (!findFkn(fkn) && newFkn(fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: newFkn() fails", TEV_LOC);
    return 1;
  }
  tevqKesaSpoolFkn *c = findFkn(fkn);
  if (!exists(fkn, year, mo)) {
    auto it = std::find_if(c->zr.begin(), c->zr.end(), [&](const tevqKesaSpoolZr &z) {
      return z.year > year || (z.year == year && z.mo >= mo);
    });
    c->zr.insert(it, tevqKesaSpoolZr{year, mo});
  }
  std::string dir = dirName(fkn, year, mo);
  if (!is_dir_Spool_ops(dir) && tev_mkdir(dir.c_str(), 0777, nullptr) != 0 && !is_dir_Spool_ops(dir)) {
    // The company folder may be missing too.
    if (mkdir(dir.c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: QDir::mkdir() fails", TEV_LOC);
      return 1;
    }
  }
  if (mo == 2 && tevqKesaConvSpool::cleanup(owner_) != 0) {
    tev_el_estack *stack = tev_err_new();
    tev_err_push(stack, -1, "%s: cleanup() fails", TEV_LOC);
    showError(stack);
    tev_err_free(stack);
  }
  return 0;
}

bool tevqKesaSpool::exists(int fkn, int year, int mo) const {
  const tevqKesaSpoolFkn *c = findFkn(fkn);
  if (!c) return false;
  if (year == 0 && mo == 0) return true;
  return std::any_of(c->zr.begin(), c->zr.end(),
                     [&](const tevqKesaSpoolZr &z) { return z.year == year && z.mo == mo; });
}

int tevqKesaSpool::del(int fkn, int year, int mo, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  const tevqKesaSpoolFkn *c = findFkn(fkn);
  if (!c) return 0;
  if (year && mo) {
    if (!exists(fkn, year, mo)) return 0;
    if (c->zr.size() == 1) year = mo = 0;
  }
  int rc = 0;
  std::string dir = dirName(fkn, year, mo);
  if (is_dir_Spool_ops(dir)) {
    // The folder leaves its place in one rename (to a name the scans pass
    // by) before it is emptied: a crash on the way leaves no half period or
    // company, and the next start removes the rest.
    const std::string parent = dir.substr(0, dir.find_last_of('/'));
    std::string gone = parent + "/" + keSpoolDeletedPrefix + "XXXXXX";
    if (!tev_nofollow_mkdtemp(gone.data(), tev_file_share_own_dir_mode(gone.data()), nullptr)) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, gone.c_str(), tev_err_errno_text("mkdtemp()"));
      return 1;
    }
    if (tev_nofollow_rename(dir.c_str(), gone.c_str(), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, dir.c_str(), tev_err_errno_text("rename()"));
      tev_nofollow_rmdir(gone.c_str());
      return 1;
    }
    if (tev_rmdir(gone.c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_rmdir() fails; the next start removes the rest",
                   TEV_LOC);
      rc = 1;
    }
  }
  if (sync() != 0) {
    tev_err_push(estack, -1, "%s: sync() fails", TEV_LOC);
    rc = 1;
  }
  syncNames(0);
  return rc;
}

bool tevqKesaSpool::getLastZr(int fkn, int *year, int *mo) const {
  if (year) *year = 0;
  if (mo) *mo = 0;
  const tevqKesaSpoolFkn *c = findFkn(fkn);
  if (!c) return false;
  if (!c->zr.empty()) {
    if (year) *year = c->zr.back().year;
    if (mo) *mo = c->zr.back().mo;
  }
  return true;
}

bool tevqKesaSpool::getLastMo(int fkn, int year, int *mo) const {
  if (mo) *mo = 0;
  const tevqKesaSpoolFkn *c = findFkn(fkn);
  if (!c) return false;
  bool found = false;
  for (const tevqKesaSpoolZr &z : c->zr) {
    if (z.year != year) continue;
    if (mo) *mo = z.mo;
    found = true;
  }
  return found;
}

bool tevqKesaSpool::isLastZr(int fkn, int year, int mo) const {
  int y = 0, m = 0;
  return getLastZr(fkn, &y, &m) && y == year && m == mo;
}

bool tevqKesaSpool::isFirstZr(int fkn, int year, int mo) const {
  int py = 0, pm = 0;
  return !getPrevZr(fkn, year, mo, &py, &pm);
}

bool tevqKesaSpool::isOnlyZr(int fkn, int year, int mo) const {
  return isLastZr(fkn, year, mo) && isFirstZr(fkn, year, mo);
}

int tevqKesaSpool::getFirstFkn(bool withZr) const {
  for (const tevqKesaSpoolFkn &c : fknList_)
    if (!withZr || !c.zr.empty()) return c.fkn;
  return 0;
}

bool tevqKesaSpool::getPrevZr(int fkn, int year, int mo, int *pyear, int *pmo) const {
  if (!findFkn(fkn)) return false;
  if (mo > 1) {
    if (pyear) *pyear = year;
    if (pmo) *pmo = mo - 1;
    return exists(fkn, year, mo - 1);
  }
  if (pyear) *pyear = year - 1;
  int last = 0;
  if (getLastMo(fkn, year - 1, &last)) {
    if (pmo) *pmo = last;
    return true;
  }
  if (pmo) *pmo = 12;
  return false;
}

bool tevqKesaSpool::fileExists(int kind, int fkn, int year, int mo, int pnr, int fmo,
                               int fyear) const {
  if (!exists(fkn, year, mo)) return false;
  std::string dir = dirName(fkn, year, mo);
  return path_exists(fileName(kind, pnr, fmo, fyear, dir.c_str()));
}

const char *tevqKesaSpool::findPersonalNbFile(int fkn, int pnr, int mo, int startMo,
                                              int year) const {
  thread_local std::string buf;
  for (int m = startMo; m >= 1; --m) {
    int kinds[3];
    int n = 0;
    if (m == mo) kinds[n++] = SPOOL_FT_PERSONAL;
    kinds[n++] = SPOOL_FT_PERSONAL_NACH;
    kinds[n++] = SPOOL_FT_PERSONAL_NEU;
    for (int i = 0; i < n; ++i) {
      if (!fileExists(kinds[i], fkn, year, m, pnr, mo, year)) continue;
      std::string dir = dirName(fkn, year, m);
      buf = dir + "/" + fileName(kinds[i], pnr, mo, year, nullptr);
      return buf.c_str();
    }
  }
  return nullptr;
}

char **tevqKesaSpool::fknListStrings() const {
  auto **list = static_cast<char **>(tev_calloc(fknList_.size() + 2, sizeof(char *)));
  size_t i = 0;
  for (const tevqKesaSpoolFkn &c : fknList_) {
    char num[16];
    snprintf(num, sizeof num, "%06d", c.fkn);
    list[i++] = tev_strdup(num);
  }
  return list;
}

bool tevqKesaSpool::hasPlenkFirma() const {
  if (!owner_) return false;
  return std::any_of(fknList_.begin(), fknList_.end(),
                     [this](const tevqKesaSpoolFkn &c) { return owner_->isPlenkFkn(c.fkn); });
}

// ---------------------------------------------------------------------------
// Period info

ke_xml_info *tevqKesaSpool::loadInfo(int fkn, int year, int mo, tev_el_estack *estack) {
  std::string dir = dirName(fkn, year, mo);
  std::string path = fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str());
  return loadInfo(path.c_str(), estack);
}

ke_xml_info *tevqKesaSpool::loadInfo(const char *path, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, estack));
  if (commonParseXML2(path, info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO, 0,
                      estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML2() fails", TEV_LOC);
    ke_xml_info_free(info);
    return nullptr;
  }
  logLoaded(path);
  return info;
}

int tevqKesaSpool::wrInfo(int fkn, int year, int mo, ke_xml_info *info, const char *action,
                          tev_el_estack *estack) {
  std::string dir = dirName(fkn, year, mo);
  std::string path = fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str());
  return wrInfo(path.c_str(), info, action, estack);
}

int tevqKesaSpool::wrInfo(const char *path, ke_xml_info *info, const char *action,
                          tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  TEV_ASSERT(info);
  if (action) {
    auto *entry = static_cast<ke_xml_info_log *>(ke_xml_info_log_new(nullptr, estack));
    entry->action = tev_strdup(action);
    entry->seqnr = info->seqnr ? tev_strdup(info->seqnr) : nullptr;
    char stamp[32];
    time_t now = time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M", &tm);
    entry->timestamp = tev_strdup(stamp);
    tev_xml2_el_list_prepend(&info->log_list, entry);
  }
  if (!info->tev_xml2_main) info->tev_xml2_main = commonNewHeader(KE_XML_INFO_TYPE);
  if (commonWriteXML(path, info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO, 0,
                     estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  logSaved(path);
  return 0;
}

// ---------------------------------------------------------------------------
// Renames

int tevqKesaSpool::renameFKNFilePersonal(const char *src, const char *dst, int oldFkn, int newFkn,
                                         tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  auto *mp = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, estack));
  int rc = 0;
  if (commonParseXML(src, mp, ke_xml_personal_desc, oldFkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    rc = 1;
  } else {
    logLoaded(src);
    if (!mp->personal) {
      tev_err_push(estack, -1, "%s: %s; no employee record", TEV_LOC, src);
      rc = 1;
    } else if (commonWriteXML(dst, mp, ke_xml_personal_desc, newFkn, 0, estack) != 0) {
      tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
      rc = 1;
    } else {
      logSaved(dst);
    }
  }
  ke_xml_personal_free(mp);
  return rc;
}

int tevqKesaSpool::renameFKNFileFirma(const char *src, const char *dst, int oldFkn, int newFkn,
                                      tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  auto *mp = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, estack));
  int rc = 0;
  if (commonParseXML(src, mp, ke_xml_firma_desc, oldFkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    rc = 1;
  } else {
    logLoaded(src);
    if (!mp->firma) {
      tev_err_push(estack, -1, "%s: %s; no company record", TEV_LOC, src);
      rc = 1;
    } else {
      char num[16];
      snprintf(num, sizeof num, "%06d", newFkn);
      tev_free(mp->firma->fkn);
      mp->firma->fkn = tev_strdup(num);
      if (commonWriteXML(dst, mp, ke_xml_firma_desc, newFkn, 0, estack) != 0) {
        tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
        rc = 1;
      } else {
        logSaved(dst);
      }
    }
  }
  ke_xml_firma_free(mp);
  return rc;
}

int tevqKesaSpool::renameFKNFileInfo(const char *src, const char *dst, int newFkn,
                                     tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  ke_xml_info *info = loadInfo(src, estack);
  if (!info) {
    tev_err_push(estack, -1, "%s: loadInfo() fails", TEV_LOC);
    return 1;
  }
  char num[16];
  snprintf(num, sizeof num, "%06d", newFkn);
  tev_free(info->fkn);
  info->fkn = tev_strdup(num);
  int rc = 0;
  if (wrInfo(dst, info, "fkn_rename", estack) != 0) {
    tev_err_push(estack, -1, "%s: wrInfo() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_info_free(info);
  return rc;
}

int tevqKesaSpool::renameFKNFile(const char *srcDir, const char *dstDir, const char *name,
                                 int oldFkn, int newFkn, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  std::string src = std::string(srcDir) + "/" + name;
  std::string dst = std::string(dstDir) + "/" + name;
  switch (fileType(QString::fromLatin1(name))) {
    case SPOOL_FT_FIRMA:
      if (renameFKNFileFirma(src.c_str(), dst.c_str(), oldFkn, newFkn, estack) != 0) {
        tev_err_push(estack, -1, "%s: renameFKNFileFirma() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_INFO:
      if (renameFKNFileInfo(src.c_str(), dst.c_str(), newFkn, estack) != 0) {
        tev_err_push(estack, -1, "%s: renameFKNFileInfo() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_PERSONAL:
    case SPOOL_FT_PERSONAL_NEU:
    case SPOOL_FT_PERSONAL_NACH:
    case SPOOL_FT_PERSONAL_BASE:
    case SPOOL_FT_PERSONAL_LSUM:
      if (renameFKNFilePersonal(src.c_str(), dst.c_str(), oldFkn, newFkn, estack) != 0) {
        tev_err_push(estack, -1, "%s: renameFKNFilePersonal()", TEV_LOC);
        return 1;
      }
      return 0;
    default:
      errno = 0;
      if (tev_cp(src.c_str(), dst.c_str(), nullptr) != 0) {
        tev_err_push(estack, -1, "%s: tev_cp(%s, %s) fails: %s", TEV_LOC, src.c_str(),
                     dst.c_str(), sys_text());
        return 1;
      }
      return 0;
  }
}

int tevqKesaSpool::renameFKN(int oldFkn, int newFkn, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  const std::string tmp = std::string(dirName(newFkn, 0, 0)) + "N";
  const std::string old_dir = dirName(oldFkn, 0, 0);
  const std::string new_dir = dirName(newFkn, 0, 0);
  // The old folder while the new one is put in place; its name says both
  // numbers, so that the next start can finish or undo a rename cut off.
  char hidden_name[32];
  snprintf(hidden_name, sizeof hidden_name, "/%06dR%06d", oldFkn, newFkn);
  const std::string hidden = spoolDir_ + hidden_name;
  ke_xml_key_firma *e = glob && glob->keyring ? keyringGetFirma(glob->keyring, oldFkn) : nullptr;
  if (!e) {
    tev_err_push(estack, -1, "%s: keyringGetFirma(%d) fails", TEV_LOC, oldFkn);
    return 1;
  }
  if (oldFkn == newFkn) {
    tev_err_push(estack, -1, "%s: company %d keeps its number", TEV_LOC, oldFkn);
    return 1;
  }
  // A number that was used before may still have its key-ring entry or its
  // archive: the new entry would hide behind the old one, or the archived
  // lists of both companies would meet under one key. Such a number is not
  // given out again (an entry with the company's own key that a rename cut
  // off left behind is taken over).
  const std::string old_archive = archiveDir(oldFkn, -1, -1, -1, false);
  const std::string new_archive = archiveDir(newFkn, -1, -1, -1, false);
  const ke_xml_key_firma *taken = keyringGetFirma(glob->keyring, newFkn);
  if (taken && !(taken->data_key && e->data_key && keyringSameKey(taken->data_key, e->data_key) &&
                 !path_exists(new_dir))) {
    tev_err_push(estack, -1,
                 "%s: Betriebsnummer %06d: der Schlüsselbund hat noch einen Eintrag dieser "
                 "Nummer; die Nummer kann nicht neu vergeben werden",
                 TEV_LOC, newFkn);
    return 1;
  }
  if (path_exists(new_archive)) {
    tev_err_push(estack, -1,
                 "%s: Betriebsnummer %06d: das Archiv %s besteht noch; die Nummer kann nicht "
                 "neu vergeben werden",
                 TEV_LOC, newFkn, new_archive.c_str());
    return 1;
  }
  // The live key ring becomes a copy with an entry for the new number that
  // carries everything of the old one; the old ring comes back on failure.
  ke_xml_keyring *k = glob->keyring;
  auto *k2 = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, estack));
  tev_xml2_el_desc_el_copy(k2, k, ke_xml_keyring_desc, 0);
  if (taken) keyringDelFirma(k2, newFkn);
  keyringAddFirma(k2, newFkn, e->data_key, e->name);
  if (ke_xml_key_firma *ne = keyringGetFirma(k2, newFkn)) {
    // keyringAddFirma appends: the new entry is the one with the new number.
    ne->fl_restricted = e->fl_restricted ? tev_strdup(e->fl_restricted) : nullptr;
    ne->portal_user = e->portal_user ? tev_strdup(e->portal_user) : nullptr;
    ne->portal_pass = e->portal_pass ? tev_secret_strdup(e->portal_pass) : nullptr;
  }
  glob->keyring = k2;

  bool hid = false, ring_saved = false;
  auto fail = [&]() {
    if (path_exists(tmp) && tev_rmdir(tmp.c_str(), estack) != 0)
      tev_err_push(estack, -1, "%s: tev_rmdir() fails", TEV_LOC);
    if (hid && tev_nofollow_rename(hidden.c_str(), old_dir.c_str(), nullptr) != 0)
      tev_err_push(estack, -1, "%s: rename(%s, %s) fails: %s; the next start puts it back",
                   TEV_LOC, hidden.c_str(), old_dir.c_str(), sys_text());
    glob->keyring = k;
    ke_xml_keyring_free(k2);
    if (ring_saved && saveKeyring(k, estack) != 0)
      tev_err_push(estack, -1, "%s: the key ring keeps an entry for %06d", TEV_LOC, newFkn);
    return 1;
  };

  if (path_exists(tmp) && tev_rmdir(tmp.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_rmdir() fails", TEV_LOC);
    return fail();
  }
  if (tev_mkdir(tmp.c_str(), 0777, nullptr) != 0) {
    tev_err_push(estack, -1, "%s: mkdir() '%s' fails", TEV_LOC, tmp.c_str());
    return fail();
  }
  if (!is_dir_Spool_ops(old_dir)) {
    tev_err_push(estack, -1, "%s: %s; not exist", TEV_LOC, old_dir.c_str());
    return fail();
  }
  for (const std::string &p : list_entries(old_dir, true)) {
    if (p.size() != 6) continue;
    std::string src_p = old_dir + "/" + p;
    std::string dst_p = tmp + "/" + p;
    errno = 0;
    if (tev_mkdir(dst_p.c_str(), 0777, nullptr) != 0) {
      tev_err_push(estack, -1, "%s: mkdir(%s) fails: %s", TEV_LOC, dst_p.c_str(), sys_text());
      return fail();
    }
    for (const std::string &f : list_entries(src_p, false)) {
      if (!ends_with_nocase(f, ".xml")) continue;
      if (renameFKNFile(src_p.c_str(), dst_p.c_str(), f.c_str(), oldFkn, newFkn, estack) != 0) {
        tev_err_push(estack, -1, "%s: renameFKNFile() fails", TEV_LOC);
        return fail();
      }
    }
  }
  // The notes of the company travel with it.
  std::string notes = fileName(SPOOL_FT_NOTES, 0, 0, 0, old_dir.c_str());
  if (path_exists(notes)) {
    ke_xml_note_box *box = loadNotes(notes.c_str(), oldFkn, estack);
    std::string dst = fileName(SPOOL_FT_NOTES, 0, 0, 0, tmp.c_str());
    int rc = box ? saveNotes(dst.c_str(), newFkn, box, estack) : 1;
    ke_xml_note_box_free(box);
    if (rc != 0) {
      tev_err_push(estack, -1, "%s: %s; the notes cannot be carried over", TEV_LOC, notes.c_str());
      return fail();
    }
  }
  errno = 0;
  if (path_exists(new_dir) || path_exists(hidden)) {
    errno = EEXIST;
    tev_err_push(estack, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, tmp.c_str(),
                 new_dir.c_str(), sys_text());
    return fail();
  }
  // The old folder steps aside, the key ring holds both numbers, the new
  // folder takes its place: a crash on the way leaves the hidden folder, from
  // which the next start finishes the rename (the new folder stands) or undoes
  // it (recoverRenameFKN).
  if (tev_nofollow_rename(old_dir.c_str(), hidden.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, old_dir.c_str(),
                 hidden.c_str(), sys_text());
    return fail();
  }
  hid = true;
  if (saveKeyring(k2, estack) != 0) return fail();
  ring_saved = true;
  if (tev_nofollow_rename(tmp.c_str(), new_dir.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, tmp.c_str(),
                 new_dir.c_str(), sys_text());
    return fail();
  }
  ke_xml_keyring_free(k);

  // The rename stands: the archive, the old key-ring entry and the old folder
  // follow; a failure here is reported and finished at the next start.
  int rc = 0;
  if (recoverRenameFKN(oldFkn, newFkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: company %06d: the rename is finished at the next start",
                 TEV_LOC, newFkn);
    rc = 1;
  }
  tev_el_estack *stack = tev_err_new();
  if (sync() != 0) {
    tev_err_push(stack, -1, "%s: sync() fails", TEV_LOC);
    showError(stack);
    tev_err_clear(stack);
  }
  tev_err_free(stack);
  syncNames(0);
  if (owner_) owner_->emitModInfo(7);
  return rc;
}

int tevqKesaSpool::recoverRenameFKN(int oldFkn, int newFkn, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  char hidden_name[32];
  snprintf(hidden_name, sizeof hidden_name, "/%06dR%06d", oldFkn, newFkn);
  const std::string hidden = spoolDir_ + hidden_name;
  const std::string old_dir = dirName(oldFkn, 0, 0);
  const std::string new_dir = dirName(newFkn, 0, 0);
  ke_xml_keyring *ring = glob ? glob->keyring : nullptr;
  if (!is_dir_Spool_ops(hidden)) return 0;
  if (!is_dir_Spool_ops(new_dir)) {
    // Cut off before the new folder took its place: the old one goes back,
    // and the key ring forgets the new number.
    if (path_exists(old_dir)) {
      tev_err_push(estack, -1, "%s: %s and %s both exist", TEV_LOC, hidden.c_str(),
                   old_dir.c_str());
      return 1;
    }
    if (tev_nofollow_rename(hidden.c_str(), old_dir.c_str(), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, hidden.c_str(),
                   old_dir.c_str(), sys_text());
      return 1;
    }
    const ke_xml_key_firma *o = ring ? keyringGetFirma(ring, oldFkn) : nullptr;
    const ke_xml_key_firma *n = ring ? keyringGetFirma(ring, newFkn) : nullptr;
    if (o && n && o->data_key && n->data_key && keyringSameKey(o->data_key, n->data_key)) {
      keyringDelFirma(ring, newFkn);
      if (saveKeyring(ring, estack) != 0) return 1;
    }
    return 0;
  }
  // The new folder stands: the archive follows the number, the key ring
  // forgets the old one, and the old folder goes.
  const std::string old_archive = archiveDir(oldFkn, -1, -1, -1, false);
  const std::string new_archive = archiveDir(newFkn, -1, -1, -1, false);
  if (path_exists(old_archive) && !path_exists(new_archive) &&
      tev_nofollow_rename(old_archive.c_str(), new_archive.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: rename(%s, %s) fails: %s", TEV_LOC, old_archive.c_str(),
                 new_archive.c_str(), sys_text());
    return 1;
  }
  if (ring && keyringGetFirma(ring, oldFkn) && keyringGetFirma(ring, newFkn)) {
    keyringDelFirma(ring, oldFkn);
    if (saveKeyring(ring, estack) != 0) return 1;
  }
  if (tev_rmdir(hidden.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_rmdir() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaSpool::renameZr(int fkn, int year, int mo, int newYear, int newMo,
                            tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  std::string from = dirName(fkn, year, mo);
  std::string to = dirName(fkn, newYear, newMo);
  if (path_exists(to)) {
    tev_err_push(estack, -1, "%s: tev_rename(%s, %s) fails: %s", TEV_LOC, from.c_str(),
                 to.c_str(), strerror(EEXIST));
    return 1;
  }
  errno = 0;
  if (tev_rename(from.c_str(), to.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: tev_rename(%s, %s) fails: %s", TEV_LOC, from.c_str(),
                 to.c_str(), sys_text());
    return 1;
  }
  // All or nothing: when the period's info cannot be rewritten, the folder
  // goes back under its old name.
  auto undo = [&] {
    if (tev_rename(to.c_str(), from.c_str(), nullptr) != 0)
      tev_err_push(estack, -1, "%s: tev_rename(%s, %s) fails: %s", TEV_LOC, to.c_str(),
                   from.c_str(), sys_text());
  };
  std::string path = fileName(SPOOL_FT_INFO, 0, 0, 0, to.c_str());
  ke_xml_info *info = loadInfo(path.c_str(), estack);
  if (!info) {
    tev_err_push(estack, -1, "%s: loadInfo() fails", TEV_LOC);
    undo();
    return 1;
  }
  char num[16];
  snprintf(num, sizeof num, "%d", newMo);
  tev_free(info->zr_mo);
  info->zr_mo = tev_strdup(num);
  snprintf(num, sizeof num, "%d", newYear);
  tev_free(info->zr_year);
  info->zr_year = tev_strdup(num);
  int rc = 0;
  if (wrInfo(path.c_str(), info, "zr_rename", estack) != 0) {
    tev_err_push(estack, -1, "%s: wrInfo() fails", TEV_LOC);
    undo();
    rc = 1;
  }
  ke_xml_info_free(info);
  return rc;
}

// ---------------------------------------------------------------------------
// Use of master data

namespace {

bool num_eq(const char *text, int value) { return text && atoi(text) == value; }

template <typename T>
bool list_has_la(const xml2_list *list, int value) {
  for (const xml2_list *l = list; l; l = l->next) {
    auto *e = static_cast<const T *>(l->v);
    if (e && num_eq(e->la, value)) return true;
  }
  return false;
}

}  // namespace

int tevqKesaSpool::isDataUsed(int fkn, int kind, int value, int year, int years, int mo,
                              int curYear, char *found, char *foundCurrent, int *pnr,
                              int *periodMo, int *fileMo, int *periodYear, int *fileYear,
                              int *fileKind, char **name, char **listName,
                              tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  char f = 0, fc = 0;
  if (found) *found = 0;
  if (foundCurrent) *foundCurrent = 0;
  if (isDataUsedMo(fkn, kind, value, curYear, mo, true, &fc, pnr, periodMo, fileMo, periodYear,
                   fileYear, fileKind, name, listName, estack) != 0) {
    tev_err_push(estack, -1, "%s: isDataUsedMo() fails", TEV_LOC);
    return 1;
  }
  if (foundCurrent) *foundCurrent = fc;
  f = fc;
  if (found) *found = f;
  if (f) return 0;
  std::vector<std::string> periods = six_digit_dirs(dirName(fkn, 0, 0));
  for (auto it = periods.rbegin(); it != periods.rend() && !f; ++it) {
    int y = atoi(it->substr(0, 4).c_str());
    if (y < year - years) continue;
    int m = atoi(it->substr(4, 2).c_str());
    if (isDataUsedMo(fkn, kind, value, y, m, false, &f, pnr, periodMo, fileMo, periodYear,
                     fileYear, fileKind, name, listName, estack) != 0) {
      tev_err_push(estack, -1, "%s: isDataUsedMo() fails", TEV_LOC);
      return 1;
    }
  }
  if (found) *found = f;
  return 0;
}

int tevqKesaSpool::isDataUsedMo(int fkn, int kind, int value, int year, int mo, bool current,
                                char *found, int *pnr, int *periodMo, int *fileMo,
                                int *periodYear, int *fileYear, int *fileKind, char **name,
                                char **listName, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  TEV_ASSERT(found);
  std::string dir = dirName(fkn, year, mo);
  for (const std::string &entry : list_entries(dir, false)) {
    if (*found) break;
    std::string path = dir + "/" + entry;
    int p = 0, fm = 0, fy = 0, k = SPOOL_FT_OTHER;
    parseFileName(path.c_str(), &p, &fm, &fy, &k);
    if (pnr) *pnr = p;
    if (fileMo) *fileMo = fm;
    if (fileYear) *fileYear = fy;
    bool match = false;
    if (k == SPOOL_FT_FIRMA) {
      ke_xml_firma *mp = parseFirma(path.c_str(), fkn, estack);
      if (!mp) {
        tev_err_push(estack, -1, "%s: parseFirma() fails", TEV_LOC);
        return 1;
      }
      logLoaded(path.c_str());
      if (mp->firma && num_eq(mp->firma->kk_uml, value)) {
        match = true;
        if (pnr) *pnr = -1;
      }
      ke_xml_firma_free(mp);
    } else if (k == SPOOL_FT_PERSONAL || k == SPOOL_FT_PERSONAL_NEU ||
               k == SPOOL_FT_PERSONAL_NACH) {
      ke_xml_personal *mp = personalParse(path.c_str(), fkn, estack);
      if (!mp) {
        tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
        return 1;
      }
      logLoaded(path.c_str());
      const l_xml2_el_personal *ps = mp->personal;
      bool skip = !ps || (current && ps->is_del && *ps->is_del &&
                          strcmp(ps->is_del, "off") != 0 && strcmp(ps->is_del, "0") != 0);
      if (!skip) {
        const char *list = nullptr;
        switch (kind) {
          case SPOOL_DU_KK:
            match = num_eq(ps->kk, value) || num_eq(ps->kk2, value) || num_eq(ps->pfkk, value);
            break;
          case SPOOL_DU_VK: match = num_eq(ps->vk, value); break;
          case SPOOL_DU_BG: match = num_eq(ps->bg_bg, value); break;
          case SPOOL_DU_LA:
            if (list_has_la<l_xml2_el_personal_ums>(ps->ums_list, value)) {
              list = "Umsatz";
            } else if (list_has_la<l_xml2_el_personal_la2>(ps->la2_list, value)) {
              list = "Fix-Lohnart";
            } else if (list_has_la<l_xml2_el_personal_la_kost>(ps->la_kost_list, value)) {
              list = "Lohnart-Kostenstellenaufteilung";
            }
            match = list != nullptr;
            if (match && listName) {
              tev_free(*listName);
              *listName = tev_strdup(list);
            }
            break;
          default:
            TEV_ASSERT(0);
        }
        if (match && name) {
          tev_free(*name);
          *name = tev_strdup(personalFmtName(ps));
        }
      }
      ke_xml_personal_free(mp);
    }
    if (match) {
      *found = 1;
      if (fileKind) *fileKind = k;
      if (periodYear) *periodYear = year;
      if (periodMo) *periodMo = mo;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Re-keying

namespace {

// Test hooks: rekey_hook is called before each file is re-enciphered (a
// non-zero result makes that file fail); swap_hook before each re-enciphered
// copy replaces its file (a non-zero result stops setNewKey there as if the
// program had ended, leaving everything as it is).
int (*rekey_hook)(const char *path) = nullptr;
int (*swap_hook)(const char *path) = nullptr;

constexpr const char kNewKeySuffix[] = ".newkey";
// Companies of this many files and more are re-keyed on up to kRekeyThreads
// threads.
constexpr unsigned kRekeyThreads = 4;
size_t rekey_parallel_from = 256;
constexpr const char kOldKeySuffix[] = ".oldkey";

enum RekeyKind { REKEY_FIRMA, REKEY_PERSONAL, REKEY_NOTES, REKEY_ARCHIVE };

struct RekeyJob {
  RekeyKind kind;
  std::string path;
  std::string staging;  // the re-enciphered copy, empty when the file stays
  std::string backup;   // a link to the old file while the copies are swapped in
};

// Removes the old files a key change kept. A file system that discards the
// blocks of each removed file at once makes every removal wait on the disk:
// a company's many files go side by side.
void unlink_backups(const std::vector<RekeyJob> &jobs) {
  constexpr size_t kSerial = 256;
  constexpr unsigned kWorkers = 8;
  std::atomic<size_t> next{0};
  auto work = [&jobs, &next]() {
    for (size_t i; (i = next++) < jobs.size();)
      if (!jobs[i].backup.empty()) tev_nofollow_unlink(jobs[i].backup.c_str());
  };
  std::vector<std::thread> workers;
  for (unsigned k = 1; jobs.size() >= kSerial && k < kWorkers; ++k) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error &) {
      break;  // the others do the rest
    }
  }
  work();
  for (std::thread &t : workers) t.join();
}

// Whether a file carries no encipherment at all (written while its company
// had no key).
bool file_is_plain(const char *path) {
  FILE *f = tev_nofollow_fopen_read(path, nullptr);
  if (!f) return false;
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool err = ferror(f) != 0;
  fclose(f);
  return !err && text.find("CRYPTINFO=\"") == std::string::npos &&
         text.find("<" TEV_XML2_CRYPT) == std::string::npos;
}

// Reads a company document for the re-keying: with the company's key, then
// with the key a cut-off key change was moving to, then, for a file written
// before the company had a key, as a plain file.
int rekey_read(const char *src, void *doc, const tev_xml2_el_desc *desc, int fkn,
               tev_el_estack *estack) {
  const ke_xml_key_firma *e = glob && glob->keyring ? keyringGetFirma(glob->keyring, fkn) : nullptr;
  // While reading, the write key is put aside (the reader uses the key it
  // reads with for both): a file of an older release that the reader writes
  // back right away keeps the current key, so that the file stays readable
  // whatever becomes of the re-keying. The key ring itself stays as it is:
  // other threads re-key beside this one.
  const int base = estack->count;
  int rc;
  {
    commonKeyOverride current(fkn, e ? e->data_key : nullptr);
    rc = commonParseXML(src, doc, desc, fkn, estack);
  }
  if (rc != 0 && e && e->data_key_new && e->data_key &&
      !keyringSameKey(e->data_key_new, e->data_key)) {
    tev_xml2_el_desc_el_free(doc, desc);
    tev_xml2_el_desc_el_init(doc, desc);
    tev_el_estack *second = tev_err_new();
    {
      commonKeyOverride pending(fkn, e->data_key_new);
      rc = commonParseXML(src, doc, desc, fkn, second);
    }
    tev_err_free(second);
  }
  if (rc != 0 && file_is_plain(src)) {
    tev_xml2_el_desc_el_free(doc, desc);
    tev_xml2_el_desc_el_init(doc, desc);
    tev_el_estack *plain = tev_err_new();
    rc = tev_xml2_parse_crypt(src, doc, desc, 0, nullptr, 0, plain);
    tev_err_free(plain);
  }
  if (rc == 0) {
    while (estack->count > base) tev_err_pop(estack, nullptr, 0, nullptr);
  }
  return rc;
}

// Reads a document with the company's current key and writes it to dst with
// the write key.
int rekey_document(const char *src, const char *dst, const tev_xml2_el_desc *desc,
                   tev_xml2_fp_new make, tev_xml2_fp_free drop, int fkn, unsigned wr_flags,
                   tev_el_estack *estack) {
  void *doc = make(nullptr, estack);
  int rc = 0;
  if (rekey_read(src, doc, desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML2() fails", TEV_LOC);
    rc = 1;
  } else if (commonWriteXML(dst, doc, desc, fkn, wr_flags, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    rc = 1;
  }
  drop(doc);
  return rc;
}

bool ends_with(const std::string &s, const char *suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Whether a company, employee or notes file reads with its company's key in
// the key ring now; false for other kinds.
bool reads_with_current_key(const std::string &path, int fkn) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const int kind = tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()));
  const tev_xml2_el_desc *desc = nullptr;
  tev_xml2_fp_new make = nullptr;
  tev_xml2_fp_free drop = nullptr;
  if (kind == SPOOL_FT_FIRMA) {
    desc = ke_xml_firma_desc;
    make = ke_xml_firma_new;
    drop = ke_xml_firma_free;
  } else if (kind >= SPOOL_FT_PERSONAL && kind <= SPOOL_FT_PERSONAL_LSUM) {
    desc = ke_xml_personal_desc;
    make = ke_xml_personal_new;
    drop = ke_xml_personal_free;
  } else if (kind == SPOOL_FT_NOTES) {
    desc = ke_xml_note_box_desc;
    make = ke_xml_note_box_new;
    drop = ke_xml_note_box_free;
  } else {
    return false;
  }
  tev_el_estack *st = tev_err_new();
  void *doc = make(nullptr, st);
  const int rc = commonParseXML(path.c_str(), doc, desc, fkn, st);
  drop(doc);
  tev_err_free(st);
  return rc == 0;
}

}  // namespace

void tevqKesaSpoolSetRekeyHook(int (*hook)(const char *path)) { rekey_hook = hook; }
void tevqKesaSpoolSetSwapHook(int (*hook)(const char *path)) { swap_hook = hook; }
void tevqKesaSpoolSetRekeyParallelFrom(size_t files) { rekey_parallel_from = files; }

int tevqKesaSpool::rekeyArchive(int fkn, const char *src, const char *dst, bool *changed,
                                tev_el_estack *estack) {
  *changed = false;
  FILE *f = tev_nofollow_fopen_read(src, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, src, tev_err_errno_text("fopen()"));
    return 1;
  }
  char line[512];
  bool xml = fgets(line, sizeof line, f) &&
             strncasecmp(line, tev_xml2_xml_decl_plain(), strlen(tev_xml2_xml_decl_plain())) == 0;
  // Some declarations end with the line end; compare without it.
  if (!xml && line[0]) {
    std::string decl = tev_xml2_xml_decl_plain();
    while (!decl.empty() && (decl.back() == '\n' || decl.back() == '\r')) decl.pop_back();
    xml = strncasecmp(line, decl.c_str(), decl.size()) == 0;
  }
  char type[128] = "";
  int rc = 0;
  if (xml) {
    rewind(f);
    char userdata[256];
    if (tev_xml2_cel_main_get_info_f(f, 0, type, sizeof type, userdata, sizeof userdata,
                                     estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_xml2_cel_main_get_info_f() fails", TEV_LOC);
      rc = 1;
    }
  }
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: fclose(f) fails", TEV_LOC);
    rc = 1;
  }
  if (rc || !xml) return rc;
  // The archived lists are containers of whole files: their content stays
  // inside one enciphered block.
  if (strcmp(type, KE_PACK_TYPE) == 0) {
    rc = rekey_document(src, dst, ke_xml_pack_desc, ke_xml_pack_new, ke_xml_pack_free, fkn,
                        TEV_XML2_WR_FL_ENCRYPT_ALL, estack);
  } else {
    rc = rekey_document(src, dst, tev_xml2_crypt_data_desc, tev_xml2_crypt_data_new,
                        tev_xml2_crypt_data_free, fkn, TEV_XML2_WR_FL_ENCRYPT_ALL, estack);
  }
  if (rc == 0) {
    logLoaded(src);
    logSaved(dst);
    *changed = true;
  }
  return rc;
}

int tevqKesaSpool::setArchiveNewKey(int fkn, const char *path, tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  bool changed = false;
  return rekeyArchive(fkn, path, path, &changed, estack);
}

int tevqKesaSpool::saveKeyring(ke_xml_keyring *ring, tev_el_estack *estack) const {
  const ke_xml_user *user = glob ? glob->user : nullptr;
  const char *ring_key =
      user ? (user->access && user->access->keyring_key ? user->access->keyring_key
                                                        : user->keyring_key)
           : nullptr;
  if (!ring || !ring->user_name || !ring_key) {
    tev_err_push(estack, -1, "%s: no user is logged in", TEV_LOC);
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    return 1;
  }
  if (keyringSave(datHome(), ring, ring_key, glob->cs_wr, estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// The folders of a company that hold files carrying its key: the period
// folders, the company folder (notes) and the run folders of its archive.
std::vector<std::string> tevqKesaSpool::keyedDirs(int fkn) const {
  std::vector<std::string> dirs;
  const std::string company = dirName(fkn, 0, 0);
  if (is_dir_Spool_ops(company)) dirs.push_back(company);
  for (const std::string &p : list_entries(company, true))
    if (p.size() == 6) dirs.push_back(company + "/" + p);
  const std::string archive = archiveDir(fkn, -1, -1, -1, false);
  for (const std::string &p : list_entries(archive, true)) {
    if (p.size() != 6) continue;
    for (const std::string &r : list_entries(archive + "/" + p, true))
      if (r.size() == 4 || r == "kkpre") dirs.push_back(archive + "/" + p + "/" + r);
  }
  return dirs;
}

int tevqKesaSpool::setNewKey(int fkn, const char *oldKey, const char *newKey,
                             tev_el_estack *estack) {
  (void)oldKey;
  estack = stack_or_anchor(estack);
  // The key ring in memory changes step by step (the write key, the pending
  // key, the key): the portal thread copies it under the read lock, so it
  // sees it before the change or after it, never halfway.
  QWriteLocker snapshotGuard(&keSnapshotLock());
  ke_xml_key_firma *entry =
      glob && glob->keyring ? keyringGetFirma(glob->keyring, fkn) : nullptr;
  if (!entry) {
    tev_err_push(estack, -1, "%s: keyringGetFirma(%d) fails", TEV_LOC, fkn);
    return 1;
  }
  if (!newKey || !*newKey) {
    tev_err_push(estack, -1, "%s: company %d: no new key", TEV_LOC, fkn);
    return 1;
  }
  const std::string key(newKey);
  // Taking up a change that a crash cut off: the files may carry either key
  // already, so a failure leaves the key ring holding both (the next start
  // tries again) instead of forgetting the new key.
  const bool resumed = entry->data_key_new && keyringSameKey(key.c_str(), entry->data_key_new);

  // Every file of the company that carries its key.
  std::vector<RekeyJob> jobs;
  const std::string company = dirName(fkn, 0, 0);
  for (const std::string &p : list_entries(company, true)) {
    if (p.size() != 6) continue;
    std::string dir = company + "/" + p;
    for (const std::string &f : list_entries(dir, false)) {
      if (!ends_with_nocase(f, ".xml")) continue;
      int k = fileType(QString::fromLatin1(f.c_str()));
      if (k == SPOOL_FT_FIRMA) jobs.push_back({REKEY_FIRMA, dir + "/" + f, {}, {}});
      if (k >= SPOOL_FT_PERSONAL && k <= SPOOL_FT_PERSONAL_LSUM)
        jobs.push_back({REKEY_PERSONAL, dir + "/" + f, {}, {}});
    }
  }
  std::string notes = fileName(SPOOL_FT_NOTES, 0, 0, 0, company.c_str());
  if (path_exists(notes)) jobs.push_back({REKEY_NOTES, notes, {}, {}});
  const std::string archive = archiveDir(fkn, -1, -1, -1, false);
  for (const std::string &dir : keyedDirs(fkn)) {
    if (dir.compare(0, archive.size(), archive) != 0) continue;
    for (const std::string &f : list_entries(dir, false))
      if (ends_with_nocase(f, ".ke2")) jobs.push_back({REKEY_ARCHIVE, dir + "/" + f, {}, {}});
  }

  // Reads go with DATA_KEY, writes with DATA_KEY_WR.
  tev_free(entry->data_key_wr);
  entry->data_key_wr = tev_secret_strdup(key.c_str());
  auto entry_now = [&]() { return keyringGetFirma(glob->keyring, fkn); };
  auto drop_keys = [&](bool pending_too) {
    if (ke_xml_key_firma *e = entry_now()) {
      tev_free(e->data_key_wr);
      e->data_key_wr = nullptr;
      if (pending_too) {
        tev_free(e->data_key_new);
        e->data_key_new = nullptr;
      }
    }
  };
  auto discard = [&]() {
    for (RekeyJob &j : jobs)
      if (!j.staging.empty()) tev_nofollow_unlink(j.staging.c_str());
    drop_keys(false);
    return 1;
  };

  // 1. Staging copies with the new key beside each file, made durable
  // together (one sync before the key ring names the new key) instead of
  // one by one.
  tev_file_sync_batch staged(kNewKeySuffix);
  bool in_company = false, in_archive = false;
  for (const RekeyJob &j : jobs) (j.kind == REKEY_ARCHIVE ? in_archive : in_company) = true;
  if (in_company) staged.add(company);
  if (in_archive) staged.add(archive);
  // One file's copy; its lines go to st. The company's files go side by side
  // on several threads when there are many (each thread with its own crypt
  // streams, writing into the batch): the first file that fails in the
  // order of jobs is the one reported, as when they go one by one.
  auto rekey_one = [&](RekeyJob &j, tev_el_estack *st, bool log_now) {
    std::string staging = j.path + kNewKeySuffix;
    if (rekey_hook && rekey_hook(j.path.c_str()) != 0) {
      tev_err_push(st, -1, "%s: %s; cannot be re-enciphered", TEV_LOC, j.path.c_str());
      return 1;
    }
    int rc = 0;
    bool changed = true;
    switch (j.kind) {
      case REKEY_FIRMA:
        rc = rekey_document(j.path.c_str(), staging.c_str(), ke_xml_firma_desc, ke_xml_firma_new,
                            ke_xml_firma_free, fkn, 0, st);
        break;
      case REKEY_PERSONAL:
        rc = rekey_document(j.path.c_str(), staging.c_str(), ke_xml_personal_desc,
                            ke_xml_personal_new, ke_xml_personal_free, fkn, 0, st);
        break;
      case REKEY_NOTES:
        rc = rekey_document(j.path.c_str(), staging.c_str(), ke_xml_note_box_desc,
                            ke_xml_note_box_new, ke_xml_note_box_free, fkn,
                            TEV_XML2_WR_FL_ENCRYPT_ALL, st);
        break;
      case REKEY_ARCHIVE:
        rc = rekeyArchive(fkn, j.path.c_str(), staging.c_str(), &changed, st);
        if (rc) tev_err_push(st, -1, "%s: setArchiveNewKey() fails", TEV_LOC);
        break;
    }
    if (rc != 0) {
      tev_nofollow_unlink(staging.c_str());
      return 1;
    }
    if (log_now && j.kind != REKEY_ARCHIVE) {
      logLoaded(j.path.c_str());
      logSaved(j.path.c_str());
    }
    if (changed) j.staging = staging;
    return 0;
  };
  // The company and employee files come first in jobs; the notes and the
  // archive (which logs as it goes) follow one by one.
  size_t shared = 0;
  while (shared < jobs.size() && (jobs[shared].kind == REKEY_FIRMA || jobs[shared].kind == REKEY_PERSONAL))
    ++shared;
  const unsigned threads = tev_work_share::threads(shared, rekey_parallel_from, kRekeyThreads);
  size_t from = 0;
  if (threads > 1) {
    tev_work_share share(shared);
    std::vector<tev_el_estack *> stacks(shared, nullptr);
    tev_work_share::run(threads, [&](unsigned) {
      commonThreadStreams streams;
      tev_file_sync_batch::join joined(&staged);
      for (size_t i; share.take(&i);) {
        stacks[i] = tev_err_new();
        if (!streams.ok()) {
          tev_err_push(stacks[i], -1, "%s: %s; no crypt streams for the thread", TEV_LOC,
                       jobs[i].path.c_str());
          share.fail(i);
        } else if (rekey_one(jobs[i], stacks[i], false) != 0) {
          share.fail(i);
        }
      }
    });
    const size_t failed = share.failed();
    if (failed < shared) tev_err_move(estack, stacks[failed]);
    for (tev_el_estack *st : stacks)
      if (st) tev_err_free(st);
    if (failed < shared) return discard();
    // The log in the order of the files, as one by one.
    for (size_t i = 0; i < shared; ++i) {
      logLoaded(jobs[i].path.c_str());
      logSaved(jobs[i].path.c_str());
    }
    from = shared;
  }
  for (size_t i = from; i < jobs.size(); ++i)
    if (rekey_one(jobs[i], estack, true) != 0) return discard();
  if (staged.commit(estack) != 0) {
    tev_err_push(estack, -1, "%s: company %d: the re-enciphered copies are not written", TEV_LOC,
                 fkn);
    return discard();
  }

  // 2. The key ring on disk holds both keys before the first file changes:
  // whatever happens from here, no file is left with a key that is lost.
  ke_xml_key_firma *e = entry_now();
  tev_free(e->data_key_new);
  e->data_key_new = tev_secret_strdup(key.c_str());
  if (saveKeyring(glob->keyring, estack) != 0) {
    tev_err_push(estack, -1, "%s: company %d: the key change is not begun", TEV_LOC, fkn);
    drop_keys(!resumed);
    for (RekeyJob &j : jobs)
      if (!j.staging.empty()) tev_nofollow_unlink(j.staging.c_str());
    return 1;
  }

  // 3. Each copy replaces its file in one rename; the old file stays linked
  // beside it until all are in place, so that a failure can put it back.
  bool failed = false;
  for (RekeyJob &j : jobs) {
    if (j.staging.empty()) continue;
    if (swap_hook && swap_hook(j.path.c_str()) != 0) {
      tev_err_push(estack, -1, "%s: %s; the key change stops here", TEV_LOC, j.path.c_str());
      return 1;
    }
    std::string backup = j.path + kOldKeySuffix;
    // One left by a change cut off before goes first. Both names in the
    // folder's descriptor: no link on the way is followed.
    tev_nofollow_at at;
    const std::string old_name = tev_nofollow_parent(j.path.c_str(), &at, estack) == 0 ? at.name : "";
    const std::string backup_name = old_name + kOldKeySuffix;
    if (old_name.empty() ||
        (linkat(at.fd, old_name.c_str(), at.fd, backup_name.c_str(), 0) != 0 &&
         (errno != EEXIST || unlinkat(at.fd, backup_name.c_str(), 0) != 0 ||
          linkat(at.fd, old_name.c_str(), at.fd, backup_name.c_str(), 0) != 0))) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, backup.c_str(), tev_err_errno_text("link()"));
      failed = true;
      break;
    }
    j.backup = backup;
    if (tev_nofollow_rename(j.staging.c_str(), j.path.c_str(), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, j.staging.c_str(),
                   tev_err_errno_text("rename()"));
      failed = true;
      break;
    }
    j.staging.clear();
  }
  // The files carry the new key on the disk before the key ring forgets
  // the old one.
  if (!failed && staged.sync(estack) != 0) {
    tev_err_push(estack, -1, "%s: company %d: the re-enciphered files are not written", TEV_LOC,
                 fkn);
    failed = true;
  }
  if (failed) {
    // Every file goes back to the old key; the key ring forgets the new one.
    for (RekeyJob &j : jobs) {
      if (!j.backup.empty() && j.staging.empty() &&
          tev_nofollow_rename(j.backup.c_str(), j.path.c_str(), nullptr) != 0)
        tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, j.backup.c_str(),
                     tev_err_errno_text("rename()"));
      else if (!j.backup.empty())
        tev_nofollow_unlink(j.backup.c_str());
    }
    discard();
    drop_keys(!resumed);
    if (saveKeyring(glob->keyring, estack) != 0)
      tev_err_push(estack, -1, "%s: company %d: the key change is undone at the next start",
                   TEV_LOC, fkn);
    return 1;
  }
  unlink_backups(jobs);
  // The files carry the new key now: so does the key ring.
  e = entry_now();
  tev_free(e->data_key);
  e->data_key = tev_secret_strdup(key.c_str());
  drop_keys(true);
  if (saveKeyring(glob->keyring, estack) != 0) {
    tev_err_push(estack, -1, "%s: company %d: the key change is finished at the next start",
                 TEV_LOC, fkn);
    return 1;
  }
  return 0;
}

int tevqKesaSpool::addFirstKey(int fkn, const char *key, const char *name,
                               tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  QWriteLocker snapshotGuard(&keSnapshotLock());  // the entry comes and maybe goes
  if (!glob || !glob->keyring) {
    tev_err_push(estack, -1, "%s: no user is logged in", TEV_LOC);
    return 1;
  }
  if (keyringGetFirma(glob->keyring, fkn)) {
    tev_err_push(estack, -1, "%s: company %d already has a key", TEV_LOC, fkn);
    return 1;
  }
  if (!key || !*key) {
    tev_err_push(estack, -1, "%s: company %d: no new key", TEV_LOC, fkn);
    return 1;
  }
  // The entry holds the key from the start; the re-keying reads the plain
  // files as plain and writes them enciphered.
  keyringAddFirma(glob->keyring, fkn, key, name ? name : "");
  if (setNewKey(fkn, nullptr, key, estack) != 0) {
    ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
    if (e && !e->data_key_new) {
      // Nothing changed on disk: the company stays without a key.
      keyringDelFirma(glob->keyring, fkn);
      if (saveKeyring(glob->keyring, estack) != 0)
        tev_err_push(estack, -1, "%s: company %d: the key ring keeps its new entry", TEV_LOC,
                     fkn);
    }
    tev_err_push(estack, -1, "%s: setNewKey() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaSpool::recoverKeyChanges(tev_el_estack *estack) {
  estack = stack_or_anchor(estack);
  if (!glob || !glob->keyring) return 0;
  // Every company of the data directory and of the archive.
  std::vector<int> fkns;
  for (const std::string &f : six_digit_dirs(spoolDir_)) fkns.push_back(atoi(f.c_str()));
  for (const std::string &f : six_digit_dirs(archiveDir(-1, -1, -1, -1, false)))
    fkns.push_back(atoi(f.c_str()));
  std::sort(fkns.begin(), fkns.end());
  fkns.erase(std::unique(fkns.begin(), fkns.end()), fkns.end());
  for (const xml2_list *l = glob->keyring->firma_list; l; l = l->next) {
    auto *e = static_cast<const ke_xml_key_firma *>(l->v);
    if (e && e->data_key_new && e->fkn) fkns.push_back(atoi(e->fkn));
  }
  int rc = 0;
  std::vector<int> done;
  for (int fkn : fkns) {
    if (std::find(done.begin(), done.end(), fkn) != done.end()) continue;
    done.push_back(fkn);
    ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
    const bool pending = e && e->data_key_new;
    // Leftovers of a key change that was cut off. A staged copy is made
    // again; a kept old file goes back to its place unless the change goes
    // on (then its file is there and carries one of the two keys).
    for (const std::string &dir : keyedDirs(fkn)) {
      for (const std::string &f : list_entries(dir, false)) {
        std::string path = dir + "/" + f;
        if (ends_with(f, kNewKeySuffix)) {
          tev_nofollow_unlink(path.c_str());
        } else if (ends_with(f, kOldKeySuffix)) {
          std::string target = path.substr(0, path.size() - strlen(kOldKeySuffix));
          // A change that finished but could not remove its old copies
          // leaves them beside files that read with the key ring's key:
          // those stay.
          if (path_exists(target) && (pending || reads_with_current_key(target, fkn))) {
            tev_nofollow_unlink(path.c_str());
          } else if (tev_nofollow_rename(path.c_str(), target.c_str(), nullptr) != 0) {
            tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(),
                         tev_err_errno_text("rename()"));
            rc = 1;
          }
        }
      }
    }
    if (pending) {
      std::string key = e->data_key_new;
      if (setNewKey(fkn, nullptr, key.c_str(), estack) != 0) {
        tev_err_push(estack, -1, "%s: company %d: the key change cannot be finished", TEV_LOC,
                     fkn);
        rc = 1;
      }
    }
  }
  return rc;
}
