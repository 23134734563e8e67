#include "tevq_kesa_backup_password.h"

#include <QSettings>
#include <QString>

namespace {
constexpr const char *kBackupPasswordDefault = "Kalbrun";
}  // namespace

std::string tevq_kesa_backup_default_password(const char *keHome) {
  if (!keHome || !*keHome) return kBackupPasswordDefault;
  QSettings s(QString::fromLocal8Bit(keHome) + QStringLiteral("/etc/kesa.ini"),
              QSettings::IniFormat);
  const QString v = s.value(QStringLiteral("crypt/DEFAULT_BACKUP_PASSWORD")).toString();
  return v.isEmpty() ? std::string(kBackupPasswordDefault) : v.toLatin1().toStdString();
}
