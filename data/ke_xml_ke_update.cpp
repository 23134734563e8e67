/*
 * Holds the update index in memory and turns the names in it into local paths.
 * ke_xml_ke_update_load parses the file and then checks each name; one bad name discards the whole
 * index. ke_xml_ke_update_file_local_fname checks the name again before it builds a path. Both
 * rest on local_part, so the name that is checked is the same one that ends up in the path. The
 * init, reset, destroy and free functions share one pattern: destroy empties a record, and the
 * others build on it.
 */
#include "ke_xml_ke_update.h"

#include <cstring>
#include <string>

#include "tev_str.h"
#include "tev_xml2_parse.h"

// NAME serves as XML name and caption alike; FLAGS lets a row be kept out of the written file.
#define UPD_TEXT(STRUCT, NAME, FIELD, FLAGS)                                              \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, STRUCT, FIELD, nullptr, nullptr, nullptr, FLAGS, \
               NAME, nullptr)

const tev_xml2_el_desc ke_xml_ke_update_file_desc[] = {
    UPD_TEXT(ke_xml_ke_update_file, "FNAME", fname, 0),
    UPD_TEXT(ke_xml_ke_update_file, "SIZE", size, 0),
    UPD_TEXT(ke_xml_ke_update_file, "MD5", md5, 0),
    UPD_TEXT(ke_xml_ke_update_file, "FL_DEL", fl_del, 0),
    UPD_TEXT(ke_xml_ke_update_file, "FL_EXE", fl_exe, 0),
    UPD_TEXT(ke_xml_ke_update_file, "FL_UPD", fl_upd, TEV_XML2_FL_NO_WRITE),
    UPD_TEXT(ke_xml_ke_update_file, "LOCAL_FNAME", local_fname, TEV_XML2_FL_NO_WRITE),
    TEV_XML2_END_ROW("ke_xml_ke_update_file", "file of an update"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_ke_update_file) == 7 * sizeof(void *));
// Rules out virtual functions and the like: the struct comes from tev_calloc and is cleared with
// memset, without a constructor.
static_assert(std::is_standard_layout_v<ke_xml_ke_update_file>);

const tev_xml2_el_desc ke_xml_ke_update_desc[] = {
    UPD_TEXT(ke_xml_ke_update, "VERSION", version, 0),
    TEV_XML2_ROW("FILE_LIST:FILE_LIST_EL", TEV_XML2_EL_LIST, ke_xml_ke_update, file_list,
                 ke_xml_ke_update_file_new, ke_xml_ke_update_file_free,
                 ke_xml_ke_update_file_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_ke_update", "update index"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_ke_update) == 2 * sizeof(void *));
static_assert(std::is_standard_layout_v<ke_xml_ke_update>);

void ke_xml_ke_update_init(ke_xml_ke_update *p, int fresh) {
  if (!p) return;
  // With fresh set, the old pointers are overwritten unread, which suits raw memory but would leak
  // the members of a filled record. Without it they are freed, so they must be valid or null.
  if (!fresh) ke_xml_ke_update_destroy(p);
  p->version = nullptr;
  p->file_list = nullptr;
}

void ke_xml_ke_update_file_init(ke_xml_ke_update_file *p, int fresh) {
  if (!p) return;
  if (!fresh) ke_xml_ke_update_file_destroy(p);
  memset(p, 0, sizeof *p);
  p->fl_upd = nullptr;
  p->local_fname = nullptr;
}

void *ke_xml_ke_update_new(const char **, tev_el_estack *) {
  auto *p = static_cast<ke_xml_ke_update *>(tev_calloc(1, sizeof(ke_xml_ke_update)));
  ke_xml_ke_update_init(p, 1);
  return p;
}

void *ke_xml_ke_update_file_new(const char **, tev_el_estack *) {
  auto *p = static_cast<ke_xml_ke_update_file *>(tev_calloc(1, sizeof(ke_xml_ke_update_file)));
  ke_xml_ke_update_file_init(p, 1);
  return p;
}

void ke_xml_ke_update_reset(ke_xml_ke_update *p) { ke_xml_ke_update_init(p, 0); }
void ke_xml_ke_update_file_reset(ke_xml_ke_update_file *p) { ke_xml_ke_update_file_init(p, 0); }

void ke_xml_ke_update_destroy(ke_xml_ke_update *p) {
  if (!p) return;
  tev_xml2_el_desc_el_free(p, ke_xml_ke_update_desc);
  // Nulled so that a second destroy, or a free after a destroy, finds nothing left to release.
  p->version = nullptr;
  p->file_list = nullptr;
}

void ke_xml_ke_update_file_destroy(ke_xml_ke_update_file *p) {
  if (!p) return;
  // The memory-only fields first, then whatever the table frees.
  tev_free(p->fl_upd);
  // The table has rows for these two members as well, so they must be null before the table pass
  // or they could be freed twice.
  p->fl_upd = nullptr;
  tev_free(p->local_fname);
  p->local_fname = nullptr;
  tev_xml2_el_desc_el_free(p, ke_xml_ke_update_file_desc);
  memset(p, 0, sizeof *p);
}

void ke_xml_ke_update_free(void *p) {
  if (!p) return;
  ke_xml_ke_update_destroy(static_cast<ke_xml_ke_update *>(p));
  tev_free(p);
}

void ke_xml_ke_update_file_free(void *p) {
  if (!p) return;
  ke_xml_ke_update_file_destroy(static_cast<ke_xml_ke_update_file *>(p));
  tev_free(p);
}

// For a list on its own. If it is still the file_list of an index, that pointer must be nulled, or
// destroying the index frees the elements again.
void ke_xml_ke_update_file_list_free(xml2_list *list) {
  tev_xml2_el_list_free(list, ke_xml_ke_update_file_free);
}

namespace {

// Longest name an index may carry, and longest part of it: file names of an
// update are short; anything longer comes from a broken or hostile index.
constexpr size_t kMaxName = 512;
constexpr size_t kMaxPart = 255;

// The local part of a name: without "data/" and without ".gz", both
// recognised in any letter case.
std::string local_part(const char *fname, bool *in_data) {
  // "DATA/sub/a.txt.GZ" gives "sub/a.txt" with *in_data true; "bin/prog.gz" gives "bin/prog" with
  // false. fname must not be null.
  std::string s(fname);
  *in_data = tev_str_ncmp_nocase(s.c_str(), "data/", 5) == 0;
  if (*in_data) s.erase(0, 5);
  if (s.size() >= 3 && tev_str_cmp_nocase(s.c_str() + s.size() - 3, ".gz") == 0)
    s.resize(s.size() - 3);
  return s;
}

bool relative_inside(const std::string &s) {
  if (s.empty() || s[0] == '/') return false;
  size_t start = 0;
  for (;;) {
    size_t end = s.find('/', start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "a//b" and "a/" fail on an empty part, "a/../b" on "..". Only whole parts count, so "..a"
    // passes.
    if (part.empty() || part == "." || part == ".." || part.size() > kMaxPart) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

int ke_xml_ke_update_fname_valid(const char *fname) {
  if (!fname || !*fname || strlen(fname) > kMaxName) return 0;
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 letters, do not turn negative and
  // fall below 0x20.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(fname); *p; ++p) {
    if (*p < 0x20 || *p == 0x7f || *p == '\\' || *p == ':') return 0;
  }
  bool in_data = false;
  // Tested after stripping, because stripping can create a forbidden part: "a/...gz" loses ".gz"
  // and leaves "a/..".
  return relative_inside(local_part(fname, &in_data)) ? 1 : 0;
}

ke_xml_ke_update *ke_xml_ke_update_load(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, estack));
  if (tev_xml2_parse(path, idx, ke_xml_ke_update_desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    ke_xml_ke_update_free(idx);
    return nullptr;
  }
  for (const xml2_list *l = idx->file_list; l; l = l->next) {
    auto *f = static_cast<const ke_xml_ke_update_file *>(l->v);
    if (!f || !ke_xml_ke_update_fname_valid(f->fname)) {
      // The message shows at most 200 characters, since a refused name can be of any length.
      tev_err_push(estack, -1, "%s: %s; invalid file name '%.200s' in the update index", TEV_LOC,
                   path, f && f->fname ? f->fname : "");
      ke_xml_ke_update_free(idx);
      return nullptr;
    }
  }
  return idx;
}

const char *ke_xml_ke_update_file_local_fname(const ke_xml_ke_update_file *file,
                                              const char *program_dir, const char *data_dir,
                                              tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(file);
  // Kept per thread so the returned pointer outlives the call. Two calls in one expression would
  // both show the later path.
  thread_local std::string path;
  // An entry may have been built or changed in memory since loading. The check also keeps a null
  // name away from local_part.
  if (!ke_xml_ke_update_fname_valid(file->fname)) {
    tev_err_push(estack, -1, "%s: invalid file name '%.200s' in the update index", TEV_LOC,
                 file->fname ? file->fname : "");
    return nullptr;
  }
  bool in_data = false;
  std::string rest = local_part(file->fname, &in_data);
  const char *base = in_data ? data_dir : program_dir;
  // A null folder means the current directory. With program_dir "/opt/ke", "bin/prog.gz" becomes
  // "/opt/ke/bin/prog"; the file need not exist.
  path = base ? base : ".";
  path += '/';
  path += rest;
  return path.c_str();
}
