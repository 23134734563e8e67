/*
 * Joins the configured proxy host and port into one text, treating a null configuration like a
 * switched-off proxy.
 */
#include "ke_xml_config_proxy.h"

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"

std::string ke_xml_config_proxy(const ke_xml_config *c) {
  if (!c || !ke_xml_same_text(c->fl_dta_proxy, "1") || !c->fl_dta_proxy_addresse ||
      !*c->fl_dta_proxy_addresse)
    return {};
  std::string proxy = c->fl_dta_proxy_addresse;
  // Host "proxy" and port "8080" give "proxy:8080".
  if (c->fl_dta_proxy_port && *c->fl_dta_proxy_port)
    proxy += std::string(":") + c->fl_dta_proxy_port;
  return proxy;
}
