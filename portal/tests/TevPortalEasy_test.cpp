// The retrieval front end against the portal stand-in: login once, the
// documents of a company through every role key, byte for byte, and what
// happens to entries that cannot be delivered.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PortalTestSupport.h"
#include "TevPortalDocument.h"
#include "TevPortalDocumentList.h"
#include "TevPortalEasy.h"
#include "TevPortalKeyValuesList.h"
#include "portalLatin1ToUtf8.h"
#include "ke_tempdir.h"

using namespace portaltest;

namespace {

// Pointer and size are both passed, so NUL bytes inside a document take part in the comparison
// instead of ending it.
std::string bytes(const TevPortalDocument &d) {
  return std::string(reinterpret_cast<const char *>(d.data()), d.size());
}

// Keeps the list's order and its repeats, so one comparison also catches a reordered or doubled
// document.
std::vector<int32_t> dids(const TevPortalDocumentList &list) {
  std::vector<int32_t> out;
  for (const TevPortalDocument *d : list) out.push_back(d->did());
  return out;
}

// GoogleTest builds this fixture anew for each test, so the users, documents and faults a test
// sets on portal_ go away with it.
class PortalEasy : public ::testing::Test {
 protected:
  void SetUp() override {
    portal_ = standIn();
    // A fatal failure in SetUp() keeps the test body from running, which is why the tests use
    // portal_ without checking it.
    ASSERT_TRUE(portal_);
  }
  // Logs in, then empties the log and the recorded requests, so a test counts only what it causes
  // itself. The checks are EXPECT and not ASSERT because GoogleTest's fatal assertions need a
  // function that returns void.
  std::unique_ptr<TevPortalEasy> loggedIn(const std::string &user = "kesa") {
    auto easy = std::make_unique<TevPortalEasy>(config(portal_->url(), user), false);
    // Starts at -1 so that the 0 checked below must have been written by login().
    int32_t code = -1;
    EXPECT_TRUE(easy->login(&code)) << easy->log().toString("\n");
    EXPECT_EQ(code, 0);
    easy->log().clear();
    portal_->clearRequests();
    return easy;
  }

  std::unique_ptr<KePortalStandIn> portal_;
};

}  // namespace

TEST_F(PortalEasy, DocumentsThroughBothRoleKeys) {
  auto easy = loggedIn();
  std::vector<int32_t> undelivered;
  // The caller owns the returned list. The minimum of 2 leaves out document 1 of the same company.
  std::unique_ptr<TevPortalDocumentList> list(easy->getDocuments(kFkn, "KE2", 2, &undelivered));
  EXPECT_EQ(easy->log().countErrors(), 0u) << easy->log().toString("\n");
  EXPECT_TRUE(undelivered.empty());
  // two role keys of the company: each document comes once per key
  EXPECT_EQ(dids(*list), (std::vector<int32_t>{2, 3, 4, 2, 3, 4}));
  std::vector<KePortalDocument> fixtures = documents();
  for (const TevPortalDocument *d : *list) {
    // Document n stands at index n - 1, so did 2 is fixtures[1]. This needs documents() to number
    // its entries from 1 without gaps.
    const KePortalDocument &f = fixtures[static_cast<size_t>(d->did() - 1)];
    EXPECT_EQ(d->size(), f.data.size());
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message, which
    // then shows only the did.
    EXPECT_TRUE(bytes(*d) == f.data) << d->did();
    EXPECT_EQ(d->fname(), f.fname);
    EXPECT_EQ(d->title(), f.title);
    EXPECT_EQ(d->mimeType(), f.mime);
    EXPECT_EQ(d->fkn(), kFkn);
    EXPECT_EQ(d->afn(), f.afn);
    EXPECT_EQ(d->suffix(), "KE2");
    EXPECT_EQ(d->created(), f.created);
  }
  // per key: orders, key ring, then one getDoc per document, signed by that role
  auto requests = portal_->requests();
  // Joining command and role in one string lets a single comparison check both the order of the
  // requests and who signed them.
  std::vector<std::string> cmds;
  for (const KePortalRequest &r : requests) cmds.push_back(r.cmd + ":" + r.urid);
  EXPECT_EQ(cmds, (std::vector<std::string>{
                      "getAfnsForFkn:role3", "getKeyring:role3", "getDoc:role3", "getDoc:role3",
                      "getDoc:role3", "getAfnsForFkn:role4", "getKeyring:role4", "getDoc:role4",
                      "getDoc:role4", "getDoc:role4"}));
  // Index 1 is the first role's getKeyring. The suffix and the minimum did travel in the request
  // itself.
  EXPECT_NE(requests[1].json.find("\"suffixes\": [\"KE2\"], \"min_did\": 2"), std::string::npos)
      << requests[1].json;

  // a second login on the same front end is refused without a request
  int32_t code = -1;
  EXPECT_FALSE(easy->login(&code));
  // Must be fatal: with an empty log, count() - 1 below would not be a usable index.
  ASSERT_GE(easy->log().count(), 1u);
  TevPortalLogEntry last = easy->log().at(easy->log().count() - 1);
  EXPECT_EQ(last.level(), -10);
  EXPECT_EQ(last.message(), "Login");
  EXPECT_EQ(last.detail(), "You are already logged in");
  // The copy in requests was taken before the second login, so equal counts show that nothing more
  // was sent.
  EXPECT_EQ(portal_->requestCount(), requests.size());
  EXPECT_TRUE(easy->isLoggedIn());
}

TEST_F(PortalEasy, GermanUserLogsIn) {
  portal_->addUser("J\xc3\xbcrgen", kePortalFixturePassword());
  KePortalRole role = kePortalFixtureRole("role3", 4712);
  role.name = "lohnbuero";
  portal_->addRole("J\xc3\xbcrgen", role);
  auto easy = loggedIn("Jürgen");
  EXPECT_TRUE(easy->isLoggedIn());
  // The minimum of 0 excludes nothing. Document 6 is the only KE2 document this company has, while
  // the other tests work on kFkn.
  std::unique_ptr<TevPortalDocumentList> list(easy->getDocuments(4712, "KE2", 0));
  EXPECT_EQ(dids(*list), std::vector<int32_t>{6});
  // Each Latin-1 byte from 0x80 up becomes two bytes: 0xfc gives 0xc0 | (0xfc >> 6) = 0xc3 and
  // 0x80 | (0xfc & 0x3f) = 0xbc. ASCII letters stay as they are.
  EXPECT_EQ(portalLatin1ToUtf8("J\xfcrgen \xdf\xe4"), "J\xc3\xbcrgen \xc3\x9f\xc3\xa4");
}

TEST_F(PortalEasy, FailedLoginMayBeRepeatedAndNoLoginFindsNothing) {
  TevPortalEasy easy(config(portal_->url()), true);
  // Without a login the result is an empty list and not null, and neither a log entry nor a
  // request results.
  std::unique_ptr<TevPortalDocumentList> none(easy.getDocuments(kFkn, "KE2", 0));
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(easy.log().count(), 0u);
  EXPECT_EQ(portal_->requestCount(), 0u);

  KePortalFaults f;
  // Only this command gets the status 500; the other commands are answered as usual.
  f.onlyCmd = "challengeSolve";
  f.status = 500;
  portal_->setFaults(f);
  int32_t code = -1;
  EXPECT_FALSE(easy.login(&code));
  EXPECT_FALSE(easy.isLoggedIn());
  EXPECT_TRUE(easy.protocol().log().hasEntries() == false);  // moved into the front end's log
  EXPECT_TRUE(hasEntry(easy.log(), -7, "Header status code/Header response code != 200, received"));
  // the secret keys of the refused answer are not in the log
  EXPECT_EQ(easy.log().toString("\n").find("PGP"), std::string::npos);
  portal_->setFaults(KePortalFaults());
  // A failed attempt leaves the object logged out, so the same front end may try again. Only a
  // login after a successful one is refused.
  EXPECT_TRUE(easy.login(&code));
  EXPECT_NE(easy.simpleLogEntries().toString("\n").find("Started login"), std::string::npos);
}

TEST_F(PortalEasy, KeyRingNamesAndDocumentFields) {
  // One variable is changed and added three times, so a field keeps its last value until it is set
  // again: 12 and 13 send their did as a string, 14 as a number and with afn 0.
  KePortalDocument d = documents()[0];
  d.did = 12;
  d.keyringName = "12ab";  // digits then letters: document 12
  d.didAsString = true;
  portal_->addDocument(d);
  d.did = 13;
  d.keyringName = "x13";  // no number: skipped without a request
  portal_->addDocument(d);
  d.did = 14;
  d.keyringName = "";
  d.didAsString = false;
  d.afn = 0;
  portal_->addDocument(d);
  auto easy = loggedIn();
  // One role key remains for the company, so each document comes once and not twice.
  easy->keyManager().removeKey("role4");
  // The minimum of 12 shuts out the company's standard documents and leaves the ones added above.
  std::unique_ptr<TevPortalDocumentList> list(easy->getDocuments(kFkn, "KE2", 12));
  EXPECT_EQ(dids(*list), (std::vector<int32_t>{12, 14})) << easy->log().toString("\n");
  EXPECT_EQ(list->at(1)->afn(), -1);  // afn 0 leaves the default
  int getDocs = 0;
  // The comparison yields 0 or 1, so the sum counts the getDoc requests: one for 12, one for 14,
  // none for "x13".
  for (const KePortalRequest &r : portal_->requests()) getDocs += r.cmd == "getDoc";
  EXPECT_EQ(getDocs, 2);

  // an answer without "did"
  KePortalFaults f;
  f.onlyCmd = "getDoc";
  f.omit = {"did", "fkn"};
  portal_->setFaults(f);
  // reset() frees the previous list. The minimum of 14 leaves a single document, so list->at(0) is
  // unambiguous.
  list.reset(easy->getDocuments(kFkn, "KE2", 14));
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->at(0)->did(), -1);
  EXPECT_EQ(list->at(0)->fkn(), kFkn);  // from the key-ring entry
  EXPECT_EQ(list->at(0)->toString("|"),
            "Document ID: -1|Filename: doc1.ke2|Title: Dokument 1|MimeType: application/x-ke2|"
            "Size: 1000|FKN: 4711|AFN: -1|Suffix: KE2|Created: 2025-02-01 10:00:00");
}

TEST_F(PortalEasy, UndeliverableEntries) {
  auto easy = loggedIn();
  easy->keyManager().removeKey("role4");
  struct Case {
    const char *name;
    KePortalFaults faults;
    std::vector<int32_t> documents;  // returned, with their sizes checked below
    bool withData;
    const char *entry;
  };
  KePortalFaults keyEnc, dataEnc, docFails;
  keyEnc.badKeyEnc = true;
  dataEnc.badDataEnc = true;
  docFails.onlyCmd = "getDoc";
  docFails.status = 500;
  std::vector<Case> cases = {{"key_enc", keyEnc, {}, false, "RNP error"},
                             {"data_enc", dataEnc, {1, 2}, false, "RNP error"},
                             {"getDoc", docFails, {}, false, "File not found"}};
  // The log is emptied at the start of each round, so an entry found in it belongs to that case.
  // After the loop it holds the entries of the last case, getDoc, which the order checks below
  // rely on.
  for (const Case &c : cases) {
    portal_->setFaults(c.faults);
    easy->log().clear();
    std::vector<int32_t> undelivered;
    std::unique_ptr<TevPortalDocumentList> list(easy->getDocuments(kFkn, "KE2", 0, &undelivered));
    std::vector<int32_t> got;
    for (const TevPortalDocument *d : *list) {
      got.push_back(d->did());
      EXPECT_EQ(d->size(), 0u) << c.name;
      EXPECT_NE(d->toString("|").find("|Size: 0|"), std::string::npos);
    }
    // With bad data the documents still come back, with their fields but size 0, and are reported
    // as undelivered as well. In the other two cases the list stays empty.
    if (std::string(c.name) == "data_enc") {
      EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 3, 4})) << c.name;
    } else {
      EXPECT_TRUE(got.empty()) << c.name;
    }
    EXPECT_EQ(undelivered, (std::vector<int32_t>{1, 2, 3, 4})) << c.name;
    // The level tells the cause apart: -7 for the refused request, -8 for a failed decryption.
    EXPECT_TRUE(hasEntry(easy->log(), c.name == std::string("getDoc") ? -7 : -8, c.entry))
        << c.name << "\n" << easy->log().toString("\n");
  }
  // the entries of the walk come first, the protocol's (the refused getDoc) after them
  const auto &entries = easy->log().entries();
  // Gives the index of the first entry with this message, or entries.size() when there is none.
  auto first = [&](const std::string &message) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].message() == message) return i;
    return entries.size();
  };
  EXPECT_EQ(first("File not found"), 0u);
  EXPECT_LT(first("File not found"), first("Header status code/Header response code != 200"));
  // Shows that the message is really there. If it were missing, first() would return
  // entries.size() and the check before this one would pass all the same.
  EXPECT_LT(first("Header status code/Header response code != 200"), entries.size());
}

// A key ring long enough to be fetched by several workers: every document
// once, in the key ring's order, byte for byte; the entries that cannot be
// delivered are named in that order too, and the log says each of them once.
TEST_F(PortalEasy, LongKeyRingInOrder) {
  std::vector<KePortalDocument> added;
  std::vector<int32_t> expected, missing;
  for (int32_t did = 101; did <= 160; ++did) {
    KePortalDocument d;
    d.did = did;
    d.fkn = kFkn;
    d.afn = 10 + did % 3;
    d.fname = "doc" + std::to_string(did) + ".ke2";
    // The size grows with the did, from 907 bytes for 101 to 1320 for 160, so no two documents are
    // equally long and a mix-up shows.
    d.data = kePortalDocumentBytes(did, 200 + static_cast<size_t>(did) * 7);
    // Hits 108, 117, 126, 135, 144 and 153. Six entries thus name documents such as 9108, and 54
    // can be delivered.
    if (did % 9 == 0) {
      d.keyringName = std::to_string(did + 9000);  // getDoc of a document the portal lacks
      missing.push_back(did + 9000);
    } else {
      expected.push_back(did);
    }
    portal_->addDocument(d);
    added.push_back(d);
  }
  auto easy = loggedIn();
  easy->keyManager().removeKey("role4");
  std::vector<int32_t> undelivered;
  std::unique_ptr<TevPortalDocumentList> list(easy->getDocuments(kFkn, "KE2", 101, &undelivered));
  EXPECT_EQ(dids(*list), expected);
  EXPECT_EQ(undelivered, missing);
  // added holds all 60 documents, the renamed ones too, so did - 101 is the right index: 110 is
  // added[9].
  for (const TevPortalDocument *d : *list)
    EXPECT_TRUE(bytes(*d) == added[static_cast<size_t>(d->did() - 101)].data) << d->did();
  size_t notFound = 0;
  for (const TevPortalLogEntry &e : easy->log().entries())
    notFound += e.message() == "File not found";
  EXPECT_EQ(notFound, missing.size()) << easy->log().toString("\n");
  int getDocs = 0;
  for (const KePortalRequest &r : portal_->requests()) getDocs += r.cmd == "getDoc";
  // 54 delivered and 6 refused: every entry is requested exactly once and none is tried again.
  EXPECT_EQ(getDocs, 60);
}

TEST_F(PortalEasy, FilteringOverload) {
  auto easy = loggedIn();
  easy->keyManager().removeKey("role4");
  std::vector<TevPortalKeyValuesList *> afnLists;
  std::unique_ptr<TevPortalDocumentList> list(
      easy->getDocuments(kFkn, "did", "2", false, false, &afnLists, false));
  EXPECT_EQ(dids(*list), std::vector<int32_t>{2});
  ASSERT_EQ(afnLists.size(), 1u);
  EXPECT_EQ(afnLists[0]->names(), (std::vector<std::string>{"10", "20"}));
  // The lists in afnLists belong to the caller. Clearing the vector afterwards keeps deleted
  // pointers out of the later call that fills it again.
  for (auto *l : afnLists) delete l;
  afnLists.clear();
  EXPECT_EQ(easy->protocol().log().count(), 0u);  // moved

  list.reset(easy->getDocuments(kFkn, "afn", "20", false, false, nullptr, false));
  EXPECT_EQ(dids(*list), (std::vector<int32_t>{4, 5}));  // no suffix sent: every suffix
  // With both flags set, the fragment "pd" is enough to select document 5.
  list.reset(easy->getDocuments(kFkn, "suffix", "pd", true, true, nullptr, false));
  EXPECT_EQ(dids(*list), std::vector<int32_t>{5});

  portal_->clearRequests();
  // With the last argument true the call stops after the AFN lists: afnLists is filled, no
  // document is fetched and only one request goes out.
  list.reset(easy->getDocuments(kFkn, "", "", false, false, &afnLists, true));
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(afnLists.size(), 1u);
  for (auto *l : afnLists) delete l;
  EXPECT_EQ(portal_->requestCount(), 1u);
}

TEST(TevPortalDocumentFile, SaveToFile) {
  KeTempDir dir;
  std::string data = kePortalDocumentBytes(7, 3000);
  auto *buf = new uint8_t[data.size()];
  std::copy(data.begin(), data.end(), buf);
  TevPortalDocument d(buf, static_cast<uint32_t>(data.size()));
  EXPECT_TRUE(d.saveToFile(dir.file("a.ke2")));
  EXPECT_TRUE(ke_read_file(dir.file("a.ke2")) == data);
  // The target already exists here, and its old contents must be replaced completely.
  ke_write_file(dir.file("b.ke2"), "old contents");
  EXPECT_TRUE(d.saveToFile(dir.file("b.ke2")));
  EXPECT_TRUE(ke_read_file(dir.file("b.ke2")) == data);
  // Saving does not create missing folders; it returns false and leaves the disk as it was.
  EXPECT_FALSE(d.saveToFile(dir.file("missing/a.ke2")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  // A document without data is no error: saving succeeds and leaves a file of 0 bytes.
  EXPECT_TRUE(TevPortalDocument().saveToFile(dir.file("empty")));
  EXPECT_EQ(std::filesystem::file_size(dir.file("empty")), 0u);
  EXPECT_EQ(TevPortalDocument().toString(", "),
            "Document ID: -1, Filename: , Title: , MimeType: , Size: 0, FKN: -1, AFN: -1, "
            "Suffix: , Created: ");
}
