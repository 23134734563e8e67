// The command protocol against the portal stand-in: ping, login with its
// challenge, the three signed data commands and their refusals.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PortalTestSupport.h"
#include "TevPortal.h"
#include "TevPortalKeyManager.h"
#include "TevPortalKeyValues.h"
#include "TevPortalKeyValuesList.h"
#include "TevPortalProtocol.h"
#include "ke_tempdir.h"

using namespace portaltest;

namespace {

class PortalProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    portal_ = standIn();
    ASSERT_TRUE(portal_);
    context_ = std::make_unique<TevPortal>(config(portal_->url()));
    protocol_ = std::make_unique<TevPortalProtocol>(context_.get());
    keys_ = std::make_unique<TevPortalKeyManager>(kePortalFixturePassword());
  }
  // Logs in and chooses the key at index.
  void loginAndChoose(int index) {
    int32_t code = -1;
    ASSERT_TRUE(protocol_->login(keys_.get(), &code)) << protocol_->log().toString("\n");
    bool found = false;
    TevPortalLog log = keys_->initializeRnpByIndex(index, &found, true, true);
    ASSERT_TRUE(found);
    ASSERT_FALSE(log.hasErrors()) << log.toString("\n");
    protocol_->clearLog();
    portal_->clearRequests();
  }

  std::unique_ptr<KePortalStandIn> portal_;
  std::unique_ptr<TevPortal> context_;
  std::unique_ptr<TevPortalProtocol> protocol_;
  std::unique_ptr<TevPortalKeyManager> keys_;
};

}  // namespace

TEST_F(PortalProtocol, PingAnswers) {
  int32_t code = -1;
  EXPECT_TRUE(protocol_->ping("Hello Portal", &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(protocol_->log().count(), 0u);
  // no pong: false, and the protocol's log shows only what the transport logged
  portal_->setAnswer("ping", "{\"ping\": \"Hello Portal\"}");
  EXPECT_FALSE(protocol_->ping("Hello Portal", &code));
  EXPECT_EQ(protocol_->log().count(), 0u);
  // a pong that differs in case
  portal_->setAnswer("ping", "{\"pong\": \"hello portal\"}");
  EXPECT_FALSE(protocol_->ping("Hello Portal", &code));
  EXPECT_EQ(code, 0);
  // the simple log, when on
  context_->setSimpleLogEnabled(true);
  protocol_->ping("x", &code);
  std::string simple = context_->simpleLogEntries().toString("\n");
  for (const char *line : {"Started ping", "Initialized TevPortalConnection",
                           "Deinitialized TevPortalConnection", "Received message", "Ended ping"})
    EXPECT_NE(simple.find(line), std::string::npos) << line;
}

TEST_F(PortalProtocol, LoginStoresRoleKeys) {
  int32_t code = -1;
  context_->setSimpleLogEnabled(true);
  EXPECT_TRUE(protocol_->login(keys_.get(), &code)) << protocol_->log().toString("\n");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(keys_->keyCount(), 2);
  bool found = false;
  TevPortalKey k = keys_->keyAt(0, &found);
  EXPECT_EQ(k.description(), "role3");
  EXPECT_EQ(k.data(), "4711");
  EXPECT_EQ(k.privateKey(), kePortalFixtureRole("role3", 0).secretKey);
  EXPECT_EQ(k.publicKey(), kePortalFixtureRole("role3", 0).publicKey);
  auto requests = portal_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "data={\"cmd\": \"challengeMe\", \"login\": \"kesa\", \"v\": 16}");
  EXPECT_EQ(requests[1].body.rfind(
                "data={\"cmd\": \"challengeSolve\", \"login\": \"kesa\", \"v\": 16, "
                "\"token\": \"\", \"solution\": \"",
                0),
            0u);
  // no key material in any log
  std::string logs = protocol_->log().toString("\n") + context_->simpleLogEntries().toString("\n");
  EXPECT_EQ(logs.find("PGP"), std::string::npos);
}

TEST_F(PortalProtocol, LoginRefusalsAndAnswerGaps) {
  int32_t code = -1;
  // a wrong password: the portal refuses the solution
  TevPortalConfig wrong = config(portal_->url());
  wrong.setCredentials("kesa", "not the password");
  TevPortal wrongContext(wrong);
  TevPortalProtocol wrongProtocol(&wrongContext);
  EXPECT_FALSE(wrongProtocol.login(keys_.get(), &code));
  EXPECT_TRUE(hasEntry(wrongProtocol.log(), -7, "Header status code/Header response code != 200"));
  EXPECT_EQ(keys_->keyCount(), 0);
  EXPECT_EQ(portal_->requests().back().status, 403);

  // no chall: false, one entry, no second request
  portal_->clearRequests();
  KePortalFaults f;
  f.onlyCmd = "challengeMe";
  f.omit = {"chall"};
  portal_->setFaults(f);
  EXPECT_FALSE(protocol_->login(keys_.get(), &code));
  ASSERT_EQ(protocol_->log().count(), 1u);
  EXPECT_EQ(protocol_->log().at(0).level(), -4);
  EXPECT_EQ(protocol_->log().at(0).message(), "Could not convert chall");
  EXPECT_EQ(protocol_->log().at(0).function(), "TevPortalProtocol::login()");
  EXPECT_EQ(portal_->requestCount(), 1u);

  // a role without fkn is stored with "0"
  protocol_->clearLog();
  f.onlyCmd = "challengeSolve";
  f.omit = {"fkn"};
  portal_->setFaults(f);
  EXPECT_TRUE(protocol_->login(keys_.get(), &code));
  EXPECT_EQ(protocol_->log().countErrors(), 2u);
  EXPECT_TRUE(hasEntry(protocol_->log(), -4, "Could not fetch fkn"));
  EXPECT_EQ(protocol_->log().at(0).detail(), "kesa/roles");
  EXPECT_EQ(keys_->keyAt(0, nullptr).data(), "0");
  EXPECT_EQ(keys_->keyCount(), 2);
}

TEST_F(PortalProtocol, UsersWithoutRolesAndTwinRoles) {
  int32_t code = -1;
  portal_->addUser("leer", kePortalFixturePassword(), false);
  TevPortalConfig c = config(portal_->url(), "leer");
  TevPortal context(c);
  TevPortalProtocol protocol(&context);
  EXPECT_TRUE(protocol.login(keys_.get(), &code));
  ASSERT_EQ(protocol.log().count(), 1u);
  EXPECT_EQ(protocol.log().at(0).level(), -6);
  EXPECT_EQ(protocol.log().at(0).message(), "Could not extract path (roles)");
  EXPECT_EQ(protocol.log().at(0).detail(), "leer/roles");
  EXPECT_EQ(keys_->keyCount(), 0);

  // two users with a role of the same name: the later one stays
  portal_->setAnswer("challengeSolve",
                     "{\"users\": {\"a\": {\"roles\": {\"r\": {\"pubkey\": \"P1\", \"privkey\": "
                     "\"S1\", \"fkn\": 1}}}, \"b\": {}, \"c\": {\"roles\": {\"r\": {\"pubkey\": "
                     "\"P2\", \"privkey\": \"S2\", \"fkn\": 2}}}}}");
  protocol_->clearLog();
  EXPECT_TRUE(protocol_->login(keys_.get(), &code));
  ASSERT_EQ(keys_->keyCount(), 1);
  EXPECT_EQ(keys_->keyAt(0, nullptr).publicKey(), "P2");
  EXPECT_EQ(keys_->keyAt(0, nullptr).data(), "2");
  ASSERT_EQ(protocol_->log().count(), 1u);
  EXPECT_EQ(protocol_->log().at(0).detail(), "b/roles");
}

TEST_F(PortalProtocol, GermanUserNameIsSentInUtf8) {
  portal_->addUser("J\xc3\xbcrgen", kePortalFixturePassword());
  portal_->addRole("J\xc3\xbcrgen", kePortalFixtureRole("role4", 4712));
  TevPortal context(config(portal_->url(), "Jürgen"));  // Latin-1, as the key ring holds it
  TevPortalProtocol protocol(&context);
  int32_t code = -1;
  EXPECT_TRUE(protocol.login(keys_.get(), &code)) << protocol.log().toString("\n");
  EXPECT_EQ(keys_->keyCount(), 1);
  EXPECT_NE(portal_->requests().at(0).body.find("\"login\": \"J\xc3\xbcrgen\""),
            std::string::npos);
}

TEST_F(PortalProtocol, DataCommands) {
  ASSERT_NO_FATAL_FAILURE(loginAndChoose(0));
  TevPortalKeyValuesList *afns = protocol_->getAfnsForFkn(keys_.get(), kFkn);
  ASSERT_NE(afns, nullptr) << protocol_->log().toString("\n");
  EXPECT_EQ(afns->name(), "auftraege");
  EXPECT_EQ(afns->names(), (std::vector<std::string>{"10", "20"}));
  delete afns;

  // getKeyring: extra members do not replace cmd, v or afns
  json_t *extra = json_pack("{ss, si, s[i], s[s], si}", "cmd", "evil", "v", 3, "afns", 99,
                            "suffixes", "KE2", "min_did", 2);
  TevPortalKeyValuesList *keyring = protocol_->getKeyring(keys_.get(), {10, 20}, extra);
  ASSERT_NE(keyring, nullptr) << protocol_->log().toString("\n");
  EXPECT_EQ(keyring->name(), "keyrings");
  EXPECT_EQ(keyring->names(), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(keyring->find("4")->get("afn")->intValue(), 20);
  EXPECT_EQ(keyring->find("4")->get("suffix")->text(), "KE2");
  delete keyring;
  std::string sent = portal_->requests().back().json;
  EXPECT_NE(sent.find("\"cmd\": \"getKeyring\""), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"v\": 16"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"afns\": [10, 20]"), std::string::npos) << sent;
  EXPECT_EQ(json_integer_value(json_object_get(extra, "v")), 3);  // the caller's object stays
  json_decref(extra);

  // an empty order list is sent as []
  keyring = protocol_->getKeyring(keys_.get(), {}, nullptr);
  ASSERT_NE(keyring, nullptr);
  EXPECT_EQ(keyring->size(), 0u);
  delete keyring;
  EXPECT_EQ(portal_->requests().back().json.find("\"afns\": []") != std::string::npos, true);

  TevPortalKeyValuesList *doc = protocol_->getDoc(keys_.get(), 2);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->name(), "2");
  ASSERT_EQ(doc->size(), 1u);
  EXPECT_EQ(doc->at(0)->get("fname")->text(), "doc2.ke2");
  delete doc;
  EXPECT_EQ(protocol_->log().countErrors(), 0u);
}

TEST_F(PortalProtocol, DataCommandFailures) {
  // no key in use: nothing sent
  EXPECT_EQ(protocol_->getKeyring(keys_.get(), {1}, nullptr), nullptr);
  ASSERT_EQ(protocol_->log().count(), 1u);
  EXPECT_EQ(protocol_->log().at(0).level(), -1);
  EXPECT_EQ(protocol_->log().at(0).detail(), "keyManager->getKeys() is NULL");
  EXPECT_EQ(portal_->requestCount(), 0u);

  ASSERT_NO_FATAL_FAILURE(loginAndChoose(0));
  // another company than the role's: the portal refuses
  EXPECT_EQ(protocol_->getAfnsForFkn(keys_.get(), 4712), nullptr);
  EXPECT_TRUE(hasEntry(protocol_->log(), -7, "Header status code/Header response code != 200"));
  EXPECT_FALSE(hasEntry(protocol_->log(), -3, "Extract auftraege"));
  // a key under the wrong role name: the signature is not the role's
  protocol_->clearLog();
  KePortalRole other = kePortalFixtureRole("role4", kFkn);
  TevPortalKeyManager impostor(kePortalFixturePassword());
  impostor.addKey(TevPortalKey("role3", "4711", other.secretKey, other.publicKey));
  bool found = false;
  impostor.initializeRnpByIndex(0, &found, true, true);
  EXPECT_EQ(protocol_->getDoc(&impostor, 1), nullptr);
  EXPECT_EQ(portal_->requests().back().status, 403);
  EXPECT_TRUE(hasEntry(protocol_->log(), -3, "Extract doc(ument)"));
  // a wrong protocol version
  TevPortalConfig v15 = config(portal_->url());
  v15.setVersion(15);
  TevPortal oldContext(v15);
  TevPortalProtocol oldProtocol(&oldContext);
  EXPECT_EQ(oldProtocol.getAfnsForFkn(keys_.get(), kFkn), nullptr);
  EXPECT_EQ(portal_->requests().back().status, 403);

  // answers without the members read
  KePortalFaults f;
  struct {
    const char *cmd, *member, *entry;
  } gaps[] = {{"getKeyring", "login", "Extract login"},
              {"getKeyring", "keyring", "Extract keyrings"},
              {"getAfnsForFkn", "auftraege", "Extract auftraege"}};
  for (const auto &gap : gaps) {
    f.onlyCmd = gap.cmd;
    f.omit = {gap.member};
    portal_->setFaults(f);
    protocol_->clearLog();
    TevPortalKeyValuesList *list = std::string(gap.cmd) == "getKeyring"
                                       ? protocol_->getKeyring(keys_.get(), {10}, nullptr)
                                       : protocol_->getAfnsForFkn(keys_.get(), kFkn);
    EXPECT_EQ(list, nullptr) << gap.member;
    ASSERT_EQ(protocol_->log().count(), 1u) << protocol_->log().toString("\n");
    EXPECT_EQ(protocol_->log().at(0).level(), -3);
    EXPECT_EQ(protocol_->log().at(0).message(), gap.entry);
  }
  portal_->setFaults(KePortalFaults());

  // after a transport error: getDoc adds its own entry, getAfnsForFkn none
  portal_->stop();
  protocol_->clearLog();
  EXPECT_EQ(protocol_->getDoc(keys_.get(), 1), nullptr);
  EXPECT_TRUE(hasEntry(protocol_->log(), -2, "CURL error"));
  EXPECT_TRUE(hasEntry(protocol_->log(), -3, "Extract doc(ument)"));
  protocol_->clearLog();
  EXPECT_EQ(protocol_->getAfnsForFkn(keys_.get(), kFkn), nullptr);
  ASSERT_EQ(protocol_->log().count(), 2u);
  EXPECT_EQ(protocol_->log().at(1).message(), "CURL error");
}

TEST(TevPortalProtocolChallenge, SolutionDigest) {
  bool ok1 = false, ok2 = false;
  std::string s = TevPortalProtocol::solveChallenge("pw", "salt", "chall", &ok1, &ok2);
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
  // sha256("chall:" + sha256("salt:pw")) as sha256sum gives it
  std::string out;
  ASSERT_EQ(ke_run("printf 'chall:%s' $(printf 'salt:pw' | sha256sum | cut -c1-64) | sha256sum",
                   &out),
            0);
  EXPECT_EQ(s, out.substr(0, 64));
}
