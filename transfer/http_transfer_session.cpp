// The user-id file "user.id" of the document-server client: user id, account
// e-mail and the ids of the binaries whose import the server confirmed, all
// numbers 32-bit little-endian:
//
//   user id (signed; -2147483648 without account), e-mail length L,
//   L bytes of e-mail, id count N, N signed ids in ascending order.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "http_transfer.h"
#include "tev_file_nofollow.h"
#include "http_transfer_p.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"

namespace tevDocuments {

namespace {

std::string errorText_http_transfer_session() { return std::strerror(errno); }

class InFile {
 public:
  explicit InFile(int fd) : fd_(fd) {}
  ~InFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

uint32_t getU32(const unsigned char *b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void putU32(std::string &out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

void HttpTransfer::loadSession() {
  const std::string &path = mUserIdFilePath;
  InFile in(tev_nofollow_open_read(path.c_str(), nullptr));
  if (in.fd() < 0) {
    if (errno == ENOENT) {
      errno = 0;
      return;
    }
    KE_HT_THROW("open(" + path + ", rb) failed: " + errorText_http_transfer_session());
  }
  struct stat st;
  if (fstat(in.fd(), &st) != 0) KE_HT_THROW("fstat(" + path + ") failed: " + errorText_http_transfer_session());
  // What the file can still hold; an announced length beyond it is refused
  // before anything is reserved for it.
  uint64_t left = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  auto readExact = [&](void *buffer, size_t size, const char *what) {
    if (size > left)
      KE_HT_THROW("'" + path + "' is cut short: " + what + " runs past the end of the file");
    size_t got = 0;
    auto *p = static_cast<unsigned char *>(buffer);
    while (got < size) {
      ssize_t n = tev_read_eintr(in.fd(), p + got, size - got);
      if (n < 0) KE_HT_THROW("read() failed: " + errorText_http_transfer_session());
      if (n == 0) KE_HT_THROW("'" + path + "' is cut short: " + what + " runs past the end of the file");
      got += static_cast<size_t>(n);
    }
    left -= size;
  };
  unsigned char b[4];
  readExact(b, 4, "the user id");
  int32_t userId = static_cast<int32_t>(getU32(b));
  readExact(b, 4, "the e-mail length");
  uint32_t length = getU32(b);
  std::string email;
  if (length > left) KE_HT_THROW("'" + path + "' is cut short: the e-mail runs past the end of the file");
  email.resize(length);
  if (length) readExact(email.data(), length, "the e-mail");
  readExact(b, 4, "the id count");
  uint32_t count = getU32(b);
  if (uint64_t(count) * 4 > left)
    KE_HT_THROW("'" + path + "' is cut short: the binary ids run past the end of the file");
  std::vector<unsigned char> ids(size_t(count) * 4);
  if (count) readExact(ids.data(), ids.size(), "the binary ids");
  if (::close(in.release()) != 0) KE_HT_THROW("close(" + path + ") failed: " + errorText_http_transfer_session());

  if (length) {
    json::Object record;
    record["id"] = json::Value(static_cast<int>(userId));
    mParams[PEmail] = email;
    mUsers[email] = record;
  }
  mImportedBinaries.clear();
  for (uint32_t i = 0; i < count; ++i)
    mImportedBinaries.insert(static_cast<int32_t>(getU32(&ids[size_t(i) * 4])));
}

void HttpTransfer::saveSession() {
  const std::string &email = mParams[PEmail];
  // Without a numeric user id the file still keeps the e-mail and the
  // confirmed imports; the id then reads as "no account".
  int32_t userId = INT_MIN;
  if (!email.empty()) {
    auto it = mUsers.find(email);
    if (it != mUsers.end()) {
      auto id = it->second.find("id");
      if (id != it->second.end() && id->second.IsNumeric()) userId = id->second.ToInt();
    }
  }
  std::string data;
  putU32(data, static_cast<uint32_t>(userId));
  putU32(data, static_cast<uint32_t>(email.size()));
  data += email;
  putU32(data, static_cast<uint32_t>(mImportedBinaries.size()));
  for (int id : mImportedBinaries) putU32(data, static_cast<uint32_t>(id));

  const std::string &path = mUserIdFilePath;
  tev_file_atomic out;
  FILE *fp = out.open(path.c_str(), tev_file_share_own_file_mode(path.c_str()), nullptr);
  if (!fp) KE_HT_THROW("open(" + path + ", wb) failed: " + errorText_http_transfer_session());
  // The account's: the user's alone, in a shared data directory its group's
  // (set on the new file's descriptor before it replaces the old one).
  fchmod(fileno(fp), tev_file_share_own_file_mode(path.c_str()));
  if (fwrite(data.data(), 1, data.size(), fp) != data.size())
    KE_HT_THROW("write() failed: " + errorText_http_transfer_session());
  if (out.commit(nullptr) != 0) KE_HT_THROW("close(" + path + ") failed: " + errorText_http_transfer_session());
}

}  // namespace tevDocuments
