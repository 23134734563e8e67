#include "common_xml.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tev_xml2_parse.h"
#include "common_settings.h"
#include "globals.h"
#include "ke_xml_keyring.h"
#include "tev_crypt_stream.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_stamp.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"
#include "win32_registry.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"

// Build id of the program when the application layer is linked in.
const char *ke_build_id() __attribute__((weak));

namespace {

common_legacy_notify_fn legacy_notify = nullptr;
common_may_write_fn may_write = nullptr;

void default_legacy_notify(const char *path, int rewrite_failed) {
  fprintf(stderr,
          rewrite_failed
              ? "%s: read with the older cipher without authentication code; rewriting it "
                "with AES failed\n"
              : "%s: read with the older cipher without authentication code; rewritten with "
                "AES and authentication code\n",
          path);
}

// The compiled-in build id of the program (the application layer's
// ke_build_id gives the same text when it is linked in).
const char *fallback_build_id() { return "230125.736de24b7e"; }

bool has_key_entry(int fkn) {
  return glob && glob->keyring && keyringGetFirma(glob->keyring, fkn) != nullptr;
}

thread_local commonThreadStreams *common_thread_streams = nullptr;
thread_local commonKeyOverride *common_key_override = nullptr;

}  // namespace

struct common_thread_access {
  static tev_crypt_stream *cs() {
    return common_thread_streams ? common_thread_streams->cs_ : glob->cs;
  }
  static tev_crypt_stream *cs_wr() {
    return common_thread_streams ? common_thread_streams->cs_wr_ : glob->cs_wr;
  }
  static tev_crypt_stream *cs_rd() {
    return common_thread_streams ? common_thread_streams->cs_rd_ : glob->cs_rd;
  }
  // The key this thread reads and writes company fkn with instead of the
  // key ring's, or null.
  static const char *key_for(int fkn) {
    return common_key_override && common_key_override->fkn_ == fkn ? common_key_override->key_
                                                                    : nullptr;
  }
};

commonThreadStreams::commonThreadStreams() : before_(common_thread_streams) {
  tev_el_estack *st = tev_err_new();
  cs_ = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  cs_wr_ = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  cs_rd_ = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_err_free(st);
  common_thread_streams = this;
}

commonThreadStreams::~commonThreadStreams() {
  common_thread_streams = before_;
  tev_crypt_stream_free(cs_);
  tev_crypt_stream_free(cs_wr_);
  tev_crypt_stream_free(cs_rd_);
}

commonKeyOverride::commonKeyOverride(int fkn, const char *key)
    : fkn_(fkn), key_(key), before_(common_key_override) {
  common_key_override = this;
}

commonKeyOverride::~commonKeyOverride() { common_key_override = before_; }

void commonSetLegacyNotify(common_legacy_notify_fn fn) { legacy_notify = fn; }

void commonSetMayWrite(common_may_write_fn fn) { may_write = fn; }

int commonInitCS(const char *passphrase, tev_el_estack *estack, tev_crypt_stream *stream, ...) {
  TEV_ASSERT(estack);
  const char *key = tev_crypt_stream_keygen_ascii2key(passphrase, estack);
  if (!key) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_keygen_ascii2key() fails", TEV_LOC);
    return 1;
  }
  unsigned len = static_cast<unsigned>(strlen(passphrase) / 2);
  // Copy the key bytes: the conversion buffer is shared per thread.
  char bytes[32];
  memcpy(bytes, key, len);
  va_list ap;
  va_start(ap, stream);
  int rc = 0;
  for (tev_crypt_stream *s = stream; s; s = va_arg(ap, tev_crypt_stream *)) {
    if (tev_crypt_stream_init(s, bytes, len) != 0) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
      rc = 1;
      break;
    }
  }
  va_end(ap);
  memset(bytes, 0, sizeof bytes);
  return rc;
}

int commonInitCS1(tev_crypt_stream *stream, const char *passphrase, tev_el_estack *estack) {
  if (commonInitCS(passphrase, estack, stream, static_cast<tev_crypt_stream *>(nullptr)) != 0) {
    tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int initCS(int fkn, tev_el_estack *estack, bool write) {
  TEV_ASSERT(estack);
  TEV_ASSERT(glob);
  const char *passphrase = nullptr;
  if (fkn == KE_COMMON_READWRITE_PARSE_FKN_INFO) {
    passphrase = commonInfoPassphrase();
  } else if (fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG) {
    passphrase = commonConfigPassphrase();
  } else {
    if (!glob->keyring || !common_thread_access::cs()) return 0;
    ke_xml_key_firma *entry = keyringGetFirma(glob->keyring, fkn);
    if (!entry) {
      tev_err_push(estack, -1, "%s: keyringGetFirma(%d) fails", TEV_LOC, fkn);
      return 1;
    }
    passphrase = common_thread_access::key_for(fkn);
    if (!passphrase) passphrase = write && entry->data_key_wr ? entry->data_key_wr : entry->data_key;
    if (!passphrase) {
      tev_err_push(estack, -1, "%s: company %d has no data key in the key ring", TEV_LOC, fkn);
      return 1;
    }
  }
  if (commonInitCS(passphrase, estack, common_thread_access::cs(), common_thread_access::cs_wr(),
                   common_thread_access::cs_rd(),
                   static_cast<tev_crypt_stream *>(nullptr)) != 0) {
    tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int configCryptSream(tev_el_estack *estack, tev_crypt_stream **read_out,
                     tev_crypt_stream **write_out, bool write) {
  TEV_ASSERT(estack);
  if (read_out) *read_out = nullptr;
  if (write_out) *write_out = nullptr;
  tev_crypt_stream *rd = nullptr, *wr = nullptr;
  if (read_out) {
    rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, estack);
    if (!rd) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
      return 1;
    }
    if (commonInitCS1(rd, commonConfigPassphrase(), estack) != 0) {
      tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
      tev_crypt_stream_free(rd);
      return 1;
    }
  }
  if (write_out) {
    unsigned fl = TEV_CRYPT_STREAM_FL_KEYGEN | (write ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u);
    wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, fl, estack);
    if (!wr) {
      tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
      tev_crypt_stream_free(rd);
      return 1;
    }
    if (commonInitCS1(wr, commonConfigPassphrase(), estack) != 0) {
      tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
      tev_crypt_stream_free(rd);
      tev_crypt_stream_free(wr);
      return 1;
    }
  }
  if (read_out) *read_out = rd;
  if (write_out) *write_out = wr;
  return 0;
}

int commonParseXML(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                   tev_el_estack *estack) {
  return commonParseXML2(path, record, desc, fkn, 0, estack);
}

namespace {

// commonParseXML2 from the file at path, or from its bytes where bytes is
// set (read before, with the file's stamp); path is then the file the
// bytes came from (named in messages, and written back in the newer form).
int parse_record(const char *path, const std::string *bytes, void *record,
                 const tev_xml2_el_desc *desc, int fkn, unsigned flags, tev_el_estack *estack) {
  bool legacy_allowed = (flags & KE_COMMON_PARSE_FL_NO_LEGACY) == 0;
  flags &= ~KE_COMMON_PARSE_FL_NO_LEGACY;
  tev_crypt_stream *primary = nullptr, *second = nullptr;
  tev_crypt_stream *own_rd = nullptr, *own_aes = nullptr;
  if (!glob || (!common_thread_access::cs_rd() && fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG)) {
    TEV_ASSERT(fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG);
    // Read side of the configuration: the AES stream deciphers (no encipher flag).
    if (configCryptSream(estack, &own_rd, &own_aes, false) != 0) {
      tev_err_push(estack, -1, "%s: configCryptStream() fails", TEV_LOC);
      return 1;
    }
    primary = own_aes;
    second = own_rd;
  } else if (fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG ||
             fkn == KE_COMMON_READWRITE_PARSE_FKN_INFO || has_key_entry(fkn)) {
    if (initCS(fkn, estack, false) != 0) {
      tev_err_push(estack, -1, "%s: initCS() fails", TEV_LOC);
      return 1;
    }
    primary = common_thread_access::cs_rd();
    second = common_thread_access::cs();
  }

  if (fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG) {
    flags = (flags & ~TEV_XML2_PARSE_FL_MAC_ALL) | TEV_XML2_PARSE_FL_MAC;
  } else if (!(glob && (glob->flags & (KE_GLOBALS_FL_PLAIN | KE_GLOBALS_FL_NO_MAC)))) {
    flags |= TEV_XML2_PARSE_FL_MAC_ALL;
  }
  if (!primary) flags &= ~(TEV_XML2_PARSE_FL_MAC_ALL | TEV_XML2_PARSE_FL_MAC);

  auto parse = [&](unsigned with, tev_crypt_stream *cs) {
    if (!bytes) return tev_xml2_parse_crypt(path, record, desc, with, cs, 0, estack);
    if (tev_xml2_parse_buf_crypt(bytes->data(), static_cast<int>(bytes->size()), record, desc,
                                 with, cs, 0, estack) == 0)
      return 0;
    tev_err_push(estack, -1, "%s: %s; tev_xml2_parse_buf_crypt() fails", TEV_LOC, path);
    return 1;
  };
  int rc = parse(flags, primary);
  bool legacy_read = false;
  if (rc != 0 && second && legacy_allowed && tev_err_has_code(estack, TEV_ERR_CRYPT_CIPHER)) {
    // A local file of an older release, enciphered with the older cipher and
    // without authentication code: one more attempt with that cipher. The
    // record may hold part of the first attempt: start from a fresh one.
    tev_err_clear(estack);
    tev_xml2_el_desc_el_free(record, desc);
    tev_xml2_el_desc_el_init(record, desc);
    rc = parse(flags & ~(TEV_XML2_PARSE_FL_MAC_ALL | TEV_XML2_PARSE_FL_MAC), second);
    legacy_read = rc == 0;
  }
  tev_crypt_stream_free(own_rd);
  tev_crypt_stream_free(own_aes);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
    return 1;
  }
  // Only a reader that may write the company (it holds the company's lock)
  // writes the file back; any other reader leaves it as it is. The
  // configuration is the program's own.
  if (legacy_read && (fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG || (may_write && may_write(fkn)))) {
    // Never leave the file without its authentication code: write it back
    // with AES and the code, and tell whoever keeps the log.
    tev_el_estack *wr_stack = tev_err_new();
    // The old file was enciphered as a whole or in blocks: the new one keeps
    // everything inside one block, so nothing becomes readable in the clear.
    int failed =
        commonWriteXML2(path, nullptr, record, desc, fkn, TEV_XML2_WR_FL_ENCRYPT_ALL, wr_stack);
    tev_err_free(wr_stack);
    (legacy_notify ? legacy_notify : default_legacy_notify)(path, failed);
  }
  return 0;
}

}  // namespace

int commonParseXML2(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                    unsigned flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  return parse_record(path, nullptr, record, desc, fkn, flags, estack);
}

int commonWriteXML(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                   unsigned flags, tev_el_estack *estack) {
  return commonWriteXML2(path, nullptr, record, desc, fkn, flags, estack);
}

namespace {

// The write of commonWriteXML2, without the file's lock.
int write_record(const char *path, const char *rsa_public_key_path, void *record,
                 const tev_xml2_el_desc *desc, int fkn, unsigned flags, tev_el_estack *estack) {
  tev_crypt_stream *stream = nullptr, *own = nullptr;
  bool plain_mode = glob && (glob->flags & KE_GLOBALS_FL_PLAIN);
  if (!glob || (!common_thread_access::cs_wr() && fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG)) {
    TEV_ASSERT(fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG);
    if (configCryptSream(estack, nullptr, &own, true) != 0) {
      tev_err_push(estack, -1, "%s: configCryptStream() fails", TEV_LOC);
      return 1;
    }
    stream = own;
  } else if (fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG ||
             (!plain_mode &&
              (has_key_entry(fkn) || fkn == KE_COMMON_READWRITE_PARSE_FKN_INFO))) {
    if (initCS(fkn, estack, true) != 0) {
      tev_err_push(estack, -1, "%s: initCS() fails", TEV_LOC);
      return 1;
    }
    stream = common_thread_access::cs_wr();
  } else {
    flags &= ~TEV_XML2_WR_FL_ENCRYPT_ALL;
  }

  if (fkn == KE_COMMON_READWRITE_PARSE_FKN_CONFIG) {
    flags = (flags & ~TEV_XML2_WR_FL_MAC_ALL) | TEV_XML2_WR_FL_MAC;
  } else if (!plain_mode) {
    flags |= TEV_XML2_WR_FL_MAC_ALL;
  }
  if (!stream) flags &= ~(TEV_XML2_WR_FL_MAC_ALL | TEV_XML2_WR_FL_MAC);

  // The sealed key needs the stream's key: only with a stream.
  int rc = tev_xml2_wr_crypt(path, stream ? rsa_public_key_path : nullptr, record, desc, flags,
                             stream, estack);
  tev_crypt_stream_free(own);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

bool is_file(const char *path) { return path && strcmp(path, "-") != 0; }

// The stamp of the version the writer of noted wrote (noted as this
// process's own there): where it could not be taken, a stamp that is taken
// and there, whose identity a later check finds changed.
tev_file_stamp written_stamp(const tev_file_atomic_noted &noted) {
  if (noted.taken()) return noted.written();
  tev_file_stamp unknown;
  unknown.taken = true;
  unknown.exists = true;
  return unknown;
}

}  // namespace

int commonWriteXML2(const char *path, const char *rsa_public_key_path, void *record,
                    const tev_xml2_el_desc *desc, int fkn, unsigned flags,
                    tev_el_estack *estack) {
  TEV_ASSERT(estack);
  if (!is_file(path)) return write_record(path, rsa_public_key_path, record, desc, fkn, flags, estack);
  // One lookup of the folder for every step; under the file's lock no
  // checked save of another program comes between; the version written is
  // noted as this program's own from the new file itself.
  tev_nofollow_resolved folder(path);
  int lock = -1;
  if (tev_file_stamp_lock(path, &lock, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_file_stamp_lock() fails", TEV_LOC);
    return 1;
  }
  tev_file_atomic_noted noted(path);
  const int rc = write_record(path, rsa_public_key_path, record, desc, fkn, flags, estack);
  tev_file_stamp_unlock(lock);
  return rc;
}

int commonWriteXMLChecked(const char *path, const char *rsa_public_key_path, void *record,
                          const tev_xml2_el_desc *desc, int fkn, unsigned flags,
                          tev_file_stamp *stamp, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  if (!stamp || !stamp->taken || !is_file(path))
    return commonWriteXML2(path, rsa_public_key_path, record, desc, fkn, flags, estack);
  tev_nofollow_resolved folder(path);
  tev_file_atomic_noted noted(path);
  int lock = -1;
  if (tev_file_stamp_lock(path, &lock, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_file_stamp_lock() fails", TEV_LOC);
    return 1;
  }
  // The check and the rename under one lock: the version checked is the one
  // replaced.
  int rc = tev_file_stamp_check(path, *stamp, nullptr, estack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_file_stamp_check() fails", TEV_LOC);
  } else if (!stamp->exists) {
    // A new record: the lock above covers no file, so the rename itself
    // keeps one that another program made since the check.
    {
      tev_file_atomic_new fresh(path);
      rc = write_record(path, rsa_public_key_path, record, desc, fkn, flags, estack);
    }
    if (rc == 0) {
      *stamp = written_stamp(noted);
    } else if (tev_file_stamp_check(path, *stamp, nullptr, estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_file_stamp_check() fails", TEV_LOC);
    }
  } else {
    rc = write_record(path, rsa_public_key_path, record, desc, fkn, flags, estack);
    if (rc == 0) *stamp = written_stamp(noted);
  }
  tev_file_stamp_unlock(lock);
  return rc;
}

int commonParseXMLStamped(const char *path, void *record, const tev_xml2_el_desc *desc, int fkn,
                          unsigned flags, tev_file_stamp *stamp, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(stamp);
  // One lookup of the folder, one read: the bytes digested are the bytes
  // parsed.
  tev_nofollow_resolved folder(path);
  tev_file_stamp before;
  std::string bytes;
  if (tev_file_stamp_read(path, &bytes, &before, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_file_stamp_read() fails", TEV_LOC);
    return 1;
  }
  // No plain file to take the bytes of: the reader says why.
  if (parse_record(path, before.has_digest ? &bytes : nullptr, record, desc, fkn, flags,
                   estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML2() fails", TEV_LOC);
    return 1;
  }
  // The reader may have written the file back in the newer form: then the
  // record is that version. A version of another program that came during
  // the read keeps the stamp of the one before, so that a save of the
  // record notices it.
  *stamp = before;
  tev_el_estack *st = tev_err_new();
  tev_file_stamp after;
  if (tev_file_stamp_take(path, false, &after, st) == 0 && !tev_file_stamp_same(before, after) &&
      tev_file_stamp_take(path, true, &after, st) == 0 && tev_file_stamp_is_own(after))
    *stamp = after;
  tev_err_free(st);
  return 0;
}

tev_xml2_cel_main *commonNewHeader(const char *type) {
  auto *h = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  h->type = type ? tev_strdup(type) : nullptr;
  h->module = tev_strdup(KE_COMMON_MODULE);
  h->module_link = tev_strdup(ke_build_id ? ke_build_id() : fallback_build_id());
  h->release = tev_strdup(KE_COMMON_RELEASE);
  h->os = tev_strdup(win32OsDescription());
  return h;
}

int commonBackup(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(path);
  // Everything by name in the file's folder, opened without following a
  // link on the way: the copy is read from the file's own descriptor,
  // written to the temporary's, and linked and removed there.
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, nullptr) != 0) return 0;
  const int in = tev_nofollow_open_at(at, O_RDONLY, 0, nullptr);
  if (in < 0) return 0;  // nothing to keep (or not readable): no copy
  std::string tmp;
  const int fd = tev_nofollow_mkstemp_at(at, (at.name + ".").c_str(), ".tmp",
                                         tev_file_share_own_file_mode(path), &tmp, nullptr);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("mkstemp()"));
    tev_err_push(estack, -1, "%s: tev_cp() fails", TEV_LOC);
    close(in);
    return 1;
  }
  int rc = 0;
  std::vector<char> block(64 * 1024);
  for (;;) {
    const ssize_t n = tev_read_eintr(in, block.data(), block.size());
    if (n < 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("read()"));
      rc = 1;
      break;
    }
    if (n == 0) break;
    if (tev_write_all(fd, block.data(), static_cast<size_t>(n)) != n) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, tmp.c_str(), tev_err_errno_text("write()"));
      rc = 1;
      break;
    }
  }
  close(in);
  if (rc == 0 && fsync(fd) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, tmp.c_str(), tev_err_errno_text("fsync()"));
    rc = 1;
  }
  if (close(fd) != 0 && rc == 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, tmp.c_str(), tev_err_errno_text("close()"));
    rc = 1;
  }
  // The first free number: the copy takes a name that is not taken, so a
  // copy made meanwhile under that number stays.
  bool moved = false;
  for (int i = 0; rc == 0 && !moved; ++i) {
    const std::string name = at.name + "." + std::to_string(i);
    if (tev_nofollow_renameat_new(at.fd, tmp.c_str(), at.fd, name.c_str()) == 0) {
      moved = true;
    } else if (errno != EEXIST) {
      tev_err_push(estack, -1, "%s: %s.%d; %s", TEV_LOC, path, i, tev_err_errno_text("rename()"));
      rc = 1;
    }
  }
  if (!moved && unlinkat(at.fd, tmp.c_str(), 0) != 0 && errno != ENOENT)
    tev_err_push(estack, -1, "%s: %s/%s; %s", TEV_LOC, path, tmp.c_str(),
                 tev_err_errno_text("unlink()"));
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_cp() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int commonCodeLookup(const code_pair *table, int code) {
  for (const code_pair *p = table; p->code != 0; ++p)
    if (p->code == code) return p->target ? p->target : p->code;
  return 0;
}

int commonSortRank(int n) {
  if (n == 99) return 0;
  if (n < 10) return n + 10;
  if ((n >= 10 && n <= 19) || n >= 80) return n + 1000;
  return n + 100;
}
