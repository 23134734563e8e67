/*
 * Turns a key-ring company entry into the name, number and access text for display; each function
 * accepts a null entry.
 */
#include "tevq_kesa_user_firma_text.h"

#include <cstdlib>

#include "ke_xml_keyring.h"
#include "tevqKesaIf.h"
#include "tevqKesaSpool.h"

std::string userFirmaName(const tevqKesaIf *kesa, const ke_xml_key_firma *entry) {
  if (!entry) return std::string();
  const int fkn = userFirmaFkn(entry);
  const tevqKesaSpool *spool = kesa ? kesa->spool() : nullptr;
  const char *name = spool ? spool->firmaName(fkn) : nullptr;
  // An empty name from the spool counts as missing, so the entry's own name is used.
  if (name && *name) return name;
  return entry->name ? entry->name : "";
}

int userFirmaFkn(const ke_xml_key_firma *entry) {
  return entry && entry->fkn ? atoi(entry->fkn) : 0;
}

const char *userFirmaAccessText(const ke_xml_key_firma *entry) {
  return entry && entry->fl_restricted ? "Eingeschränkt" : "Vollständig";
}
