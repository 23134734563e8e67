#pragma once
// Addresses of the maker's services. They are settings of the installation
// settings file "<program directory>/etc/kesa.ini"; the program carries no
// address of its own, so a service without a setting has an empty address
// and its callers report it as not configured.
//
//   [services]
//   UPDATE_SERVER=https://...        update server (HTTPS)
//   UPDATE_SERVER_HTTP=http://...    update server without TLS
//   TRANSFER_SERVER=https://...      transfer server (HTTPS)
//   TRANSFER_SERVER_HTTP=http://...  transfer server without TLS
//   PORTAL_SERVER=https://...        web portal
//
// Each value is the scheme and host (and port); the fixed paths of the
// services are appended by the accessors below.

#include <string>

struct tev_el_estack;

struct ke_service_urls {
  std::string update_server;
  std::string update_server_http;
  std::string transfer_server;
  std::string transfer_server_http;
  std::string portal_server;

  // Reads the [services] section (a missing file or section leaves every
  // address empty). 0, or 1 with a line pushed for an unreadable file.
  int load(const char *program_dir, tev_el_estack *estack);

  // "<server>/ke/update/win", HTTPS or plain by the "https" module.
  std::string updateUrl(bool https) const;
  // "<server>/ke/scripts/ke20_transfer.cgi".
  std::string transferUrl(bool https) const;
  // "<portal>/api".
  std::string portalUrl() const;
};
