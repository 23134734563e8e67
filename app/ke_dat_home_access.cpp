#include "ke_dat_home_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tev_file_share.h"

std::string keDatHomeAccessText(const char *datHome, const std::string &path, int missing) {
  struct stat st;
  const bool folder = stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode);
  std::vector<const char *> lacking;
  if (missing & R_OK) lacking.push_back("Lesen");
  if (missing & W_OK) lacking.push_back("Schreiben");
  if (missing & X_OK) lacking.push_back("Öffnen");
  std::string rights;
  for (size_t i = 0; i < lacking.size(); ++i) {
    if (i > 0) rights += i + 1 == lacking.size() ? " und " : ", ";
    rights += lacking[i];
  }
  if (rights.empty()) rights = "Lesen und Schreiben";
  const std::string top = datHome ? datHome : "";
  std::string text = "Kein Zugriff auf das Datenverzeichnis\n" + top + ".\n";
  text += "Ihnen fehlt das Recht zum " + rights;
  if (path == top)
    text += " dieses Ordners.\n";
  else if (!top.empty() && path.compare(0, top.size() + 1, top + "/") == 0)
    text += (folder ? " des Ordners " : " der Datei ") + path.substr(top.size() + 1) + " darin.\n";
  else
    text += (folder ? " des Ordners " : " der Datei ") + path + ".\n";
  text += "Bitten Sie Ihren Administrator, das Datenverzeichnis für die Gruppe Ihres Büros zum "
          "Lesen und Schreiben freizugeben.";
  return text;
}

namespace {

// The path below datHome in the first line of failure that a call refused
// for lack of rights ("<where>: <path>; open() (13; ...)"); empty when none.
std::string refused_path(const char *datHome, const char *failure) {
  if (!datHome || !*datHome || !failure) return {};
  const std::string text = failure;
  for (size_t at = text.find("(13; "); at != std::string::npos; at = text.find("(13; ", at + 1)) {
    const size_t begin = text.rfind('\n', at);
    const std::string line = text.substr(begin == std::string::npos ? 0 : begin + 1,
                                         at - (begin == std::string::npos ? 0 : begin + 1));
    const size_t from = line.find(datHome);
    if (from == std::string::npos) continue;
    const size_t end = line.find_first_of(";'\"", from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
  }
  return {};
}

}  // namespace

std::string keDatHomeGroupText(const char *datHome) {
  gid_t gid;
  if (!tev_file_share_group(&gid) || tev_file_share_is_member()) return {};
  const struct group *gr = getgrgid(gid);
  const std::string group = gr && gr->gr_name ? gr->gr_name : std::to_string(gid);
  const struct passwd *pw = getpwuid(geteuid());
  const std::string user = pw && pw->pw_name ? pw->pw_name : std::to_string(geteuid());
  std::string text = "Kein Zugriff auf das Datenverzeichnis\n" + std::string(datHome ? datHome : "") + ".\n";
  text += "Es ist für die Gruppe " + group + " freigegeben; Ihr Benutzerkonto " + user +
          " gehört dieser Gruppe nicht an.\n";
  text += "Bitten Sie Ihren Administrator, Ihr Benutzerkonto in die Gruppe " + group +
          " aufzunehmen, und melden Sie sich danach neu am Computer an.";
  return text;
}

std::string keDatHomeAccessProblem(const char *datHome, const char *failure) {
  if (std::string group = keDatHomeGroupText(datHome); !group.empty()) return group;
  std::string path;
  int missing = 0;
  const std::string first = refused_path(datHome, failure);
  if (!tev_file_share_find_denied(datHome, first.c_str(), &path, &missing)) return {};
  // The owner's next start that holds the data directory alone repairs it.
  tev_file_share_repair_request();
  return keDatHomeAccessText(datHome, path, missing);
}
