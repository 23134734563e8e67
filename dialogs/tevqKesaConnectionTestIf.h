#pragma once
// The connection tests behind the test buttons of the settings pages: the
// transfer test of the data-exchange page and the update-server test of the
// online-update page. The transfer layer implements them and the program
// installs them at start-up (tevqKesaConnectionTestsInstall); the pages ask
// tevqKesaConnectionTestIf::installed(). Each test takes the route of the
// current company: the document-server route when its feature module
// "online_documents" or "https" is on, else the plain route.

#include <string>

class QWidget;
class tevqKesaIf;

// What the data-exchange page has entered.
struct tevqKesaConnectionTestSettings {
  std::string url;
  bool proxy = false;  // the page's proxy box; off: the fields below are ignored
  std::string proxyHost;
  int proxyPort = 0;  // 0: none
  std::string proxyUser;
  std::string proxyPassword;
  int timeoutMs = 0;
};

class tevqKesaConnectionTestIf {
 public:
  virtual ~tevqKesaConnectionTestIf() = default;

  // Tests the transfer URL with an upload, modally; returns when the user
  // closed the result.
  virtual void testTransfer(QWidget *parent, tevqKesaIf *kesa,
                            const tevqKesaConnectionTestSettings &settings) = 0;
  // Tests the update server at updateUrl (its "/.index.xml" is fetched and
  // must name the program's XML root element) with the proxy and time-out of
  // the configuration, modally.
  virtual void testUpdateServer(QWidget *parent, tevqKesaIf *kesa, const char *updateUrl) = 0;

  // The installed tests (not owned), null while none are.
  static tevqKesaConnectionTestIf *installed();
  static void install(tevqKesaConnectionTestIf *tests);
};
