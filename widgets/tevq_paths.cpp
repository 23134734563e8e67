/*
 * Appends a fixed folder name to Qt's generic per-user locations; neither function creates the
 * folder.
 */
#include "tevq_paths.h"

#include <QStandardPaths>

QString tevq_configDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tevqt");
}

QString tevq_dataDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/tevqt");
}
