#pragma once
// The data-directory manager: the tree below the data directory and the names
// of every file in it. fileName is the only place where data-file names are
// made; the other builders give the company and period folders, the archive
// tree, the tmp and doc folders and fresh temporary files.
//
//   <data directory>/spool25/%06d             company folder (notes.xml, lock)
//   <data directory>/spool25/%06d/%04d%02d    period folder (months 13 to 30
//                                             are further periods after December)
//   <data directory>/archive/%06d/%04d%02d/%04d | kkpre
//   <data directory>/tmp, etc, mail, backup, doc
//
// The path builders return a per-thread buffer of 513 bytes, one per builder,
// valid until the same builder is called again in the same thread: callers
// copy the text at once.

#include <cstdio>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

struct tev_el_estack;
class tevqKesaSpoolOwner;

// Kinds of name in a period folder (passed between the parts of the program,
// stored nowhere).
enum tevqKesaSpoolFileType {
  SPOOL_FT_PERSONAL = 0,       // "%06d0000p.xml": employee master file
  SPOOL_FT_PERSONAL_NEU = 1,   // "%06d%02d%02dpe.xml": new calculation of a past month
  SPOOL_FT_PERSONAL_NACH = 2,  // "...pa.xml": back calculation of a past month
  SPOOL_FT_PERSONAL_BASE = 3,  // "...pb.xml": base file of a recalculation
  SPOOL_FT_PERSONAL_LSUM = 4,  // "...pl.xml": wage sums
  SPOOL_FT_FIRMA = 5,          // "000000f.xml": company file
  SPOOL_FT_FKN = 6,            // six digits: a company folder (fileType only)
  SPOOL_FT_INFO = 7,           // "info.xml": period info
  SPOOL_FT_NOTES = 8,          // "notes.xml": notes, one per company folder
  SPOOL_FT_LOCK = 9,           // "lock": company write lock (company folder)
  SPOOL_FT_OTHER = 10,         // any other name (fileType only)
};

// A payroll period found in a company folder.
struct tevqKesaSpoolZr {
  int year;
  int mo;
};

// A company found in the spool root with its periods.
struct tevqKesaSpoolFkn {
  int fkn = 0;
  std::string name;  // cached company name, empty when none
  std::vector<tevqKesaSpoolZr> zr;
};

class tevqKesaSpool : public QObject {
  Q_OBJECT

 public:
  // owner: the main window (not owned; may be null in tools and tests, then
  // the builders that need the data directory give empty paths). spoolDir:
  // the spool root, or null for the owner's.
  tevqKesaSpool(tevqKesaSpoolOwner *owner, const char *spoolDir);
  ~tevqKesaSpool() override;
  tevqKesaSpool(const tevqKesaSpool &) = delete;
  tevqKesaSpool &operator=(const tevqKesaSpool &) = delete;

  void setSpoolDir(const char *dir);
  const char *spoolDir() const { return spoolDir_.c_str(); }

  // The name of a file of the given kind ("<dir>/<name>" when dir is given).
  // Employee kinds need pnr >= 1, recalculation kinds also mo >= 1; kinds 6
  // and 10 and unknown kinds are programming errors (the program ends).
  // Recalculation names carry the month and year of the recalculated month;
  // the year is written as itself below 100, else modulo 1000.
  static const char *fileName(int kind, int pnr, int mo, int year, const char *dir);
  // The kind of a file name by its ending (case-insensitive); six digits give
  // SPOOL_FT_FKN, anything else SPOOL_FT_OTHER.
  static int fileType(const QString &name);
  // Kind, personnel number, month and year of a file name; the outputs given
  // are set to 0 first; kind may be null.
  static void parseFileName(const char *path, int *pnr, int *mo, int *year, int *kind);

  // The period folder, or the company folder when year and mo are both 0.
  const char *dirName(int fkn, int year, int mo) const;
  // The archive tree: "<data>/archive[/%06d[/%04d%02d[/kkpre | /%04d]]]"; a
  // negative fkn, year or month, or run number stops the path there.
  const char *archiveDir(int fkn, int year, int mo, int n, bool kkpre) const;
  const char *datHomeTmpDir() const;
  const char *docDir() const;
  // Creates a new empty file "<tmp>/<pid><n><suffix>" exclusively and returns
  // its name; null (with a line on the process-wide error stack) when it
  // cannot be created.
  const char *datHomeTmpFname(const char *suffix) const;
  // Deletes every file of the tmp folder.
  void cleanupDatHomeTmpDir() const;
  // Creates every missing folder of path: 0, or 1 with lines pushed (on the
  // process-wide stack when estack is null).
  int mkdir(const char *path, tev_el_estack *estack = nullptr) const;

  // The companies of the spool root (filled by the synchronisation).
  std::vector<tevqKesaSpoolFkn> &fknList() { return fknList_; }
  const std::vector<tevqKesaSpoolFkn> &fknList() const { return fknList_; }

 private slots:
  void debug(FILE *f);

 private:
  const char *datHome() const;

  std::vector<tevqKesaSpoolFkn> fknList_;
  tevqKesaSpoolOwner *owner_;  // not owned
  std::string spoolDir_;
};
