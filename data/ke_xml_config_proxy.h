#pragma once
// The proxy of the configuration in the one form every transfer (portal,
// key-ring entry test, settings test, report upload, updater) gives it.

#include <string>

struct ke_xml_config;

// "host", or "host:port" when FL_DTA_PROXY_PORT is not empty (no colon
// without a port); empty when FL_DTA_PROXY is not "1" or the host is empty.
std::string ke_xml_config_proxy(const ke_xml_config *c);
