/*
 * Checks the German message for a data directory the user may not fully access: a fixed heading,
 * the missing rights and the request to the administrator. The text is built from a path and a
 * mask, so no permissions need changing on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "ke_dat_home_access.h"
#include "ke_tempdir.h"

namespace {

// The missing rights in words and the entry relative to the data directory.
TEST(DatHomeAccess, NamesTheEntryAndTheMissingRights) {
  KeTempDir dir;
  const std::string data = dir.file("data");
  ASSERT_TRUE(ke_write_file(data + "/etc/config10.xml", "c"));
  const struct {
    std::string path;
    int missing;
    const char *line;
  } cases[] = {
      {data + "/etc/config10.xml", R_OK,
       "Ihnen fehlt das Recht zum Lesen der Datei etc/config10.xml darin.\n"},
      {data, R_OK | W_OK | X_OK, "Ihnen fehlt das Recht zum Lesen, Schreiben und Öffnen dieses Ordners.\n"},
      {data + "/etc", W_OK | X_OK, "Ihnen fehlt das Recht zum Schreiben und Öffnen des Ordners etc darin.\n"},
      {data + "/etc", W_OK, "Ihnen fehlt das Recht zum Schreiben des Ordners etc darin.\n"},
      // A folder above the data directory, closed to the user.
      {dir.str(), X_OK, "Ihnen fehlt das Recht zum Öffnen des Ordners " },
  };
  // The mask decides the wording: three bits give "Lesen, Schreiben und Öffnen", two are joined by
  // "und".
  for (const auto &c : cases) {
    const std::string text = keDatHomeAccessText(data.c_str(), c.path, c.missing);
    // The heading has 38 characters with its line break, and 2 more follow the path; a changed
    // heading needs a new count.
    EXPECT_EQ(text.compare(0, 38 + data.size() + 2,
                           "Kein Zugriff auf das Datenverzeichnis\n" + data + ".\n"),
              0)
        << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_NE(text.find("Bitten Sie Ihren Administrator, das Datenverzeichnis für die Gruppe Ihres "
                        "Büros zum Lesen und Schreiben freizugeben."),
              std::string::npos)
        << text;
  }
  // This path is known only at run time, so the table holds just the start of its line. Outside
  // the data directory the full path is expected.
  EXPECT_NE(keDatHomeAccessText(data.c_str(), dir.str(), X_OK).find(dir.str() + ".\n"),
            std::string::npos);
  // Nothing closed: no message.
  EXPECT_EQ(keDatHomeAccessProblem(data.c_str()), "");
}

}  // namespace
