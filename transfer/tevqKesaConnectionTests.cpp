/*
 * Runs the connection tests of the settings pages and picks the transfer route anew for each one.
 * On the document route the dialog works on the program's shared transfer object, so that object's
 * connection settings are saved before the test and put back after it, and errors the test left on
 * the error stack are dropped. On the plain route the dialog gets its settings as constructor
 * arguments and must report itself valid before it runs. The upload test takes its settings from
 * the caller, while the update test reads them from the configuration.
 */
#include "tevqKesaConnectionTests.h"

#include <cstdlib>
#include <string>

#include "http_transfer.h"
#include "http_transfer_test.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaTransferTest.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

namespace {

bool keConnDocumentRoute(tevqKesaIf *kesa) {
  return kesa->isModuleActivate("online_documents") || kesa->isModuleActivate("https");
}

// The shared transfer object; a failure to make it is shown (null then).
tevDocuments::HttpTransfer *keConnTransfer(tevqKesaIf *kesa) {
  // Both exception types end in the same null return, with the specific text handed to tevq_err
  // before the general internal error. Callers must test the result before using it.
  try {
    return kesa->httpTransfer();
  } catch (const std::string &text) {
    tevq_err("%s: %s", TEV_LOC, text.c_str());
  } catch (const std::exception &e) {
    tevq_err("%s: %s", TEV_LOC, e.what());
  }
  tevq_internalError(TEV_LOC);
  return nullptr;
}

// Shows the program's error dialog with the text and the application's
// error stack, then clears that stack.
tevDocuments::HttpTransferTest::DetailsFunction keConnDetails(tevqKesaIf *kesa) {
  // The function keeps the bare kesa pointer, so kesa must outlive the dialog that holds it.
  return [kesa](const char *text) {
    tevQApplication *app = tevQApplication::instance();
    tev_el_estack *stack = app ? app->estack() : wd_err_anchor();
    // The copy has to be taken before the clear, or errMessage would get an empty stack. It is
    // freed right after the call, so errMessage must not keep the pointer.
    tev_el_estack *copy = tev_err_copy(stack);
    tev_err_clear(stack);
    kesa->errMessage(text, copy);
    tev_err_free(copy);
  };
}

void keConnRunDocumentTest(QWidget *parent, tevqKesaIf *kesa,
                           const tevqKesaConnectionTestSettings &s, const std::string &url,
                           const char *testText, bool upload) {
  tevDocuments::HttpTransfer *transfer = keConnTransfer(kesa);
  if (!transfer) return;
  // The test tries the page's settings; the program's transfers go on with
  // the object's own, whether the page is saved or not.
  const tevDocuments::HttpTransfer::ConnectionSettings own = transfer->connectionSettings();
  // With a current FKN of 7 the query is "type=test&fkn=7".
  const std::string query = "type=test&fkn=" + std::to_string(kesa->currentFkn());
  // Port 0 becomes an empty string, which is passed below as null, meaning that no port was given.
  const std::string port = s.proxyPort ? std::to_string(s.proxyPort) : std::string();
  // The proxy counts only when it is switched on and has a host; otherwise host, port, user and
  // password all go in as null.
  const bool proxy = s.proxy && !s.proxyHost.empty();
  tevDocuments::HttpTransferTest dlg(
      parent, transfer, keConnDetails(kesa), tevq_err, url.c_str(),
      proxy ? s.proxyHost.c_str() : nullptr, proxy && !port.empty() ? port.c_str() : nullptr,
      proxy && !s.proxyUser.empty() ? s.proxyUser.c_str() : nullptr,
      proxy && !s.proxyPassword.empty() ? s.proxyPassword.c_str() : nullptr, s.timeoutMs,
      query.c_str(), testText, upload);
  tevQApplication *app = tevQApplication::instance();
  tev_el_estack *stack = app ? app->estack() : wd_err_anchor();
  // Only entries added from here on are removed: with 3 before and 5 after the dialog, the loop
  // pops twice and leaves 3.
  const int before = stack->count;
  tevq_execDialog(&dlg);
  // A failure text that the user did not look at goes with the dialog, so
  // that it does not join the next error shown.
  while (stack->count > before) tev_err_pop(stack, nullptr, 0, nullptr);
  // setConnectionSettings can throw a std::string; it is caught here so that a failed restore is
  // reported instead of leaving through the caller.
  try {
    transfer->setConnectionSettings(own);
  } catch (const std::string &text) {
    tevq_err("%s: %s", TEV_LOC, text.c_str());
  }
}

// Unlike the document test, this one neither fetches the shared transfer object nor has settings
// to restore. The port goes in as a number, with 0 when no proxy is used.
void keConnRunPlainTest(QWidget *parent, tevqKesaIf *kesa,
                        const tevqKesaConnectionTestSettings &s, const std::string &url,
                        bool upload, const char *expected) {
  const bool proxy = s.proxy && !s.proxyHost.empty();
  tevqKesaTransferTest dlg(parent, kesa, url.c_str(), upload, s.timeoutMs,
                           proxy ? s.proxyHost.c_str() : nullptr, proxy ? s.proxyPort : 0,
                           proxy && !s.proxyUser.empty() ? s.proxyUser.c_str() : nullptr,
                           proxy && !s.proxyPassword.empty() ? s.proxyPassword.c_str() : nullptr,
                           expected);
  if (!dlg.isValid()) {
    tevq_err("%s: tevqKesaTransferTest() constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tevq_execDialog(&dlg);
}

}  // namespace

tevqKesaConnectionTestSettings tevqKesaConnectionTests::configSettings(tevqKesaIf *kesa) {
  tevqKesaConnectionTestSettings s;
  s.timeoutMs = 60000;
  const ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (!c) return s;
  // A missing or empty entry keeps the 60000 set above; "30000" gives 30000.
  if (c->dta_timeout && *c->dta_timeout) s.timeoutMs = atoi(c->dta_timeout);
  // The proxy fields are filled only if the switch is "1" and the address is not empty, so s.proxy
  // is never set here without a host.
  if (ke_xml_same_text(c->fl_dta_proxy, "1") && c->fl_dta_proxy_addresse &&
      *c->fl_dta_proxy_addresse) {
    s.proxy = true;
    s.proxyHost = c->fl_dta_proxy_addresse;
    s.proxyPort = c->fl_dta_proxy_port ? atoi(c->fl_dta_proxy_port) : 0;
    s.proxyUser = c->fl_dta_proxy_username ? c->fl_dta_proxy_username : "";
    s.proxyPassword = c->fl_dta_proxy_userpwd ? c->fl_dta_proxy_userpwd : "";
  }
  return s;
}

void tevqKesaConnectionTests::testTransfer(QWidget *parent, tevqKesaIf *kesa,
                                           const tevqKesaConnectionTestSettings &settings) {
  if (keConnDocumentRoute(kesa))
    keConnRunDocumentTest(parent, kesa, settings, settings.url, nullptr, true);
  else
    keConnRunPlainTest(parent, kesa, settings, settings.url, true, nullptr);
}

void tevqKesaConnectionTests::testUpdateServer(QWidget *parent, tevqKesaIf *kesa,
                                               const char *updateUrl) {
  const tevqKesaConnectionTestSettings s = configSettings(kesa);
  // The index file is appended with its own slash: "base" gives "base/.index.xml", and a null base
  // gives "/.index.xml".
  const std::string url = std::string(updateUrl ? updateUrl : "") + "/.index.xml";
  if (keConnDocumentRoute(kesa))
    keConnRunDocumentTest(parent, kesa, s, url, "TEV_XML2_MAIN", false);
  else
    keConnRunPlainTest(parent, kesa, s, url, false, "TEV_XML2_MAIN");
}

void tevqKesaConnectionTestsInstall() {
  // The static object is made on the first call and lasts until the program ends, which keeps the
  // installed pointer valid. Tests that are already installed stay in place, so a repeated call
  // changes nothing.
  static tevqKesaConnectionTests tests;
  if (!tevqKesaConnectionTestIf::installed()) tevqKesaConnectionTestIf::install(&tests);
}
