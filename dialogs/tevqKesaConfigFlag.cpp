/*
 * Maps check boxes to configuration flags for the settings pages: each page passes a table of box
 * and member pointer rows, which sync and save walk in the same way.
 */
#include "tevqKesaConfigFlag.h"

#include <cstring>

#include <QAbstractButton>
#include <QObject>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"

bool tevqKesaConfigIsOn(const char *flag) { return flag && std::strcmp(flag, "1") == 0; }

void tevqKesaConfigFlagsSync(const tevqKesaConfigFlag *rows, size_t n, const ke_xml_config *config) {
  for (size_t i = 0; i < n; ++i)
    rows[i].box->setChecked(config && tevqKesaConfigIsOn(config->*rows[i].key));
}

void tevqKesaConfigFlagsSave(const tevqKesaConfigFlag *rows, size_t n, ke_xml_config *config) {
  for (size_t i = 0; i < n; ++i)
    ke_xml_set_text(&(config->*rows[i].key), rows[i].box->isChecked() ? "1" : "0");
}

void tevqKesaConfigConnectPage(QObject *settings, QObject *page) {
  if (!settings) return;
  // Signal and slot are matched as text at run time, so a page must declare sync and save as slots
  // with exactly these parameter types.
  QObject::connect(settings, SIGNAL(doSync(ke_xml_config*,bool)), page,
                   SLOT(sync(ke_xml_config*,bool)));
  QObject::connect(settings, SIGNAL(doSave(ke_xml_config*)), page, SLOT(save(ke_xml_config*)));
}
