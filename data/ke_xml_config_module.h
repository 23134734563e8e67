#pragma once
// Feature modules and suppressed information messages of the configuration.

#include "ke_xml_config.h"

// 1 when the feature module is switched on for the company fkn, else 0. A
// module switched on for some companies counts as on for fkn 0. A module
// that the configuration has no entry for (never switched on or off) is
// what ke_xml_config_module_default says.
int ke_xml_config_module_is_active(const ke_xml_config *config, int fkn, const char *module);

// 1 when a module without an entry in the configuration counts as on for
// every company: the company lock ("fkn_lock") in a shared data directory
// (tev_file_share.h), where several clerks work on the same companies; the
// administrator switches it off with an entry "dis". Else 0.
int ke_xml_config_module_default(const char *module);
// The configuration's entry of the module, or null when it has none.
const ke_xml_config_module *ke_xml_config_module_find(const ke_xml_config *config,
                                                      const char *module);

// Switches the module on for the company fkn ("%06d" appended to its company
// list), or for all companies when fkn is -1. Returns 0.
int ke_xml_config_module_enable(ke_xml_config *config, int fkn, const char *module);

// The first suppressed information message whose ID, read as a decimal number,
// equals id; null when there is none.
ke_xml_config_cinfo *ke_xml_config_cinfo_find(xml2_list *cinfo_list, int id);

// The keys of the known feature modules in the order of the settings page's
// module table (null-terminated); the run package lists the active ones in
// this order.
extern const char *const ke_xml_config_module_keys[];
