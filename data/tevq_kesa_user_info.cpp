/*
 * Builds a list of the users found as XML files in the users' folder under a data home, and
 * provides the upkeep of that list. The loader filters the folder's entries, reads each accepted
 * file into a fresh entry using one shared cipher stream, and returns the entries sorted by
 * collated name. Files that cannot be read are set aside by path, while a failure of the stream
 * itself ends the load. Entries own their strings and are chained through next, so a whole list
 * must be released with the list function.
 */
#include "tevq_kesa_user_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

#include "common_settings.h"
#include "globals.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_coll.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace fs = std::filesystem;

tevq_kesa_user_info *tevq_kesa_user_info_new() {
  return static_cast<tevq_kesa_user_info *>(tev_calloc(1, sizeof(tevq_kesa_user_info)));
}

// Nulls the pointers after freeing, so a second call finds nothing left to release. The next link
// and fl_password stay as they were.
void tevq_kesa_user_info_free_fields(tevq_kesa_user_info *p) {
  if (!p) return;
  tev_free(p->name);
  tev_free(p->fullname);
  tev_free(p->email);
  p->name = p->fullname = p->email = nullptr;
}

// With init true the old contents count as garbage and nothing is freed, which would leak the
// strings of an entry in use. Either way next is zeroed too, so take an entry out of its list
// first or the rest of the chain is lost.
tevq_kesa_user_info *tevq_kesa_user_info_reset(tevq_kesa_user_info *p, bool init) {
  if (!p) return p;
  if (!init) tevq_kesa_user_info_free_fields(p);
  memset(p, 0, sizeof(*p));
  return p;
}

tevq_kesa_user_info *tevq_kesa_user_info_clear(tevq_kesa_user_info *p) {
  return tevq_kesa_user_info_reset(p, false);
}

// Releases this entry alone; whatever follows it through next stays allocated.
void tevq_kesa_user_info_free(tevq_kesa_user_info *p) {
  if (!p) return;
  tevq_kesa_user_info_free_fields(p);
  tev_free(p);
}

void tevq_kesa_user_info_list_free(tevq_kesa_user_info *list) {
  while (list) {
    tevq_kesa_user_info *next = list->next;
    tevq_kesa_user_info_free(list);
    list = next;
  }
}

int tevq_kesa_user_info_list_count(const tevq_kesa_user_info *list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// Returns the first match, still owned by the list. Entries without a name are passed over, and
// equality is that of tev_str_coll.
tevq_kesa_user_info *tevq_kesa_user_info_lookup(tevq_kesa_user_info *list, const char *name) {
  if (!name) return nullptr;
  for (; list; list = list->next)
    if (list->name && tev_str_coll(list->name, name) == 0) return list;
  return nullptr;
}

// Takes pointers to entry pointers, neither level null. A missing name compares as an empty
// string.
int tevq_kesa_user_info_compare(tevq_kesa_user_info **a, tevq_kesa_user_info **b) {
  TEV_ASSERT(a && b && *a && *b);
  return tev_str_coll((*a)->name ? (*a)->name : "", (*b)->name ? (*b)->name : "");
}

// Relinks the existing entries without copying them. Callers must go on with the returned head: c,
// a, b comes back as a, b, c, and the old head c is now the tail. Equal names keep their input
// order.
tevq_kesa_user_info *tevq_kesa_user_info_list_sort(tevq_kesa_user_info *list) {
  if (!list) return list;
  const int n = tevq_kesa_user_info_list_count(list);
  std::vector<tevq_kesa_user_info *> v;
  v.reserve(static_cast<size_t>(n));
  for (tevq_kesa_user_info *p = list; p; p = p->next) v.push_back(p);
  TEV_ASSERT(static_cast<int>(v.size()) == n);
  std::stable_sort(v.begin(), v.end(), [](tevq_kesa_user_info *a, tevq_kesa_user_info *b) {
    return tevq_kesa_user_info_compare(&a, &b) < 0;
  });
  for (size_t i = 0; i + 1 < v.size(); ++i) v[i]->next = v[i + 1];
  // The former last entry may now be in the middle, so the new tail has to be ended explicitly.
  v.back()->next = nullptr;
  return v.front();
}

// Copies the strings but not next, so the duplicate stands outside any list.
tevq_kesa_user_info *tevq_kesa_user_info_dup(const tevq_kesa_user_info *p) {
  if (!p) return nullptr;
  tevq_kesa_user_info *d = tevq_kesa_user_info_new();
  d->name = p->name ? tev_strdup(p->name) : nullptr;
  d->fullname = p->fullname ? tev_strdup(p->fullname) : nullptr;
  d->email = p->email ? tev_strdup(p->email) : nullptr;
  d->fl_password = p->fl_password;
  return d;
}

namespace {

// Frees only a stream made for this load; own stays null when the global one is borrowed.
struct UserInfoStreamHolder {
  tev_crypt_stream *own = nullptr;
  ~UserInfoStreamHolder() { tev_crypt_stream_free(own); }
};

struct UserInfoStackHolder {
  tev_el_estack *s = tev_err_new();
  ~UserInfoStackHolder() { tev_err_free(s); }
};

// Reads one user file into a fresh entry. 0: read; 1: damaged (reason on
// local); -1: the stream cannot be keyed.
int userInfoReadOne(const std::string &path, tev_crypt_stream *cs, tevq_kesa_user_info **out,
                    tev_el_estack *local) {
  *out = nullptr;
  const char *pw = commonDefaultPassword();
  // The header tells whether the default password can open the file at all:
  // a file marked with a password of the user's own costs no derivation.
  char userdata[TEV_XML2_ATTR_MAX + 2] = "";
  {
    FILE *f = tev_nofollow_fopen_read(path.c_str(), local);
    if (!f) {
      tev_err_push(local, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("fopen()"));
      return 1;
    }
    const int hrc = tev_xml2_cel_main_get_info_f(f, 0, nullptr, 0, userdata, sizeof userdata, local);
    fclose(f);
    if (hrc != 0) return 1;
  }
  // Form 1 goes straight to the plain part. In the other forms the stream is keyed first and the
  // encrypted part is parsed as well.
  const int form = userHeaderForm(userdata);
  // A user file holds the key of its user's key ring (deciphered here for a
  // user of the default password, in the clear in files of the older form).
  const unsigned base =
      TEV_XML2_PARSE_FL_IGN_UNKNOWN | TEV_XML2_PARSE_FL_NO_MANDATORY | TEV_XML2_PARSE_FL_SECRET;
  int flPassword = 0;
  int rc = 0;
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, local));
  if (!user) return 1;
  if (form == 1) {
    flPassword = 1;
    rc = tev_xml2_parse(path.c_str(), user, ke_xml_user_desc, base | TEV_XML2_PARSE_FL_NO_CRYPT, 0,
                        local);
  } else {
    // The name is needed for the key before the file is parsed, so it comes from the path: kim.xml
    // gives kim.
    const std::string name = fs::path(path).stem().string();
    if (userKeyStream(name.c_str(), userdata, pw, cs, local) != 0) {
      ke_xml_user_free(user);
      // For form 0 a keying failure returns -1 and ends the whole load; for other forms it counts
      // against this file only.
      return form == 0 ? -1 : 1;
    }
    rc = tev_xml2_parse_crypt(path.c_str(), user, ke_xml_user_desc, base, cs, 0, local);
  }
  if (rc != 0 && tev_err_has_code(local, TEV_ERR_CRYPT_KEY)) {
    // The user has a password of his own: only the plain part is read.
    tev_err_clear(local);
    flPassword = 1;
    // The failed parse may have filled some fields, so the second pass starts with a new object.
    ke_xml_user_free(user);
    user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, local));
    rc = user ? tev_xml2_parse(path.c_str(), user, ke_xml_user_desc,
                               base | TEV_XML2_PARSE_FL_NO_CRYPT, 0, local)
              : 1;
  }
  if (rc != 0 || !user || !user->name || !*user->name) {
    if (rc == 0) tev_err_push(local, -1, "%s: %s: no NAME", TEV_LOC, path.c_str());
    ke_xml_user_free(user);
    return 1;
  }
  // A file copied over another user's names that other user: damaged.
  if (userFileNameCheck(user, fs::path(path).stem().string().c_str(), path.c_str(), local) != 0) {
    ke_xml_user_free(user);
    return 1;
  }
  // The entry gets its own copies because user is freed right after. The key read with it is not
  // carried into the list.
  tevq_kesa_user_info *e = tevq_kesa_user_info_new();
  e->name = tev_strdup(user->name);
  e->fullname = user->fullname ? tev_strdup(user->fullname) : nullptr;
  e->email = user->email ? tev_strdup(user->email) : nullptr;
  e->fl_password = flPassword;
  ke_xml_user_free(user);
  *out = e;
  return 0;
}

}  // namespace

// A null result has two meanings: with *empty true the folder is missing or no file gave an entry,
// with *empty false the load failed and estack has the reason. Damaged files alone also give
// *empty true, so skipped tells the difference.
tevq_kesa_user_info *tevq_kesa_user_info_load(const char *data_home, bool *empty,
                                              tev_el_estack *estack,
                                              std::vector<std::string> *skipped) {
  TEV_ASSERT(empty);
  *empty = false;
  if (skipped) skipped->clear();
  const std::string dir = std::string(data_home ? data_home : "") + "/etc/" KE_USERS_DIR;
  // The users' folder opened without following a link on the way (or at
  // it), its entries looked at by name there.
  const int dir_fd = tev_nofollow_open_dir(dir.c_str());
  if (dir_fd < 0) {
    // Saved at once, since the calls below may change errno before it is reported.
    const int e = errno;
    if (e == ENOENT) {
      *empty = true;
      return nullptr;
    }
    if (const std::string refused = tev_nofollow_refused_folder_text(dir.c_str()); !refused.empty()) {
      errno = ELOOP;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, refused.c_str());
    } else {
      errno = e;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, dir.c_str(), tev_err_errno_text("open()"));
    }
    return nullptr;
  }
  DIR *d = fdopendir(dir_fd);
  if (!d) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, dir.c_str(), tev_err_errno_text("opendir()"));
    // fdopendir takes over the descriptor only on success; after that closedir closes it, so it
    // must not be closed separately.
    close(dir_fd);
    return nullptr;
  }
  std::vector<std::string> files;
  while (struct dirent *de = readdir(d)) {
    const std::string file = de->d_name;
    // At least one character must precede the suffix: a.xml passes, .xml alone does not.
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".xml") != 0) continue;
    if (file.find(KE_KEYRING_SUFFIX) != std::string::npos ||
        file.find("winlist.xml") != std::string::npos)
      continue;
    // Anything but a regular file of one link at a user file's name (a
    // link, a fifo, a socket, a folder) is a user file that cannot be read.
    struct stat st;
    if (fstatat(dir_fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
      if (skipped) skipped->push_back(dir + "/" + file);
      continue;
    }
    files.push_back(dir + "/" + file);
  }
  closedir(d);
  // readdir promises no order; sorting makes the reading order, and that of damaged files in
  // skipped, repeatable.
  std::sort(files.begin(), files.end());

  UserInfoStreamHolder streams;
  tev_crypt_stream *cs = glob ? glob->cs_rd : nullptr;
  if (!cs) {
    streams.own = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, estack);
    cs = streams.own;
  }
  if (!cs) {
    tev_err_push(estack, -1, "%s: tev_crypt_init() fails", TEV_LOC);
    return nullptr;
  }

  tevq_kesa_user_info *list = nullptr;
  for (const std::string &path : files) {
    UserInfoStackHolder local;
    tevq_kesa_user_info *e = nullptr;
    int rc = userInfoReadOne(path, cs, &e, local.s);
    if (rc < 0) {
      tev_err_push(estack, -1, "%s: tev_crypt_init() fails", TEV_LOC);
      tevq_kesa_user_info_list_free(list);
      return nullptr;
    }
    if (rc > 0) {
      if (skipped) skipped->push_back(path);
      continue;
    }
    // Prepending reverses the path order, which the final sort by name replaces.
    e->next = list;
    list = e;
  }
  if (!list) {
    *empty = true;
    return nullptr;
  }
  return tevq_kesa_user_info_list_sort(list);
}
