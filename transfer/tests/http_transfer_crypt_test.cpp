// Enciphered documents and digests, checked against openssl enc and md5sum.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "ke_tempdir.h"
#include "transfer_test_util.h"

namespace {

// Checks encryptFile and decryptFile against each other and against the openssl and md5sum
// programs, so that a mistake made alike in both directions still shows. An enciphered document is
// a 16-byte initialisation vector followed by the AES-256-CBC body, which is why the tests cut and
// join files at byte 16. Each test has its own temporary directory, but later steps of a test
// reuse the files of earlier ones, so their order matters. Failures arrive as thrown std::string
// texts, which one helper catches and returns for comparison.
const std::string kSecret = "0123456789abcdef0123456789ABCDEF";  // 32 bytes
// Also 32 bytes, so it passes the length check and fails only once the cipher runs.
const std::string kOther = "fedcba9876543210fedcba9876543210";

std::string pattern(size_t size) {
  std::string s(size, '\0');
  // The i / 251 term shifts the run, which would otherwise repeat every 256 bytes: byte 0 is 0,
  // but byte 256 is 1793 & 0xff = 1. Lost or swapped buffers therefore show up in a comparison.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return s;
}

// The text thrown by the call; it must end with the location suffix.
std::string thrown_http_transfer_crypt(const std::function<void()> &call) {
  try {
    // Only std::string is caught here; an exception of another type passes through to gtest and
    // fails the test.
    call();
  } catch (const std::string &text) {
    EXPECT_TRUE(ke_ends_with_location(text, "http_transfer.cpp")) << text;
    return text;
  }
  ADD_FAILURE() << "nothing thrown";
  return "";
}

std::vector<std::string> names(const KeTempDir &dir) {
  std::vector<std::string> out;
  for (const auto &e : std::filesystem::directory_iterator(dir.path()))
    out.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so lists can be compared only after sorting.
  std::sort(out.begin(), out.end());
  return out;
}

std::string md5sum(const std::string &path) {
  std::string out;
  EXPECT_EQ(ke_run("md5sum '" + path + "'", &out), 0);
  // md5sum prints the 32 hex digits first and the file name after them.
  return out.substr(0, 32);
}

}  // namespace

TEST(DocumentCrypt, SizesDigestsAndRoundTrip) {
  KeTempDir dir;
  struct Case {
    size_t plain;
    size_t enciphered;
  };
  // The enciphered size is 16 + (plain / 16 + 1) * 16, as padding adds a whole block even when the
  // text ends on a block boundary: 16 bytes give 16 + 32 = 48, and 100000 and 100001 both give
  // 100032. The 40000 case comes after larger ones, so enc and back must shrink; a leftover tail
  // would break the size or the comparison.
  for (const Case c : {Case{0, 32}, Case{16, 48}, Case{100000, 100032}, Case{100001, 100032},
                       Case{40000, 40032}}) {
    SCOPED_TRACE(c.plain);
    std::string plain = dir.file("plain"), enc = dir.file("enc"), back = dir.file("back");
    ASSERT_TRUE(ke_write_file(plain, pattern(c.plain)));
    std::string digest;
    tevDocuments::HttpTransfer::encryptFile(kSecret, plain, enc, &digest);
    EXPECT_EQ(std::filesystem::file_size(enc), c.enciphered);
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    // The digest covers the plain text, not the enciphered file.
    EXPECT_EQ(digest, md5sum(plain));
    std::string md5;
    tevDocuments::md5File(plain, md5);
    EXPECT_EQ(md5, digest);
    tevDocuments::HttpTransfer::decryptFile(kSecret, enc, back);
    EXPECT_EQ(ke_read_file(back), ke_read_file(plain));
  }
  std::string digest = "unchanged";
  // The digest argument may be left out.
  tevDocuments::HttpTransfer::encryptFile(kSecret, dir.file("plain"), dir.file("enc2"));
  EXPECT_EQ(digest, "unchanged");
  EXPECT_EQ(names(dir), (std::vector<std::string>{"back", "enc", "enc2", "plain"}));
}

TEST(DocumentCrypt, OpensslReadsOursAndWeReadOpenssl) {
  KeTempDir dir;
  std::string plain = dir.file("plain");
  // 70001 is 4375 * 16 + 1, so the last block carries one byte of text and 15 of padding.
  ASSERT_TRUE(ke_write_file(plain, pattern(70001)));
  // ours -> openssl enc -d
  tevDocuments::HttpTransfer::encryptFile(kSecret, plain, dir.file("ours"));
  std::string ours = ke_read_file(dir.file("ours"));
  // With -K and -iv given, openssl enc expects the bare body, so the leading vector has to come
  // off.
  ASSERT_TRUE(ke_write_file(dir.file("ours.body"), ours.substr(16)));
  std::string out;
  // The bytes of the secret are the key itself, with no derivation step: its 32 characters become
  // 64 hex digits for -K.
  ASSERT_EQ(ke_run("openssl enc -d -aes-256-cbc -K " + ke_hex(kSecret) + " -iv " + ke_hex(ours.substr(0, 16)) +
                       " -in '" + dir.file("ours.body") + "' -out '" + dir.file("ours.plain") + "' 2>&1",
                   &out),
            0)
      << out;
  EXPECT_EQ(ke_read_file(dir.file("ours.plain")), ke_read_file(plain));
  // openssl enc -> ours
  std::string iv = "\x10\x32\x54\x76\x98\xba\xdc\xfe\x01\x23\x45\x67\x89\xab\xcd\xef";
  ASSERT_EQ(ke_run("openssl enc -aes-256-cbc -K " + ke_hex(kSecret) + " -iv " + ke_hex(iv) + " -in '" + plain +
                       "' -out '" + dir.file("theirs.body") + "' 2>&1",
                   &out),
            0)
      << out;
  // Puts the vector in front, the layout that decryptFile reads.
  ASSERT_TRUE(ke_write_file(dir.file("theirs"), iv + ke_read_file(dir.file("theirs.body"))));
  tevDocuments::HttpTransfer::decryptFile(kSecret, dir.file("theirs"), dir.file("theirs.plain"));
  EXPECT_EQ(ke_read_file(dir.file("theirs.plain")), ke_read_file(plain));
}

TEST(DocumentCrypt, FailuresLeaveTargetsAsTheyWere) {
  KeTempDir dir;
  std::string plain = dir.file("plain"), enc = dir.file("enc"), target = dir.file("target");
  ASSERT_TRUE(ke_write_file(plain, pattern(5000)));
  ASSERT_TRUE(ke_write_file(target, "old contents"));
  // A fixed vector, so that the wrong secret fails the padding check every time.
  std::string out, iv(16, '\x5a');
  // With a random vector the last block would differ on each run, and a wrong key yields valid
  // padding about once in 256 tries.
  ASSERT_EQ(ke_run("openssl enc -aes-256-cbc -K " + ke_hex(kSecret) + " -iv " + ke_hex(iv) + " -in '" + plain +
                       "' -out '" + enc + ".body' 2>&1",
                   &out),
            0)
      << out;
  ASSERT_TRUE(ke_write_file(enc, iv + ke_read_file(enc + ".body")));
  std::filesystem::remove(enc + ".body");
  ASSERT_TRUE(ke_write_file(dir.file("short"), "only 15 bytes.."));
  std::string cut = ke_read_file(enc);
  // 5000 bytes encipher to 16 + 5008 = 5024; without the last 5 the body has 5003 bytes, no
  // multiple of 16, so the final step must fail.
  ASSERT_TRUE(ke_write_file(dir.file("cut"), cut.substr(0, cut.size() - 5)));
  // Taken after the last fixture is written, since every case is compared with this list.
  const std::vector<std::string> before = names(dir);

  struct Case {
    const char *what;
    std::function<void()> call;
    std::string text;  // the thrown text without its location
  };
  using tevDocuments::HttpTransfer;
  // The calls capture the local paths by reference and must run inside this test. For a bad secret
  // decryptFile names its target, while encryptFile names its source.
  const std::vector<Case> cases = {
      {"wrong secret", [&] { HttpTransfer::decryptFile(kOther, enc, target); },
       "EVP_DecryptFinal() failed"},
      {"cut file", [&] { HttpTransfer::decryptFile(kSecret, dir.file("cut"), target); },
       "EVP_DecryptFinal() failed"},
      {"shorter than the vector", [&] { HttpTransfer::decryptFile(kSecret, dir.file("short"), target); },
       "'" + dir.file("short") + "' is no enciphered document: shorter than its 16-byte initialisation vector"},
      {"missing source", [&] { HttpTransfer::decryptFile(kSecret, dir.file("none"), target); },
       "failed to open '" + dir.file("none") + "' for reading: No such file or directory"},
      {"31-byte secret", [&] { HttpTransfer::decryptFile(kSecret.substr(1), enc, target); },
       "need a firm secret to decrypt '" + target + "'"},
      {"encrypt over target, missing source",
       [&] { HttpTransfer::encryptFile(kSecret, dir.file("none"), target); },
       "failed to open '" + dir.file("none") + "' for reading: No such file or directory"},
      {"target folder missing", [&] { HttpTransfer::encryptFile(kSecret, plain, dir.file("no/target")); },
       "failed to open '" + dir.file("no/target") + "' for writing: No such file or directory"},
  };
  for (const Case &c : cases) {
    std::string text = thrown_http_transfer_crypt(c.call);
    // Cutting at the last " [" removes the location and keeps any earlier bracket in a path.
    EXPECT_EQ(text.substr(0, text.rfind(" [")), c.text) << c.what;
    // A wrong secret shows only at the last block, after the rest has been deciphered, so output
    // must not reach the target before that check.
    EXPECT_EQ(ke_read_file(target), "old contents") << c.what;
    EXPECT_EQ(names(dir), before) << c.what;  // no partial or temporary file left
  }
}

TEST(DocumentCrypt, SecretsOfWrongLengthCreateNothing) {
  KeTempDir dir;
  std::string plain = dir.file("plain");
  ASSERT_TRUE(ke_write_file(plain, "x"));
  // One byte too few and one too many enclose the only accepted length, 32.
  for (const std::string &secret : {kSecret.substr(1), kSecret + "x", std::string()}) {
    std::string digest;
    std::string text = thrown_http_transfer_crypt(
        [&] { tevDocuments::HttpTransfer::encryptFile(secret, plain, dir.file("enc"), &digest); });
    EXPECT_EQ(text.substr(0, text.rfind(" [")), "need a firm secret to encrypt '" + plain + "'");
    EXPECT_FALSE(std::filesystem::exists(dir.file("enc")));
    EXPECT_TRUE(digest.empty());
  }
}

TEST(DocumentCrypt, EveryFileGetsItsOwnVector) {
  KeTempDir dir;
  ASSERT_TRUE(ke_write_file(dir.file("plain"), "same plain text"));
  // Within one second: the vectors still differ, and with them the files.
  tevDocuments::HttpTransfer::encryptFile(kSecret, dir.file("plain"), dir.file("a"));
  tevDocuments::HttpTransfer::encryptFile(kSecret, dir.file("plain"), dir.file("b"));
  std::string a = ke_read_file(dir.file("a")), b = ke_read_file(dir.file("b"));
  // 15 bytes of text pad to one block: 16 + 16 = 32. Stopping here on another size keeps the cuts
  // below within range.
  ASSERT_EQ(a.size(), 32u);
  EXPECT_NE(a.substr(0, 16), b.substr(0, 16));
  // Key and text are the same, so only the vector, mixed into the first block, can make the bodies
  // differ.
  EXPECT_NE(a.substr(16), b.substr(16));
  unsigned char iv1[16], iv2[16];
  tevDocuments::randomIv(iv1);
  tevDocuments::randomIv(iv2);
  // The explicit length compares all 16 bytes, even past a zero byte.
  EXPECT_NE(std::string(reinterpret_cast<char *>(iv1), 16), std::string(reinterpret_cast<char *>(iv2), 16));
}

TEST(DocumentFiles, RemoveAndRename) {
  KeTempDir dir;
  // Set to a nonzero value first, so the check below proves that removeFile resets errno when the
  // file is missing.
  errno = EINVAL;
  tevDocuments::removeFile(dir.file("missing"));
  EXPECT_EQ(errno, 0);
  tevDocuments::removeFile("");
  tevDocuments::removeFile("-");
  ASSERT_TRUE(ke_write_file(dir.file("f"), "1"));
  tevDocuments::removeFile(dir.file("f"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("f")));
  std::filesystem::create_directory(dir.file("folder"));
  std::string text = thrown_http_transfer_crypt([&] { tevDocuments::removeFile(dir.file("folder")); });
  // Only the beginning is compared, because the system's reason for refusing to unlink a directory
  // varies by platform.
  EXPECT_EQ(text.rfind("unlink(" + dir.file("folder") + ") failed: ", 0), 0u) << text;

  ASSERT_TRUE(ke_write_file(dir.file("new"), "new"));
  ASSERT_TRUE(ke_write_file(dir.file("old"), "old"));
  // The target exists already and must be replaced.
  tevDocuments::renameFile(dir.file("new"), dir.file("old"));
  EXPECT_EQ(ke_read_file(dir.file("old")), "new");
  EXPECT_FALSE(std::filesystem::exists(dir.file("new")));
  // The source went away with the first rename, so this one must fail and leave the target's
  // contents alone.
  text = thrown_http_transfer_crypt([&] { tevDocuments::renameFile(dir.file("new"), dir.file("old")); });
  EXPECT_EQ(text.substr(0, text.rfind(" [")),
            "rename(" + dir.file("new") + ", " + dir.file("old") + ") failed: No such file or directory");
  EXPECT_EQ(ke_read_file(dir.file("old")), "new");

  std::string md5;
  text = thrown_http_transfer_crypt([&] { tevDocuments::md5File(dir.file("missing"), md5); });
  EXPECT_EQ(text.substr(0, text.rfind(" [")),
            "failed to open '" + dir.file("missing") + "' for reading: No such file or directory");
}
