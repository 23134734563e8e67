#pragma once
// Online check of a member number at the statutory accident insurance's
// service: HTTP GET "<base address>/rest/<insurer company number>/<member
// number>" with the answer mapped to the verdict codes of the member-number
// check (200 accepted, 404 invalid, 409 not kept by the service).
//
// The service's address, the CA bundle, the proxy and the time-outs are
// settings (no address is built in). The address must use HTTPS; plain HTTP is
// accepted only for a loopback host (a local stand-in). Peer and host
// verification are always on. The settings can be read from the section
// [mnrbg] of an installation settings file:
//
//   [mnrbg]
//   BASE_URL=https://host/path
//   CA_BUNDLE=/path/to/ca.pem        (empty: the system's CA store)
//   PROXY=http://proxy:3128          (empty: no proxy, the environment is ignored)
//   CONNECT_TIMEOUT_MS=10000
//   TIMEOUT_MS=30000

#include <cstddef>

struct mx_mnrbg_vd;
struct tev_el_estack;

// The service's settings. Texts are copied by mx_mnrbg_online_configure; null
// counts as empty.
struct mx_mnrbg_online_settings {
  const char *base_url;
  const char *ca_bundle;
  const char *proxy;
  long connect_timeout_ms;  // 0: default 10000
  long timeout_ms;          // 0: default 30000
};

// Bytes of an answer that are kept (more are read and dropped).
constexpr int MX_MNRBG_ONLINE_MAX_BODY = 65534;
// Longest request address.
constexpr int MX_MNRBG_ONLINE_MAX_URL = 2047;

// Replaces the settings of the process (null: back to none, the check then
// fails until configured).
void mx_mnrbg_online_configure(const mx_mnrbg_online_settings *settings);
// Reads the section [mnrbg] of an INI file into the settings; a missing file
// leaves them as they are. 0, or 1 with a line on the stack (unreadable file,
// time-out that is not a positive number).
int mx_mnrbg_online_settings_load(const char *path, tev_el_estack *estack);

// Asks the service whether mnr exists at the insurer bn_bg. 0 when the
// service answered (verdict in vd) or the reset was done; 1 after a failure
// pushed on the stack (vd keeps what it had). With MX_MNRBG_FL_CACHE the
// connection and the last pair stay for the next call, and a pair the service
// accepted is answered again without asking; MX_MNRBG_FL_RESET (numbers and vd
// null) forgets the pair and releases the connection.
int mx_mnrbg_validate_online(const char *bn_bg, const char *mnr, unsigned flags,
                             mx_mnrbg_vd *vd, tev_el_estack *estack);

// The receive callback: appends size * count bytes to the buffer (at most
// MX_MNRBG_ONLINE_MAX_BODY kept) and returns size * count.
size_t mx_mnrbg_validate_online_receive(char *data, size_t size, size_t count, void *buffer);
// The verdict of the service's answer: 200 accepted, 404 invalid (not kept
// by wages when the body says "nicht nach Entgelten", any letter case), 409
// not kept by the service. 0 with the verdict in vd, 1 for a status without
// one (vd unchanged).
int mx_mnrbg_validate_online_map(long status, const char *body, mx_mnrbg_vd *vd);
