/*
 * Tells what a candidate folder holds and builds a fresh data directory in it. keDatHomeCreate
 * asks keDatHomeKind first and goes on only with a missing or empty folder, then makes the
 * folders, copies the reference files through memory and writes the administrator's two files
 * last. The first step that fails ends the work, and undo clears the folder again. The sharing
 * mode has to be settled before the first folder is made, because the mode of each later folder
 * and file is asked from it.
 */
#include "ke_dat_home_new.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "globals.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"

namespace {

// The folders of a data directory, parents first.
const char *const kFolders[] = {"etc", "etc/" KE_USERS_DIR, "spool25", "tmp",
                                "backup", "mail", "archive"};
// The reference files of the data directory's etc folder.
const char *const kEtcFiles[] = {KE_GLOBALS_BANKEN, KE_GLOBALS_SKR03, KE_GLOBALS_SKR04,
                                 KE_GLOBALS_KK, KE_GLOBALS_BG, KE_GLOBALS_BV};
// Written both as the name in the user file and as the owner of the key ring, so the two records
// agree.
constexpr const char *kRoot = "ke";
// 64 MiB, that is 67108864 bytes; read_file refuses a larger file instead of filling memory with
// it.
constexpr size_t kMaxReferenceFile = 64u << 20;

// Upper and lower case count as equal, so a folder "ETC" passes for "etc" in keDatHomeKind.
bool same_name(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

// The names in dir besides "." and ".."; false when it cannot be read.
bool entries(const char *dir, std::vector<std::string> *out) {
  // Names are added to what out already holds. They are copied because d_name is only good until
  // the next readdir or closedir.
  DIR *d = opendir(dir);
  if (!d) return false;
  while (struct dirent *e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    out->push_back(e->d_name);
  }
  closedir(d);
  return true;
}

// Gives 16 random bytes as hex text. An empty string means that the random generator failed, and
// the caller must check for it before using the text as a key. The raw bytes are wiped with
// OPENSSL_cleanse, since a plain memset before the return could be optimised away.
std::string random_hex() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  std::string hex = tev_crypt_stream_md5_hex(b);
  OPENSSL_cleanse(b, sizeof b);
  return hex;
}

// Reads a whole reference file of the program directory.
int read_file(const std::string &path, std::string *out, tev_el_estack *estack) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s; open() (%d; %s)", TEV_LOC, path.c_str(), errno,
                 strerror(errno));
    return 1;
  }
  char block[65536];
  ssize_t n;
  // The limit is tested before the block is appended, so out stays within kMaxReferenceFile. A
  // block that is not full ends the loop without another read.
  while ((n = tev_read_all(fd, block, sizeof block)) > 0) {
    if (out->size() + static_cast<size_t>(n) > kMaxReferenceFile) {
      tev_err_push(estack, -1, "%s: %s; larger than %zu bytes", TEV_LOC, path.c_str(),
                   kMaxReferenceFile);
      close(fd);
      return 1;
    }
    out->append(block, static_cast<size_t>(n));
    if (static_cast<size_t>(n) < sizeof block) break;
  }
  // Kept before close(), which may overwrite errno.
  const int e = errno;
  close(fd);
  if (n < 0) {
    tev_err_push(estack, -1, "%s: %s; read() (%d; %s)", TEV_LOC, path.c_str(), e, strerror(e));
    return 1;
  }
  return 0;
}

// The administrator's user file and its empty key ring.
int write_root(const char *dir, const char *password, tev_el_estack *estack) {
  // One cipher stream serves both saves and is freed at the end on success and failure alike.
  tev_crypt_stream *cs = tev_crypt_stream_new(
      TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, estack);
  if (!cs) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    return 1;
  }
  // This key ties the two files together: it is stored in the user's access record, and the key
  // ring is saved under it. The password goes to userSave, not to keyringSave as the key. Both
  // saves must therefore use the same ringKey, or the key in the user file would not fit the ring.
  std::string ringKey = random_hex();
  int rc = ringKey.empty() ? 1 : 0;
  if (rc != 0) tev_err_push(estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
  if (rc == 0) {
    auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    ke_xml_set_text(&user->name, kRoot);
    ke_xml_set_text(&user->fullname, "Administrator");
    user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    ke_xml_set_text(&user->access->keyring_key, ringKey.c_str());
    rc = userSave(dir, user, password, cs, true, estack);
    ke_xml_user_free(user);
    if (rc != 0) tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
  }
  if (rc == 0) {
    auto *ring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    ke_xml_set_text(&ring->user_name, kRoot);
    ke_xml_set_text(&ring->user_password, password);
    rc = keyringSave(dir, ring, ringKey.c_str(), cs, estack);
    // The ring's password text is overwritten before its memory goes back to the heap.
    if (ring->user_password) OPENSSL_cleanse(ring->user_password, strlen(ring->user_password));
    ke_xml_keyring_free(ring);
    if (rc != 0) tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
  }
  OPENSSL_cleanse(ringKey.data(), ringKey.size());
  tev_crypt_stream_free(cs);
  return rc;
}

// Removes what a failed creation made: the whole folder when it was made
// here, else every entry in it.
void undo(const std::string &dir, bool made, tev_el_estack *estack) {
  // A folder that was there before the call stays and only its entries go. That is right only
  // because keDatHomeCreate found it empty, so undo must not be called for a folder that had
  // contents.
  if (made) {
    tev_rmdir(dir.c_str(), estack);
    return;
  }
  std::vector<std::string> names;
  if (!entries(dir.c_str(), &names)) return;
  for (const std::string &n : names) tev_rmdir((dir + "/" + n).c_str(), estack);
}

}  // namespace

// Uses lstat, so a link to a folder is KE_DAT_HOME_OTHER even when its target is empty. Only
// ENOENT counts as missing; a path that cannot be examined for another reason, such as a refused
// permission, is KE_DAT_HOME_OTHER and is not offered for creation.
ke_dat_home_kind keDatHomeKind(const char *dir) {
  struct stat sb;
  if (!dir || !*dir) return KE_DAT_HOME_OTHER;
  if (lstat(dir, &sb) != 0) return errno == ENOENT ? KE_DAT_HOME_MISSING : KE_DAT_HOME_OTHER;
  if (!S_ISDIR(sb.st_mode)) return KE_DAT_HOME_OTHER;
  std::vector<std::string> names;
  if (!entries(dir, &names)) return KE_DAT_HOME_OTHER;
  if (names.empty()) return KE_DAT_HOME_EMPTY;
  bool etc = false, tree = false;
  for (const std::string &n : names) {
    etc = etc || same_name(n.c_str(), "etc");
    tree = tree || same_name(n.c_str(), "spool25") || same_name(n.c_str(), "spool24");
  }
  // Both parts are needed: "etc" with "spool24" gives KE_DAT_HOME_DATA, while "etc" alone gives
  // KE_DAT_HOME_OTHER.
  return etc && tree ? KE_DAT_HOME_DATA : KE_DAT_HOME_OTHER;
}

std::string keDatHomeDefault() {
  // An empty value fails the slash test as well and falls through to HOME.
  const char *xdg = getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is to be ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kesa/data";
  const char *home = getenv("HOME");
  return std::string(home && *home ? home : "") + "/.local/share/kesa/data";
}

int keDatHomeCreate(const char *dir, const char *keHome, const char *password,
                    tev_el_estack *estack) {
  if (!dir || !*dir || !keHome || !password || !*password) {
    tev_err_push(estack, -1, "%s: data directory, program directory and password are needed",
                 TEV_LOC);
    return 1;
  }
  const std::string d = dir;
  const ke_dat_home_kind kind = keDatHomeKind(dir);
  if (kind != KE_DAT_HOME_MISSING && kind != KE_DAT_HOME_EMPTY) {
    tev_err_push(estack, -1, "%s: %s is neither missing nor an empty folder", TEV_LOC, dir);
    return 1;
  }
  // Remembered for undo, since after the mkdir below a new folder and a given one look alike.
  const bool made = kind == KE_DAT_HOME_MISSING;
  if (made) {
    // The parents as the user's folders are; the data directory itself the
    // user's alone.
    const size_t slash = d.find_last_of('/');
    // For "/srv/kesa/data" this makes "/srv/kesa". A plain "data" has no slash and "/data" has it
    // at position 0, so neither has a parent to make.
    if (slash != std::string::npos && slash > 0 &&
        tev_mkdir_p(d.substr(0, slash).c_str(), 0755, estack) != 0)
      return 1;
    // A plain mkdir fails if the folder has appeared since the check, so a folder made by somebody
    // else in between is not taken over.
    if (mkdir(dir, 0700) != 0) {
      tev_err_push(estack, -1, "%s: %s; mkdir() (%d; %s)", TEV_LOC, dir, errno, strerror(errno));
      return 1;
    }
  }
  // Shared or private, decided from the top folder before anything is made.
  tev_file_share_set_dir(dir, nullptr);
  int rc = 0;
  // Depends on the order of kFolders: "etc" must exist before the users folder inside it.
  for (const char *sub : kFolders) {
    const std::string path = d + "/" + sub;
    if (tev_mkdir(path.c_str(), tev_file_share_own_dir_mode(path.c_str()), estack) != 0) {
      rc = 1;
      break;
    }
  }
  const std::string from = std::string(keHome) + "/etc/";
  // The condition on rc skips the copies after a failed folder and stops them at the first file
  // that fails.
  for (size_t i = 0; rc == 0 && i < sizeof kEtcFiles / sizeof kEtcFiles[0]; ++i) {
    std::string bytes;
    const std::string to = d + "/etc/" + kEtcFiles[i];
    if (read_file(from + kEtcFiles[i], &bytes, estack) != 0 ||
        tev_file_write_atomic(to.c_str(), bytes.data(), bytes.size(),
                              tev_file_share_own_file_mode(to.c_str()), estack) != 0)
      rc = 1;
  }
  if (rc == 0) rc = write_root(dir, password, estack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: the data directory %s cannot be created", TEV_LOC, dir);
    undo(d, made, estack);
    // The sharing state set above belongs to a folder that is now undone. After a success it stays
    // in force.
    tev_file_share_reset();
  }
  return rc;
}
