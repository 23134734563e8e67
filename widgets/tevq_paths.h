#pragma once
// The per-user folders of the widget library: window geometries below the
// user's configuration folder, pictures below the user's data folder.

#include <QString>

// "$XDG_CONFIG_HOME/tevqt" (created on demand by the callers).
QString tevq_configDir();
// "$XDG_DATA_HOME/tevqt".
QString tevq_dataDir();
