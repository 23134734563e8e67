// The key manager against gpg as the real peer: signatures gpg verifies,
// messages gpg encrypted to a role key or with a password, and the digest of
// the login against sha256sum. The role keys are fixtures made once by
// testsupport/portal/make_role_keys.sh.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TevPortalDocument.h"
#include "TevPortalKeyManager.h"
#include "ke_tempdir.h"
#include "portalSha256Hex.h"

namespace {

// KE_SOURCE_DIR comes from the build, so the fixtures are found whatever directory the test runs
// in.
std::string fixture(const std::string &name) {
  return std::string(KE_SOURCE_DIR) + "/testsupport/portal/" + name;
}

// Drops the newline that ends a password or fingerprint file. Without a newline find() returns
// npos and substr() keeps the whole text.
std::string firstLine(const std::string &text) { return text.substr(0, text.find('\n')); }

// Quotes an argument for the shell. The text must not contain a single quote itself, which would
// end the quoting early.
std::string quote(const std::string &s) { return "'" + s + "'"; }

// A gpg home of its own with both role public keys, shared by the suite.
class PortalKeys : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share the gpg home and the keys and must not
  // change them.
  static void SetUpTestSuite() {
    home_ = new KeTempDir();
    password_ = firstLine(ke_read_file(fixture("password.txt")));
    // keys_ and fprs_ are filled in the same order and the tests index them in parallel: 0 is
    // role1 with company 4711, 1 is role2 with 4712.
    for (const char *role : {"role1", "role2"}) {
      keys_.emplace_back(role, std::string(role) == "role1" ? "4711" : "4712",
                         ke_read_file(fixture(std::string(role) + ".sec.asc")),
                         ke_read_file(fixture(std::string(role) + ".pub.asc")));
      fprs_.push_back(firstLine(ke_read_file(fixture(std::string(role) + ".fpr"))));
    }
    ASSERT_FALSE(password_.empty());
    // gpg gets only the public keys. It can verify the roles' signatures and encrypt to them, but
    // decrypting is left to the key manager.
    ASSERT_EQ(gpg("--import " + quote(fixture("role1.pub.asc")) + " " +
                  quote(fixture("role2.pub.asc"))),
              0);
  }
  static void TearDownTestSuite() {
    // gpg may have started an agent for this home. It is stopped first, so that no process still
    // works in the directory when deleting home_ removes it.
    ke_run("gpgconf --homedir " + quote(home_->str()) + " --kill gpg-agent >/dev/null 2>&1");
    delete home_;
    home_ = nullptr;
    keys_.clear();
    fprs_.clear();
  }

  // Runs gpg on the suite's home; its status lines go to *out.
  static int gpg(const std::string &args, std::string *out = nullptr) {
    // --status-fd 1 puts the machine-readable status lines on standard output, where ke_run()
    // collects them, while the messages for people are dropped. --batch and --yes let gpg
    // overwrite an existing output file without asking, which encryptTo() needs when a test calls
    // it twice with one directory.
    return ke_run("gpg --homedir " + quote(home_->str()) +
                      " --batch --yes --quiet --no-tty --status-fd 1 " + args + " 2>/dev/null",
                  out);
  }
  // gpg's armored encryption of plain to the role's public key.
  static std::string encryptTo(const std::string &fpr, const std::string &plain,
                               const KeTempDir &dir) {
    ke_write_file(dir.file("plain"), plain);
    // The imported keys carry no trust, and in batch mode gpg would refuse to encrypt to them
    // without --trust-model always.
    EXPECT_EQ(gpg("--trust-model always --armor --output " + quote(dir.file("enc.asc")) +
                  " --encrypt --recipient " + fpr + " " + quote(dir.file("plain"))),
              0);
    return ke_read_file(dir.file("enc.asc"));
  }
  static std::string encryptWithPassword(const std::string &password, const std::string &plain,
                                         const KeTempDir &dir) {
    ke_write_file(dir.file("plain"), plain);
    // Loopback mode makes gpg take the password from the command line instead of opening a prompt.
    // The low s2k count keeps deriving the key quick.
    EXPECT_EQ(gpg("--pinentry-mode loopback --passphrase " + quote(password) +
                  " --s2k-count 65536 --armor --output " + quote(dir.file("sym.asc")) +
                  " --symmetric " + quote(dir.file("plain"))),
              0);
    return ke_read_file(dir.file("sym.asc"));
  }
  // The VALIDSIG status line of gpg --verify, split in fields.
  static std::vector<std::string> verify(const std::string &signedText, const KeTempDir &dir) {
    // Overwrites the file of an earlier call in the same directory, so each call checks just the
    // text it was given.
    ke_write_file(dir.file("signed.asc"), signedText);
    std::string out;
    EXPECT_EQ(gpg("--verify " + quote(dir.file("signed.asc")), &out), 0) << out;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      // rfind() with position 0 tests whether the line begins with this text; other status lines
      // are passed over.
      if (line.rfind("[GNUPG:] VALIDSIG ", 0) != 0) continue;
      // Splitting at blanks gives "[GNUPG:]" at 0, "VALIDSIG" at 1, the fingerprint of the signing
      // key at 2 and the number of the hash algorithm at 9.
      std::vector<std::string> fields;
      std::istringstream f(line);
      for (std::string w; f >> w;) fields.push_back(w);
      return fields;
    }
    // No valid signature gives an empty vector, so callers check the size, or use at(), before
    // they read a field.
    return {};
  }

  static KeTempDir *home_;
  static std::string password_;
  static std::vector<TevPortalKey> keys_;
  static std::vector<std::string> fprs_;
};

KeTempDir *PortalKeys::home_ = nullptr;
std::string PortalKeys::password_;
std::vector<TevPortalKey> PortalKeys::keys_;
std::vector<std::string> PortalKeys::fprs_;

// Checks that the log holds exactly one entry and compares its parts. The fatal check protects
// at(0) but leaves only this helper; the calling test goes on.
void expectSingle(const TevPortalLog &log, int level, const std::string &message,
                  const std::string &detail, const std::string &function) {
  ASSERT_EQ(log.count(), 1u) << log.toString("\n");
  TevPortalLogEntry e = log.at(0);
  EXPECT_EQ(e.level(), level);
  EXPECT_EQ(e.message(), message);
  EXPECT_EQ(e.detail(), detail);
  EXPECT_EQ(e.function(), function);
}

const char kJson[] = "{\"cmd\": \"getAfnsForFkn\", \"fkn\": 4711, \"v\": 16}";

}  // namespace

TEST(TevPortalKeyManagerKeys, StoredKeys) {
  TevPortalKeyManager km("pw");
  km.addKey(TevPortalKey("a", "4711", "", "1"));
  km.addKey(TevPortalKey("b", "47110", "", ""));
  km.addKey(TevPortalKey("c", "4711", "", ""));
  // The order goes from a, b, c to b, c, a. Index 2 is therefore the new a with public key "2",
  // and c has moved to index 1.
  km.addKey(TevPortalKey("a", "100", "", "2"));  // replaces a, now at the end
  ASSERT_EQ(km.keyCount(), 3);
  bool found = true;
  EXPECT_EQ(km.keyAt(2, &found).publicKey(), "2");
  EXPECT_TRUE(found);
  // An index outside the list, below or above, gives an empty key and sets found to false.
  EXPECT_EQ(km.keyAt(-1, &found).description(), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(km.keyAt(km.keyCount(), &found).description(), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(km.indexOfKey("nobody"), -1);
  EXPECT_EQ(km.indexOfKey("c"), 1);
  EXPECT_TRUE(km.hasKey("b"));
  EXPECT_EQ(km.findKey("c", &found).data(), "4711");
  EXPECT_TRUE(found);
  km.findKey("zz", &found);
  EXPECT_FALSE(found);
  km.addKey(TevPortalKey("d", "4711", "", ""));
  // The keys are now b, c, a, d. The company number must match as a whole: c and d have 4711,
  // while 47110 of b does not count.
  EXPECT_EQ(km.indicesForFkn("4711"), (std::vector<int>{1, 3}));
  // Each value appears once although two keys share 4711, and the order is that of strings, with
  // "4711" before "47110".
  EXPECT_EQ(km.dataValues(), (std::vector<std::string>{"100", "4711", "47110"}));
  EXPECT_TRUE(km.removeKey("b"));
  EXPECT_FALSE(km.removeKey("b"));
  // Without b the keys are c, a, d, so 3 is just past the end. Removing index 0 then takes c and
  // leaves two.
  EXPECT_FALSE(km.removeKeyAt(3));
  EXPECT_TRUE(km.removeKeyAt(0));
  EXPECT_EQ(km.keyCount(), 2);
  // Storing keys chooses none: getKeys() stays null until one is set up.
  EXPECT_EQ(km.getKeys(), nullptr);

  // Unknown keys: one entry without location, nothing set up.
  TevPortalLog log = km.initializeRnpByIndex(7, &found, false, true);
  EXPECT_FALSE(found);
  expectSingle(log, -8, "RNP error", "Could not find key by index: 7", "");
  EXPECT_EQ(log.at(0).line(), -1);
  EXPECT_EQ(log.at(0).file(), "");
  EXPECT_EQ(log.at(0).compileDate(), "");
  log = km.initializeRnpByDescription("nobody", &found, false, true);
  EXPECT_FALSE(found);
  expectSingle(log, -8, "RNP error", "Could not find key by description: nobody", "");
  EXPECT_FALSE(km.isRnpInitialized());
}

TEST_F(PortalKeys, SignedJsonVerifiesWithGpgForEachRole) {
  KeTempDir dir;
  TevPortalKeyManager km(password_);
  for (const TevPortalKey &k : keys_) km.addKey(k);
  bool found = false;
  TevPortalLog log = km.initializeRnpByIndex(0, &found, false, true);
  EXPECT_TRUE(found);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  ASSERT_TRUE(km.getKeys());
  EXPECT_EQ(km.getKeys()->description(), "role1");

  std::string signature;
  log = km.signedMessage(kJson, signature, false);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  EXPECT_EQ(signature.rfind("-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256", 0), 0u)
      << signature;
  // The JSON is one line that does not begin with a dash, so clear signing leaves it unescaped and
  // it can be found as it is.
  EXPECT_NE(signature.find(kJson), std::string::npos);
  std::vector<std::string> v = verify(signature, dir);
  // Must be fatal, because fields 2 and 9 are read next and an unaccepted signature leaves the
  // vector empty.
  ASSERT_GE(v.size(), 10u) << "gpg did not accept the signature";
  EXPECT_EQ(v[2], fprs_[0]);
  EXPECT_EQ(v[9], "8");  // SHA256

  // The second role after a new set-up signs with its own key.
  log = km.initializeRnpByDescription("role2", &found, true, true);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  std::string prefix = "data=";
  std::string appended = prefix;
  // With true the signed text is appended to what the string holds; with false, as above, it
  // replaces the contents.
  log = km.signedMessage(kJson, appended, true);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  ASSERT_EQ(appended.rfind(prefix, 0), 0u);
  // The prefix is cut off again, so gpg sees only the signed message.
  v = verify(appended.substr(prefix.size()), dir);
  ASSERT_GE(v.size(), 10u);
  EXPECT_EQ(v[2], fprs_[1]);
  EXPECT_EQ(v[9], "8");
}

TEST_F(PortalKeys, SecretKeyUnlockedOncePerSetUp) {
  KeTempDir dir;
  TevPortalKeyManager km(password_);
  km.addKey(keys_[0]);
  ASSERT_FALSE(km.initializeRnpByIndex(0, nullptr, false, true).hasErrors());
  std::string first, second;
  EXPECT_FALSE(km.signedMessage(kJson, first, false).hasErrors());
  // The key stays unlocked for the set-up: the password is not asked again.
  km.setPassword("no longer the password");
  EXPECT_FALSE(km.signedMessage("{\"n\": 2}", second, false).hasErrors());
  // at() throws when verify() returned nothing, so a rejected signature fails the test instead of
  // reading past the end.
  EXPECT_EQ(verify(second, dir).at(2), fprs_[0]);
  // A new set-up loads the keys locked again.
  ASSERT_FALSE(km.initializeRnpByIndex(0, nullptr, true, true).hasErrors());
  // The wrong password set above is still in force, so unlocking fails after the new set-up, and a
  // failed signature leaves the output string untouched.
  std::string third = "unchanged";
  TevPortalLog log = km.signedMessage(kJson, third, false);
  EXPECT_TRUE(log.hasErrors());
  EXPECT_EQ(third, "unchanged");
}

TEST_F(PortalKeys, DecryptsWhatGpgEncryptedToTheRoleKey) {
  KeTempDir dir;
  // The length is given because the text contains a NUL: 5 letters, then \0, \x01, \xfc and \n
  // make 9 bytes. Without it the string would end after "Liste".
  std::string plain("Liste\0\x01\xfc\n", 9);
  std::string enc = encryptTo(fprs_[1], plain, dir);
  ASSERT_EQ(enc.rfind("-----BEGIN PGP MESSAGE-----", 0), 0u);
  TevPortalKeyManager km(password_);
  km.addKey(keys_[1]);
  ASSERT_EQ(km.initializeRnpByIndex(0, nullptr, false, true).count(), 0u);
  uint8_t *buf = nullptr;
  size_t len = 0;
  TevPortalLog log = km.decryptMessage(enc, &buf, &len);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  ASSERT_NE(buf, nullptr);
  // The buffer comes with its length and keeps all 9 bytes, the NUL included. The caller frees it
  // with delete[].
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), len), plain);
  delete[] buf;
  std::string text = "old";
  log = km.decryptToString(enc, text);
  EXPECT_EQ(log.count(), 0u);
  EXPECT_EQ(text, "Liste");  // up to the NUL
  // Unlocked once: a second decryption no longer needs the password.
  km.setPassword("wrong");
  log = km.decryptToString(encryptTo(fprs_[1], "zweite", dir), text);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  EXPECT_EQ(text, "zweite");

  // The other role's key cannot read it.
  TevPortalKeyManager other(password_);
  other.addKey(keys_[0]);
  ASSERT_EQ(other.initializeRnpByIndex(0, nullptr, false, true).count(), 0u);
  // text still holds "zweite" here. Unlike signedMessage(), a failed decryption empties the output
  // string.
  log = other.decryptToString(enc, text);
  expectSingle(log, -8, "RNP error", "Failed: rnp_decrypt", "TevPortalKeyManager::decryptMessage()");
  EXPECT_EQ(text, "");
}

TEST_F(PortalKeys, PasswordMessagesAndSaving) {
  KeTempDir dir;
  // The bytes run through all 256 values, since the factor 7 is odd: index 36 gives 252 and index
  // 37 gives 259 - 256 = 3. NUL bytes thus occur throughout, and any place that treats the data as
  // text would cut it short.
  std::string plain(70000, '\0');
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 7);
  std::string sym = encryptWithPassword("dok-Passwort", plain, dir);

  uint8_t *buf = nullptr;
  size_t len = 0;
  // The password functions are static: they need neither stored keys nor a set-up.
  TevPortalLog log = TevPortalKeyManager::decryptBufferWithPassword("dok-Passwort", sym, &buf, &len);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), len), plain);
  delete[] buf;

  TevPortalDocument doc;
  log = TevPortalKeyManager::decryptWithPassword("dok-Passwort", sym, &doc);
  EXPECT_EQ(log.count(), 0u);
  ASSERT_EQ(doc.size(), plain.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(doc.data()), doc.size()), plain);

  std::string path = dir.file("doc.pdf");
  log = TevPortalKeyManager::decryptFileAndSave("dok-Passwort", sym, path);
  EXPECT_EQ(log.count(), 0u) << log.toString("\n");
  EXPECT_EQ(ke_read_file(path), plain);

  // A wrong password: no file, and the last entry says why.
  std::string wrongPath = dir.file("wrong.pdf");
  log = TevPortalKeyManager::decryptFileAndSave("falsch", sym, wrongPath);
  EXPECT_FALSE(std::filesystem::exists(wrongPath));
  // At least two entries are needed: the first comes from the decryption, the last from the saving
  // step and names the target path.
  ASSERT_GE(log.count(), 2u);
  EXPECT_EQ(log.at(0).detail(), "Failed: rnp_decrypt");
  TevPortalLogEntry last = log.at(log.count() - 1);
  EXPECT_EQ(last.level(), -9);
  // Either message is accepted, so the test does not depend on whether the failed decryption left
  // a buffer behind.
  EXPECT_TRUE(last.message() == "File content is NULL" || last.message() == "Errors when decrypting")
      << last.message();
  EXPECT_EQ(last.detail(), wrongPath);
  EXPECT_EQ(last.function(), "TevPortalKeyManager::decryptFileAndSave()");
  // Nothing left beside the target either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            3);  // plain and sym.asc (gpg's input and output) and doc.pdf

  // A folder that does not exist cannot take the document.
  log = TevPortalKeyManager::decryptFileAndSave("dok-Passwort", sym, dir.file("no/doc.pdf"));
  // The password is right, so decrypting adds no entry and the single one concerns the target
  // file.
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.at(0).message(), "Could not open file (to save)");
}

TEST_F(PortalKeys, ExactEntriesOfMisuse) {
  TevPortalKeyManager km(password_);
  km.addKey(keys_[0]);
  // A value of its own shows whether a refused call touches the output: "kept" must survive both
  // the missing set-up and the empty message.
  std::string signature = "kept";
  expectSingle(km.signedMessage(kJson, signature, false), -8, "RNP error",
               "RNP is not initialized. Please initialize RNP first before signing messages",
               "TevPortalKeyManager::signedMessage()");
  EXPECT_EQ(signature, "kept");

  ASSERT_EQ(km.initializeRnpByIndex(0, nullptr, false, true).count(), 0u);
  // Comparing the pointer later shows that the refused second set-up did not replace the chosen
  // key.
  const TevPortalKey *chosen = km.getKeys();
  TevPortalLog again = km.initializeRnp(keys_[0], false, true);
  expectSingle(again, -8, "RNP error", "RNP is already initialized",
               "TevPortalKeyManager::initializeRnp()");
  EXPECT_EQ(again.at(0).file(), "TevPortalKeyManager.cpp");
  EXPECT_EQ(km.getKeys(), chosen);
  EXPECT_TRUE(km.isRnpInitialized());

  expectSingle(km.signedMessage("", signature, false), -8, "RNP error",
               "The given message is empty. CanYnot sign an empty message",
               "TevPortalKeyManager::signedMessage()");
  EXPECT_EQ(signature, "kept");

  std::string text = "x";
  // Text that is not OpenPGP at all ends in the same entry as a key that does not fit, and "x" is
  // cleared.
  expectSingle(km.decryptToString("no OpenPGP message", text), -8, "RNP error", "Failed: rnp_decrypt",
               "TevPortalKeyManager::decryptMessage()");
  EXPECT_EQ(text, "");

  km.uninitializeRnp();
  EXPECT_FALSE(km.isRnpInitialized());
  EXPECT_EQ(km.getKeys(), nullptr);
  km.uninitializeRnp();  // twice is harmless
}

TEST_F(PortalKeys, NoSecretKeyMeansNoSignature) {
  // Before, the signing key was looked up by an all-zero key id, which
  // answers with no key: every request would have gone out unsigned.
  TevPortalKeyManager km(password_);
  // The public key stands in the secret key's place too. It is readable as a key but has no secret
  // part, so loading gives just one entry, for the secret key.
  TevPortalKey onlyPublic("role1", "4711", keys_[0].publicKey(), keys_[0].publicKey());
  TevPortalLog log = km.initializeRnp(onlyPublic, false, true);
  ASSERT_EQ(log.count(), 1u) << log.toString("\n");
  EXPECT_EQ(log.at(0).detail(), "Could not load secret key");
  std::string signature;
  log = km.signedMessage(kJson, signature, false);
  // Signing fails with an entry of its own and yields no text, so the caller cannot take an
  // unsigned message for a signed one.
  expectSingle(log, -8, "RNP error", "Failed: rnp_op_sign_add_signature",
               "TevPortalKeyManager::signedMessage()");
  EXPECT_EQ(signature, "");

  TevPortalKey garbage("g", "1", "not a key", "no key either");
  // Nothing in this key can be read. Each step logs its own failure and the set-up goes on to the
  // next, hence three entries in this order.
  log = km.initializeRnp(garbage, true, true);
  std::vector<std::string> details;
  for (const TevPortalLogEntry &e : log.entries()) details.push_back(e.detail());
  EXPECT_EQ(details, (std::vector<std::string>{"Could not load private key", "Could not load public key",
                                               "Could not load secret key"}));
  // Keys that fail to load do not undo the set-up: the context exists, and hasErrors() or the
  // entries must be checked besides isRnpInitialized().
  EXPECT_TRUE(km.isRnpInitialized());

  // Without keys the context still decrypts password messages.
  KeTempDir dir;
  // decryptToString() takes no password and uses the manager's own, so the message has to be
  // encrypted with password_.
  std::string sym = encryptWithPassword(password_, "ohne Schl\xfcssel", dir);
  log = km.initializeRnpWithoutKeys(true);
  EXPECT_EQ(log.count(), 0u);
  std::string text;
  EXPECT_EQ(km.decryptToString(sym, text).count(), 0u);
  EXPECT_EQ(text, "ohne Schl\xfcssel");
}

TEST(PortalSha256Hex, MatchesSha256sum) {
  KeTempDir dir;
  std::string big(1 << 20, '\0');
  // The product alone would repeat every 256 bytes. The shifted index changes the pattern every
  // 512 bytes: index 0 gives 0 and index 512 gives 1, so swapped or skipped blocks change the
  // digest.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) ^ (i >> 9));
  // The literal is split after \xfc because the following f is a hex digit and would be read as
  // part of the escape.
  for (const std::string &text : {std::string(), std::string("Pr\xfc" "fziffer \xe4\xf6\xdf"), big}) {
    ke_write_file(dir.file("in"), text);
    std::string out;
    ASSERT_EQ(ke_run("sha256sum " + quote(dir.file("in")), &out), 0);
    bool ok = false;
    // sha256sum prints the digest as 64 hex digits followed by the file name, which is cut off
    // here.
    EXPECT_EQ(portalSha256Hex(text, &ok), out.substr(0, 64));
    EXPECT_TRUE(ok);
  }
  // The pointer for the result flag may be null; the digest is returned all the same.
  EXPECT_EQ(portalSha256Hex("", nullptr),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}
