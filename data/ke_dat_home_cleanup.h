#pragma once
// The folders outside the company tree where the program writes archives and
// exports through the atomic writer, and their clean-up at start: a run
// killed while it wrote (a backup takes minutes) leaves its temporary file
// "<name>~XXXXXX" beside the target. Covered are the backup folder of the
// data directory and the folders the configuration names for backups
// (BACKUP_DIR), data exports (FL_DTA_DIR) and the run's e-mail file
// (FL_DTA_DEF_DIR); a backup written anywhere else leaves a mark in the
// backup folder for as long as it writes (keArchiveWriteMark), which names
// its target, so that the clean-up finds that temporary too.
//
// Run only by a start that holds the data directory alone (keDatHomeLock):
// a temporary of another program's write looks the same.

#include <string>

struct ke_xml_config;
struct tev_el_estack;
class tevqKesaLog;

extern const char keArchiveMarkPrefix[];  // ".archive_" in the backup folder

// Removes the atomic writer's temporaries of the folders above (in folders
// outside the data directory only those of the program's own file kinds)
// and of the targets that marks name; the marks go too. config may be null.
// A folder of a shared data directory that is a link is not followed: it is
// named on estack and left alone (no failure).
// Returns how many temporaries went; -1 with a line pushed when a folder
// cannot be read (the others are cleaned all the same).
int keDatHomeCleanupWriteFolders(const char *datHome, const ke_xml_config *config,
                                 tev_el_estack *estack);

// A shared data directory written private by an older version, or with
// the clerks' own groups: what is this user's own and closed to the group
// is opened to it (group and mode). Only where needed: at the first start of
// this version on the directory, and after a program found an entry closed
// to the group (tev_file_share_repair_needed); a pass that finds another
// clerk's entry closed leaves the stamp away, so that the owner's next start
// repairs it. Changes and refusals go to the log; a stamp that is no file
// of the program (planted in its place) is left as it is, and its German
// message goes to *refused (may be null; empty otherwise). Returns whether
// the tree was walked. Run only by a start that holds the data directory
// alone.
bool keDatHomeOpenToGroup(const char *datHome, tevqKesaLog &log, std::string *refused = nullptr);

// The mark of one archive being written: made before the write, removed
// when the object goes (the write finished or failed).
class keArchiveWriteMark {
 public:
  keArchiveWriteMark() = default;
  ~keArchiveWriteMark() { clear(); }
  keArchiveWriteMark(const keArchiveWriteMark &) = delete;
  keArchiveWriteMark &operator=(const keArchiveWriteMark &) = delete;

  // Marks target (a path) as being written by a program on datHome. 0, or 1
  // with a line pushed (the write may go on unmarked).
  int set(const char *datHome, const char *target, tev_el_estack *estack);
  void clear();

 private:
  std::string path_;  // the mark file, empty while none
};
