/*
 * Enciphers and deciphers document files with AES-256-CBC, computes MD5 digests, and removes or
 * renames files. An enciphered file is a random 16-byte initialisation vector followed by the
 * padded ciphertext, and decryptFile relies on exactly the layout encryptFile writes. Data is
 * streamed in blocks, and a target is committed only after the last cipher step has succeeded.
 * Failures are thrown as std::string texts.
 */
#include "http_transfer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_nofollow.h"

namespace tevDocuments {

namespace {

// A macro, so that __LINE__ gives the place of the throw. Callers must catch std::string; a
// handler for std::exception does not see these.
#define KE_THROW(text) \
  throw std::string(text) + " [" + __FILE_NAME__ + "#" + std::to_string(__LINE__) + "]"

// Bytes asked for per read. The output buffers are sized from it, so reads and buffers must change
// together.
constexpr size_t kBlock = 16384;
// The AES block size, which is also the length of the CBC initialisation vector and the spare room
// in the output buffers.
constexpr int kIvSize = 16;
// AES-256 takes a key of 32 bytes, and the secret is used directly as that key.
constexpr size_t kSecretSize = 32;

std::string errorText_http_transfer() { return std::strerror(errno); }

struct CipherFree {
  void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
struct DigestFree {
  void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;
using DigestCtx = std::unique_ptr<EVP_MD_CTX, DigestFree>;

// A descriptor opened for reading, closed on every path.
class Source {
 public:
  ~Source() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool open(const std::string &path) {
    fd_ = tev_nofollow_open_read(path.c_str(), nullptr);
    return fd_ >= 0;
  }
  ssize_t read(unsigned char *buffer, size_t size) { return tev_read_eintr(fd_, buffer, size); }
  // Forgets the descriptor before closing it, so the destructor cannot close the same number again
  // after it may have been given to another file. This holds even when close reports an error.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

// A size of 0 is normal: a cipher update may hold back all its input. The stream is buffered, so a
// write error can also surface later, at the commit.
void writeAll(FILE *out, const unsigned char *data, size_t size) {
  if (size && fwrite(data, 1, size, out) != size) KE_THROW("write() failed: " + errorText_http_transfer());
}

// Two digits per byte, high half first: 0x3f gives '3' (63 >> 4 = 3) and 'f' (63 & 15 = 15).
std::string hexText(const unsigned char *digest, unsigned size) {
  static const char digits[] = "0123456789abcdef";
  std::string text(size * 2, '0');
  for (unsigned i = 0; i < size; ++i) {
    text[2 * i] = digits[digest[i] >> 4];
    text[2 * i + 1] = digits[digest[i] & 15];
  }
  return text;
}

DigestCtx newMd5() {
  DigestCtx md(EVP_MD_CTX_new());
  if (!md || EVP_DigestInit_ex(md.get(), EVP_md5(), nullptr) != 1)
    KE_THROW("EVP_DigestInit(EVP_md5()) failed");
  return md;
}

// Ends the digest, so the context takes no more data afterwards. The 16 bytes become 32 lower-case
// hex digits.
std::string finishMd5(EVP_MD_CTX *md) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (EVP_DigestFinal_ex(md, digest, &size) != 1 || size != 16) KE_THROW("EVP_DigestFinal() failed");
  return hexText(digest, size);
}

}  // namespace

void randomIv(unsigned char iv[16]) {
  if (RAND_bytes(iv, kIvSize) != 1) KE_THROW("RAND_bytes() failed");
}

// The digest, when asked for, is the MD5 of the plain text, not of the file written. It is
// assigned after the commit, so the caller's string is unchanged if anything throws.
void HttpTransfer::encryptFile(const std::string &secret, const std::string &source,
                               const std::string &target, std::string *digest) {
  if (secret.size() != kSecretSize) KE_THROW("need a firm secret to encrypt '" + source + "'");
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  unsigned char iv[kIvSize];
  randomIv(iv);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                 reinterpret_cast<const unsigned char *>(secret.data()), iv) != 1)
    KE_THROW("EVP_EncryptInit() failed");
  DigestCtx md;
  if (digest) md = newMd5();

  Source in;
  if (!in.open(source)) KE_THROW("failed to open '" + source + "' for reading: " + errorText_http_transfer());
  tev_file_atomic out;
  FILE *fp = out.open(target.c_str(), 0600, nullptr);
  if (!fp) KE_THROW("failed to open '" + target + "' for writing: " + errorText_http_transfer());
  // The vector goes in front in the clear, because decryptFile needs it before it can decipher the
  // first block.
  writeAll(fp, iv, kIvSize);

  std::unique_ptr<unsigned char[]> plain(new unsigned char[kBlock]);
  // One cipher block larger than the input: an update may also put out bytes held back from the
  // one before.
  std::unique_ptr<unsigned char[]> cipher(new unsigned char[kBlock + kIvSize]);
  for (;;) {
    ssize_t n = in.read(plain.get(), kBlock);
    if (n < 0) KE_THROW("failed to read from '" + source + "': " + errorText_http_transfer());
    if (n == 0) break;
    if (md && EVP_DigestUpdate(md.get(), plain.get(), static_cast<size_t>(n)) != 1)
      KE_THROW("EVP_DigestUpdate() failed");
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), cipher.get(), &written, plain.get(), static_cast<int>(n)) != 1)
      KE_THROW("EVP_EncryptUpdate() failed");
    writeAll(fp, cipher.get(), static_cast<size_t>(written));
  }
  if (!in.close()) KE_THROW("falied to close '" + source + "' from reading: " + errorText_http_transfer());
  int written = 0;
  // Padding always adds 1 to 16 bytes. A source of 20 bytes gives 16 from the update and 16 here,
  // so the target has 16 + 32 = 48 bytes; an empty source gives 16 + 16 = 32.
  if (EVP_EncryptFinal_ex(ctx.get(), cipher.get(), &written) != 1) KE_THROW("EVP_EncryptFinal() failed");
  ctx.reset();
  writeAll(fp, cipher.get(), static_cast<size_t>(written));
  if (out.commit(nullptr) != 0)
    KE_THROW("falied to close '" + target + "' from writing: " + errorText_http_transfer());
  if (md) *digest = finishMd5(md.get());
}

void HttpTransfer::decryptFile(const std::string &secret, const std::string &source,
                               const std::string &target) {
  if (secret.size() != kSecretSize) KE_THROW("need a firm secret to decrypt '" + target + "'");
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) KE_THROW("EVP_DecryptInit() failed");
  Source in;
  if (!in.open(source)) KE_THROW("failed to open '" + source + "' for reading: " + errorText_http_transfer());
  tev_file_atomic out;
  FILE *fp = out.open(target.c_str(), 0600, nullptr);
  if (!fp) KE_THROW("failed to open '" + target + "' for writing: " + errorText_http_transfer());

  unsigned char iv[kIvSize];
  ssize_t got = 0;
  // A read may return less than asked for, say 10 bytes and then 6, so the loop goes on until the
  // vector is complete. Anything left out here would be taken for ciphertext.
  while (got < kIvSize) {
    ssize_t n = in.read(iv + got, static_cast<size_t>(kIvSize - got));
    if (n < 0) KE_THROW("read() failed: " + errorText_http_transfer());
    if (n == 0)
      KE_THROW("'" + source + "' is no enciphered document: shorter than its 16-byte initialisation vector");
    got += n;
  }
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                         reinterpret_cast<const unsigned char *>(secret.data()), iv) != 1)
    KE_THROW("EVP_DecryptInit() failed");

  std::unique_ptr<unsigned char[]> cipher(new unsigned char[kBlock]);
  // The spare block is for the ciphertext block that deciphering holds back, since it may be the
  // last one and carry the padding.
  std::unique_ptr<unsigned char[]> plain(new unsigned char[kBlock + kIvSize]);
  for (;;) {
    ssize_t n = in.read(cipher.get(), kBlock);
    if (n < 0) KE_THROW("failed to read from '" + source + "': " + errorText_http_transfer());
    if (n == 0) break;
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain.get(), &written, cipher.get(), static_cast<int>(n)) != 1)
      KE_THROW("EVP_DecryptUpdate() failed");
    writeAll(fp, plain.get(), static_cast<size_t>(written));
  }
  if (!in.close()) KE_THROW("falied to close '" + source + "' from reading: " + errorText_http_transfer());
  int written = 0;
  // Checks and strips the padding. It fails when the ciphertext is empty, is not a multiple of 16
  // bytes or ends in invalid padding; the throw then comes before the commit.
  if (EVP_DecryptFinal_ex(ctx.get(), plain.get(), &written) != 1) KE_THROW("EVP_DecryptFinal() failed");
  ctx.reset();
  writeAll(fp, plain.get(), static_cast<size_t>(written));
  if (out.commit(nullptr) != 0)
    KE_THROW("falied to close '" + target + "' from writing: " + errorText_http_transfer());
}

// Gives the same text as encryptFile's digest for the same plain content. The caller's string is
// set only after the whole file has been read and closed.
void md5File(const std::string &path, std::string &digest) {
  Source in;
  if (!in.open(path)) KE_THROW("failed to open '" + path + "' for reading: " + errorText_http_transfer());
  DigestCtx md = newMd5();
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
  for (;;) {
    ssize_t n = in.read(buffer.get(), kBlock);
    if (n < 0) KE_THROW("failed to read from '" + path + "': " + errorText_http_transfer());
    if (n == 0) break;
    if (EVP_DigestUpdate(md.get(), buffer.get(), static_cast<size_t>(n)) != 1)
      KE_THROW("EVP_DigestUpdate() failed");
  }
  if (!in.close()) KE_THROW("falied to close " + path + " from reading: " + errorText_http_transfer());
  digest = finishMd5(md.get());
}

// An empty path and "-" name no file to delete and are ignored. A file that is already gone counts
// as removed, and errno is cleared so that the handled ENOENT does not linger.
void removeFile(const std::string &path) {
  if (path.empty() || path == "-") return;
  if (::unlink(path.c_str()) == 0) return;
  if (errno == ENOENT) {
    errno = 0;
    return;
  }
  KE_THROW("unlink(" + path + ") failed: " + errorText_http_transfer());
}

void renameFile(const std::string &source, const std::string &target) {
  // rename() replaces an existing target in one step: there is no moment
  // without either file.
  // Each name in its folder's descriptor: no link on the way is followed in
  // a shared data directory.
  if (tev_nofollow_rename(source.c_str(), target.c_str(), nullptr) != 0)
    KE_THROW("rename(" + source + ", " + target + ") failed: " + errorText_http_transfer());
}

}  // namespace tevDocuments
