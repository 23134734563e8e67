/*
 * Unpacks a gzip file block by block into a target that is opened first, and returns 0, or 1 with
 * a line pushed. Once the target is open, a failure either returns early or sets rc, and both ways
 * unlink the target's entry so that no partial output is left under its name.
 */
#include "tev_gzip.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_nofollow.h"

int tev_zlib_unzip(const char *gz_path, const char *out_path, tev_el_estack *estack) {
  // The target's folder kept open: a failed unpacking removes the entry it
  // made there, not whatever its name leads to by then.
  tev_nofollow_at at;
  int out = tev_nofollow_parent(out_path, &at, nullptr) == 0
                ? tev_nofollow_open_at(at, O_WRONLY | O_CREAT | O_TRUNC, 0666, nullptr)
                : -1;
  if (out < 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, out_path, tev_err_errno_text("open()"));
    return 1;
  }
  // gzdopen() can fail without setting errno; zeroing it keeps an older error out of the message.
  errno = 0;
  const int in_fd = tev_nofollow_open_read(gz_path, estack);
  gzFile in = in_fd >= 0 ? gzdopen(in_fd, "rb") : nullptr;
  // A failed gzdopen() leaves the descriptor to its caller; after a success gzclose() closes it.
  if (!in && in_fd >= 0) close(in_fd);
  if (!in) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, gz_path, tev_err_errno_text("gzopen()"));
    close(out);
    unlinkat(at.fd, at.name.c_str(), 0);
    return 1;
  }
  int rc = 0;
  char block[16384];
  int n;
  while ((n = gzread(in, block, sizeof block)) > 0) {
    if (tev_write_all(out, block, static_cast<size_t>(n)) != n) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("write()"));
      rc = 1;
      break;
    }
  }
  // gzread ends with 0 also on a truncated stream: ask for the reason.
  int zerr = Z_OK;
  // Asked before gzclose(), which frees the text.
  const char *ztext = gzerror(in, &zerr);
  if (!rc && (n < 0 || (zerr != Z_OK && zerr != Z_STREAM_END))) {
    tev_err_push(estack, -1, "%s: %s; gzread() (%d; %s)", TEV_LOC, gz_path, zerr,
                 ztext ? ztext : "");
    rc = 1;
  }
  int zc = gzclose(in);
  if (zc != Z_OK && !rc) {
    tev_err_push(estack, -1, "%s: %s; gzclose() (%d)", TEV_LOC, gz_path, zc);
    rc = 1;
  }
  // close() stands first in the test so that it runs even when rc is set; it can report a write
  // error that came late.
  if (close(out) != 0 && !rc) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, out_path, tev_err_errno_text("close()"));
    rc = 1;
  }
  if (rc) unlinkat(at.fd, at.name.c_str(), 0);
  return rc;
}
