#pragma once
// The default backup password: the key of an archive's key ring when the user
// chose no password of his own. It lives in the installation settings file
// "<program directory>/etc/kesa.ini", section [crypt], DEFAULT_BACKUP_PASSWORD;
// without a value the long-standing default applies, so that archives written
// by earlier releases still open. Never logged or shown.

#include <string>

std::string tevq_kesa_backup_default_password(const char *keHome);
