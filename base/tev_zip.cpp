#include "tev_zip.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_mem.h"

namespace {

constexpr uint32_t kSigLocal = 0x04034b50;
constexpr uint32_t kSigCentral = 0x02014b50;
constexpr uint32_t kSigEnd = 0x06054b50;
constexpr uint32_t kSigEnd64 = 0x06064b50;
constexpr uint32_t kSigLocator64 = 0x07064b50;
constexpr uint16_t kVersion = 10;    // 1.0, MS-DOS
constexpr uint16_t kVersion64 = 45;  // 4.5: ZIP64 fields
constexpr uint16_t kExtraZip64 = 0x0001;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kEnd64Size = 56;
constexpr size_t kLocator64Size = 20;
constexpr uint64_t kMax32 = 0xFFFFFFFFu;
constexpr size_t kChunk = 64 * 1024;
// Files up to this size are packed in memory, larger ones streamed.
constexpr uint64_t kInMemoryLimit = 4u << 20;

const char *errno_str() { return strerror(errno); }

// Little-endian field writer.
class Bytes {
 public:
  void u16(uint32_t v) {
    b_.push_back(static_cast<char>(v & 0xFF));
    b_.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void u64(uint64_t v) {
    u32(static_cast<uint32_t>(v & 0xFFFFFFFFu));
    u32(static_cast<uint32_t>(v >> 32));
  }
  void raw(const char *p, size_t n) { b_.append(p, n); }
  const std::string &str() const { return b_; }

 private:
  std::string b_;
};

uint16_t le16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const unsigned char *p) {
  return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

// MS-DOS time and date of a local time, clamped to the range the format holds
// (1980 to 2107).
void dos_time(time_t t, uint16_t *time_out, uint16_t *date_out) {
  struct tm tm;
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
    *time_out = 0;
    *date_out = static_cast<uint16_t>(1 | (1 << 5));  // 1 January 1980
    return;
  }
  if (tm.tm_year > 207) {
    *time_out = static_cast<uint16_t>((58 / 2) | (59 << 5) | (23 << 11));
    *date_out = static_cast<uint16_t>(31 | (12 << 5) | (127 << 9));
    return;
  }
  *time_out = static_cast<uint16_t>(tm.tm_sec / 2 + tm.tm_min * 32 + tm.tm_hour * 2048);
  *date_out = static_cast<uint16_t>(tm.tm_mday + (tm.tm_mon + 1) * 32 + (tm.tm_year - 80) * 512);
}

time_t dos_to_time(uint16_t time, uint16_t date) {
  // The entries of an archive mostly share their time: mktime consults the
  // time zone (a stat of its file) on every call, so the last answer is kept.
  thread_local uint32_t last_key = 0xFFFFFFFFu;
  thread_local time_t last_value = 0;
  const uint32_t key = (static_cast<uint32_t>(date) << 16) | time;
  if (key == last_key) return last_value;
  struct tm tm = {};
  tm.tm_sec = (time & 0x1F) * 2;
  tm.tm_min = (time >> 5) & 0x3F;
  tm.tm_hour = time >> 11;
  tm.tm_mday = date & 0x1F;
  tm.tm_mon = ((date >> 5) & 0x0F) - 1;
  tm.tm_year = (date >> 9) + 80;
  tm.tm_isdst = -1;
  last_value = mktime(&tm);
  last_key = key;
  return last_value;
}

}  // namespace

// Nothing to prepare: zlib's CRC tables are built in. Kept for its callers.
void tev_zip_crc32_init() {}

uint32_t tev_zip_crc32_update(uint32_t crc, const char *data, size_t len) {
  // zlib's CRC-32: the polynomial and conditioning of ZIP, several bytes at a time.
  if (len == 0) return crc;
  return static_cast<uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef *>(data), len));
}

uint32_t tev_zip_crc32(const char *data, unsigned len) { return tev_zip_crc32_update(0, data, len); }

tev_zip_dir *new_tev_zip_dir(tev_zip_dir **list) {
  TEV_ASSERT(list);
  auto *e = static_cast<tev_zip_dir *>(tev_calloc(1, sizeof(tev_zip_dir)));
  tev_zip_dir **tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = e;
  return e;
}

void free_tev_zip_dir(tev_zip_dir *list) {
  while (list) {
    tev_zip_dir *next = list->next;
    tev_free(list->name);
    tev_free(list);
    list = next;
  }
}

// ---------------------------------------------------------------------------
// Writing

namespace {

class ZipWriter {
 public:
  ZipWriter(FILE *out, tev_zip_dir **list, const char *base) : out_(out), list_(list) {
    if (base && *base) {
      base_ = base;
      if (base_.back() != '/') base_ += '/';
    }
    tev_zip_crc32_init();
    struct stat st;
    if (out && fstat(fileno(out), &st) == 0) {
      self_ = {st.st_dev, st.st_ino};
      have_self_ = true;
    }
  }
  ~ZipWriter() {
    if (z_ready_) deflateEnd(&z_);
  }

  // Folders packed in place of the walked path entry (see tev_zip_graft).
  void graft(const std::string &entry, const std::string &folder) {
    grafts_.push_back({entry, folder, false});
  }
  void set_progress(int (*progress)(void *), void *ctx) {
    progress_ = progress;
    progress_ctx_ = ctx;
  }
  // The graft that no walk reached, or null.
  const std::string *unused_graft() const {
    for (const Graft &g : grafts_)
      if (!g.used) return &g.entry;
    return nullptr;
  }

  int add(const std::string &path, tev_el_estack *estack) {
    return add(path, fs(path), false, true, estack);
  }
  int add_dir(const std::string &path, tev_el_estack *estack) {
    return add_dir(path, fs(path), false, estack);
  }
  int add_file(const std::string &path, tev_el_estack *estack) {
    return add_file(path, fs(path), estack);
  }

 private:
  struct Graft {
    std::string entry;   // the walked path it stands for
    std::string folder;  // where its files are
    bool used;
  };

  std::string fs(const std::string &path) const {
    return !path.empty() && path[0] == '/' ? path : base_ + path;
  }
  // path: the walked path (the entry name); src: the file or folder read.
  // plain: below a graft, where only what a copy of the folder would hold
  // goes in (no hidden names, no links, no special files); follow: src
  // itself may be a link (the walk's start and the grafts).
  int add(const std::string &path, const std::string &src, bool plain, bool follow,
          tev_el_estack *estack);
  int add_dir(const std::string &path, const std::string &src, bool plain, tev_el_estack *estack);
  int add_file(const std::string &path, const std::string &src, tev_el_estack *estack);
  tev_zip_dir *append(const std::string &name, time_t mtime, tev_el_estack *estack);
  int deflate_ready(tev_el_estack *estack);
  int pack_in_memory(FILE *in, tev_zip_dir *e, const std::string &path, tev_el_estack *estack);
  int pack_streamed(FILE *in, tev_zip_dir *e, const std::string &path, tev_el_estack *estack);
  int store_from(FILE *in, tev_zip_dir *e, const std::string &path, tev_el_estack *estack);

  FILE *out_;
  tev_zip_dir **list_;
  tev_zip_dir *tail_ = nullptr;  // last entry of *list_, so appending stays cheap
  std::string base_;
  std::pair<dev_t, ino_t> self_{};
  bool have_self_ = false;
  std::vector<std::pair<dev_t, ino_t>> ancestors_;  // directories on the current path
  std::vector<Graft> grafts_;
  int (*progress_)(void *) = nullptr;
  void *progress_ctx_ = nullptr;
  z_stream z_{};
  bool z_ready_ = false;
  std::vector<char> in_buf_, out_buf_;
};

// Entry names are relative: a leading "/" of the walked path is dropped.
std::string entry_name(const std::string &path) {
  size_t i = 0;
  while (i < path.size() && path[i] == '/') i++;
  return path.substr(i);
}

tev_zip_dir *ZipWriter::append(const std::string &name, time_t mtime, tev_el_estack *estack) {
  if (name.size() > 0xFFFF) {
    tev_err_push(estack, -1, "%s: entry name too long (%zu bytes): %.64s...", TEV_LOC, name.size(),
                 name.c_str());
    return nullptr;
  }
  off_t pos = ftello(out_);
  if (pos < 0) {
    tev_err_push(estack, -1, "%s: %s: ftello() failed: %s", TEV_LOC, name.c_str(), errno_str());
    return nullptr;
  }
  tev_zip_dir *e;
  if (tail_) {
    e = static_cast<tev_zip_dir *>(tev_calloc(1, sizeof(tev_zip_dir)));
    tail_->next = e;
  } else {
    e = new_tev_zip_dir(list_);
  }
  tail_ = e;
  e->name = tev_strdup(name.c_str());
  e->name_len = static_cast<uint16_t>(name.size());
  e->offset = static_cast<uint64_t>(pos);
  // A local header beyond 4 GiB is found through a ZIP64 field of the
  // central directory; readers then need version 4.5.
  e->version_made = e->offset >= kMax32 ? kVersion64 : kVersion;
  e->version_needed = e->version_made;
  dos_time(mtime, &e->time, &e->date);
  return e;
}

int ZipWriter::add(const std::string &path, const std::string &src, bool plain, bool follow,
                   tev_el_estack *estack) {
  struct stat st;
  // Below a graft links are left out, not followed; in a shared data
  // directory a graft itself is never a link either (another clerk may have
  // put one there, to a folder of this user's).
  if (follow && tev_file_share_applies(src.c_str())) follow = false;
  if ((follow ? stat(src.c_str(), &st) : lstat(src.c_str(), &st)) != 0) {
    tev_err_push(estack, -1, "%s: stat(%s) failed: %s", TEV_LOC, src.c_str(), errno_str());
    return 1;
  }
  if (plain && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return 0;
  int rc;
  if (S_ISDIR(st.st_mode)) {
    if (std::find(ancestors_.begin(), ancestors_.end(), std::make_pair(st.st_dev, st.st_ino)) !=
        ancestors_.end()) {
      tev_err_push(estack, -1, "%s: %s: directory loop through a symbolic link", TEV_LOC,
                   path.c_str());
      return 1;
    }
    ancestors_.emplace_back(st.st_dev, st.st_ino);
    rc = add_dir(path, src, plain, estack);
    ancestors_.pop_back();
  } else if (S_ISREG(st.st_mode)) {
    if (have_self_ && st.st_dev == self_.first && st.st_ino == self_.second) return 0;
    rc = add_file(path, src, estack);
    if (!rc && plain && progress_ && progress_(progress_ctx_) != 0) {
      tev_err_push(estack, -1, "%s: canceled", TEV_LOC);
      rc = 1;
    }
  } else {
    tev_err_push(estack, -1, "%s: can not handle stat mode: %d: %s", TEV_LOC,
                 static_cast<int>(st.st_mode), path.c_str());
    return 1;
  }
  if (rc) tev_err_push(estack, -1, "%s: tev_zip_crt_hndl_dir() failed: %s", TEV_LOC, path.c_str());
  return rc;
}

int ZipWriter::add_dir(const std::string &path, const std::string &src, bool plain,
                       tev_el_estack *estack) {
  struct stat st;
  if (stat(src.c_str(), &st) != 0) {
    tev_err_push(estack, -1, "%s: stat(%s) failed: %s", TEV_LOC, src.c_str(), errno_str());
    return 1;
  }
  std::string name = entry_name(path);
  if (!name.empty() && name.back() != '/') name += '/';
  if (!name.empty()) {  // the root "/" itself has no entry
    tev_zip_dir *e = append(name, st.st_mtime, estack);
    if (!e || tev_zip_crt_write_locl_head(out_, e, estack)) return 1;
  }
  DIR *dir = opendir(src.c_str());
  if (!dir) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, src.c_str(), tev_err_errno_text("opendir()"));
    return 1;
  }
  // Sorted, so that the same tree always gives the same archive. A child
  // names the folder it is read from when a graft stands in its place.
  std::vector<std::pair<std::string, const Graft *>> children;
  for (;;) {
    errno = 0;
    struct dirent *d = readdir(dir);
    if (!d) {
      if (errno) {
        tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("readdir()"));
        closedir(dir);
        return 1;
      }
      break;
    }
    if (plain && d->d_name[0] == '.') continue;  // hidden names, "." and ".."
    if (strcmp(d->d_name, ".") && strcmp(d->d_name, "..")) children.emplace_back(d->d_name, nullptr);
  }
  closedir(dir);
  std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
  for (Graft &g : grafts_) {
    if (g.entry.size() <= prefix.size() || g.entry.compare(0, prefix.size(), prefix) != 0 ||
        g.entry.find('/', prefix.size()) != std::string::npos)
      continue;
    const std::string child = g.entry.substr(prefix.size());
    for (const auto &c : children) {
      if (c.first == child) {
        tev_err_push(estack, -1, "%s: %s: two sources for one entry", TEV_LOC, g.entry.c_str());
        return 1;
      }
    }
    g.used = true;
    children.emplace_back(child, &g);
  }
  std::sort(children.begin(), children.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &child : children) {
    const int rc =
        child.second ? add(prefix + child.first, child.second->folder, true, true, estack)
                     : add(prefix + child.first, src + "/" + child.first, plain, !plain, estack);
    if (rc) {
      tev_err_push(estack, -1, "%s: tev_zip_crt_hndl_dir_next() failed: %s", TEV_LOC,
                   child.first.c_str());
      return 1;
    }
  }
  return 0;
}

int ZipWriter::deflate_ready(tev_el_estack *estack) {
  int rc = z_ready_ ? deflateReset(&z_)
                    : deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8,
                                   Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) {
    tev_err_push(estack, -1, "%s: deflateInit failed: %d", TEV_LOC, rc);
    return 1;
  }
  z_ready_ = true;
  return 0;
}

int ZipWriter::add_file(const std::string &path, const std::string &src,
                        tev_el_estack *estack) {
  // Read without following a link in a shared data directory: one that
  // replaced the file since it was listed is not packed.
  FILE *in = tev_nofollow_fopen(src.c_str(), "rb", nullptr);
  if (!in) {
    tev_err_push(estack, -1, "%s: fopen(%s) failed: %s", TEV_LOC, src.c_str(), errno_str());
    return 1;
  }
  struct stat st;
  int rc = 1;
  if (fstat(fileno(in), &st) != 0) {
    tev_err_push(estack, -1, "%s: stat(%s) failed: %s", TEV_LOC, src.c_str(), errno_str());
  } else if (static_cast<uint64_t>(st.st_size) >= kMax32) {
    // 0xFFFFFFFF itself would read as the ZIP64 mark.
    tev_err_push(estack, -1,
                 "%s: %s: file of %lld bytes is too large for a ZIP archive (4 GiB at most)",
                 TEV_LOC, path.c_str(), static_cast<long long>(st.st_size));
  } else if (tev_zip_dir *e = append(entry_name(path), st.st_mtime, estack)) {
    e->usize = static_cast<uint32_t>(st.st_size);
    if (e->usize == 0)  // empty files are stored
      rc = tev_zip_crt_write_locl_head(out_, e, estack);
    else if (e->usize <= kInMemoryLimit)
      rc = pack_in_memory(in, e, path, estack);
    else
      rc = pack_streamed(in, e, path, estack);
  }
  fclose(in);
  return rc;
}

// Reads exactly n bytes; a shorter file (changed while packing) is an error.
static int read_exact(FILE *in, char *buf, size_t n, const std::string &path,
                      tev_el_estack *estack) {
  size_t got = fread(buf, 1, n, in);
  if (ferror(in)) {
    tev_err_push(estack, -1, "%s: ferror occurred while reading: %s: %s", TEV_LOC, path.c_str(),
                 errno_str());
    return 1;
  }
  if (got != n) {
    tev_err_push(estack, -1, "%s: %s: file changed while it was packed", TEV_LOC, path.c_str());
    return 1;
  }
  return 0;
}

static int write_bytes(FILE *out, const char *p, size_t n, tev_el_estack *estack) {
  if (n && fwrite(p, 1, n, out) != n) {
    tev_err_push(estack, -1, "%s: fwrite() failed: %s", TEV_LOC, errno_str());
    return 1;
  }
  return 0;
}

int ZipWriter::pack_in_memory(FILE *in, tev_zip_dir *e, const std::string &path,
                              tev_el_estack *estack) {
  in_buf_.resize(e->usize);
  out_buf_.resize(e->usize);
  if (read_exact(in, in_buf_.data(), e->usize, path, estack)) return 1;
  if (fgetc(in) != EOF) {
    tev_err_push(estack, -1, "%s: %s: file changed while it was packed", TEV_LOC, path.c_str());
    return 1;
  }
  e->crc32 = tev_zip_crc32_update(0, in_buf_.data(), e->usize);
  if (deflate_ready(estack)) return 1;
  z_.next_in = reinterpret_cast<Bytef *>(in_buf_.data());
  z_.avail_in = e->usize;
  z_.next_out = reinterpret_cast<Bytef *>(out_buf_.data());
  z_.avail_out = e->usize;
  int zr = deflate(&z_, Z_FINISH);
  const char *data = in_buf_.data();
  if (zr == Z_STREAM_END && z_.avail_out > 0) {
    e->method = 8;
    e->csize = e->usize - z_.avail_out;
    data = out_buf_.data();
  } else if (zr == Z_OK || zr == Z_BUF_ERROR || zr == Z_STREAM_END) {
    e->method = 0;  // does not shrink: stored
    e->csize = e->usize;
  } else {
    tev_err_push(estack, -1, "%s: deflate failed: %d: %s", TEV_LOC, zr, errno_str());
    return 1;
  }
  if (tev_zip_crt_write_locl_head(out_, e, estack)) return 1;
  return write_bytes(out_, data, e->csize, estack);
}

// Large files: deflate in chunks behind a provisional header, then write the
// final header over it. Data that does not shrink is stored instead.
int ZipWriter::pack_streamed(FILE *in, tev_zip_dir *e, const std::string &path,
                             tev_el_estack *estack) {
  e->method = 8;
  if (tev_zip_crt_write_locl_head(out_, e, estack) || deflate_ready(estack)) return 1;
  off_t data_start = ftello(out_);
  in_buf_.resize(kChunk);
  out_buf_.resize(kChunk);
  uint64_t total_in = 0, total_out = 0;
  uint32_t crc = 0;
  bool shrinks = true;
  int zr = Z_OK;
  while (zr != Z_STREAM_END && shrinks) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, e->usize - total_in));
    if (want && read_exact(in, in_buf_.data(), want, path, estack)) return 1;
    total_in += want;
    crc = tev_zip_crc32_update(crc, in_buf_.data(), want);
    int flush = total_in == e->usize ? Z_FINISH : Z_NO_FLUSH;
    z_.next_in = reinterpret_cast<Bytef *>(in_buf_.data());
    z_.avail_in = static_cast<uInt>(want);
    do {
      z_.next_out = reinterpret_cast<Bytef *>(out_buf_.data());
      z_.avail_out = kChunk;
      zr = deflate(&z_, flush);
      if (zr != Z_OK && zr != Z_STREAM_END && zr != Z_BUF_ERROR) {
        tev_err_push(estack, -1, "%s: deflate failed: %d: %s", TEV_LOC, zr, errno_str());
        return 1;
      }
      size_t have = kChunk - z_.avail_out;
      total_out += have;
      if (total_out >= e->usize) {
        shrinks = false;
        break;
      }
      if (write_bytes(out_, out_buf_.data(), have, estack)) return 1;
    } while (z_.avail_out == 0);
  }
  if (shrinks) {
    if (fgetc(in) != EOF) {
      tev_err_push(estack, -1, "%s: %s: file changed while it was packed", TEV_LOC, path.c_str());
      return 1;
    }
    e->crc32 = crc;
    e->csize = static_cast<uint32_t>(total_out);
  } else {
    if (fseeko(out_, data_start, SEEK_SET) != 0 || store_from(in, e, path, estack)) return 1;
  }
  off_t end = ftello(out_);
  if (fseeko(out_, static_cast<off_t>(e->offset), SEEK_SET) != 0 ||
      tev_zip_crt_write_locl_head(out_, e, estack) ||
      fseeko(out_, end, SEEK_SET) != 0) {
    tev_err_push(estack, -1, "%s: %s: header update failed: %s", TEV_LOC, path.c_str(), errno_str());
    return 1;
  }
  return 0;
}

// Copies the file's bytes as they are (method 0) from its start.
int ZipWriter::store_from(FILE *in, tev_zip_dir *e, const std::string &path,
                          tev_el_estack *estack) {
  rewind(in);
  uint32_t crc = 0;
  uint64_t done = 0;
  while (done < e->usize) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, e->usize - done));
    if (read_exact(in, in_buf_.data(), want, path, estack)) return 1;
    crc = tev_zip_crc32_update(crc, in_buf_.data(), want);
    if (write_bytes(out_, in_buf_.data(), want, estack)) return 1;
    done += want;
  }
  e->method = 0;
  e->csize = e->usize;
  e->crc32 = crc;
  return 0;
}

// Permissions a newly created file would get under the process umask.
mode_t new_file_mode() {
  mode_t mask = 022;
  if (FILE *f = fopen("/proc/self/status", "r")) {
    char line[128];
    while (fgets(line, sizeof line, f))
      if (sscanf(line, "Umask: %o", &mask) == 1) break;
    fclose(f);
  }
  return 0666 & ~mask;
}

}  // namespace

int tev_zip_crt_write_locl_head(FILE *archive, const tev_zip_dir *e, tev_el_estack *estack) {
  Bytes b;
  b.u32(kSigLocal);
  b.u16(e->version_needed);
  b.u16(e->flags);
  b.u16(e->method);
  b.u16(e->time);
  b.u16(e->date);
  b.u32(e->crc32);
  b.u32(e->csize);
  b.u32(e->usize);
  b.u16(e->name_len);
  b.u16(0);
  b.raw(e->name, e->name_len);
  return write_bytes(archive, b.str().data(), b.str().size(), estack);
}

int tev_zip_crt_footer(FILE *archive, const tev_zip_dir *list, tev_el_estack *estack) {
  off_t start = ftello(archive);
  if (start < 0) {
    tev_err_push(estack, -1, "%s: ftello() failed: %s", TEV_LOC, errno_str());
    return 1;
  }
  uint64_t count = 0;
  Bytes b;
  for (const tev_zip_dir *e = list; e; e = e->next, count++) {
    // A local header beyond 4 GiB: the offset field holds the mark and a
    // ZIP64 extra field the offset itself.
    const bool far = e->offset >= kMax32;
    b.u32(kSigCentral);
    b.u16(e->version_made);
    b.u16(e->version_needed);
    b.u16(e->flags);
    b.u16(e->method);
    b.u16(e->time);
    b.u16(e->date);
    b.u32(e->crc32);
    b.u32(e->csize);
    b.u32(e->usize);
    b.u16(e->name_len);
    b.u16(far ? 12 : 0);  // extra field
    b.u16(0);             // comment
    b.u16(0);             // disk number start
    b.u16(0);             // internal attributes
    b.u32(0);             // external attributes
    b.u32(far ? static_cast<uint32_t>(kMax32) : static_cast<uint32_t>(e->offset));
    b.raw(e->name, e->name_len);
    if (far) {
      b.u16(kExtraZip64);
      b.u16(8);
      b.u64(e->offset);
    }
  }
  if (count == 0) {
    tev_err_push(estack, -1, "%s: no entries to write", TEV_LOC);
    return 1;
  }
  const uint64_t central_size = b.str().size();
  const uint64_t central_start = static_cast<uint64_t>(start);
  // Beyond what the end record holds (its largest values are the ZIP64
  // marks): the ZIP64 end record and its locator come first, and the end
  // record carries the marks.
  const bool zip64 = count >= 0xFFFF || central_size >= kMax32 || central_start >= kMax32;
  if (zip64) {
    const uint64_t end64 = central_start + central_size;
    b.u32(kSigEnd64);
    b.u64(kEnd64Size - 12);  // size of the record after this field
    b.u16(kVersion64);
    b.u16(kVersion64);
    b.u32(0);  // this disk
    b.u32(0);  // disk of the central directory
    b.u64(count);
    b.u64(count);
    b.u64(central_size);
    b.u64(central_start);
    b.u32(kSigLocator64);
    b.u32(0);  // disk of the ZIP64 end record
    b.u64(end64);
    b.u32(1);  // disks in total
  }
  b.u32(kSigEnd);
  b.u16(0);
  b.u16(0);
  b.u16(static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFF)));
  b.u16(static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFF)));
  b.u32(static_cast<uint32_t>(std::min<uint64_t>(central_size, kMax32)));
  b.u32(static_cast<uint32_t>(std::min<uint64_t>(central_start, kMax32)));
  b.u16(0);
  return write_bytes(archive, b.str().data(), b.str().size(), estack);
}

int tev_zip_crt_hndl_dir_next(FILE *archive, const char *path, tev_zip_dir **list,
                              tev_el_estack *estack) {
  ZipWriter w(archive, list, nullptr);
  return w.add(path, estack);
}

int tev_zip_crt_hndl_dir(FILE *archive, const char *path, tev_zip_dir **list,
                         tev_el_estack *estack) {
  ZipWriter w(archive, list, nullptr);
  return w.add_dir(path, estack);
}

int tev_zip_crt_ins_file(FILE *archive, const char *path, tev_zip_dir **list,
                         tev_el_estack *estack) {
  ZipWriter w(archive, list, nullptr);
  return w.add_file(path, estack);
}

int tev_zip_create2(const char *archive, const char *base, const char *path,
                    tev_el_estack *estack) {
  return tev_zip_create_grafted(archive, base, path, nullptr, 0, nullptr, nullptr, estack);
}

int tev_zip_create_grafted(const char *archive, const char *base, const char *path,
                           const tev_zip_graft *grafts, size_t count, int (*progress)(void *ctx),
                           void *ctx, tev_el_estack *estack) {
  TEV_ASSERT(archive && path && estack);
  TEV_ASSERT(grafts || count == 0);
  // Written beside the target and renamed over it when complete, so a failure
  // leaves no partial archive and an older archive untouched.
  tev_file_atomic file;
  // An entry planted in the data directory where the archive belongs (the
  // backup folder as a link) is named on the stack.
  FILE *out = file.open(archive, new_file_mode(), estack);
  if (!out) {
    tev_err_push(estack, -1, "%s: fopen(%s) failed: %s", TEV_LOC, archive, errno_str());
    return 1;
  }
  // Headers and small entries in few large writes.
  setvbuf(out, nullptr, _IOFBF, kChunk * 4);
  tev_zip_dir *list = nullptr;
  int rc;
  {
    ZipWriter w(out, &list, base);
    const std::string prefix = *path && path[strlen(path) - 1] == '/' ? path : std::string(path) + "/";
    for (size_t i = 0; i < count; i++) w.graft(prefix + grafts[i].entry, grafts[i].folder);
    w.set_progress(progress, ctx);
    rc = w.add(path, estack);
    const std::string *lost = rc ? nullptr : w.unused_graft();
    if (lost) {
      tev_err_push(estack, -1, "%s: %s: no folder of the tree to graft it into", TEV_LOC,
                   lost->c_str());
      rc = 1;
    }
  }
  if (rc) tev_err_push(estack, -1, "%s: tev_zip_crt_hndl_dir_next() failed", TEV_LOC);
  if (!rc) rc = tev_zip_crt_footer(out, list, estack);
  free_tev_zip_dir(list);
  if (!rc) {
    // A stored fallback can leave bytes of a longer deflate attempt behind.
    off_t end = ftello(out);
    if (fflush(out) != 0 || ftruncate(fileno(out), end) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, archive, tev_err_errno_text("write()"));
      rc = 1;
    }
  }
  if (!rc && file.commit(estack) != 0) rc = 1;
  return rc;  // an uncommitted temporary is removed with `file`
}

int tev_zip_create(const char *archive, const char *path, tev_el_estack *estack) {
  return tev_zip_create2(archive, nullptr, path, estack);
}

// ---------------------------------------------------------------------------
// Reading

namespace {

struct CentralEntry {
  uint16_t flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0;
  uint64_t csize = 0, usize = 0, offset = 0;
  std::string name;
  bool link = false;  // a symbolic link (Unix mode in the external attributes)
};

const char *const kMultiDisk = "multi-disk files not supportet";

// Names from an archive are relative paths that stay below the target.
bool safe_entry_name(const std::string &n) {
  if (n.empty() || n[0] == '/') return false;
  if (n.find('\\') != std::string::npos || n.find('\0') != std::string::npos) return false;
  if (n.size() >= 2 && n[1] == ':' && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z')))
    return false;
  size_t start = 0;
  for (;;) {
    size_t slash = n.find('/', start);
    if (n.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
      return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::vector<std::string> components(const std::string &name) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    std::string c = name.substr(start, slash - start);
    if (!c.empty() && c != ".") out.push_back(c);
    start = slash + 1;
  }
  return out;
}

class ZipReader {
 public:
  ZipReader(int fd, off_t size) : fd_(fd), size_(size) { tev_zip_crc32_init(); }
  ~ZipReader() {
    if (z_ready_) inflateEnd(&z_);
    if (folder_fd_ >= 0) close(folder_fd_);
  }
  int load(tev_el_estack *estack);
  int extract(int root_fd, const std::string &target, tev_el_estack *estack);
  // Into a new folder of the caller's (see tev_zip_extract_new).
  void set_new_target(mode_t dir_mode) {
    dir_mode_ = dir_mode;
    new_target_ = true;
  }

 private:
  bool read_at(off_t off, void *buf, size_t n) const;
  int load_end64(off_t end_abs, uint64_t *count, uint64_t *central_size, uint64_t *central_off,
                 off_t *central_end, tev_el_estack *estack);
  static int zip64_fields(CentralEntry *e, uint32_t *disk, const unsigned char *extra,
                          size_t len);
  int extract_entry(const CentralEntry &e, int root_fd, const std::string &target,
                    tev_el_estack *estack);
  int open_dirs(int root_fd, const std::vector<std::string> &comps, size_t count,
                const std::string &target, tev_el_estack *estack);
  int unpack(const CentralEntry &e, off_t data_off, int out_fd, tev_el_estack *estack);
  int folder_of(const std::vector<std::string> &comps, int root_fd, const std::string &target,
                tev_el_estack *estack);
  int create_temp(int dir_fd, std::string *name);

  int fd_;
  // The folder of the last file extracted (entries come folder by folder):
  // its components below the target and an open descriptor, owned.
  std::vector<std::string> folder_comps_;
  int folder_fd_ = -1;
  // Random part of the temporary names of this extraction, and a counter.
  std::string temp_base_;
  unsigned temp_count_ = 0;
  mode_t dir_mode_ = 0775;
  bool new_target_ = false;  // a file is written under its own name when it is new
  off_t size_;
  off_t central_start_ = 0;
  off_t delta_ = 0;  // bytes before the archive proper (self-extractors)
  std::vector<CentralEntry> entries_;
  z_stream z_{};
  bool z_ready_ = false;
  std::vector<char> in_buf_, out_buf_;
};

bool ZipReader::read_at(off_t off, void *buf, size_t n) const {
  if (off < 0 || static_cast<uint64_t>(off) + n > static_cast<uint64_t>(size_)) return false;
  char *p = static_cast<char *>(buf);
  while (n > 0) {
    ssize_t got = pread(fd_, p, n, off);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    off += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

int ZipReader::load(tev_el_estack *estack) {
  // The end record: signature, and a comment length that matches the bytes after it.
  size_t tail = static_cast<size_t>(std::min<off_t>(size_, 0xFFFF + kEndSize));
  std::vector<unsigned char> buf(tail);
  if (!read_at(size_ - static_cast<off_t>(tail), buf.data(), tail)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("read()"));
    return 1;
  }
  long end_pos = -1;
  for (size_t n = 0; n + kEndSize <= tail && n <= 0xFFFF; n++) {
    size_t pos = tail - kEndSize - n;
    if (le32(&buf[pos]) == kSigEnd && le16(&buf[pos + 20]) == n) {
      end_pos = static_cast<long>(pos);
      break;
    }
  }
  if (end_pos < 0) {
    tev_err_push(estack, -1, "%s: Could not find startpos of the last record", TEV_LOC);
    return 1;
  }
  const unsigned char *end = &buf[static_cast<size_t>(end_pos)];
  if (le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != le16(end + 10)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, kMultiDisk);
    return 1;
  }
  uint64_t count = le16(end + 10), central_size = le32(end + 12), central_off = le32(end + 16);
  off_t end_abs = size_ - static_cast<off_t>(tail) + end_pos;
  // The central directory ends where the end record (or the ZIP64 end
  // record before it) begins.
  off_t central_end = end_abs;
  if (load_end64(end_abs, &count, &central_size, &central_off, &central_end, estack)) return 1;
  if (central_size > static_cast<uint64_t>(central_end) ||
      central_off > static_cast<uint64_t>(central_end) - central_size) {
    tev_err_push(estack, -1, "%s: central directory (%llu bytes at %llu) lies outside the archive",
                 TEV_LOC, static_cast<unsigned long long>(central_size),
                 static_cast<unsigned long long>(central_off));
    return 1;
  }
  // Read whole into memory: a size no real archive has is refused before.
  constexpr uint64_t kCentralLimit = uint64_t{1} << 30;
  if (central_size > kCentralLimit) {
    tev_err_push(estack, -1, "%s: central directory of %llu bytes is too large", TEV_LOC,
                 static_cast<unsigned long long>(central_size));
    return 1;
  }
  central_start_ = central_end - static_cast<off_t>(central_size);
  delta_ = central_start_ - static_cast<off_t>(central_off);

  std::vector<unsigned char> cd(central_size);
  if (!read_at(central_start_, cd.data(), central_size)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("read()"));
    return 1;
  }
  size_t p = 0;
  for (uint64_t i = 1; i <= count; i++) {
    if (p + kCentralSize > cd.size() || le32(&cd[p]) != kSigCentral) {
      tev_err_push(estack, -1, "%s: dir record('%li'): truncated or damaged central directory",
                   TEV_LOC, static_cast<long>(i));
      return 1;
    }
    const unsigned char *r = &cd[p];
    CentralEntry e;
    e.flags = le16(r + 8);
    e.method = le16(r + 10);
    e.time = le16(r + 12);
    e.date = le16(r + 14);
    e.crc = le32(r + 16);
    e.csize = le32(r + 20);
    e.usize = le32(r + 24);
    uint16_t name_len = le16(r + 28), extra_len = le16(r + 30), comment_len = le16(r + 32);
    uint32_t disk = le16(r + 34);
    e.offset = le32(r + 42);
    // Archivers of Unix-like systems (host 3, and 19 for macOS) keep the
    // file mode in the upper half of the external attributes.
    const unsigned host = le16(r + 4) >> 8;
    const uint32_t mode = le32(r + 38) >> 16;
    e.link = (host == 3 || host == 19) && (mode & S_IFMT) == S_IFLNK;
    if (name_len == 0) {
      tev_err_push(estack, -1, "%s: dir record('%li'): fname_len must be > 0", TEV_LOC,
                   static_cast<long>(i));
      return 1;
    }
    size_t record = kCentralSize + name_len + extra_len + comment_len;
    if (p + record > cd.size()) {
      tev_err_push(estack, -1, "%s: dir record('%li'): truncated or damaged central directory",
                   TEV_LOC, static_cast<long>(i));
      return 1;
    }
    e.name.assign(reinterpret_cast<const char *>(r + kCentralSize), name_len);
    if (zip64_fields(&e, &disk, r + kCentralSize + name_len, extra_len)) {
      tev_err_push(estack, -1, "%s: dir record('%li'): ZIP64 extra field missing or damaged",
                   TEV_LOC, static_cast<long>(i));
      return 1;
    }
    if (disk != 0) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, kMultiDisk);
      return 1;
    }
    entries_.push_back(std::move(e));
    p += record;
  }
  return 0;
}

// The ZIP64 end record, when a locator stands before the end record: it
// holds the count, size and offset of the central directory in 64 bits.
// Without a locator the end record's values stand as they are; so they do
// when the end record holds no ZIP64 mark and the locator leads nowhere
// (its signature can be part of the last entry's name).
int ZipReader::load_end64(off_t end_abs, uint64_t *count, uint64_t *central_size,
                          uint64_t *central_off, off_t *central_end, tev_el_estack *estack) {
  const bool marked = *count == 0xFFFF || *central_size == kMax32 || *central_off == kMax32;
  auto fail = [&](const char *text) {
    if (!marked) return 0;
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, text);
    return 1;
  };
  unsigned char loc[kLocator64Size];
  const off_t loc_pos = end_abs - static_cast<off_t>(kLocator64Size);
  if (loc_pos < 0 || !read_at(loc_pos, loc, sizeof loc) || le32(loc) != kSigLocator64) return 0;
  if (le32(loc + 4) != 0 || le32(loc + 16) > 1) return fail(kMultiDisk);
  // Where the locator says, or (bytes before the archive proper) right
  // before the locator; the record must reach up to the locator.
  unsigned char rec[kEnd64Size];
  const uint64_t said = le64(loc + 8);
  const off_t last = loc_pos - static_cast<off_t>(kEnd64Size);
  off_t pos = -1;
  for (off_t at : {said <= static_cast<uint64_t>(std::max<off_t>(last, 0)) ? static_cast<off_t>(said)
                                                                          : off_t{-1},
                   last}) {
    if (at >= 0 && at <= last && read_at(at, rec, sizeof rec) && le32(rec) == kSigEnd64 &&
        le64(rec + 4) == static_cast<uint64_t>(loc_pos - at) - 12) {
      pos = at;
      break;
    }
  }
  if (pos < 0) return fail("ZIP64 end record not found");
  if (le32(rec + 16) != 0 || le32(rec + 20) != 0 || le64(rec + 24) != le64(rec + 32))
    return fail(kMultiDisk);
  *count = le64(rec + 32);
  *central_size = le64(rec + 40);
  *central_off = le64(rec + 48);
  *central_end = pos;
  return 0;
}

// Takes the values that a central record marks as held in its ZIP64 extra
// field (0xFFFFFFFF, or 0xFFFF for the disk), in the order of the format:
// uncompressed size, compressed size, offset, disk. 1 when one is missing.
int ZipReader::zip64_fields(CentralEntry *e, uint32_t *disk, const unsigned char *extra,
                            size_t len) {
  const bool want_usize = e->usize == kMax32, want_csize = e->csize == kMax32,
             want_offset = e->offset == kMax32, want_disk = *disk == 0xFFFF;
  if (!want_usize && !want_csize && !want_offset && !want_disk) return 0;
  size_t p = 0;
  while (p + 4 <= len) {
    const uint16_t id = le16(extra + p), size = le16(extra + p + 2);
    if (p + 4 + size > len) break;
    if (id == kExtraZip64) {
      const unsigned char *v = extra + p + 4;
      size_t left = size;
      auto take8 = [&](uint64_t *out) {
        if (left < 8) return false;
        *out = le64(v);
        v += 8;
        left -= 8;
        return true;
      };
      if (want_usize && !take8(&e->usize)) return 1;
      if (want_csize && !take8(&e->csize)) return 1;
      if (want_offset && !take8(&e->offset)) return 1;
      if (want_disk) {
        if (left < 4) return 1;
        *disk = le32(v);
      }
      return 0;
    }
    p += 4 + size;
  }
  return 1;
}

// Opens the first count components below root_fd, creating missing ones, and
// never following a symbolic link, so nothing can lead outside the target.
int ZipReader::open_dirs(int root_fd, const std::vector<std::string> &comps, size_t count,
                         const std::string &target, tev_el_estack *estack) {
  int fd = dup(root_fd);
  std::string path = target;
  for (size_t i = 0; i < count && fd >= 0; i++) {
    path += "/" + comps[i];
    if (mkdirat(fd, comps[i].c_str(), dir_mode_) != 0 && errno != EEXIST) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("mkdir()"));
      tev_err_push(estack, -1, "%s: tev_zip_extract_crt_dirs_for(%s) failed", TEV_LOC, path.c_str());
      close(fd);
      return -1;
    }
    int next = openat(fd, comps[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      tev_err_push(estack, -1, "%s: %s: not a folder inside the target (%s)", TEV_LOC,
                   path.c_str(), strerror(errno));
      close(fd);
      return -1;
    }
    close(fd);
    fd = next;
  }
  return fd;
}

// The descriptor of the folder that holds an entry (all components but the
// last), opened as open_dirs does and kept for the next entry of the same
// folder. Owned by the reader: the caller does not close it.
int ZipReader::folder_of(const std::vector<std::string> &comps, int root_fd,
                         const std::string &target, tev_el_estack *estack) {
  const size_t count = comps.size() - 1;
  if (folder_fd_ >= 0 && folder_comps_.size() == count &&
      std::equal(folder_comps_.begin(), folder_comps_.end(), comps.begin()))
    return folder_fd_;
  if (folder_fd_ >= 0) close(folder_fd_);
  folder_comps_.clear();
  folder_fd_ = open_dirs(root_fd, comps, count, target, estack);
  if (folder_fd_ >= 0) folder_comps_.assign(comps.begin(), comps.begin() + static_cast<long>(count));
  return folder_fd_;
}

// Creates a new temporary file in the folder, exclusively, under a name made
// of a random part drawn once per extraction and a counter. Returns the
// descriptor, or -1 with errno set.
int ZipReader::create_temp(int dir_fd, std::string *name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; attempt++) {
    if (temp_base_.empty() || attempt > 0) {
      unsigned char rnd[8];
      if (getrandom(rnd, sizeof rnd, 0) != sizeof rnd) return -1;
      temp_base_ = ".tev_unzip_";
      for (unsigned char c : rnd) temp_base_ += letters[c % (sizeof letters - 1)];
      temp_base_ += '_';
    }
    *name = temp_base_ + std::to_string(temp_count_++);
    int fd = openat(dir_fd, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int ZipReader::unpack(const CentralEntry &e, off_t data_off, int out_fd, tev_el_estack *estack) {
  in_buf_.resize(kChunk);
  out_buf_.resize(kChunk);
  uint32_t crc = 0;
  uint64_t produced = 0;
  off_t pos = data_off;
  uint64_t left = e.csize;
  auto emit = [&](const char *p, size_t n) {
    produced += n;
    if (produced > e.usize) {
      tev_err_push(estack, -1, "%s: %s: more data than the declared size %llu", TEV_LOC,
                   e.name.c_str(), static_cast<unsigned long long>(e.usize));
      return false;
    }
    crc = tev_zip_crc32_update(crc, p, n);
    if (n && tev_write_all(out_fd, p, n) != static_cast<ssize_t>(n)) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, e.name.c_str(), tev_err_errno_text("write()"));
      return false;
    }
    return true;
  };
  auto fill = [&]() {
    size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, left));
    if (!read_at(pos, in_buf_.data(), n)) {
      tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, e.name.c_str(), tev_err_errno_text("read()"));
      return static_cast<size_t>(-1);
    }
    pos += static_cast<off_t>(n);
    left -= n;
    return n;
  };

  if (e.method == 0 || (e.csize == 0 && e.usize == 0)) {  // an empty entry has nothing to inflate
    while (left > 0) {
      size_t n = fill();
      if (n == static_cast<size_t>(-1) || !emit(in_buf_.data(), n)) return 1;
    }
  } else {
    int zr = z_ready_ ? inflateReset(&z_) : inflateInit2(&z_, -15);
    if (zr != Z_OK) {
      tev_err_push(estack, -1, "%s: inflateInit failed: %d", TEV_LOC, zr);
      return 1;
    }
    z_ready_ = true;
    z_.avail_in = 0;
    while (zr != Z_STREAM_END) {
      if (z_.avail_in == 0) {
        if (left == 0) {
          tev_err_push(estack, -1, "%s: inflate failed: %d: %s", TEV_LOC, Z_BUF_ERROR,
                       "compressed data ends early");
          return 1;
        }
        size_t n = fill();
        if (n == static_cast<size_t>(-1)) return 1;
        z_.next_in = reinterpret_cast<Bytef *>(in_buf_.data());
        z_.avail_in = static_cast<uInt>(n);
      }
      z_.next_out = reinterpret_cast<Bytef *>(out_buf_.data());
      z_.avail_out = kChunk;
      zr = inflate(&z_, Z_NO_FLUSH);
      if (zr != Z_OK && zr != Z_STREAM_END && zr != Z_BUF_ERROR) {
        tev_err_push(estack, -1, "%s: inflate failed: %d: %s", TEV_LOC, zr, z_.msg ? z_.msg : "");
        return 1;
      }
      if (!emit(out_buf_.data(), kChunk - z_.avail_out)) return 1;
    }
  }
  if (produced != e.usize) {
    tev_err_push(estack, -1, "%s: size is different from expected (%llu != %llu)", TEV_LOC,
                 static_cast<unsigned long long>(produced),
                 static_cast<unsigned long long>(e.usize));
    return 1;
  }
  if (crc != e.crc) {
    tev_err_push(estack, -1, "uncompressed data crc32 does not match given crc32(%s: %u != %u)",
                 e.name.c_str(), e.crc, crc);
    return 1;
  }
  return 0;
}

int ZipReader::extract_entry(const CentralEntry &e, int root_fd, const std::string &target,
                             tev_el_estack *estack) {
  if (!safe_entry_name(e.name)) {
    tev_err_push(estack, -1, "%s: entry name '%s' refused: not a relative path inside the target",
                 TEV_LOC, e.name.c_str());
    return 1;
  }
  // A link would come out as a file that holds the link's target path.
  if (e.link) {
    tev_err_push(estack, -1, "%s: entry '%s' refused: a symbolic link", TEV_LOC, e.name.c_str());
    return 1;
  }
  if (e.flags & 0x1) {
    tev_err_push(estack, -1, "%s: %s: encrypted entries are not supported", TEV_LOC,
                 e.name.c_str());
    return 1;
  }
  // The local header must be where the central directory says, under the same name.
  // (Offsets and sizes are checked against the archive before any sum.)
  const uint64_t archive_bytes = static_cast<uint64_t>(central_start_);
  const uint64_t central_off = static_cast<uint64_t>(central_start_ - delta_);
  off_t local = e.offset <= central_off ? delta_ + static_cast<off_t>(e.offset) : central_start_;
  // Header and name in one read: the name is expected to be the central one.
  unsigned char h[kLocalSize + 0xFFFF];
  const size_t want = std::min<off_t>(kLocalSize + e.name.size(), central_start_ - local);
  if (local + static_cast<off_t>(kLocalSize) > central_start_ || !read_at(local, h, want) ||
      le32(h) != kSigLocal) {
    tev_err_push(estack, -1, "%s: %s: no local header at offset %llu", TEV_LOC, e.name.c_str(),
                 static_cast<unsigned long long>(e.offset));
    return 1;
  }
  uint16_t name_len = le16(h + 26), extra_len = le16(h + 28);
  if (name_len != e.name.size() || kLocalSize + name_len > want ||
      memcmp(h + kLocalSize, e.name.data(), name_len) != 0) {
    tev_err_push(estack, -1, "%s: %s: local header names another entry", TEV_LOC, e.name.c_str());
    return 1;
  }
  off_t data_off = local + static_cast<off_t>(kLocalSize) + name_len + extra_len;
  if (e.csize > archive_bytes || data_off + static_cast<off_t>(e.csize) > central_start_) {
    tev_err_push(estack, -1, "%s: %s: entry data reach beyond the archive", TEV_LOC,
                 e.name.c_str());
    return 1;
  }

  std::vector<std::string> comps = components(e.name);
  bool is_dir = e.name.back() == '/';
  if (is_dir || comps.empty()) {
    int fd = open_dirs(root_fd, comps, comps.size(), target, estack);
    if (fd < 0) return 1;
    close(fd);
    return 0;
  }
  if (e.method == 0 && e.csize != e.usize) {
    tev_err_push(estack, -1, "%s: size is different from expected (%llu != %llu)", TEV_LOC,
                 static_cast<unsigned long long>(e.csize), static_cast<unsigned long long>(e.usize));
    return 1;
  }
  if (e.method != 0 && e.method != 8) {
    tev_err_push(estack, -1, "%s: compress_method(%u) is not supported", TEV_LOC,
                 static_cast<unsigned>(e.method));
    return 1;
  }
  int dir_fd = folder_of(comps, root_fd, target, estack);
  if (dir_fd < 0) return 1;
  const std::string &base = comps.back();

  // Unpacked beside its place and renamed into it once complete and checked;
  // in a new folder of the caller's a new file is unpacked in its place.
  std::string tmp;
  int out_fd = -1;
  if (new_target_) {
    out_fd = openat(dir_fd, base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out_fd >= 0) tmp = base;
  }
  if (out_fd < 0 && (!new_target_ || errno == EEXIST)) out_fd = create_temp(dir_fd, &tmp);
  if (out_fd < 0) {
    tev_err_push(estack, -1, "%s: fopen(%s/%s) failed: %s", TEV_LOC, target.c_str(),
                 e.name.c_str(), errno_str());
    return 1;
  }
  int rc = unpack(e, data_off, out_fd, estack);
  if (!rc) {
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = dos_to_time(e.time, e.date);
    times[1].tv_nsec = 0;
    if (times[1].tv_sec != static_cast<time_t>(-1)) futimens(out_fd, times);
  }
  if (close(out_fd) != 0 && !rc) {
    tev_err_push(estack, -1, "%s: %s/%s; %s", TEV_LOC, target.c_str(), e.name.c_str(),
                 tev_err_errno_text("close()"));
    rc = 1;
  }
  if (!rc && tmp != base && renameat(dir_fd, tmp.c_str(), dir_fd, base.c_str()) != 0) {
    tev_err_push(estack, -1, "%s: %s/%s; %s", TEV_LOC, target.c_str(), e.name.c_str(),
                 tev_err_errno_text("rename()"));
    rc = 1;
  }
  if (rc) unlinkat(dir_fd, tmp.c_str(), 0);
  return rc;
}

int ZipReader::extract(int root_fd, const std::string &target, tev_el_estack *estack) {
  for (const CentralEntry &e : entries_)
    if (extract_entry(e, root_fd, target, estack)) return 1;
  return 0;
}

}  // namespace

int tev_zip_extract_crt_dirs_for(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(path);
  std::string p = path;
  for (size_t i = 1; i < p.size(); i++) {
    if (p[i] != '/' || p[i - 1] == '\\' || p[i - 1] == '/') continue;
    std::string prefix = p.substr(0, i);
    struct stat st;
    if (stat(prefix.c_str(), &st) == 0) continue;
    if (errno != ENOENT) {
      tev_err_push(estack, -1, "%s: stat(%s) failed: %s", TEV_LOC, prefix.c_str(), errno_str());
      return 1;
    }
    if (tev_mkdir(prefix.c_str(), 0775, estack) != 0 && errno != EEXIST) {
      tev_err_push(estack, -1, "%s: tev_mkdir(%s) failed", TEV_LOC, prefix.c_str());
      return 1;
    }
  }
  return 0;
}

namespace {

int zip_extract(const char *archive, const char *target, bool new_target, mode_t dir_mode,
                tev_el_estack *estack) {
  TEV_ASSERT(archive && target && estack);
  int fd = tev_nofollow_open_read(archive, estack);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: fopen(%s) failed: %s", TEV_LOC, archive, errno_str());
    return 1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    tev_err_push(estack, -1, "%s: stat(%s) failed: %s", TEV_LOC, archive, errno_str());
    close(fd);
    return 1;
  }
  ZipReader reader(fd, st.st_size);
  if (new_target) reader.set_new_target(dir_mode);
  int rc = reader.load(estack);
  std::string root = target;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  int root_fd = -1;
  if (!rc) {
    if (tev_zip_extract_crt_dirs_for((root + "/").c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_zip_extract_crt_dirs_for(%s) failed", TEV_LOC, target);
      rc = 1;
    } else if ((root_fd = tev_nofollow_open(root.c_str(), O_RDONLY | O_DIRECTORY, 0, estack)) < 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, target, tev_err_errno_text("open()"));
      rc = 1;
    }
  }
  if (!rc) rc = reader.extract(root_fd, root, estack);
  if (root_fd >= 0) close(root_fd);
  close(fd);
  return rc;
}

}  // namespace

int tev_zip_extract(const char *archive, const char *target, tev_el_estack *estack) {
  return zip_extract(archive, target, false, 0775, estack);
}

int tev_zip_extract_new(const char *archive, const char *target, unsigned dir_mode,
                        tev_el_estack *estack) {
  return zip_extract(archive, target, true, static_cast<mode_t>(dir_mode), estack);
}
