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
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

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
#include "tev_work_share.h"
#include "tev_file_nofollow.h"

namespace {

namespace convSpoolFs = std::filesystem;

// Replacements for the rename, the waiting and the step report. While unset, the real rename and
// sleep are used and no step is reported.
std::function<int(const char *, const char *)> convSpoolRenameFn;
std::function<void(int)> convSpoolWaitFn;
std::function<void(QProgressDialog *, int)> convSpoolStepHook;

// lstat does not follow links, so a link to a directory is not a directory here and the conversion
// never descends into it.
bool convSpoolIsDir(const std::string &p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool convSpoolIsFile(const std::string &p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True for an entry of any kind, including a link whose target is gone.
bool convSpoolExists(const std::string &p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0;
}

// Names of entries of dir of the given length (0: any), directories or
// plain files only (never links), ascending by byte value.
std::vector<std::string> convSpoolList(const std::string &dir, size_t len, bool dirs) {
  std::vector<std::string> out;
  std::error_code ec;
  // Errors are not reported: a directory that cannot be opened yields an empty list, and a failure
  // while reading keeps the names found so far.
  for (convSpoolFs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (len && name.size() != len) continue;
    const std::string path = dir + "/" + name;
    if (dirs ? convSpoolIsDir(path) : convSpoolIsFile(path)) out.push_back(name);
  }
  // The directory order is arbitrary; sorting fixes the order of conversion, of the progress and
  // of the first error.
  std::sort(out.begin(), out.end());
  return out;
}

bool convSpoolIsXml(const std::string &name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  // Letters are compared in lower case, so "A.XML" counts as well. The cast to unsigned char keeps
  // tolower defined for bytes above 127.
  for (char &c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".xml";
}

std::string convSpoolTree(const char *datHome, int release) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%s/spool%d", datHome ? datHome : "", release);
  return buf;
}

// The number in a folder name, -1 as soon as one character is not a digit: "000123" gives 123,
// "12a456" gives -1. There is no overflow check; the callers pass four or six characters, at most
// 999999.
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
    // With fkn 0 a six-character folder that is not a number is taken too; with fkn set its -1
    // does not match a company number.
    if (fkn != 0 && convSpoolFknOf(name) != fkn) continue;
    // Any entry of that name counts as converted, so a company already present in the current tree
    // is never overwritten.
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

// renameWithRetries reads errno after a failure, so a replacement function should set it to have a
// reason in the message.
int convSpoolRename(const char *from, const char *to) {
  if (convSpoolRenameFn) return convSpoolRenameFn(from, to);
  return tev_nofollow_rename(from, to, nullptr);
}


// Conversions of trees of this many files and more go on threads: the
// calling (GUI) thread converts the notes and company files in their turn
// and shows the progress; kConvSpoolThreads threads convert the others.
size_t convSpoolParallelFrom = 256;
constexpr unsigned kConvSpoolThreads = 4;

// One file to convert. Its index in the job vector is its place in the one-by-one order, and both
// the progress and the choice of the reported error rely on that.
struct ConvSpoolJob {
  std::string from, to, name;  // folders and file name
  // The year stays 0 for the notes, which belong to the company and not to a period folder.
  int fkn = 0, year = 0;
  bool notes = false;          // the company's notes
  bool own = false;            // converted by the calling thread
};

// The lines pushed on stack above base, taken off it in their order.
tev_el_estack *convSpoolTakeLines(tev_el_estack *stack, int base) {
  std::vector<std::pair<int, std::string>> lines;
  char buf[32768];
  int code = 0;
  while (stack->count > base && tev_err_pop(stack, buf, sizeof buf, &code)) lines.emplace_back(code, buf);
  tev_el_estack *out = tev_err_new();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) tev_err_push_text(out, it->first, it->second.c_str());
  return out;
}

// The files of the companies to convert, in the order in which they are
// converted one by one, with the folders of the build tree made.
int convSpoolJobs(const std::vector<std::string> &companies, const std::string &oldTree,
                  const std::string &build, std::vector<ConvSpoolJob> *jobs) {
  // Walks the tree like the loop in doit() and the count in determinateFileCount(). The three must
  // agree on which files belong, or the progress range and the steps no longer match.
  for (const std::string &c : companies) {
    const std::string oc = oldTree + "/" + c, nc = build + "/" + c;
    const int cfkn = convSpoolFknOf(c);
    // A failure leaves the folders made so far; doit() removes the whole build tree at its end.
    if (tev_mkdir(nc.c_str(), 0777, nullptr) != 0) {
      wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, nc.c_str());
      return 1;
    }
    if (convSpoolIsFile(oc + "/notes.xml")) jobs->push_back({oc, nc, "notes.xml", cfkn, 0, true, true});
    for (const std::string &zr : convSpoolList(oc, 6, true)) {
      const std::string oz = oc + "/" + zr, nz = nc + "/" + zr;
      if (tev_mkdir(nz.c_str(), 0777, nullptr) != 0) {
        wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, nz.c_str());
        return 1;
      }
      // The first four characters of the period folder are the year: "202403" gives 2024.
      const int year = convSpoolFknOf(zr.substr(0, 4));
      for (const std::string &f : convSpoolList(oz, 0, false)) {
        if (!convSpoolIsXml(f)) continue;
        // Company files are marked for the calling thread: convFileFirma() takes no error stack of
        // its own, reports on wd_err_anchor() and writes to the log of kesa.
        const bool firma = tevqKesaSpool::fileType(QString::fromLocal8Bit(f.c_str())) == SPOOL_FT_FIRMA;
        jobs->push_back({oz, nz, f, cfkn, year, false, firma});
      }
    }
  }
  return 0;
}

}  // namespace

void tevqKesaConvSpoolImport::setRenameFunction(std::function<int(const char *, const char *)> fn) {
  convSpoolRenameFn = std::move(fn);
}
void tevqKesaConvSpoolImport::setWaitFunction(std::function<void(int)> fn) {
  convSpoolWaitFn = std::move(fn);
}
// A low value sends even small trees through convertOnThreads().
void tevqKesaConvSpoolImport::setParallelFrom(size_t files) { convSpoolParallelFrom = files; }
void tevqKesaConvSpoolImport::setStepHook(std::function<void(QProgressDialog *, int)> fn) {
  convSpoolStepHook = std::move(fn);
}

// fkn 0 stands for all companies; another value restricts counting and conversion to that one. The
// object keeps the pointer, so kesa has to outlive it.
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
  // Without a current tree the answer is true at once, before the old tree or the chosen company
  // is looked at.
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
  // Only companies the current tree lacks are counted, since only these are converted; the count
  // becomes the maximum of the progress dialog.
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
  // Waits 1, 2, 3, 4 and 5 seconds, also after the last failed try, so giving up takes 15 seconds.
  // The call blocks for that time.
  for (int i = 0; i < 5; ++i) {
    // Cleared so that a failure that sets no errno is reported as "-" and not with an older
    // reason.
    errno = 0;
    if (convSpoolRename(from.c_str(), to.c_str()) == 0) return 0;
    // Kept before the wait, which may itself change errno.
    err = errno;
    convSpoolWait((i + 1) * 1000);
  }
  wd_err_push(-1, "%s: rename(%s, %s) failed; 5 tries: %s", TEV_LOC, from.c_str(), to.c_str(),
              err ? std::strerror(err) : "-");
  // The folder name is an owned copy: the one from an earlier failure is freed before it is
  // replaced. Together with the flag it records after the return which rename failed.
  tev_free(renameFailedDir);
  renameFailedDir = tev_strdup(from.c_str());
  renameFailedByConversion = true;
  return 1;
}

// Converts into a separate build tree, makes it durable and only then renames it into place, so a
// failure or a cancel during the conversion leaves the current tree untouched. Returns 0 with
// *cancelled set when the user stops it.
int tevqKesaConvSpoolImport::doit(bool *cancelled) {
  // Every early jump to end counts as a failure unless rc was set to 0 before it.
  int rc = 1;
  *cancelled = false;
  const std::string oldTree = tree(kPreviousRelease), curTree = tree(kCurrentRelease);
  char buildBuf[1100];
  std::snprintf(buildBuf, sizeof buildBuf, "%s/spool%d.build", kesa_->datHome(), kCurrentRelease);
  const std::string build = buildBuf;
  // Declared ahead of the first goto, because a jump may not skip an initialisation in the same
  // scope.
  std::unique_ptr<QProgressDialog> progress;
  std::unique_ptr<tevqKesaSpool> buildSpool;
  // The files of the build tree are made durable together, once, before
  // the tree is renamed into place.
  std::unique_ptr<tev_file_sync_batch> staged;
  int count = 0, step = 0;
  // Decided before anything is built: with no current tree and no single company chosen, the build
  // tree can take its place in one rename.
  const bool wholeTree = fkn_ == 0 && !convSpoolIsDir(curTree);
  // Taken once, so that converting and renaming work on the same list.
  const std::vector<std::string> companies = companiesToConvert();

  if (tevqKesaLog *log = kesa_->log()) log->procedure("tevqKesaConvSpool::doit");
  // A run that was broken off can leave its build tree behind; its files must not mix with the new
  // ones.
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
  // By default the dialog resets and hides when the value reaches the maximum, which here happens
  // before the files are synced and renamed.
  progress->setAutoReset(false);
  progress->setAutoClose(false);
  progress->setValue(0);
  if (tev_mkdir(build.c_str(), 0777, nullptr) != 0) {
    wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, build.c_str());
    goto end;
  }
  // Has to exist before the first file is converted; commit() comes after the last one.
  staged = std::make_unique<tev_file_sync_batch>();
  staged->add(build);
  // One thread or none means the loop below does the work; otherwise convertOnThreads() replaces
  // that loop completely.
  if (const unsigned threads = tev_work_share::threads(static_cast<size_t>(count), convSpoolParallelFrom,
                                                       kConvSpoolThreads);
      threads > 1) {
    if (convertOnThreads(companies, oldTree, build, progress.get(), staged.get(), threads, cancelled) != 0)
      goto end;
    if (*cancelled) {
      rc = 0;
      goto end;
    }
    goto converted;
  }
  // The one-by-one way. Changes to the order, the error handling or the steps here need their
  // counterpart in convSpoolJobs() and convertOnThreads().
  for (const std::string &c : companies) {
    const std::string oc = oldTree + "/" + c, nc = build + "/" + c;
    const int cfkn = convSpoolFknOf(c);
    if (tev_mkdir(nc.c_str(), 0777, nullptr) != 0) {
      wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, nc.c_str());
      goto end;
    }
    if (convSpoolIsFile(oc + "/notes.xml")) {
      progress->setValue(++step);
      if (convFile(kesa_, cfkn, 0, oc.c_str(), nc.c_str(), "notes.xml", kPreviousRelease,
                   kesa_->spool()) != 0) {
        wd_err_push(-1, "%s: convFile() fails", TEV_LOC);
        // The user sees the error now, and the stack is emptied so the lines do not turn up again
        // with a later failure.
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
      if (tev_mkdir(nz.c_str(), 0777, nullptr) != 0) {
        wd_err_push(-1, "%s: mkdir() '%s' fails", TEV_LOC, nz.c_str());
        goto end;
      }
      const int year = convSpoolFknOf(zr.substr(0, 4));
      for (const std::string &f : convSpoolList(oz, 0, false)) {
        if (!convSpoolIsXml(f)) continue;
        progress->setValue(++step);
        // Unlike the notes, a single file that fails here ends the whole conversion.
        if (convFile(kesa_, cfkn, year, oz.c_str(), nz.c_str(), f.c_str(), kPreviousRelease,
                     kesa_->spool()) != 0) {
          wd_err_push(-1, "%s: convFile() fails", TEV_LOC);
          goto end;
        }
        if (convSpoolStepHook) convSpoolStepHook(progress.get(), step);
        // Without this the click on the cancel button would not be handled while the loop runs.
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) {
          *cancelled = true;
          rc = 0;
          goto end;
        }
      }
    }
  }
converted:
  // Must come before the rename: otherwise a crash could leave a tree under its final name whose
  // files were not yet on disk.
  if (staged->commit(wd_err_anchor()) != 0) {
    wd_err_push(-1, "%s: the converted files are not written", TEV_LOC);
    goto end;
  }
  buildSpool = std::make_unique<tevqKesaSpool>(kesa_, build.c_str());
  // Syncs a spool object opened on the build tree, while a failure can still discard that tree.
  if (buildSpool->sync() != 0) {
    wd_err_push(-1, "%s: tevqKesaSpool::sync() fails", TEV_LOC);
    goto end;
  }
  if (wholeTree) {
    if (renameWithRetries(build, curTree) != 0) goto end;
  } else {
    // The current tree may be absent when only one company is converted, as wholeTree is false
    // then too.
    if (!convSpoolIsDir(curTree) && tev_mkdir(curTree.c_str(), 0777, nullptr) != 0) {
      wd_err_push(-1, "%s: %s; %s", TEV_LOC, curTree.c_str(), tev_err_errno_text("mkdir()"));
      goto end;
    }
    // Companies move one at a time. If the third rename fails, the first two stay in the current
    // tree, the rest goes with the build tree, and the next run finds only the missing ones.
    for (const std::string &c : companies)
      if (renameWithRetries(build + "/" + c, curTree + "/" + c) != 0) goto end;
    if (tev_rmdir(build.c_str(), wd_err_anchor()) != 0) {
      wd_err_push(-1, "%s: tev_rmdir() fails", TEV_LOC);
      // The companies are already in place, so a build folder that cannot be removed is shown to
      // the user but does not fail the run.
      kesa_->errMessage(wd_err_anchor());
      tev_err_clear(wd_err_anchor());
    }
  }
  // A failure here returns 1 although the converted companies are already in the current tree.
  if (kesa_->wrConfig(false) != 0) {
    wd_err_push(-1, "%s: tevqKesa::wrConfig() fails", TEV_LOC);
  } else {
    rc = 0;
  }

end:
  // Cancelled and failed runs both drop the build tree. If that fails too, even a cancelled run
  // returns 1.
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

// Does the work of the loop in doit() on several threads but keeps its visible results: progress
// in file order, and the error of the first failing file in that order. Returns 0 when cancelled,
// so the caller has to check *cancelled as well.
int tevqKesaConvSpoolImport::convertOnThreads(const std::vector<std::string> &companies,
                                              const std::string &oldTree, const std::string &build,
                                              QProgressDialog *progress, tev_file_sync_batch *staged,
                                              unsigned threads, bool *cancelled) {
  std::vector<ConvSpoolJob> jobs;
  if (convSpoolJobs(companies, oldTree, build, &jobs) != 0) return 1;
  const size_t n = jobs.size();
  // Holds job indices in ascending order; the lower_bound further down depends on that.
  std::vector<size_t> shared;  // the jobs of the threads
  for (size_t i = 0; i < n; ++i)
    if (!jobs[i].own) shared.push_back(i);
  // 0: to do, 1: done, 2: failed; the lines of a failed job.
  std::unique_ptr<std::atomic<int>[]> state(new std::atomic<int>[n]);
  for (size_t i = 0; i < n; ++i) state[i] = 0;
  // One slot per job, filled only when that job fails and only by the thread that ran it, so the
  // slots need no lock.
  std::vector<tev_el_estack *> lines(n, nullptr);
  std::atomic<size_t> lowest{n};  // the first failed job
  auto failAt = [&](size_t i) {
    size_t cur = lowest.load();
    // Lowers the value to i unless it is already smaller; a failed exchange reloads cur and the
    // test repeats. After failures at 10, 7 and 9 it holds 7.
    while (i < cur && !lowest.compare_exchange_weak(cur, i)) {
    }
  };
  tev_work_share share(shared.size());
  std::mutex m;
  std::condition_variable progressed;
  auto finished = [&](size_t i, bool ok) {
    // The state is stored before the notification, so the woken thread already sees the result.
    state[i] = ok ? 1 : 2;
    std::lock_guard<std::mutex> g(m);
    progressed.notify_one();
  };
  // Counts the jobs of the threads not yet finished. Jobs skipped after a failure are never
  // subtracted, which is why the waiting loop also looks at lowest.
  std::atomic<size_t> sharedLeft{shared.size()};
  bool stop = false;
  tevqKesaSpool *spool = kesa_->spool();  // asked here, on the calling thread

  // One worker more than asked for, because worker 0 is the calling thread with its own jobs and
  // the dialog.
  tev_work_share::run(threads + 1, [&](unsigned worker) {
    if (worker != 0) {
      // Set up once per thread and kept for all its files. If that failed, each file it takes is
      // reported as failed and not converted.
      commonThreadStreams streams;
      tev_file_sync_batch::join joined(staged);
      for (size_t k; share.take(&k);) {
        const size_t i = shared[k];
        const ConvSpoolJob &j = jobs[i];
        // A stack per file keeps the lines of files running at the same time apart; it goes into
        // lines on failure and is freed at once on success.
        tev_el_estack *st = tev_err_new();
        bool ok = streams.ok();
        if (!ok)
          tev_err_push(st, -1, "%s: %s/%s; no crypt streams for the thread", TEV_LOC, j.from.c_str(),
                       j.name.c_str());
        else
          ok = convFile(kesa_, j.fkn, j.year, j.from.c_str(), j.to.c_str(), j.name.c_str(),
                        kPreviousRelease, spool, st) == 0;
        if (!ok) {
          lines[i] = st;
          failAt(i);
          share.fail(k);
        } else {
          tev_err_free(st);
        }
        finished(i, ok);
        // Comes after finished(): when the count is seen as 0, the state of every such job is set
        // and the last progress step is not lost.
        --sharedLeft;
      }
      {
        std::lock_guard<std::mutex> g(m);
        progressed.notify_one();
      }
      return;
    }
    // The calling thread: its own jobs in their turn, the progress in the
    // order of the files.
    size_t shown = 0, next = 0;
    auto show = [&]() {
      // Stops at the first file that is not done or has failed. With states 1, 1, 0, 1 the bar
      // stands at 2 although the fourth file is ready, and jumps on when the third is done.
      while (!stop && shown < n && state[shown] == 1) {
        progress->setValue(static_cast<int>(shown + 1));
        if (!jobs[shown].notes && convSpoolStepHook)
          convSpoolStepHook(progress, static_cast<int>(shown + 1));
        ++shown;
        if (progress->wasCanceled()) stop = true;
      }
      QCoreApplication::processEvents();
      if (progress->wasCanceled()) stop = true;
      if (stop) {
        *cancelled = true;
        // Keeps the threads from taking further files; the ones in progress still run to their
        // end.
        share.stop();
      }
    };
    while (!stop) {
      while (next < n && !jobs[next].own) ++next;
      // An own job is skipped once an earlier file has failed, since one by one it would not have
      // been reached. Jobs before the failure are still done, because they could fail too and
      // would then be the error to report.
      if (next < n && lowest.load() > next) {
        const ConvSpoolJob &j = jobs[next];
        tev_el_estack *anchor = wd_err_anchor();
        // The stack may already hold lines; base separates them from those of this file.
        const int base = anchor->count;
        bool ok = convFile(kesa_, j.fkn, j.year, j.from.c_str(), j.to.c_str(), j.name.c_str(),
                           kPreviousRelease, spool) == 0;
        if (!ok && j.notes) {
          // As one by one: the notes are carried over unchanged.
          wd_err_push(-1, "%s: convFile() fails", TEV_LOC);
          kesa_->errMessage(anchor);
          tev_err_clear(anchor);
          const std::string on = j.from + "/notes.xml", nn = j.to + "/notes.xml";
          ok = tev_cp(on.c_str(), nn.c_str(), anchor) == 0;
          if (!ok) wd_err_push(-1, "%s: tev_cp() fails", TEV_LOC);
        }
        if (!ok) {
          // Taken off the common stack, because a thread may still report an earlier failure, and
          // then these lines must not appear.
          lines[next] = convSpoolTakeLines(anchor, base);
          failAt(next);
          // No file after this one is taken any more.
          share.fail(static_cast<size_t>(std::lower_bound(shared.begin(), shared.end(), next) - shared.begin()));
        }
        finished(next, ok);
        ++next;
        show();
        continue;
      }
      // Only the threads' files are left: wait for them.
      const bool over = sharedLeft.load() == 0 || lowest.load() < n;
      show();
      if (over) break;
      std::unique_lock<std::mutex> g(m);
      // The wait has no condition, so a missed notification costs at most 50 ms; the timeout also
      // keeps the dialog responding during long files.
      progressed.wait_for(g, std::chrono::milliseconds(50));
    }
  });
  const size_t failed = lowest.load();
  // A cancel outranks a failure: no error is reported then.
  if (failed < n && !*cancelled) {
    // Only the first failed file reaches the common stack; the lines of later failures are dropped
    // with their stacks below.
    tev_err_move(wd_err_anchor(), lines[failed]);
    // A note file that could not even be copied has its lines already.
    if (!jobs[failed].notes) wd_err_push(-1, "%s: convFile() fails", TEV_LOC);
  }
  for (tev_el_estack *st : lines)
    if (st) tev_err_free(st);
  if (*cancelled) return 0;
  return failed < n ? 1 : 0;
}

// --- file converters --------------------------------------------------------------

int tevqKesaConvSpoolImport::convFile(tevqKesaSpoolOwner *kesa, int fkn, int year,
                                      const char *srcDir, const char *dstDir,
                                      const char *fileName, int serial, tevqKesaSpool *spool,
                                      tev_el_estack *estack) {
  // A null stack means the common one. Threads pass their own, so that parallel errors do not mix.
  if (!estack) estack = wd_err_anchor();
  // Room for 512 characters and the terminator. snprintf returns the length it would have needed,
  // so a longer path is refused instead of being cut to another file's name.
  char src[513], dst[513];
  if (std::snprintf(src, sizeof src, "%s/%s", srcDir, fileName) >= static_cast<int>(sizeof src) ||
      std::snprintf(dst, sizeof dst, "%s/%s", dstDir, fileName) >= static_cast<int>(sizeof dst)) {
    tev_err_push(estack, -1, "%s: path too long: %s/%s", TEV_LOC, srcDir, fileName);
    return 1;
  }
  switch (tevqKesaSpool::fileType(QString::fromLocal8Bit(fileName))) {
    case SPOOL_FT_PERSONAL:
    case SPOOL_FT_PERSONAL_NEU:
    case SPOOL_FT_PERSONAL_NACH:
    case SPOOL_FT_PERSONAL_BASE:
      if (convFilePersonal(fkn, year, src, dst, serial, estack) != 0) {
        tev_err_push(estack, -1, "%s: convFilePersonal() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_FIRMA:
      // The details go to wd_err_anchor(), only the closing line to estack; the same holds for the
      // notes below. Both types are therefore run on the calling thread.
      if (convFileFirma(kesa, fkn, year, src, dst, serial, spool) != 0) {
        tev_err_push(estack, -1, "%s: convFileFirma() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_INFO:
      if (convInfo(src, dst, serial, estack) != 0) {
        tev_err_push(estack, -1, "%s: convInfo() fails", TEV_LOC);
        return 1;
      }
      return 0;
    case SPOOL_FT_NOTES:
      if (convFileNotes(fkn, src, dst) != 0) {
        tev_err_push(estack, -1, "%s: convFileNotes() fails", TEV_LOC);
        return 1;
      }
      return 0;
    default:
      // Files of any other type are carried over unchanged, so nothing with an .xml name is lost
      // from the tree.
      if (tev_cp(src, dst, estack) != 0) {
        tev_err_push(estack, -1, "%s: tev_cp() fails", TEV_LOC);
        return 1;
      }
      return 0;
  }
}

// A null dst writes the result back to src. The year and the spool are accepted for the common
// signature but not used.
int tevqKesaConvSpoolImport::convFileFirma(tevqKesaSpoolOwner *kesa, int fkn, int, const char *src,
                                           const char *dst, int serial, tevqKesaSpool *) {
  tev_el_estack *estack = wd_err_anchor();
  auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  int rc = 1;
  if (commonParseXML(src, doc, ke_xml_firma_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
  } else if (!doc->firma) {
    // A file can parse without error and still hold no record; it is refused before the record is
    // used.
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
  // The document is owned here and freed on every path, whether or not it was written.
  ke_xml_firma_free(doc);
  return rc;
}

int tevqKesaConvSpoolImport::convFilePersonal(int fkn, int, const char *src, const char *dst,
                                              int serial, tev_el_estack *estack) {
  if (!estack) estack = wd_err_anchor();
  auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
  int rc = 1;
  // Each step runs only if the one before succeeded, so dst is not written from a record that was
  // not converted.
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

// The notes have no field conversion: they are loaded and written again in the current form.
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

// As with the notes, reading and writing again is the whole conversion; the serial is not used.
int tevqKesaConvSpoolImport::convInfo(const char *src, const char *dst, int,
                                      tev_el_estack *estack) {
  if (!estack) estack = wd_err_anchor();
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
  // Nothing is removed in a run mode other than 0. An owner that is not a tevqKesaIf has no run
  // mode to ask and is cleaned up like a normal start.
  if (!kesa || (k && k->runMode() != 0)) return 0;
  const char *loc = TEV_LOC;
  // What it finds goes to the program log: the terminal is nobody's screen.
  tevqKesaLog *log = kesa->log();
  if (log) log->procedure(loc);
  std::vector<std::string> paths;
  // Goes up from spool1 to the previous release, so the current tree is never in the list.
  for (int i = 1; i <= kPreviousRelease && static_cast<int>(paths.size()) < MAX_OLD_STUFF; ++i)
    paths.push_back(convSpoolTree(kesa->datHome(), i));
  for (const std::string &p : paths) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0) {
      continue;  // nothing there
    }
    if (S_ISDIR(st.st_mode)) {
      // Only the previous release can still hold companies to convert; older trees go without this
      // question.
      if (p == convSpoolTree(kesa->datHome(), kPreviousRelease) &&
          !convSpoolMissing(kesa->datHome(), 0).empty()) {
        // Companies a run mode left unconverted: they stay for the next start.
        if (log) log->info("%s: keep '%s' (companies not converted yet)", loc, p.c_str());
        continue;
      }
      if (log) log->info("%s: rmdir '%s'", loc, p.c_str());
      // The first tree that cannot be removed ends the clean-up; later paths are not looked at.
      if (tev_rmdir(p.c_str(), wd_err_anchor()) != 0) {
        wd_err_push(-1, "%s: tev_rmdir() fails", TEV_LOC);
        return 1;
      }
      continue;
    }
    // A plain file or a link (never followed).
    if (log) log->info("%s: rm '%s'", loc, p.c_str());
    // An entry that has vanished meanwhile, or that the user may not delete, is passed over; any
    // other reason is an error.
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

// Passes no error stack, so errors go to wd_err_anchor().
int convSpoolDataFilePersonal(int fkn, int year, const char *src, const char *dst, int serial) {
  return tevqKesaConvSpoolImport::convFilePersonal(fkn, year, src, dst, serial);
}

int convSpoolDataPersonal(ke_xml_personal *doc, int serial) {
  // A document without an employee record counts as success with nothing to convert, whereas
  // convFilePersonal() refuses such a file.
  if (!doc || !doc->personal) return 0;
  return tevqKesaConvSpoolImport::convPersonal(doc->personal, serial);
}

}  // namespace

// Hands the converters and the clean-up to tevqKesaConvSpool, through which the data layer reaches
// them; to be called before that layer needs a conversion.
void tevqKesaConvSpoolImport::install() {
  tevqKesaConvSpoolImpl impl;
  impl.convFileFirma = convSpoolDataFirma;
  impl.convFilePersonal = convSpoolDataFilePersonal;
  impl.convPersonal = convSpoolDataPersonal;
  impl.cleanup = &tevqKesaConvSpoolImport::cleanup;
  tevqKesaConvSpool::setImpl(impl);
}
