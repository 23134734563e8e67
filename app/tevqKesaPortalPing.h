#pragma once
// The portal ping behind "Test" of the data-exchange page: "Hello Portal" to
// the address of the page, through the proxy of the stored configuration.

#include <string>

#include "tevqKesaConfigDta.h"

class tevqKesaIf;

tevqKesaConfigDta::PortalPingResult tevqKesaPortalPing(tevqKesaIf *kesa, const std::string &url);
// Makes it the page's portal ping (the program does this at start).
void tevqKesaPortalPingInstall();
