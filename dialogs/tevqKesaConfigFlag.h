#pragma once
// What the pages of the settings dialog share: their check boxes stand for
// flags of the configuration record, shown checked exactly when the flag is
// "1" and written back as "1" or "0"; and they follow the settings dialog's
// two signals doSync(ke_xml_config*, bool) (show a record) and
// doSave(ke_xml_config*) (write the page's own keys into a record; keys that
// the page does not own are left as they are).

#include <cstddef>

class QAbstractButton;
class QObject;
struct ke_xml_config;

// One check box and the flag of the configuration it shows.
struct tevqKesaConfigFlag {
  QAbstractButton *box;
  char *ke_xml_config::*key;
};

// The flag is set ("1"); unset, "0" and any other text count as not set.
bool tevqKesaConfigIsOn(const char *flag);
// Checks each box when its flag is "1" (a null record clears them).
void tevqKesaConfigFlagsSync(const tevqKesaConfigFlag *rows, size_t n, const ke_xml_config *config);
// Writes "1" or "0" for each box as fresh copies.
void tevqKesaConfigFlagsSave(const tevqKesaConfigFlag *rows, size_t n, ke_xml_config *config);
// Connects settings' doSync/doSave to page's sync/save slots (nothing for a
// null settings dialog: the page is then driven directly).
void tevqKesaConfigConnectPage(QObject *settings, QObject *page);
