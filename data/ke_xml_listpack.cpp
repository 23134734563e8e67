/*
 * Packs files into one enciphered XML package and unpacks them again, and also writes and reads
 * the USERDATA line that describes an entry. Packing enciphers a file to a temporary one, parses
 * that back into a record and appends it to the list, then writes the list as a whole under the
 * same key. Unpacking parses the package into memory, checks the names of all entries, and then
 * writes the files through temporary names in the target folder. The end holds lookups for
 * delivery notes and for a fixed table of data-file types.
 */
#include "ke_xml_listpack.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <strings.h>
#include <unistd.h>

#include "common_xml.h"
#include "ke_spool_staging.h"
#include "tev_crypt_stream.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"
#include "tev_split.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tev_file_nofollow.h"

const tev_xml2_el_desc ke_xml_listpack_el_desc[] = {
    TEV_XML2_ROW("FNAME", TEV_XML2_EL_STRING, ke_xml_listpack_el, fname, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY, nullptr, nullptr),
    TEV_XML2_ROW("USERDATA", TEV_XML2_EL_STRING, ke_xml_listpack_el, userdata, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FILE", TEV_XML2_EL_RECORD, ke_xml_listpack_el, file, tev_xml2_crypt_data_new,
                 tev_xml2_crypt_data_free, tev_xml2_crypt_data_desc, TEV_XML2_FL_CRYPT, nullptr,
                 nullptr),
    TEV_XML2_END_ROW("ke_xml_listpack_el", "packed file"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_listpack_el) == 3 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_listpack_el, ke_xml_listpack_el_desc)

const tev_xml2_el_desc ke_xml_listpack_desc[] = {
    TEV_XML2_ROW("P_LIST:P", TEV_XML2_EL_LIST, ke_xml_listpack, p_list, ke_xml_listpack_el_new,
                 ke_xml_listpack_el_free, ke_xml_listpack_el_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_listpack, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_listpack", "list package"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_listpack) == 2 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_listpack, ke_xml_listpack_desc)

namespace {

// A stream of the package's cipher; encipher for writing.
tev_crypt_stream *pack_stream(int cipher, bool encipher, tev_el_estack *estack) {
  unsigned fl = TEV_CRYPT_STREAM_FL_KEYGEN | (encipher ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u);
  tev_crypt_stream *cs = tev_crypt_stream_new(cipher, fl, estack);
  if (!cs) tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
  return cs;
}

// Keys the stream with the package key: the bytes of the hexadecimal text,
// or the passphrase itself (at most 511 bytes).
int key_pack_stream(tev_crypt_stream *cs, const char *key, bool key_is_hex,
                    tev_el_estack *estack) {
  char bytes[512];
  unsigned len = 0;
  if (key && key_is_hex) {
    const char *k = tev_crypt_stream_keygen_ascii2key(key, estack);
    if (!k) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_keygen_ascii2key() fails", TEV_LOC);
      return 1;
    }
    // Two hexadecimal digits make one byte, so 32 digits give a key of 16 bytes. The length is
    // passed on explicitly, since a key byte may be zero.
    len = static_cast<unsigned>(strlen(key) / 2);
    memcpy(bytes, k, len);
  } else {
    const char *k = key ? key : "";
    // Longer passphrases are cut at 511 bytes, which leaves room for the terminating zero set
    // below. Packing and unpacking both come through here, so they cut alike.
    len = static_cast<unsigned>(strnlen(k, sizeof bytes - 1));
    memcpy(bytes, k, len);
  }
  bytes[len] = '\0';
  int rc = tev_crypt_stream_init(cs, bytes, len);
  memset(bytes, 0, sizeof bytes);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

const char *base_name(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Packs one readable file into a new entry; null with lines pushed.
ke_xml_listpack_el *pack_file(const char *path, const char *fname, const char *userdata,
                              const char *key, bool key_is_hex, int cipher,
                              tev_crypt_stream *rd, tev_el_estack *estack) {
  const char *t = tev_tempnam(nullptr, "KE_PACK_", ".enc");
  if (!t) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("tev_tempnam()"));
    return nullptr;
  }
  std::string tmp(t);
  auto *el = static_cast<ke_xml_listpack_el *>(ke_xml_listpack_el_new(nullptr, estack));
  el->fname = tev_strdup(fname);
  el->userdata = userdata ? tev_strdup(userdata) : nullptr;
  bool ok = true;
  // tev_xml2_encrypt() works from file to file, hence the detour: the enciphered container goes to
  // the temporary file and is then parsed into el->file as a record that the package can carry.
  if (tev_xml2_encrypt(path, tmp.c_str(), key, key_is_hex ? 1 : 0, cipher, nullptr, 0, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_encrypt() fails", TEV_LOC);
    ok = false;
  }
  if (ok) {
    el->file = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, estack));
    // rd is shared by the entries of a package and is keyed again before each read, so that it
    // does not continue from the entry before.
    if (key_pack_stream(rd, key, key_is_hex, estack) ||
        tev_xml2_parse_crypt(tmp.c_str(), el->file, tev_xml2_crypt_data_desc, 0, rd, 0, estack)) {
      tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
      ok = false;
    }
  }
  // Runs on success and on failure. A missing file is accepted, since the encryption may have
  // failed before it made one; a file that cannot be removed fails the entry, or it would stay
  // behind unnoticed.
  if (tev_nofollow_unlink(tmp.c_str()) != 0 && errno != ENOENT) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, tmp.c_str(), tev_err_errno_text("tev_unlink()"));
    ok = false;
  }
  if (!ok) {
    ke_xml_listpack_el_free(el);
    return nullptr;
  }
  return el;
}

}  // namespace

int process_pack(const char *out_path, const char *userdata, const char *key, bool key_is_hex,
                 int cipher, unsigned flags, const char *const *files, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *pack = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, estack));
  pack->tev_xml2_main = commonNewHeader(KE_LISTPACK_TYPE);
  pack->tev_xml2_main->userdata = userdata ? tev_strdup(userdata) : nullptr;
  // rd reads the enciphered copies back while wr writes the finished package; a stream is made for
  // one direction. wr is not attempted when rd failed, and rc then skips the loop and the write.
  tev_crypt_stream *rd = pack_stream(cipher, false, estack);
  tev_crypt_stream *wr = rd ? pack_stream(cipher, true, estack) : nullptr;
  int rc = rd && wr ? 0 : 1;
  for (const char *const *spec = files; !rc && spec && *spec; ++spec) {
    std::string path(*spec);
    const char *entry_userdata = nullptr;
    // A spec is "path" or "path:userdata", split at the first colon: "/data/a.pdf:list_ret;000012"
    // gives the path /data/a.pdf and the USERDATA "list_ret;000012". Further colons belong to the
    // USERDATA, so a path with a colon in it cannot be named.
    size_t colon = path.find(':');
    std::string ud;
    if (colon != std::string::npos) {
      ud = path.substr(colon + 1);
      path.resize(colon);
      entry_userdata = ud.c_str();
    }
    std::string fname = base_name(path.c_str());
    if (access(path.c_str(), R_OK) != 0) {
      // With the flag, a file that does not exist is skipped; one that exists but cannot be read
      // still ends the packing. errno is read straight after access(), before another call can
      // change it.
      if ((flags & KE_PACK_FL_SKIP_MISSING) && errno == ENOENT) continue;
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, fname.c_str(),
                   tev_err_errno_text("access()"));
      rc = 1;
      break;
    }
    ke_xml_listpack_el *el = pack_file(path.c_str(), fname.c_str(), entry_userdata, key,
                                       key_is_hex, cipher, rd, estack);
    if (!el) {
      rc = 1;
      break;
    }
    // The package owns the entry from here and frees it below, also when a later file fails.
    tev_xml2_el_list_append(&pack->p_list, el);
  }
  if (!rc) {
    // With AES the writer adds the authentication code that ke_xml_listpack_unpack() insists on
    // for that cipher.
    unsigned wr_flags = TEV_XML2_WR_FL_NO_INDENT |
                        (cipher == TEV_CRYPT_STREAM_AES ? TEV_XML2_WR_FL_MAC_ALL : 0u);
    bool to_stdout = !out_path || strcmp(out_path, "-") == 0;
    if (key_pack_stream(wr, key, key_is_hex, estack)) {
      rc = 1;
    } else if (to_stdout) {
      // stdout is buffered, so a full disk or closed pipe may show up no earlier than the flush;
      // without fflush() a cut-off package could count as written.
      if (tev_xml2_wr_crypt_f(stdout, pack, ke_xml_listpack_desc, 0, wr_flags, wr, estack) ||
          fflush(stdout) != 0) {
        tev_err_push(estack, -1, "%s: tev_xml2_wr_f() fails", TEV_LOC);
        rc = 1;
      }
    } else if (tev_xml2_wr_crypt(out_path, nullptr, pack, ke_xml_listpack_desc, wr_flags, wr,
                                 estack)) {
      // Written through a temporary file: a failure leaves no pack behind.
      tev_err_push(estack, -1, "%s: tev_xml2_wr_f() fails", TEV_LOC);
      rc = 1;
    }
  }
  ke_xml_listpack_free(pack);
  tev_crypt_stream_free(rd);
  tev_crypt_stream_free(wr);
  return rc;
}

int ke_xml_listpack_unpack(const char *path, const char *dir, const char *key, bool key_is_hex,
                           int cipher, unsigned flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  tev_crypt_stream *rd = pack_stream(cipher, false, estack);
  if (!rd) return 1;
  auto *pack = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, estack));
  int rc = 0;
  // Packs come from outside: with AES their authentication code is checked
  // (the packer always writes it).
  unsigned rd_flags = cipher == TEV_CRYPT_STREAM_AES ? TEV_XML2_PARSE_FL_MAC_ALL : 0u;
  // The package is in memory as a whole before the first file is written, so one that cannot be
  // read or has a wrong key leaves nothing in the folder.
  if (key_pack_stream(rd, key, key_is_hex, estack) ||
      tev_xml2_parse_crypt(path, pack, ke_xml_listpack_desc, rd_flags, rd, 0, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
    rc = 1;
  } else if (ke_xml_listpack_unpack_mp(pack, dir, key, key_is_hex, cipher, flags, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_listpack_unpack_mp() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_listpack_free(pack);
  tev_crypt_stream_free(rd);
  return rc;
}

// Takes a bare file name: slashes of either kind, colons, control characters and the two directory
// names are refused, as is a null or empty name. "a.pdf" passes, "../a.pdf" fails at the slash.
// The result is 1 or 0; reporting is left to the caller.
int ke_xml_listpack_fname_valid(const char *name) {
  if (!name || !*name) return 0;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  // Read as unsigned, because the bytes of a UTF-8 umlaut lie above 0x7f and would be negative in
  // a signed char, hence below 0x20 and refused.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
    if (*p < 0x20 || *p == 0x7f || *p == '/' || *p == '\\' || *p == ':') return 0;
  }
  return strlen(name) <= 255 ? 1 : 0;
}

namespace {

constexpr const char kUserdataSuffix[] = ".userdata";

// The names an entry leaves in the target folder: the file and, unless it
// stays enciphered, its USERDATA companion.
std::string target_name(const ke_xml_listpack_el *pel, int pos, unsigned flags) {
  // By position the names are "0", "1" and so on, counted from 0 in list order; FNAME then plays
  // no part in the target.
  return (flags & KE_UNPACK_FL_BY_POS) ? std::to_string(pos) : std::string(pel->fname);
}

// A new, exclusively created temporary file in dir; "" with a line pushed.
std::string temp_in(const char *dir, tev_el_estack *estack) {
  // Made in the target folder itself, so the later rename stays within one file system; across
  // two, rename(2) would fail.
  const char *t = tev_tempnam(dir, keSpoolUnpackPrefix, "");
  if (!t) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, dir, tev_err_errno_text("tev_tempnam()"));
    return {};
  }
  return t;
}

int move_into_place(const std::string &from, const std::string &to, tev_el_estack *estack) {
  // rename(2) replaces an existing target in one step.
  if (tev_nofollow_rename(from.c_str(), to.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s; %s", TEV_LOC, from.c_str(), to.c_str(),
                 tev_err_errno_text("rename()"));
    return 1;
  }
  return 0;
}

int unpack_one(ke_xml_listpack_el *pel, int pos, const char *dir, const char *key,
               bool key_is_hex, int cipher, unsigned flags, tev_crypt_stream *wr,
               tev_el_estack *estack) {
  // The container gets a new header with the entry's USERDATA, so that a file left enciphered
  // carries that line itself. pel->file may be used without a check, because
  // ke_xml_listpack_unpack_mp() has filled in a container where an entry had none.
  tev_xml2_cel_main_free(pel->file->main);
  pel->file->main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, estack));
  pel->file->main->userdata = pel->userdata ? tev_strdup(pel->userdata) : nullptr;

  // The enciphered copy and the deciphered file are made under names of
  // their own; only a complete file replaces the target.
  std::string enc = temp_in(dir, estack);
  if (enc.empty()) return 1;
  unsigned wr_flags = TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_NO_INDENT |
                      (cipher == TEV_CRYPT_STREAM_AES ? TEV_XML2_WR_FL_MAC_ALL : 0u);
  if (key_pack_stream(wr, key, key_is_hex, estack) ||
      tev_xml2_wr_crypt_nons(enc.c_str(), pel->file, tev_xml2_crypt_data_desc, wr_flags, wr,
                             estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt() fails", TEV_LOC);
    unlink(enc.c_str());
    return 1;
  }
  std::string target = std::string(dir) + "/" + target_name(pel, pos, flags);
  // The enciphered container is itself the result here. It gets no companion file, because its
  // header holds the USERDATA.
  if (flags & KE_UNPACK_FL_KEEP_CRYPT) {
    if (move_into_place(enc, target, estack)) {
      unlink(enc.c_str());
      return 1;
    }
    return 0;
  }
  std::string plain = temp_in(dir, estack);
  int rc = plain.empty() ? 1 : 0;
  if (!rc && tev_xml2_decrypt(enc.c_str(), plain.c_str(), key, key_is_hex ? 1 : 0, 0, nullptr, 0,
                              estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_decrypt() fails", TEV_LOC);
    rc = 1;
  }
  if (unlink(enc.c_str()) != 0 && !rc) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, enc.c_str(), tev_err_errno_text("tev_unlink()"));
    rc = 1;
  }
  if (!rc) rc = move_into_place(plain, target, estack);
  if (rc) {
    if (!plain.empty()) unlink(plain.c_str());
    return 1;
  }
  // The companion is written for an entry without USERDATA too, then as an empty file. It comes
  // after the file itself: if it fails, the unpacked file stays in the folder although an error is
  // returned.
  const char *text = pel->userdata ? pel->userdata : "";
  const std::string userdata = target + kUserdataSuffix;
  return tev_file_write_atomic(userdata.c_str(), text, strlen(text),
                               tev_file_share_own_file_mode(userdata.c_str()), estack);
}

// The longest file name the folder takes.
size_t name_max(const char *dir) {
  // pathconf() gives -1 both for an error and for no limit; 255 bytes then serve as the limit.
  long n = pathconf(dir, _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : 255u;
}

}  // namespace

int ke_xml_listpack_unpack_mp(ke_xml_listpack *pack, const char *dir, const char *key,
                              bool key_is_hex, int cipher, unsigned flags,
                              tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(pack && dir);
  // The names come from outside: refuse the whole pack before anything is
  // written when one of them could leave the folder, would be too long for
  // it, or names what another entry leaves behind (its file or companion).
  const size_t limit = name_max(dir);
  // Collects the names that unpacking will leave in the folder. An entry "a" claims "a" and
  // "a.userdata", so a second entry called "a.userdata" is refused; with KE_UNPACK_FL_KEEP_CRYPT
  // both may stand, since no companions are written.
  std::set<std::string> names;
  int pos = 0;
  for (const xml2_list *l = pack->p_list; l; l = l->next, ++pos) {
    auto *pel = static_cast<ke_xml_listpack_el *>(l->v);
    if (!pel) {
      tev_err_push(estack, -1, "%s: entry %d of the package is empty", TEV_LOC, pos);
      return 1;
    }
    // An empty file leaves an empty container, which the writer omits: it
    // reads back as an entry without FILE and stands for no bytes.
    if (!pel->file)
      pel->file = static_cast<tev_xml2_crypt_data *>(tev_xml2_crypt_data_new(nullptr, estack));
    if (!ke_xml_listpack_fname_valid(pel->fname)) {
      tev_err_push(estack, -1, "%s: entry %d of the package has an invalid file name '%.100s'",
                   TEV_LOC, pos, pel->fname ? pel->fname : "");
      return 1;
    }
    std::string target = target_name(pel, pos, flags);
    std::vector<std::string> left = {target};
    if (!(flags & KE_UNPACK_FL_KEEP_CRYPT)) left.push_back(target + kUserdataSuffix);
    for (const std::string &n : left) {
      // Counted in bytes and with the companion's suffix, which takes 9: under a limit of 255 a
      // name may have 246 bytes, or 255 when the files stay enciphered.
      if (n.size() > limit) {
        tev_err_push(estack, -1, "%s: entry %d of the package: the name '%.100s...' is too long",
                     TEV_LOC, pos, n.c_str());
        return 1;
      }
      if (!names.insert(n).second) {
        tev_err_push(estack, -1,
                     "%s: entry %d of the package: '%.100s' is also the name of another entry "
                     "or of its USERDATA file",
                     TEV_LOC, pos, n.c_str());
        return 1;
      }
    }
  }
  tev_crypt_stream *wr = pack_stream(cipher, true, estack);
  if (!wr) return 1;
  int rc = 0;
  pos = 0;
  // Positions count as in the first pass, so the names written are the names checked. The first
  // failure ends the loop, and files unpacked before it stay in place.
  for (xml2_list *l = pack->p_list; l && !rc; l = l->next, ++pos) {
    rc = unpack_one(static_cast<ke_xml_listpack_el *>(l->v), pos, dir, key, key_is_hex, cipher,
                    flags, wr, estack);
  }
  tev_crypt_stream_free(wr);
  return rc;
}

// ---------------------------------------------------------------------------
// USERDATA

namespace {

constexpr size_t kUserdataSize = 512;  // a USERDATA line and its terminating zero

// Puts text in single quotes, with a backslash before a quote or backslash inside: it's becomes
// 'it\'s'. A semicolon inside is copied unchanged.
void append_quoted(std::string &out, const char *text) {
  out += '\'';
  for (const char *p = text; *p; ++p) {
    if (*p == '\'' || *p == '\\') out += '\\';
    out += *p;
  }
  out += '\'';
}

const char *encode(const char *type, int fkn, int year, int mo, int n, const char *text,
                   const char *text2, bool with_text2) {
  // The returned text lies here, one buffer for each thread and shared by the three public
  // encoders, so the next call on this thread overwrites it.
  thread_local char buf[kUserdataSize];
  std::string s;
  if (type) s += type;
  char num[16];
  // The semicolons are written even around missing values, which keeps the fields at their places:
  // type list_ret, company 12, March 2024 and no n or text give "list_ret;000012;2024;03;;". Zero
  // and negative numbers count as missing.
  s += ';';
  if (fkn > 0) { snprintf(num, sizeof num, "%06d", fkn); s += num; }
  s += ';';
  if (year > 0) { snprintf(num, sizeof num, "%04d", year); s += num; }
  s += ';';
  if (mo > 0) { snprintf(num, sizeof num, "%02d", mo); s += num; }
  s += ';';
  if (n > 0) { snprintf(num, sizeof num, "%d", n); s += num; }
  s += ';';
  if (text) append_quoted(s, text);
  if (with_text2 && text2) {
    s += ';';
    append_quoted(s, text2);
  }
  // A text cut short would say something else: refuse it.
  if (s.size() >= kUserdataSize) {
    tev_err_push(wd_err_anchor(), -1,
                 "%s: USERDATA of %zu characters is longer than the %zu a line holds; the texts "
                 "must be shorter",
                 TEV_LOC, s.size(), kUserdataSize - 1);
    return nullptr;
  }
  memcpy(buf, s.c_str(), s.size() + 1);
  return buf;
}

}  // namespace

const char *ke_xml_listpack_encode_userdata(const char *type, int fkn, int year, int mo, int n) {
  return encode(type, fkn, year, mo, n, nullptr, nullptr, false);
}

const char *ke_xml_listpack_encode_userdata2(const char *type, int fkn, int year, int mo, int n,
                                             const char *text) {
  return encode(type, fkn, year, mo, n, text, nullptr, false);
}

const char *ke_xml_listpack_encode_userdata3(const char *type, int fkn, int year, int mo, int n,
                                             const char *text, const char *text2) {
  return encode(type, fkn, year, mo, n, text, text2, true);
}

int ke_xml_listpack_decode_userdata3(const char *userdata, char **type, int *fkn, int *year,
                                     int *mo, int *n, char **text, char **text2,
                                     tev_el_estack *estack) {
  TEV_ASSERT(estack);
  // Results are cleared before anything can fail, so after an error or a short line the caller
  // finds null and 0. A null pointer means that the caller does not want this value.
  if (type) *type = nullptr;
  if (text) *text = nullptr;
  if (text2) *text2 = nullptr;
  if (fkn) *fkn = 0;
  if (year) *year = 0;
  if (mo) *mo = 0;
  if (n) *n = 0;
  // Working space for tev_split(), as long as the text itself. It ends with this function, so the
  // texts are handed out as copies.
  std::string buffer(userdata ? userdata : "");
  char *fields[8] = {};
  int count = tev_split(userdata ? userdata : "", buffer.data(), ";", fields, 7, 3, estack);
  if (count < 0) {
    tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return 1;
  }
  auto field = [&](int i) -> const char * { return i < count && fields[i] ? fields[i] : nullptr; };
  auto copy = [&](int i, char **out) {
    const char *v = field(i);
    // The copies belong to the caller. An empty field leaves null, so it looks the same as a
    // missing one.
    if (out && v && *v) *out = tev_strdup(v);
  };
  auto number = [&](int i, int *out) {
    const char *v = field(i);
    // atoi() reads decimal, so the padded "000012" gives 12. An empty field gives 0, a value the
    // encoder leaves out.
    if (out && v) *out = atoi(v);
  };
  copy(0, type);
  number(1, fkn);
  number(2, year);
  number(3, mo);
  number(4, n);
  copy(5, text);
  copy(6, text2);
  return 0;
}

int ke_xml_listpack_decode_userdata2(const char *userdata, char **type, int *fkn, int *year,
                                     int *mo, int *n, char **text, tev_el_estack *estack) {
  return ke_xml_listpack_decode_userdata3(userdata, type, fkn, year, mo, n, text, nullptr, estack);
}

int ke_xml_listpack_decode_userdata(const char *userdata, char **type, int *fkn, int *year,
                                    int *mo, int *n, tev_el_estack *estack) {
  return ke_xml_listpack_decode_userdata3(userdata, type, fkn, year, mo, n, nullptr, nullptr,
                                          estack);
}

// ---------------------------------------------------------------------------
// Delivery notes and data-file types

const char *ke_xml_listpack_lschein_desc(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  thread_local char result[1024];
  // The answer when the file has no matching line or that line has too few fields. The buffer is
  // overwritten by the next call on this thread.
  tev_sprintf(result, sizeof result, "%s", "Lieferschein");
  FILE *f = tev_nofollow_fopen_read(path, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return nullptr;
  }
  char line[512];
  bool failed = false;
  while (fgets(line, sizeof line, f)) {
    // Looks at the first 12 letters alone, in either case, so the word may be followed by
    // anything. The first such line decides.
    if (strncasecmp(line, "lieferschein", 12) != 0) continue;
    char *fields[9] = {};
    std::string buffer(line);
    int count = tev_split(line, buffer.data(), ":", fields, 8, 3, estack);
    if (count < 0) {
      tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
      failed = true;
    } else if (count > 2) {
      // Needs three fields, which means a second colon: "Lieferschein:4711:x" becomes
      // "Lieferschein (4711)", while "Lieferschein:4711" keeps the default text.
      snprintf(result, sizeof result, "%s (%s)", fields[0], fields[1]);
    }
    break;
  }
  if (fclose(f) != 0) failed = true;
  return failed ? nullptr : result;
}

namespace {

// Names must differ by more than case, as ke_datafile_type_find() returns the first match. The
// last column is what ke_datafile_type_kind() hands out.
const ke_datafile_type kTypes[] = {
    {"listpack", "Listen", 0},
    {"listpack_kkpre", "Listen Kassenvorlauf/Beitragsschätzung", 0},
    {"exp23", "t.e.v. Importdatei (KesaOnline 23.x)", 0},
    {"exp22", "t.e.v. Importdatei (KesaOnline 22.x)", 0},
    {"exp21", "t.e.v. Importdatei (KesaOnline 21.x)", 0},
    {"exp20", "t.e.v. Importdatei (KesaOnline 20.x)", 0},
    {"exp19", "t.e.v. Importdatei (KesaOnline 19.x)", 0},
    {"exp18", "t.e.v. Importdatei (KesaOnline 18.x)", 0},
    {"exp17", "t.e.v. Importdatei (KesaOnline 17.x)", 0},
    {"exp16", "t.e.v. Importdatei (KesaOnline 16.x)", 0},
    {"exp15", "t.e.v. Importdatei (KesaOnline 15.x)", 0},
    {"exp14", "t.e.v. Importdatei (KesaOnline 14.x)", 0},
    {"exp13", "t.e.v. Importdatei (KesaOnline 13.x)", 0},
    {"exp12", "t.e.v. Importdatei (KesaOnline 12.x)", 0},
    {"exp11", "t.e.v. Importdatei (KesaOnline 11.x)", 0},
    {"exp10", "t.e.v. Importdatei (KesaOnline 10.x)", 0},
    {"exp9", "t.e.v. Importdatei (KesaOnline 9.x)", 0},
    {"exp8", "t.e.v. Importdatei (KesaOnline 8.x)", 0},
    {"exp7", "t.e.v. Importdatei (KesaOnline 7.x)", 0},
    {"exp6", "t.e.v. Importdatei (KesaOnline 6.x)", 0},
    {"exp5", "t.e.v. Importdatei (KesaOnline 5.x)", 0},
    {"exp4", "t.e.v. Importdatei (KesaOnline 4.x)", 0},
    {"exp3", "t.e.v. Importdatei (KesaOnline 3.x)", 0},
    {"exp2", "t.e.v. Importdatei (KesaOnline 2.x)", 0},
    {"exp", "t.e.v. Importdatei (KesaOnline 1.x)", 0},
    {"list_vab_pdf", "Lohnabrechnungsdatei (PDF)", 3},
    {"list_dfu", "Überweisungsdaten-Bank (DTA) Personal", 2},
    {"list_dfu2", "Überweisungsdaten-Bank (DTA) Finanzamt", 2},
    {"list_dfu3", "Überweisungsdaten-Bank (DTA) Krankenkasse", 2},
    {"list_dfu4", "Überweisungsdaten-Bank (DTA) Abschläge", 2},
    {"list_sepa", "Überweisungsdaten-Bank (SEPA) Personal", 2},
    {"list_sepa2", "Überweisungsdaten-Bank (SEPA) Finanzamt", 2},
    {"list_sepa3", "Überweisungsdaten-Bank (SEPA) Krankenkasse", 2},
    {"list_sepa4", "Überweisungsdaten-Bank (SEPA) Abschläge", 2},
    {"list_ret", "Abrechnungsdaten", 2},
    {"list_dc_pdf", "Überweisungsdaten-Bank (DTA) Begleitzettel/Zahlungsliste (PDF)", 3},
    {"run", "Daten zur Auswertung an t.e.v.", 0},
    {"misc_pdf", "Datei (PDF)", 3},
    {"misc_data", "Datendatei", 2},
    {"misc_csv", "Datendatei (CSV)", 2},
};
static_assert(sizeof kTypes / sizeof kTypes[0] == 40);

}  // namespace

const ke_datafile_type *ke_datafile_type_find(const char *name) {
  TEV_ASSERT(name);
  // By reference, because the address of the row is returned; it points into the table, which
  // lives as long as the program.
  for (const ke_datafile_type &t : kTypes) {
    if (strcasecmp(t.name, name) == 0) return &t;
  }
  return nullptr;
}

const char *ke_datafile_type_desc(const char *name) {
  const ke_datafile_type *t = ke_datafile_type_find(name);
  return t ? t->desc : nullptr;
}

int ke_datafile_type_kind(const char *name) {
  const ke_datafile_type *t = ke_datafile_type_find(name);
  // An unknown name gives 0 as well, like many rows of the table, so a caller that must tell the
  // two apart uses ke_datafile_type_find().
  return t ? t->kind : 0;
}
