#pragma once
// What kind of drive holds a folder, from the process's mount table
// (/proc/self/mountinfo): the mount whose mount point is the longest leading
// part of the folder's canonical path (the last one mounted there wins).
// Network file systems (cifs, smb3, nfs, nfs4, sshfs) are "REMOTE" with the
// mount source as their universal name; CD file systems (iso9660, udf) are
// "CD ROM" and ramfs "RAM DISK", both refused as data directories; anything
// else is "FIXED". Paths are taken as they are: there are no drive letters to
// rewrite. Tests replace the mount table (setInstance with a fake).

#include <string>
#include <vector>

#include <QString>

struct tev_el_estack;

struct keMountEntry {
  std::string source;  // device or share ("//srv/daten", "srv:/export")
  std::string target;  // mount point
  std::string fstype;  // "ext4", "cifs", "fuse.sshfs", ...
};

class keDriveInfo {
 public:
  virtual ~keDriveInfo() = default;

  // The mount table, in mount order: 0, or 1 with the reason in *error.
  virtual int mounts(std::vector<keMountEntry> *out, std::string *error) const;

  // Classifies the drive of path: *typeText "REMOTE", "CD ROM", "RAM DISK"
  // or "FIXED"; *needsUniversalName for network drives; *drive the mount
  // point; *refusal (when given) the message that refuses the drive as a
  // data directory, empty when usable. 0, or 1 with a line pushed.
  int driveType(const QString &path, bool *needsUniversalName, QString *typeText, QString *drive,
                QString *refusal, tev_el_estack *estack) const;
  // The network name of the drive that holds path (its mount source). 0, or 1
  // with a line pushed.
  int getUniversalName(const QString &path, QString *name, tev_el_estack *estack) const;

  // The mount entry that holds path; false (with *error) when none does or
  // the table cannot be read.
  bool mountOf(const QString &path, keMountEntry *entry, std::string *error) const;

  // The instance the dialogs use; setInstance(nullptr) restores the real one
  // (the instance given is not owned).
  static const keDriveInfo *instance();
  static void setInstance(const keDriveInfo *info);

  // Decodes the octal escapes of a mount-table field ("\040" for a blank).
  static std::string unescape(const std::string &field);
};
