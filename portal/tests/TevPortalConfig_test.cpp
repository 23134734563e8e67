// Connection settings, the session context and the masked text forms.

#include <string>

#include <gtest/gtest.h>

#include "TevPortal.h"
#include "TevPortalConfig.h"
#include "TevPortalKey.h"
#include "TevPortalKeyManager.h"

TEST(TevPortalConfig, HostFromUrl) {
  struct Case {
    const char *url, *host;
  } cases[] = {
      {"https://portal.example/api", "portal.example"},
      {"http://portal.example:8443/a/b", "portal.example:8443"},
      {"https://portal.example", "portal.example"},
      {"https://", ""},
      {"ftp://portal.example/api", ""},
      {"portal.example/api", ""},
      {"HTTPS://portal.example/api", ""},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(TevPortalConfig::hostFromUrl(c.url), c.host) << c.url;
}

// A host that is given wins over the URL. An empty one, passed to the constructor or to setHost,
// asks for the host to be derived from the URL in force.
TEST(TevPortalConfig, HostTakenFromUrlOnlyWhenEmpty) {
  TevPortalConfig derived(16, "https://portal.example:444/api", "");
  EXPECT_EQ(derived.host(), "portal.example:444");
  TevPortalConfig kept(16, "https://portal.example/api", "other.example");
  EXPECT_EQ(kept.host(), "other.example");
  kept.setUrl("http://third.example/api");
  kept.setHost("");
  EXPECT_EQ(kept.host(), "third.example");
  // A value record: a copy is independent.
  TevPortalConfig copy = kept;
  // These calls change the copy's nested records through its getters; kept must not see them, so
  // the two may share no state.
  copy.credentials().setPassword("x");
  copy.ssl().set("/etc/ca.pem", true);
  EXPECT_EQ(kept.credentials().password(), "");
  EXPECT_FALSE(kept.ssl().use());
  EXPECT_TRUE(copy.ssl().use());
}

// The mask is eight asterisks for "x" as for "geheim", so it does not give away the length. An
// empty secret stays empty even when masked, which shows that none is set.
TEST(TevPortalConfig, MaskedTextForms) {
  struct Case {
    const char *password;
    bool show;
    const char *shown;
  } cases[] = {
      {"geheim", false, "********"},
      {"x", false, "********"},
      {"", false, ""},
      {"geheim", true, "geheim"},
      {"", true, ""},
  };
  for (const Case &c : cases) {
    std::string p = c.shown;
    EXPECT_EQ(TevPortalCredentials("kim", c.password).toString(c.show),
              "Username: kim, Password: " + p);
    EXPECT_EQ(TevPortalProxy(true, "proxy:3128", "pu", c.password).toString(c.show),
              "Use: yes, Proxy: proxy:3128, Username: pu, Password: " + p);
    EXPECT_EQ(TevPortalKey("role", "4711", c.password, "PUB").toString(c.show, "; "),
              "Description: role; Data: 4711; Private key: " + p + "; Public key: PUB");
  }
  EXPECT_EQ(TevPortalProxy().toString(false), "Use: no, Proxy: , Username: , Password: ");
  EXPECT_EQ(TevPortalSsl("/etc/ca.pem", true).toString(), "Use: yes, CA certificate: /etc/ca.pem");
  EXPECT_EQ(TevPortalSsl().toString(), "Use: no, CA certificate: ");

  TevPortalConfig cfg(16, "https://portal.example/api", "");
  cfg.setCredentials("kim", "pw1");
  cfg.setProxy(true, "proxy:3128", "pu", "pw2");
  cfg.ssl().set("/ca.pem", true);
  // The separator stands between the fields and not after the last one. The host was derived from
  // the URL.
  EXPECT_EQ(cfg.toString("\n", false),
            "Version: 16\nUrl: https://portal.example/api\nHost: portal.example\n"
            "Credentials: Username: kim, Password: ********\n"
            "Proxy: Use: yes, Proxy: proxy:3128, Username: pu, Password: ********\n"
            "SSL: Use: yes, CA certificate: /ca.pem");
  std::string shown = cfg.toString("|", true);
  // With the separator in the searched text, the check also proves that nothing follows the
  // password in its field.
  EXPECT_NE(shown.find("Password: pw1|"), std::string::npos);
  EXPECT_NE(shown.find("Password: pw2|"), std::string::npos);

  TevPortalKeyManager km("secret");
  km.addKey(TevPortalKey("r1", "100", "PRIV1", "PUB1"));
  km.addKey(TevPortalKey("r2", "200", "", "PUB2"));
  // No separator follows the manager's own password, so the first key's text joins it directly,
  // while each key ends with one.
  EXPECT_EQ(km.toString(false, false, "\n", ", "),
            "Password: ********Description: r1, Data: 100, Private key: ********, Public key: "
            "PUB1\nDescription: r2, Data: 200, Private key: , Public key: PUB2\n");
  std::string all = km.toString(true, true, "\n", ", ");
  // 16 is the length of "Password: " (10) plus "secret" (6).
  EXPECT_EQ(all.substr(0, 16), "Password: secret");
  EXPECT_NE(all.find("Private key: PRIV1"), std::string::npos);
  EXPECT_EQ(TevPortalKeyManager("").toString(false, false, "\n", ", "), "Password: ");
}

TEST(TevPortal, SimpleLogOnlyWhenSwitchedOn) {
  TevPortal portal(TevPortalConfig(16, "https://portal.example/api", ""));
  EXPECT_FALSE(portal.isSimpleLogEnabled());
  EXPECT_EQ(portal.config().host(), "portal.example");
  TevPortalLog other;
  other.add(4, "m", "d", 0, TEV_PORTAL_HERE("T::x()"));
  // While the switch is off, entries are dropped and not kept for later: the same two calls are
  // repeated below, and the count is then 2, not 4.
  portal.simpleLog("Connection", "created", 4);
  portal.appendSimpleLog(other);
  EXPECT_EQ(portal.simpleLogEntries().count(), 0u);
  portal.setSimpleLogEnabled(true);
  portal.simpleLog("Connection", "created", 4);
  portal.appendSimpleLog(other);
  ASSERT_EQ(portal.simpleLogEntries().count(), 2u);
  // Appending leaves the source log as it was.
  EXPECT_EQ(other.count(), 1u);
  // The entry names simpleLog itself as its place, not the caller. The line is only checked to be
  // positive, so that edits in TevPortal.cpp do not break the test.
  TevPortalLogEntry e = portal.simpleLogEntries().at(0);
  EXPECT_EQ(e.function(), "TevPortal::simpleLog");
  EXPECT_EQ(e.file(), "TevPortal.cpp");
  EXPECT_GT(e.line(), 0);
  EXPECT_EQ(e.level(), 4);
  EXPECT_EQ(e.message() + " " + e.detail(), "Connection created");
}
