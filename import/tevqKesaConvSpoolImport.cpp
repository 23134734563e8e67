// The start-up conversion of the previous release's company tree, its file
// converters and the clean-up of old release trees.

#include "tevqKesaConvSpoolImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>

#include "common_xml.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "tevqKesaConvSpool.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_sync_batch.h"
#include "tev_mem.h"

namespace {

namespace convSpoolFs = std::filesystem;

std::function<int(const char *, const char *)> convSpoolRenameFn;
std::function<void(int)> convSpoolWaitFn;
std::function<void(QProgressDialog *, int)> convSpoolStepHook;

bool convSpoolIsDir(const std::string &p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool convSpoolIsFile(const std::string &p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool convSpoolExists(const std::string &p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0;
}

// Names of entries of dir of the given length (0: any), directories or
// plain files only (never links), ascending by byte value.
std::vector<std::string> convSpoolList(const std::string &dir, size_t len, bool dirs) {
  std::vector<std::string> out;
  std::error_code ec;
  for (convSpoolFs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (len && name.size() != len) continue;
    const std::string path = dir + "/" + name;
    if (dirs ? convSpoolIsDir(path) : convSpoolIsFile(path)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool convSpoolIsXml(const std::string &name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char &c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".xml";
}

std::string convSpoolTree(const char *datHome, int release) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%s/spool%d", datHome ? datHome : "", release);
  return buf;
}

int convSpoolFknOf(const std::string &name) {
  int v = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Companies of the old tree that the current tree lacks (all when it does
// not exist), restricted to fkn when it is set.
std::vector<std::string> convSpoolMissing(const char *datHome, int fkn) {
  const std::string oldTree = convSpoolTree(datHome, tevqKesaConvSpoolImport::kPreviousRelease);
  const std::string curTree = convSpoolTree(datHome, tevqKesaConvSpoolImport::kCurrentRelease);
  const bool curExists = convSpoolIsDir(curTree);
  std::vector<std::string> out;
  for (const std::string &name : convSpoolList(oldTree, 6, true)) {
    if (fkn != 0 && convSpoolFknOf(name) != fkn) continue;
    if (curExists && convSpoolExists(curTree + "/" + name)) continue;
    out.push_back(name);
  }
  return out;
}

void convSpoolWait(int ms) {
  if (convSpoolWaitFn)
    convSpoolWaitFn(ms);
  else
    QThread::msleep(static_cast<unsigned long>(ms));
}

int convSpoolRename(const char *from, const char *to) {
  if (convSpoolRenameFn) return convSpoolRenameFn(from, to);
  return ::rename(from, to);
}

}  // namespace

void tevqKesaConvSpoolImport::setRenameFunction(std::function<int(const char *, const char *)> fn) {
  convSpoolRenameFn = std::move(fn);
}
void tevqKesaConvSpoolImport::setWaitFunction(std::function<void(int)> fn) {
  convSpoolWaitFn = std::move(fn);
}
void tevqKesaConvSpoolImport::setStepHook(std::function<void(QProgressDialog *, int)> fn) {
  convSpoolStepHook = std::move(fn);
}

tevqKesaConvSpoolImport::tevqKesaConvSpoolImport(tevqKesaIf *kesa, int fkn)
    : kesa_(kesa), fkn_(fkn) {
  TEV_ASSERT(kesa);
}

std::string tevqKesaConvSpoolImport::tree(int release) const {
  return convSpoolTree(kesa_->datHome(), release);
}

std::vector<std::string> tevqKesaConvSpoolImport::companiesToConvert() const {
  return convSpoolMissing(kesa_->datHome(), fkn_);
}

bool tevqKesaConvSpoolImport::isRequired() const {
  if (!convSpoolIsDir(tree(kCurrentRelease))) return true;
  // A run mode may have converted single companies into spool25: the others
  // of spool24 are still to be converted.
  return !companiesToConvert().empty();
}

int tevqKesaConvSpoolImport::determinateFileCount(const QString &treePath, int *count) const {
  *count = 0;
  const std::string t = treePath.toStdString();
  if (!convSpoolIsDir(t)) {
    wd_err_push(-1, "%s: spool dir %s doesn't exist", TEV_LOC, t.c_str());
    return 1;
  }
  const std::vector<std::string> companies = convSpoolMissing(kesa_->datHome(), fkn_);
  for (const std::string &c : convSpoolList(t, 6, true)) {
    if (std::find(companies.begin(), companies.end(), c) == companies.end()) continue;
    const std::string cdir = t + "/" + c;
    if (convSpoolIsFile(cdir + "/notes.xml")) ++*count;
    for (const std::string &zr : convSpoolList(cdir, 6, true))
      for (const std::string &f : convSpoolList(cdir + "/" + zr, 0, false))
        if (convSpoolIsXml(f)) ++*count;
  }
  return 0;
}

int tevqKesaConvSpoolImport::renameWithRetries(const std::string &from, const std::string &to) {
  int err = 0;
  for (int i = 0; i < 5; ++i) {
    errno = 0;
    if (convSpoolRename(from.c_str(), to.c_str()) == 0) return 0;
    err = errno;
    convSpoolWait((i + 1) * 1000);
  }
  wd_err_push(-1, "%s: rename(%s, %s) failed; 5 tries: %s", TEV_LOC, from.c_str(), to.c_str(),
              err ? std::strerror(err) : "-");
  tev_free(renameFailedDir);
  renameFailedDir = tev_strdup(from.c_str());
  renameFailedByConversion = true;
  return 1;
}

int tevqKesaConvSpoolImport::doit(bool *cancelled) {
  int rc = 1;
  *cancelled = false;
  const std::string oldTree = tree(kPreviousRelease), curTree = tree(kCurrentRelease);
  char buildBuf[1100];
  std::snprintf(buildBuf, sizeof buildBuf, "%s/spool%d.build", kesa_->datHome(), kCurrentRelease);
  const std::string build = buildBuf;
  std::unique_ptr<QProgressDialog> progress;
  std::unique_ptr<tevqKesaSpool> buildSpool;
  // The files of the build tree are made durable together, once, before
  // the tree is renamed into place.
  std::unique_ptr<tev_file_sync_batch> staged;
  int count = 0, step = 0;
  const bool wholeTree = fkn_ == 0 && !convSpoolIsDir(curTree);
  const std::vector<std::string> companies = companiesToConvert();

  if (tevqKesaLog *log = kesa_->log()) log->procedure("tevqKesaConvSpool::doit");
  if (convSpoolExists(build) && tev_rmdir(build.c_str(), wd_err_anchor()) != 0) {
    wd_err_push(-1, "%s: tev_rmdir() fails", TEV_LOC);
    goto end;
  }
  if (determinateFileCount(QString::fromStdString(oldTree), &count) != 0) {
    wd_err_push(-1, "%s: determinateFileCount() fails", TEV_LOC);
    goto end;
  }
  progress = std::make_unique<QProgressDialog>(
      QStringLiteral("Konvertiere KesaOnline Dateien ..."), QStringLiteral("Abbrechen"), 0, count);
  progress->setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Konvertierung"));
  progress->setWindowModality(Qt::ApplicationModal);
  progress->setMinimumDuration(0);
  progress->setAutoReset(false);
  progress->setAutoClose(false);
  progress->setValue(0);
  if (::mkdir(build.c_str(), 0777) != 0) {
    wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, build.c_str());
    goto end;
  }
  staged = std::make_unique<tev_file_sync_batch>();
  staged->add(build);
  for (const std::string &c : companies) {
    const std::string oc = oldTree + "/" + c, nc = build + "/" + c;
    const int cfkn = convSpoolFknOf(c);
    if (::mkdir(nc.c_str(), 0777) != 0) {
      wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, nc.c_str());
      goto end;
    }
    if (convSpoolIsFile(oc + "/notes.xml")) {
      progress->setValue(++step);
      if (convFile(kesa_, cfkn, 0, oc.c_str(), nc.c_str(), "notes.xml", kPreviousRelease,
                   kesa_->spool()) != 0) {
        wd_err_push(-1, "%s: convFile() fails", TEV_LOC);
        kesa_->errMessage(wd_err_anchor());
        tev_err_clear(wd_err_anchor());
        // The old tree is removed later: carry the notes over unchanged so
        // they are not lost; when even that fails, stop with the old tree
        // left as it is.
        const std::string on = oc + "/notes.xml", nn = nc + "/notes.xml";
        if (tev_cp(on.c_str(), nn.c_str(), wd_err_anchor()) != 0) {
          wd_err_push(-1, "%s: tev_cp() fails", TEV_LOC);
          goto end;
        }
      }
    }
    for (const std::string &zr : convSpoolList(oc, 6, true)) {
      const std::string oz = oc + "/" + zr, nz = nc + "/" + zr;
      if (::mkdir(nz.c_str(), 0777) != 0) {
        wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, nz.c_str());
        goto end;
      }
      const int year = convSpoolFknOf(zr.substr(0, 4));
      for (const std::string &f : convSpoolList(oz, 0, false)) {
        if (!convSpoolIsXml(f)) continue;
        progress->setValue(++step);
        if (convFile(kesa_, cfkn, year, oz.c_str(), nz.c_str(), f.c_str(), kPreviousRelease,
                     kesa_->spool()) != 0) {
          wd_err_push(-1, "%s: convFile() fails", TEV_LOC);
          goto end;
        }
        if (convSpoolStepHook) convSpoolStepHook(progress.get(), step);
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) {
          *cancelled = true;
          rc = 0;
          goto end;
        }
      }
    }
  }
  if (staged->commit(wd_err_anchor()) != 0) {
    wd_err_push(-1, "%s: the converted files are not written", TEV_LOC);
    goto end;
  }
  buildSpool = std::make_unique<tevqKesaSpool>(kesa_, build.c_str());
  if (buildSpool->sync() != 0) {
    wd_err_push(-1, "%s: tevqKesaSpool::sync() fails", TEV_LOC);
    goto end;
  }
  if (wholeTree) {
    if (renameWithRetries(build, curTree) != 0) goto end;
  } else {
    if (!convSpoolIsDir(curTree) && ::mkdir(curTree.c_str(), 0777) != 0) {
      wd_err_push(-1, "%s: %s; %s", TEV_LOC, curTree.c_str(), tev_err_errno_text("mkdir()"));
      goto end;
    }
    for (const std::string &c : companies)
      if (renameWithRetries(build + "/" + c, curTree + "/" + c) != 0) goto end;
    if (tev_rmdir(build.c_str(), wd_err_anchor()) != 0) {
      wd_err_push(-1, "%s: tev_rmdir() fails", TEV_LOC);
      kesa_->errMessage(wd_err_anchor());
      tev_err_clear(wd_err_anchor());
    }
  }
  if (kesa_->wrConfig(false) != 0) {
    wd_err_push(-1, "%s: tevqKesa::wrConfig() fails", TEV_LOC);
  } else {
    rc = 0;
  }

end:
  if ((rc == 1 || *cancelled) && convSpoolExists(build) &&
      tev_rmdir(build.c_str(), wd_err_anchor()) != 0) {
    wd_err_push(-1, "%s: tev_rmdir() fails", TEV_LOC);
    rc = 1;
  }
  staged.reset();
  buildSpool.reset();
  progress.reset();
  return rc;
}

// --- file converters --------------------------------------------------------------

int tevqKesaConvSpoolImport::convFile(tevqKesaSpoolOwner *kesa, int fkn, int year,
                                      const char *srcDir, const char *dstDir,
                                      const char *fileName, int serial, tevqKesaSpool *spool) {
  char src[513], dst[513];
  if (std::snprintf(src, sizeof src, "%s/%s", srcDir, fileName) >= static_cast<int>(sizeof src) ||
      std::snprintf(dst, sizeof dst, "%s/%s", dstDir, fileName) >= static_cast<int>(sizeof dst)) {
    wd_err_push(-1, "%s: path too long: %s/%s", TEV_LOC, srcDir, fileName);
    return 1;
  }
  switch (tevqKesaSpool::fileType(QString::fromLocal8Bit(fileName))) {
    case SPOOL_FT_PERSONAL:
    case SPOOL_FT_PERSONAL_NEU:
    case SPOOL_FT_PERSONAL_NACH:
    case SPOOL_FT_PERSONAL_BASE:
      if (convFilePersonal(fkn, year, src, dst, serial) != 0) {
        wd_err_push(-1, "%s: convFilePersonal() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_FIRMA:
      if (convFileFirma(kesa, fkn, year, src, dst, serial, spool) != 0) {
        wd_err_push(-1, "%s: convFileFirma() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_INFO:
      if (convInfo(src, dst, serial) != 0) {
        wd_err_push(-1, "%s: convInfo() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_NOTES:
      if (convFileNotes(fkn, src, dst) != 0) {
        wd_err_push(-1, "%s: convFileNotes() fails", TEV_LOC);
        return 1;
      }
      return 0;
    default:
      if (tev_cp(src, dst, wd_err_anchor()) != 0) {
        wd_err_push(-1, "%s: tev_cp() fails", TEV_LOC);
        return 1;
      }
      return 0;
  }
}

int tevqKesaConvSpoolImport::convFileFirma(tevqKesaSpoolOwner *kesa, int fkn, int, const char *src,
                                           const char *dst, int serial, tevqKesaSpool *) {
  tev_el_estack *estack = wd_err_anchor();
  auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  int rc = 1;
  if (commonParseXML(src, doc, ke_xml_firma_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
  } else if (!doc->firma) {
    tev_err_push(estack, -1, "%s: %s holds no company record", TEV_LOC, src);
  } else {
    if (kesa && kesa->log()) kesa->log()->fileLoaded(src);
    if (convFirma(kesa, doc->firma, serial) != 0) {
      // convFirma has pushed its reason
    } else if (commonWriteXML(dst ? dst : src, doc, ke_xml_firma_desc, fkn, 0, estack) != 0) {
      tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    } else {
      if (kesa && kesa->log()) kesa->log()->fileSaved(dst ? dst : src);
      rc = 0;
    }
  }
  ke_xml_firma_free(doc);
  return rc;
}

int tevqKesaConvSpoolImport::convFilePersonal(int fkn, int, const char *src, const char *dst,
                                              int serial) {
  tev_el_estack *estack = wd_err_anchor();
  auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
  int rc = 1;
  if (commonParseXML(src, doc, ke_xml_personal_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
  } else if (!doc->personal) {
    tev_err_push(estack, -1, "%s: %s holds no employee record", TEV_LOC, src);
  } else if (convPersonal(doc->personal, serial) != 0) {
    tev_err_push(estack, -1, "%s: convPersonal() fails", TEV_LOC);
  } else if (commonWriteXML(dst, doc, ke_xml_personal_desc, fkn, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
  } else {
    rc = 0;
  }
  ke_xml_personal_free(doc);
  return rc;
}

int tevqKesaConvSpoolImport::convFileNotes(int fkn, const char *src, const char *dst) {
  tev_el_estack *estack = wd_err_anchor();
  ke_xml_note_box *notes = loadNotes(src, fkn, estack);
  if (!notes) {
    tev_err_push(estack, -1, "%s: loadNotes() fails", TEV_LOC);
    return 1;
  }
  int rc = 0;
  if (saveNotes(dst, fkn, notes, estack) != 0) {
    tev_err_push(estack, -1, "%s: saveNotes() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_note_box_free(notes);
  return rc;
}

int tevqKesaConvSpoolImport::convInfo(const char *src, const char *dst, int) {
  tev_el_estack *estack = wd_err_anchor();
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  int rc = 0;
  if (commonParseXML2(src, info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO, 0,
                      estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML2() fails", TEV_LOC);
    rc = 1;
  } else if (commonWriteXML(dst, info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO, 0,
                            estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_info_free(info);
  return rc;
}

int tevqKesaConvSpoolImport::cleanup(tevqKesaSpoolOwner *kesa) {
  auto *k = dynamic_cast<tevqKesaIf *>(kesa);
  if (!kesa || (k && k->runMode() != 0)) return 0;
  const char *loc = TEV_LOC;
  // What it finds goes to the program log: the terminal is nobody's screen.
  tevqKesaLog *log = kesa->log();
  if (log) log->procedure(loc);
  std::vector<std::string> paths;
  for (int i = 1; i <= kPreviousRelease && static_cast<int>(paths.size()) < MAX_OLD_STUFF; ++i)
    paths.push_back(convSpoolTree(kesa->datHome(), i));
  for (const std::string &p : paths) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0) {
      continue;  // nothing there
    }
    if (S_ISDIR(st.st_mode)) {
      if (p == convSpoolTree(kesa->datHome(), kPreviousRelease) &&
          !convSpoolMissing(kesa->datHome(), 0).empty()) {
        // Companies a run mode left unconverted: they stay for the next start.
        if (log) log->info("%s: keep '%s' (companies not converted yet)", loc, p.c_str());
        continue;
      }
      if (log) log->info("%s: rmdir '%s'", loc, p.c_str());
      if (tev_rmdir(p.c_str(), wd_err_anchor()) != 0) {
        wd_err_push(-1, "%s: tev_rmdir() fails", TEV_LOC);
        return 1;
      }
      continue;
    }
    // A plain file or a link (never followed).
    if (log) log->info("%s: rm '%s'", loc, p.c_str());
    if (::unlink(p.c_str()) != 0 && errno != ENOENT && errno != EPERM && errno != EACCES) {
      wd_err_push(-1, "%s: %s; %s", TEV_LOC, p.c_str(), tev_err_errno_text("tev_unlink()"));
      return 1;
    }
  }
  return 0;
}

// --- the data layer's interface ----------------------------------------------------

namespace {

int convSpoolDataFirma(tevqKesaSpoolOwner *owner, int fkn, int year, const char *src,
                       const char *dst, int serial, tevqKesaSpool *spool) {
  return tevqKesaConvSpoolImport::convFileFirma(owner, fkn, year, src, dst, serial, spool);
}

int convSpoolDataPersonal(ke_xml_personal *doc, int serial) {
  if (!doc || !doc->personal) return 0;
  return tevqKesaConvSpoolImport::convPersonal(doc->personal, serial);
}

}  // namespace

void tevqKesaConvSpoolImport::install() {
  tevqKesaConvSpoolImpl impl;
  impl.convFileFirma = convSpoolDataFirma;
  impl.convFilePersonal = &tevqKesaConvSpoolImport::convFilePersonal;
  impl.convPersonal = convSpoolDataPersonal;
  impl.cleanup = &tevqKesaConvSpoolImport::cleanup;
  tevqKesaConvSpool::setImpl(impl);
}
