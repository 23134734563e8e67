#include "ke_dat_home_access.h"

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
  std::string text = "Kein Zugriff auf das Datenverzeichnis.\n";
  text += "Ihnen fehlt das Recht zum " + rights + (folder ? " des Ordners\n" : " der Datei\n");
  text += path + "\n";
  text += "Bitten Sie Ihren Administrator, das Datenverzeichnis\n";
  text += std::string(datHome ? datHome : "") + "\n";
  text += "für die Gruppe Ihres Büros zum Lesen und Schreiben freizugeben.";
  return text;
}

std::string keDatHomeAccessProblem(const char *datHome) {
  std::string path;
  int missing = 0;
  if (!tev_file_share_find_denied(datHome, &path, &missing)) return {};
  return keDatHomeAccessText(datHome, path, missing);
}
