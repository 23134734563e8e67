/*
 * Sends a single ping through portal objects that live only for the call, then turns the transfer
 * code and the protocol's log into the plain result the settings page takes; the install function
 * registers this as the page's callback.
 */
#include "tevqKesaPortalPing.h"

#include <cstdint>

#include "TevPortal.h"
#include "TevPortalConfig.h"
#include "TevPortalConnection.h"
#include "TevPortalKeyManager.h"
#include "TevPortalLogEntry.h"
#include "TevPortalProtocol.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevqKesaIf.h"
#include "ke_xml_config_proxy.h"

// A null kesa is accepted: version 16 is used and, with no configuration, no proxy is set.
tevqKesaConfigDta::PortalPingResult tevqKesaPortalPing(tevqKesaIf *kesa, const std::string &url) {
  TevPortalConfig config(kesa ? kesa->portalVersion() : 16, url, std::string());
  const ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (c && ke_xml_same_text(c->fl_dta_proxy, "1")) {
    config.setProxy(true, ke_xml_config_proxy(c),
                    c->fl_dta_proxy_username ? c->fl_dta_proxy_username : "",
                    c->fl_dta_proxy_userpwd ? c->fl_dta_proxy_userpwd : "");
  }
  TevPortal portal(config);
  TevPortalKeyManager keys(std::string());
  TevPortalProtocol protocol(&portal);
  int32_t curlCode = 0;
  tevqKesaConfigDta::PortalPingResult r;
  r.ok = protocol.ping("Hello Portal", &curlCode);
  // Judged from the curl code alone, so it is independent of ok.
  r.reachable = TevPortalConnection::isReachable(curlCode);
  TevPortalLog &log = protocol.log();
  for (size_t i = 0; i < log.count(); ++i) {
    TevPortalLogEntry e = log.at(i);
    // Filled in on the copy e before toString() renders it; the protocol's own entry keeps its
    // empty or "n/a" detail.
    if (e.detail().empty() || e.detail() == "n/a")
      e.setDetail("Parent function: tevqKesaConfigDta::on_pb_portal_test()");
    r.log.push_back({e.level(), e.toString()});
  }
  return r;
}

void tevqKesaPortalPingInstall() { tevqKesaConfigDta::setPortalPing(tevqKesaPortalPing); }
