#pragma once
// The conversion of a data directory that an older release left behind, and
// the per-release record steps behind it.
//
// At start-up the company tree of the previous release (spool24) is read file
// by file, every company and employee record brought up to the current schema
// and written into a build tree spool25.build with the company's key; the
// files are made durable together with one sync, then the finished tree (or,
// when spool25 already holds some companies, each missing company folder) is
// moved into place by a rename. The old tree stays until
// cleanup removes it. The list-package import reaches the file converters
// through the small interface of the data layer (tevqKesaConvSpool), which
// install() fills.
//
// The record steps: a step of serial N brings a record of release N into the
// form release N + 1 expects. A record of serial N runs every step from N up
// to 24, so packages of old releases end in the current schema.

#include <functional>
#include <string>
#include <vector>

#include <QString>

class QProgressDialog;
class tevqKesaIf;
class tevqKesaLog;
class tevqKesaSpool;
class tevqKesaSpoolOwner;
class tev_file_sync_batch;
struct tev_el_estack;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct xml2_list;

class tevqKesaConvSpoolImport {
 public:
  static constexpr int kCurrentRelease = 25;
  static constexpr int kPreviousRelease = 24;
  static constexpr int PRE_TEXT_MAX_LINES = 4;
  static constexpr int MAX_OLD_STUFF = 64;

  // kesa: the main window (not owned, never null); fkn: the one company to
  // convert (run mode), 0 for all.
  tevqKesaConvSpoolImport(tevqKesaIf *kesa, int fkn);

  // Whether a conversion must run: spool25 is missing, or spool24 holds a
  // company (the run mode's one, or with fkn 0 any) that spool25 lacks.
  bool isRequired() const;
  // Runs the conversion with the progress dialog. 0 on success and after a
  // cancel (*cancelled then true); 1 with lines pushed. The old tree is never
  // changed; a failure or cancel leaves no build tree.
  int doit(bool *cancelled);
  // The number of files doit converts from tree (progress steps).
  int determinateFileCount(const QString &tree, int *count) const;

  // The companies' files converted side by side on threads (threads beside the
  // calling one), into the build tree whose files staged makes durable. 1 on
  // failure (the first failed file's lines pushed); 0 with *cancelled set
  // when the progress dialog was cancelled.
  int convertOnThreads(const std::vector<std::string> &companies, const std::string &oldTree,
                       const std::string &build, QProgressDialog *progress,
                       tev_file_sync_batch *staged, unsigned threads, bool *cancelled);
  // Converts fileName from srcDir into dstDir by its file type; its lines go
  // to estack (null: the anchor stack). Any file but a company file (which
  // logs and asks kesa) may go on a thread beside the others when that
  // thread has its own crypt streams (commonThreadStreams) and estack.
  static int convFile(tevqKesaSpoolOwner *kesa, int fkn, int year, const char *srcDir,
                      const char *dstDir, const char *fileName, int serial, tevqKesaSpool *spool,
                      tev_el_estack *estack = nullptr);
  // Company file: read, steps of serial, written to dst (src when null).
  static int convFileFirma(tevqKesaSpoolOwner *kesa, int fkn, int year, const char *src,
                           const char *dst, int serial, tevqKesaSpool *spool);
  // Employee file: read, steps of serial, written to dst.
  static int convFilePersonal(int fkn, int year, const char *src, const char *dst, int serial,
                              tev_el_estack *estack = nullptr);
  static int convFileNotes(int fkn, const char *src, const char *dst);
  static int convInfo(const char *src, const char *dst, int serial,
                      tev_el_estack *estack = nullptr);
  // Removes the trees of releases 1 to 24 (nothing in a run mode). spool24
  // stays while it holds companies that spool25 lacks. A symbolic link named
  // like a tree is unlinked, never followed.
  static int cleanup(tevqKesaSpoolOwner *kesa);

  // The record steps from serial up to 24 (3..25; 25 runs none). kesa may be
  // null: company wage types then have no default wage type.
  static int convFirma(tevqKesaSpoolOwner *kesa, l_xml2_el_firma *firma, int serial);
  static int convPersonal(l_xml2_el_personal *personal, int serial);

  static int convFirmaKe3(l_xml2_el_firma *firma);
  static int convFirmaKe5(l_xml2_el_firma *firma);
  static int convFirmaKe6(l_xml2_el_firma *firma);
  static int convFirmaKe7(l_xml2_el_firma *firma);
  static int convFirmaKe8(l_xml2_el_firma *firma);
  static int convFirmaKe8Bg(l_xml2_el_firma *firma);
  static int convFirmaKe8Bv(l_xml2_el_firma *firma);
  static int convFirmaKe10(tevqKesaSpoolOwner *kesa, l_xml2_el_firma *firma);
  static int convFirmaKe11(tevqKesaSpoolOwner *kesa, l_xml2_el_firma *firma);
  static int convFirmaKe13(l_xml2_el_firma *firma);
  static int convPersonalKe3(l_xml2_el_personal *p);
  static int convPersonalKe4(l_xml2_el_personal *p);
  static int convPersonalKe6(l_xml2_el_personal *p);
  static int convPersonalKe7(l_xml2_el_personal *p);
  static int convPersonalKe8(l_xml2_el_personal *p);
  static int convPersonalKe9(l_xml2_el_personal *p);
  static int convPersonalKe11(l_xml2_el_personal *p);
  static int convPersonalKe12(l_xml2_el_personal *p);
  static int convPersonalKe13(l_xml2_el_personal *p);
  static int convPersonalKe21(l_xml2_el_personal *p);
  // Joins an old numbered text list (lines 0..3) into one print text with
  // "&tev_nl;" between the lines. Entries with another number or a text over
  // 2047 bytes are left out with a log line.
  static void convPreKe7TextList(char **target, const xml2_list *texts);

  // One statutory accident insurer of the old company record's lookup.
  struct AccidentInsurer {
    const char *name;
    long bn;
  };
  static const AccidentInsurer accidentInsurerTable[23];

  // Fills the data layer's conversion interface with these converters.
  static void install();
  // The log that skipped entries of outside records are written to (null:
  // standard error).
  static void setLog(tevqKesaLog *log);

  // Test seams: the rename of the finished tree, the wait between its tries
  // and a look at the progress dialog after each converted file (it may
  // cancel). Empty functions restore the defaults.
  static void setRenameFunction(std::function<int(const char *from, const char *to)> fn);
  static void setWaitFunction(std::function<void(int ms)> fn);
  // Trees of this many files and more are converted on threads (256); for
  // tests: 0 puts any tree on threads.
  static void setParallelFrom(size_t files);
  static void setStepHook(std::function<void(QProgressDialog *dialog, int step)> fn);

 private:
  std::string tree(int release) const;
  // The company folders of the old tree that this run converts, in name order.
  std::vector<std::string> companiesToConvert() const;
  int renameWithRetries(const std::string &from, const std::string &to);

  tevqKesaIf *kesa_;  // not owned
  int fkn_;
};
