#pragma once
// The user list as CSV ("ke-nutzer.csv"): one line per user, LF line ends,
// texts as stored (ISO-8859-1), a full name quoted as CSV quotes it (in the
// default layout between apostrophes, an apostrophe inside doubled), so that
// a name holding ";" or "'" keeps the columns. Two layouts: the default one, and the one for
// installations with a company of the plenk customer (one column per company
// of the data directory, roles and rights).

#include <string>
#include <vector>

struct ke_xml_keyring;
struct tev_el_estack;
struct tevq_kesa_user_info;

// One line of the export: the user and the key ring whose companies the line
// shows; keyring null when there is none to show (not readable, or another
// user's rights seen by a user who is not the main user). For the main user's
// line the caller passes the logged-in user's key ring.
struct UserCsvRow {
  const tevq_kesa_user_info *info;
  const ke_xml_keyring *keyring;
};

// "%06d:voll" / "%06d:eingeschraenkt" per company entry, joined by ",".
std::string infoFknAccessShort(const ke_xml_keyring *keyring);

// exporter: login of the logged-in user ("ke" is the main user).
std::string userCsvDefault(const std::vector<UserCsvRow> &rows, const char *exporter);
// fkns: the company numbers of the data directory as "%06d", in order.
std::string userCsvPlenk(const std::vector<UserCsvRow> &rows, const char *exporter,
                         const std::vector<std::string> &fkns);

// Writes text to path through a temporary file in the same folder renamed
// over it; a failure leaves an old file as it was. 0, or 1 with a line.
int userCsvWrite(const char *path, const std::string &text, tev_el_estack *estack);
