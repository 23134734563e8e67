// The further services of the main-window interface: notes, conditional
// boxes, keys, temporary files. Services whose windows belong to later
// layers (company and employee windows, the control check, the bank chooser,
// the online help, the HTTP transfer object) answer here as "nothing open" or
// "not available" until those layers take them over.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"

bool tevqKesaState::hasOnlineHelp() const {
  return std::filesystem::is_directory(keHome_ + "/etc/hilfe");
}

void tevqKesaState::onlineHelp(const char *, bool) {}

std::string tevqKesaState::onlineHelpTooltip(const char *) const { return {}; }


int tevqKesaState::prf(void *) { return 0; }


tevDocuments::HttpTransfer *tevqKesaState::httpTransfer() {
  throw "the HTTPS transfer object is not part of this build";
}

