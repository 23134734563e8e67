// The transport: form and header layout, the code texts, the exchange record,
// and posts against the portal stand-in: bytes on the wire (through a
// recording relay), status and Content-Type checks, answer bodies with NUL
// bytes and in chunks, HTTPS with a test CA, refusals and time-outs.

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeTcpRecorder.h"
#include "PortalTestSupport.h"
#include "TevPortal.h"
#include "TevPortalConnection.h"
#include "TevPortalForm.h"
#include "TevPortalKeyManager.h"
#include "TevPortalKeyValuesList.h"
#include "TevPortalMessage.h"
#include "TevPortalProtocol.h"
#include "ke_tempdir.h"
#include "ke_test_ca.h"

using namespace portaltest;

namespace {

// Splits at each end mark and keeps the rest as a last element, so "a\r\nb\r\n" gives "a", "b" and
// "". The checks that count from the end of the body's lines rely on that trailing empty element.
std::vector<std::string> lines(const std::string &text, const std::string &end = "\r\n") {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
    out.push_back(text.substr(start, at - start));
  out.push_back(text.substr(start));
  return out;
}

// 29 dashes, then 30 decimal digits.
bool isBoundary(const std::string &b) {
  // The size is tested first: it keeps position 29 in range and fixes the number of digits at 59 -
  // 29 = 30.
  if (b.size() != 59 || b.compare(0, 29, std::string(29, '-')) != 0) return false;
  return b.find_first_not_of("0123456789", 29) == std::string::npos;
}

// Takes over the list: the texts are copied, then the whole list is freed, so the caller must not
// use it again.
std::vector<std::string> headerList(curl_slist *list) {
  std::vector<std::string> out;
  for (curl_slist *l = list; l; l = l->next) out.push_back(l->data);
  curl_slist_free_all(list);
  return out;
}

// A key manager with role1's keys in use.
std::unique_ptr<TevPortalKeyManager> role1Keys() {
  auto km = std::make_unique<TevPortalKeyManager>(kePortalFixturePassword());
  KePortalRole r = kePortalFixtureRole("role1", kFkn);
  // The only key, hence index 0 in the call below.
  km->addKey(TevPortalKey("role1", "4711", r.secretKey, r.publicKey));
  bool found = false;
  TevPortalLog log = km->initializeRnpByIndex(0, &found, true, true);
  // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_FALSE(log.hasErrors()) << log.toString("\n");
  return km;
}

// Posts a ping through a fresh portal context; the log of the exchange.
TevPortalLog pingExchange(const TevPortalConfig &cfg, TevPortalMessage &message, int *code) {
  // The portal context ends with this call, while the message belongs to the caller, who can still
  // read the answer from it.
  TevPortal portal(cfg);
  json_error_t error;
  // jansson's pack format: three key and value pairs, the last value an int. The arguments after
  // it must match in number, order and type.
  message.setSendMessage(&error, true, "{ss, ss, si}", "cmd", "ping", "ping", "Hello Portal",
                         "v", 16);
  TevPortalLog log;
  message.send(log, &portal, "data=", code);
  return log;
}

}  // namespace

TEST(TevPortalConnectionCodes, TextsAndReachability) {
  struct {
    int code;
    const char *text;
  } cases[] = {{0, "Kein Fehler"},
               {1, "Das angegebene Protokoll wird nicht unterstützt"},
               {7, "Es konnte keine Verbindung aufgebaut werden"},
               {20, "Unbekannter Fehler"},
               {28, "Verarbeitungstimeout"},
               {60, "Gegenstellenverifikation schlug fehl"},
               {99, "Interner Poll oder Select schlug fehl"},
               {100, "Unbekannter Fehler"},
               {-1, "Unbekannter Fehler"}};
  for (const auto &c : cases) EXPECT_EQ(TevPortalConnection::curlCodeText(c.code), c.text) << c.code;
  // Counting guards the whole table, not just the samples above: 87 of the codes 0 to 99 have a
  // text of their own, and 13, such as 20, fall back to the unknown text.
  int known = 0;
  for (int code = 0; code < 100; ++code)
    known += TevPortalConnection::curlCodeText(code) != "Unbekannter Fehler";
  EXPECT_EQ(known, 87);
  // In libcurl these are failures to resolve the proxy (5), to resolve the host (6) and to connect
  // (7). A time-out (28) or a TLS failure (35, 60) still counts as reachable.
  for (int code : {5, 6, 7}) EXPECT_FALSE(TevPortalConnection::isReachable(code)) << code;
  for (int code : {0, 28, 35, 60}) EXPECT_TRUE(TevPortalConnection::isReachable(code)) << code;
}

TEST(TevPortalConnectionForm, HeadersBodyAndBoundary) {
  TevPortal portal(TevPortalConfig(16, "https://portal.example:8443/api", ""));
  TevPortalConnection connection(&portal);
  std::vector<std::string> expected = {
      "Origin: https://portal.example:8443/api",
      "Referer: https://portal.example:8443/api",
      "Host: portal.example:8443",
      "Accept: */*",
      "Connection: keep-alive",
      "Sec-Fetch-Site: same-origin",
      "Sec-Fetch-Mode: cors",
      "Sec-Fetch-Dest: empty",
      "X-Requested-With: XMLHttpRequest",
      "User-Agent: Portal-Bot",
      "Content-Type: application/x-www-form-urlencoded; charset=UTF-8",
      "Content-Length: 0"};
  // An empty boundary selects the form-urlencoded type, a given one multipart. Between the two
  // calls only the last two headers change; the comparison also fixes the order.
  EXPECT_EQ(headerList(connection.buildHeaders(0, "")), expected);
  expected[10] = "Content-Type: multipart/form-data; boundary=--xy";
  expected[11] = "Content-Length: 1234";
  EXPECT_EQ(headerList(connection.buildHeaders(1234, "--xy")), expected);

  TevPortalForm a(true), b(true);
  EXPECT_TRUE(isBoundary(a.boundary(false))) << a.boundary(false);
  EXPECT_EQ(a.boundary(true), a.boundary(false) + "--");
  EXPECT_NE(a.boundary(false), b.boundary(false));

  // A fixed boundary in place of a generated one lets the body be compared byte for byte.
  TevPortalForm form(false);
  form.setBoundary("B");
  form.addPart("role1")->addHeader("Content-Disposition", "form-data; name=\"urid\"");
  // This content ends in a line end of its own, as a signed text does. Three line ends therefore
  // stand before the closing line: the content's, the part's and one that belongs to the closing
  // line.
  TevPortalFormPart *sign = form.addPart("signed\r\n");
  sign->addHeader("Content-Disposition", "form-data; name=\"sign\"");
  EXPECT_EQ(form.body(),
            "--B\r\nContent-Disposition: form-data; name=\"urid\"\r\n\r\nrole1\r\n"
            "--B\r\nContent-Disposition: form-data; name=\"sign\"\r\n\r\nsigned\r\n\r\n"
            "\r\n--B--\r\n");
  // Six letters plus CR and LF: the content's own line end counts, the part's does not.
  EXPECT_EQ(sign->contentSize(), 8u);
  // A part without headers is just its content, with no blank line before it.
  EXPECT_EQ(TevPortalFormPart("plain").toMime(), "plain");
  EXPECT_EQ(form.toString("|"),
            "Header: Key=Content-Disposition, Value=form-data; name=\"urid\"|Content: role1|"
            "Header: Key=Content-Disposition, Value=form-data; name=\"sign\"|Content: signed\r\n");
  TevPortalHeader h("Key", "Value");
  EXPECT_EQ(h.toString(), "Key: Key, Value: Value");
  EXPECT_EQ(h.headerLine(), "Key: Value");
}

TEST(TevPortalMessageRecord, TextsAndAnswerParse) {
  TevPortalMessage fresh("u");
  // A message that has not been used yet shows -1 for the line, column and position of both error
  // records.
  EXPECT_EQ(fresh.toString("|"),
            "URL: u|Send: |Send error (last): Text: , Source: , Line: -1, Column: -1, "
            "Position: -1|Received: |Received error (last): Text: , Source: , Line: -1, "
            "Column: -1, Position: -1");
  EXPECT_EQ(fresh.sendMessageText("data="), "data=");
  json_error_t error;
  fresh.setSendMessage(&error, true, "{ss}", "cmd", "ping");
  EXPECT_EQ(fresh.sendMessageText("data="), "data={\"cmd\": \"ping\"}");
  // a failed pack leaves no request: the bare prefix
  EXPECT_EQ(fresh.setSendMessage(&error, true, "{ss}", "cmd", "\xfc"), nullptr);
  EXPECT_EQ(fresh.sendMessageText("data="), "data=");

  ASSERT_TRUE(fresh.setReceiveMessageText("{\"a\": 1}", true));
  EXPECT_FALSE(fresh.setReceiveMessageText("<html>\n<body>x</body></html>", true));
  EXPECT_EQ(fresh.receiveMessageText(), "{\"a\": 1}");  // the earlier answer stays
  EXPECT_FALSE(fresh.receiveError().text().empty());
  EXPECT_EQ(fresh.receiveError().line(), 1);
  EXPECT_GE(fresh.receiveError().position(), 0);
}

TEST(TevPortalConnectionPost, RequestsOnTheWire) {
  auto portal = standIn();
  ASSERT_TRUE(portal);
  portal->addRole("kesa", kePortalFixtureRole("role1", kFkn));  // an RSA role beside the Ed25519 ones
  KeTcpRecorder relay(portal->port());
  ASSERT_NE(relay.port(), 0);
  std::string url = "http://127.0.0.1:" + std::to_string(relay.port()) + "/api";

  // the settings page's ping: unsigned, the JSON after "data=" unencoded
  TevPortal context(config(url));
  TevPortalProtocol protocol(&context);
  int32_t code = -1;
  EXPECT_TRUE(protocol.ping("Hello Portal", &code)) << protocol.log().toString("\n");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(relay.received().size(), 1u);
  std::string wire = relay.received()[0];
  const std::string body = "data={\"cmd\": \"ping\", \"ping\": \"Hello Portal\", \"v\": 16}";
  // Without this check a shorter recording would wrap the unsigned difference in the next line,
  // and substr would throw.
  ASSERT_GE(wire.size(), body.size());
  EXPECT_EQ(wire.substr(wire.size() - body.size()), body);
  EXPECT_EQ(portal->requests().at(0).body, body);

  // a signed request: twelve headers in order, then the two parts
  auto keys = role1Keys();
  TevPortalKeyValuesList *afns = protocol.getAfnsForFkn(keys.get(), kFkn);
  ASSERT_NE(afns, nullptr) << protocol.log().toString("\n");
  // Only the bytes sent matter here; the list belongs to the caller.
  delete afns;
  ASSERT_EQ(relay.received().size(), 2u);
  wire = relay.received()[1];
  size_t headEnd = wire.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  std::vector<std::string> head = lines(wire.substr(0, headEnd));
  std::string postBody = wire.substr(headEnd + 4);
  // The request line and twelve headers. Stopping here on another count keeps the fixed indexes
  // below in range.
  ASSERT_EQ(head.size(), 13u) << wire.substr(0, headEnd);
  EXPECT_EQ(head[0], "POST /api HTTP/1.1");
  std::string host = "127.0.0.1:" + std::to_string(relay.port());
  const std::string multipart = "Content-Type: multipart/form-data; boundary=";
  ASSERT_EQ(head[11].rfind(multipart, 0), 0u) << head[11];
  std::string boundary = head[11].substr(multipart.size());
  EXPECT_TRUE(isBoundary(boundary)) << boundary;
  // The boundary is random and so is taken from the request itself, while Content-Length must
  // equal the number of body bytes that really arrived.
  std::vector<std::string> expected = {
      "Origin: " + url, "Referer: " + url, "Host: " + host, "Accept: */*",
      "Connection: keep-alive", "Sec-Fetch-Site: same-origin", "Sec-Fetch-Mode: cors",
      "Sec-Fetch-Dest: empty", "X-Requested-With: XMLHttpRequest", "User-Agent: Portal-Bot",
      "Content-Type: multipart/form-data; boundary=" + boundary,
      "Content-Length: " + std::to_string(postBody.size())};
  // libcurl puts the Host line (ours) first; the others follow in the list's order
  std::vector<std::string> sent(head.begin() + 1, head.end());
  EXPECT_EQ(sent[0], expected[2]);
  // Host has been checked on its own; without it the other eleven can be compared in order.
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()), expected);

  std::vector<std::string> parts = lines(postBody);
  // Ten lines keep the indexes used below valid, from the front up to 7 and from the back down to
  // size - 5.
  ASSERT_GE(parts.size(), 10u);
  EXPECT_EQ(parts[0], "--" + boundary);
  EXPECT_EQ(parts[1], "Content-Disposition: form-data; name=\"urid\"");
  EXPECT_EQ(parts[2], "");
  EXPECT_EQ(parts[3], "role1");
  EXPECT_EQ(parts[4], "--" + boundary);
  EXPECT_EQ(parts[5], "Content-Disposition: form-data; name=\"sign\"");
  EXPECT_EQ(parts[6], "");
  EXPECT_EQ(parts[7], "-----BEGIN PGP SIGNED MESSAGE-----");
  // the signature ends with its own line end, then the part's, then the closing line
  EXPECT_EQ(parts[parts.size() - 5], "-----END PGP SIGNATURE-----");
  EXPECT_EQ(parts[parts.size() - 4], "");
  EXPECT_EQ(parts[parts.size() - 3], "");
  EXPECT_EQ(parts[parts.size() - 2], "--" + boundary + "--");
  EXPECT_EQ(parts[parts.size() - 1], "");
  // Index 1, since the ping was request 0.
  KePortalRequest signedRequest = portal->requests().at(1);
  EXPECT_EQ(signedRequest.status, 200);
  EXPECT_EQ(signedRequest.urid, "role1");
  EXPECT_NE(signedRequest.json.find("{\"cmd\": \"getAfnsForFkn\", \"fkn\": 4711, \"v\": 16}"),
            std::string::npos);

  // the same signature verified by gpg
  KeTempDir home;
  // A home directory of its own keeps the import out of the user's key ring.
  std::string g = "gpg --homedir '" + home.str() + "' --batch --quiet --no-tty ";
  ASSERT_EQ(ke_run(g + "--import '" + kePortalFixtureDir() + "/role1.pub.asc' 2>/dev/null"), 0);
  ke_write_file(home.file("signed.asc"), signedRequest.sign);
  std::string status;
  // --status-fd 1 sends gpg's status lines to standard output, where ke_run collects them.
  // VALIDSIG carries the fingerprint, so a good signature by some other key would not pass.
  EXPECT_EQ(ke_run(g + "--status-fd 1 --verify '" + home.file("signed.asc") + "' 2>/dev/null",
                   &status),
            0);
  EXPECT_NE(status.find("VALIDSIG " + kePortalFixtureRole("role1", 0).fingerprint),
            std::string::npos)
      << status;
  // gpg may have started an agent for this home directory; none should stay behind after the test.
  ke_run("gpgconf --homedir '" + home.str() + "' --kill gpg-agent >/dev/null 2>&1");

  // no key chosen: the request carries only the (empty) signature part
  TevPortalKeyManager none(kePortalFixturePassword());
  TevPortalMessage bare(url);
  bare.setSendMessage(nullptr, true, "{ss, si}", "cmd", "getDoc", "v", 16);
  TevPortalLog log;
  bare.sendSigned(log, &context, &none, nullptr);
  EXPECT_TRUE(hasEntry(log, -8, "RNP error"));
  ASSERT_EQ(relay.received().size(), 3u);
  wire = relay.received()[2];
  EXPECT_EQ(wire.find("name=\"urid\""), std::string::npos);
  // Four line ends follow the header: its own, the blank line's, the part's after the empty
  // content, and the closing line's.
  EXPECT_NE(wire.find("name=\"sign\"\r\n\r\n\r\n\r\n--"), std::string::npos);
  EXPECT_EQ(portal->requests().at(2).status, 403);
}

TEST(TevPortalConnectionPost, StatusContentTypeAndBodies) {
  auto portal = standIn();
  ASSERT_TRUE(portal);
  TevPortalConfig cfg = config(portal->url());
  struct Case {
    const char *name;
    KePortalFaults faults;
    bool answer;                     // the message holds the parsed answer
    std::vector<std::string> errors; // messages of the entries, in order
  };
  // Applies one change to a default fault set, so that a table row states only how it differs from
  // a good answer.
  auto faults = [](auto change) {
    KePortalFaults f;
    change(f);
    return f;
  };
  // A wrong status or content type is logged but does not stop the parse, so each row with a JSON
  // body still yields an answer. The content type is compared as exact text: a missing blank or
  // another letter case is already an error.
  std::vector<Case> cases = {
      {"exact type", {}, true, {}},
      {"no blank", faults([](KePortalFaults &f) { f.contentType = "text/plain;charset=utf-8"; }),
       true, {"Wrong Content-Type"}},
      {"upper case", faults([](KePortalFaults &f) { f.contentType = "text/plain; charset=UTF-8"; }),
       true, {"Wrong Content-Type"}},
      {"json type", faults([](KePortalFaults &f) { f.contentType = "application/json"; }), true,
       {"Wrong Content-Type"}},
      {"500 json", faults([](KePortalFaults &f) { f.status = 500; }), true,
       {"Header status code/Header response code != 200",
        "Header status code/Header response code != 200, received"}},
      {"500 html",
       faults([](KePortalFaults &f) {
         // With status, body and type all wrong, this row pins the order of the entries: status,
         // received text, content type, and last the failed parse.
         f.status = 500;
         f.html = true;
         f.contentType = "text/html";
       }),
       false,
       {"Header status code/Header response code != 200",
        "Header status code/Header response code != 200, received", "Wrong Content-Type",
        "Received string could not be converted to json: <!DOCTYPE html>\n<html><body><h1>"
        "Internal Server Error</h1></body></html>\n"}},
      {"nul in body", faults([](KePortalFaults &f) { f.nulInBody = true; }), true, {}},
      {"chunked", faults([](KePortalFaults &f) { f.chunked = true; }), true, {}},
      {"chunked with nul",
       faults([](KePortalFaults &f) {
         f.chunked = true;
         f.nulInBody = true;
       }),
       true, {}},
  };
  for (const Case &c : cases) {
    portal->setFaults(c.faults);
    // A fresh message for each case: a failed parse leaves the earlier answer in place, so a
    // reused one would still hold an answer after the HTML row.
    TevPortalMessage message(portal->url());
    int code = -1;
    TevPortalLog log = pingExchange(cfg, message, &code);
    // A status of 500 is no transport failure: curl's code stays 0, and the status shows up in the
    // log only.
    EXPECT_EQ(code, 0) << c.name;
    EXPECT_EQ(message.getReceiveMessage() != nullptr, c.answer) << c.name;
    if (c.answer) {
      // This holds for the NUL and chunked rows too: neither the NUL byte nor the chunk framing
      // may show in the text.
      EXPECT_EQ(message.receiveMessageText(), "{\"pong\": \"Hello Portal\"}") << c.name;
    }
    std::vector<std::string> got;
    for (const TevPortalLogEntry &e : log.entries()) {
      EXPECT_EQ(e.function(), "TevPortalConnection::post()");
      got.push_back(e.message());
    }
    EXPECT_EQ(got, c.errors) << c.name << "\n" << log.toString("\n");
    // c.name is a char pointer; the std::string makes this compare the text and not the addresses.
    if (std::string(c.name) == "500 json") {
      EXPECT_EQ(log.at(0).detail(), "500");
    }
  }
}

TEST(TevPortalConnectionPost, AnswerTextsInEntriesAreCutOrHidden) {
  auto portal = standIn();
  ASSERT_TRUE(portal);
  TevPortalConfig cfg = config(portal->url());
  KePortalFaults f;
  // The bad status is what brings the received text into the log, as the second entry.
  f.status = 500;
  portal->setFaults(f);
  // The answer is 10 + 2000 + 2 = 2012 bytes long, the size that the entries must name.
  portal->setAnswer("ping", "{\"pong\": \"" + std::string(2000, 'x') + "\"}");
  TevPortalMessage message(portal->url());
  TevPortalLog log = pingExchange(cfg, message, nullptr);
  ASSERT_EQ(log.count(), 2u);
  EXPECT_EQ(log.at(1).detail().substr(0, 10), "{\"pong\": \"");
  // The entry keeps the start of the answer and its full size, but not the full text.
  EXPECT_LT(log.at(1).detail().size(), 600u);
  EXPECT_NE(log.at(1).detail().find("(2012 bytes)"), std::string::npos);
  // an answer that carries secrets never reaches an entry
  TevPortalMessage secret(portal->url());
  // Must be set before the exchange, since the entries are written while it runs.
  secret.setAnswerSecret(true);
  log = pingExchange(cfg, secret, nullptr);
  ASSERT_EQ(log.count(), 2u);
  EXPECT_EQ(log.at(1).detail(), "(answer not shown, 2012 bytes)");
  // Searching the text of the whole log covers every entry, not just the second.
  EXPECT_EQ(log.toString("\n").find("xxxx"), std::string::npos);
}

TEST(TevPortalConnectionPost, HttpsRefusalsAndTimeOuts) {
  KeTestCa ca("Portal Test CA");
  ASSERT_TRUE(ca.ok()) << ca.error();
  auto portal = standIn(ca.certFile(), ca.keyFile());
  ASSERT_TRUE(portal);
  ASSERT_EQ(portal->url().rfind("https://", 0), 0u);

  // trusted through the CA bundle setting
  TevPortalConfig cfg = config(portal->url());
  // The server's certificate comes from the test CA, so the peer check passes only with this
  // bundle.
  cfg.ssl().set(ca.caFile(), true);
  TevPortal trusted(cfg);
  TevPortalProtocol protocol(&trusted);
  int32_t code = -1;
  EXPECT_TRUE(protocol.ping("Hello Portal", &code)) << protocol.log().toString("\n");
  EXPECT_EQ(code, 0);

  // not trusted by the system's store: the peer check fails
  TevPortal untrusted(config(portal->url()));
  // This portal was built from a new config() that has no CA bundle.
  TevPortalProtocol refused(&untrusted);
  EXPECT_FALSE(refused.ping("Hello Portal", &code));
  EXPECT_EQ(code, 60);
  EXPECT_TRUE(hasEntry(refused.log(), -7, "CURL curlResult != CURLE_OK"));
  EXPECT_TRUE(hasEntry(refused.log(), -2, "CURL error"));
  // A rejected certificate still means that a server was there to present one.
  EXPECT_TRUE(TevPortalConnection::isReachable(code));
  // Still the one from the trusted ping: the handshake failed before a request could be sent.
  EXPECT_EQ(portal->requestCount(), 1u);

  // nobody listens
  TevPortal closed(config("http://127.0.0.1:" + std::to_string(KePortalStandIn::closedPort()) +
                          "/api"));
  TevPortalProtocol nobody(&closed);
  EXPECT_FALSE(nobody.ping("Hello Portal", &code));
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(TevPortalConnection::isReachable(code));
  ASSERT_EQ(nobody.log().count(), 2u);
  // The first entry's detail is curl's code as text.
  EXPECT_EQ(nobody.log().at(0).detail(), "7");

  // a stalled answer ends within the time-out
  KePortalFaults slow;
  slow.delayMs = 20000;
  portal->setFaults(slow);
  cfg.setTimeoutMs(500);
  TevPortal patient(cfg);
  TevPortalProtocol stalled(&patient);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(stalled.ping("Hello Portal", &code));
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(code, 28);
  EXPECT_LT(seconds, 5.0);  // the callback runs about once a second

  // the caller's stop flag breaks an exchange off
  std::atomic<bool> stop{true};
  patient.setStopFlag(&stop);
  EXPECT_FALSE(stalled.ping("Hello Portal", &code));
  EXPECT_EQ(code, 42);
}

TEST(TevPortalConfigSettings, TimeOutAndCaBundle) {
  TevPortalConfig c(16, "https://h/api", "");
  EXPECT_EQ(c.timeoutMs(), 60000);
  struct {
    const char *text;
    long ms;
  } cases[] = {{nullptr, 60000}, {"", 60000}, {"30000", 30000}, {"0", 60000},
               {"-5", 60000},    {"12x", 60000}, {"1", 1}};
  for (const auto &t : cases) {
    // One record runs through all rows, so unusable text must restore the default and not keep the
    // last value: "0" right after "30000" gives 60000 again.
    c.setTimeoutText(t.text);
    EXPECT_EQ(c.timeoutMs(), t.ms) << (t.text ? t.text : "null");
  }
  KeTempDir dir;
  TevPortalSsl ssl;
  std::string error;
  // A missing file is no error: the call succeeds and leaves the record unchanged.
  EXPECT_TRUE(ssl.loadSettings(dir.file("missing.ini"), &error));
  EXPECT_FALSE(ssl.use());
  // The same key stands first in another section with another value, so a reader that ignored
  // sections would be caught.
  ke_write_file(dir.file("settings.ini"), "[mnrbg]\nCA_BUNDLE=/x\n[portal]\nCA_BUNDLE=/etc/ca.pem\n");
  EXPECT_TRUE(ssl.loadSettings(dir.file("settings.ini"), &error));
  EXPECT_TRUE(ssl.use());
  EXPECT_EQ(ssl.caCertificate(), "/etc/ca.pem");
}
