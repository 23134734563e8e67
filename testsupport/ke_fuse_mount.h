#pragma once
// A folder of a test seen through a FUSE mount of it (bindfs), as a data
// directory on an office's file server is seen: the mount refuses what NFS
// and SMB shares refuse (every flag of renameat2, link() of a folder), and
// the kernel checks each account's rights on it. Needs /dev/fuse, the
// bindfs program and the right to mount (root, or fusermount for the
// user's own mounts); where one is missing the mount is not made and why()
// says which, for the test to skip with.

#include <string>

class KeFuseMount {
 public:
  // Mounts source at point (each made when missing),
  // open to every account (allow_other) where the mount is root's. The
  // files made through it belong to the account that makes them.
  KeFuseMount(const std::string &source, const std::string &point);
  ~KeFuseMount();  // unmounts
  KeFuseMount(const KeFuseMount &) = delete;
  KeFuseMount &operator=(const KeFuseMount &) = delete;

  bool mounted() const { return mounted_; }
  // Why the mount was not made.
  const std::string &why() const { return why_; }
  const std::string &point() const { return point_; }

 private:
  std::string point_;
  std::string why_;
  bool mounted_ = false;
};

// Whether the folder path lies on a FUSE file system.
bool ke_on_fuse(const std::string &path);
