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
// The path builders return a per-thread buffer (any length), one per builder,
// valid until the same builder is called again in the same thread: callers
// copy the text at once.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

struct ke_xml_info;
struct ke_xml_keyring;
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

// Kinds of master-data item whose use isDataUsed looks for.
enum tevqKesaSpoolDataUsed {
  SPOOL_DU_KK = 0,  // health insurer: KK, KK2, PFKK
  SPOOL_DU_VK = 1,  // professional pension institution: VK
  SPOOL_DU_BG = 2,  // accident insurer: BG_BG
  SPOOL_DU_LA = 3,  // wage type: LA of UMS_LIST, LA2_LIST, LA_KOST_LIST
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
  // The names of the plain files of a folder, ascending by byte value: 0, or
  // 1 with a line pushed (process-wide stack when estack is null) when the
  // folder cannot be read.
  static int listFiles(const char *dir, std::vector<std::string> *names,
                       tev_el_estack *estack = nullptr);
  // The period folders ("%04d%02d") of the company folder dir, ascending,
  // as sync lists them: no link is followed, a six-digit entry that is no
  // folder (a link, a file, ...) is left out, and below a shared data
  // directory its German message goes to refused when given.
  static std::vector<std::string> periodDirs(const char *dir,
                                             std::vector<std::string> *refused = nullptr);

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
  // Deletes the files datHomeTmpFname handed out to this program (from any
  // thread) that are still there; those of other programs on a shared data
  // directory stay.
  void cleanupOwnDatHomeTmpFiles() const;
  // Creates every missing folder of path: 0, or 1 with lines pushed (on the
  // process-wide stack when estack is null).
  int mkdir(const char *path, tev_el_estack *estack = nullptr) const;

  // The companies of the spool root (filled by the synchronisation).
  std::vector<tevqKesaSpoolFkn> &fknList() { return fknList_; }
  const std::vector<tevqKesaSpoolFkn> &fknList() const { return fknList_; }

 public:
  // --- companies and periods: tevqKesaSpool_ops.cpp ---------------------------
  // Operations that can fail push their lines on estack, or on the
  // process-wide stack when it is null, and return 1.

  // Rebuilds the company list from the spool root (six-digit folders, each
  // with its six-digit period folders), ascending; cached names are dropped.
  // No link is followed.
  int sync();
  // The German messages, found by the last sync, for entries planted where
  // the program keeps its folders (a spool root, a company or a period that
  // is a link, a file, ...); they are left out of the list.
  const std::vector<std::string> &refused() const { return refused_; }
  // Caches the company names (fkn 0: every company) from the last period's
  // company file, for companies with a key-ring entry.
  void syncNames(int fkn);
  // The cached name, "" without one, null for a company not listed.
  const char *firmaName(int fkn) const;
  int newFkn(int fkn, tev_el_estack *estack = nullptr);
  int newZr(int fkn, int year, int mo, tev_el_estack *estack = nullptr);
  // With year and mo both 0 whether the company is listed, else the period.
  bool exists(int fkn, int year, int mo) const;
  // Removes a period folder, or the company folder (year and mo 0, or the
  // company's only period); the archive stays. Runs sync afterwards.
  int del(int fkn, int year, int mo, tev_el_estack *estack = nullptr);
  bool getLastZr(int fkn, int *year, int *mo) const;
  bool getLastMo(int fkn, int year, int *mo) const;
  bool isLastZr(int fkn, int year, int mo) const;
  bool isFirstZr(int fkn, int year, int mo) const;
  bool isOnlyZr(int fkn, int year, int mo) const;
  int getFirstFkn(bool withZr) const;
  // The period before (year, mo); false when it is not listed (the outputs
  // then hold the period that would come before).
  bool getPrevZr(int fkn, int year, int mo, int *pyear, int *pmo) const;
  bool fileExists(int kind, int fkn, int year, int mo, int pnr, int fmo, int fyear) const;
  // The newest file holding employee pnr for month mo of year, searched in
  // the periods startMo down to 1 of year; per-thread buffer, or null.
  const char *findPersonalNbFile(int fkn, int pnr, int mo, int startMo, int year) const;
  // A new null-terminated array of the company numbers as "%06d" texts; the
  // caller frees the texts and the array with tev_free.
  char **fknListStrings() const;
  bool hasPlenkFirma() const;

  // Period info of a period folder, read and written with the period-info
  // passphrase; wrInfo adds a history entry when action is given.
  ke_xml_info *loadInfo(int fkn, int year, int mo, tev_el_estack *estack = nullptr);
  ke_xml_info *loadInfo(const char *path, tev_el_estack *estack = nullptr);
  int wrInfo(int fkn, int year, int mo, ke_xml_info *info, const char *action,
             tev_el_estack *estack = nullptr);
  int wrInfo(const char *path, ke_xml_info *info, const char *action,
             tev_el_estack *estack = nullptr);

  // Gives a company a new number: its periods, notes and archive move, its
  // key-ring entry (key, name, restriction, portal login) follows.
  int renameFKN(int oldFkn, int newFkn, tev_el_estack *estack = nullptr);
  // Finishes or undoes a rename cut off by a crash, from the hidden folder
  // "<spool>/<old>R<new>" that holds the old company meanwhile: when the new
  // folder stands, the archive follows, the key ring drops the old number and
  // the hidden folder goes; else the old folder goes back and the key ring
  // drops the new number. 0 when there is nothing to do or it is done.
  int recoverRenameFKN(int oldFkn, int newFkn, tev_el_estack *estack = nullptr);
  int renameFKNFile(const char *srcDir, const char *dstDir, const char *name, int oldFkn,
                    int newFkn, tev_el_estack *estack = nullptr);
  int renameFKNFilePersonal(const char *src, const char *dst, int oldFkn, int newFkn,
                            tev_el_estack *estack = nullptr);
  int renameFKNFileFirma(const char *src, const char *dst, int oldFkn, int newFkn,
                         tev_el_estack *estack = nullptr);
  int renameFKNFileInfo(const char *src, const char *dst, int newFkn,
                        tev_el_estack *estack = nullptr);
  // Moves a period to another year and month and notes it in its info; the
  // caller runs sync afterwards.
  int renameZr(int fkn, int year, int mo, int newYear, int newMo,
               tev_el_estack *estack = nullptr);

  // Whether a master-data item (kind tevqKesaSpoolDataUsed, number value) is
  // used in the current period (curYear, mo) or in the periods of the last
  // years years before year. found/foundCurrent receive 1 or 0; the outputs
  // after foundCurrent may be null; name and listName receive heap copies.
  int isDataUsed(int fkn, int kind, int value, int year, int years, int mo, int curYear,
                 char *found, char *foundCurrent, int *pnr, int *periodMo, int *fileMo,
                 int *periodYear, int *fileYear, int *fileKind, char **name, char **listName,
                 tev_el_estack *estack = nullptr);
  int isDataUsedMo(int fkn, int kind, int value, int year, int mo, bool current, char *found,
                   int *pnr, int *periodMo, int *fileMo, int *periodYear, int *fileYear,
                   int *fileKind, char **name, char **listName, tev_el_estack *estack = nullptr);

  // Re-enciphers every file of the company (company and employee files, the
  // notes, the archived lists) from its key-ring key to newKey, all or
  // nothing: each file is written to a staging copy "<file>.newkey" first
  // (a file written before the company had a key is read as plain); when all
  // were written and made durable together (one sync), the key ring is saved
  // holding both keys (DATA_KEY_NEW), each copy is renamed over its file, the
  // renames are made durable, and the key ring is saved with newKey as the
  // data key. A failure before that puts every old file back.
  // oldKey is not used. Needs the logged-in user (the key ring is saved).
  int setNewKey(int fkn, const char *oldKey, const char *newKey, tev_el_estack *estack = nullptr);
  // Gives a company without a key-ring entry its first key: the entry is
  // added and the company's plain files are enciphered with the key. On
  // failure the company keeps no entry and its files stay plain.
  int addFirstKey(int fkn, const char *key, const char *name, tev_el_estack *estack = nullptr);
  // Run at start after the login: finishes every key change of the key ring
  // that was cut off (DATA_KEY_NEW set), and removes the leftovers of cut-off
  // or older key changes ("*.newkey" dropped, "*.oldkey" put back), so that
  // no file is left with a key the key ring does not hold.
  int recoverKeyChanges(tev_el_estack *estack = nullptr);
  // Re-enciphers one archived file in place (files that are no XML stay).
  int setArchiveNewKey(int fkn, const char *path, tev_el_estack *estack = nullptr);
  // Saves the key ring with the logged-in user's key-ring key.
  int saveKeyring(ke_xml_keyring *ring, tev_el_estack *estack) const;

 private slots:
  void debug(FILE *f);

 private:
  const char *datHome() const;
  tevqKesaSpoolFkn *findFkn(int fkn);
  const tevqKesaSpoolFkn *findFkn(int fkn) const;
  void logLoaded(const char *path) const;
  void logSaved(const char *path) const;
  void showError(tev_el_estack *stack) const;
  int rekeyArchive(int fkn, const char *src, const char *dst, bool *changed,
                   tev_el_estack *estack);
  std::vector<std::string> keyedDirs(int fkn) const;

  std::vector<tevqKesaSpoolFkn> fknList_;
  std::vector<std::string> refused_;
  tevqKesaSpoolOwner *owner_;  // not owned
  std::string spoolDir_;
  // The names datHomeTmpFname handed out (the portal thread asks too).
  mutable std::mutex ownTmpMutex_;
  mutable std::vector<std::string> ownTmp_;
};

// Test hook of setNewKey: called with each file's path before it is
// re-enciphered; a non-zero result makes that file fail. Null: none.
void tevqKesaSpoolSetRekeyHook(int (*hook)(const char *path));
// Test hook of setNewKey: called with each file's path before its re-enciphered
// copy replaces it; a non-zero result stops setNewKey there as if the program
// had ended. Null: none.
void tevqKesaSpoolSetSwapHook(int (*hook)(const char *path));
// setNewKey re-enciphers a company's period files on several threads from this
// many files on (256; the rekey hook is then called on those threads). For
// tests: 0 puts any company on threads.
void tevqKesaSpoolSetRekeyParallelFrom(size_t files);
